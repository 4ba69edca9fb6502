/*
 * Checks THtmlTokenizer and the html_tables helpers. A tokenizer is started on one source (a
 * buffer, stream, string list or file) and then pulled with NextSymbol. Sy, SymText, Attributes
 * and HeadingLevel describe the current symbol until the next call. The Tokens helpers turn that
 * pull loop into a list of Sym values, so each case compares a whole symbol stream. Hooks such as
 * OnInclude and OnMeta are set before the source is started, while Preformatted and EmptyItem are
 * set between calls.
 */
#include "engine/markup/html_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/markup/html_tables.h"
#include "platform/core/stream.h"
#include "tests/support/temp_dir.h"

namespace {

// One symbol as the tests see it: code, text, and for tags the attributes
// as "code:int:value" joined by "|".
struct Sym {
  int code = 0;
  std::string text = {};
  std::string attrs = {};
  int level = 0;
  // Defaulted equality compares all four fields, so each expected symbol must give attrs and level
  // wherever they are not empty or 0.
  bool operator==(const Sym&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sym& s) {
  return os << "{" << s.code << ", \"" << s.text << "\", \"" << s.attrs << "\", " << s.level << "}";
}

std::string AttrText(THtmlTokenizer& t) {
  std::string out;
  for (const auto& a : t.Attributes()) {
    if (!out.empty()) out += "|";
    // Each attribute becomes its Which code, its numeric Value and its Name text, which holds the
    // value: WIDTH=50% gives 89:50:50%.
    out += std::to_string(static_cast<int>(a->Which)) + ":" + std::to_string(a->Value) + ":" + a->Name;
  }
  return out;
}

std::vector<Sym> Tokens(THtmlTokenizer& t, size_t limit = 1000) {
  std::vector<Sym> out;
  // One NextSymbol must run before Sy is read; the limit stops a tokenizer that never reaches
  // EndOfSource from looping forever.
  t.NextSymbol();
  while (t.Sy() != TokenKind::EndOfSource && out.size() < limit) {
    Sym s{t.Sy().Code(), t.SymText()};
    // Only tags record attributes and a heading level; text and other token kinds leave them
    // empty.
    if (!t.Sy().IsTokenKind()) {
      s.attrs = AttrText(t);
      s.level = t.HeadingLevel();
    }
    out.push_back(s);
    t.NextSymbol();
  }
  return out;
}

std::vector<Sym> Tokens(const std::string& html) {
  THtmlTokenizer t;
  t.StartBuffer(html.data(), html.size());
  return Tokens(t);
}

// Codes of the three token kinds the cases use; tags appear as their bare numbers.
constexpr int kText = 70, kOther = 67, kUnknown = 69;

}  // namespace

TEST(HtmlTokenizerTest, SymbolStreams) {
  struct Case {
    std::string html;
    std::vector<Sym> want;
  };
  // These cases fix several rules. Each line-end pair, lone CR or LF, and tab becomes one blank.
  // Comments, declarations and processing instructions vanish, and the text around them joins into
  // one symbol. Entity names match by case, and &nbsp needs no semicolon. &#9; becomes a blank
  // while &#7; and &#300; stay as written. A '<' that opens no tag is a text symbol of its own,
  // while '>' outside a tag joins the text. Quoted values are trimmed and their entities decoded.
  // End tags show the attribute list of the tag before them.
  const std::vector<Case> cases = {
      {"a < b", {{kText, "a "}, {kText, "<"}, {kText, " b"}}},
      {"<B>x</b>", {{6, ""}, {kText, "x"}, {7, ""}}},
      {"</BR></IMG></LI>", {{kUnknown, ""}, {kUnknown, ""}, {149, ""}}},
      {"<H3 ALIGN=center>T</H3>",
       {{15, "", "66:0:center", 3}, {kText, "T"}, {16, "", "66:0:center", 3}}},
      {"<HR SIZE=5 NOSHADE>", {{23, "", "104:5:5|59:0:"}}},
      {"<TABLE BORDER>", {{75, "", "85:1:"}}},
      {"<TABLE BORDER=0>", {{75, "", "85:0:0"}}},
      {"<TD WIDTH=50%>", {{77, "", "89:50:50%"}}},
      {"<IMG SRC=\"a b.gif\" ALT='x &amp; y'>", {{56, "", "64:0:a b.gif|65:0:x & y"}}},
      {"<IMG WIDTH=\" 40% \">", {{56, "", "89:40:40%"}}},
      {"<A HREF=page.htm TARGET=_top>", {{60, "", "62:0:page.htm|145:0:_top"}}},
      {"<FONT SIZE=+1>", {{116, "", "104:1:+1"}}},
      {"<FONT SIZE=abc>", {{116, "", "104:0:abc"}}},
      {"&AMP;", {{kText, "&AMP;"}}},
      {"&amp;&lt;&gt;&quot;", {{kText, "&"}, {kText, "<"}, {kText, ">"}, {kText, "\""}}},
      {"&eacute;&yuml;&nbsp", {{kText, "\xE9"}, {kText, "\xFF"}, {kText, "\xA0"}}},
      // Entities of the characters Windows-1252 holds beyond Latin-1, and
      // XHTML's apos; others stay as written.
      {"&ldquo;?&rdquo;", {{kText, "\x93"}, {kText, "?"}, {kText, "\x94"}}},
      {"&lsquo;&rsquo;&sbquo;&bdquo;&ndash;&mdash;&hellip;&bull;",
       {{kText, "\x91"}, {kText, "\x92"}, {kText, "\x82"}, {kText, "\x84"}, {kText, "\x96"},
        {kText, "\x97"}, {kText, "\x85"}, {kText, "\x95"}}},
      {"&euro;&trade;&dagger;&Dagger;&permil;&lsaquo;&rsaquo;&fnof;&circ;&tilde;",
       {{kText, "\x80"}, {kText, "\x99"}, {kText, "\x86"}, {kText, "\x87"}, {kText, "\x89"},
        {kText, "\x8B"}, {kText, "\x9B"}, {kText, "\x83"}, {kText, "\x88"}, {kText, "\x98"}}},
      {"&OElig;&oelig;&Scaron;&scaron;&Zcaron;&zcaron;&Yuml;&apos;",
       {{kText, "\x8C"}, {kText, "\x9C"}, {kText, "\x8A"}, {kText, "\x9A"}, {kText, "\x8E"},
        {kText, "\x9E"}, {kText, "\x9F"}, {kText, "'"}}},
      {"&alpha;&rarr;&LDQUO;&ensp;", {{kText, "&alpha;"}, {kText, "&rarr;"}, {kText, "&LDQUO;"}, {kText, "&ensp;"}}},
      {"<A TITLE=\"&ldquo;q&rdquo;\">", {{60, "", "59:0:\x93q\x94"}}},
      {"&#65;&#300;&#7;", {{kText, "A"}, {kText, "&#300;"}, {kText, "&#7;"}}},
      // Numeric references: a character Windows-1252 holds, by its Unicode
      // number in decimal or hexadecimal, is that character; others, and
      // runs of digits longer than any character, stay as written.
      {"&#0065;&#x41;&#X4a;", {{kText, "A"}, {kText, "A"}, {kText, "J"}}},
      {"&#8220;q&#x201D;&#8364;&#150;", {{kText, "\x93"}, {kText, "q"}, {kText, "\x94"}, {kText, "\x80"}, {kText, "\x96"}}},
      {"&#8734;&#x221e;&#1114111;&#x;", {{kText, "&#8734;"}, {kText, "&#x221e;"}, {kText, "&#1114111;"}, {kText, "&#x;"}}},
      {"&#00000065;", {{kText, "&#00000065"}, {kText, ";"}}},
      {"&#9;", {{kText, " "}}},
      {"&# x", {{kText, "&#"}, {kText, " x"}}},
      {"&abcdefgh;", {{kText, "&abcdefg"}, {kText, "h;"}}},
      {"& x", {{kText, "&"}, {kText, " x"}}},
      // Comments vanish inside the text around them.
      {"a<!-- c -->b", {{kText, "ab"}}},
      {"a<!-- a -- b -->b", {{kText, "ab"}}},
      {"a<!-- x --  >b", {{kText, "ab"}}},
      {"a<!---->b", {{kText, "ab"}}},
      {"a<!--x--><!--y-->b", {{kText, "ab"}}},
      {"<!DOCTYPE html>x", {{kText, "x"}}},
      // Processing instructions are no text.
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<P>x",
       {{kText, " "}, {4, "", ""}, {kText, "x"}}},
      {"a<?php echo 1 ?>b", {{kText, "ab"}}},
      {"a <?x?> <?y?>b", {{kText, "a b"}}},
      {"a\r\nb\n\rc\nd\re", {{kText, "a b c d e"}}},
      {"a\tb", {{kText, "a b"}}},
      // A ">" outside a tag is text like any other character.
      {"x>y", {{kText, "x>y"}}},
      {"a > b", {{kText, "a > b"}}},
      {">", {{kText, ">"}}},
      {"a\x01" "b", {{kText, "a"}, {kOther, "\x01"}, {kText, "b"}}},
      {"<P ALIGN=right></P>", {{4, "", "66:0:right"}, {5, "", "66:0:right"}}},
      {"<BLINK>", {{kUnknown, ""}}},
      {"< p>", {{kText, "<"}, {kText, " p>"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.html), c.want) << c.html;
}

TEST(HtmlTokenizerTest, PreformattedKeepsBlanksAndLineEnds) {
  std::string html = "a  b\r\n\tc";
  THtmlTokenizer t;
  t.StartBuffer(html.data(), html.size());
  // This is set after StartBuffer and before the first NextSymbol: both blanks and the tab stay,
  // and the CR LF pair becomes one CR.
  t.Preformatted = true;
  t.NextSymbol();
  EXPECT_EQ(t.SymText(), "a  b\r\tc");
}

TEST(HtmlTokenizerTest, LongTextArrivesInWordsOf100) {
  // 250 letters come as words of 100, 100 and 50, so no text symbol is longer than 100.
  auto syms = Tokens(std::string(250, 'x'));
  ASSERT_EQ(syms.size(), 3u);
  EXPECT_EQ(syms[0].text.size(), 100u);
  EXPECT_EQ(syms[1].text.size(), 100u);
  EXPECT_EQ(syms[2].text.size(), 50u);
}

TEST(HtmlTokenizerTest, LengthLimits) {
  // An overlong tag name keeps 150 letters and is no known tag.
  auto syms = Tokens("<" + std::string(100000, 'B') + " ALIGN=x>t");
  ASSERT_EQ(syms.size(), 2u);
  EXPECT_EQ(syms[0].code, kUnknown);
  EXPECT_EQ(syms[1].text, "t");
  // An overlong quoted value is kept to its limit, and reading goes on.
  std::string value(100000, 'v');
  syms = Tokens("<A HREF=\"" + value + "\">t");
  ASSERT_EQ(syms.size(), 2u);
  // The attribute text is its code prefix plus MaxValueLength characters, so the value was cut at
  // that limit.
  EXPECT_EQ(syms[0].attrs.size(), std::string("62:0:").size() + THtmlTokenizer::MaxValueLength);
  // An overlong attribute name is unknown.
  syms = Tokens("<P " + std::string(5000, 'Z') + "=1>");
  ASSERT_EQ(syms.size(), 1u);
  EXPECT_EQ(syms[0].attrs, "59:1:1");
}

TEST(HtmlTokenizerTest, EndInsideACommentRaises) {
  // Each page ends before a comment or declaration closes, even a bare '<!'. Reading throws
  // EParseError with this message instead of reaching EndOfSource.
  for (std::string html : {"a<!-- open", "<!-- a -- b", "<!DOCTYPE", "<!"}) {
    THtmlTokenizer t;
    try {
      // StartBuffer is inside the try as well, so the error may come while starting or while
      // reading.
      t.StartBuffer(html.data(), html.size());
      Tokens(t);
      ADD_FAILURE() << html;
    } catch (const EParseError& e) {
      EXPECT_STREQ(e.what(), "Open Comment at End of HTML File") << html;
    }
  }
}

TEST(HtmlTokenizerTest, EndInsideATagOrEntityStopsCleanly) {
  struct Case { std::string html; size_t count; };
  const Case cases[] = {
      {"<A HREF=\"unterminated", 1}, {"<A HREF=", 1}, {"<A", 1}, {"<", 1},
      {"</", 1}, {"&#12", 1}, {"&am", 1}, {"&", 1}, {"<P ALIGN='x", 1},
      {std::string("a\0b", 3), 3},  // a NUL is one other character
  };
  // Each unclosed tag or entity yields one symbol and then the end of the source, without
  // throwing.
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.html).size(), c.count) << c.html;
}

TEST(HtmlTokenizerTest, AttributesOfTagsThatDropThemKeepThePreviousList) {
  THtmlTokenizer t;
  std::string html = "<P ALIGN=center><EM CLASS=x>";
  t.StartBuffer(html.data(), html.size());
  t.NextSymbol();
  t.NextSymbol();
  // Two calls reach EM; its CLASS=x is not stored, so Attributes still returns P's list.
  EXPECT_EQ(t.Sy(), Symbol(TagCode::Em));
  EXPECT_EQ(AttrText(t), "66:0:center");
}

TEST(HtmlTokenizerTest, IncludeCommentsAreAnsweredByOnInclude) {
  THtmlTokenizer t;
  std::string seen_command;
  std::vector<std::string> seen_params;
  // The hook gets the word after '#' and owns the parameter list; whatever it writes to buffer is
  // read in place of the comment.
  t.OnInclude = [&](TObject*, const std::string& command, std::unique_ptr<TStringList> params,
                    std::string& buffer) {
    seen_command = command;
    for (int i = 0; i < params->Count(); ++i) seen_params.push_back((*params)[i]);
    buffer = "<B>in<!--#nested x=1 -->";
  };
  std::string html = "a<!--#include file=\"x.htm\" Depth=2 -->b";
  t.StartBuffer(html.data(), html.size());
  auto syms = Tokens(t);
  EXPECT_EQ(seen_command, "include");
  // Names come back uppercased and every value quoted, whether or not it was quoted in the source:
  // Depth=2 gives DEPTH="2".
  EXPECT_EQ(seen_params, (std::vector<std::string>{"FILE=\"x.htm\"", "DEPTH=\"2\""}));
  // Include comments inside included text are plain comments.
  std::vector<Sym> want = {{kText, "a"}, {6, ""}, {kText, "inb"}};
  EXPECT_EQ(syms, want);
}

TEST(HtmlTokenizerTest, WithoutOnIncludeAnIncludeCommentIsAComment) {
  EXPECT_EQ(Tokens("a<!--#include file=x -->b"), (std::vector<Sym>{{kText, "ab"}}));
}

TEST(HtmlTokenizerTest, MetaAndBgSoundHooks) {
  THtmlTokenizer t;
  std::vector<std::string> metas, sounds;
  t.OnMeta = [&](const std::string& s) { metas.push_back(s); };
  t.OnBgSound = [&](const std::string& s) { sounds.push_back(s); };
  // 400 letters exceed the 150-character cut applied to what OnMeta receives.
  std::string long_meta(400, 'm');
  std::string html = "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5\"><BGSOUND SRC=\"s.wav\" LOOP=2>"
                     "<META " + long_meta + ">x";
  t.StartBuffer(html.data(), html.size());
  auto syms = Tokens(t);
  ASSERT_EQ(metas.size(), 2u);
  // OnMeta gets the raw text between the tag name and '>', with quotes kept; OnBgSound gets the
  // text after SRC=.
  EXPECT_EQ(metas[0], "HTTP-EQUIV=\"refresh\" CONTENT=\"5\"");
  EXPECT_EQ(metas[1].size(), 150u);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0], "\"s.wav\" LOOP=2");
  // Four symbols come back: both META tags, BGSOUND and 'x', so hooked tags still appear as
  // symbols.
  ASSERT_EQ(syms.size(), 4u);
  EXPECT_EQ(syms[1].code, 166);
  EXPECT_EQ(syms[1].attrs, "");  // the hooked tag carries no attributes
}

TEST(HtmlTokenizerTest, WithoutHooksBgSoundKeepsItsAttributes) {
  auto syms = Tokens("<BGSOUND SRC=s.wav LOOP=2>");
  ASSERT_EQ(syms.size(), 1u);
  // Without OnBgSound the tag is parsed like any other, with LOOP=2 giving value 2.
  EXPECT_EQ(syms[0].attrs, "64:0:s.wav|167:2:2");
}

TEST(HtmlTokenizerTest, EverySourceKindReadsTheSameSymbols) {
  // CR LF and LF line ends, an entity and 600 letters (six words) let each source be compared
  // against the same stream.
  std::string html = "<P>one\r\ntwo &amp; <B>three</B>\n" + std::string(600, 'z');
  auto want = Tokens(html);
  {
    TMemoryStream stream(html);
    THtmlTokenizer t;
    t.StartStream(&stream);
    EXPECT_EQ(Tokens(t), want);
  }
  {
    TStringList lines;
    lines.Add("<P>one");
    lines.Add("two &amp; <B>three</B>");
    lines.Add(std::string(600, 'z'));
    THtmlTokenizer t;
    t.StartStrings(&lines);
    auto got = Tokens(t);
    ASSERT_FALSE(got.empty());
    // The list also ends its final line, which adds one blank to the last text symbol. Dropping
    // that blank, and the symbol too if it is left empty, gives the same stream.
    got.back().text.pop_back();  // the string list ends its last line too
    if (got.back().text.empty()) got.pop_back();
    EXPECT_EQ(got, want);
  }
  {
    TestTempDir temp;
    std::string path = temp.Path() + "/tok.htm";
    TMemoryStream(html).SaveToFile(path);
    THtmlTokenizer t;
    t.StartFile(path);
    EXPECT_EQ(Tokens(t), want);
  }
}

// The text of a page's symbols, joined; attribute values after a "|".
std::string PageText(const std::vector<Sym>& syms) {
  std::string out;
  // Tags add only their attribute text between bars, so decoded attribute values can be searched
  // along with the body text.
  for (const Sym& s : syms) out += s.code == kText ? s.text : s.attrs.empty() ? "" : "|" + s.attrs + "|";
  return out;
}

TEST(HtmlTokenizerTest, PagesDeclaredUtf8AreDecodedToWindows1252) {
  // A chapter heading with no-break spaces, a name with AE and eth, quotes,
  // an arrow and an emoji Windows-1252 lacks, malformed bytes.
  const std::string heading =
      "<h1>Chapter\xC2\xA0"
      "3.\xC2\xA0"
      "Developing \xC3\x86thelfl\xC3\xA6\xC3\xB0 \xE2\x80\x9Cq\xE2\x80\x9D "
      "\xE2\x86\x92\xF0\x9F\x98\x80 \xFF \xC3(\xE2\x80</h1><img alt=\"caf\xC3\xA9\">";
  // Characters outside Windows-1252 and each malformed sequence come out as one '?' apiece; the
  // ALT value is decoded too and appears between bars.
  const std::string decoded =
      "Chapter\xA0"
      "3.\xA0"
      "Developing \xC6thelfl\xE6\xF0 \x93q\x94 ?? ? ?(?|65:0:caf\xE9|";
  struct Case {
    const char* what;
    std::string head;
    bool utf8;
  } cases[] = {
      {"META charset", "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>", true},
      {"Content-Type META", "<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\"></HEAD>",
       true},
      {"XHTML META after a style sheet",
       "<head><style>p{}</style><meta http-equiv='content-type' content='text/html;charset=utf8' /></head>", true},
      {"byte-order mark", "\xEF\xBB\xBF<html><body>", true},
      {"no charset", "<html><head><title>t</title></head><body>", false},
      {"another charset", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">", false},
      {"a META in a comment", "<!-- <meta charset=\"utf-8\"> --><body>", false},
      {"a META after BODY", "<body><meta charset=\"utf-8\">", false},
      {"a META naming no charset", "<meta name=\"generator\" content=\"DocBook\">", false},
  };
  // UTF-8 is taken from a META charset or Content-Type in any case, with or without the hyphen, or
  // from a byte-order mark. A META in a comment, a META after BODY, or one naming no charset or
  // another charset leaves the bytes as they are.
  for (const Case& c : cases) {
    std::string page = c.head + heading;
    THtmlTokenizer t;
    t.StartBuffer(page.data(), page.size());
    // Utf8 is known right after StartBuffer, before any symbol is read, so the charset is found by
    // looking through the page ahead of reading.
    EXPECT_EQ(t.Utf8(), c.utf8) << c.what;
    std::string text = PageText(Tokens(t));
    if (c.utf8) {
      EXPECT_NE(text.find(decoded), std::string::npos) << c.what << ": " << testing::PrintToString(text);
      EXPECT_EQ(text.find('\xEF'), std::string::npos) << c.what << ": the byte-order mark shows nothing";
    } else {
      EXPECT_NE(text.find("Chapter\xC2\xA0"
                          "3."),
                std::string::npos)
          << c.what << ": bytes kept";
    }
  }
}

TEST(HtmlTokenizerTest, EverySourceKindDecodesUtf8AcrossItsBlocks) {
  // Two-byte characters from an odd offset: blocks and chunks end inside
  // characters.
  std::string page = "<meta charset=utf-8>x";
  // The 20-byte META and the 'x' put the first character at offset 21, so any even-sized block
  // boundary past it falls inside a character.
  for (int i = 0; i < 9000; ++i) page += "\xC3\xA9";
  const std::string want = "x" + std::string(9000, '\xE9');
  // The text of the page as a tokenizer reads it (its first 40 bytes
  // and its size, in a message).
  auto read_right = [&want](THtmlTokenizer& t, const std::string& end = "") {
    // The 100000 limit lets all 9000 characters through in words of 100 with room to spare; end
    // adds the string list's closing blank.
    std::string text = PageText(Tokens(t, 100000));
    if (text == want + end) return testing::AssertionSuccess();
    return testing::AssertionFailure() << text.size() << " bytes: " << testing::PrintToString(text.substr(0, 40));
  };
  {
    THtmlTokenizer t;
    t.StartBuffer(page.data(), page.size());
    EXPECT_TRUE(read_right(t)) << "buffer";
  }
  {
    TMemoryStream stream(page);
    THtmlTokenizer t;
    t.StartStream(&stream);
    EXPECT_TRUE(read_right(t)) << "stream";
  }
  {
    TestTempDir temp;
    std::string path = temp.Path() + "/utf8.htm";
    TMemoryStream(page).SaveToFile(path);
    THtmlTokenizer t;
    t.StartFile(path);
    EXPECT_TRUE(read_right(t)) << "file";
  }
  {
    TStringList lines;
    lines.Add(page);
    THtmlTokenizer t;
    t.StartStrings(&lines);
    EXPECT_TRUE(read_right(t, " ")) << "string list, which ends its line";
  }
}

TEST(HtmlTokenizerTest, EmptyItemFlagClearedByContent) {
  THtmlTokenizer t;
  std::string html = "<B><I>x";
  t.StartBuffer(html.data(), html.size());
  t.EmptyItem = true;
  t.NextSymbol();
  t.NextSymbol();
  EXPECT_TRUE(t.EmptyItem);
  t.NextSymbol();
  EXPECT_FALSE(t.EmptyItem);
}

// Colours come back with red in the low byte, so #FF8000 gives 0x0080FF. Names ignore case, the
// '#' may be left out or sit mid-text as in 12#3456, and too many digits fail.
TEST(HtmlTablesTest, ColorFromText) {
  struct Case { const char* text; bool ok; uint32_t want; };
  const Case cases[] = {
      {"red", true, 0x0000FF}, {"Navy", true, 0x800000}, {"#FF8000", true, 0x0080FF},
      {"00ff00", true, 0x00FF00}, {"12#3456", true, 0x563412}, {"", false, 0},
      {"#", false, 0}, {"purplish", false, 0}, {"#123456789", false, 0},
  };
  for (const auto& c : cases) {
    uint32_t color = 0;
    EXPECT_EQ(ColorFromText(c.text, color), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(color, c.want) << c.text;
    }
  }
}

TEST(HtmlTablesTest, SizesNumeralsAndAlignment) {
  // Far indexes such as 99 and -5 still give sizes, 36 and 7.
  EXPECT_EQ(FontSizeForIndex(3), 12);
  EXPECT_EQ(FontSizeForIndex(99), 36);
  EXPECT_EQ(PreFontSizeForIndex(-5), 7);
  EXPECT_EQ(RomanNumeral(14, false), "xiv");
  EXPECT_EQ(RomanNumeral(20, true), "XX");
  EXPECT_EQ(RomanNumeral(21, true), "XXI");
  // 0 has no Roman form and gives an empty string.
  EXPECT_EQ(RomanNumeral(0, true), "");
  // Case is ignored, as CENTER shows, and an unknown word such as 'x' gives back the second
  // argument.
  EXPECT_EQ(ParagraphAlign("CENTER", 1), 2);
  EXPECT_EQ(ParagraphAlign("justify", 3), 3);
  EXPECT_EQ(BlockAlign("justify"), 0);
  EXPECT_EQ(VerticalAlign("baseline", 1), 0);
  EXPECT_EQ(VerticalAlign("x", 1), 1);
}
