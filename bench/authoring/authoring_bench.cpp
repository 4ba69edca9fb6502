// Times compiling a large generated publication with the authoring core,
// on one thread and on every processor the process may use, beside two peers in the
// same run: an independent LHA archiver (jlha, Debian's jlha-utils) packing
// the same files, and chmcmd compiling them into a compressed help file.
//
//   authoring_bench [--pages N] [--runs R] [--threads T] [--dir DIR] [--lower]
//                   [--no-lha] [--no-chmcmd] [--member MB] [--keep]
//
// Two publications are generated: N pages with N/2 images (1,200 and 600
// by default: 1,801 files, about 30 MB) and one of twice that. Pages are
// HTML of about 12 KB over a made-up vocabulary, with META keywords and
// links; images are mostly incompressible bytes under ".jpg", ".gif" and
// ".png" names (stored) with every tenth a compressible ".bmp" (coded).
// Folder and file names have capitals, so every file goes through the
// case-insensitive name mapping (--lower writes them in lower case, to see
// what that mapping costs).
//
// Our time covers reading the directory into the outline (New) and the
// compile, and is the best of R runs, on one thread and on T (the processors the
// process may use by default); the two archives must be the same, byte for byte.
// Each peer runs once per size on the same files (the LHA archiver gets them
// as arguments, chmcmd a project file listing them, with link scanning off).
// Printed: sizes, times, the scaling from one size to the other (at most
// 2.2 is wanted), our one-thread time over our T-thread time, and each
// peer's time over ours (at least 20 is wanted from chmcmd, the peer
// compiler of HTML into one compressed book; the LHA archiver, which only
// packs, is shown for comparison); the exit status is 1 when a goal is
// missed or a peer that was asked for did not run.
//
// Every compile runs in a process of its own, and its peak resident memory
// is printed beside its time. Then publications of one large member each (MB
// megabytes, 200 by default; 0 leaves them out) are compiled on T threads:
// a bitmap of flat colour runs (coded), a bitmap of noise (stored, as coding
// would make it grow) and a page compiled with keyword search, each also at
// a tenth of that size. The compile's memory must not grow with a member's
// size: a member of MB megabytes may cost at most 32 MB more at its peak
// than one of a tenth of that.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"
#include "authoring/core/compiler.h"
#include "authoring/core/outline.h"
#include "authoring/core/settings_list.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/core/work_pool.h"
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

struct Measured {
  double seconds = 0;
  double peak_mb = 0;  // the compile's peak resident memory (its process's)
};

// The peak resident memory of this process in MB (VmHWM).
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// New and compile, as pubtool does them, on threads threads, with keyword
// search when keywords is set; in a process of its own, so that the peak
// memory is the compile's.
Measured CompileOurs(const fs::path& home, const std::string& target, int threads, bool keywords = false) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    auto start = std::chrono::steady_clock::now();
    TQuietHost host;
    TPublicationSettings settings;
    settings.Dir = StoredPath(home.parent_path().string()) + "\\";
    if (keywords) settings.Search = TSearchMode::Both;
    TOutline outline;
    if (!listaDirectorio(outline, settings.Dir, kDefaultFileFilter, host)) {
      std::fprintf(stderr, "reading the directory failed\n");
      _exit(2);
    }
    TArchiver archiver;
    archiver.Key = kSystemKey;
    TPublicationCompiler compiler(archiver, host);
    compiler.Threads = threads;
    TCompileResult result = compiler.Compile(settings, outline, target);
    Measured m{Seconds(start), PeakMegabytes()};
    if (result != TCompileResult::Done || !host.Errors.empty()) {
      std::fprintf(stderr, "compile failed: %s\n", host.Errors.empty() ? "" : host.Errors[0].c_str());
      _exit(2);
    }
    ssize_t n = write(fds[1], &m, sizeof m);
    _exit(n == static_cast<ssize_t>(sizeof m) ? 0 : 2);
  }
  close(fds[1]);
  Measured m;
  const bool got = read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(2);
  return m;
}

// A publication of a home page and one member of mb MB: a bitmap of flat
// colour runs (coded smaller), a bitmap of noise (stored, as coding would
// make it grow) or a page with keywords (compiled with keyword search).
enum class TBigKind { RunsBitmap, NoiseBitmap, Page };

fs::path GenerateBig(const fs::path& dir, TBigKind kind, int mb) {
  fs::create_directories(dir);
  WriteFile(dir / "index.htm", "<html><head><meta name=\"keywords\" content=\"home\"></head><body>Start</body></html>\r\n");
  const size_t size = static_cast<size_t>(mb) << 20;
  std::ofstream f(dir / (kind == TBigKind::Page ? "big.htm" : "big.bmp"), std::ios::binary);
  Rng rng(77);
  std::string block(1 << 20, '\0');
  for (size_t written = 0; written < size; written += block.size()) {
    for (size_t k = 0; k < block.size(); ++k) {
      if (kind == TBigKind::RunsBitmap) block[k] = static_cast<char>((written + k) / 300 % 7 * 30);
      else if (kind == TBigKind::NoiseBitmap) block[k] = static_cast<char>(rng.Next());
    }
    if (kind == TBigKind::Page) {
      block.clear();
      if (written == 0) block = "<html><head><meta name=\"keywords\" content=\"big, page\"></head><body>\r\n";
      while (block.size() < (1u << 20)) block += "<p>" + Word(rng) + " " + Word(rng) + " " + Word(rng) + "</p>\r\n";
      block.resize(1 << 20);
    }
    f.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  return dir / "index.htm";
}

// Runs argv in dir with its output thrown away; the time in seconds, or a
// negative value when it could not run or failed.
double Run(const fs::path& dir, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::fflush(stdout);  // the child's freopen would write what is buffered again
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double t = Seconds(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1;
}

// A peer packs the publication's files (paths from dir) into target, a
// file in dir; the time in seconds, negative when it did not run.
struct Peer {
  const char* name;
  const char* target;
  double goal;  // its time over ours, at least (0: shown for comparison)
  std::string install;
  double (*pack)(const Generated& g, const fs::path& dir, const std::string& target);
};

double PackLha(const Generated& g, const fs::path& dir, const std::string& target) {
  std::vector<std::string> argv = {"jlha", "a", target};
  argv.insert(argv.end(), g.files.begin(), g.files.end());
  return Run(dir, argv);
}

double CompileChm(const Generated& g, const fs::path& dir, const std::string& target) {
  fs::path project = dir / "book.hhp";
  {
    std::ofstream f(project, std::ios::binary);
    f << "[OPTIONS]\r\nCompiled file=" << target << "\r\nDefault topic=Index.htm\r\nTitle=Benchmark\r\n"
      << "Full-text search=No\r\nBinary TOC=No\r\nBinary Index=No\r\n\r\n[FILES]\r\n";
    for (const auto& rel : g.files) f << rel << "\r\n";
  }
  return Run(dir, {"chmcmd", "--no-html-scan", "book.hhp"});
}

const Peer kPeers[] = {
    {"jlha", "book.lzh", 0, "jlha-utils", PackLha},
    {"chmcmd", "book.chm", 20, "fp-utils", CompileChm},
};

struct Row {
  int pages = 0;
  int64_t bytes = 0;
  double ours = 0, ours_one = 0;
  double peak = 0, peak_one = 0;  // MB
  int64_t ours_size = 0;
  double peer[2] = {-1, -1};
  int64_t peer_size[2] = {0, 0};
};

}  // namespace

int main(int argc, char** argv) {
  int pages = 1200, runs = 3, threads = TWorkPool::AvailableThreads(), member_mb = 200;
  bool use[2] = {true, true}, keep = false;
  fs::path root = fs::path(TempDirectory()) / "fv_authoring_bench";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--pages" && i + 1 < argc) pages = std::atoi(argv[++i]);
    else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--threads" && i + 1 < argc) threads = std::max(1, std::atoi(argv[++i]));
    else if (a == "--dir" && i + 1 < argc) root = argv[++i];
    else if (a == "--no-lha") use[0] = false;
    else if (a == "--no-chmcmd") use[1] = false;
    else if (a == "--lower") lower_names = true;
    else if (a == "--keep") keep = true;
    else if (a == "--member" && i + 1 < argc) member_mb = std::max(0, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr,
                   "usage: authoring_bench [--pages N] [--runs R] [--threads T] [--dir DIR] [--lower] [--no-lha] "
                   "[--no-chmcmd] [--member MB] [--keep]\n");
      return 2;
    }
  }
  fs::remove_all(root);
  std::vector<Row> rows;
  bool ok = true;
  for (int n : {pages, 2 * pages}) {
    Row row;
    row.pages = n;
    fs::path dir = root / ("Pub" + std::to_string(n));
    Generated g = Generate(dir / Named("Book"), n);
    row.bytes = g.bytes;
    const std::string one = (dir / "one.htz").string(), target = (dir / "book.htz").string();
    row.ours = row.ours_one = 1e9;
    for (int r = 0; r < runs; ++r) {
      const Measured m_one = CompileOurs(g.home, one, 1), m = CompileOurs(g.home, target, threads);
      row.ours_one = std::min(row.ours_one, m_one.seconds);
      row.ours = std::min(row.ours, m.seconds);
      row.peak_one = std::max(row.peak_one, m_one.peak_mb);
      row.peak = std::max(row.peak, m.peak_mb);
    }
    row.ours_size = static_cast<int64_t>(fs::file_size(target));
    std::ifstream a(one, std::ios::binary), b(target, std::ios::binary);
    const bool same = std::string(std::istreambuf_iterator<char>(a), {}) ==
                      std::string(std::istreambuf_iterator<char>(b), {});
    std::printf("%5d pages, %4d images (%d files), %5.1f MB: ours %6.3f s on %d threads (peak %.0f MB), %6.3f s "
                "on one (peak %.0f MB; %4.2f times), %5.1f MB%s\n",
                n, n / 2, static_cast<int>(g.files.size()), row.bytes / 1e6, row.ours, threads, row.peak,
                row.ours_one, row.peak_one, row.ours_one / row.ours, row.ours_size / 1e6,
                same ? "" : "  THE ARCHIVES DIFFER");
    ok = ok && same;
    for (int p = 0; p < 2; ++p) {
      if (!use[p]) continue;
      const fs::path home = g.home.parent_path();
      row.peer[p] = kPeers[p].pack(g, home, kPeers[p].target);
      if (row.peer[p] < 0) {
        std::printf("      %-7s did not run (install %s)\n", kPeers[p].name, kPeers[p].install.c_str());
        ok = false;
        continue;
      }
      row.peer_size[p] = static_cast<int64_t>(fs::file_size(home / kPeers[p].target));
      const double ratio = row.peer[p] / row.ours;
      std::printf("      %-7s %6.3f s, %5.1f MB: %5.2f times our time", kPeers[p].name, row.peer[p],
                  row.peer_size[p] / 1e6, ratio);
      if (kPeers[p].goal > 0)
        std::printf(" (wanted at least %.0f)%s", kPeers[p].goal, ratio >= kPeers[p].goal ? "" : "  MISSED");
      std::printf("\n");
      ok = ok && ratio >= kPeers[p].goal;
    }
    std::fflush(stdout);
    rows.push_back(row);
  }

  if (member_mb > 0) {
    const std::pair<TBigKind, const char*> kinds[] = {
        {TBigKind::RunsBitmap, "a bitmap of colour runs"}, {TBigKind::NoiseBitmap, "a bitmap of noise"},
        {TBigKind::Page, "a page, with keyword search"}};
    for (const auto& [kind, what] : kinds) {
      double peaks[2] = {0, 0};
      int index = 0;
      for (int mb : {std::max(1, member_mb / 10), member_mb}) {
        const fs::path dir = root / ("Member" + std::to_string(mb));
        fs::remove_all(dir);
        const fs::path home = GenerateBig(dir / "Book", kind, mb);
        const Measured m = CompileOurs(home, (dir / "book.htz").string(), threads, kind == TBigKind::Page);
        peaks[index++] = m.peak_mb;
        std::printf("one member of %4d MB, %s: %7.3f s on %d threads, peak %.0f MB\n", mb, what, m.seconds, threads,
                    m.peak_mb);
        fs::remove_all(dir);
      }
      const bool bounded = peaks[1] <= peaks[0] + 32;
      std::printf("      memory: %.0f MB more for a member ten times the size (wanted at most 32)%s\n",
                  std::max(0.0, peaks[1] - peaks[0]), bounded ? "" : "  MISSED");
      std::fflush(stdout);
      ok = ok && bounded;
    }
  }
  if (!keep) fs::remove_all(root);

  const double scaling = rows[1].ours / rows[0].ours, scaling_one = rows[1].ours_one / rows[0].ours_one;
  std::printf("scaling, twice the files: %.2f times the time on %d threads (wanted at most 2.2)%s, %.2f on one\n",
              scaling, threads, scaling <= 2.2 ? "" : "  MISSED", scaling_one);
  ok = ok && scaling <= 2.2;
  return ok ? 0 : 1;
}
