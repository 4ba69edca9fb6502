// Times the compile of a publication whose outline is one long folder:
// a home page, then N pictures (default 100,000) under the folder "pics".
// Prints the time of the compile alone, the files being made beforehand.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"
#include "authoring/core/compiler.h"
#include "authoring/core/outline.h"
#include "authoring/core/settings_list.h"
#include "platform/core/paths.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
  // The count comes from --lines; every other argument is skipped, so flags are read as name and
  // value pairs, and a last argument with no value is ignored. A value that is not a number gives
  // 0 pictures.
  int lines = 100000;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::strcmp(argv[i], "--lines") == 0) lines = std::atoi(argv[i + 1]);
  // mkdtemp replaces the six X's in place, so the array must be writable, and afterwards it holds
  // the real directory name used for every later path.
  char tmpl[] = "/tmp/fvoutlineXXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 2;
  namespace fs = std::filesystem;
  fs::path dir = fs::path(tmpl) / "pub";
  fs::create_directories(dir / "pics");
  std::ofstream(dir / "index.htm") << "<html><body><p>Home</p></body></html>";
  TOutline outline;
  outline.Lines.push_back("index.htm");
  // The tab in front of each following line puts that picture under "pics". Without it the outline
  // would be one flat list.
  outline.Lines.push_back("pics");
  for (int i = 0; i < lines; ++i) {
    std::string name = "p" + std::to_string(i) + ".gif";
    std::ofstream(dir / "pics" / name) << "GIF89a";
    outline.Lines.push_back("\t" + name);
  }
  TQuietHost host;
  TPublicationSettings settings;
  settings.Dir = StoredPath(dir.string()) + "\\";
  settings.Title = "Long";
  TArchiver archiver;
  archiver.Key = kSystemKey;
  TPublicationCompiler compiler(archiver, host);
  // The timer starts only after every file is written and every setting is filled in, so the time
  // covers Compile alone.
  auto t0 = std::chrono::steady_clock::now();
  TCompileResult result = compiler.Compile(settings, outline, std::string(tmpl) + "/long.htz");
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The whole temporary tree, with long.htz inside it, is removed before the result is checked, so
  // nothing is left behind even when the compile fails.
  fs::remove_all(tmpl);
  if (result != TCompileResult::Done) {
    std::fprintf(stderr, "compile failed: %s\n", (host.Errors.empty() ? "" : host.Errors[0].c_str()));
    return 1;
  }
  // lines + 2 counts the home page and the "pics" line as well as the pictures.
  std::printf("compile of a %d-line outline: %.3f s\n", lines + 2, s);
  return 0;
}
