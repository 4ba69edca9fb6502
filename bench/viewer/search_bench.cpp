// Times the search window on a large compiled publication, offscreen.
//
//   search_bench [--pages N] [--runs R] [--dir DIR]
//
// A publication of N pages (2,000 by default), each with a keyword META tag,
// is generated and compiled with keyword search. Printed, as medians of R
// runs:
//   - expansion: every page expanded from the archive, one after the
//     other, through the viewer's reader (what a full-text search must read);
//   - full-text search for a word only the last page holds, from the Find
//     click until that page is shown with the word selected;
//   - the ratio of the two (the goal is at most 1.5);
//   - keyword search: Display for the last page's keyword until its page is
//     shown (the goal is at most 10 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include "archive/archiver.h"
#include "authoring/core/compiler.h"
#include "authoring/core/outline.h"
#include "authoring/core/settings_list.h"
#include "engine/images/engine_startup.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "publication/publication_reader.h"
#include "viewer/search_scan/full_text_scan.h"
#include "viewer/search/search_window.h"

#include "bench/viewer/bench_publication.h"

void RegisterEngineResources();

using namespace bench;

namespace {

fs::path Generate(const fs::path& dir, int pages) {
  std::string home = "<html><head><title>Search book</title></head><body><h1>Search book</h1>\r\n";
  for (int c = 0; c < (pages + 99) / 100; ++c)
    home += "<p><a href=\"chapter" + std::to_string(c) + "/page" + std::to_string(c * 100) + ".htm\">Chapter " +
            std::to_string(c) + "</a></p>\r\n";
  WriteFile(dir / "index.htm", home + "</body></html>\r\n");
  for (int i = 0; i < pages; ++i) {
    std::string page = "<html><head><title>Page " + std::to_string(i) +
                       "</title>\r\n<meta name=\"keywords\" content=\"topic" + std::to_string(i) +
                       ", common words\"></head><body>\r\n";
    for (int k = 0; k < 40; ++k)
      page += "<p>Paragraph " + std::to_string(k) + " of page " + std::to_string(i) +
              " with <b>some</b> words to read, to lay out and to search in.</p>\r\n";
    if (i == pages - 1) page += "<p>The one page about zanzibar.</p>\r\n";
    page += "</body></html>\r\n";
    WriteFile(dir / ("chapter" + std::to_string(i / 100)) / ("page" + std::to_string(i) + ".htm"), page);
  }
  return dir / "index.htm";
}

}  // namespace

int main(int argc, char** argv) {
  int pages = 2000, runs = 5;
  fs::path root = fs::path(TempDirectory()) / "fv_search_bench";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--pages" && i + 1 < argc) {
      pages = std::max(2, std::atoi(argv[++i]));
    } else if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--dir" && i + 1 < argc) {
      root = argv[++i];
    } else {
      std::fprintf(stderr, "usage: search_bench [--pages N] [--runs R] [--dir DIR]\n");
      return 2;
    }
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RegisterEngineResources();
  EngineInit();

  fs::remove_all(root);
  const std::string archive = (root / "book.htz").string();
  Compile(Generate(root / "book", pages), archive, [](TPublicationSettings& s) { s.Search = TSearchMode::Both; });
  std::printf("publication: %d pages, %.1f MB compiled\n", pages, static_cast<double>(fs::file_size(archive)) / 1e6);

  TUntrustedPublication pub;
  pub.Open(archive);
  TPublicationContents contents = pub.ReadContents();
  const std::vector<std::string>& members = pub.Lookup.Members();

  std::vector<double> expand, search, keyword;
  for (int r = 0; r < runs; ++r) {
    auto start = Clock::now();
    size_t bytes = 0;
    for (const std::string& m : members) {
      if (!IsPageName(m)) continue;
      TMemoryStream s;
      pub.ExpandMember(m, s);
      bytes += static_cast<size_t>(s.Size());
    }
    expand.push_back(Ms(start));
    if (bytes == 0) return 2;
  }

  TSearchSource source;
  source.Archive = archive;
  source.Members = members;
  source.BaseDir = pub.Lookup.BaseDir;
  source.Index = std::make_shared<const std::string>(contents.Index);
  source.Keywords = contents.Keywords;
  source.Search = contents.Options.Search;
  source.SearchMethod = "K";
  TFFind window(source, QRect(0, 0, 1024, 768), nullptr);
  window.show();
  const std::string last_title = "Page " + std::to_string(pages - 1);
  for (int r = 0; r < runs; ++r) {
    window.tfind->setText("zanzibar");
    auto start = Clock::now();
    window.findbtnClick();
    double t = Ms(start);
    if (window.Viewer->GetDocumentName() != last_title || window.Viewer->SelLength() != 8) {
      std::fprintf(stderr, "the search did not show the last page\n");
      return 2;
    }
    search.push_back(t);
    window.Viewer->Clear();
  }
  const QString key = QString::fromStdString("topic" + std::to_string(pages - 1));
  for (int r = 0; r < runs; ++r) {
    window.TNot->setCurrentIndex(0);
    window.Tkey->setText(key);
    auto start = Clock::now();
    window.TkeyChange();
    window.displayBtnClick();
    double t = Ms(start);
    if (window.Viewer->GetDocumentName() != last_title) {
      std::fprintf(stderr, "the keyword did not show its page\n");
      return 2;
    }
    keyword.push_back(t);
    window.Viewer->Clear();
  }
  const double e = Median(expand), s = Median(search);
  std::printf("expand every page:                      median %8.2f ms\n", e);
  std::printf("full-text search to the last page shown: median %8.2f ms\n", s);
  std::printf("search / expansion: %.2f (wanted at most 1.5)\n", s / e);
  std::printf("keyword search to its page shown:        median %8.2f ms (wanted at most 10)\n", Median(keyword));
  fs::remove_all(root);
  return 0;
}
