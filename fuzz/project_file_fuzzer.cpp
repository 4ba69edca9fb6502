// Fuzzes opening a project file ("*.pub": a settings list followed by the
// outline) and the outline routines the compile uses on it: every item's
// path, one pass and one by one, the climbing check, the settings list
// written back, and deleting items.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "authoring/core/outline.h"
#include "authoring/core/project_file.h"
#include "authoring/core/settings_list.h"

namespace {

class QuietHost : public IAuthoringHost {
 public:
  TMsgAnswer MessageBox(const std::string&, TMsgKind, TMsgButtons buttons) override {
    return buttons == TMsgButtons::OK ? TMsgAnswer::OK : TMsgAnswer::No;
  }
  void StartProgram(const std::string&, const std::vector<std::string>&) override {}
};

std::string ScratchFile() {
  static std::string path = [] {
    std::string t = "/tmp/fvpubXXXXXX";
    int fd = mkstemp(t.data());
    if (fd < 0) abort();
    close(fd);
    return t;
  }();
  static const bool removed_at_exit = [] { return std::atexit([] { ::unlink(path.c_str()); }) == 0; }();
  (void)removed_at_exit;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file = ScratchFile();
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  QuietHost host;
  TPublicationSettings settings;
  TOutline outline;
  if (!abrepub(file, settings, outline, host)) return 0;
  if (outline.Count() > 20000) outline.Lines.resize(20000);
  std::vector<std::string> paths = outlinePaths(outline, settings.Dir);
  if (static_cast<int>(paths.size()) != outline.Count()) abort();
  for (int n = 1; n <= outline.Count() && n <= 200; ++n) {
    if (paths[static_cast<size_t>(n - 1)] != obtienePath(outline, settings.Dir, n)) abort();
    (void)outlineItemClimbs(paths[static_cast<size_t>(n - 1)]);
    (void)outline.HasChildren(n);
  }
  (void)filesPub(outline);
  TStringList list;
  try {
    (void)insertaOpciones(settings, outline, host, list);
  } catch (const Exception&) {
  }
  if (outline.Count() > 0) outline.DeleteItem(1 + static_cast<int>(data[0]) % outline.Count());
  return 0;
}
