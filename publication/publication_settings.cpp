/*
 * Turns the decoded settings bytes into lines and reads from them the options a publication opens
 * with. SplitSettingsLines builds the TStringList that ReadPublicationOptions then queries key by
 * key through the settings reader's helpers. Two local helpers refine the external folder and the
 * font and colour values. Every missing key falls back to a default.
 */
#include "publication/publication_settings.h"

#include "platform/core/exceptions.h"
#include "publication/settings_reader.h"

void SplitSettingsLines(const std::string& bytes, TStringList& lines) {
  std::string line;
  size_t i = 0;
  while (i < bytes.size()) {
    char c = bytes[i++];
    if (c == '\r') {
      lines.Add(line);
      line.clear();
      // This may step past the end on a final CR, and the loop test then stops; for example
      // "a\r\nb" gives "a" and "b".
      ++i;  // the LF after the CR
    } else {
      line += c;
    }
  }
  // An empty tail adds nothing, so "a\r\n" gives just "a", while "\r\n\r\n" gives two empty lines.
  if (!line.empty()) lines.Add(line);
}

bool ReadFindExclusion(const TStringList& lines, std::vector<std::string>& out) {
  out.clear();
  int at = FindLine(lines, "[FIND_EXCLUSION]");
  if (at < 0) return false;
  for (int i = at + 1; i < lines.Count(); ++i) {
    // Empty lines do not end the list; they are kept as entries.
    if (!lines[i].empty() && lines[i][0] == '[') break;
    out.push_back(lines[i]);
  }
  return true;
}

bool IsSingleFolderName(const std::string& text) {
  if (text.empty() || text == "." || text == "..") return false;
  for (char c : text)
    if (c == '\\' || c == '/' || c == ':' || c == '\0') return false;
  return true;
}

namespace {

bool Has(const TStringList& lines, const std::string& key) { return FindLine(lines, "[" + key + "]") >= 0; }

// The external folder value: "\" appended when it lacks one; kept only
// when it names one folder.
void ReadExternal(const TStringList& lines, TPublicationOptions& o) {
  std::string value = textOp(lines, "EXTERNAL");
  if (value.empty()) return;
  std::string folder = value;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (!IsSingleFolderName(folder)) {
    o.ExternalRefused = true;
    return;
  }
  o.External = folder + "\\";
}

// Font size and colours: read in order until one fails; then every value
// still 0 is read as a plain integer, and a size of 0 becomes 12.
void ReadFontsAndColours(const TStringList& lines, TPublicationOptions& o) {
  int size = 0;
  TColor font = 0, link = 0, back = 0;
  try {
    // A missing or empty size is no number.
    if (textOp(lines, "FONTSIZE").empty()) throw EConvertError("'' is not a valid integer value");
    size = intOp(lines, "FONTSIZE");
    font = StringToColor(textOp(lines, "FONTCOLOR"));
    link = StringToColor(textOp(lines, "LINKCOLOR"));
    back = StringToColor(textOp(lines, "BACKCOLOR"));
  } catch (const EConvertError&) {
    // Only values still 0 are retried, so a value read before the failure keeps it. For example, a
    // size of 14 stays 14, while the failing colour and those after it are read again with intOp;
    // a second failure leaves 0.
    auto again = [&](auto& v, const char* key) {
      if (v != 0) return;
      try {
        v = intOp(lines, key);
      } catch (const EConvertError&) {
        v = 0;
      }
    };
    again(size, "FONTSIZE");
    again(font, "FONTCOLOR");
    again(link, "LINKCOLOR");
    again(back, "BACKCOLOR");
  }
  o.FontSize = size == 0 ? 12 : size;
  o.FontColor = font;
  o.LinkColor = link;
  o.BackColor = back;
}

}  // namespace

TPublicationOptions ReadPublicationOptions(const TStringList& lines, bool has_index) {
  TPublicationOptions o;
  std::string dir = textOp(lines, "DIR");
  // The first two characters are dropped; a value of two or fewer characters gives an empty
  // folder.
  o.BaseDir = dir.size() > 2 ? dir.substr(2) : "";
  o.Title = textOp(lines, "TITLE");
  o.Exclusion = ReadFindExclusion(lines, o.ExclusionList);
  o.OpenBut = booleanOp(lines, "OPENBUT");
  o.PrintBut = booleanOp(lines, "PRINTBUT");
  o.CopyBtn = booleanOp(lines, "COPYBTN");
  o.ShowUrl = booleanOp(lines, "SHOWURL");
  o.Status = booleanOp(lines, "STATUS");
  o.Blind = booleanOp(lines, "BLIND");
  if (o.Blind) {
    o.Toolbar = false;
    o.Menu = false;
  } else if (Has(lines, "BLIND")) {
    // Present but not ON: the toolbar shows whatever "TOOLBAR" says.
    o.Toolbar = true;
    // An absent "MENU" key leaves the menu shown.
    o.Menu = !Has(lines, "MENU") || booleanOp(lines, "MENU");
  } else {
    o.Toolbar = booleanOp(lines, "TOOLBAR");
    o.Menu = !Has(lines, "MENU") || booleanOp(lines, "MENU");
  }
  o.Vga = booleanOp(lines, "VGA");
  o.MainFrame = textOp(lines, "MAINFRAME");
  o.Language = textOp(lines, "LANGUAGE");
  o.Search = textOp(lines, "SEARCH");
  // Without an index the search is "FULL", whatever the key says.
  if (o.Search.empty() || !has_index) o.Search = "FULL";
  o.MenMail = textOp(lines, "MENMAIL");
  o.MenUrl = textOp(lines, "MENURL");
  o.Fal = textOp(lines, "FAL").substr(0, 1);
  o.Hal = textOp(lines, "HAL").substr(0, 1);
  ReadExternal(lines, o);
  o.SearchMethod = textOp(lines, "SEARCHMETHOD");
  o.FontName = textOp(lines, "FONTNAME");
  o.Home = textOp(lines, "HOME");
  ReadFontsAndColours(lines, o);
  return o;
}
