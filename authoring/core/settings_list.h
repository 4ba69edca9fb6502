// The settings list: every setting of a publication as lines in which a key
// stands alone in square brackets ("[HOME]") and its value is the next line.
// It is saved with the outline as the project file and stored, scrambled, as
// "config.ttt" in a compiled publication. This file holds the publication's
// settings and the routines that turn them into the list (insertaOpciones)
// and back (extraeOpciones); the lookups are in publication/settings_reader.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/core/authoring_host.h"
#include "authoring/core/outline.h"
#include "platform/core/colors.h"
#include "platform/core/string_list.h"
#include "publication/settings_reader.h"

enum class TSearchMode { Full, Both, Keyword };

// The publication window's settings (its controls named beside each field).
struct TPublicationSettings {
  std::string Dir;                       // publication directory, stored form, ends "\"
  std::vector<std::string> FindExclusions;  // findlist
  bool OpenBut = true;                   // _open
  bool PrintBut = true;                  // _print
  bool CopyBtn = true;                   // _COPY
  bool ShowUrl = true;                   // _URL
  bool Status = true;                    // _status
  bool Menu = true;                      // _menu
  bool Vga = false;                      // _vga
  bool Toolbar = true;                   // toolbar
  std::string Title;                     // nombre
  std::string Welcome = "Welcome to FVViewer 2.0";  // ewelcome
  std::string Group;                     // group
  std::string Icon;                      // icon
  std::string Path;                      // path
  std::string IniFile = "fvviewer.ini";  // inifile
  std::string Speech;                    // Speech
  std::string IconFile;                  // icofile
  int Language = 0;                      // CLan: 0 EN .. 6 IT
  TSearchMode Search = TSearchMode::Full;  // CFullS / CBS / CKS
  char SearchMethod = 'T';               // CKM 'K' / CFM 'T'
  TColor FontColor = clBtnText;          // preview control defaults
  TColor LinkColor = clBlue;
  TColor BackColor = clBtnFace;
  int32_t FontSize = 12;
  std::string FontName = "Times New Roman";
  std::string Logo;                      // logo
  std::string MenMail;                   // mail link confirmation
  std::string MenUrl;                    // Internet link confirmation
  std::string Header;                    // _header
  int Hal = 2;                           // header alignment 1 left, 2 centre, 3 right
  std::string Footer;                    // _footer
  int Fal = 2;
  std::string Splash;                    // _splash
  std::string MainFrame;                 // _mainframe
  std::string External;                  // externo
};

extern const char* const kLanguageCodes[7];

// Clears list and fills it from the settings, ending with "[FILES]". The
// trimmed main frame, external directory and INI file name go back into the
// settings. Returns false, with an error box, when the external directory is
// not a single name (string 221) or when a value would not read back as it
// was written (a line break, or a line of the form "[KEY]"); the list is
// then incomplete and must not be used.
bool insertaOpciones(TPublicationSettings& settings, const TOutline& outline, IAuthoringHost& host,
                     TStringList& list);

// Reads the settings from a list (extraeOpciones). The whole list is parsed
// before anything is changed: on a conversion error the exception passes and
// settings stay as they were. Keys that are missing read as empty, false or
// zero; a language or search value that is not recognised leaves that
// setting as it was. A named icon file that does not exist gives a warning.
// Afterwards "[FILES]" and every line before it are deleted from the list;
// without a "[FILES]" line the list is left as it was and the result is
// false.
bool extraeOpciones(TStringList& list, TPublicationSettings& settings, IAuthoringHost& host);
