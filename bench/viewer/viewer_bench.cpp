// Times opening a large compiled publication in the viewer, offscreen.
//
//   viewer_bench [--pages N] [--runs R] [--dir DIR] [--keep]
//
// A publication of N pages (2,000 by default) and N/2 pictures (small
// 24-bit BMPs, so that every picture decodes) is generated and compiled with
// the authoring core's compile path. Its home page shows 12 of the pictures
// and links to every chapter. Printed, as medians of R runs:
//   - bare expansion: reading the archive's directory and expanding
//     "config.ttt" (unscrambled), "filelist.ttt" and the home page;
//   - open: the main window's OpenPublication on that file until the home
//     page with its pictures is painted (the window already made);
//   - the ratio of the two (the goal is at most 2);
//   - process start to main window shown and to home page painted, from
//     the program itself (fvviewer --timing), which includes the one-second
//     deferred open of the start-up.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>

#include "archive/archiver.h"
#include "authoring/core/compiler.h"
#include "authoring/core/outline.h"
#include "authoring/core/settings_list.h"
#include "engine/frames/frame_viewer.h"
#include "engine/images/engine_startup.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "publication/scramble.h"
#include "viewer/app/main_form.h"
#include "viewer/app/viewer_pictures.h"

#include "bench/viewer/bench_publication.h"

void RegisterEngineResources();

using namespace bench;

namespace {

// A 24-bit BMP of w x h in a few bands of colour.
std::string Bmp(int w, int h, int seed) {
  int stride = (w * 3 + 3) & ~3;
  uint32_t data = static_cast<uint32_t>(stride * h);
  std::string s(54 + data, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  s[0] = 'B';
  s[1] = 'M';
  put32(2, 54 + data);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  s[26] = 1;
  s[28] = 24;
  put32(34, data);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t at = 54 + static_cast<size_t>(y * stride + x * 3);
      s[at] = static_cast<char>((x * 4 + seed * 13) & 0xFF);
      s[at + 1] = static_cast<char>((y * 4 + seed * 7) & 0xFF);
      s[at + 2] = static_cast<char>(((x + y) * 2 + seed) & 0xFF);
    }
  return s;
}

fs::path Generate(const fs::path& dir, int pages) {
  int pictures = pages / 2;
  std::string home = "<html><head><title>Benchmark book</title></head><body><h1>Benchmark book</h1>\r\n<p>";
  for (int i = 0; i < 12; ++i)
    home += "<img src=\"images" + std::to_string(i / 100) + "/picture" + std::to_string(i) + ".bmp\"> ";
  home += "</p>\r\n";
  for (int c = 0; c < (pages + 99) / 100; ++c)
    home += "<p><a href=\"chapter" + std::to_string(c) + "/page" + std::to_string(c * 100) + ".htm\">Chapter " +
            std::to_string(c) + "</a></p>\r\n";
  WriteFile(dir / "index.htm", home + "</body></html>\r\n");
  for (int i = 0; i < pages; ++i) {
    std::string page = "<html><head><title>Page " + std::to_string(i) + "</title></head><body>\r\n";
    for (int k = 0; k < 40; ++k)
      page += "<p>Paragraph " + std::to_string(k) + " of page " + std::to_string(i) +
              " with some words to read, to lay out and to search in.</p>\r\n";
    page += "<p><img src=\"../images" + std::to_string((i % pictures) / 100) + "/picture" +
            std::to_string(i % pictures) + ".bmp\"></p></body></html>\r\n";
    WriteFile(dir / ("chapter" + std::to_string(i / 100)) / ("page" + std::to_string(i) + ".htm"), page);
  }
  for (int i = 0; i < pictures; ++i)
    WriteFile(dir / ("images" + std::to_string(i / 100)) / ("picture" + std::to_string(i) + ".bmp"),
              Bmp(48, 32, i));
  return dir / "index.htm";
}

// Directory, config.ttt, filelist.ttt and the home page, as the viewer needs
// them, with the archive component alone.
double BareExpansion(const std::string& archive, const std::string& home_member) {
  auto start = Clock::now();
  TArchiver a;
  a.Key = kSystemKey;
  TStringList listing(true);
  a.ScanArchiveFile(archive, listing);
  TMemoryStream config, filelist, home;
  a.ExpandStreamFromArchive(archive, config, "config.ttt");
  descrambleStream(config);
  a.ExpandStreamFromArchive(archive, filelist, "filelist.ttt");
  a.ExpandStreamFromArchive(archive, home, home_member);
  double t = Ms(start);
  if (home.Size() == 0 || filelist.Size() == 0 || listing.Count() == 0) {
    std::fprintf(stderr, "bare expansion found nothing\n");
    std::exit(2);
  }
  return t;
}

// fvviewer --timing: its two figures in milliseconds.
bool ProgramTiming(const std::string& program, const std::string& archive, double& shown, double& painted) {
  std::string command = "QT_QPA_PLATFORM=offscreen '" + program + "' --timing '" + archive + "' 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  char line[256];
  bool a = false, b = false;
  while (std::fgets(line, sizeof line, p)) {
    a = a || std::sscanf(line, "main window shown: %lf ms", &shown) == 1;
    b = b || std::sscanf(line, "home page painted: %lf ms", &painted) == 1;
  }
  return pclose(p) == 0 && a && b;
}

}  // namespace

int main(int argc, char** argv) {
  int pages = 2000, runs = 7;
  bool keep = false;
  fs::path root = fs::path(TempDirectory()) / "fv_viewer_bench";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--pages" && i + 1 < argc) pages = std::max(2, std::atoi(argv[++i]));
    else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--dir" && i + 1 < argc) root = argv[++i];
    else if (a == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: viewer_bench [--pages N] [--runs R] [--dir DIR] [--keep]\n");
      return 2;
    }
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RegisterEngineResources();
  EngineInit();
  RegisterViewerPictures();

  fs::remove_all(root);
  fs::path home = Generate(root / "book", pages);
  std::string archive = (root / "book.htz").string();
  Compile(home, archive);
  std::string home_member = StoredPath(home.string()).substr(2);
  std::printf("publication: %d pages, %d pictures, %.1f MB compiled\n", pages, pages / 2,
              static_cast<double>(fs::file_size(archive)) / 1e6);

  std::vector<double> bare, open;
  for (int r = 0; r < runs; ++r) bare.push_back(BareExpansion(archive, home_member));
  TForm1 form(root.string(), {});
  form.AbreTimer().SetEnabled(false);
  form.show();
  for (int r = 0; r < runs; ++r) {
    form.OpenDialog().FileName = archive;
    auto start = Clock::now();
    form.OpenPublication();
    form.repaint();
    double t = Ms(start);
    if (form.StatusText() != "Benchmark book") {
      std::fprintf(stderr, "the home page did not open (status \"%s\")\n", form.StatusText().c_str());
      return 2;
    }
    open.push_back(t);
  }
  double b = Median(bare), o = Median(open);
  std::printf("bare expansion (directory, config.ttt, filelist.ttt, home page): median %8.2f ms\n", b);
  std::printf("open until the home page is painted:                         median %8.2f ms\n", o);
  std::printf("open / bare expansion: %.2f (wanted at most 2)\n", o / b);

  std::string program = (fs::path(QCoreApplication::applicationDirPath().toStdString()) / "fvviewer").string();
  std::vector<double> shown, painted;
  for (int r = 0; r < std::min(runs, 5); ++r) {
    double s = 0, p = 0;
    if (!ProgramTiming(program, archive, s, p)) {
      std::printf("fvviewer --timing did not run (%s)\n", program.c_str());
      break;
    }
    shown.push_back(s);
    painted.push_back(p);
  }
  if (!shown.empty()) {
    std::printf("process start to main window shown: median %8.1f ms (wanted at most 300)\n", Median(shown));
    std::printf("process start to home page painted:  median %8.1f ms (of which 1000 ms is the deferred open)\n",
                Median(painted));
  }
  if (!keep) fs::remove_all(root);
  return 0;
}
