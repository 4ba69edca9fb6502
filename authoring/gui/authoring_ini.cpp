/*
 * Reads and writes the settings file through TIniFile; reopen entries 0 to kShown-1 map to keys
 * "File0", "File1" and so on.
 */
#include "authoring/gui/authoring_ini.h"

#include "authoring/core/outline.h"
#include "platform/gui/ini_file.h"

namespace {
std::string ReopenKey(int i) { return "File" + std::to_string(i); }
}  // namespace

TAuthoringSettings ReadAuthoringIni(const std::string& path) {
  TIniFile ini(path);
  TAuthoringSettings s;
  for (int i = 0; i < TReopenList::kShown; ++i) s.Reopen.SetEntry(i, ini.ReadString("Reopen", ReopenKey(i), ""));
  // The entry at index kShown has no key in the file and is always cleared on read.
  s.Reopen.SetEntry(TReopenList::kShown, "");
  s.HtmlEditor = ini.ReadString("ExternalProg", "HTMLEDITOR", "");
  s.BitmapEditor = ini.ReadString("ExternalProg", "BITMAPEDITOR", "");
  s.Filter = ini.ReadString("Files", "Filtro", kDefaultFileFilter);
  return s;
}

void WriteAuthoringIni(const std::string& path, const TAuthoringSettings& s) {
  TIniFile ini(path);
  // Every shown key is written even when its entry is empty, so a removed entry overwrites its old
  // value in the file.
  for (int i = 0; i < TReopenList::kShown; ++i) ini.WriteString("Reopen", ReopenKey(i), s.Reopen.Entry(i));
  ini.WriteString("ExternalProg", "HTMLEDITOR", s.HtmlEditor);
  ini.WriteString("ExternalProg", "BITMAPEDITOR", s.BitmapEditor);
  ini.WriteString("Files", "Filtro", s.Filter);
}
