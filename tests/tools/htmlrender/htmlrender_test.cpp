// htmlrender as a developer runs it: a page in, a PNG out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <QImage>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

std::string WritePage(const TestTempDir& dir, const std::string& name, const std::string& html) {
  std::string path = dir.Path() + "/" + name;
  std::ofstream(path, std::ios::binary) << html;
  return path;
}

// htmlrender on the arguments; Qt's runtime folder, when the environment
// names none, is the test's own folder, so nothing is left in the
// temporary directory.
TProgramRun Htmlrender(const TestTempDir& dir, const std::vector<std::string>& args) {
  return RunProgram(FV_HTMLRENDER, args, [&dir] {
    if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  });
}

// Rows of the picture that hold any dark pixel.
int InkedRows(const QImage& img) {
  int rows = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 100) {
        ++rows;
        break;
      }
  return rows;
}

// Dark pixels of the picture.
int Ink(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 100;
  return n;
}

}  // namespace

// A table of 31 columns is no failure: the page is drawn with the table
// cut to 30 columns (the notice ends it) and htmlrender succeeds.
TEST(HtmlRenderTest, ATooWideTableIsCutAndThePageDrawn) {
  TestTempDir dir;
  auto table = [](int columns) {
    std::string html = "<BODY BGCOLOR=white TEXT=black><P>before</P><TABLE BORDER=1><TR>";
    for (int i = 0; i < columns; ++i) html += "<TD>c";
    return html + "</TABLE><P>after</P>";
  };
  std::string wide = WritePage(dir, "wide.htm", table(31));
  std::string fits = WritePage(dir, "fits.htm", table(30));
  TProgramRun run = Htmlrender(dir, {wide, dir.Path() + "/wide.png"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("Columns"), std::string::npos) << run.out;
  ASSERT_EQ(Htmlrender(dir, {fits, dir.Path() + "/fits.png"}).status, 0);
  QImage cut(QString::fromStdString(dir.Path() + "/wide.png"));
  QImage thirty(QString::fromStdString(dir.Path() + "/fits.png"));
  ASSERT_FALSE(cut.isNull());
  ASSERT_FALSE(thirty.isNull());
  // The same table of 30 columns, and a line of notice below the page.
  EXPECT_EQ(cut.width(), thirty.width());
  EXPECT_GT(InkedRows(cut), InkedRows(thirty));
}

// A paragraph of 35 KB is drawn to its last line: the page is taller than
// one with 19,000 of its characters. "a > b" keeps its sign: it leaves
// more ink than "a b".
TEST(HtmlRenderTest, LongParagraphsAndGreaterThanSignsAreDrawnWhole) {
  TestTempDir dir;
  std::string words;
  while (words.size() < 35000) words += "lorem ipsum ";
  const std::string body = "<BODY BGCOLOR=white TEXT=black>";
  struct Page {
    std::string name, html;
    QImage shot = {};
  };
  Page pages[] = {{"long", body + "<P>a > b</P><P>" + words + "END</P>"},
                  {"part", body + "<P>" + words.substr(0, 19000) + "</P>"},
                  {"sign", body + "<P>a > b</P>"},
                  {"nosign", body + "<P>a b</P>"}};
  for (Page& p : pages) {
    std::string png = dir.Path() + "/" + p.name + ".png";
    TProgramRun run = Htmlrender(dir, {WritePage(dir, p.name + ".htm", p.html), png});
    ASSERT_EQ(run.status, 0) << run.out;
    p.shot = QImage(QString::fromStdString(png));
    ASSERT_FALSE(p.shot.isNull()) << p.name;
  }
  // 35,000 characters take about 35/19 of the lines of 19,000.
  EXPECT_GT(InkedRows(pages[0].shot), InkedRows(pages[1].shot) * 16 / 10);
  EXPECT_GT(Ink(pages[2].shot), Ink(pages[3].shot) + 10);
}

// BODY BACKGROUND is tiled under the page as the viewer tiles it, from the
// picture's top-left corner, over the BGCOLOR; the text stands on it.
TEST(HtmlRenderTest, TheBodyBackgroundIsTiledUnderThePage) {
  TestTempDir dir;
  QImage tile(7, 5, QImage::Format_RGB32);
  tile.fill(QColor(0, 160, 0));
  ASSERT_TRUE(tile.save(QString::fromStdString(dir.Path() + "/tile.bmp"), "BMP"));
  std::string page =
      WritePage(dir, "bg.htm", "<BODY BACKGROUND=\"tile.bmp\" BGCOLOR=white TEXT=black><P>On the tiles");
  std::string png = dir.Path() + "/bg.png";
  TProgramRun run = Htmlrender(dir, {page, png, "--width", "200"});
  ASSERT_EQ(run.status, 0) << run.out;
  QImage shot(QString::fromStdString(png));
  ASSERT_FALSE(shot.isNull());
  int tiled = 0, white = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      QRgb p = shot.pixel(x, y);
      tiled += qRed(p) == 0 && qGreen(p) == 160 && qBlue(p) == 0;
      white += p == qRgb(255, 255, 255);
    }
  EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 160, 0)) << "the first tile at the corner";
  EXPECT_EQ(shot.pixel(199, shot.height() - 1), qRgb(0, 160, 0)) << "tiles to the last corner";
  EXPECT_GT(tiled, shot.width() * shot.height() * 8 / 10);
  EXPECT_EQ(white, 0);
  EXPECT_GT(Ink(shot), 20) << "the text on the tiles";
}

// The page's title is printed for a terminal, in UTF-8, whether the page
// is Windows-1252 or declares UTF-8.
TEST(HtmlRenderTest, TheTitleIsPrintedInUtf8) {
  TestTempDir dir;
  struct Case {
    const char* name;
    std::string html;
  } cases[] = {
      {"ansi.htm", "<TITLE>Caf\xE9 \xA7 3</TITLE><P>x"},
      {"utf8.htm", "<META CHARSET=\"utf-8\"><TITLE>Caf\xC3\xA9 \xC2\xA7 3</TITLE><P>x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProgramRun run = Htmlrender(dir, {WritePage(dir, c.name, c.html), dir.Path() + "/t.png"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("title: Caf\xC3\xA9 \xC2\xA7 3\n"), std::string::npos) << run.out;
  }
}
