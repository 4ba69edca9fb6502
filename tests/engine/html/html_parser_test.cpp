// Parse entry points: every source kind, plain text, parse errors with the
// sections built so far kept, frameset detection, and the bounds that keep
// hostile documents harmless.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/document/doc_position.h"
#include "engine/html/html_builder.h"
#include "tests/engine/html_test_util.h"
#include "platform/core/paths.h"
#include "platform/core/stream.h"
#include "tests/support/temp_dir.h"

namespace {

// The page uses CRLF line ends and mixes a title, a heading, a paragraph with bold text, a list
// and a PRE block, so one page exercises most section kinds.
const char kPage[] =
    "<TITLE>T</TITLE>\r\n<H2>Head</H2>\r\n<P>one <B>two</B>\r\nthree\r\n"
    "<UL><LI>item</UL>\r\n<PRE>\r\nx  y\r\n</PRE>end\r\n";
// This is the expected Describe output, with sections joined by "|". The title yields no section,
// and the PRE block's text "\r\nx  y\r\n" gives three pre sections, the blank ones written "pre:
// ".
const char kPageStructure[] =
    "hspace2|s0L:Head|hspace2|space|s0L:one two three |ul1:item|pre: |pre:x  y|pre: |s0L:end ";

// The folder the tests' pages are written to, removed when the program ends.
const std::string& ScratchDir() {
  // Being a function-local static, the folder is made on the first call and every test shares it.
  static TestTempDir dir("fvparser");
  return dir.Path();
}

std::string WriteTemp(const std::string& name, const std::string& text) {
  std::string path = ScratchDir() + "/" + name;
  // Binary mode keeps the CRLF line ends as written. The temporary stream is closed at the end of
  // this statement, so the file is complete before the path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(ParseEntryTest, EverySourceKindBuildsTheSameDocument) {
  std::string file = WriteTemp("entry_page.htm", kPage);
  TStringList lines;
  lines.SetText(kPage);
  TMemoryStream stream{std::string(kPage)};
  stream.Seek(5, SeekOrigin::Beginning);  // the parser starts at 0 all the same

  // Each document is fed one source kind. from_buffer goes through ParsedDoc::Parse, and only the
  // file parse is given an anchor list.
  ParsedDoc from_file, from_buffer, from_strings, from_stream;
  from_file.parser.ParseFile(from_file.list.get(), &from_file.anchors, file, nullptr, nullptr);
  from_buffer.Parse(kPage);
  from_strings.parser.ParseStrings(from_strings.list.get(), nullptr, lines, nullptr);
  from_stream.parser.ParseStream(from_stream.list.get(), nullptr, stream, nullptr);
  for (ParsedDoc* d : {&from_file, &from_buffer, &from_strings, &from_stream}) {
    EXPECT_EQ(Describe(*d->list), kPageStructure);
    EXPECT_EQ(d->parser.Title, "T");
  }
  DeleteFile(file);
}

TEST(ParseEntryTest, IncludeCommentsAreAnswered) {
  ParsedDoc doc;
  // The callback replaces the include comment between "a" and "c" with "<B>b</B>". That is why the
  // expected text runs on as the single section "abc".
  std::string html = "a<!--#insert file=\"x\"-->c";
  std::string command, param;
  doc.parser.ParseBuffer(doc.list.get(), nullptr, html.data(), html.size(),
                         [&](TObject*, const std::string& cmd, std::unique_ptr<TStringList> params,
                             std::string& buffer) {
                           command = cmd;
                           // The callback guards against an empty parameter list. The expectation
                           // shows the attribute name upper-cased and its quotes kept.
                           param = params->Count() ? params->Strings(0) : "";
                           buffer = "<B>b</B>";
                         });
  EXPECT_EQ(command, "insert");
  EXPECT_EQ(param, "FILE=\"x\"");
  EXPECT_EQ(Describe(*doc.list), "s0L:abc");
}

TEST(ParseEntryTest, MissingFileRaisesTheFileError) {
  ParsedDoc doc;
  // The path names a subfolder that was never made, so opening the file fails.
  EXPECT_THROW(doc.parser.ParseFile(doc.list.get(), nullptr, ScratchDir() + "/no/such.htm",
                                    nullptr, nullptr),
               EFOpenError);
  EXPECT_THROW(doc.parser.ParseTextFile(doc.list.get(), nullptr, ScratchDir() + "/no/such.txt"),
               EFOpenError);
}

TEST(ParseEntryTest, OpenCommentRaisesAndKeepsTheSectionsBuilt) {
  ParsedDoc doc;
  try {
    // The comment is never closed, so the parse throws. The title and the sections finished before
    // the comment must survive the throw.
    doc.Parse("<TITLE>Kept</TITLE>a<P>b</B><!-- never closed");
    FAIL() << "no EParseError";
  } catch (const EParseError& e) {
    EXPECT_EQ(e.Message(), "Open Comment at End of HTML File");
  }
  EXPECT_EQ(Describe(*doc.list), "s0L:a|space|s0L:b");
  EXPECT_EQ(doc.parser.Title, "Kept");
  // The same in a PRE block: its current line is kept too.
  ParsedDoc pre;
  EXPECT_THROW(pre.Parse("<PRE>line1\nline2<!-- open"), EParseError);
  EXPECT_EQ(Describe(*pre.list), "pre:line1|pre:line2");
}

TEST(PlainTextTest, TextIsShownAsItStands) {
  // Blanks kept, one section per line, markup and comment openers as
  // text, tabs set to stops of 8 columns as in PRE.
  const std::string text = "  two  blanks\r\n<B>not bold</B> &amp;\n<!-- no comment\r\n\tend\tx";
  // Tabs go to the next multiple of 8. In "\tend\tx" the first tab gives 8 blanks, "end" ends at
  // column 11, and the second tab adds 5 blanks to reach column 16.
  const char* expected =
      "pre:  two  blanks|pre:<B>not bold</B> &amp;|pre:<!-- no comment|pre:        end     x";
  ParsedDoc from_file, from_strings;
  std::string file = WriteTemp("plain.txt", text);
  EXPECT_NO_THROW(from_file.parser.ParseTextFile(from_file.list.get(), nullptr, file));
  TStringList lines;
  lines.SetText(text);
  EXPECT_NO_THROW(from_strings.parser.ParseTextStrings(from_strings.list.get(), nullptr, lines));
  EXPECT_EQ(Describe(*from_file.list), expected);
  // The strings source ends with one more empty section than the file source. The long-line test
  // below also counts that empty last line.
  EXPECT_EQ(Describe(*from_strings.list), std::string(expected) + "|pre: ");
  auto sections = from_file.TextSections();
  ASSERT_FALSE(sections.empty());
  // Plain text is drawn in a fixed-pitch font, as PRE is.
  EXPECT_TRUE(sections[0]->BaseFont->FixedPitch);
  DeleteFile(file);
}

TEST(PlainTextTest, LongLinesStayOneSection) {
  ParsedDoc doc;
  TStringList lines;
  // A single 450-character line checks that length alone never splits a line into several
  // sections.
  lines.Add(std::string(450, 'x'));
  doc.parser.ParseTextStrings(doc.list.get(), nullptr, lines);
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 2u);  // the line and the empty last line
  EXPECT_EQ(sections[0]->Text(), std::string(450, 'x'));
}

struct FramesetCase {
  const char* html;
  bool frameset;
};

// FRAMESET counts only when no body-level tag comes first. Head elements, comments and script
// contents are passed over, and an unterminated "<FRAMESET" still counts. An empty document or an
// unclosed comment counts as no frameset.
const FramesetCase kFramesetCases[] = {
    {"<FRAMESET COLS=\"50%,50%\"><FRAME SRC=a.htm></FRAMESET>", true},
    {"<HTML><HEAD><TITLE>t</TITLE><BASE HREF=x><META NAME=a CONTENT=b>"
     "<SCRIPT>document.write(\"<BODY>\")</SCRIPT></HEAD><FRAMESET ROWS=2>",
     true},
    {"<!-- a comment --><FRAMESET>", true},
    {"<BODY><FRAMESET>", false},
    {"<P>text<FRAMESET>", false},
    {"<H1>x</H1><FRAMESET>", false},
    {"<TABLE><FRAMESET>", false},
    {"just text", false},
    {"", false},
    {"<FRAMESET", true},
    {"<!-- open comment", false},
};

TEST(FramesetDetectionTest, FirstStructuralTagDecides) {
  // One parser is reused for all three source kinds of each case, so its answer must not depend on
  // an earlier call.
  for (const auto& c : kFramesetCases) {
    THtmlParser parser;
    THtmlSource buffer;
    buffer.Buffer = c.html;
    buffer.Size = std::strlen(c.html);
    EXPECT_EQ(parser.IsFramesetDocument(buffer, nullptr, nullptr), c.frameset) << c.html;
    TStringList lines;
    lines.SetText(c.html);
    THtmlSource strings;
    strings.Kind = THtmlTokenizer::SourceKind::Strings;
    strings.Strings = &lines;
    EXPECT_EQ(parser.IsFramesetDocument(strings, nullptr, nullptr), c.frameset) << c.html;
    TMemoryStream stream{std::string(c.html)};
    THtmlSource from_stream;
    from_stream.Kind = THtmlTokenizer::SourceKind::Stream;
    from_stream.Stream = &stream;
    EXPECT_EQ(parser.IsFramesetDocument(from_stream, nullptr, nullptr), c.frameset) << c.html;
  }
}

TEST(FramesetDetectionTest, FilesAndTheirErrors) {
  THtmlParser parser;
  THtmlSource file;
  file.Kind = THtmlTokenizer::SourceKind::File;
  file.FileName = WriteTemp("frames.htm", "<TITLE>f</TITLE><FRAMESET COLS=2>");
  EXPECT_TRUE(parser.IsFramesetDocument(file, nullptr, nullptr));
  DeleteFile(file.FileName);
  // The missing folder makes the frameset check raise the file error instead of answering false.
  file.FileName = ScratchDir() + "/missing/frames.htm";
  EXPECT_THROW(parser.IsFramesetDocument(file, nullptr, nullptr), EFOpenError);
}

// Deep nesting of every kind that recurses or stacks: the document is
// built and laid out without exhausting the stack, and nesting stops at
// the builder's bounds.
TEST(NestingBoundTest, ThousandsOfUnclosedElements) {
  for (const char* open : {"<UL><LI>", "<OL>", "<BLOCKQUOTE>", "<DL><DD>", "<CENTER>", "<DIV>",
                           "<FONT SIZE=+1>", "<B><I>", "<H1>", "<A HREF=x>", "<TT>"}) {
    std::string html;
    // The 5000 opening tags are left unclosed, so every one adds a level of nesting.
    for (int i = 0; i < 5000; ++i) html += open;
    html += "deep text";
    ParsedDoc doc;
    ASSERT_NO_THROW(doc.Parse(html)) << open;
    int max_level = 0;
    bool text_found = false;
    for (const auto& s : *doc.list) {
      if (auto* t = dynamic_cast<TSection*>(s.get())) {
        max_level = std::max(max_level, t->Level);
        if (t->Text().find("deep text") != std::string::npos) text_found = true;
      }
    }
    EXPECT_TRUE(text_found) << open;
    // Section levels are capped at the builder's bound however deep the markup goes.
    EXPECT_LE(max_level, THtmlBuilder::MaxNesting) << open;
    // Laying out the deeply nested document must finish and give a positive height.
    EXPECT_GT(doc.Layout(600), 0) << open;
  }
}

// A position inside a section taller than 65,535 pixels keeps its offset
// whole, and so does a section index beyond 65,535.
TEST(DocPositionTest, TallSectionsAndManySectionsKeepPositionsWhole) {
  ParsedDoc doc;
  std::string words;
  for (int i = 0; i < 6000; ++i) words += "word ";
  doc.Parse("<P>before</P><P>" + words + "</P>after");
  // At width 40 each word takes a line, so 6000 lines push the paragraph past 70000 pixels, beyond
  // what 16 bits can hold.
  int height = doc.Layout(40);  // one word per line
  ASSERT_GT(height, 70000);
  int tall_index = -1;
  for (int i = 0; i < doc.list->Count(); ++i)
    if (doc.list->Items(i)->SectionHeight > 65535) tall_index = i;
  ASSERT_GE(tall_index, 0);
  int tall_top = doc.list->GetSectionTop(tall_index);
  // The target point lies 70000 pixels into the tall section, an offset that needs more than 16
  // bits.
  int y = tall_top + 70000;
  TDocPosition pos = PositionAtY(*doc.list, y);
  EXPECT_EQ(pos.Section, tall_index);
  EXPECT_EQ(pos.Offset, 70000);
  // Pack followed by Unpack must give back both the section and the offset unchanged.
  TDocPosition back = TDocPosition::Unpack(pos.Pack());
  EXPECT_EQ(back.Section, tall_index);
  EXPECT_EQ(back.Offset, 70000);
  EXPECT_EQ(YOfPosition(*doc.list, back), y);

  // Section 70000 does not exist in this document. Pack still keeps the index whole, and
  // YOfPosition answers -1 because there is no such section.
  TDocPosition many{70000, 12};
  EXPECT_EQ(TDocPosition::Unpack(many.Pack()).Section, 70000);
  EXPECT_EQ(TDocPosition::Unpack(many.Pack()).Offset, 12);
  EXPECT_EQ(YOfPosition(*doc.list, many), -1);
}

}  // namespace
