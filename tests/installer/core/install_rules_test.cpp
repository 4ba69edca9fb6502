// The build's install rules end to end: "cmake --install" of this build into
// a temporary prefix gives working programs with a command and a menu entry
// each and a manifest naming all of it; the uninstaller that "folivane
// uninstall" runs then takes the whole install away and keeps the files the
// user put beside it.
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "installer/core/install_manifest.h"
#include "installer/core/uninstaller.h"
#include "tests/installer/core/installer_fixture.h"
#include "tests/support/run_program.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

// Every entry below dir, relative, sorted; links are listed as themselves.
std::vector<std::string> EntriesBelow(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.push_back(e.path().lexically_relative(dir).string() + (e.is_directory() && !e.is_symlink() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

// Text with every run of blanks and line ends as one blank (CMake wraps
// its messages).
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank)
      out += c;
    else if (!out.empty() && out.back() != ' ')
      out += ' ';
  }
  return out;
}

TProgramRun Install(const std::string& prefix) {
  return RunProgram(FV_CMAKE_COMMAND, {"--install", FV_BUILD_DIR, "--prefix", prefix});
}

}  // namespace

TEST(InstallRules, InstallThenUninstallLeavesOnlyTheUsersFiles) {
  authtest::TempDir t;
  const std::string prefix = t.Path() + "my local";  // a blank, which the menu entries must quote
  const std::string dir = prefix + "/lib/folivane";
  // Installed twice: the second install replaces the first.
  for (int run = 0; run < 2; ++run) {
    TProgramRun r = Install(prefix);
    ASSERT_EQ(r.status, 0) << r.out;
  }
  EXPECT_EQ(EntriesBelow(prefix),
            (std::vector<std::string>{"bin/", "bin/folivane", "bin/fvviewer", "lib/", "lib/folivane/",
                                      "lib/folivane/folivane", "lib/folivane/folivane.png",
                                      "lib/folivane/fvinstall.manifest", "lib/folivane/fvsetup",
                                      "lib/folivane/fvviewer", "lib/folivane/fvviewer.png", "lib/folivane/help.hhz",
                                      "lib/folivane/splash.bmp", "share/", "share/applications/",
                                      "share/applications/folivane.desktop", "share/applications/fvviewer.desktop"}));

  // The commands lead to the programs, whose menu entries start them with
  // their icons.
  for (const std::string program : {"folivane", "fvviewer"}) {
    SCOPED_TRACE(program);
    EXPECT_TRUE(fs::is_symlink(prefix + "/bin/" + program));
    EXPECT_EQ(fs::canonical(prefix + "/bin/" + program), fs::canonical(dir + "/" + program));
    EXPECT_EQ(::access((dir + "/" + program).c_str(), X_OK), 0);
    auto keys = ReadDesktopEntry(ReadFile(prefix + "/share/applications/" + program + ".desktop"));
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys["Type"], "Application");
    std::vector<std::string> exec = ExecArguments(keys["Exec"]);
    ASSERT_FALSE(exec.empty());
    EXPECT_EQ(exec[0], dir + "/" + program);
    EXPECT_EQ(exec.size(), program == "fvviewer" ? 2u : 1u);
    EXPECT_EQ(ReadFile(keys["Icon"]).substr(0, 8), "\x89PNG\r\n\x1a\n");
  }
  // The installed viewer, started by its command, shows the installed help
  // (Qt's runtime folder, when the environment names none, is the test's
  // own, so nothing is left in the temporary directory).
  const std::string shot = t.Path() + "help.png";
  TProgramRun viewer = RunProgram(prefix + "/bin/fvviewer", {"--screenshot", shot, dir + "/help.hhz"}, [&t] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", t.Path().c_str(), 1);
  });
  EXPECT_EQ(viewer.status, 0) << viewer.out;
  EXPECT_EQ(ReadFile(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");

  // Files of the user's own, beside the program and beside the commands.
  WriteFile(dir + "/my notes.txt", "mine");
  WriteFile(prefix + "/bin/mytool", "mine too");
  // The user's own launcher folders lie elsewhere, as for any prefix but
  // ~/.local: the menu entries go from the prefix's folder all the same.
  TXdgFolders xdg{t.Path() + "home/.local/share", t.Path() + "home/.config"};
  TUninstallReport report = UninstallFolder(dir + "/", xdg, kProgramLaunchers);
  EXPECT_TRUE(report.had_manifest);
  EXPECT_TRUE(report.failed.empty()) << testing::PrintToString(report.failed);
  // The folders the install made go where they are empty again.
  EXPECT_EQ(EntriesBelow(prefix), (std::vector<std::string>{"bin/", "bin/mytool", "lib/", "lib/folivane/",
                                                          "lib/folivane/my notes.txt"}));
  EXPECT_EQ(ReadFile(dir + "/my notes.txt"), "mine");
}

// Install and uninstall into an empty prefix leave it empty; a file of the
// user's own where the install would write one (a command, a menu entry, a
// file of the program folder) stops the install with a message naming it
// before anything is copied, and it stays the user's.
TEST(InstallRules, NeverReplacesAUsersFileAndLeavesNoFolderBehind) {
  authtest::TempDir t;
  const std::string empty = t.Path() + "empty";
  fs::create_directories(empty);
  TProgramRun r = Install(empty);
  ASSERT_EQ(r.status, 0) << r.out;
  TUninstallReport report = UninstallFolder(empty + "/lib/folivane", TXdgFolders{}, kProgramLaunchers);
  EXPECT_EQ(report.failed, std::vector<std::string>{});
  EXPECT_EQ(EntriesBelow(empty), std::vector<std::string>{});

  for (const char* own : {"bin/fvviewer", "share/applications/folivane.desktop", "lib/folivane/help.hhz"}) {
    SCOPED_TRACE(own);
    const std::string prefix = t.Path() + "users/" + std::string(own).substr(0, 3);
    WriteFile(prefix + "/" + own, "#!/bin/sh\necho the user's own\n");
    const std::vector<std::string> before = EntriesBelow(prefix);
    r = Install(prefix);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find(prefix + "/" + own), std::string::npos) << r.out;
    EXPECT_EQ(EntriesBelow(prefix), before);
    EXPECT_TRUE(ReadFile(prefix + "/" + own) == "#!/bin/sh\necho the user's own\n") << "replaced";
  }
}

// A menu entry the user rewrote, or a command pointed at a program of the
// user's own, is the user's: installing again stops before replacing it
// and names it, and the uninstaller keeps it and says so, taking the rest.
TEST(InstallRules, AMenuEntryOrCommandTheUserChangedIsTheirs) {
  struct Case {
    const char* what;
    const char* rel;  // below the prefix
    bool link;
  } cases[] = {
      {"a menu entry rewritten", "share/applications/fvviewer.desktop", false},
      {"a command pointed elsewhere", "bin/fvviewer", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    authtest::TempDir t;
    const std::string prefix = t.Path() + "prefix";
    const std::string path = prefix + "/" + c.rel;
    TProgramRun r = Install(prefix);
    ASSERT_EQ(r.status, 0) << r.out;
    if (c.link) {
      WriteFile(t.Path() + "my-viewer", "#!/bin/sh\necho mine\n");
      fs::remove(path);
      fs::create_symlink(t.Path() + "my-viewer", path);
    } else {
      WriteFile(path, ReadFile(path) + "NoDisplay=true\n");
    }
    const std::string mine = c.link ? fs::read_symlink(path).string() : ReadFile(path);

    r = Install(prefix);
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(OneLine(r.out).find("were changed after Folivane installed them"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(path), std::string::npos) << r.out;
    EXPECT_EQ(c.link ? fs::read_symlink(path).string() : ReadFile(path), mine);

    TUninstallReport report = UninstallFolder(prefix + "/lib/folivane", TXdgFolders{}, kProgramLaunchers);
    EXPECT_EQ(report.failed, std::vector<std::string>{});
    EXPECT_EQ(report.kept, std::vector<std::string>{path});
    EXPECT_EQ(c.link ? fs::read_symlink(path).string() : ReadFile(path), mine);
    ASSERT_TRUE(fs::exists(prefix));
    std::vector<std::string> left;
    for (const std::string& name : EntriesBelow(prefix))
      if (name.back() != '/') left.push_back(name);
    EXPECT_EQ(left, std::vector<std::string>{c.rel});
  }
}

// A prefix installed by an earlier version, whose manifest records no
// digests: installing again replaces its files, and uninstalling takes
// them away, as that version's manifest allows.
TEST(InstallRules, AnEarlierVersionsManifestIsRead) {
  authtest::TempDir t;
  const std::string prefix = t.Path() + "prefix";
  const std::string manifest = prefix + "/lib/folivane/" + kInstallManifestFile;
  TProgramRun r = Install(prefix);
  ASSERT_EQ(r.status, 0) << r.out;
  // As version 2 wrote it: no digests.
  std::string text = ReadFile(manifest), old = std::string(kSecondManifestHeader) + "\n";
  for (size_t start = text.find('\n') + 1; start < text.size();) {
    const size_t lf = text.find('\n', start);
    std::string line = text.substr(start, lf - start);
    start = lf + 1;
    const size_t blank = line.find(' ');
    if (line.rfind("file ", 0) == 0 || line.rfind("launcher ", 0) == 0)
      line = line.substr(0, blank + 1) + line.substr(line.find(' ', blank + 1) + 1);
    old += line + "\n";
  }
  WriteFile(manifest, old);
  r = Install(prefix);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadFile(manifest).substr(0, std::string(kManifestHeader).size()), kManifestHeader);
  WriteFile(manifest, old);
  TUninstallReport report = UninstallFolder(prefix + "/lib/folivane", TXdgFolders{}, kProgramLaunchers);
  EXPECT_EQ(report.failed, std::vector<std::string>{});
  EXPECT_EQ(report.kept, std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(prefix)) << "the install made it";
}
