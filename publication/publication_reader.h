// What opening a compiled publication reads from it, before anything is
// shown: the member list (from "filelist.ttt", else the archive's own
// listing) with the special members taken out, the fonts, the keyword
// index and keyword list, the logo, header and footer, the settings of
// "config.ttt" and the external image list. The main window applies the
// result; everything here is plain data so that it can be tested alone.
// The members come through TPublicationMembers, so that the viewer's
// untrusted-name resolver (and a test's table of members) can supply them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/stream.h"
#include "publication/publication_settings.h"

// A size or count from the publication above the reader's bound.
FV_DECLARE_EXCEPTION(EPublicationLimit, Exception);

// At most this many members are listed.
inline constexpr int kMaxPublicationMembers = 200000;

// Where the reader takes a publication's members from.
class TPublicationMembers {
 public:
  virtual ~TPublicationMembers() = default;
  // Appends every member named member (without regard to case) to dest;
  // false when there is none.
  virtual bool ExpandMember(const std::string& member, TMemoryStream& dest) const = 0;
  // The archive's own listing, in archive order.
  virtual std::vector<std::string> Listing() const = 0;
};

struct TPublicationContents {
  std::vector<std::string> Members;  // the member list after the walk
  // Font members ("*.ttf") in walk order (last member first): name, bytes.
  std::vector<std::pair<std::string, std::string>> Fonts;
  std::string Index;                  // the index stream's bytes
  std::vector<std::string> Keywords;  // the lines of "indexPal.ttt"
  bool Logo = false, Header = false, Footer = false;
  std::string LogoBytes;
  double PrintMarginTop = 2.0, PrintMarginBottom = 2.0;
  TPublicationOptions Options;
  std::vector<std::string> ExternalImages;  // lines of "imagelist.ttt"
};

// Reads the publication whose members pub gives.
TPublicationContents ReadPublicationContents(const TPublicationMembers& pub);

// The member walk alone over a member list, expanding through pub.
void WalkMembers(const TPublicationMembers& pub, std::vector<std::string>& members,
                 TPublicationContents& out);

// The lines of bytes as a list of strings (CR LF, CR or LF).
std::vector<std::string> LinesOf(const std::string& bytes);
