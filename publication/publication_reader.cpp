#include "publication/publication_reader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "platform/core/line_list.h"
#include "platform/core/paths.h"
#include "platform/core/quit_request.h"
#include "platform/core/text.h"
#include "publication/settings_member.h"

std::vector<std::string> LinesOf(const std::string& bytes, size_t max_lines, bool* cut) {
  std::vector<std::string> out;
  const bool left_out = ForEachLine(bytes, max_lines, [&](std::string_view line) { out.emplace_back(line); });
  if (cut) *cut = left_out;
  return out;
}

int64_t FontFaceCount(const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "ttcf") != 0) return 1;
  int64_t faces = 0;
  for (size_t i = 8; i < 12; ++i) faces = (faces << 8) | static_cast<unsigned char>(bytes[i]);
  return std::max<int64_t>(faces, 1);
}

namespace {

// The decoded settings cut after their max_lines-th line, as
// SplitSettingsLines splits them (a line ends at a CR; the byte after the
// CR is skipped; text after the last CR is a last line). cut tells whether
// anything was left out.
std::string SettingsPrefix(const std::string& bytes, int64_t max_lines, bool& cut) {
  cut = false;
  int64_t lines = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (lines == max_lines) {
      cut = true;
      return bytes.substr(0, i);
    }
    if (bytes[i] == '\r') {
      ++lines;
      ++i;  // the LF after the CR
    }
  }
  return bytes;
}

// The opening of one publication: what is left of its budget, and the one
// notice given when a bound is reached.
class TOpening {
 public:
  TOpening(const TPublicationMembers& pub, const TOpeningBudget& budget, const TFontFaceCounter& faces)
      : pub_(pub), budget_(NotNegative(budget)), left_(budget_), faces_(faces) {}

  // The member's bytes, expanded when the budget still holds them; false
  // (bytes empty) when there is no such member or it is beyond the budget
  // or the member's size cap.
  bool Expand(const std::string& member, std::string& bytes) {
    bytes.clear();
    StopIfQuitRequested();
    const int64_t stated = pub_.MemberSize(member);
    if (stated > left_.Bytes) return Reached(std::to_string(budget_.Bytes) + " bytes");
    TMemoryStream s;
    // Room for the size the archive states (within the budget), so that
    // the stream does not grow step by step, holding the old and the new.
    s.Reserve(stated);
    try {
      if (!pub_.ExpandMember(member, s)) return false;
    } catch (const EPublicationLimit& e) {
      Tell(e.Message());
      return false;
    }
    StopIfQuitRequested();
    if (s.Size() > left_.Bytes) return Reached(std::to_string(budget_.Bytes) + " bytes");
    left_.Bytes -= s.Size();
    bytes = s.TakeString();
    return true;
  }

  // The lines of bytes (CR LF, CR or LF) that the budget still holds. A
  // caller that refuses more than hard_limit lines gets one line more
  // than that when the budget allows, so that it can tell.
  std::vector<std::string> Lines(const std::string& bytes, size_t hard_limit = SIZE_MAX) {
    return BudgetLines<std::vector<std::string>>(hard_limit, [&](size_t max, bool* cut) {
      return LinesOf(bytes, max, cut);
    });
  }
  // The same as one block of lines.
  TLineList LineList(const std::string& bytes) {
    return BudgetLines<TLineList>(SIZE_MAX, [&](size_t max, bool* cut) { return TLineList::Split(bytes, max, cut); });
  }

  // The decoded settings, cut to the lines the budget still holds.
  void SettingsLines(const std::string& bytes, TStringList& lines) {
    bool cut = false;
    SplitSettingsLines(SettingsPrefix(bytes, left_.Lines, cut), lines);
    left_.Lines -= lines.Count();
    if (cut) Reached(LinesText());
  }

  // Whether any font face may still be taken.
  bool FontsLeft() { return left_.Fonts > 0 || Reached(FacesText()); }
  // Whether the font bytes may be taken, by the faces the font engine will
  // load from them; they are then counted. Bytes the engine reads no face
  // from still cost it a try: they count one.
  bool TakeFaces(const std::string& bytes) {
    const int64_t faces = std::max<int64_t>(faces_ ? faces_(bytes) : FontFaceCount(bytes), 1);
    if (faces > left_.Fonts) return Reached(FacesText());
    left_.Fonts -= faces;
    return true;
  }

  // Leaves out the keyword lines longer than kMaxKeywordLength.
  void DropLongKeywords(TLineList& keywords) {
    TLineList kept = keywords.Without([](std::string_view k) { return k.size() > kMaxKeywordLength; });
    if (kept.size() == keywords.size()) return;
    keywords = std::move(kept);
    Tell("A keyword of the publication is longer than " + std::to_string(kMaxKeywordLength) +
         " characters; it was left out.");
  }

  const std::string& Notice() const { return notice_; }

 private:
  // The lines split(max, &cut) gives, within the budget and hard_limit.
  template <typename TLines, typename FSplit>
  TLines BudgetLines(size_t hard_limit, FSplit split) {
    const bool budget_binds = static_cast<uint64_t>(left_.Lines) <= hard_limit;
    const size_t max = budget_binds ? static_cast<size_t>(left_.Lines) : hard_limit + 1;
    bool cut = false;
    TLines lines = split(max, &cut);
    left_.Lines -= static_cast<int64_t>(lines.size());
    if (cut && budget_binds) Reached(LinesText());
    return lines;
  }

  std::string LinesText() const { return std::to_string(budget_.Lines) + " lines of lists"; }
  std::string FacesText() const { return std::to_string(budget_.Fonts) + " font faces"; }
  bool Reached(const std::string& bound) {
    Tell("The publication needs more than the viewer reads when opening it (at most " + bound +
         "); the rest was left out.");
    return false;
  }
  void Tell(const std::string& text) {
    if (notice_.empty()) notice_ = text;
  }

  static TOpeningBudget NotNegative(TOpeningBudget b) {
    b.Bytes = std::max<int64_t>(b.Bytes, 0);
    b.Lines = std::max<int64_t>(b.Lines, 0);
    b.Fonts = std::max<int64_t>(b.Fonts, 0);
    return b;
  }

  const TPublicationMembers& pub_;
  const TOpeningBudget budget_;
  TOpeningBudget left_;
  const TFontFaceCounter& faces_;
  std::string notice_;
};

enum class TSpecial { None, Font, Config, KeywordList, Index, Logo, Header, Footer };

TSpecial SpecialKind(const std::string& name) {
  if (ExtractFileExt(name) == ".ttf") return TSpecial::Font;
  if (name == "config.ttt") return TSpecial::Config;
  if (name == "indexPal.ttt") return TSpecial::KeywordList;
  if (name == "index.ttt") return TSpecial::Index;
  if (name == "logodrevalt") return TSpecial::Logo;
  if (name == "headerdrevalt.ttt") return TSpecial::Header;
  if (name == "footerdrevalt.ttt") return TSpecial::Footer;
  return TSpecial::None;
}

void ActOn(TOpening& opening, TSpecial kind, const std::string& name, TPublicationContents& out) {
  std::string bytes;
  switch (kind) {
    case TSpecial::Font:
      // The faces are known once the bytes are: a font file beyond the
      // budget is dropped before the platform adds a face of it.
      if (opening.FontsLeft() && opening.Expand(name, bytes) && opening.TakeFaces(bytes))
        out.Fonts.emplace_back(name, std::move(bytes));
      break;
    case TSpecial::Config: break;  // read after the walk
    case TSpecial::KeywordList:
      // Added to the shared index stream without clearing it; the keyword
      // lines are the whole stream.
      opening.Expand(name, bytes);
      if (out.Index.empty())
        out.Index = std::move(bytes);  // no copy of a long list
      else
        out.Index += bytes;
      bytes = std::string();
      out.Keywords = opening.LineList(out.Index);
      opening.DropLongKeywords(out.Keywords);
      break;
    case TSpecial::Index:
      opening.Expand(name, bytes);
      out.Index = std::move(bytes);
      break;
    case TSpecial::Logo:
      // Bytes that are no picture (or none) give the built-in logo.
      out.Logo = true;
      opening.Expand(name, out.LogoBytes);
      break;
    case TSpecial::Header:
      out.Header = true;
      out.PrintMarginTop = 3.0;
      break;
    case TSpecial::Footer:
      out.Footer = true;
      out.PrintMarginBottom = 2.0;
      break;
    case TSpecial::None: break;
  }
}

// The member walk, from the last entry to the first: special members are
// taken out of the list and acted on the first time the walk meets them
// (their names compared without regard to case, as members are expanded);
// every other name stays, once, at its first entry.
void WalkMembers(TOpening& opening, std::vector<std::string>& members, TPublicationContents& out) {
  std::vector<bool> special(members.size(), false);
  std::unordered_set<std::string> acted_on;
  for (size_t k = members.size(); k-- > 0;) {
    if (k % 1024 == 0) StopIfQuitRequested();
    const TSpecial kind = SpecialKind(members[k]);
    if (kind == TSpecial::None) continue;
    special[k] = true;
    if (acted_on.insert(LowerCase(members[k])).second) ActOn(opening, kind, members[k], out);
  }
  std::vector<std::string> kept;
  std::unordered_set<std::string_view> seen;
  for (size_t k = 0; k < members.size(); ++k)
    if (!special[k] && seen.insert(members[k]).second) kept.push_back(members[k]);
  members = std::move(kept);
}

}  // namespace

TPublicationContents ReadPublicationContents(const TPublicationMembers& pub, const TOpeningBudget& budget,
                                             const TFontFaceCounter& faces) {
  TOpening opening(pub, budget, faces);
  TPublicationContents out;
  std::vector<std::string> members;
  std::string filelist;
  opening.Expand("filelist.ttt", filelist);
  if (filelist.empty()) {
    members = pub.Listing();
  } else {
    members = opening.Lines(filelist, kMaxPublicationMembers);
    filelist = std::string();
  }
  if (members.size() > static_cast<size_t>(kMaxPublicationMembers))
    throw EPublicationLimit("The publication lists more than " + std::to_string(kMaxPublicationMembers) +
                            " files");
  // The settings are taken from the budget before the walk, so that no
  // font or keyword list can leave a publication without them; they are
  // read after the walk, which tells whether there is an index.
  std::string config;
  opening.Expand(kSettingsMember, config);
  TStringList lines;
  opening.SettingsLines(UnscrambleSettings(std::move(config)), lines);

  WalkMembers(opening, members, out);
  out.Options = ReadPublicationOptions(lines, !out.Index.empty());

  if (!out.Options.External.empty()) {
    std::string images;
    opening.Expand("imagelist.ttt", images);
    out.ExternalImages = opening.Lines(images);
  }
  StopIfQuitRequested();
  out.Members = std::move(members);
  out.BudgetNotice = opening.Notice();
  return out;
}
