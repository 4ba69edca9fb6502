/*
 * Checks how settings lines become publication options, one table row at a time. Each row's lines
 * go through ReadPublicationOptions along with a flag saying whether the archive holds index.ttt,
 * and a check lambda states the expected fields. Two further tests cover splitting raw settings
 * bytes into lines at carriage returns and the names IsSingleFolderName accepts as a single
 * folder.
 */
#include "publication/publication_settings.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// Appends each line to l and returns the same list, so a filled list can be passed straight into
// the call under test.
TStringList& Lines(TStringList& l, const std::vector<std::string>& lines) {
  for (const auto& s : lines) l.Add(s);
  return l;
}

// One table row: a label for failure traces, the settings lines, whether index.ttt exists (search
// falls back to FULL without it), and the expectations on the options read.
struct OptionCase {
  const char* what;
  std::vector<std::string> lines;
  bool has_index;
  std::function<void(const TPublicationOptions&)> check;
};

TEST(PublicationSettings, TableOfSettings) {
  const std::vector<OptionCase> cases = {
      {"directory and title",
       {"[DIR]", "c:\\pub\\", "[TITLE]", "My <b>Book</b>", "[HOME]", "c:\\pub\\index.htm"},
       true,
       [](const TPublicationOptions& o) {
         EXPECT_EQ(o.BaseDir, "\\pub\\");
         EXPECT_EQ(o.Title, "My <b>Book</b>");
         EXPECT_EQ(o.Home, "c:\\pub\\index.htm");
       }},
      {"defaults: menu absent counts as on, font size 12, search full",
       {},
       true,
       [](const TPublicationOptions& o) {
         EXPECT_TRUE(o.Menu);
         EXPECT_FALSE(o.Toolbar);
         EXPECT_EQ(o.FontSize, 12);
         EXPECT_EQ(o.Search, "FULL");
         EXPECT_FALSE(o.Exclusion);
         EXPECT_EQ(o.External, "");
       }},
      {"blind on: no toolbar, no menu",
       {"[BLIND]", "ON", "[TOOLBAR]", "ON", "[MENU]", "ON"},
       true,
       [](const TPublicationOptions& o) {
         EXPECT_FALSE(o.Toolbar);
         EXPECT_FALSE(o.Menu);
       }},
      {"blind off with toolbar off shows the toolbar",
       {"[BLIND]", "OFF", "[TOOLBAR]", "OFF", "[MENU]", "OFF"},
       true,
       [](const TPublicationOptions& o) {
         // With [BLIND] OFF, a [TOOLBAR] of OFF still gives a shown toolbar, while [MENU] OFF is
         // kept as set.
         EXPECT_TRUE(o.Toolbar);
         EXPECT_FALSE(o.Menu);
       }},
      {"no blind: toolbar as set",
       {"[TOOLBAR]", "ON", "[MENU]", "on"},
       true,
       [](const TPublicationOptions& o) {
         EXPECT_TRUE(o.Toolbar);
         EXPECT_FALSE(o.Menu);  // only "ON" is true
       }},
      {"search kept with an index, forced full without",
       {"[SEARCH]", "KEYWORD"},
       true,
       [](const TPublicationOptions& o) { EXPECT_EQ(o.Search, "KEYWORD"); }},
      {"search forced full without index.ttt",
       {"[SEARCH]", "BOTH"},
       false,
       [](const TPublicationOptions& o) { EXPECT_EQ(o.Search, "FULL"); }},
      {"font size 0 becomes 12; colours by name and number",
       {"[FONTSIZE]", "0", "[FONTCOLOR]", "clRed", "[LINKCOLOR]", "$00FF0000", "[BACKCOLOR]", "clWhite"},
       true,
       [](const TPublicationOptions& o) {
         EXPECT_EQ(o.FontSize, 12);
         // Both colour names and $-prefixed hex parse: clRed gives 0x0000FF and $00FF0000 gives
         // 0xFF0000.
         EXPECT_EQ(o.FontColor, 0x0000FF);
         EXPECT_EQ(o.LinkColor, 0xFF0000);
         EXPECT_EQ(o.BackColor, 0xFFFFFF);
       }},
      {"a bad colour stops the reading; later values read as numbers",
       {"[FONTSIZE]", "14", "[FONTCOLOR]", "purple-ish", "[LINKCOLOR]", "255", "[BACKCOLOR]", "clBlack"},
       true,
       [](const TPublicationOptions& o) {
         // The font size read before the bad colour keeps its value of 14. The bad colour reads 0,
         // and 255 after it is taken as a plain number.
         EXPECT_EQ(o.FontSize, 14);
         EXPECT_EQ(o.FontColor, 0);
         EXPECT_EQ(o.LinkColor, 255);
         EXPECT_EQ(o.BackColor, 0);  // "clBlack" is no number: 0
       }},
      {"a missing font size fails; colours are read as numbers",
       {"[FONTCOLOR]", "16711680", "[BACKCOLOR]", "65280"},
       true,
       [](const TPublicationOptions& o) {
         // An absent [FONTSIZE] falls back to 12. Decimal colours are taken as they are: 16711680
         // is 0xFF0000 and 65280 is 0x00FF00.
         EXPECT_EQ(o.FontSize, 12);
         EXPECT_EQ(o.FontColor, 0xFF0000);
         EXPECT_EQ(o.BackColor, 0x00FF00);
       }},
      {"find exclusion block up to the next key",
       {"[FIND_EXCLUSION]", "a.htm", "b.htm", "[OPENBUT]", "ON"},
       true,
       [](const TPublicationOptions& o) {
         // The exclusion list takes every line after [FIND_EXCLUSION] up to the next bracketed
         // key, so [OPENBUT] after it is still read as a key.
         EXPECT_TRUE(o.Exclusion);
         EXPECT_EQ(o.ExclusionList, (std::vector<std::string>{"a.htm", "b.htm"}));
         EXPECT_TRUE(o.OpenBut);
       }},
      {"alignments keep their first character",
       {"[FAL]", "2 centre", "[HAL]", "3"},
       true,
       [](const TPublicationOptions& o) {
         // Only the first character of an alignment value is kept: "2 centre" becomes "2".
         EXPECT_EQ(o.Fal, "2");
         EXPECT_EQ(o.Hal, "3");
       }},
      {"external: one folder, backslash appended",
       {"[EXTERNAL]", "pics"},
       true,
       [](const TPublicationOptions& o) {
         EXPECT_EQ(o.External, "pics\\");
         EXPECT_FALSE(o.ExternalRefused);
       }},
      {"external with a trailing backslash",
       {"[EXTERNAL]", "pics\\"},
       true,
       [](const TPublicationOptions& o) { EXPECT_EQ(o.External, "pics\\"); }},
      {"external path refused",
       {"[EXTERNAL]", "..\\..\\etc"},
       true,
       [](const TPublicationOptions& o) {
         // A path climbing out of the folder is refused: External stays empty and ExternalRefused
         // is set.
         EXPECT_EQ(o.External, "");
         EXPECT_TRUE(o.ExternalRefused);
       }},
      {"external absolute or with a drive refused",
       {"[EXTERNAL]", "c:\\windows"},
       true,
       [](const TPublicationOptions& o) { EXPECT_TRUE(o.ExternalRefused); }},
      {"keys are exact and the first wins",
       {"[title]", "x", "[TITLE]", "first", "[TITLE]", "second", "[LANGUAGE]", "FR"},
       true,
       [](const TPublicationOptions& o) {
         // The lower-case [title] matches nothing. Of the two [TITLE] keys, the first value wins.
         EXPECT_EQ(o.Title, "first");
         EXPECT_EQ(o.Language, "FR");
       }},
      {"a key on the last line reads as empty",
       {"[HOME]"},
       true,
       [](const TPublicationOptions& o) { EXPECT_EQ(o.Home, ""); }},
  };
  // Each row gets a fresh list so no lines carry over from an earlier row, and the trace names the
  // row on failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TStringList l;
    c.check(ReadPublicationOptions(Lines(l, c.lines), c.has_index));
  }
}

TEST(PublicationSettings, SettingsLinesSplitAtCarriageReturns) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"[A]\r\nx\r\n", {"[A]", "x"}},
      {"[A]\r\nlast", {"[A]", "last"}},
      {"a\rb\r", {"a", ""}},  // the byte after a CR is skipped, whatever it is
      {"", {}},
      {"\r", {""}},
      {std::string("z\0y\r\n", 5), {std::string("z\0y", 3)}},
  };
  for (const auto& c : cases) {
    TStringList l;
    // A line ends at each CR and the byte after it is dropped unseen. So "a\rb\r" gives "a" and
    // then an empty line, because "b" was skipped. Text after the last CR becomes a final line,
    // empty input gives no lines, and NUL bytes stay inside a line.
    SplitSettingsLines(c.bytes, l);
    std::vector<std::string> got;
    for (int i = 0; i < l.Count(); ++i) got.push_back(l[i]);
    EXPECT_EQ(got, c.lines);
  }
}

TEST(PublicationSettings, SingleFolderNames) {
  // Plain names with spaces or dots pass. Empty, "." and "..", either slash, a drive colon and a
  // leading slash are all rejected.
  for (const char* ok : {"pics", "my pics", "a.b"}) EXPECT_TRUE(IsSingleFolderName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "a\\b", "a/b", "c:", "/etc"}) EXPECT_FALSE(IsSingleFolderName(bad)) << bad;
}

}  // namespace
