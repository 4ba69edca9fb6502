// Times compiling a large generated publication with the authoring core,
// and the same files compiled by chmcmd into a compressed help file, side
// by side in one run.
//
//   authoring_bench [--pages N] [--runs R] [--dir DIR] [--lower] [--no-chmcmd] [--keep]
//
// Two publications are generated: N pages with N/2 images (2,000 and 1,000
// by default, about 50 MB) and one of twice that. Pages are HTML of about
// 12 KB over a made-up vocabulary, with META keywords and links; images are
// mostly incompressible bytes under ".jpg", ".gif" and ".png" names (stored)
// with every tenth a compressible ".bmp" (coded). Folder and file names have
// capitals, so every file goes through the case-insensitive name mapping
// (--lower writes them in lower case, to see what that mapping costs).
//
// Our time covers reading the directory into the outline (New) and the
// compile, and is the best of R runs. chmcmd gets a project file listing the
// same pages and images, with link scanning off, and runs once per size.
// Printed: sizes, times, the scaling from one size to the other (at most
// 2.2 is wanted) and chmcmd's time over ours (at least 4 is wanted); the
// exit status is 1 when either goal is missed.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"
#include "authoring/core/compiler.h"
#include "authoring/core/outline.h"
#include "authoring/core/settings_list.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "tests/support/test_rng.h"

namespace fs = std::filesystem;

namespace {

std::string Word(Rng& rng) {
  static const char* syllables[] = {"ka", "re",  "mon", "ti",  "sa",  "lo", "ver", "du", "pa", "in",
                                    "es", "tor", "an",  "qui", "ble", "ma", "ro",  "ci", "na", "del"};
  // Short words are common, long ones rare, as in a book.
  int n = 1 + static_cast<int>(rng.Below(3) * rng.Below(3) / 2);
  std::string w;
  for (int i = 0; i < n; ++i) w += syllables[std::min(rng.Below(20), rng.Below(20))];
  return w;
}

std::string Page(int index, int pages, int images, Rng& rng) {
  std::string s = "<html>\r\n<head>\r\n<title>Page " + std::to_string(index) + "</title>\r\n";
  s += "<meta name=\"keywords\" content=\"" + Word(rng) + ", " + Word(rng) + ", " + Word(rng) + "\">\r\n";
  s += "</head>\r\n<body>\r\n<h2>" + Word(rng) + " " + Word(rng) + "</h2>\r\n";
  const size_t size = 9000 + rng.Below(6000);
  while (s.size() < size) {
    s += "<p>";
    int words = 20 + static_cast<int>(rng.Below(60));
    for (int i = 0; i < words; ++i) {
      if (rng.Below(40) == 0) {
        int to = static_cast<int>(rng.Below(static_cast<uint32_t>(pages)));
        s += "<a href=\"../Chapter" + std::to_string(to / 100) + "/Page" + std::to_string(to) + ".htm\">" +
             Word(rng) + "</a> ";
      } else if (rng.Below(30) == 0) {
        s += "<b>" + Word(rng) + "</b> ";
      } else {
        s += Word(rng) + (i % 9 == 8 ? ",\r\n" : " ");
      }
    }
    s += "</p>\r\n";
    if (rng.Below(4) == 0) {
      int img = static_cast<int>(rng.Below(static_cast<uint32_t>(images)));
      s += "<p><img src=\"../Images" + std::to_string(img / 100) + "/Picture" + std::to_string(img) + ".jpg\"></p>\r\n";
    }
  }
  return s + "</body>\r\n</html>\r\n";
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", p.c_str());
    std::exit(2);
  }
}

struct Generated {
  fs::path home;
  std::vector<std::string> files;  // relative, for the help project
  int64_t bytes = 0;
};

// With lower set, every name of the publication is written in lower case.
bool lower_names = false;

std::string Named(const std::string& rel) { return lower_names ? LowerCase(rel) : rel; }

Generated Generate(const fs::path& dir, int pages) {
  const int images = pages / 2;
  Rng rng(12345);
  Generated g;
  fs::create_directories(dir);
  auto add = [&](const std::string& rel, const std::string& bytes) {
    fs::path p = dir / Named(rel);
    fs::create_directories(p.parent_path());
    WriteFile(p, bytes);
    g.files.push_back(Named(rel));
    g.bytes += static_cast<int64_t>(bytes.size());
  };
  add("Index.htm", "<html><head><title>Start</title></head><body><p><a href=\"Chapter0/Page0.htm\">Begin</a></p></body></html>\r\n");
  for (int i = 0; i < pages; ++i)
    add("Chapter" + std::to_string(i / 100) + "/Page" + std::to_string(i) + ".htm", Page(i, pages, images, rng));
  static const char* kinds[] = {".jpg", ".gif", ".jpg", ".png", ".jpg", ".gif", ".jpg", ".gif", ".png", ".bmp"};
  for (int i = 0; i < images; ++i) {
    std::string ext = kinds[i % 10];
    std::string bytes(18000 + rng.Below(16000), '\0');
    if (ext == ".bmp") {
      // A bitmap of a few flat colour runs: compressible.
      for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>((k / 300 + i) % 7 * 30);
    } else {
      for (char& c : bytes) c = static_cast<char>(rng.Next());
    }
    add("Images" + std::to_string(i / 100) + "/Picture" + std::to_string(i) + ext, bytes);
  }
  g.home = dir / Named("Index.htm");
  return g;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// New and compile, as pubtool does them; the time in seconds.
double CompileOurs(const Generated& g, const std::string& target) {
  auto start = std::chrono::steady_clock::now();
  TQuietHost host;
  TPublicationSettings settings;
  settings.Dir = StoredPath(g.home.parent_path().string()) + "\\";
  TOutline outline;
  if (!listaDirectorio(outline, settings.Dir, kDefaultFileFilter, host)) {
    std::fprintf(stderr, "reading the directory failed\n");
    std::exit(2);
  }
  TArchiver archiver;
  archiver.Key = kSystemKey;
  TPublicationCompiler compiler(archiver, host);
  TCompileResult result = compiler.Compile(settings, outline, target, 1);
  double t = Seconds(start);
  if (result != TCompileResult::Done || !host.Errors.empty()) {
    std::fprintf(stderr, "compile failed: %s\n", host.Errors.empty() ? "" : host.Errors[0].c_str());
    std::exit(2);
  }
  return t;
}

// chmcmd on a project listing the same files; the time in seconds, or a
// negative value when it could not run.
double CompileChm(const Generated& g, const fs::path& dir, const std::string& target) {
  fs::path project = dir / "book.hhp";
  {
    std::ofstream f(project, std::ios::binary);
    f << "[OPTIONS]\r\nCompiled file=" << target << "\r\nDefault topic=Index.htm\r\nTitle=Benchmark\r\n"
      << "Full-text search=No\r\nBinary TOC=No\r\nBinary Index=No\r\n\r\n[FILES]\r\n";
    for (const auto& rel : g.files) f << rel << "\r\n";
  }
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
    execlp("chmcmd", "chmcmd", "--no-html-scan", "book.hhp", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double t = Seconds(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(dir / target)) return -1;
  return t;
}

struct Row {
  int pages = 0;
  int64_t bytes = 0;
  double ours = 0;
  int64_t ours_size = 0;
  double chm = -1;
  int64_t chm_size = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int pages = 2000, runs = 3;
  bool chm = true, keep = false;
  fs::path root = fs::path(TempDirectory()) / "fv_authoring_bench";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--pages" && i + 1 < argc) pages = std::atoi(argv[++i]);
    else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--dir" && i + 1 < argc) root = argv[++i];
    else if (a == "--no-chmcmd") chm = false;
    else if (a == "--lower") lower_names = true;
    else if (a == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: authoring_bench [--pages N] [--runs R] [--dir DIR] [--lower] [--no-chmcmd] [--keep]\n");
      return 2;
    }
  }
  fs::remove_all(root);
  std::vector<Row> rows;
  for (int n : {pages, 2 * pages}) {
    Row row;
    row.pages = n;
    fs::path dir = root / ("Pub" + std::to_string(n));
    Generated g = Generate(dir / Named("Book"), n);
    row.bytes = g.bytes;
    std::string target = (dir / "book.htz").string();
    row.ours = 1e9;
    for (int r = 0; r < runs; ++r) row.ours = std::min(row.ours, CompileOurs(g, target));
    row.ours_size = static_cast<int64_t>(fs::file_size(target));
    if (chm) {
      row.chm = CompileChm(g, g.home.parent_path(), "book.chm");
      if (row.chm >= 0) row.chm_size = static_cast<int64_t>(fs::file_size(g.home.parent_path() / "book.chm"));
    }
    std::printf("%5d pages, %4d images, %6.1f MB: ours %7.3f s (%6.1f MB)", n, n / 2, row.bytes / 1e6, row.ours,
                row.ours_size / 1e6);
    if (row.chm >= 0) std::printf("   chmcmd %7.3f s (%6.1f MB)   chmcmd/ours %5.2f", row.chm, row.chm_size / 1e6,
                                  row.chm / row.ours);
    else if (chm) std::printf("   chmcmd did not run");
    std::printf("\n");
    std::fflush(stdout);
    rows.push_back(row);
  }
  if (!keep) fs::remove_all(root);

  bool ok = true;
  double scaling = rows[1].ours / rows[0].ours;
  std::printf("scaling, twice the files: %.2f times the time (wanted at most 2.2)%s\n", scaling,
              scaling <= 2.2 ? "" : "  MISSED");
  ok = ok && scaling <= 2.2;
  if (chm) {
    for (const Row& r : rows) {
      if (r.chm < 0) {
        std::printf("chmcmd: not available or failed (install fp-utils)\n");
        ok = false;
        break;
      }
      double ratio = r.chm / r.ours;
      std::printf("%d pages: chmcmd takes %.2f times our time (wanted at least 4)%s\n", r.pages, ratio,
                  ratio >= 4 ? "" : "  MISSED");
      ok = ok && ratio >= 4;
    }
  }
  return ok ? 0 : 1;
}
