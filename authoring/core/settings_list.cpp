/*
 * Converts publication settings to and from the lines of a project file. insertaOpciones writes
 * each key as "[KEY]" followed by one value line and ends with "[FILES]". extraeOpciones reads the
 * values back through textOp, booleanOp and intOp, then deletes the settings lines so that only
 * the outline lines remain. On refusal, insertaOpciones leaves the list empty. extraeOpciones
 * parses into a copy and assigns it only once all of it is read.
 */
#include "authoring/core/settings_list.h"

#include <cstdio>

#include "authoring/core/general.h"
#include "authoring/core/string_table.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

// The index is TPublicationSettings::Language; a value outside 0..6 is written as the first code.
const char* const kLanguageCodes[7] = {"EN", "SP", "DU", "FR", "CA", "GR", "IT"};

namespace {

// A value line reads back as it was written only when it holds no line
// break and does not look like a key line.
bool SafeValue(const std::string& v) {
  if (v.find_first_of("\r\n") != std::string::npos) return false;
  // Only a value both starting with "[" and ending with "]" looks like a key; a lone "[" is
  // allowed.
  return !(v.size() >= 2 && v.front() == '[' && v.back() == ']');
}

bool SafeExclusion(const std::string& v) {
  // Stricter than SafeValue: when read, any line starting with "[" ends the exclusion block.
  return v.find_first_of("\r\n") == std::string::npos && (v.empty() || v.front() != '[');
}

bool RefuseValue(IAuthoringHost& host, const std::string& key) {
  // The message is string 903, the key in brackets, then string 904.
  host.MessageBox(loadResString(903) + "[" + key + "]" + loadResString(904), TMsgKind::Error, TMsgButtons::OK);
  return false;
}

}  // namespace


bool insertaOpciones(TPublicationSettings& s, const TOutline& outline, IAuthoringHost& host, TStringList& list) {
  list.Clear();
  // Check the external directory before anything is written.
  std::string external = trimSpaces(s.External);
  s.External = external;
  // The external directory must be a bare name, without "\" or "/".
  if (external.find_first_of("\\/") != std::string::npos) {
    host.FocusExternalSetting();
    host.MessageBox(loadResString(221), TMsgKind::Error, TMsgButtons::OK);
    return false;
  }
  std::string inifile = trimSpaces(s.IniFile);
  s.IniFile = inifile;
  std::string mainframe = trimSpaces(s.MainFrame);
  s.MainFrame = mainframe;

  std::string home = obtienePath(outline, s.Dir, 1);
  // Drops the first two characters (the drive "c:") of the home page's path: "c:\pub\index.htm"
  // gives "\pub\index.htm"; a folder gives "".
  home = home.size() > 2 ? home.substr(2) : std::string();

  // Every value line must read back as itself: the first one that would
  // not is remembered and refused below.
  std::string bad_key;
  auto put = [&list, &bad_key](const std::string& key, const std::string& value) {
    // Only the first bad key is remembered; writing goes on, and the refusal follows at the end.
    if (bad_key.empty() && !SafeValue(value)) bad_key = key;
    list.Add("[" + key + "]");
    list.Add(value);
  };
  put("DIR", s.Dir);
  // The block is written only when there are exclusions, one entry per line after the single key.
  if (!s.FindExclusions.empty()) {
    list.Add("[FIND_EXCLUSION]");
    for (const auto& e : s.FindExclusions) {
      if (bad_key.empty() && !SafeExclusion(e)) bad_key = "FIND_EXCLUSION";
      list.Add(e);
    }
  }
  put("OPENBUT", OnOff(s.OpenBut));
  put("PRINTBUT", OnOff(s.PrintBut));
  put("COPYBTN", OnOff(s.CopyBtn));
  put("SHOWURL", OnOff(s.ShowUrl));
  put("STATUS", OnOff(s.Status));
  put("MENU", OnOff(s.Menu));
  put("VGA", OnOff(s.Vga));
  put("TOOLBAR", OnOff(s.Toolbar));
  put("TITLE", s.Title);
  put("WELCOME", s.Welcome);
  put("GROUP", s.Group);
  put("ICON", s.Icon);
  put("PATH", s.Path);
  put("INI_FILE", inifile.empty() ? "fvviewer.ini" : inifile);
  put("SPEECH", s.Speech);
  put("ICONFILE", s.IconFile);
  put("LANGUAGE", kLanguageCodes[(s.Language >= 0 && s.Language < 7) ? s.Language : 0]);
  // Any mode other than Full or Both is written as KEYWORD, and any method other than 'K' as "T".
  put("SEARCH", s.Search == TSearchMode::Full ? "FULL" : s.Search == TSearchMode::Both ? "BOTH" : "KEYWORD");
  put("SEARCHMETHOD", s.SearchMethod == 'K' ? "K" : "T");
  put("FONTCOLOR", ColorToString(s.FontColor));
  put("LINKCOLOR", ColorToString(s.LinkColor));
  put("BACKCOLOR", ColorToString(s.BackColor));
  // A "$" and eight hex digits: a size of 12 gives "$0000000C".
  put("FONTSIZE", "$" + IntToHex(static_cast<uint32_t>(s.FontSize), 8));
  put("FONTNAME", s.FontName);
  put("HOME", home);
  put("ENCRYPT", "1");
  // Optional keys appear only when set; HAL and FAL go only with their header or footer.
  if (!s.Logo.empty()) put("LOGO", s.Logo);
  if (!s.MenMail.empty()) put("MENMAIL", s.MenMail);
  if (!s.MenUrl.empty()) put("MENURL", s.MenUrl);
  if (!s.Header.empty()) {
    put("HEADER", s.Header);
    put("HAL", IntToStr(s.Hal));
  }
  if (!s.Footer.empty()) {
    put("FOOTER", s.Footer);
    put("FAL", IntToStr(s.Fal));
  }
  if (!s.Splash.empty()) put("SPLASH", s.Splash);
  if (!mainframe.empty()) put("MAINFRAME", mainframe);
  if (!external.empty()) put("EXTERNAL", external);
  // Last settings line; the outline lines follow it in the project file.
  list.Add("[FILES]");

  if (!bad_key.empty()) {
    list.Clear();
    return RefuseValue(host, bad_key);
  }
  return true;
}

bool extraeOpciones(TStringList& list, TPublicationSettings& settings, IAuthoringHost& host) {
  // Without [FILES] the list is not a project, and nothing changes.
  int files = FindLine(list, "[FILES]");
  if (files < 0) return false;

  TPublicationSettings s = settings;
  s.Dir = textOp(list, "DIR");

  s.FindExclusions.clear();
  // The exclusion block is searched for only before [FILES]; its entries run until the next line
  // starting with "[", and an empty line counts as an entry.
  for (int i = 0; i < list.Count(); ++i) {
    if (list[i] == "[FILES]") break;
    if (list[i] == "[FIND_EXCLUSION]") {
      for (int j = i + 1; j < list.Count() && (list[j].empty() || list[j][0] != '['); ++j)
        s.FindExclusions.push_back(normalizeExclusion(list[j]));
      break;
    }
  }

  s.OpenBut = booleanOp(list, "OPENBUT");
  s.PrintBut = booleanOp(list, "PRINTBUT");
  s.CopyBtn = booleanOp(list, "COPYBTN");
  s.Status = booleanOp(list, "STATUS");
  s.Menu = booleanOp(list, "MENU");
  s.ShowUrl = booleanOp(list, "SHOWURL");
  s.Vga = booleanOp(list, "VGA");
  s.Toolbar = booleanOp(list, "TOOLBAR");

  s.Title = textOp(list, "TITLE");
  s.Welcome = textOp(list, "WELCOME");
  s.Group = textOp(list, "GROUP");
  s.Icon = textOp(list, "ICON");
  s.Path = textOp(list, "PATH");
  s.Logo = textOp(list, "LOGO");
  s.Header = textOp(list, "HEADER");
  s.Footer = textOp(list, "FOOTER");
  s.Splash = textOp(list, "SPLASH");
  s.MainFrame = textOp(list, "MAINFRAME");
  s.MenMail = textOp(list, "MENMAIL");
  s.MenUrl = textOp(list, "MENURL");

  // An absent FAL or HAL keeps the current value.
  if (!textOp(list, "FAL").empty()) s.Fal = intOp(list, "FAL");
  if (!textOp(list, "HAL").empty()) s.Hal = intOp(list, "HAL");
  s.External = textOp(list, "EXTERNAL");

  s.IniFile = textOp(list, "INI_FILE");
  s.Speech = textOp(list, "SPEECH");
  s.IconFile = trimSpaces(textOp(list, "ICONFILE"));

  std::string lan = textOp(list, "LANGUAGE");
  // An unknown code keeps the current language, and an unknown search mode or method below keeps
  // the current one.
  for (int i = 0; i < 7; ++i)
    if (lan == kLanguageCodes[i]) s.Language = i;

  std::string search = textOp(list, "SEARCH");
  if (search == "FULL") s.Search = TSearchMode::Full;
  else if (search == "BOTH") s.Search = TSearchMode::Both;
  else if (search == "KEYWORD") s.Search = TSearchMode::Keyword;
  std::string method = textOp(list, "SEARCHMETHOD");
  if (method == "K" || method == "T") s.SearchMethod = method[0];

  // A colour or size without a value keeps the current one.
  auto color = [&list](const char* key, TColor& into) {
    std::string t = textOp(list, key);
    if (!t.empty()) into = StringToColor(t);
  };
  color("FONTCOLOR", s.FontColor);
  color("LINKCOLOR", s.LinkColor);
  color("BACKCOLOR", s.BackColor);
  if (!textOp(list, "FONTSIZE").empty()) s.FontSize = intOp(list, "FONTSIZE");
  // The font name is cut to 255 characters.
  s.FontName = textOp(list, "FONTNAME").substr(0, 255);

  // Everything parsed: apply it.
  settings = s;
  // The settings are already applied: a missing icon file gives only a warning, and the project
  // still opens.
  if (!s.IconFile.empty() && !FileExists(s.IconFile)) {
    host.MessageBox(ShownPath(s.IconFile) + loadResString(208), TMsgKind::Warning, TMsgButtons::OK);
  }
  // Deletes everything up to and including [FILES], from the end so that the lower indices stay
  // valid.
  for (int i = files; i >= 0; --i) list.Delete(i);
  return true;
}
