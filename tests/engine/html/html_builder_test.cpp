// The document builder: small documents and the sections, fonts, links and
// settings they build.
#include <gtest/gtest.h>

#include "engine/document/anchor_mark.h"
#include "tests/engine/html_test_util.h"
#include "engine/html/html_builder.h"
#include "platform/core/paths.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "tests/support/temp_dir.h"

namespace {

// One row of the structure table. The name becomes the test's name, the html is parsed into a
// fresh document, and the expected string is compared with Describe of the section list. In the
// cases below, entries are joined with '|' and the sections of nested tables appear inside
// brackets.
struct StructureCase {
  const char* name;
  const char* html;
  const char* expected;
};

// Every name must stay distinct after punctuation and blanks become underscores, because gtest
// refuses duplicate parameter names. Two worked tab cases: "1234567\t|" is seven columns, so the
// tab pads one blank to column 8. "&lt;\t" counts the entity as one column, so the tab pads seven
// blanks.
const StructureCase kStructures[] = {
    {"paragraph space between paragraphs", "a<P>b", "s0L:a|space|s0L:b"},
    {"two P in a row add one space", "a<P><P>b", "s0L:a|space|s0L:b"},
    {"alignment carried and reset at </P>", "<P ALIGN=center>a</P>b",
     "space|s0C:a|space|s0L:b"},
    {"right alignment", "<P ALIGN=RIGHT>r", "space|s0R:r"},
    {"headings add their spaces", "<H1>Big</H1>text<H6>small</H6>",
     "hspace1|s0L:Big|hspace1|s0L:text|hspace6|s0L:small|hspace6"},
    {"heading alignment", "<H2 ALIGN=center>c</H2>", "hspace2|s0C:c|hspace2"},
    {"rule between sections", "a<HR SIZE=5>b", "s0L:a|hr|s0L:b"},
    {"BR starts a new section", "a<BR>b", "s0L:a|s0L:b"},
    {"page break", "a<PAGE>b", "s0L:a|page|s0L:b"},
    {"PRE: one section per line, blanks kept", "<PRE>a  b\nc</PRE>d",
     "pre:a  b|pre:c|s0L:d"},
    {"PRE: BR ends a line, H1 ignored", "<PRE>x<BR>y<H1>z</PRE>", "pre:x|pre:yz"},
    {"PRE: entities and a lone <", "<PRE>a &lt; b < c</PRE>", "pre:a < b < c"},
    // A rule in PRE is drawn between its lines, as a browser draws it: the
    // line end before it ends its line, the one after it makes one.
    {"PRE: a rule between lines", "<PRE>NAME\n<HR SIZE=3>\nSYNOPSIS\nls<HR>-l</PRE>",
     "pre:NAME|hr|pre: |pre:SYNOPSIS|pre:ls|hr|pre:-l"},
    // The empty line before a rule stays when an anchor names it; a name
    // listed before names the first place it was given, not this line.
    {"PRE: an anchored empty line before a rule",
     "<PRE>a\n<A NAME=x></A><HR>b\n<SPAN ID=y></SPAN><HR>c</PRE>", "pre:a|pre: |hr|pre:b|pre: |hr|pre:c"},
    {"PRE: a name given twice keeps no empty line",
     "<A NAME=x>t</A><PRE>a\n<A NAME=x></A><HR>b</PRE>", "s0L:t|pre:a|hr|pre:b"},
    // Tabs advance to the next multiple of 8 columns, counted from the
    // line's start across entities and tags.
    {"PRE: tabs set to stops of 8",
     "<PRE>a\tb\n\tc\nabcdefgh\tx\n1234567\t|\n&lt;\t<B>b</B>\tz</PRE>",
     "pre:a       b|pre:        c|pre:abcdefgh        x|pre:1234567 ||pre:<       b       z"},
    {"a tab outside PRE is one blank", "a\t\tb", "s0L:a b"},
    {"UL nesting", "<UL><LI>a<LI>b<UL><LI>c</UL></UL>d", "ul1:a|ul1:b|ul2:c|s0L:d"},
    {"UL PLAIN", "<UL PLAIN><LI>a</UL>", "ul1p:a"},
    {"P right after LI is skipped", "<UL><LI><P>a</UL>", "ul1:a"},
    {"OL TYPE and START", "<OL TYPE=A START=3><LI>x<LI>y</OL>", "ol1(3A):x|ol1(4A):y"},
    {"OL defaults", "<OL><LI>x<LI>y</OL>", "ol1(11):x|ol1(21):y"},
    // LI VALUE numbers its item, and the items after it count on.
    {"LI VALUE sets the number", "<OL TYPE=i><LI>a<LI VALUE=10>b<LI>c<LI VALUE=\"x\">d<LI VALUE=-1>e<LI>f</OL>",
     "ol1(1i):a|ol1(10i):b|ol1(11i):c|ol1(12i):d|ol1(-1i):e|ol1(0i):f"},
    {"VALUE of a bulleted item is no number", "<UL><LI VALUE=5>a</UL><OL><LI>b</OL>", "ul1:a|ol1(11):b"},
    {"nested OL numbering restarts", "<OL><LI>a<OL TYPE=i><LI>b</OL><LI>c</OL>",
     "ol1(11):a|ol2(1i):b|ol1(21):c"},
    {"DL terms and definitions", "<DL><DT>t<DD>d</DL>", "dl0:t|dl1:d"},
    // Every line of a term stays at the term's left edge.
    {"a BR in a term keeps the term's level",
     "<DL><DT>BEFORE<BR>AFTER<BR>INSTEAD OF<DD>when<BR>it fires</DL>",
     "dl0:BEFORE|s0L:AFTER|s0L:INSTEAD OF|dl1:when|s1L:it fires"},
    {"a nested term's lines", "<DL><DD><DL><DT>-a<BR>--echo-all<DD>echo</DL></DL>",
     "dl1:|dl1:-a|s1L:--echo-all|dl2:echo"},
    {"empty list", "<UL></UL>x", "s0L:x"},
    {"BLOCKQUOTE indents", "<BLOCKQUOTE>q</BLOCKQUOTE>after", "s1L:q|s0L:after"},
    {"CENTER closed by </DIV>", "<CENTER>a</DIV>b", "s0C:a|s0L:b"},
    {"DIV ALIGN right closed by </CENTER>", "<DIV ALIGN=right>a</CENTER>b", "s0R:a|s0L:b"},
    {"CENTER around a list ends with it", "<CENTER><UL><LI>x</CENTER>y", "ul1:x|s0L:y"},
    {"ADDRESS", "<ADDRESS>me</ADDRESS>x", "s0L:me|s0L:x"},
    {"nested tables", "a<TABLE><TR><TD>in<TABLE><TD>deep</TABLE>cell</TABLE>b",
     "s0L:a|table[r(c1{s0L:in|table[r(c1{s0L:deep})]|s0L:cell})]|s0L:b"},
    {"TH centred, TD left, VALIGN middle", "<TABLE><TR><TH>h<TD>d</TABLE>",
     "table[r(c1{s0C:h}c1{s0L:d})]"},
    {"row ALIGN and VALIGN are the cells' defaults, a cell's own win",
     "<TABLE><TR ALIGN=right VALIGN=top><TH>h<TD ALIGN=center VALIGN=bottom>d"
     "<TD VALIGN=middle>m</TABLE>",
     "table[r(c0{s0R:h}c2{s0C:d}c1{s0R:m})]"},
    {"text before the first cell stands above the table",
     "<TABLE>before<TR>row text<TD>x</TABLE>", "s0L:before|s0L:row text|table[r(c1{s0L:x})]"},
    {"CAPTION above by default", "<TABLE><CAPTION>top</CAPTION><TR><TD>x</TABLE>",
     "table[cap^{s0C:top}r(c1{s0L:x})]"},
    {"CAPTION ALIGN=bottom below", "<TABLE><CAPTION ALIGN=BOTTOM>low</CAPTION><TD>x</TABLE>",
     "table[capv{s0C:low}r(c1{s0L:x})]"},
    {"TD without TR opens a row", "<TABLE><TD>a<TD>b</TD><TR><TD>c</TR></TABLE>",
     "table[r(c1{s0L:a}c1{s0L:b})r(c1{s0L:c})]"},
    {"empty rows and cells", "<TABLE><TR></TR><TR><TD></TD></TABLE>", "table[r()r(c1{})]"},
    {"table never closed", "<TABLE><TR><TD>x<P>y", "table[r(c1{s0L:x|space|s0L:y})]"},
    {"paragraph at a cell's start adds no space", "<TABLE><TD><P>x</TABLE>",
     "table[r(c1{s0L:x})]"},
    {"a cell's list ends at the next cell", "<TABLE><TD><UL><LI>a<TD>b</TABLE>",
     "table[r(c1{ul1:a}c1{s0L:b})]"},
    {"table in a list item", "<UL><LI>a<TABLE><TD>x</TABLE>b</UL>",
     "ul1:a|table[r(c1{s0L:x})]|s1L:b"},
    {"a list item that starts with a table keeps its bullet",
     "<UL><LI><TABLE><TD>x</TABLE>b</UL>", "ul1: |table[r(c1{s0L:x})]|s1L:b"},
    {"a numbered item that starts with a table keeps its number",
     "<OL><LI><TABLE><TD>x</TABLE><LI>y</OL>", "ol1(11): |table[r(c1{s0L:x})]|ol1(21):y"},
    {"a centred table's cells keep their own defaults",
     "<CENTER><TABLE><TD>x</TABLE>y</CENTER>", "table[r(c1{s0L:x})]|s0C:y"},
    {"text before BODY is kept", "early<BODY BGCOLOR=white>late", "s0L:early|s0L:late"},
    {"maps and scripts leave no text",
     "a<MAP><AREA></MAP><SCRIPT>if (a<b) x=\"<!--\";</SCRIPT>b", "s0L:ab"},
    {"script end tag in any case, blanks before its >",
     "a<script language=x>1</Script >b<SCRIPT>2</SCRIPTS></SCRIPT>c", "s0L:abc"},
    // A style sheet is never text, in the head or the body, inside a
    // comment or not, with markup or a comment opener in it.
    {"style sheets leave no text",
     "<HEAD><STYLE TYPE=\"text/css\">/* Shared CSS */ body { font-family: serif }</STYLE></HEAD>"
     "<BODY>a<style><!-- p > b { color: red } --></style>b<Style>h1:before{content:\"<!--\"}</STYLE >c",
     "s0L:abc"},
    {"a style sheet in a list and in PRE",
     "<UL><LI>a<STYLE>li{}</STYLE>b</UL><PRE>x<STYLE>\npre{}\n</STYLE>y</PRE>", "ul1:ab|pre:xy"},
    {"an empty style tag closed by its slash hides nothing", "<STYLE TYPE=\"text/css\"/>a", "s0L:a"},
    {"a comment right after a script or a style sheet",
     "a<SCRIPT>x</SCRIPT><!-- c -->b<STYLE>p{}</STYLE><!-- d -->c", "s0L:abc"},
    {"a style sheet between paragraphs adds no space",
     "<P>a</P>\n<STYLE>p{}</STYLE>\n<P>b</P>\n<SPAN></SPAN>\n<P>c", "space|s0L:a|space|s0L:b|space|s0L:c"},
};

// The fixture has no set-up of its own; each instance builds its document inside the test body.
class StructureTest : public testing::TestWithParam<StructureCase> {};

TEST_P(StructureTest, BuildsTheSections) {
  ParsedDoc doc;
  // A new ParsedDoc for each case, so no fonts, anchors or list state carry over from an earlier
  // case.
  doc.Parse(GetParam().html);
  // The html is streamed after the check so a failing case shows its source next to the two
  // strings.
  EXPECT_EQ(Describe(*doc.list), GetParam().expected) << GetParam().html;
}

// The generator turns a case name into a gtest suffix, e.g. "two P in a row add one space" becomes
// "two_P_in_a_row_add_one_space".
INSTANTIATE_TEST_SUITE_P(Documents, StructureTest, testing::ValuesIn(kStructures),
                         [](const testing::TestParamInfo<StructureCase>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// The font run of a section at a text position.
const TMyFont& FontAt(const TSection* s, int pos) {
  // RunAtPos fills this with the run's index, which FontAt does not use.
  int index;
  // The run is dereferenced directly, so callers pass a position found in the section's own text.
  return *s->Fonts.RunAtPos(pos, index)->RunFont;
}

// All the phrase tags are inline, so the whole source makes a single section with the text
// "nbiustgmponesevenxy".
TEST(BuilderFontTest, PhraseStylesAndSizes) {
  ParsedDoc doc;
  doc.Parse("n<B>b</B><I>i</I><U>u</U><S>s</S><TT>t</TT><BIG>g</BIG><SMALL>m</SMALL>"
            "<FONT SIZE=+1>p</FONT><FONT SIZE=1>one</FONT><FONT SIZE=7>seven</FONT>"
            "<SMALL><SMALL><SMALL>x</SMALL></SMALL></SMALL>y");
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 1u);
  const TSection* s = sections[0];
  // find returns the first match, so each probe must first occur inside its own run. For example,
  // "s" is found at 4 in the S run, ahead of the s in "seven".
  auto at = [&](const std::string& text) { return static_cast<int>(s->Text().find(text)); };
  EXPECT_EQ(FontAt(s, at("n")).Style(), 0u);
  EXPECT_EQ(FontAt(s, at("b")).Style(), fsBold);
  EXPECT_EQ(FontAt(s, at("i")).Style(), fsItalic);
  EXPECT_EQ(FontAt(s, at("u")).Style(), fsUnderline);
  EXPECT_EQ(FontAt(s, at("s")).Style(), fsStrikeOut);
  EXPECT_EQ(FontAt(s, at("t")).Name(), "Courier New");
  EXPECT_EQ(FontAt(s, at("t")).Size(), 10);
  EXPECT_TRUE(FontAt(s, at("t")).FixedPitch);
  // BIG, SMALL and the FONT sizes are checked against the 12-point default that "y" shows at the
  // end.
  EXPECT_EQ(FontAt(s, at("g")).Size(), 14);
  EXPECT_EQ(FontAt(s, at("m")).Size(), 10);
  EXPECT_EQ(FontAt(s, at("p")).Size(), 14);
  EXPECT_EQ(FontAt(s, at("one")).Size(), 8);
  EXPECT_EQ(FontAt(s, at("seven")).Size(), 36);
  // SMALL stops at 8 points; after the end tags the size before comes back.
  EXPECT_EQ(FontAt(s, at("x")).Size(), 8);
  EXPECT_EQ(FontAt(s, at("y")).Size(), 12);
  EXPECT_EQ(FontAt(s, at("y")).Name(), "Times New Roman");
}

TEST(BuilderFontTest, FontColorFaceAndBaseFont) {
  ParsedDoc doc;
  // The first section's text is "bigrless": "big" fills 0 to 2, so 3 is the red "r" and 4 starts
  // "less". The P starts the second section.
  doc.Parse("<BASEFONT SIZE=+2>big<FONT COLOR=red FACE=\"NoSuchFace, Arial\">r</FONT>"
            "<FONT SIZE=-1>less</FONT><P>later<BASEFONT SIZE=1>same");
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(FontAt(sections[0], 0).Size(), 18);  // base index 5 applied to the document
  const TMyFont& red = FontAt(sections[0], 3);
  // The test reads red as 0x0000FF in the low 24 bits, so red sits in the lowest byte of the
  // value.
  EXPECT_EQ(red.Color() & 0xFFFFFF, 0x0000FF);
  EXPECT_EQ(red.Color() & clPaletteFlag, clPaletteFlag);
  // With a face list, the test expects the second name, so the first is passed over here.
  EXPECT_EQ(red.Name(), "Arial");
  // FONT SIZE=-1 is relative to the base index 5: index 4, 14 points.
  EXPECT_EQ(FontAt(sections[0], 4).Size(), 14);
  // Once the document holds text, BASEFONT changes only the base index.
  const TSection* later = sections[1];
  // "later" and "same" share one section, and "same" still measures 18 points after BASEFONT
  // SIZE=1.
  EXPECT_EQ(FontAt(later, static_cast<int>(later->Text().find("same"))).Size(), 18);
}

TEST(BuilderFontTest, HeadingFontsAndSubscripts) {
  ParsedDoc doc;
  // The second section's text is "x2y3": 0 is x, 1 is the subscript 2, 2 is y and 3 is the
  // superscript 3.
  doc.Parse("<H1>h</H1>x<SUB>2</SUB>y<SUP>3</SUP>");
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(FontAt(sections[0], 0).Size(), 24);
  EXPECT_EQ(FontAt(sections[0], 0).Style() & fsBold, fsBold);
  int index;
  const TSection* s = sections[1];
  // ScriptShift 1 marks the SUB run and 2 the SUP run, while the plain "y" between them has 0. The
  // subscript also drops to 9 points.
  EXPECT_EQ(s->Fonts.RunAtPos(1, index)->ScriptShift, 1);
  EXPECT_EQ(s->Fonts.RunAtPos(1, index)->RunFont->Size(), 9);
  EXPECT_EQ(s->Fonts.RunAtPos(3, index)->ScriptShift, 2);
  EXPECT_EQ(s->Fonts.RunAtPos(2, index)->ScriptShift, 0);
}

// Fixed-pitch phrases in a heading keep the heading's size; in running
// text they take the fixed-pitch size 10.
TEST(BuilderFontTest, FixedPitchInHeadingsKeepsTheHeadingSize) {
  ParsedDoc doc;
  // This makes four sections: the H1, the H4, the H2, and the running text after them.
  doc.Parse("<H1>Run <CODE>psql</CODE> now</H1><H4>Press <KBD>q</KBD></H4>"
            "<H2><A HREF=x><TT>tt</TT></A></H2>text <CODE>c</CODE>");
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 4u);
  struct Case {
    const TSection* section;
    std::string text;
    int size;
  };
  // The heading sizes are 24 for H1, 12 for H4 and 18 for H2, against 10 for CODE in running text
  // and 12 for plain text.
  const Case cases[] = {
      {sections[0], "psql", 24}, {sections[0], "now", 24}, {sections[1], "q", 12},
      {sections[2], "tt", 18},   {sections[3], "c", 10},   {sections[3], "text", 12},
  };
  for (const auto& c : cases) {
    const TMyFont& f = FontAt(c.section, static_cast<int>(c.section->Text().find(c.text)));
    EXPECT_EQ(f.Size(), c.size) << c.text;
    // Every probe except "now" and "text" sits in a CODE, KBD or TT run.
    EXPECT_EQ(f.FixedPitch, c.text != "now" && c.text != "text") << c.text;
  }
  // The heading's bold stays on the fixed-pitch run.
  EXPECT_TRUE(FontAt(sections[0], 4).Style() & fsBold);
}

TEST(BuilderLinkTest, LinksTargetsAndAnchors) {
  ParsedDoc doc;
  // The NAME anchor, the two links and the plain text all stay in one section.
  doc.Parse("<A NAME=Top>start</A> <A HREF=\"next.htm\" TARGET=main>go</A> after "
            "<A HREF=a.htm>one<A HREF=b.htm>two</A>");
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 1u);
  const TSection* s = sections[0];
  // The blank between the two anchors is kept, so "go" starts at 6 and "after" follows it.
  EXPECT_EQ(s->Text(), "start go after onetwo");
  int index;
  TFontObj* go = s->Fonts.RunAtPos(static_cast<int>(s->Text().find("go")), index);
  EXPECT_EQ(go->Link->URL, "next.htm");
  EXPECT_EQ(go->Link->Target, "main");
  EXPECT_EQ(go->RunFont->Color() & 0xFFFFFF, 0xFF0000);
  EXPECT_EQ(go->RunFont->Style() & fsUnderline, fsUnderline);
  TFontObj* after = s->Fonts.RunAtPos(static_cast<int>(s->Text().find("after")), index);
  EXPECT_FALSE(after->Linked());
  EXPECT_EQ(after->RunFont->Style() & fsUnderline, 0u);
  // A second HREF ends the open anchor.
  EXPECT_EQ(s->Fonts.RunAtPos(static_cast<int>(s->Text().find("one")), index)->Link->URL, "a.htm");
  EXPECT_EQ(s->Fonts.RunAtPos(static_cast<int>(s->Text().find("two")), index)->Link->URL, "b.htm");
  // NAME anchors are kept upper-cased with their section and the place
  // in it.
  int at = doc.anchors.IndexOf("TOP");
  ASSERT_GE(at, 0);
  auto* mark = dynamic_cast<TAnchorMark*>(doc.anchors.Objects(at));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->Section, s);
  // Offset 0 places the mark at the start of "start", its section's first character.
  EXPECT_EQ(mark->Offset, 0);
}

// An id names the place where its element's content starts, whatever the
// element: in the anchor list with the names of A NAME, upper-cased.
TEST(BuilderLinkTest, ElementIdsAreAnchorsWhereTheirContentStarts) {
  ParsedDoc doc;
  // Ids are given on inline, block, list, table and PRE elements, plus one element carrying both
  // NAME and ID.
  doc.Parse("<html id=top><body><h2 id=\"sec3\">Third</h2><p id=p1>para <span id=Word>word</span> "
            "<a id=\"inline\" href=x.htm>link</a></p><div id=d>division</div>"
            "<ul><li id=i1>item</ul><dl><dt id=opt>-a<dd>all</dl>"
            "<table id=t><tr id=r><td id=c>cell</table><pre id=pre>x<span id=inpre>y</span>\nz</pre>"
            "<a name=both id=both>named</a> <hr id=end>");
  struct Case {
    const char* name;
    const char* section;  // the text of its section
    // The offset counts characters into the section text. For example, "para " is five long, so
    // WORD is at 5 and INLINE at 10.
    int offset;
  } cases[] = {{"SEC3", "Third", 0},   {"P1", "para word link", 0}, {"WORD", "para word link", 5},
               {"INLINE", "para word link", 10}, {"D", "division", 0}, {"I1", "item", 0},
               {"OPT", "-a", 0},       {"T", "cell", 0},           {"R", "cell", 0},
               {"C", "cell", 0},       {"PRE", "xy", 0},           {"INPRE", "xy", 1},
               {"BOTH", "named ", 0}};
  // ASSERT_GE stops the test at the first name that is not found, with that name in the message.
  for (const Case& c : cases) {
    int at = doc.anchors.IndexOf(c.name);
    ASSERT_GE(at, 0) << c.name;
    auto* mark = dynamic_cast<TAnchorMark*>(doc.anchors.Objects(at));
    ASSERT_NE(mark, nullptr) << c.name;
    auto* section = dynamic_cast<TSection*>(mark->Section);
    ASSERT_NE(section, nullptr) << c.name;
    EXPECT_EQ(section->Text(), c.section) << c.name;
    EXPECT_EQ(mark->Offset, c.offset) << c.name;
  }
  // The last id names the end of the document; the HTML tag's its start.
  EXPECT_GE(doc.anchors.IndexOf("END"), 0);
  EXPECT_GE(doc.anchors.IndexOf("TOP"), 0);
  // The ids leave the section layout as it would be without them. The trailing "hr" is the element
  // with the id END.
  EXPECT_EQ(Describe(*doc.list),
            "hspace2|s0L:Third|hspace2|space|s0L:para word link|space|s0L:division|ul1:item|dl0:-a|dl1:all|"
            "table[r(c1{s0L:cell})]|pre:xy|pre:z|s0L:named |hr");
}

// A sorted anchor list (the viewer's) holds each name once, where it was
// first given, in the order the list compares names in; a list that is not
// sorted takes every name in the order given.
TEST(BuilderLinkTest, ANameGivenTwiceNamesItsFirstPlace) {
  // Upper-cased, the five names are B, B, A_B, AZB and B. Only the first B belongs to the anchor
  // around "one".
  const std::string html = "<a name=b>one</a><p id=B>two<p><a name=a_b>three</a><p id=AZB>four<p id=b>five";
  auto names = [](const TStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
  };
  ParsedDoc doc;
  doc.Parse(html);
  // The later B's are dropped, and the list gives the order A_B, AZB, B.
  EXPECT_EQ(names(doc.anchors), (std::vector<std::string>{"A_B", "AZB", "B"}));
  auto* first = dynamic_cast<TAnchorMark*>(doc.anchors.Objects(doc.anchors.IndexOf("B")));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(dynamic_cast<TSection*>(first->Section), nullptr);
  // The B that is kept points at the section of the A NAME, not at the P id that repeats it.
  EXPECT_EQ(static_cast<TSection*>(first->Section)->Text(), "one");

  ParsedDoc unsorted;
  // The list is unsorted before parsing, so each of the five names is added in the order the
  // document gives them.
  unsorted.anchors.SetSorted(false);
  unsorted.Parse(html);
  EXPECT_EQ(names(unsorted.anchors), (std::vector<std::string>{"B", "B", "A_B", "AZB", "B"}));
}

TEST(BuilderLinkTest, AnchorBeforeBodyNamesASectionOfTheDocument) {
  ParsedDoc doc;
  doc.Parse("<A NAME=first></A><BODY BGCOLOR=red>x");
  int at = doc.anchors.IndexOf("FIRST");
  ASSERT_GE(at, 0);
  bool found = false;
  auto* mark = dynamic_cast<TAnchorMark*>(doc.anchors.Objects(at));
  ASSERT_NE(mark, nullptr);
  // The mark's section is searched for among the top-level sections by pointer comparison.
  for (const auto& s : *doc.list) found = found || s.get() == mark->Section;
  EXPECT_TRUE(found);
  // BGCOLOR still applies here because no text came before the BODY tag.
  EXPECT_EQ(doc.list->Background, clRed | clPaletteFlag);
}

TEST(BuilderDocumentTest, TitleBaseAndBodySettings) {
  ParsedDoc doc;
  doc.Parse("<HTML><HEAD><TITLE>My  page</TITLE><BASE HREF=\"http://x/\" TARGET=right></HEAD>"
            "<BODY BGCOLOR=#102030 TEXT=navy LINK=lime BACKGROUND=\"paper.gif\">text</BODY>");
  // The two blanks in the title come back as one.
  EXPECT_EQ(doc.parser.Title, "My page");
  EXPECT_EQ(doc.parser.Base, "http://x/");
  EXPECT_EQ(doc.parser.BaseTarget, "right");
  // #102030 is stored with its first pair in the low byte: 0x10 low, 0x30 high, giving 0x302010.
  EXPECT_EQ(doc.list->Background, 0x302010 | clPaletteFlag);
  EXPECT_EQ(doc.list->FontColor, clNavy | clPaletteFlag);
  EXPECT_EQ(doc.list->HotSpotColor, clLime | clPaletteFlag);
  EXPECT_EQ(doc.list->BitmapName, "paper.gif");
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(FontAt(sections[0], 0).Color() & 0xFFFFFF, clNavy);
}

TEST(BuilderDocumentTest, BodyAfterTextIsIgnoredAndBrClearIsKept) {
  ParsedDoc doc;
  // The text sections are "text", "morex", "y", "z" and "w". The P adds no text section of its
  // own.
  doc.Parse("text<P>more<BODY BGCOLOR=red>x<BR CLEAR=left>y<BR CLEAR=all>z<BR CLEAR=right>w");
  // BODY came after text, so its BGCOLOR is ignored and the background stays at white.
  EXPECT_EQ(doc.list->Background, clWhite);
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 5u);
  // Each CLEAR lands on the section after its BR: left gives 1 on "y", all gives 3 on "z", and
  // right gives 2 on "w".
  EXPECT_EQ(sections[2]->Clear, 1);
  EXPECT_EQ(sections[3]->Clear, 3);
  EXPECT_EQ(sections[4]->Clear, 2);
}

TEST(BuilderDocumentTest, BgSoundCallsTheHandler) {
  TSectionList list(nullptr, nullptr);
  THtmlParser parser;
  std::string src;
  int loop = 0;
  // The second BGSOUND has no SRC, and the test expects the handler to run only once for the pair.
  std::string html = "<BGSOUND SRC=\"tune.mid\" LOOP=3><BGSOUND>";
  int calls = 0;
  TestTempDir temp;
  std::string file = temp.Path() + "/bgsound_test.htm";
  {
    TFileStream f(file, fmCreate);
    f.Write(html.data(), static_cast<int64_t>(html.size()));
  }
  // Neither BGSOUND is a terminate call, so the callback's last argument is checked to be false
  // each time it runs.
  parser.ParseFile(&list, nullptr, file,
                   [&](TObject*, const std::string& s, int l, bool terminate) {
                     ++calls;
                     src = s;
                     loop = l;
                     EXPECT_FALSE(terminate);
                   },
                   nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(src, "tune.mid");
  EXPECT_EQ(loop, 3);
  // The file is removed explicitly by the test.
  DeleteFile(file);
}

}  // namespace

// ---------------------------------------------------------------- tables

ThtmlTable* FirstTable(const TCell& cell) {
  // Returns the first table among the cell's sections, or null when the cell holds none.
  for (const auto& s : cell)
    if (auto* t = dynamic_cast<ThtmlTable*>(s.get())) return t;
  return nullptr;
}

// Empty sections are skipped, so this finds the first section with visible text, or returns null.
TSection* FirstText(const TCell& cell) {
  for (const auto& s : cell)
    if (auto* t = dynamic_cast<TSection*>(s.get()); t && !t->Text().empty()) return t;
  return nullptr;
}

TEST(BuilderTableTest, HeadingBoldEndsWithTheCellAndFontsArePoppedAtTheNext) {
  ParsedDoc doc;
  doc.Parse("<TABLE><TR><TH>h<TD><FONT SIZE=7><I>d<TD>e</TABLE>after");
  ThtmlTable* table = FirstTable(*doc.list);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Rows.Count(), 1);
  TCellList* row = table->Rows[0];
  ASSERT_EQ(row->Count(), 3);
  TSection* h = FirstText(*row->Items(0)->Cell);
  TSection* d = FirstText(*row->Items(1)->Cell);
  TSection* e = FirstText(*row->Items(2)->Cell);
  ASSERT_TRUE(h && d && e);
  EXPECT_TRUE(FontAt(h, 0).Style() & fsBold);
  EXPECT_FALSE(FontAt(d, 0).Style() & fsBold);
  EXPECT_TRUE(FontAt(d, 0).Style() & fsItalic);
  // The FONT and the I of the cell before end with it.
  EXPECT_FALSE(FontAt(e, 0).Style() & fsItalic);
  // The third cell's NominalSize equals the heading cell's, so the SIZE=7 does not reach it.
  EXPECT_EQ(FontAt(e, 0).NominalSize, FontAt(h, 0).NominalSize);
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 1u);
  // The only top-level text section is "after", with neither bold nor italic left over from the
  // cells.
  EXPECT_EQ(sections[0]->Text(), "after");
  EXPECT_FALSE(FontAt(sections[0], 0).Style() & (fsBold | fsItalic));
}

// A page with a table wider than 30 columns is shown with the table cut
// to 30 and one notice at its end that names the limit.
TEST(BuilderTableTest, TablesWiderThanThirtyColumnsAreCutWithOneNotice) {
  // Builds one row of n single-character cells: "<TABLE><TR>" followed by n "<TD>c".
  auto cells = [](int n) {
    std::string s = "<TABLE><TR>";
    for (int i = 0; i < n; ++i) s += "<TD>c";
    return s + "</TABLE>";
  };
  struct Case {
    const char* name;
    std::string html;
    bool notice;
  };
  const Case cases[] = {
      {"30 cells", "before" + cells(30) + "after", false},
      {"31 cells", "before" + cells(31) + "after", true},
      {"COLSPAN 31", "<TABLE><TR><TD COLSPAN=31>x</TABLE>after", true},
      {"29 cells and COLSPAN 2", cells(29).insert(11, "<TD COLSPAN=2>w") + "after", true},
      {"a nested table too wide", "<TABLE><TD>" + cells(31) + "</TABLE>after", true},
      {"two wide tables, one notice", cells(40) + cells(31) + "after", true},
      {"a caption's table", "<TABLE><CAPTION>" + cells(35) + "</CAPTION><TD>x</TABLE>after", true},
  };
  for (const auto& c : cases) {
    ParsedDoc doc;
    doc.Parse(c.html);
    EXPECT_NO_THROW(doc.Layout(600)) << c.name;
    std::string text;
    int notices = 0;
    for (const TSection* s : doc.TextSections()) {
      text += s->Text() + "|";
      // The comparison adds 1 for each section whose text equals the notice.
      notices += s->Text() == ThtmlTable::ColumnsCutNotice;
    }
    EXPECT_EQ(notices, c.notice ? 1 : 0) << c.name << ": " << text;
    // The text after the table is shown; the notice ends the page.
    EXPECT_NE(text.find("after|"), std::string::npos) << c.name << ": " << text;
    if (c.notice) {
      // The last entry of the top-level list must be the notice itself, placed after the "after"
      // text.
      EXPECT_EQ(doc.list->Last(), doc.TextSections().back()) << c.name;
    }
  }
  EXPECT_NE(std::string(ThtmlTable::ColumnsCutNotice).find("30 columns"), std::string::npos);
}

TEST(BuilderTableTest, DeepTableNestingIsCappedWithoutRunningOutOfStack) {
  std::string html;
  // The 100000 levels are never closed, and "core" goes into the innermost cell.
  for (int i = 0; i < 100000; ++i) html += "<table><tr><td>";
  html += "core";
  ParsedDoc doc;
  doc.Parse(html);
  int depth = 0;
  const TCell* cell = doc.list.get();
  int innermost_rows = 0;
  // The loop walks down the nested tables to the deepest one.
  while (ThtmlTable* t = FirstTable(*cell)) {
    ++depth;
    ASSERT_GT(t->Rows.Count(), 0);
    innermost_rows = t->Rows.Count();
    // It follows the last row, because rows from the dropped TABLE tags are appended to the
    // deepest table.
    cell = t->Rows[t->Rows.Count() - 1]->Items(0)->Cell.get();
  }
  EXPECT_EQ(depth, THtmlBuilder::MaxNesting);
  // Past the cap the TABLE tags are dropped; their rows join the innermost.
  EXPECT_EQ(innermost_rows, 100000 - THtmlBuilder::MaxNesting + 1);
  ASSERT_NE(FirstText(*cell), nullptr);
  EXPECT_EQ(FirstText(*cell)->Text(), "core");
  // Layout of the capped document still gives a positive height.
  EXPECT_GT(doc.Layout(600), 0);
}

// --------------------------------------------------------------- scripts

TEST(BuilderScriptTest, ScriptTextGoesToTheHandlerOrLeavesNoTrace) {
  struct Case {
    const char* html;
    const char* language;
    const char* script;
    const char* text;
  };
  // In the first case, the bare line end reaches the handler as "\r\n". In the second,
  // "</scripts>" is not an end tag, so the script runs up to "</Script >".
  const Case cases[] = {
      {"a<SCRIPT LANGUAGE=\"JavaScript\">if (a<b) x=\"<!--\";\ny();</SCRIPT>b", "JavaScript",
       "if (a<b) x=\"<!--\";\r\ny();", "ab"},
      {"<script>x</scripts>y</Script >z", "", "x</scripts>y", "z"},
      {"<SCRIPT>never closed", "", "never closed", ""},
  };
  for (const auto& c : cases) {
    ParsedDoc doc;
    std::vector<std::pair<std::string, std::string>> calls;
    doc.list->ScriptEvent = [&](TObject*, const std::string& language, const std::string& script) {
      calls.emplace_back(language, script);
    };
    doc.Parse(c.html);
    // Exactly one handler call for each case, including the script that is never closed.
    ASSERT_EQ(calls.size(), 1u) << c.html;
    EXPECT_EQ(calls[0].first, c.language);
    EXPECT_EQ(calls[0].second, c.script);
    auto sections = doc.TextSections();
    // With no text section, the lambda compares an empty string, as in the unclosed case.
    EXPECT_EQ(sections.empty() ? "" : sections[0]->Text(), c.text) << c.html;
  }
}

TEST(BuilderScriptTest, ScriptBufferIsBounded) {
  // The body is three times the bound, so the text past the bound must be dropped.
  std::string body(3 * MaxScriptLength, 'x');
  ParsedDoc doc;
  size_t length = 0;
  doc.list->ScriptEvent = [&](TObject*, const std::string&, const std::string& script) {
    length = script.size();
  };
  doc.Parse("<SCRIPT>" + body + "</SCRIPT>after");
  // The handler receives exactly MaxScriptLength characters of the script.
  EXPECT_EQ(length, MaxScriptLength);
  ASSERT_EQ(doc.TextSections().size(), 1u);
  // The script end tag is still found after the cut, so "after" becomes the only text section.
  EXPECT_EQ(doc.TextSections()[0]->Text(), "after");
}
