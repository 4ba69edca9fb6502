// fvsetup: installs the setup folder it lies in (or the folder given, or
// the current folder) for the current user.
//
//   fvsetup [--yes] [FOLDER]
//   fvsetup --remove [INSTALL_FOLDER]
//
// FOLDER is a setup folder holding "Book.ini", or the first disk folder
// ("Disk_01", holding "Books.ini") of a set of disk folders. The install
// goes into ${XDG_DATA_HOME:-~/.local/share}/fvbooks/<name>. Without --yes
// a window shows what will be installed and where; --yes installs at once
// without a window, answering Yes to its question, and prints what it
// installs. Exit status: 0 installed, 1 failed or declined, 2 usage.
//
// --remove takes an install away again: exactly the files and launchers its
// manifest names that still hold what the install wrote (the others are the
// user's, kept and named), then the folders the install made that are empty
// again. The install folder defaults to the folder of this program (the
// installer copies itself there). Exit status: 0 removed, 1 no manifest or
// something not removed (a manifest that cannot be read is named, with
// why).
//
// SIGINT, SIGTERM and SIGHUP stop an install between two blocks of a file,
// with no temporary file left and its manifest current, and end the
// program (status 1); a second one ends it at once. Either way the same
// setup installed again finishes the install, and --remove takes it away.
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <string>
#include <vector>

#include "installer/core/installer.h"
#include "installer/core/uninstaller.h"
#include "installer/fvsetup/icon_png.h"
#include "installer/fvsetup/install_texts.h"
#include "installer/fvsetup/setup_window.h"
#include "platform/quit_signals/quit_signals.h"
#include "platform/core/paths.h"
#include "platform/core/quit_request.h"
#include "platform/core/stop_signals.h"
#include "platform/core/windows1252.h"
#include "publication/setup_names.h"

namespace {

bool HasList(const std::string& dir) {
  return FileExists(dir + "/" + kSetupListFile) || FileExists(dir + "/" + kSplitSetupListFile);
}

std::string ProgramFolder() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? ExtractFileDir(std::string(buf.data(), static_cast<size_t>(n))) : "";
}

// The folder of this program when it holds a line list, else the current one.
std::string DefaultFolder() {
  std::string dir = ProgramFolder();
  return !dir.empty() && HasList(dir) ? dir : GetCurrentDir();
}

int Remove(std::string folder) {
  if (folder.empty()) folder = ProgramFolder();
  TUninstallReport report = UninstallFolder(folder, TXdgFolders::FromEnvironment(), kPublicationLaunchers);
  if (!report.unreadable.empty()) {
    std::printf("%s\n", NameBytesToUtf8(UnreadableManifestText(folder, report.unreadable)).c_str());
    return 1;
  }
  if (!report.had_manifest) {
    std::printf("There is no install manifest in %s: nothing is removed.\n", NameBytesToUtf8(folder).c_str());
    return 1;
  }
  for (const auto& path : report.removed) std::printf("Removed: %s\n", NameBytesToUtf8(path).c_str());
  for (const auto& path : report.kept)
    std::printf("Kept, changed since it was installed: %s\n", NameBytesToUtf8(path).c_str());
  for (const auto& path : report.failed) std::printf("Not removed: %s\n", NameBytesToUtf8(path).c_str());
  return report.failed.empty() ? 0 : 1;
}

// Whether the install goes on: not once a signal asked the program to end.
bool KeepGoing() { return !QuitRequested(); }

int Scripted(const TSetupList& list, const std::string& folder) {
  TInstallRequest request;
  request.setup_folder = folder;
  request.xdg = TXdgFolders::FromEnvironment();
  request.convert_icon = ConvertIconToPng;
  request.confirm_existing = [](const std::string&) { return true; };
  request.progress = [&list](const std::string& name) {
    std::printf("%s %s\n", InstallText(list.language, TInstallText::Installing), NameBytesToUtf8(name).c_str());
    std::fflush(stdout);
  };
  request.keep_going = KeepGoing;
  TInstallResult result;
  try {
    InstallSetup(list, request, result);
  } catch (const EInstallStopped&) {
    std::printf("%s\n", InstallText(list.language, StoppedText(result)));
    return 1;
  } catch (const std::exception& e) {
    std::printf("%s%s\n", InstallText(list.language, TInstallText::Failed), NameBytesToUtf8(e.what()).c_str());
    return 1;
  }
  std::printf("%s %s\n", InstallText(list.language, TInstallText::Complete),
              NameBytesToUtf8(result.folder).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool yes = false, remove = false;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--yes") yes = true;
    else if (a == "--remove") remove = true;
    else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: fvsetup [--yes] [FOLDER] | fvsetup --remove [INSTALL_FOLDER]\n");
      return 2;
    } else if (folder.empty()) folder = a;
    else {
      std::fprintf(stderr, "usage: fvsetup [--yes] [FOLDER] | fvsetup --remove [INSTALL_FOLDER]\n");
      return 2;
    }
  }
  if (remove) return Remove(folder);
  if (folder.empty()) folder = DefaultFolder();
  TSetupList list;
  std::string error;
  try {
    list = ReadSetupList(folder);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (yes) {
    // A stop signal stops the install between two blocks of a file.
    HandleStopSignals();
    QCoreApplication app(argc, argv);
    if (!error.empty()) {
      std::fprintf(stderr, "fvsetup: %s\n", NameBytesToUtf8(error).c_str());
      return 1;
    }
    return Scripted(list, folder);
  }
  QApplication app(argc, argv);
  // A signal ends the program whatever box is up: every event loop ends,
  // the window's and each message box's (a question is answered No), and
  // so does one that would start after it; an install on its way stops
  // first. No window is asked whether it may close.
  QuitOnSignals(app, TQuitSignalEnd::EndLoops);
  if (!error.empty()) {
    PlainMessageBox(nullptr, QMessageBox::Critical, "fvsetup", NameText(error));
    return 1;
  }
  TSetupWindow window(list, folder, TXdgFolders::FromEnvironment());
  window.SetKeepGoing(KeepGoing);
  window.show();
  app.exec();
  return window.Installed() ? 0 : 1;
}
