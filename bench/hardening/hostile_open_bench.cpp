// Times the viewer's reading of hostile publications at opening, and writes
// them for a run of the viewer itself:
//
//   hostile_open_bench [--kind K] [--times N] [--write FILE.htz] [--font TTF]
//                      [--copies C]
//
// Kinds (each a small file, its member list naming one member N times):
//   index    the keyword list "indexPal.ttt" (16 KB) listed N times
//            (default 20,000);
//   font     a font member listed N times (the bytes of --font, else
//            206 KB of noise);
//   badfont  a 16-byte member that is no font, listed N times;
//   lines    a keyword list of N million one-letter lines (default 20, that
//            is 60 MB expanded), listed once.
// Kinds written for a run of the viewer or the search bench:
//   ttc        C font members (default 1), each a collection of N faces
//              (default 970,000) over one copy of --font (default DejaVu
//              Sans);
//   title      a TITLE of N characters "\x80" (default 5,800,000);
//   exclusions N pages (default 40,000), every one under FIND_EXCLUSION;
//   spellings  one page of N MB of text (default 60) listed in 16,384
//              spellings of case of its name;
//   unclosed   one page with a tag never closed, listed in N spellings of
//              case of its name (default 65,536);
//   keyline    a keyword list of one line of N MB (default 60);
//   keywords   a keyword list of N lines (default 208,000) of 320 letters
//              each, listed once (67 MB expanded);
//   word       a home page holding one word of N MB (default 60);
//   textarea   a home page holding a TEXTAREA of one line of N MB (default
//              60).
// Without --write the publication is written to a temporary folder, opened
// and read as the viewer reads it before anything is shown, and the time and
// the peak memory of the process are printed. With --write it is only
// written (run the viewer on it under /usr/bin/time -v).
//
//   hostile_open_bench --search find|next|index --open FILE.htz
//                      [--words W] [--cancel-after MS]
// opens the search window offscreen on a written publication: "find" clicks
// Find for W (default "zzz"), "next" clicks Find and then Next until the
// last page, "index" shows the keyword page; Cancel is clicked after MS
// milliseconds when given. Prints the time, the message boxes shown and the
// peak memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_errors.h"
#include "archive/archiver.h"
#include "publication/scramble.h"
#include "viewer/publication/untrusted_publication.h"

#ifdef FV_BENCH_SEARCH
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "engine/images/engine_startup.h"
#include "platform/gui/dialogs.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/search/search_window.h"

void RegisterEngineResources();
#endif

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

// Every spelling of case of name's letters, up to count of them.
std::vector<std::string> Spellings(const std::string& name, long count) {
  std::vector<size_t> letters;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(name[i]))) letters.push_back(i);
  std::vector<std::string> out;
  const long all = letters.size() >= 62 ? count : std::min<long>(count, 1L << letters.size());
  for (long k = 0; k < all; ++k) {
    std::string s = name;
    for (size_t b = 0; b < letters.size() && b < 62; ++b)
      if (k & (1L << b)) s[letters[b]] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[letters[b]])));
    out.push_back(s);
  }
  return out;
}

uint32_t Be32(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

void PutBe32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
}

// A font collection of faces faces that all name the one font in it: the
// collection header, its offsets, then the font with its table offsets
// moved past them.
std::string Collection(const std::string& font, long faces) {
  const size_t head = 12 + 4 * static_cast<size_t>(faces);
  std::string out(head, '\0');
  out.replace(0, 4, "ttcf");
  PutBe32(out, 4, 0x00010000);
  PutBe32(out, 8, static_cast<uint32_t>(faces));
  for (long i = 0; i < faces; ++i) PutBe32(out, 12 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(head));
  std::string moved = font;
  const size_t tables = (uint8_t(font[4]) << 8) | uint8_t(font[5]);
  for (size_t t = 0; t < tables; ++t) {
    const size_t at = 12 + 16 * t + 8;
    PutBe32(moved, at, Be32(font, at) + static_cast<uint32_t>(head));
  }
  return out + moved;
}

std::string Config(const std::string& title, const std::string& extra) {
  TMemoryStream config("[DIR]\r\nc:\\pub\\\r\n[HOME]\r\nc:\\pub\\index.htm\r\n[TITLE]\r\n" + title +
                       "\r\n[SEARCH]\r\nBOTH\r\n[TOOLBAR]\r\nON\r\n[STATUS]\r\nON\r\n[LANGUAGE]\r\nEN\r\n"
                       "[FONTSIZE]\r\n12\r\n[FONTCOLOR]\r\nclBlack\r\n[LINKCOLOR]\r\nclBlue\r\n[BACKCOLOR]\r\n"
                       "clWhite\r\n" +
                       extra);
  scrambleStream(config);
  return config.ToString();
}

void Write(const std::string& kind, long times, long copies, const std::string& archive,
           const std::string& font_file) {
  std::filesystem::remove(archive);
  TArchiver a;
  a.Key = kSystemKey;
  std::string title = "Hostile", extra;
  std::string home = "<html><body><h1>Hostile</h1><p>The home page.</p></body></html>";
  std::string listed;
  if (kind == "title") title = std::string(static_cast<size_t>(times), '\x80');
  if (kind == "word") home = "<html><body><p>" + std::string(static_cast<size_t>(times) << 20, 'w') + "</p></body></html>";
  if (kind == "textarea")
    home = "<html><body><form><textarea>" + std::string(static_cast<size_t>(times) << 20, 't') +
           "</textarea></form></body></html>";
  if (kind == "exclusions") {
    extra = "[FIND_EXCLUSION]\r\n";
    for (long i = 0; i < times; ++i) extra += "page" + std::to_string(i) + ".htm\r\n";
  }
  Add(a, archive, "config.ttt", Config(title, extra), cmNone);
  Add(a, archive, "\\pub\\index.htm", home, cmLH5);
  if (kind == "index" || kind == "lines" || kind == "keyline" || kind == "keywords") {
    std::string index;
    for (int i = 0; index.size() < 16 * 1024; ++i)
      index += "c:\\pub\\index.htm\tkeyword" + std::to_string(i) + "\r\n";
    Add(a, archive, "index.ttt", index, cmLZH);
    if (kind == "index") {
      std::string keywords;
      for (int i = 0; keywords.size() < 16 * 1024; ++i) keywords += "keyword" + std::to_string(i) + "\r\n";
      Add(a, archive, "indexPal.ttt", keywords, cmLH5);
    } else if (kind == "lines") {
      Add(a, archive, "indexPal.ttt", Repeat("a\r\n", times * 1000000), cmLH5);
      times = 1;
    } else if (kind == "keywords") {
      std::mt19937 rng(7);
      std::string keywords;
      keywords.reserve(static_cast<size_t>(times) * 322);
      for (long i = 0; i < times; ++i) {
        for (int k = 0; k < 320; ++k) keywords.push_back(static_cast<char>('a' + rng() % 26));
        keywords += "\r\n";
      }
      Add(a, archive, "indexPal.ttt", keywords, cmLH5);
      times = 1;
    } else {
      Add(a, archive, "indexPal.ttt", "keyword\r\n" + std::string(static_cast<size_t>(times) << 20, 'k') + "\r\n",
          cmLH5);
      times = 1;
    }
    listed = "indexPal.ttt\r\n";
  } else if (kind == "exclusions") {
    for (long i = 0; i < times; ++i) {
      const std::string name = "\\pub\\page" + std::to_string(i) + ".htm";
      Add(a, archive, name, "<html><p>page " + std::to_string(i) + "</p></html>", cmNone);
      listed += name + "\r\n";
    }
    times = 1;
  } else if (kind == "spellings" || kind == "unclosed") {
    const std::string page = kind == "spellings"
                                 ? "<html><p>" + Repeat("plain words ", (times << 20) / 12) + "</p></html>"
                                 : "<html><p>a tag never closed <b";
    Add(a, archive, "\\pub\\longpage.htm", page, cmLH5);
    for (const std::string& s : Spellings("\\pub\\longpage.htm", kind == "spellings" ? 16384 : times))
      listed += s + "\r\n";
    times = 1;
  } else if (kind == "ttc") {
    std::string font = ReadFile(font_file.empty() ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" : font_file);
    if (font.size() < 12) {
      std::fprintf(stderr, "no font to build the collection from (--font)\n");
      std::exit(2);
    }
    const std::string collection = Collection(font, times);
    for (long c = 0; c < copies; ++c) {
      const std::string name = "\\pub\\faces" + std::to_string(c) + ".ttf";
      Add(a, archive, name, collection, cmLH5);
      listed += name + "\r\n";
    }
    times = 1;
  } else if (kind == "font" || kind == "badfont") {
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
  } else {
    times = 0;  // title, word, textarea: the home page alone
  }
  Add(a, archive, "filelist.ttt", "\\pub\\index.htm\r\nindex.ttt\r\n" + Repeat(listed, times) + "config.ttt\r\n",
      cmLH5);
}

long PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

#ifdef FV_BENCH_SEARCH
int Search(const std::string& action, const std::string& archive, const std::string& words, long cancel_after) {
  int argc = 1;
  char name[] = "hostile_open_bench";
  char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RegisterEngineResources();
  EngineInit();
  SetLanguageCode("EN");
  TScriptedDialogs dialogs;
  const auto t0 = std::chrono::steady_clock::now();
  TUntrustedPublication pub;
  pub.Open(archive);
  TPublicationContents c = pub.ReadContents();
  TSearchSource source;
  source.Archive = pub.Archive();
  source.Members = pub.Lookup.Members();
  source.BaseDir = pub.Lookup.BaseDir;
  source.Index = std::make_shared<const std::string>(std::move(c.Index));
  source.Keywords = c.Keywords;
  source.Search = action == "index" ? "BOTH" : "FULL";
  source.SearchMethod = action == "index" ? "K" : "";
  source.Exclusions = c.Options.ExclusionList;
  auto window = std::make_unique<TFFind>(source, QRect(0, 0, 800, 600), nullptr);
  window->show();
  QApplication::processEvents();
  const auto t1 = std::chrono::steady_clock::now();
  if (cancel_after >= 0) QTimer::singleShot(static_cast<int>(cancel_after), [&] { window->CancelBtn->click(); });
  if (action == "find" || action == "next") {
    window->tfind->setText(QString::fromLocal8Bit(words.c_str()));
    window->findbtnClick();
    if (action == "next")
      while (window->nextbtn->isEnabled() && dialogs.calls.empty()) window->nextbtnClick();
  }
  const auto t2 = std::chrono::steady_clock::now();
  std::printf("%s: window in %.3f s, %s in %.3f s, %zu message boxes%s, peak memory %ld MB\n", action.c_str(),
              std::chrono::duration<double>(t1 - t0).count(), action.c_str(),
              std::chrono::duration<double>(t2 - t1).count(), dialogs.calls.size(),
              dialogs.calls.empty() ? "" : (" (first: " + dialogs.calls[0].text.substr(0, 80) + ")").c_str(),
              PeakKilobytes() / 1024);
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::string kind = "index", out, font;
  std::string search, words = "zzz";
  long times = -1, copies = 1, cancel_after = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--kind") == 0) kind = argv[i + 1];
    else if (std::strcmp(argv[i], "--times") == 0) times = std::atol(argv[i + 1]);
    else if (std::strcmp(argv[i], "--write") == 0) out = argv[i + 1];
    else if (std::strcmp(argv[i], "--font") == 0) font = argv[i + 1];
    else if (std::strcmp(argv[i], "--copies") == 0) copies = std::atol(argv[i + 1]);
    else if (std::strcmp(argv[i], "--search") == 0) search = argv[i + 1];
    else if (std::strcmp(argv[i], "--open") == 0) out = argv[i + 1];
    else if (std::strcmp(argv[i], "--words") == 0) words = argv[i + 1];
    else if (std::strcmp(argv[i], "--cancel-after") == 0) cancel_after = std::atol(argv[i + 1]);
  }
  if (!search.empty()) {
#ifdef FV_BENCH_SEARCH
    return Search(search, out, words, cancel_after);
#else
    std::fprintf(stderr, "built without the search window\n");
    return 2;
#endif
  }
  const std::map<std::string, long> defaults = {
      {"index", 20000}, {"font", 20000},     {"badfont", 20000},   {"lines", 20},  {"ttc", 970000},
      {"title", 5800000}, {"exclusions", 40000}, {"spellings", 60}, {"unclosed", 65536}, {"keyline", 60},
      {"keywords", 208000},
      {"word", 60},       {"textarea", 60}};
  if (!defaults.count(kind)) {
    std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
    return 2;
  }
  if (times < 0) times = defaults.at(kind);
  if (!out.empty()) {
    Write(kind, times, copies, out, font);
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
    Write(kind, times, copies, archive, font);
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
