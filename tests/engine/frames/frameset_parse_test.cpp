// Frameset documents without widgets: ROWS and COLS values, the sizes a
// level gives its children, re-dividing after a border drag, and the
// parser's walk over FRAMESET, FRAME, NOFRAMES, TITLE and BASE.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/frames/frameset_layout.h"
#include "engine/html/html_parser.h"
#include "platform/core/stream.h"
#include "platform/core/string_list.h"

using namespace FramesetLayout;

namespace {

TEST(FramesetLayout, ParsesDimensionValues) {
  struct Case {
    const char* value;
    std::vector<int> entries;
  } cases[] = {
      {"100,*,2*", {100, -1, -2}},
      {"25%,*", {-125, -1}},
      {"0,*", {1, -1}},                 // values below 1 become 1
      {" 30 , 40% ,3 * ", {30, -140, -3}},
      {"9000,150*,1000%", {5000, -99, -1000}},  // capped
      {"*", {-1}},
      {",,", {-1, -1, -1}},
      {"99999999999999999999999,5", {5000, 5}},  // too large for 32 bits: the cap
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDimensions(c.value), c.entries) << c.value;
  std::string many;
  for (int i = 0; i < 30; ++i) many += "10,";
  EXPECT_EQ(ParseDimensions(many).size(), 20u);
}

TEST(FramesetLayout, DividesTheExtent) {
  struct Case {
    std::vector<int> entries;
    int extent;
    std::vector<int> sizes;
  } cases[] = {
      {{100, -1, -2}, 400, {100, 100, 200}},
      {{-125, -1}, 400, {100, 300}},
      {{300, 300}, 400, {200, 200}},  // pixel entries scaled down
      {{1, -1}, 400, {1, 399}},
      {{300, 300, -1, -150}, 400, {200, 200, 0, 0}},
      {{-150, -150, -150}, 300, {100, 100, 100}},  // percentages beyond the room
      {{}, 400, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ComputeSizes(c.entries, c.extent), c.sizes);
}

TEST(FramesetLayout, RedividesAfterADrag) {
  // Two columns at 200 and 400: the border moved to 250.
  EXPECT_EQ(SizesAfterDrag({200, 400}, 1, 250, 400), (std::vector<int>{250, 150}));
  // Units of the computed sizes are kept: total 800 over a 400-pixel level.
  EXPECT_EQ(SizesAfterDrag({100, 300, 400}, 2, 200, 800), (std::vector<int>{200, 200, 400}));
  // A bad index changes nothing but the scale.
  EXPECT_EQ(SizesAfterDrag({200, 400}, 5, 10, 400), (std::vector<int>{200, 200}));
}

// A level that writes what the parser told it.
class TRecorder : public TFramesetLevel {
 public:
  explicit TRecorder(std::string& log, int depth = 0) : log_(log), depth_(depth) {}
  void SetAttributes(const TAttributeList& a) override {
    log_ += "[";
    if (TAttribute* r = a.Find(AttrCode::Rows)) log_ += "rows=" + r->Name;
    if (TAttribute* c = a.Find(AttrCode::Cols)) log_ += "cols=" + c->Name;
  }
  TFramesetLevel* AddSubFrameSet() override {
    kids_.push_back(std::make_unique<TRecorder>(log_, depth_ + 1));
    MaxDepth = std::max(MaxDepth, depth_ + 1);
    return kids_.back().get();
  }
  void AddFrame(const TAttributeList& a, const std::string& base) override {
    TAttribute* src = a.Find(AttrCode::Src);
    log_ += " f:" + (src ? src->Name : std::string("-"));
    if (!base.empty()) log_ += "@" + base;
  }
  void CompleteChildren(const std::string&, const std::string& base_target) override {
    log_ += base_target.empty() ? "]" : "]>" + base_target;
  }
  static inline int MaxDepth = 0;

 private:
  std::string& log_;
  int depth_;
  std::vector<std::unique_ptr<TRecorder>> kids_;
};

struct ParseResult {
  bool found;
  std::string log, title, base, target;
};

ParseResult Parse(const std::string& html) {
  ParseResult r;
  TRecorder top(r.log);
  THtmlParser parser;
  THtmlSource source;
  source.Kind = THtmlTokenizer::SourceKind::Buffer;
  source.Buffer = html.data();
  source.Size = html.size();
  r.found = parser.ParseFramesetDocument(top, source, nullptr, nullptr, nullptr);
  r.title = parser.Title;
  r.base = parser.Base;
  r.target = parser.BaseTarget;
  return r;
}

TEST(FramesetParse, BuildsLevelsAndFrames) {
  struct Case {
    const char* html;
    bool found;
    const char* log;
  } cases[] = {
      {"<frameset rows=\"50%,*\"><frame src=a.htm><frame src=b.htm></frameset>", true,
       "[rows=50%,* f:a.htm f:b.htm]"},
      // Nested levels, each completed at its own end.
      {"<frameset cols=\"*,*\"><frame src=a.htm><frameset rows=\"1*,2*\"><frame src=b.htm>"
       "<frame src=c.htm></frameset></frameset>",
       true, "[cols=*,* f:a.htm[rows=1*,2* f:b.htm f:c.htm]]"},
      // NOFRAMES content never becomes frames, inside or before the set.
      {"<noframes><frame src=x.htm></noframes><frameset cols=*><noframes><frame src=y.htm>"
       "<p>old browsers</p></noframes><frame src=a.htm></frameset>",
       true, "[cols=* f:a.htm]"},
      // A body tag first: no frameset document.
      {"<body><frameset cols=*><frame src=a.htm></frameset>", false, ""},
      {"<p>text<frameset cols=*><frame src=a.htm></frameset>", false, ""},
      // A frameset left open at the end of the source is still completed.
      {"<frameset rows=10,*><frame src=a.htm>", true, "[rows=10,* f:a.htm]"},
      // A second top-level frameset is read past.
      {"<frameset cols=*><frame src=a.htm></frameset><frameset cols=*><frame src=b.htm>"
       "</frameset>",
       true, "[cols=* f:a.htm]"},
  };
  for (const auto& c : cases) {
    ParseResult r = Parse(c.html);
    EXPECT_EQ(r.found, c.found) << c.html;
    EXPECT_EQ(r.log, c.log) << c.html;
  }
}

TEST(FramesetParse, FindsTheFramesetAfterTheHead) {
  ParseResult r = Parse(
      "<html><head><title>The Book</title><base href=\"c:\\pub\\x.htm\" target=\"main\">"
      "<meta name=\"keywords\" content=\"a\"><script>document.write('<frameset><p>');</script>"
      "</head><frameset cols=\"30%,*\"><frame src=\"nav.htm\" name=nav><frame src=\"p.htm\">"
      "</frameset></html>");
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.title, "The Book");
  EXPECT_EQ(r.base, "c:\\pub\\x.htm");
  EXPECT_EQ(r.target, "main");
  EXPECT_EQ(r.log, "[cols=30%,* f:nav.htm@c:\\pub\\x.htm f:p.htm@c:\\pub\\x.htm]>main");
}

TEST(FramesetParse, NestingIsBounded) {
  // Thousands of nested FRAMESET tags: the levels stop at the cap, the
  // frames inside still reach the deepest level and the parse ends.
  std::string html;
  for (int i = 0; i < 5000; ++i) html += "<frameset cols=*>";
  html += "<frame src=deep.htm>";
  for (int i = 0; i < 5000; ++i) html += "</frameset>";
  html += "<frameset cols=*><frame src=later.htm></frameset>";
  TRecorder::MaxDepth = 0;
  ParseResult r = Parse(html);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(TRecorder::MaxDepth, THtmlParser::MaxFramesetNesting - 1);
  EXPECT_NE(r.log.find("f:deep.htm"), std::string::npos);
  EXPECT_EQ(r.log.find("later.htm"), std::string::npos);
}

TEST(FramesetParse, ReadsStringsAndStreams) {
  const std::string html = "<title>S</title><frameset rows=*,*><frame src=a.htm><frame src=b.htm>";
  TStringList lines;
  lines.Add("<title>S</title>");
  lines.Add("<frameset rows=*,*><frame src=a.htm>");
  lines.Add("<frame src=b.htm>");
  TMemoryStream stream(html);
  stream.Seek(0, SeekOrigin::End);  // the parser starts at the beginning
  for (int kind = 0; kind < 2; ++kind) {
    std::string log;
    TRecorder top(log);
    THtmlParser parser;
    THtmlSource source;
    source.Kind = kind == 0 ? THtmlTokenizer::SourceKind::Strings : THtmlTokenizer::SourceKind::Stream;
    source.Strings = &lines;
    source.Stream = &stream;
    EXPECT_TRUE(parser.ParseFramesetDocument(top, source, nullptr, nullptr, nullptr));
    EXPECT_EQ(parser.Title, "S");
    EXPECT_EQ(log, "[rows=*,* f:a.htm f:b.htm]");
  }
}

TEST(FramesetParse, AMissingFileRaisesAndTruncatedInputDoesNot) {
  std::string log;
  TRecorder top(log);
  THtmlParser parser;
  THtmlSource file;
  file.Kind = THtmlTokenizer::SourceKind::File;
  file.FileName = "/nonexistent/dir/frames.htm";
  EXPECT_ANY_THROW(parser.ParseFramesetDocument(top, file, nullptr, nullptr, nullptr));
  // Every prefix of a frameset document parses without raising.
  const std::string html =
      "<title>T</title><frameset rows=\"10%,*\"><!-- c --><frame src=a.htm name=\"x\">"
      "<noframes>n</noframes><frameset cols=2*,*><frame src=b.htm></frameset></frameset>";
  for (size_t n = 0; n <= html.size(); ++n) (void)Parse(html.substr(0, n));
}

}  // namespace

TEST(FramesetParse, ScriptsInTheFramesetGoToTheHandlerOrAreDropped) {
  const std::string html =
      "<frameset cols=*><script language=VBScript>a<b\nc</script><frame src=a.htm></frameset>";
  for (bool handler : {true, false}) {
    std::string log, got_language, got_script;
    TRecorder top(log);
    THtmlParser parser;
    if (handler)
      parser.OnFramesetScript = [&](TObject*, const std::string& language, const std::string& script) {
        got_language = language;
        got_script = script;
      };
    THtmlSource source;
    source.Kind = THtmlTokenizer::SourceKind::Buffer;
    source.Buffer = html.data();
    source.Size = html.size();
    EXPECT_TRUE(parser.ParseFramesetDocument(top, source, nullptr, nullptr, nullptr));
    EXPECT_EQ(log, "[cols=* f:a.htm]");
    EXPECT_EQ(got_language, handler ? "VBScript" : "");
    EXPECT_EQ(got_script, handler ? "a<b\r\nc" : "");
  }
}
