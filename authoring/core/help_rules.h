// The rules of the authoring program's help window that need no window:
// where a help page lives in the help file, what a link does, the window's
// share of the screen, and the window's own history with its Back step.
//
// The help file is a compiled publication: its members are named by the
// folder the help pages were compiled from ("\...\help\01.htm"). That
// folder is read from the file itself, from the member of the index page
// "01.htm", so a help file compiled anywhere works.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// The member-name prefix of a help file: everything of the first member
// whose name ends in "\01.htm" (any case) up to and including that "\";
// "" when no member does.
std::string HelpMemberPrefix(const std::vector<std::string>& members);

// The member that holds a page or picture: prefix + name, lower case, with
// "/" as "\" (links in pages are written with "/").
std::string HelpMemberName(const std::string& prefix, const std::string& name);

// A name of a link or a history entry: the page up to the first "#", the
// anchor from the "#" on ("" without one).
void SplitHelpName(const std::string& name, std::string& page, std::string& anchor);

// Links whose first four characters are exactly "http" or "mail" go to the
// system's browser or mail program (with surrounding blanks removed); every
// other link shows a help page or jumps to an anchor.
enum class THelpLink { Shell, Page };
THelpLink ClassifyHelpLink(const std::string& src);

// The window's size for a screen: a tenth of the screen times 10 below 641
// pixels of width, 9 below 801, else 8.
struct THelpWindowSize {
  int Width, Height;
};
THelpWindowSize HelpWindowSize(int screen_width, int screen_height);

// What Back does next.
struct THelpBackStep {
  enum Kind { None, Load, Scroll } kind = None;
  std::string page;    // Load: the page to show again
  std::string anchor;  // "#name" to scroll to, or ""
};

// The visited names in visiting order, newest last: a page name (possibly
// with "#anchor") or an anchor-only name "#anchor" for a jump within the
// page shown. Every entry also remembers the page it belongs to, so Back
// never scrolls a page to an anchor of another one. At most MaxEntries are
// kept: the oldest go first.
class THelpHistory {
 public:
  static constexpr size_t MaxEntries = 100;

  // page_shown: the page in the page pane when an anchor-only name is added.
  void Add(const std::string& name, const std::string& page_shown);
  // Removes the newest entry and tells how to show the one that is newest
  // then (which is not added again). Fewer than two entries: None, and
  // nothing is removed. page_shown: the page in the page pane now.
  THelpBackStep Back(const std::string& page_shown);
  size_t Count() const { return entries_.size(); }
  // The names, oldest first.
  std::vector<std::string> Names() const;
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string name;
    std::string page;    // the page it shows or belongs to
    std::string anchor;  // "#name" or ""
    bool anchor_only;
  };
  std::deque<Entry> entries_;
};
