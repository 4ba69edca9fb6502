#include "authoring/core/keyword_index.h"

#include <algorithm>
#include <string_view>

#include "authoring/core/general.h"
#include "platform/core/charset_declaration.h"
#include "platform/core/string_list.h"
#include "platform/core/text.h"
#include "platform/core/windows1252.h"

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

// The characters of a page as the engine reads them (its bytes, or, when it
// declares UTF-8, its characters in Windows-1252), read from the stream a
// block at a time. Characters are taken by their index in the text; those
// before the last index released are forgotten, so a scan holds a block or
// two whatever the page's size.
class TPageText {
 public:
  TPageText(TStream& page, int64_t block) : page_(page), block_(static_cast<size_t>(std::max<int64_t>(block, 1))) {
    // Whether the page declares UTF-8 is told by its start.
    std::string head(kCharsetScanBytes, '\0');
    head.resize(static_cast<size_t>(std::max<int64_t>(page_.Read(head.data(), kCharsetScanBytes), 0)));
    utf8_ = DeclaresUtf8(head);
    Append(head);
  }

  // The character at index i; false when the text ends before it.
  bool At(size_t i, char& c) {
    while (i >= base_ + text_.size()) {
      if (!Fill()) return false;
    }
    c = text_[i - base_];
    return true;
  }

  // The characters before index i are not asked for again.
  void Release(size_t i) {
    if (i <= base_ || i - base_ < block_ || i - base_ > text_.size()) return;
    text_.erase(0, i - base_);
    base_ = i;
  }

 private:
  // Reads the next block; false when the text has ended.
  bool Fill() {
    if (ended_) return false;
    bytes_.resize(block_);
    bytes_.resize(static_cast<size_t>(std::max<int64_t>(page_.Read(bytes_.data(), static_cast<int64_t>(block_)), 0)));
    if (!bytes_.empty()) {
      Append(bytes_);
      return true;
    }
    ended_ = true;
    if (!utf8_) return false;
    char out[1];
    const int n = decoder_.Finish(out);  // a sequence left open
    text_.append(out, static_cast<size_t>(n));
    return n > 0;
  }

  void Append(const std::string& bytes) {
    if (!utf8_) {
      text_ += bytes;
      return;
    }
    char out[2];
    for (char c : bytes) text_.append(out, static_cast<size_t>(decoder_.Put(static_cast<unsigned char>(c), out)));
  }

  TStream& page_;
  size_t block_;
  bool utf8_ = false;
  bool ended_ = false;
  TUtf8ToAnsi decoder_;
  std::string bytes_;  // the block read last
  std::string text_;   // the characters from index base_ on
  size_t base_ = 0;
};

// Whether the characters at index at spell word (lower case) without regard
// to ASCII case.
bool SpellsAt(TPageText& text, size_t at, std::string_view word) {
  for (size_t k = 0; k < word.size(); ++k) {
    char c;
    if (!text.At(at + k, c) || AsciiLower(static_cast<unsigned char>(c)) != static_cast<unsigned char>(word[k]))
      return false;
  }
  return true;
}

// What a keywords group takes from the text of a META tag, read a character
// at a time so that a tag of any length costs a few hundred bytes: whether
// it names "keywords" and "content" (any case), and the 255 characters
// after its first "meta name" (after its first 8 when it has none), line
// breaks and tabs read as blanks.
class TTagDigest {
 public:
  void Add(char c) {
    Roll(raw_, AsciiLower(static_cast<unsigned char>(c)));
    keywords_ = keywords_ || EndsWith(raw_, "keywords");
    content_ = content_ || EndsWith(raw_, "content");
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    if (head_.size() < kSkip + kTaken) head_ += c;
    if (found_) {
      if (after_.size() < kTaken) after_ += c;
      return;
    }
    Roll(blanked_, AsciiLower(static_cast<unsigned char>(c)));
    found_ = EndsWith(blanked_, "meta name");
  }

  bool NamesKeywords() const { return keywords_ && content_; }
  std::string Taken() const { return found_ ? after_ : head_.size() > kSkip ? head_.substr(kSkip) : ""; }

 private:
  static constexpr size_t kSkip = 8, kTaken = 255, kLongestWord = 9;

  static void Roll(std::string& last, char c) {
    if (last.size() == kLongestWord) last.erase(0, 1);
    last += c;
  }
  static bool EndsWith(const std::string& last, std::string_view word) {
    return last.size() >= word.size() && last.compare(last.size() - word.size(), word.size(), word) == 0;
  }

  std::string raw_, blanked_;  // the last characters, in lower case
  bool keywords_ = false, content_ = false, found_ = false;
  std::string head_, after_;
};

}  // namespace

void TKeywordIndex::procesaMeta(TStream& page, const std::string& page_path, const std::string& pub_dir,
                                const std::vector<std::string>& exclusions) {
  for (const auto& e : exclusions)
    if (pub_dir + e == page_path) return;
  page.SetPosition(0);
  // The keywords as the page shows them: a page that declares UTF-8 gives
  // its characters in Windows-1252, as the engine reads it.
  TPageText text(page, ReadBlock);
  bool name_pending = true;
  char c;
  for (size_t i = 0;;) {
    size_t lt = i;
    while (text.At(lt, c) && c != '<') text.Release(++lt);
    if (!text.At(lt + 4, c)) break;  // no "<" with four characters after it
    if (SpellsAt(text, lt + 1, "body")) break;
    if (!SpellsAt(text, lt + 1, "meta")) {
      // Resume right after this "<", so that "<p><meta" is still found.
      i = lt + 1;
      continue;
    }
    // The tag's text runs from after "<meta" to the first ">" past its
    // first character.
    const size_t start = lt + 5;
    if (!text.At(start, c)) break;
    TTagDigest tag;
    size_t gt = start;
    for (; text.At(gt, c) && !(c == '>' && gt > start); text.Release(++gt)) tag.Add(c);
    if (!text.At(gt, c)) break;
    i = gt + 1;
    if (tag.NamesKeywords()) {
      if (name_pending) {
        agregafnameMeta(page_path);
        name_pending = false;
      }
      AddGroup(tag.Taken());
    }
  }
  page.SetPosition(0);
}

void TKeywordIndex::agregafnameMeta(const std::string& page_path) {
  stream_.Seek(0, SeekOrigin::End);
  if (stream_.Size() > 0) stream_.WriteString("\r\n");
  stream_.WriteString(page_path);
}

void TKeywordIndex::agregaMeta(const std::string& tag_text) {
  TTagDigest tag;
  for (char c : tag_text) tag.Add(c);
  AddGroup(tag.Taken());
}

void TKeywordIndex::AddGroup(const std::string& taken) {
  std::string text = taken;
  size_t p = LowerCase(text).find("content");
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
