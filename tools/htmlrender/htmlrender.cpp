// htmlrender PAGE.html OUT.png [--width W]   the whole document as a PNG
// htmlrender PAGE.html --time [--width W]    parse and layout times in ms
//
// The page is laid out as a viewer of width W (default 800) shows it: the
// viewer's default fonts and colours, margins of 10 and 5 pixels, no
// scroll bar. A developer check, not a user feature.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QApplication>

#include "engine/images/engine_startup.h"
#include "engine/html/html_parser.h"
#include "engine/document/draw_utils.h"
#include "engine/document/section_list.h"
#include "platform/core/exceptions.h"
#include "platform/core/paths.h"
#include "platform/core/string_list.h"
#include "platform/core/windows1252.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"

namespace {

constexpr int kMarginWidth = 10;
constexpr int kMarginHeight = 5;
constexpr int kMaxImageHeight = 32767;

int Usage() {
  std::fprintf(stderr,
               "usage: htmlrender PAGE.html OUT.png [--width W]\n"
               "       htmlrender PAGE.html --time [--width W]\n");
  return 2;
}

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string page, out;
  int width = 800;
  bool timing = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--width" && i + 1 < argc) {
      width = std::atoi(argv[++i]);
    } else if (a == "--time") {
      timing = true;
    } else if (page.empty()) {
      page = a;
    } else if (out.empty()) {
      out = a;
    } else {
      return Usage();
    }
  }
  if (page.empty() || (out.empty() && !timing) || width < 2 * kMarginWidth + 1) return Usage();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  EngineInit();
  TSectionList doc(nullptr, nullptr);
  doc.SetFonts("Times New Roman", "Courier New", 12, clBtnText, 0xFF0000, clBtnFace);
  // Pictures are read from files named relative to the page.
  doc.ShowImages = true;
  std::string page_dir = ExtractFilePath(page);
  doc.ExpandName = [page_dir](const std::string& name) {
    std::string n = name;
    for (char& c : n)
      if (c == '\\') c = '/';
    return !n.empty() && n[0] == '/' ? n : page_dir + n;
  };
  TStringList anchors;
  anchors.SetSorted(true);
  THtmlParser parser;
  auto t0 = std::chrono::steady_clock::now();
  try {
    parser.ParseFile(&doc, &anchors, page, nullptr, nullptr);
  } catch (const Exception& e) {
    std::fprintf(stderr, "htmlrender: %s: %s\n", page.c_str(), e.Message().c_str());
    if (doc.Count() == 0) return 1;
  }
  double parse_ms = MsSince(t0);

  // A failure of layout or drawing is reported with its message, and no
  // picture. (A table wider than the engine's 30 columns is no failure:
  // it is cut, and the page ends with a notice saying so.)
  try {
    TBitmap scratch(1, 1);
    auto t1 = std::chrono::steady_clock::now();
    int max_width = 0, curs = 0;
    int layout_width = width - 2 * kMarginWidth;
    int height = doc.DoLogic(scratch.Canvas(), kMarginHeight, layout_width, max_width, curs) +
                 2 * kMarginHeight;
    double layout_ms = MsSince(t1);

    if (timing) {
      std::printf("parse %.1f ms\nlayout %.1f ms\n", parse_ms, layout_ms);
      return 0;
    }
    if (height > kMaxImageHeight) {
      std::fprintf(stderr, "htmlrender: document is %d pixels tall; the picture keeps the first %d\n",
                   height, kMaxImageHeight);
      height = kMaxImageHeight;
    }
    TBitmap picture(width, height);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(doc.Background);
    canvas.FillRect(TRect{0, 0, width, height});
    // BODY BACKGROUND over the colour, tiled as the viewer tiles it.
    if (TBitmapPicture* background = doc.GetBackgroundBitmap(); background && !background->Bitmap.Empty())
      TileBackground(canvas, background->Bitmap, TRect{0, 0, width, height}, 0, 0);
    doc.Draw(canvas, TRect{0, 0, width, height}, std::max(width, max_width), kMarginWidth, kMarginHeight);
    if (!picture.Image().save(QString::fromLocal8Bit(out.c_str()), "PNG")) {
      std::fprintf(stderr, "htmlrender: cannot write %s\n", out.c_str());
      return 1;
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "htmlrender: %s: %s\n", page.c_str(), e.Message().c_str());
    return 1;
  }
  // The title is Windows-1252 text; a terminal reads UTF-8.
  if (!parser.Title.empty()) std::printf("title: %s\n", AnsiToUtf8(parser.Title).c_str());
  return 0;
}
