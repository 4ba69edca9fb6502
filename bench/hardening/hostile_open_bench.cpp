// Times the viewer's reading of hostile publications at opening, and writes
// them for a run of the viewer itself:
//
//   hostile_open_bench [--kind K] [--times N] [--write FILE.htz] [--font TTF]
//
// Kinds (each a small file, its member list naming one member N times):
//   index    the keyword list "indexPal.ttt" (16 KB) listed N times
//            (default 20,000);
//   font     a font member listed N times (the bytes of --font, else
//            206 KB of noise);
//   badfont  a 16-byte member that is no font, listed N times;
//   lines    a keyword list of N million one-letter lines (default 20, that
//            is 60 MB expanded), listed once.
// Without --write the publication is written to a temporary folder, opened
// and read as the viewer reads it before anything is shown, and the time and
// the peak memory of the process are printed. With --write it is only
// written (run the viewer on it under /usr/bin/time -v).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "archive/archive_errors.h"
#include "archive/archiver.h"
#include "publication/scramble.h"
#include "viewer/publication/untrusted_publication.h"

namespace {

std::string Repeat(const std::string& line, long times) {
  std::string out;
  out.reserve(line.size() * static_cast<size_t>(times));
  for (long i = 0; i < times; ++i) out += line;
  return out;
}

void Add(TArchiver& a, const std::string& archive, const std::string& name, std::string bytes,
         TCompressMethod method) {
  TMemoryStream s(bytes);
  try {
    a.CompressStreamToArchive(archive, s, method, name);
  } catch (const EUnableToCompress&) {  // too small to gain: stored
    s.SetPosition(0);
    a.CompressStreamToArchive(archive, s, cmNone, name);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void Write(const std::string& kind, long times, const std::string& archive, const std::string& font_file) {
  std::filesystem::remove(archive);
  TArchiver a;
  a.Key = kSystemKey;
  TMemoryStream config(
      "[DIR]\r\nc:\\pub\\\r\n[HOME]\r\nc:\\pub\\index.htm\r\n[TITLE]\r\nHostile\r\n[SEARCH]\r\nBOTH\r\n"
      "[TOOLBAR]\r\nON\r\n[STATUS]\r\nON\r\n[LANGUAGE]\r\nEN\r\n[FONTSIZE]\r\n12\r\n[FONTCOLOR]\r\nclBlack\r\n"
      "[LINKCOLOR]\r\nclBlue\r\n[BACKCOLOR]\r\nclWhite\r\n");
  scrambleStream(config);
  Add(a, archive, "config.ttt", config.ToString(), cmNone);
  Add(a, archive, "\\pub\\index.htm", "<html><body><h1>Hostile</h1><p>The home page.</p></body></html>", cmLZH);
  std::string listed;
  if (kind == "index" || kind == "lines") {
    std::string index;
    for (int i = 0; index.size() < 16 * 1024; ++i)
      index += "c:\\pub\\index.htm\tkeyword" + std::to_string(i) + "\r\n";
    Add(a, archive, "index.ttt", index, cmLZH);
    if (kind == "index") {
      std::string keywords;
      for (int i = 0; keywords.size() < 16 * 1024; ++i) keywords += "keyword" + std::to_string(i) + "\r\n";
      Add(a, archive, "indexPal.ttt", keywords, cmLH5);
      listed = "indexPal.ttt\r\n";
    } else {
      Add(a, archive, "indexPal.ttt", Repeat("a\r\n", times * 1000000), cmLH5);
      listed = "indexPal.ttt\r\n";
      times = 1;
    }
  } else {
    std::string bytes;
    if (kind == "font" && !font_file.empty()) {
      bytes = ReadFile(font_file);
      if (bytes.empty()) {
        std::fprintf(stderr, "cannot read %s\n", font_file.c_str());
        std::exit(2);
      }
    } else if (kind == "font") {
      std::mt19937 rng(7);
      bytes.resize(206 * 1024);
      for (char& c : bytes) c = static_cast<char>(rng());
    } else {
      bytes = "not a font file.";
    }
    Add(a, archive, "\\pub\\deco.ttf", bytes, cmLH5);
    listed = "\\pub\\deco.ttf\r\n";
  }
  Add(a, archive, "filelist.ttt", "\\pub\\index.htm\r\nindex.ttt\r\n" + Repeat(listed, times) + "config.ttt\r\n",
      cmLH5);
}

long PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kind = "index", out, font;
  long times = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--kind") == 0) kind = argv[i + 1];
    else if (std::strcmp(argv[i], "--times") == 0) times = std::atol(argv[i + 1]);
    else if (std::strcmp(argv[i], "--write") == 0) out = argv[i + 1];
    else if (std::strcmp(argv[i], "--font") == 0) font = argv[i + 1];
  }
  if (kind != "index" && kind != "font" && kind != "badfont" && kind != "lines") {
    std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
    return 2;
  }
  if (times < 0) times = kind == "lines" ? 20 : 20000;
  if (!out.empty()) {
    Write(kind, times, out, font);
    std::printf("%s: %lld bytes\n", out.c_str(), static_cast<long long>(std::filesystem::file_size(out)));
    return 0;
  }
  char tmpl[] = "/tmp/fvhostileXXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string archive = std::string(tmpl) + "/hostile.htz";
  // Written by a child process, so that the peak memory below is the
  // reading's own.
  pid_t child = fork();
  if (child == 0) {
    Write(kind, times, archive, font);
    _exit(0);
  }
  int written = 0;
  if (child < 0 || waitpid(child, &written, 0) != child || written != 0) return 1;
  const long before = PeakKilobytes();
  auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  try {
    TUntrustedPublication pub;
    pub.Open(archive);
    TPublicationContents c = pub.ReadContents();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s x %ld (%lld-byte file): read in %.3f s, peak memory %ld MB (%ld MB before), %zu members, "
                "%zu fonts, %zu keyword lines\n",
                kind.c_str(), times, static_cast<long long>(std::filesystem::file_size(archive)), s,
                PeakKilobytes() / 1024, before / 1024, c.Members.size(), c.Fonts.size(), c.Keywords.size());
  } catch (const std::exception& e) {
    std::printf("%s x %ld: %s\n", kind.c_str(), times, e.what());
    status = 1;
  }
  std::filesystem::remove_all(tmpl);
  return status;
}
