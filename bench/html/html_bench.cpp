// html_bench [KB] [runs]: parse plus layout of a generated page of
// paragraphs, lists and headings (1024 KB by default) at 800 pixels, with
// our engine and with litehtml in the same run; best of the runs for each.
// Then the heap that our document model of the page holds beyond the
// process's baseline (malloc statistics and resident size).
//
// html_bench --layout [runs]: a list-heavy, a float-heavy and a table-heavy
// page at 1 MB and at 2 MB, each with both engines, with the growth from
// 1 MB to 2 MB (linear layout doubles) and our time over litehtml's.
//
// Both engines measure text the same way: through the character advance
// tables of our text measuring, on the same fonts. litehtml gets a minimal
// container (fonts and text widths only, nothing drawn) and a small
// master style sheet that makes the page's elements blocks and list items.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <litehtml/litehtml.h>

#include "engine/html/html_parser.h"
#include "engine/document/section_list.h"
#include "engine/document/text_measure.h"
#include "platform/core/string_list.h"
#include "platform/gui/bitmap.h"

namespace {

// ----------------------------------------------------------------- page

std::string MakePage(size_t bytes) {
  // There are 21 words, and rnd(21) can pick any of them.
  static const char* kWords[] = {"garden", "soil", "water", "seed", "spring", "row", "leaf",
                                 "compost", "the", "and", "of", "a", "in", "beans", "early",
                                 "morning", "roots", "plants", "keep", "warm", "light"};
  // The fixed seed makes the generated page the same on every run, so times from different runs
  // compare the same input.
  uint32_t state = 12345;
  auto rnd = [&](uint32_t n) {
    // This is a linear congruential step in 32-bit unsigned arithmetic, so it wraps rather than
    // overflows. Only bits 16 and up are used, because the low bits of such a generator repeat
    // with short periods.
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  auto sentence = [&](std::string& out, int words) {
    for (int i = 0; i < words; ++i) {
      if (i) out += ' ';
      // r is drawn before the word, and a link draws one more number. The choice of markup
      // therefore shifts all the values that follow. About 17 words in 20 stay plain.
      uint32_t r = rnd(20);
      const char* w = kWords[rnd(21)];
      if (r == 0) out += std::string("<B>") + w + "</B>";
      else if (r == 1) out += std::string("<I>") + w + "</I>";
      else if (r == 2) out += std::string("<A HREF=\"p") + std::to_string(rnd(50)) + ".htm\">" + w + "</A>";
      else out += w;
    }
    out += ".";
  };
  std::string page = "<HTML><HEAD><TITLE>Benchmark page</TITLE></HEAD><BODY>\n";
  int section = 0;
  // Size is checked only at the start of a section, so the page can run past the requested size by
  // up to one whole section.
  while (page.size() < bytes) {
    // Heading levels cycle H1, H2, H3 by section number.
    page += "<H" + std::to_string(1 + section % 3) + ">Section " + std::to_string(section) +
            "</H" + std::to_string(1 + section % 3) + ">\n";
    // Each section has four paragraphs of six sentences, each sentence 8 to 17 words long.
    for (int p = 0; p < 4; ++p) {
      page += "<P>";
      for (int s = 0; s < 6; ++s) {
        sentence(page, 8 + static_cast<int>(rnd(10)));
        page += '\n';
      }
      page += "</P>\n";
    }
    // Odd sections use ordered lists and even sections unordered ones, so both kinds of marker are
    // laid out.
    page += section % 2 ? "<OL>\n" : "<UL>\n";
    for (int i = 0; i < 6; ++i) {
      page += "<LI>";
      sentence(page, 6 + static_cast<int>(rnd(8)));
      // The third item holds a nested unordered list of two short items. Its LI tags are never
      // closed, so the parsers must close them.
      if (i == 2) {
        page += "<UL><LI>";
        sentence(page, 5);
        page += "<LI>";
        sentence(page, 5);
        page += "</UL>";
      }
      page += "\n";
    }
    page += section % 2 ? "</OL>\n" : "</UL>\n";
    ++section;
  }
  page += "</BODY></HTML>\n";
  return page;
}

// Words of running text, for the layout pages.
std::string Words(uint32_t& state, int n) {
  // These are the first 14 words of the page vocabulary, matching the % 14 below.
  static const char* kWords[] = {"garden", "soil", "water", "seed", "spring", "row", "leaf",
                                 "compost", "the", "and", "of", "a", "in", "beans"};
  std::string out;
  for (int i = 0; i < n; ++i) {
    state = state * 1103515245u + 12345u;
    if (i) out += ' ';
    // state is passed by reference, so each call continues the caller's sequence instead of
    // restarting it.
    out += kWords[(state >> 16) % 14];
  }
  return out;
}

// Lists nested five deep, closed and opened again all the way down the page.
std::string MakeListPage(size_t bytes) {
  uint32_t state = 1;
  std::string page = "<HTML><BODY>\n";
  while (page.size() < bytes) {
    // Each level is opened inside the last item of the level above. After five levels the lists
    // are nested five deep, alternating UL and OL.
    for (int level = 0; level < 5; ++level) {
      page += level % 2 ? "<OL>" : "<UL>";
      for (int i = 0; i < 2; ++i) page += "<LI>" + Words(state, 8) + "\n";
    }
    // Closing runs from level 4 down to 0 with the same parity test, so each close tag matches the
    // kind opened at that level.
    for (int level = 4; level >= 0; --level) page += level % 2 ? "</OL>" : "</UL>";
    // A paragraph between the list groups makes the layout leave the lists and enter them again.
    page += "<P>" + Words(state, 20) + "</P>\n";
  }
  return page + "</BODY></HTML>\n";
}

// Paragraphs beside floating pictures, left and right.
std::string MakeFloatPage(size_t bytes) {
  uint32_t state = 2;
  std::string page = "<HTML><BODY>\n";
  int n = 0;
  while (page.size() < bytes) {
    // n++ % 2 alternates the pictures left, right, left, and so on.
    page += std::string("<P><IMG ALIGN=") + (n++ % 2 ? "right" : "left") +
            " WIDTH=60 HEIGHT=40 ALT=\"pic\">" + Words(state, 30) + "</P>\n";
  }
  return page + "</BODY></HTML>\n";
}

// Tables of three rows and three columns, every fourth holding another.
std::string MakeTablePage(size_t bytes) {
  uint32_t state = 3;
  std::string page = "<HTML><BODY>\n";
  int n = 0;
  while (page.size() < bytes) {
    page += "<TABLE BORDER=1 CELLPADDING=2>";
    for (int r = 0; r < 3; ++r) {
      page += "<TR>";
      for (int c = 0; c < 3; ++c) {
        page += "<TD>" + Words(state, 6);
        // Only the middle cell of every fourth table gets an inner table, starting with the first
        // table (n = 0). The inner cells are left unclosed.
        if (n % 4 == 0 && r == 1 && c == 1)
          page += "<TABLE BORDER=1><TR><TD>" + Words(state, 3) + "<TD>" + Words(state, 3) + "</TABLE>";
        page += "</TD>";
      }
      page += "</TR>\n";
    }
    // A paragraph after each table makes the layout return to normal flow between tables.
    page += "</TABLE>\n<P>" + Words(state, 12) + "</P>\n";
    ++n;
  }
  return page + "</BODY></HTML>\n";
}

double Ms(std::chrono::steady_clock::time_point t0) {
  // Gives the elapsed time since t0 in milliseconds, as a double.
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// ------------------------------------------------------------ our engine

struct OurResult {
  double ms;
  int height;
};

OurResult RunOurs(const std::string& page, TCanvas& canvas) {
  // The timed span covers building the document, parsing and layout.
  auto t0 = std::chrono::steady_clock::now();
  TSectionList doc(nullptr, nullptr);
  doc.SetFonts("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite);
  TStringList anchors;
  THtmlParser parser;
  parser.ParseBuffer(&doc, &anchors, page.data(), page.size(), nullptr);
  int max_width = 0, curs = 0;
  // The return value is built before doc, anchors and parser are destroyed, so their teardown is
  // not timed. max_width and curs receive outputs that are not used. Both engines are given the
  // same 780-pixel layout width.
  int height = doc.DoLogic(canvas, 5, 780, max_width, curs);
  return {Ms(t0), height};
}

// -------------------------------------------------------------- litehtml

const char kMasterCss[] =
    "html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, li, pre, blockquote { display: block; }"
    "head, title, script, style { display: none; }"
    "body { margin: 5px 10px; font-family: Times New Roman; font-size: 16px; }"
    "p { margin-top: 14px; margin-bottom: 14px; }"
    "h1 { font-size: 32px; font-weight: bold; margin: 16px 0; }"
    "h2 { font-size: 24px; font-weight: bold; margin: 12px 0; }"
    "h3 { font-size: 20px; font-weight: bold; margin: 10px 0; }"
    "ul, ol { padding-left: 35px; margin: 14px 0; }"
    "ul ul { margin: 0; }"
    "li { display: list-item; }"
    "ul { list-style-type: disc; } ol { list-style-type: decimal; }"
    "b { font-weight: bold; } i { font-style: italic; }"
    "table { display: table; border-collapse: separate; border-spacing: 2px; }"
    "tr { display: table-row; } td, th { display: table-cell; padding: 2px; }"
    "img[align=left] { float: left; } img[align=right] { float: right; }"
    "img { display: inline-block; width: 60px; height: 40px; }"
    "a { text-decoration: underline; color: blue; }";

class MeasuringContainer : public litehtml::document_container {
 public:
  // Each font is a heap TFont passed to litehtml as an opaque handle and freed again in
  // delete_font.
  litehtml::uint_ptr create_font(const litehtml::tchar_t* face, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override {
    auto* f = new TFont;
    std::string name = face ? face : "Times New Roman";
    size_t comma = name.find(',');
    // Only the first family of a list is kept: "Times New Roman, serif" becomes "Times New Roman".
    if (comma != std::string::npos) name.resize(comma);
    f->SetName(name);
    f->SetHeight(-size);
    TFontStyles style = 0;
    // Weights of 600 and above count as bold. So 700 is bold and 400 is not.
    if (weight >= 600) style |= fsBold;
    if (italic == litehtml::fontStyleItalic) style |= fsItalic;
    if (decoration & litehtml::font_decoration_underline) style |= fsUnderline;
    f->SetStyle(style);
    if (fm) {
      TTextMetric m = f->Metrics();
      fm->height = m.Height + m.ExternalLeading;
      fm->ascent = m.Ascent;
      fm->descent = m.Descent;
      // x_height is taken as half the ascent.
      fm->x_height = m.Ascent / 2;
      fm->draw_spaces = false;
    }
    return reinterpret_cast<litehtml::uint_ptr>(f);
  }
  void delete_font(litehtml::uint_ptr font) override { delete reinterpret_cast<TFont*>(font); }
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    // The text is NUL-terminated, so strlen gives its length. Widths come from the same MeasureRun
    // on the same TFont that our engine measures with.
    return MeasureRun(*reinterpret_cast<TFont*>(font), text, static_cast<int>(std::strlen(text)));
  }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr,
                 litehtml::web_color, const litehtml::position&) override {}
  // This uses 96 pixels per inch, so 12 pt becomes 12 * 96 / 72 = 16 px.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "Times New Roman"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override {
    sz.width = sz.height = 0;
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
  void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  // The viewport is 800 x 600, the same as the media features below.
  void get_client_rect(litehtml::position& client) const override {
    client.x = client.y = 0;
    client.width = 800;
    client.height = 600;
  }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = 800;
    media.height = media.device_height = 600;
    media.color = 8;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture.clear();
  }
};

// The container is built before the timer starts. doc is a shared pointer released only after the
// return value is built, so its teardown is not timed, as in RunOurs.
OurResult RunLitehtml(const std::string& page, litehtml::context& ctx) {
  MeasuringContainer container;
  auto t0 = std::chrono::steady_clock::now();
  auto doc = litehtml::document::createFromUTF8(page.c_str(), &container, &ctx);
  doc->render(780);
  return {Ms(t0), doc->height()};
}

// uordblks is the count of bytes malloc has handed out and not yet taken back.
size_t HeapInUse() { return mallinfo2().uordblks; }

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  // The second field of statm is resident pages. The byte count assumes 4096-byte pages.
  return resident * 4096;
}

}  // namespace

// Best of Runs for each engine on one page.
void Compare(const std::string& page, int runs, TCanvas& canvas, litehtml::context& ctx, double& ours,
             double& theirs) {
  // Starting at 1e30 means the first run's time always becomes the minimum.
  ours = theirs = 1e30;
  // The two engines alternate within each round, so drift in machine load affects both alike.
  for (int i = 0; i < runs; ++i) {
    ours = std::min(ours, RunOurs(page, canvas).ms);
    theirs = std::min(theirs, RunLitehtml(page, ctx).ms);
  }
}

int LayoutKinds(int runs) {
  // The 1 x 1 bitmap only supplies a canvas for measuring. The small warm-up page fills the font
  // tables before anything is timed.
  TBitmap scratch(1, 1);
  RunOurs(MakePage(4096), scratch.Canvas());
  // One context is shared by all runs, so the master sheet is parsed once and outside the timings.
  litehtml::context ctx;
  ctx.load_master_stylesheet(kMasterCss);
  struct Kind {
    const char* name;
    std::string (*make)(size_t);
  };
  const Kind kinds[] = {{"lists", MakeListPage}, {"floats", MakeFloatPage}, {"tables", MakeTablePage}};
  std::printf("%-7s %10s %10s %10s %10s %8s %9s %9s\n", "page", "ours 1MB", "lite 1MB", "ours 2MB",
              "lite 2MB", "2MB/1MB", "vs lite1", "vs lite2");
  for (const Kind& k : kinds) {
    double o1, l1, o2, l2;
    // 1 << 20 is 1 MB and 2 << 20 is 2 MB. The 2MB/1MB column is near 2.00 when layout time is
    // linear in page size.
    Compare(k.make(1 << 20), runs, scratch.Canvas(), ctx, o1, l1);
    Compare(k.make(2 << 20), runs, scratch.Canvas(), ctx, o2, l2);
    // The last two columns are our time over litehtml's at each size, so a value below 1.000 means
    // ours is faster.
    std::printf("%-7s %8.1fms %8.1fms %8.1fms %8.1fms %8.2f %9.3f %9.3f\n", k.name, o1, l1, o2, l2,
                o2 / o1, o1 / l1, o2 / l2);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--layout") {
    // The offscreen platform is used unless the caller chose one, so the benchmark runs without a
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The run count comes from the second argument, is at least 1, and defaults to 3.
    return LayoutKinds(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
  }
  size_t kb = argc > 1 ? static_cast<size_t>(std::atoi(argv[1])) : 1024;
  int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // The first argument is in kilobytes, so the default of 1024 asks for 1,048,576 bytes. MakePage
  // may go a little past that.
  std::string page = MakePage(kb * 1024);
  TBitmap scratch(1, 1);
  std::printf("page: %zu bytes\n", page.size());

  // Warm the font tables once so both engines start alike.
  RunOurs(MakePage(4096), scratch.Canvas());

  // Memory first, while the process holds nothing else of either engine.
  malloc_trim(0);
  // The baseline is read after malloc_trim returns freed memory, so it reflects only what the
  // warm-up and the page string still hold.
  size_t heap0 = HeapInUse(), rss0 = ResidentBytes();
  {
    TSectionList doc(nullptr, nullptr);
    doc.SetFonts("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite);
    TStringList anchors;
    THtmlParser parser;
    parser.ParseBuffer(&doc, &anchors, page.data(), page.size(), nullptr);
    int max_width = 0, curs = 0;
    doc.DoLogic(scratch.Canvas(), 5, 780, max_width, curs);
    size_t heap1 = HeapInUse(), rss1 = ResidentBytes();
    std::printf("our document model: %.1f MB heap, %.1f MB resident beyond the baseline (%d sections)\n",
                (heap1 - heap0) / 1048576.0, (rss1 > rss0 ? rss1 - rss0 : 0) / 1048576.0, doc.Count());
  }

  litehtml::context ctx;
  ctx.load_master_stylesheet(kMasterCss);
  double ours = 1e30, theirs = 1e30;
  int our_height = 0, their_height = 0;
  // Heights are overwritten on each round, so the heights printed are those of the last round. The
  // times printed are the best of all rounds.
  for (int i = 0; i < runs; ++i) {
    OurResult a = RunOurs(page, scratch.Canvas());
    OurResult b = RunLitehtml(page, ctx);
    ours = std::min(ours, a.ms);
    theirs = std::min(theirs, b.ms);
    our_height = a.height;
    their_height = b.height;
  }
  std::printf("ours:     %8.1f ms (document height %d px)\n", ours, our_height);
  std::printf("litehtml: %8.1f ms (document height %d px)\n", theirs, their_height);
  std::printf("ratio:    %8.3f (ours / litehtml)\n", ours / theirs);
  return 0;
}
