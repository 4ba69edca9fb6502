// What opening a compiled publication reads from it, before anything is
// shown: the member list (from "filelist.ttt", else the archive's own
// listing) with the special members taken out, the fonts, the keyword
// index and keyword list, the logo, header and footer, the settings of
// "config.ttt" and the external image list. The main window applies the
// result; everything here is plain data so that it can be tested alone.
// The members come through TPublicationMembers, so that the viewer's
// untrusted-name resolver (and a test's table of members) can supply them.
//
// A publication is untrusted, so the opening is bounded: each member is
// expanded and acted on once however often the member list names it, and
// all of the opening together spends at most a budget of expanded bytes,
// lines and fonts. Reaching the budget is not fatal: the opening goes on
// without what is beyond it and says so once (BudgetNotice).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_format.h"
#include "platform/core/exceptions.h"
#include "platform/core/line_list.h"
#include "platform/core/stream.h"
#include "publication/publication_settings.h"

// A size or count from the publication above the reader's bound.
FV_DECLARE_EXCEPTION(EPublicationLimit, Exception);

// At most this many members are listed, as many as an archive holds.
inline constexpr int kMaxPublicationMembers = kMaxArchiveMembers;
// A keyword line longer than this is left out (with the opening's notice):
// the keyword page shows every keyword as a list entry, which costs the
// window system many times a long line's bytes.
inline constexpr size_t kMaxKeywordLength = 1024;

// What opening may spend on one publication, all of its steps together.
// Lines count apart from bytes: a line costs far more memory than its
// bytes once it is a list entry. Fonts count by their faces: a collection
// costs the platform as much as that many fonts, however small its file.
struct TOpeningBudget {
  int64_t Bytes = int64_t{128} << 20;  // bytes of members expanded
  int64_t Lines = 400000;              // lines of the lists and settings
  int64_t Fonts = 64;                  // font faces taken
};

// The faces font bytes hold: the count a font collection ("ttcf") states,
// one for anything else.
int64_t FontFaceCount(const std::string& bytes);

// How many faces the font engine that will add the fonts takes from font
// bytes (0 when it reads none). The program passes its font engine's own
// count, which knows every format that engine opens (suitcases, bitmap
// fonts, ...); FontFaceCount knows collections only.
using TFontFaceCounter = std::function<int64_t(const std::string& bytes)>;

// Where the reader takes a publication's members from.
class TPublicationMembers {
 public:
  virtual ~TPublicationMembers() = default;
  // Appends every member named member (without regard to case) to dest;
  // false when there is none.
  virtual bool ExpandMember(const std::string& member, TMemoryStream& dest) const = 0;
  // The archive's own listing, in archive order.
  virtual std::vector<std::string> Listing() const = 0;
  // The bytes ExpandMember would append for member, as the archive states
  // them, so that the budget is checked before anything is expanded; -1
  // when unknown.
  virtual int64_t MemberSize(const std::string& member) const {
    (void)member;
    return -1;
  }
};

struct TPublicationContents {
  // The member list after the walk: special members taken out, each name
  // once, in the order of its first entry.
  std::vector<std::string> Members;
  // Font members ("*.ttf") in walk order (last member first): name, bytes.
  // A member listed twice (or in two spellings of case) is here once; a
  // member whose faces are beyond the budget is left out. A member counts
  // the faces the face counter gives, and at least one.
  std::vector<std::pair<std::string, std::string>> Fonts;
  std::string Index;  // the index stream's bytes
  // The lines of "indexPal.ttt" up to kMaxKeywordLength, kept as one block
  // (a keyword list may hold hundreds of thousands of lines).
  TLineList Keywords;
  bool Logo = false, Header = false, Footer = false;
  std::string LogoBytes;
  double PrintMarginTop = 2.0, PrintMarginBottom = 2.0;
  TPublicationOptions Options;
  std::vector<std::string> ExternalImages;  // lines of "imagelist.ttt"
  // Empty, or the one message telling that the opening reached its budget
  // (or a member its size cap) and left the rest out.
  std::string BudgetNotice;
};

// Reads the publication whose members pub gives, within budget, counting
// the faces of its fonts with faces. Raises EPublicationLimit when the
// member list names more than kMaxPublicationMembers files, and
// EQuitRequested when the program is asked to end meanwhile.
TPublicationContents ReadPublicationContents(const TPublicationMembers& pub,
                                             const TOpeningBudget& budget = TOpeningBudget(),
                                             const TFontFaceCounter& faces = FontFaceCount);

// The lines of bytes as a list of strings (CR LF, CR or LF), at most
// max_lines of them; cut (when given) tells whether lines were left out.
std::vector<std::string> LinesOf(const std::string& bytes, size_t max_lines, bool* cut);
