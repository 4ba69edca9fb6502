/*
 * Holds constant tables for HTML tags, attributes, entities, colour names, font sizes and Roman
 * numerals, and answers lookups by a linear search over them. Tag and attribute lookups compare
 * exact upper-case names and entity lookup is case-sensitive, while colour text is upper-cased by
 * the function itself. The numeral and alignment helpers turn list counters and ALIGN/VALIGN words
 * into text or small integer codes. The tables are read-only, so the lookups share no mutable
 * state.
 */
#include "engine/markup/html_tables.h"

#include <array>
#include <cstring>

#include "platform/core/text.h"

namespace {

// One tag: its name, the symbol for its start form and the symbol for its closing form.
struct TagEntry {
  const char* name;
  TagCode start;
  TagCode end;  // meaningful for the first EndCodeCount entries only
};

// Table order matters: only the first 49 entries have end codes.
constexpr int EndCodeCount = 49;
// From index 49 (BR) on, the end slot repeats the start code and LookupTag never returns it.
// Moving an entry across index 49 changes whether its end tag is recognised.
constexpr std::array<TagEntry, 64> kTags = {{
    {"HTML", TagCode::Html, TagCode::HtmlEnd},
    {"TITLE", TagCode::Title, TagCode::TitleEnd},
    {"BODY", TagCode::Body, TagCode::BodyEnd},
    {"HEAD", TagCode::Head, TagCode::HeadEnd},
    {"B", TagCode::B, TagCode::BEnd},
    {"I", TagCode::I, TagCode::IEnd},
    {"H", TagCode::H, TagCode::HEnd},
    {"EM", TagCode::Em, TagCode::EmEnd},
    {"STRONG", TagCode::Strong, TagCode::StrongEnd},
    {"U", TagCode::U, TagCode::UEnd},
    {"CITE", TagCode::Cite, TagCode::CiteEnd},
    {"VAR", TagCode::Var, TagCode::VarEnd},
    {"TT", TagCode::TT, TagCode::TTEnd},
    {"CODE", TagCode::Code, TagCode::CodeEnd},
    {"KBD", TagCode::Kbd, TagCode::KbdEnd},
    {"SAMP", TagCode::Samp, TagCode::SampEnd},
    {"OL", TagCode::OL, TagCode::OLEnd},
    {"UL", TagCode::UL, TagCode::ULEnd},
    {"DIR", TagCode::Dir, TagCode::DirEnd},
    {"MENU", TagCode::Menu, TagCode::MenuEnd},
    {"DL", TagCode::DL, TagCode::DLEnd},
    {"A", TagCode::A, TagCode::AEnd},
    {"ADDRESS", TagCode::Address, TagCode::AddressEnd},
    {"BLOCKQUOTE", TagCode::BlockQuote, TagCode::BlockQuoteEnd},
    {"PRE", TagCode::Pre, TagCode::PreEnd},
    {"CENTER", TagCode::Center, TagCode::CenterEnd},
    {"TABLE", TagCode::Table, TagCode::TableEnd},
    {"TD", TagCode::TD, TagCode::TDEnd},
    {"TH", TagCode::TH, TagCode::THEnd},
    {"CAPTION", TagCode::Caption, TagCode::CaptionEnd},
    {"FORM", TagCode::Form, TagCode::FormEnd},
    {"TEXTAREA", TagCode::TextArea, TagCode::TextAreaEnd},
    {"SELECT", TagCode::Select, TagCode::SelectEnd},
    {"OPTION", TagCode::Option, TagCode::OptionEnd},
    {"FONT", TagCode::Font, TagCode::FontEnd},
    {"SUB", TagCode::Sub, TagCode::SubEnd},
    {"SUP", TagCode::Sup, TagCode::SupEnd},
    {"BIG", TagCode::Big, TagCode::BigEnd},
    {"SMALL", TagCode::Small, TagCode::SmallEnd},
    {"P", TagCode::P, TagCode::PEnd},
    {"MAP", TagCode::Map, TagCode::MapEnd},
    {"FRAMESET", TagCode::FrameSet, TagCode::FrameSetEnd},
    {"NOFRAMES", TagCode::NoFrames, TagCode::NoFramesEnd},
    {"SCRIPT", TagCode::Script, TagCode::ScriptEnd},
    {"DIV", TagCode::Div, TagCode::DivEnd},
    {"S", TagCode::S, TagCode::SEnd},
    {"STRIKE", TagCode::Strike, TagCode::StrikeEnd},
    {"TR", TagCode::TR, TagCode::TREnd},
    {"LI", TagCode::LI, TagCode::LIEnd},
    {"BR", TagCode::BR, TagCode::BR},
    {"HR", TagCode::HR, TagCode::HR},
    {"DD", TagCode::DD, TagCode::DD},
    {"DT", TagCode::DT, TagCode::DT},
    {"IMG", TagCode::Img, TagCode::Img},
    {"BASE", TagCode::Base, TagCode::Base},
    {"BUTTON", TagCode::Button, TagCode::Button},
    {"INPUT", TagCode::Input, TagCode::Input},
    {"SELECTED", TagCode::Selected, TagCode::Selected},
    {"BASEFONT", TagCode::BaseFont, TagCode::BaseFont},
    {"AREA", TagCode::Area, TagCode::Area},
    {"FRAME", TagCode::Frame, TagCode::Frame},
    {"PAGE", TagCode::Page, TagCode::Page},
    {"BGSOUND", TagCode::BgSound, TagCode::BgSound},
    {"META", TagCode::Meta, TagCode::Meta},
}};

// One attribute name and its code; the table is searched front to back.
struct AttrEntry {
  const char* name;
  AttrCode code;
};

// VALUE stands twice with the same code; the first match wins.
constexpr std::array<AttrEntry, 53> kAttributes = {{
    {"HREF", AttrCode::Href}, {"NAME", AttrCode::Name}, {"SRC", AttrCode::Src},
    {"ALT", AttrCode::Alt}, {"ALIGN", AttrCode::Align}, {"TEXT", AttrCode::Text},
    {"BGCOLOR", AttrCode::BgColor}, {"LINK", AttrCode::Link},
    {"BACKGROUND", AttrCode::Background}, {"COLSPAN", AttrCode::ColSpan},
    {"ROWSPAN", AttrCode::RowSpan}, {"BORDER", AttrCode::Border},
    {"CELLPADDING", AttrCode::CellPadding}, {"CELLSPACING", AttrCode::CellSpacing},
    {"VALIGN", AttrCode::VAlign}, {"WIDTH", AttrCode::Width}, {"START", AttrCode::Start},
    {"VALUE", AttrCode::Value}, {"TYPE", AttrCode::Type}, {"CHECKBOX", AttrCode::CheckBox},
    {"RADIO", AttrCode::Radio}, {"METHOD", AttrCode::Method}, {"ACTION", AttrCode::Action},
    {"CHECKED", AttrCode::Checked}, {"SIZE", AttrCode::Size},
    {"MAXLENGTH", AttrCode::MaxLength}, {"COLS", AttrCode::Cols}, {"ROWS", AttrCode::Rows},
    {"MULTIPLE", AttrCode::Multiple}, {"VALUE", AttrCode::Value},
    {"SELECTED", AttrCode::Selected}, {"FACE", AttrCode::Face}, {"COLOR", AttrCode::Color},
    {"TRANSP", AttrCode::Transp}, {"CLEAR", AttrCode::Clear}, {"ISMAP", AttrCode::IsMap},
    {"BORDERCOLOR", AttrCode::BorderColor}, {"USEMAP", AttrCode::UseMap},
    {"SHAPE", AttrCode::Shape}, {"COORDS", AttrCode::Coords}, {"NOHREF", AttrCode::NoHref},
    {"HEIGHT", AttrCode::Height}, {"PLAIN", AttrCode::Plain}, {"TARGET", AttrCode::Target},
    {"NORESIZE", AttrCode::NoResize}, {"SCROLLING", AttrCode::Scrolling},
    {"HSPACE", AttrCode::HSpace}, {"LANGUAGE", AttrCode::Language},
    {"FRAMEBORDER", AttrCode::FrameBorder}, {"MARGINWIDTH", AttrCode::MarginWidth},
    {"MARGINHEIGHT", AttrCode::MarginHeight}, {"LOOP", AttrCode::Loop},
    {"ONCLICK", AttrCode::OnClick},
}};

// The 96 entities after amp, lt, gt and quot, for codes 160..255 in order.
constexpr std::array<const char*, 96> kLatinEntities = {{
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect",
    "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr",
    "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil",
    "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig",
    "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
    "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide",
    "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml",
}};

// Entities beyond Latin-1 whose characters Windows-1252 holds (its codes
// 0x80..0x9F), and apos, which XHTML pages use.
struct EntityEntry {
  const char* name;
  unsigned char code;
};
// Codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no entry, since Windows-1252 leaves them undefined.
// apos comes last, out of code order, which does not matter to the linear search.
constexpr std::array<EntityEntry, 28> kWindowsEntities = {{
    {"euro", 0x80},   {"sbquo", 0x82},  {"fnof", 0x83},   {"bdquo", 0x84},  {"hellip", 0x85}, {"dagger", 0x86},
    {"Dagger", 0x87}, {"circ", 0x88},   {"permil", 0x89}, {"Scaron", 0x8A}, {"lsaquo", 0x8B}, {"OElig", 0x8C},
    {"Zcaron", 0x8E}, {"lsquo", 0x91},  {"rsquo", 0x92},  {"ldquo", 0x93},  {"rdquo", 0x94},  {"bull", 0x95},
    {"ndash", 0x96},  {"mdash", 0x97},  {"tilde", 0x98},  {"trade", 0x99},  {"scaron", 0x9A}, {"rsaquo", 0x9B},
    {"oelig", 0x9C},  {"zcaron", 0x9E}, {"Yuml", 0x9F},   {"apos", '\''},
}};

struct ColorEntry {
  const char* name;
  uint32_t value;
};
// Values are colour references with red in the low byte: RED is 0x0000FF and BLUE 0xFF0000.
constexpr std::array<ColorEntry, 16> kColors = {{
    {"BLACK", 0x000000}, {"MAROON", 0x000080}, {"GREEN", 0x008000},
    {"OLIVE", 0x008080}, {"NAVY", 0x800000}, {"PURPLE", 0x800080},
    {"TEAL", 0x808000}, {"GRAY", 0x808080}, {"SILVER", 0xC0C0C0},
    {"RED", 0x0000FF}, {"LIME", 0x00FF00}, {"YELLOW", 0x00FFFF},
    {"BLUE", 0xFF0000}, {"FUCHSIA", 0xFF00FF}, {"AQUA", 0xFFFF00},
    {"WHITE", 0xFFFFFF},
}};

// Point sizes for HTML sizes 1..7, with array index 0 holding size 1. Preformatted text uses the
// smaller set: size 3 is 12 pt normally and 10 pt in PRE.
constexpr std::array<int, 7> kFontSizes = {8, 10, 12, 14, 18, 24, 36};
constexpr std::array<int, 7> kPreFontSizes = {7, 8, 10, 12, 15, 20, 30};

// Roman numerals: each value with its letters, largest first.
struct RomanEntry {
  int value;
  const char* letters;
};
// Subtractive pairs such as 900 "cm" sit between the plain values, so the greedy loop in
// RomanNumeral emits them. Example: 1994 gives m, cm, xc, iv, "mcmxciv".
constexpr std::array<RomanEntry, 13> kRoman = {{
    {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
    {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"},
}};

}  // namespace

// Example: "TABLE" as an end tag gives TableEnd, while "IMG" as an end tag gives UnknownTag.
Symbol LookupTag(const std::string& upper_name, bool end_tag) {
  for (size_t i = 0; i < kTags.size(); ++i) {
    if (upper_name == kTags[i].name) {
      if (!end_tag) return kTags[i].start;
      if (static_cast<int>(i) < EndCodeCount) return kTags[i].end;
      return TokenKind::UnknownTag;
    }
  }
  return TokenKind::UnknownTag;
}

// A lower-case or misspelt name matches nothing and gives Unknown.
AttrCode LookupAttribute(const std::string& upper_name) {
  for (const auto& a : kAttributes)
    if (upper_name == a.name) return a.code;
  return AttrCode::Unknown;
}

bool TagKeepsAttributes(Symbol sym) {
  // A token kind is no tag, so it keeps no attributes. Only the start tags listed below return
  // true; every other tag, including every end code, falls to default.
  if (sym.IsTokenKind()) return false;
  switch (sym.Tag()) {
    case TagCode::Body: case TagCode::P: case TagCode::BR: case TagCode::H:
    case TagCode::HR: case TagCode::Base: case TagCode::OL: case TagCode::UL:
    case TagCode::Img: case TagCode::A: case TagCode::Table: case TagCode::TD:
    case TagCode::TR: case TagCode::TH: case TagCode::Caption: case TagCode::Input:
    case TagCode::Form: case TagCode::TextArea: case TagCode::Select:
    case TagCode::Option: case TagCode::Font: case TagCode::BaseFont:
    case TagCode::Map: case TagCode::Area: case TagCode::FrameSet:
    case TagCode::Frame: case TagCode::Script: case TagCode::Div:
    case TagCode::BgSound: case TagCode::LI:
      return true;
    default:
      return false;
  }
}

std::optional<char> LookupEntity(const std::string& name) {
  // The four markup entities map to ASCII. After them come the Latin-1 names by position, then the
  // Windows-1252 extras.
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "quot") return '"';
  for (size_t i = 0; i < kLatinEntities.size(); ++i)
    if (name == kLatinEntities[i]) return static_cast<char>(160 + i);
  for (const auto& e : kWindowsEntities)
    if (name == e.name) return static_cast<char>(e.code);
  return std::nullopt;
}

bool ColorFromText(const std::string& text, uint32_t& color) {
  if (text.empty()) return false;
  // Only the first 10 characters take part in the name match and the hex parse; anything after
  // them is ignored.
  std::string s = UpperCase(text.substr(0, 10));
  for (const auto& c : kColors) {
    if (s == c.name) {
      color = c.value;
      return true;
    }
  }
  size_t hash = s.find('#');
  // Only the first '#' is removed, wherever it stands, so "#FF0000" and "FF0000" read the same.
  if (hash != std::string::npos) s.erase(hash, 1);
  // Read as a 32-bit hexadecimal number; more digits than fit is no number.
  if (s.empty() || s.size() > 8) return false;
  uint32_t v = 0;
  for (char c : s) {
    int d = HexDigitValue(c);
    // Any non-hex character, including a second '#', rejects the whole text.
    if (d < 0) return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  // Moves the outer bytes from RRGGBB text order to red-in-low-byte order: "#FF8000" is 0xFF8000
  // and is stored as 0x0080FF. Short text is not expanded, so "#F00" reads as 0x000F00. The top
  // byte of an 8-digit value is dropped.
  color = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
  return true;
}

int FontSizeForIndex(int index) {
  // Out-of-range sizes clamp instead of failing: 0 gives 8 pt and 9 gives 36 pt.
  if (index < 1) index = 1;
  if (index > 7) index = 7;
  return kFontSizes[static_cast<size_t>(index - 1)];
}

int PreFontSizeForIndex(int index) {
  // Same clamp as FontSizeForIndex, over the preformatted table.
  if (index < 1) index = 1;
  if (index > 7) index = 7;
  return kPreFontSizes[static_cast<size_t>(index - 1)];
}

std::string RomanNumeral(int n, bool upper) {
  // Inside the range, each table value is subtracted greedily, largest first. Example: 49 gives xl
  // then ix, "xlix".
  if (n < 1 || n > 3999) return std::string();
  std::string s;
  for (const RomanEntry& e : kRoman)
    for (; n >= e.value; n -= e.value) s += e.letters;
  return upper ? UpperCase(s) : s;
}

std::string AlphabeticNumeral(int n, bool upper) {
  std::string s;
  const char a = upper ? 'A' : 'a';
  // Letters as digits without a zero: 26 is Z, 27 AA.
  for (; n > 0; n = (n - 1) / 26) s.insert(s.begin(), static_cast<char>(a + (n - 1) % 26));
  return s;
}

int ParagraphAlign(const std::string& value, int default_align) {
  // Lower-casing first makes the match ignore case: "CENTER" and "Center" both give 2.
  std::string v = LowerCase(value);
  if (v == "left") return 1;
  if (v == "center") return 2;
  if (v == "right") return 3;
  return default_align;
}

// Block alignment takes no default: an unknown word gives 0.
int BlockAlign(const std::string& value) { return ParagraphAlign(value, 0); }

int VerticalAlign(const std::string& value, int default_align) {
  std::string v = LowerCase(value);
  // "baseline" is treated the same as "top".
  if (v == "top" || v == "baseline") return 0;
  if (v == "middle") return 1;
  if (v == "bottom") return 2;
  return default_align;
}
