// What opening a compiled publication reads from it, before anything is
// shown: the member list (from "filelist.ttt", else the archive's own
// listing) with the special members taken out, the fonts, the keyword
// index and keyword list, the logo, header and footer, the settings of
// "config.ttt" and the external image list. The main window applies the
// result; everything here is plain data so that it can be tested alone.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "viewer/publication/publication_settings.h"
#include "viewer/publication/untrusted_publication.h"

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

// Reads the open publication pub (after pub.Open) and sets pub.Lookup's
// member list and base directory.
TPublicationContents ReadPublicationContents(TUntrustedPublication& pub);

// The member walk alone over a member list, expanding through pub.
void WalkMembers(TUntrustedPublication& pub, std::vector<std::string>& members,
                 TPublicationContents& out);

// The lines of bytes as a list of strings (CR LF, CR or LF).
std::vector<std::string> LinesOf(const std::string& bytes);

// The external file name of an image request (equivalente83): the
// request's file-name part normalised; listed at 0-based position n in
// the external image list, the name n as eight digits + ".dat".
std::string ExternalNameOf(const std::string& src, const std::vector<std::string>& image_list);
