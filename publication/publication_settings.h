// The settings of an open publication as the viewer reads them from its
// decoded "config.ttt" (the other line lists of a compiled publication are
// split by LinesOf, publication_reader.h). All of it comes from the
// publication file, so every reader here takes any bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/colors.h"
#include "platform/core/stream.h"
#include "platform/core/string_list.h"

// The decoded settings member split into lines: bytes up to each CR form a
// line and the byte after the CR (its LF) is skipped; text after the last
// CR is a last line.
void SplitSettingsLines(const std::string& bytes, TStringList& lines);

// What the settings say, read in the order the viewer applies them.
struct TPublicationOptions {
  std::string BaseDir;  // "DIR" from its 3rd character
  std::string Title;
  bool Exclusion = false;
  std::vector<std::string> ExclusionList;
  bool OpenBut = false, PrintBut = false, CopyBtn = false, ShowUrl = false, Status = false;
  bool Blind = false, Toolbar = false, Menu = true, Vga = false;
  std::string MainFrame, Language, Search, MenMail, MenUrl;
  std::string Fal, Hal;  // first character only
  // The external image folder with "\" appended ("" for none). Only a
  // single folder name beside the publication is taken; anything else
  // (a path, a drive, "..") leaves it empty and ExternalRefused set.
  std::string External;
  bool ExternalRefused = false;
  std::string SearchMethod, FontName, Home;
  int FontSize = 12;
  TColor FontColor = 0, LinkColor = 0, BackColor = 0;
};

// extraeOpciones on the settings lines. has_index: the publication has a
// non-empty "index.ttt" (without it the search is "FULL").
TPublicationOptions ReadPublicationOptions(const TStringList& lines, bool has_index);

// The lines after "[FIND_EXCLUSION]" up to the next line that begins with
// "["; false when the key is absent.
bool ReadFindExclusion(const TStringList& lines, std::vector<std::string>& out);

// Whether text is a single folder name (no separator, drive or dot name).
bool IsSingleFolderName(const std::string& text);
