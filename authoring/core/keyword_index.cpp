#include "authoring/core/keyword_index.h"

#include "authoring/core/general.h"
#include "platform/core/charset_declaration.h"
#include "platform/core/string_list.h"
#include "platform/core/text.h"

namespace {

std::string StripLeading(const std::string& s, const char* chars) {
  size_t b = s.find_first_not_of(chars);
  return b == std::string::npos ? std::string() : s.substr(b);
}

std::string StripTrailing(const std::string& s, const char* chars) {
  size_t e = s.find_last_not_of(chars);
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string CopyFrom(const std::string& s, size_t start, size_t count) {
  return start >= s.size() ? std::string() : s.substr(start, count);
}

}  // namespace

void TKeywordIndex::procesaMeta(TStream& page, const std::string& page_path, const std::string& pub_dir,
                                const std::vector<std::string>& exclusions) {
  for (const auto& e : exclusions)
    if (pub_dir + e == page_path) return;
  page.SetPosition(0);
  std::string bytes(static_cast<size_t>(page.Size()), '\0');
  if (!bytes.empty()) page.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  page.SetPosition(0);
  // The keywords as the page shows them: a page that declares UTF-8 gives
  // its characters in Windows-1252, as the engine reads it.
  std::string decoded;
  const std::string_view data = PageText(bytes, decoded);

  bool name_pending = true;
  size_t i = 0;
  const size_t n = data.size();
  for (;;) {
    size_t lt = data.find('<', i);
    if (lt == std::string_view::npos || lt + 4 >= n) break;
    if (StartsWithTextAt(data, lt + 1, "body")) break;
    if (!StartsWithTextAt(data, lt + 1, "meta")) {
      // Resume right after this "<", so that "<p><meta" is still found.
      i = lt + 1;
      continue;
    }
    size_t start = lt + 5;
    if (start >= n) break;
    size_t gt = data.find('>', start + 1);
    if (gt == std::string_view::npos) break;
    std::string tag(data.substr(start, gt - start));
    i = gt + 1;
    std::string lower = LowerCase(tag);
    if (lower.find("keywords") != std::string::npos && lower.find("content") != std::string::npos) {
      if (name_pending) {
        agregafnameMeta(page_path);
        name_pending = false;
      }
      agregaMeta(tag);
    }
  }
}

void TKeywordIndex::agregafnameMeta(const std::string& page_path) {
  stream_.Seek(0, SeekOrigin::End);
  if (stream_.Size() > 0) stream_.WriteString("\r\n");
  stream_.WriteString(page_path);
}

void TKeywordIndex::agregaMeta(const std::string& tag_text) {
  // A tag may run over several lines: line breaks and tabs would break the
  // record format, so they count as blanks.
  std::string text = tag_text;
  for (auto& c : text)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';

  size_t p = LowerCase(text).find("meta name");
  text = CopyFrom(text, p == std::string::npos ? 8 : p + 9, 255);
  p = LowerCase(text).find("content");
  text = CopyFrom(text, p == std::string::npos ? 7 : p + 8, 255);
  text = StripLeading(text, " \"'=");
  text = StripTrailing(text, " \"'");
  for (size_t comma; (comma = text.find(',')) != std::string::npos;) {
    std::string left = trimSpaces(text.substr(0, comma));
    std::string right = trimSpaces(text.substr(comma + 1, 255));
    text = left + "\t" + right;
  }
  // The group with its TAB stays within 255 characters: a keyword that would
  // be cut is left out whole.
  if (text.size() > 254) {
    bool at_boundary = text[254] == '\t';
    text.resize(254);
    size_t tab = text.rfind('\t');
    if (!at_boundary && tab != std::string::npos) text.resize(tab);
  }
  stream_.Seek(0, SeekOrigin::End);
  stream_.WriteString("\t" + text);
}

std::string TKeywordIndex::agregaItemFind() {
  uint8_t b = 0;
  for (;;) {
    if (stream_.Read(&b, 1) != 1) return std::string();
    if (b == '\t') break;
  }
  if (stream_.Position() >= stream_.Size()) return std::string();
  stream_.ReadBuffer(&b, 1);
  std::string item(1, static_cast<char>(b));
  while (stream_.Read(&b, 1) == 1) {
    if (b == '\r') break;
    if (b == '\t') {
      stream_.Seek(-1, SeekOrigin::Current);
      break;
    }
    item += static_cast<char>(b);
  }
  return item;
}

std::string TKeywordIndex::KeywordList() {
  TStringList items;
  stream_.SetPosition(0);
  while (stream_.Position() < stream_.Size()) {
    // An item read after an empty group starts with that group's TAB.
    std::string item = agregaItemFind();
    if (!item.empty() && item[0] == '\t') item.erase(0, 1);
    if (item.size() > 253) item.resize(253);  // its line with CR LF stays within 255
    items.Add(item);
  }
  // Without regard to case; equal that way, by bytes, so that exact
  // duplicates end up side by side.
  items.CustomSort([](const TStringList& l, int a, int b) {
    int c = AnsiCompareText(l[a], l[b]);
    return c != 0 ? c : l[a].compare(l[b]);
  });
  while (items.Count() > 0 && items[0].empty()) items.Delete(0);
  for (int i = items.Count() - 1; i >= 1; --i)
    if (items[i] == items[i - 1]) items.Delete(i);
  std::string out;
  for (int i = 0; i < items.Count(); ++i) {
    const std::string& item = items[i];
    if (item.empty() || item[0] == ' ' || item[0] == '\r') continue;
    out += item + "\r\n";
  }
  return out;
}

void TKeywordIndex::grabarMetaKey(const std::function<void(TStream& data, const std::string& member)>& append) {
  stream_.SetPosition(0);
  append(stream_, "index.ttt");
  TMemoryStream list(KeywordList());
  list.SetPosition(0);
  append(list, "indexPal.ttt");
}
