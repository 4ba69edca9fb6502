/*
 * Implements the help window's rules that need no window. Add stores each visited name with the
 * page it belongs to, and Back uses those stored pages to decide between reloading a page and only
 * scrolling the page already shown.
 */
#include "authoring/core/help_rules.h"

#include "platform/core/text.h"

std::string HelpMemberPrefix(const std::vector<std::string>& members) {
  static const std::string kIndex = "\\01.htm";
  for (const std::string& m : members) {
    if (m.size() < kIndex.size()) continue;
    // The result keeps the final "\": the index name is 7 characters, so for "\a\help\01.htm" (14
    // characters) the prefix is the first 8, "\a\help\".
    if (SameText(m.substr(m.size() - kIndex.size()), kIndex)) return m.substr(0, m.size() - kIndex.size() + 1);
  }
  return std::string();
}

std::string HelpMemberName(const std::string& prefix, const std::string& name) {
  std::string member = LowerCase(prefix + name);
  for (char& c : member)
    if (c == '/') c = '\\';
  return member;
}

void SplitHelpName(const std::string& name, std::string& page, std::string& anchor) {
  size_t hash = name.find('#');
  page = name.substr(0, hash);
  // The anchor keeps its "#": "a.htm#x" gives the page "a.htm" and the anchor "#x", and a name
  // without "#" gives an empty anchor.
  anchor = hash == std::string::npos ? std::string() : name.substr(hash);
}

THelpLink ClassifyHelpLink(const std::string& src) {
  std::string head = src.substr(0, 4);
  return head == "http" || head == "mail" ? THelpLink::Shell : THelpLink::Page;
}

THelpWindowSize HelpWindowSize(int screen_width, int screen_height) {
  int factor = screen_width < 641 ? 10 : screen_width < 801 ? 9 : 8;
  // Division comes before multiplication, so a 1024x768 screen gives 102*8 by 76*8, that is
  // 816x608.
  return {screen_width / 10 * factor, screen_height / 10 * factor};
}

void THelpHistory::Add(const std::string& name, const std::string& page_shown) {
  Entry e;
  e.name = name;
  e.anchor_only = !name.empty() && name[0] == '#';
  if (e.anchor_only) {
    // An anchor-only jump has no page in its name, so the page shown at that moment is recorded;
    // Back compares it with the page shown later.
    e.page = page_shown;
    e.anchor = name;
  } else {
    SplitHelpName(name, e.page, e.anchor);
  }
  entries_.push_back(std::move(e));
  while (entries_.size() > MaxEntries) entries_.pop_front();
}

THelpBackStep THelpHistory::Back(const std::string& page_shown) {
  THelpBackStep step;
  if (entries_.size() < 2) return step;
  entries_.pop_back();
  const Entry& p = entries_.back();
  step.anchor = p.anchor;
  // This tells whether the entry below the new newest one is also an anchor-only jump, which is
  // one of the conditions for scrolling instead of reloading.
  bool after_anchor = entries_.size() >= 2 && entries_[entries_.size() - 2].anchor_only;
  // A jump within the page shown only scrolls; anything else shows its page
  // again (a jump made before another page was shown reloads its own page).
  if (p.anchor_only && (p.page.empty() || (after_anchor && SameText(p.page, page_shown)))) {
    step.kind = THelpBackStep::Scroll;
    return step;
  }
  step.kind = THelpBackStep::Load;
  step.page = p.page;
  return step;
}

std::vector<std::string> THelpHistory::Names() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}
