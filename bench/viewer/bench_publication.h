// What the viewer's benchmarks share: writing a generated publication's
// files, compiling it with the authoring core (every question answered No),
// and taking times and medians.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"
#include "authoring/core/compiler.h"
#include "authoring/core/outline.h"
#include "authoring/core/settings_list.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Compiles the publication whose home page is home into target, with the
// default settings as adjust leaves them; ends the program on failure.
inline void Compile(const fs::path& home, const std::string& target,
                    const std::function<void(TPublicationSettings&)>& adjust = {}) {
  TQuietHost host;
  TPublicationSettings settings;
  settings.Dir = LowerCase(ExtractFilePath(StoredPath(home.string())));
  if (adjust) adjust(settings);
  TOutline outline;
  if (!listaDirectorio(outline, settings.Dir, kDefaultFileFilter, host)) std::exit(2);
  ajustaHome(outline, "index.htm");
  TArchiver archiver;
  archiver.Key = kSystemKey;
  TPublicationCompiler compiler(archiver, host);
  if (compiler.Compile(settings, outline, target) != TCompileResult::Done) {
    std::fprintf(stderr, "compile failed\n");
    std::exit(2);
  }
}

inline double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace bench
