// pubtool: a developer command over the authoring core, for tests,
// benchmarks and ./run.sh while the authoring program has no windows.
//
//   pubtool new HOMEPAGE PROJECT.pub
//       A new publication as the authoring program's New makes it: the
//       defaults of a new publication, its directory the home page's, the
//       directory read into the outline with the default file filter and
//       the home page moved to the top; saved as the project file.
//   pubtool compile PROJECT.pub TARGET.htz
//       Opens the project file and compiles it into TARGET (named as the
//       compile dialog names it: blanks of the file name turned into "_",
//       ".htz" unless it ends in ".htz" or ".hhz").
//   pubtool setup SOURCE... FOLDER [--disk-size N] [--compress]
//       Makes a setup folder as the setup window does, for the sources in
//       order: a compiled publication (.htz) as it is, a project file (.pub)
//       compiled first into a temporary folder. The viewer and the installer
//       ("fvviewer" and "fvsetup") are taken from --programs DIR, by default
//       the folder of pubtool itself. --disk-size N splits the set into
//       Disk_nn folders of N bytes (the viewer is then compressed); without
//       it one folder is made, with the viewer compressed when --compress is
//       given. A folder that is not empty is only used after a Yes (--yes).
//
// Options: --no (the default) answers No to every question the core asks,
// --yes answers Yes. The questions are "continue after a missing file?"
// and "open the publication with the viewer?". The viewer is never
// started: a Yes to that question only prints the command it would run.
// --verbose also prints the compile progress.
//
// Message boxes are printed as "Error: ...", "Information: ...",
// "Warning: ..." or "Question: ... [No]" (the answer given), on stdout.
// Exit status: 0 done, 1 refused or failed, 2 usage, 3 the compile stopped
// at a missing file (nothing written: an old target stays as it was) or the setup
// finished with files that could not be copied.
//
// SIGINT (Ctrl+C), SIGTERM and SIGHUP stop a compile or a setup within a
// block of input, with no temporary file left beside the target, and then
// end pubtool by that signal; a second one ends it at once, the temporary
// file removed all the same (platform/core/stop_signals.h).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"
#include "authoring/core/compiler.h"
#include "authoring/core/general.h"
#include "authoring/core/outline.h"
#include "authoring/core/project_file.h"
#include "authoring/core/settings_list.h"
#include "authoring/core/setup_builder.h"
#include "platform/core/exceptions.h"
#include "platform/core/paths.h"
#include "platform/core/quit_request.h"
#include "platform/core/stop_signals.h"
#include "platform/core/text.h"
#include "publication/setup_names.h"
#include "terminal_host.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: pubtool new HOMEPAGE PROJECT.pub\n"
               "       pubtool compile PROJECT.pub TARGET.htz\n"
               "       pubtool setup SOURCE.pub|SOURCE.htz... FOLDER [--disk-size N] [--compress] [--programs DIR]\n"
               "options: --no (default) or --yes: the answer to every question; --verbose\n");
  return 2;
}

int New(TTerminalHost& host, const std::string& home, const std::string& project) {
  if (!isHtmlFile(home)) {
    std::fprintf(stderr, "pubtool: the home page must be an .htm or .html file: %s\n", home.c_str());
    return 2;
  }
  if (!FileExists(home)) {
    fileNotFoundMessage(host, home);
    return 1;
  }
  TPublicationSettings settings;
  settings.Dir = LowerCase(ExtractFilePath(StoredPath(home)));
  TOutline outline;
  if (!listaDirectorio(outline, settings.Dir, kDefaultFileFilter, host)) return 1;
  ajustaHome(outline, ExtractFileName(home));
  if (!grabar(project, settings, outline, host)) return 1;
  std::printf("%s: %d items, home %s\n", project.c_str(), outline.Count(), obtienePath(outline, settings.Dir, 1).c_str());
  return 0;
}

int Compile(TTerminalHost& host, const std::string& project, const std::string& typed_target) {
  TPublicationSettings settings;
  TOutline outline;
  if (!abrepub(project, settings, outline, host)) return 1;
  TArchiver archiver;
  archiver.Key = kSystemKey;
  TPublicationCompiler compiler(archiver, host);
  compiler.ViewerProgram = "fvviewer";
  std::string target = compileTargetName(typed_target);
  switch (compiler.Compile(settings, outline, target)) {
    case TCompileResult::Done:
      std::printf("%s: %lld bytes\n", target.c_str(), static_cast<long long>(FileSizeOf(target)));
      return 0;
    case TCompileResult::StoppedAtMissing:
      return 3;
    default:
      return 1;
  }
}

// The folder of this program, where the viewer and the installer are built.
std::string OwnFolder() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "./";
  return ExtractFilePath(std::string(buf.data(), static_cast<size_t>(n)));
}

struct SetupOptions {
  std::string disk_size;
  bool compress = false;
  std::string programs;
};

int Setup(TTerminalHost& host, const std::vector<std::string>& sources, const std::string& folder,
          const SetupOptions& options) {
  TArchiver archiver;
  archiver.Key = kSystemKey;
  TSetupBuilder builder(archiver, host);
  std::string programs = options.programs.empty() ? OwnFolder() : options.programs;
  if (programs.back() != '/') programs += "/";
  builder.ViewerSource = programs + kViewerProgramFile;
  builder.InstallerSource = programs + kSetupProgramFile;
  builder.SeveralDisks = !options.disk_size.empty();
  builder.CompressViewer = builder.SeveralDisks || options.compress;
  if (builder.SeveralDisks) builder.DiskSizeText = options.disk_size;
  builder.ChooseFolder = [&folder](std::string& chosen) {
    chosen = folder;
    return true;
  };
  // Projects are compiled into a temporary folder that goes afterwards.
  std::string temp;
  struct Cleanup {
    std::string& dir;
    ~Cleanup() {
      if (!dir.empty()) std::filesystem::remove_all(dir);
    }
  } cleanup{temp};
  for (const auto& source : sources) {
    if (SameText(ExtractFileExt(source), ".pub")) {
      if (temp.empty()) {
        std::string tmpl = TempDirectory() + "pubtoolXXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) {
          std::fprintf(stderr, "pubtool: cannot make a temporary folder\n");
          return 1;
        }
        temp = std::string(buf.data()) + "/";
      }
      std::string target = temp + ChangeFileExt(ExtractFileName(source), ".htz");
      if (Compile(host, source, target) != 0) return 1;
      builder.Publications.push_back(compileTargetName(target));
    } else {
      builder.Publications.push_back(source);
    }
  }
  builder.CheckPublications();
  // As the setup window says beside its disk sizes.
  if (builder.SeveralDisks) host.MessageBox(builder.DiskSizeAdvice(), TMsgKind::Information, TMsgButtons::OK);
  switch (builder.Build()) {
    case TSetupResult::Done: return 0;
    case TSetupResult::DoneWithErrors: return 3;
    default: return 1;
  }
}

// The command of the arguments; its exit status.
int Run(int argc, char** argv) {
  std::vector<std::string> args;
  TTerminalHost host;
  SetupOptions setup;
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    if ((s == "--disk-size" || s == "--programs") && i + 1 < argc) {
      (s == "--disk-size" ? setup.disk_size : setup.programs) = argv[++i];
      if (s == "--disk-size" && setup.disk_size.empty()) return Usage();
    } else if (s == "--compress") setup.compress = true;
    else if (s == "--yes") host.Answer = TMsgAnswer::Yes;
    else if (s == "--no") host.Answer = TMsgAnswer::No;
    else if (s == "--verbose") host.Verbose = true;
    else if (s.size() > 1 && s[0] == '-') return Usage();
    else args.push_back(s);
  }
  if (args.size() >= 3 && args[0] == "setup") {
    try {
      return Setup(host, std::vector<std::string>(args.begin() + 1, args.end() - 1), args.back(), setup);
    } catch (const Exception& e) {
      std::fprintf(stderr, "pubtool: %s: %s\n", e.ClassName(), e.Message().c_str());
      return 1;
    }
  }
  if (args.size() != 3) return Usage();
  try {
    if (args[0] == "new") return New(host, args[1], args[2]);
    if (args[0] == "compile") return Compile(host, args[1], args[2]);
    return Usage();
  } catch (const Exception& e) {
    std::fprintf(stderr, "pubtool: %s: %s\n", e.ClassName(), e.Message().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pubtool: %s\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  HandleStopSignals();
  const int status = Run(argc, argv);
  // Work stopped by a signal has cleaned up: the program ends by it.
  if (QuitRequested()) {
    std::fflush(nullptr);
    EndByQuitSignal();
  }
  return status;
}
