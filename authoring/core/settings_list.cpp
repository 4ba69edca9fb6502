#include "authoring/core/settings_list.h"

#include <cstdio>

#include "authoring/core/general.h"
#include "authoring/core/string_table.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

const char* const kLanguageCodes[7] = {"EN", "SP", "DU", "FR", "CA", "GR", "IT"};

namespace {

struct ColorName {
  TColor value;
  const char* name;
};

// The framework's colour table.
constexpr ColorName kColorNames[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {static_cast<TColor>(0x80000000), "clScrollBar"},
    {static_cast<TColor>(0x80000001), "clBackground"},
    {static_cast<TColor>(0x80000002), "clActiveCaption"},
    {static_cast<TColor>(0x80000003), "clInactiveCaption"},
    {static_cast<TColor>(0x80000004), "clMenu"},
    {static_cast<TColor>(0x80000005), "clWindow"},
    {static_cast<TColor>(0x80000006), "clWindowFrame"},
    {static_cast<TColor>(0x80000007), "clMenuText"},
    {static_cast<TColor>(0x80000008), "clWindowText"},
    {static_cast<TColor>(0x80000009), "clCaptionText"},
    {static_cast<TColor>(0x8000000A), "clActiveBorder"},
    {static_cast<TColor>(0x8000000B), "clInactiveBorder"},
    {static_cast<TColor>(0x8000000C), "clAppWorkSpace"},
    {static_cast<TColor>(0x8000000D), "clHighlight"},
    {static_cast<TColor>(0x8000000E), "clHighlightText"},
    {static_cast<TColor>(0x8000000F), "clBtnFace"},
    {static_cast<TColor>(0x80000010), "clBtnShadow"},
    {static_cast<TColor>(0x80000011), "clGrayText"},
    {static_cast<TColor>(0x80000012), "clBtnText"},
    {static_cast<TColor>(0x80000013), "clInactiveCaptionText"},
    {static_cast<TColor>(0x80000014), "clBtnHighlight"},
    {static_cast<TColor>(0x80000015), "cl3DDkShadow"},
    {static_cast<TColor>(0x80000016), "cl3DLight"},
    {static_cast<TColor>(0x80000017), "clInfoText"},
    {static_cast<TColor>(0x80000018), "clInfoBk"},
    {0x1FFFFFFF, "clNone"},
};

std::string HexValue(int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(v));
  return buf;
}

int FindLine(const TStringList& list, const std::string& line) {
  for (int i = 0; i < list.Count(); ++i)
    if (list[i] == line) return i;
  return -1;
}

// A value line reads back as it was written only when it holds no line
// break and does not look like a key line.
bool SafeValue(const std::string& v) {
  if (v.find_first_of("\r\n") != std::string::npos) return false;
  return !(v.size() >= 2 && v.front() == '[' && v.back() == ']');
}

bool SafeExclusion(const std::string& v) {
  return v.find_first_of("\r\n") == std::string::npos && (v.empty() || v.front() != '[');
}

bool RefuseValue(IAuthoringHost& host, const std::string& key) {
  host.MessageBox(loadResString(903) + "[" + key + "]" + loadResString(904), TMsgKind::Error, TMsgButtons::OK);
  return false;
}

}  // namespace

std::string ColorToString(TColor color) {
  for (const auto& c : kColorNames)
    if (c.value == color) return c.name;
  return HexValue(color);
}

TColor StringToColor(const std::string& text) {
  for (const auto& c : kColorNames)
    if (SameText(text, c.name)) return c.value;
  return StrToInt(text);
}

std::string textOp(const TStringList& list, const std::string& key) {
  int i = FindLine(list, "[" + key + "]");
  // A key on the last line has no value: it reads as empty.
  if (i < 0 || i + 1 >= list.Count()) return std::string();
  return list[i + 1];
}

bool booleanOp(const TStringList& list, const std::string& key) { return textOp(list, key) == "ON"; }

int32_t intOp(const TStringList& list, const std::string& key) {
  std::string t = textOp(list, key);
  return t.empty() ? 0 : StrToInt(t);
}

std::string OnOff(bool value) { return value ? "ON" : "OFF"; }

bool insertaOpciones(TPublicationSettings& s, const TOutline& outline, IAuthoringHost& host, TStringList& list) {
  list.Clear();
  // Check the external directory before anything is written.
  std::string external = trimSpaces(s.External);
  s.External = external;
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
  home = home.size() > 2 ? home.substr(2) : std::string();

  // Every value line must read back as itself: the first one that would
  // not is remembered and refused below.
  std::string bad_key;
  auto put = [&list, &bad_key](const std::string& key, const std::string& value) {
    if (bad_key.empty() && !SafeValue(value)) bad_key = key;
    list.Add("[" + key + "]");
    list.Add(value);
  };
  put("DIR", s.Dir);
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
  put("SEARCH", s.Search == TSearchMode::Full ? "FULL" : s.Search == TSearchMode::Both ? "BOTH" : "KEYWORD");
  put("SEARCHMETHOD", s.SearchMethod == 'K' ? "K" : "T");
  put("FONTCOLOR", ColorToString(s.FontColor));
  put("LINKCOLOR", ColorToString(s.LinkColor));
  put("BACKCOLOR", ColorToString(s.BackColor));
  put("FONTSIZE", HexValue(s.FontSize));
  put("FONTNAME", s.FontName);
  put("HOME", home);
  put("ENCRYPT", "1");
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
  list.Add("[FILES]");

  if (!bad_key.empty()) {
    list.Clear();
    return RefuseValue(host, bad_key);
  }
  return true;
}

bool extraeOpciones(TStringList& list, TPublicationSettings& settings, IAuthoringHost& host) {
  int files = FindLine(list, "[FILES]");
  if (files < 0) return false;

  TPublicationSettings s = settings;
  s.Dir = textOp(list, "DIR");

  s.FindExclusions.clear();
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

  if (!textOp(list, "FAL").empty()) s.Fal = intOp(list, "FAL");
  if (!textOp(list, "HAL").empty()) s.Hal = intOp(list, "HAL");
  s.External = textOp(list, "EXTERNAL");

  s.IniFile = textOp(list, "INI_FILE");
  s.Speech = textOp(list, "SPEECH");
  s.IconFile = trimSpaces(textOp(list, "ICONFILE"));

  std::string lan = textOp(list, "LANGUAGE");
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
  s.FontName = textOp(list, "FONTNAME").substr(0, 255);

  // Everything parsed: apply it.
  settings = s;
  if (!s.IconFile.empty() && !FileExists(s.IconFile)) {
    host.MessageBox(LowerCase(s.IconFile) + loadResString(208), TMsgKind::Warning, TMsgButtons::OK);
  }
  for (int i = files; i >= 0; --i) list.Delete(i);
  return true;
}
