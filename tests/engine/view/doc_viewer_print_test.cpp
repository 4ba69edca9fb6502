// Printing a viewer's document: pages rendered to images (margins, header
// and footer bands, page ranges, the stop flag) and to a PDF file, and the
// printer object's misuse messages.
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include "tests/engine/doc_viewer_test_util.h"
#include "engine/base/engine_utils.h"
#include "engine/view/vw_printer.h"

namespace {

struct Call {
  int page, w, h;
};

class PrintTest : public DocViewerTest {
 protected:
  // A US-letter sheet at the given resolution, wholly printable unless an
  // offset is given; the viewer's host prints on it.
  std::unique_ptr<TImagePrintTarget> Sheet(int dpi, int offset = 0) {
    TPoint sheet{static_cast<int>(8.5 * dpi), 11 * dpi};
    auto t = std::make_unique<TImagePrintTarget>(
        dpi, dpi, sheet, TRect{offset, offset, sheet.X - offset, sheet.Y - offset});
    events.Target = t.get();
    return t;
  }
  void Load(int paragraphs) {
    viewer->LoadFromFile(Write("p.htm", "<title>Printed Doc</title>" + Paragraphs(paragraphs)));
  }
  void RecordHeaderFooter(bool paint_bands = false) {
    events.OnPrintHeader = [this, paint_bands](TObject*, TCanvas& c, int page, int w, int h, bool& stop) {
      headers.push_back({page, w, h});
      if (paint_bands) {
        c.Brush().SetColor(clBlack);
        c.FillRect(TRect{0, 0, w, h});
      }
      if (page == stop_at) stop = true;
    };
    events.OnPrintFooter = [this, paint_bands](TObject*, TCanvas& c, int page, int w, int h, bool&) {
      footers.push_back({page, w, h});
      if (paint_bands) {
        c.Brush().SetColor(clBlack);
        c.FillRect(TRect{0, 0, w, h});
      }
    };
  }
  // First dark column and row of the page (-1 when blank).
  static QPoint FirstDark(const QImage& img) {
    int fx = -1, fy = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (Dark(img.pixel(x, y))) {
          if (fy < 0) fy = y;
          if (fx < 0 || x < fx) fx = x;
        }
    return {fx, fy};
  }
  std::vector<Call> headers, footers;
  int stop_at = -1;
};

TEST_F(PrintTest, MultiPageDocumentPrintsEveryPageWithHeaderAndFooter) {
  auto sheet = Sheet(96);
  Load(90);
  RecordHeaderFooter();
  viewer->Print(1, 9999);
  const int pages = static_cast<int>(sheet->Pages.size());
  ASSERT_GE(pages, 3);
  EXPECT_EQ(viewer->PrintPageCounter(), pages);
  EXPECT_EQ(sheet->Title, "Printed Doc");
  ASSERT_EQ(static_cast<int>(headers.size()), pages);
  ASSERT_EQ(static_cast<int>(footers.size()), pages);
  const int top = 76;  // 2 cm at 96 dpi
  const int body = 1056 - 2 * 76;
  for (int i = 0; i < pages; ++i) {
    EXPECT_EQ(headers[i].page, i + 1);
    EXPECT_EQ(headers[i].w, 816);
    EXPECT_EQ(headers[i].h, top);
    EXPECT_EQ(footers[i].page, i + 1);
    EXPECT_EQ(footers[i].h, 1056 - (top + body));
  }
  // Nothing is drawn into the margins; the last page carries the last line.
  for (const QImage& page : sheet->Pages) {
    EXPECT_FALSE(AnyDark(page, QRect(0, 0, 816, top - 2)));
    EXPECT_FALSE(AnyDark(page, QRect(0, top + body + 3, 816, 1056 - top - body - 3)));
    EXPECT_FALSE(AnyDark(page, QRect(0, 0, 70, 1056)));
  }
  EXPECT_TRUE(AnyDark(sheet->Pages.back(), QRect(76, top, 300, body)));
}

// Text lines on a page: runs of rows with dark pixels in the body.
int TextLines(const QImage& img, int top, int bottom) {
  int lines = 0;
  bool in_line = false;
  for (int y = top; y < bottom; ++y) {
    bool dark = false;
    for (int x = 0; x < img.width() && !dark; ++x)
      dark = qRed(img.pixel(x, y)) + qGreen(img.pixel(x, y)) + qBlue(img.pixel(x, y)) < 200;
    if (dark && !in_line) ++lines;
    in_line = dark;
  }
  return lines;
}

// Pages break between lines: every line is printed once, none is cut.
TEST_F(PrintTest, PageBreaksFallBetweenLines) {
  for (bool handlers : {false, true}) {
    auto sheet = Sheet(96);
    Load(90);
    if (handlers) RecordHeaderFooter();
    viewer->Print(1, 9999);
    ASSERT_GE(sheet->Pages.size(), 3u);
    int total = 0;
    for (const QImage& page : sheet->Pages) {
      // A line cut at the body's end would leave dark rows at the clip edge.
      EXPECT_FALSE(AnyDark(page, QRect(0, 1056 - 76, 816, 3)));
      total += TextLines(page, 0, 1056);
    }
    EXPECT_EQ(total, 90) << (handlers ? "with" : "without") << " header and footer";
  }
}

// A PAGE tag starts a new printed page.
TEST_F(PrintTest, PageTagForcesABreak) {
  auto sheet = Sheet(96);
  viewer->LoadFromFile(Write("b.htm", "<body bgcolor=\"#FFFFFF\"><p>One</p><p>Two</p><page><p>Three</p>"));
  viewer->Print(1, 9999);
  ASSERT_EQ(sheet->Pages.size(), 2u);
  EXPECT_EQ(TextLines(sheet->Pages[0], 0, 1056), 2);
  EXPECT_EQ(TextLines(sheet->Pages[1], 0, 1056), 1);
}

// Margins in centimetres become device pixels at the printer's resolution;
// the printing offset of the printable area is taken off.
struct MarginCase {
  int dpi, offset;
  bool reports_phys;
  bool reports_offset;
  int expect_left;  // device pixels of the left/top margin on the image
};

class PrintMarginTest : public PrintTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(PrintMarginTest, TextStartsAtTheMargin) {
  const MarginCase mc = GetParam();
  auto sheet = Sheet(mc.dpi, mc.offset);
  sheet->ReportsPhysicalSize = mc.reports_phys;
  sheet->ReportsOffset = mc.reports_offset;
  Load(5);
  TViewerSettings settings = viewer->Settings();
  settings.PrintMarginLeft = settings.PrintMarginTop = 2.54;
  viewer->SetSettings(settings);
  RecordHeaderFooter(/*paint_bands=*/false);
  viewer->Print(1, 1);
  ASSERT_EQ(sheet->Pages.size(), 1u);
  QPoint first = FirstDark(sheet->Pages[0]);
  EXPECT_GE(first.x(), mc.expect_left - 1);
  EXPECT_LT(first.x(), mc.expect_left + mc.dpi / 4);
  EXPECT_GE(first.y(), mc.expect_left - 1);
  EXPECT_LT(first.y(), mc.expect_left + mc.dpi / 2);
  // The header's height is the top margin in screen pixels.
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].h, MulDiv(mc.expect_left, 96, mc.dpi));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintMarginTest,
                         ::testing::Values(MarginCase{96, 0, true, true, 96},
                                           MarginCase{192, 0, true, true, 192},
                                           MarginCase{96, 48, true, true, 48},
                                           MarginCase{96, 48, true, false, 96},
                                           MarginCase{96, 0, false, true, 96}));

TEST_F(PrintTest, HeaderAndFooterDrawIntoTheirBands) {
  auto sheet = Sheet(96);
  Load(90);
  RecordHeaderFooter(/*paint_bands=*/true);
  viewer->Print(1, 1);
  ASSERT_EQ(sheet->Pages.size(), 1u);
  const QImage& page = sheet->Pages[0];
  const int top = 76, body = 1056 - 152;
  EXPECT_TRUE(Dark(page.pixel(5, 5)));
  EXPECT_TRUE(Dark(page.pixel(800, top - 3)));
  EXPECT_FALSE(Dark(page.pixel(5, top + 10)));
  EXPECT_TRUE(Dark(page.pixel(5, top + body + 3)));
  EXPECT_TRUE(Dark(page.pixel(800, 1050)));
}

TEST_F(PrintTest, PageRangeAndStopFlag) {
  struct Case {
    int from, to, stop_at;
    std::vector<int> printed;
  } cases[] = {
      {2, 3, -1, {2, 3}},
      {1, 1, -1, {1}},
      {1, 9999, 2, {1, 2}},  // the handler stops after page 2
      {3, 3, -1, {3}},
  };
  for (const Case& c : cases) {
    auto sheet = Sheet(96);
    Load(90);
    headers.clear();
    footers.clear();
    stop_at = c.stop_at;
    RecordHeaderFooter();
    viewer->Print(c.from, c.to);
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    ASSERT_EQ(sheet->Pages.size(), c.printed.size());
    ASSERT_EQ(headers.size(), c.printed.size());
    for (size_t i = 0; i < c.printed.size(); ++i) EXPECT_EQ(headers[i].page, c.printed[i]);
    EXPECT_EQ(viewer->PrintPageCounter(), c.printed.back());
    EXPECT_EQ(sheet->Aborted, 0);
  }
}

TEST_F(PrintTest, FromPageBeyondTheDocumentAbortsTheJob) {
  auto sheet = Sheet(96);
  Load(90);
  viewer->Print(1, 9999);
  const int pages = viewer->PrintPageCounter();
  ASSERT_GE(pages, 2);
  for (int from : {pages + 1, pages + 5}) {
    sheet->Pages.clear();
    RecordHeaderFooter();
    headers.clear();
    viewer->Print(from, 9999);
    EXPECT_TRUE(sheet->Pages.empty());
    EXPECT_TRUE(headers.empty());
    EXPECT_EQ(viewer->PrintPageCounter(), pages);
  }
  EXPECT_EQ(sheet->Aborted, 2);
}

TEST_F(PrintTest, EmptyDocumentOrProcessingPrintsNothing) {
  auto sheet = Sheet(96);
  viewer->Clear();
  viewer->Print(1, 10);
  EXPECT_EQ(viewer->PrintPageCounter(), 0);
  EXPECT_TRUE(sheet->Pages.empty());
  EXPECT_EQ(sheet->Aborted, 0);
}

TEST_F(PrintTest, HandlerFailureEndsTheJobAndTheNextPrintWorks) {
  auto sheet = Sheet(96);
  Load(90);
  events.OnPrintFooter = [](TObject*, TCanvas&, int page, int, int, bool&) {
    if (page == 2) throw EPrinter("boom");
  };
  EXPECT_THROW(viewer->Print(1, 9999), EPrinter);
  EXPECT_EQ(sheet->Pages.size(), 2u);
  events.OnPrintFooter = nullptr;
  viewer->Print(1, 1);
  EXPECT_EQ(sheet->Pages.size(), 1u);
}

TEST_F(PrintTest, PrinterMisuseMessages) {
  auto sheet = Sheet(96);
  struct Case {
    std::function<void(TvwPrinter&)> act;
    const char* message;
  } cases[] = {
      {[](TvwPrinter& p) { p.EndDoc(); }, "Printer is not currently printing"},
      {[](TvwPrinter& p) { p.NewPage(); }, "Printer is not currently printing"},
      {[](TvwPrinter& p) { p.Abort(); }, "Printer is not currently printing"},
      {[](TvwPrinter& p) { p.BeginDoc(); p.BeginDoc(); }, "Printing in progress"},
      {[](TvwPrinter& p) { p.BeginDoc(); p.SetState(0); }, "Printing in progress"},
  };
  for (const Case& c : cases) {
    TvwPrinter p(sheet.get());
    try {
      c.act(p);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const EPrinter& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  TvwPrinter ok(sheet.get());
  ok.BeginDoc();
  EXPECT_EQ(ok.PageNumber(), 1);
  ok.NewPage();
  EXPECT_EQ(ok.PageNumber(), 2);
  ok.EndDoc();
  EXPECT_FALSE(ok.Printing());
  EXPECT_EQ(sheet->Pages.size(), 2u);
}

TEST_F(PrintTest, InvalidPrinterIsReported) {
  TImagePrintTarget bad(96, 96, TPoint{0, 0}, TRect{0, 0, 0, 0});
  events.Target = &bad;
  TvwPrinter p(&bad);
  try {
    p.BeginDoc();
    ADD_FAILURE();
  } catch (const EPrinter& e) {
    EXPECT_EQ(e.Message(), "Printer selected is not valid");
  }
  EXPECT_FALSE(p.Printing());
  Load(5);
  EXPECT_THROW(viewer->Print(1, 1), EPrinter);
  EXPECT_EQ(viewer->PrintPageCounter(), 0);
}

// A PDF printer gets one page per printed page; an abandoned job leaves no file.
TEST_F(PrintTest, PrintsToPdf) {
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  QString file = QString::fromStdString(dir.Path() + "/out.pdf");
  pdf.setOutputFileName(file);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  TQPrinterTarget target(pdf);
  events.Target = &target;
  Load(90);
  RecordHeaderFooter();
  viewer->Print(1, 2);
  ASSERT_TRUE(QFile::exists(file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  f.close();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  int page_objects = static_cast<int>(
      QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")));
  EXPECT_EQ(page_objects, 2);
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0].h, 76);

  QFile::remove(file);
  viewer->Print(50, 60);
  EXPECT_FALSE(QFile::exists(file));
}

}  // namespace

namespace {

// Margins that leave no body on the sheet start no job: the printer class's
// error is raised for the host to show, and the page counter stays 0.
TEST_F(PrintTest, MarginsThatLeaveNoBodyStartNoJob) {
  auto sheet = Sheet(96);  // 21.6 x 27.9 cm
  Load(40);
  struct Case {
    const char* what;
    double left, right, top, bottom;
  } cases[] = {
      {"top and bottom taller than the page", 2, 2, 15, 15},
      {"top alone taller than the page", 2, 2, 30, 0},
      {"left and right wider than the page", 11, 11, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TViewerSettings settings = viewer->Settings();
    settings.PrintMarginLeft = c.left;
    settings.PrintMarginRight = c.right;
    settings.PrintMarginTop = c.top;
    settings.PrintMarginBottom = c.bottom;
    viewer->SetSettings(settings);
    try {
      viewer->Print(1, 9999);
      ADD_FAILURE() << "no exception";
    } catch (const EPrinter& e) {
      EXPECT_EQ(e.Message(), "Margins leave no room to print");
    }
    EXPECT_EQ(viewer->PrintPageCounter(), 0);
    EXPECT_TRUE(sheet->Pages.empty());
    EXPECT_EQ(sheet->Aborted, 0);
  }
}

// Paths that end a print early or keep it finite: a viewer that is busy
// prints nothing, and a picture taller than the page is cut at the body
// height instead of printing the same page for ever.
TEST_F(PrintTest, BusyViewersAndTallPictures) {
  auto sheet = Sheet(96);
  // Busy: Print from the processing handler while a page loads.
  int counter = -1;
  events.OnProcessing = [&](TObject*, bool on) {
    if (!on) return;
    viewer->Print(1, 9999);
    counter = viewer->PrintPageCounter();
  };
  Load(20);
  events.OnProcessing = nullptr;
  EXPECT_EQ(counter, 0);
  EXPECT_TRUE(sheet->Pages.empty());
  // A 2,500-pixel picture over a 904-pixel body (11 in less 2 x 2 cm at 96
  // dpi): three pages.
  QImage tall(20, 2500, QImage::Format_RGB32);
  tall.fill(Qt::black);
  ASSERT_TRUE(tall.save(QString::fromStdString(dir.Path() + "/tall.bmp")));
  viewer->SetViewImages(true);
  viewer->LoadFromFile(Write("tall.htm", "<body bgcolor=white><img src=tall.bmp></body>"));
  ASSERT_GE(viewer->DocumentHeight(), 2500);
  viewer->Print(1, 9999);
  EXPECT_EQ(viewer->PrintPageCounter(), 3);
  EXPECT_EQ(sheet->Pages.size(), 3u);
}

// The print target is the host's: two viewers of two hosts print on their
// own targets, and a printer stays on the target it was made with.
TEST_F(PrintTest, EachViewerPrintsOnItsOwnTarget) {
  TImagePrintTarget narrow(96, 96, TPoint{400, 600}, TRect{0, 0, 400, 600});
  TImagePrintTarget wide(96, 96, TPoint{700, 900}, TRect{0, 0, 700, 900});
  events.Target = &narrow;
  Load(3);
  TEventHost other_host;
  other_host.Target = &wide;
  TDocViewer other(nullptr, other_host);
  other.LoadFromFile(Write("other.htm", "<title>Other</title>" + Paragraphs(3)));
  other.Print(1, 9999);
  viewer->Print(1, 9999);
  ASSERT_EQ(narrow.Pages.size(), 1u);
  ASSERT_EQ(wide.Pages.size(), 1u);
  EXPECT_EQ(narrow.Title, "Printed Doc");
  EXPECT_EQ(wide.Title, "Other");
  EXPECT_EQ(narrow.Pages[0].width(), 400);
  EXPECT_EQ(wide.Pages[0].width(), 700);
  // A host that names no target prints on the framework's printer.
  EXPECT_EQ(TViewerHost().PrintTarget(), nullptr);
  TvwPrinter printer(&wide);
  EXPECT_EQ(printer.PageWidth(), 700);
  printer.BeginDoc();
  printer.NewPage();
  printer.EndDoc();
  EXPECT_EQ(wide.Pages.size(), 2u);
  EXPECT_EQ(narrow.Pages.size(), 1u);
}

}  // namespace

// Printed, each control draws its own picture: a checked box its tick, a
// checked radio button its dot, an edit its text.
TEST_F(PrintTest, FormControlsDrawTheirStateOnThePage) {
  struct Case {
    const char* checked;
    const char* unchecked;
    int min_difference;
  };
  auto dark_pixels = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (Dark(img.pixel(x, y))) ++n;
    return n;
  };
  const Case cases[] = {
      {"<input type=checkbox checked>", "<input type=checkbox>", 6},
      {"<input type=radio checked>", "<input type=radio>", 10},
      {"<input value=\"MMMM\">", "<input>", 20},
  };
  for (const auto& c : cases) {
    int dark[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      auto sheet = Sheet(96);
      viewer->LoadFromFile(Write("f.htm", std::string("<body bgcolor=\"#FFFFFF\"><form>") +
                                              (i == 0 ? c.checked : c.unchecked) + "</form>"));
      viewer->Print(1, 1);
      ASSERT_EQ(sheet->Pages.size(), 1u) << c.checked;
      dark[i] = dark_pixels(sheet->Pages[0]);
    }
    EXPECT_GE(dark[0] - dark[1], c.min_difference) << c.checked;
  }
}

// Paper shows the page without the screen's selection: a page with all its
// text selected, or a word Find left selected, prints as the page without.
TEST_F(PrintTest, TheSelectionIsNotPrinted) {
  viewer->LoadFromFile(Write("s.htm",
                             "<body bgcolor=\"#FFFFFF\" text=\"#000000\"><p>Selected words on paper</p>"
                             "<table border=1><tr><td>in a cell</td></tr></table><pre>pre line</pre>"));
  auto print = [this] {
    auto sheet = Sheet(96);
    viewer->Print(1, 1);
    return sheet->Pages.empty() ? QImage() : sheet->Pages[0];
  };
  const QImage plain = print();
  ASSERT_FALSE(plain.isNull());
  viewer->SelectAll();
  ASSERT_GT(viewer->SelLength(), 0);
  EXPECT_TRUE(print() == plain) << "all selected";
  ASSERT_TRUE(viewer->FindText("words", false));
  EXPECT_TRUE(print() == plain) << "a word found";
  EXPECT_GT(viewer->SelLength(), 0) << "the screen keeps its selection";
}
