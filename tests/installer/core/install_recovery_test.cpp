// An install stopped on its way, asked to (a signal, Cancel) or killed
// outright (the power, SIGKILL): it leaves no temporary file its manifest
// does not name, and the same setup installed again finishes it, or the
// uninstaller takes all of it away.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "installer/core/installer.h"
#include "installer/core/uninstaller.h"
#include "tests/installer/core/installer_fixture.h"
#include "tests/support/file_size_limit.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

// A setup folder whose publication takes several blocks to copy.
struct BigSetup {
  authtest::TempDir home;
  std::string setup, pub;
  TXdgFolders xdg;

  BigSetup() {
    setup = home.Path() + "Downloads/setup";
    xdg = {home.Path() + ".local/share", home.Path() + ".config"};
    // The viewer, the first file written, is larger than the manifest
    // begun before it, whatever the length of the folders it names.
    WriteFile(setup + "/fvviewer", PatternBytes(20000, 1));
    pub = MakePub(setup + "/big.htz", {{"GROUP", "Books"}, {"PATH", "c:\\books\\big"}, {"TITLE", "Big"}},
                  PatternBytes(300000, 2));
    WriteFile(setup + "/Book.ini", "Books\r\nBig\r\nc:\\books\\big\r\nSetup\r\nBig\r\nEN\r\nbig.htz\r\n" +
                                       std::to_string(fs::file_size(pub)) + "\r\nBig\r\n");
  }
  std::string Folder() const { return xdg.data_home + "/fvbooks/big"; }
  TInstallRequest Request() const {
    TInstallRequest r;
    r.setup_folder = setup;
    r.xdg = xdg;
    return r;
  }
  // The install, stopped at the third block of the publication: asked to
  // stop, or killed.
  TInstallRequest StoppedInTheMiddle(bool kill) const {
    TInstallRequest r = Request();
    auto current = std::make_shared<std::string>();
    auto blocks = std::make_shared<int>(0);
    r.progress = [current](const std::string& name) { *current = name; };
    r.keep_going = [current, blocks, kill] {
      if (*current != "big.htz" || ++*blocks < 3) return true;
      if (kill) _exit(0);
      return false;
    };
    return r;
  }
  // The files below the home that no manifest line accounts for as a
  // temporary file: none may be left.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> temps;
    for (const auto& name : FilesBelow(home.Path()))
      if (name.back() == '~') temps.push_back(name);
    return temps;
  }
};

}  // namespace

TEST(InstallRecovery, AStoppedOrKilledInstallIsFinishedOrRemoved) {
  for (bool killed : {false, true}) {
    for (bool finish : {true, false}) {
      SCOPED_TRACE(std::string(killed ? "killed" : "stopped") + (finish ? ", then finished" : ", then removed"));
      BigSetup b;
      const TSetupList list = ReadSetupList(b.setup);
      TInstallResult result;
      if (killed) {
        // The install dies in the middle of a copy, as under SIGKILL: nothing
        // of the install runs after it.
        const pid_t child = fork();
        if (child == 0) {
          TInstallResult r;
          try {
            InstallSetup(list, b.StoppedInTheMiddle(true), r);
          } catch (...) {
          }
          _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Its temporary file is there, and named in the manifest.
        const std::vector<std::string> temps = b.TempFiles();
        ASSERT_EQ(temps.size(), 1u) << testing::PrintToString(FilesBelow(b.home.Path()));
        TInstallManifest m;
        std::vector<std::string> unknown;
        ASSERT_TRUE(ReadInstallManifest(b.Folder(), m, unknown));
        EXPECT_NE(std::find(m.temps.begin(), m.temps.end(), ExtractFileName(temps[0])), m.temps.end())
            << temps[0] << " is not named";
      } else {
        EXPECT_THROW(InstallSetup(list, b.StoppedInTheMiddle(false), result), EInstallStopped);
        EXPECT_EQ(b.TempFiles(), std::vector<std::string>{});
        TInstallManifest m;
        std::vector<std::string> unknown;
        ASSERT_TRUE(ReadInstallManifest(b.Folder(), m, unknown));
        EXPECT_EQ(NamesOf(m.files), std::vector<std::string>{"fvviewer"});
        EXPECT_TRUE(m.temps.empty());
      }
      EXPECT_FALSE(fs::exists(b.Folder() + "/big.htz"));

      if (finish) {
        ASSERT_TRUE(InstallSetup(list, b.Request(), result)) << "installing the same setup again";
        EXPECT_EQ(result.folder, b.Folder());
        EXPECT_TRUE(ReadFile(b.Folder() + "/big.htz") == ReadFile(b.pub));
        EXPECT_EQ(b.TempFiles(), std::vector<std::string>{});
        EXPECT_TRUE(result.manifest.temps.empty());
      }
      TUninstallReport report = UninstallFolder(b.Folder(), b.xdg, kPublicationLaunchers);
      EXPECT_TRUE(report.had_manifest);
      EXPECT_EQ(report.failed, std::vector<std::string>{});
      EXPECT_EQ(report.kept, std::vector<std::string>{});
      for (const auto& name : FilesBelow(b.home.Path()))
        EXPECT_TRUE(name.back() == '/' || name.rfind("Downloads/", 0) == 0) << name << " is left";
    }
  }
}

// An install asks whether to go on from its first read on: while it reads
// the publications for the setup's identity, before anything is written,
// so that Cancel or a signal then leaves nothing; and while it expands a
// compressed viewer, before the viewer's file is made.
TEST(InstallRecovery, AnInstallAsksToGoOnFromItsFirstRead) {
  BigSetup b;
  TInstallRequest request = b.Request();
  int asked = 0;
  request.keep_going = [&asked] {
    ++asked;
    return false;
  };
  TInstallResult result;
  EXPECT_THROW(InstallSetup(ReadSetupList(b.setup), request, result), EInstallStopped);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(fs::exists(b.xdg.data_home));

  SetupFixture f(false);
  ASSERT_TRUE(fs::exists(f.setup + "/" + kViewerArchiveFile));
  request.setup_folder = f.setup;
  request.xdg = f.xdg;
  // Asked first, once the install folder is there, while the viewer is
  // expanded: its file is not made yet.
  std::vector<std::string> there;
  request.keep_going = [&] {
    there = FilesBelow(f.xdg.data_home + "/fvbooks/Garden Book");
    return there.empty();
  };
  EXPECT_THROW(InstallSetup(ReadSetupList(f.setup), request, result), EInstallStopped);
  EXPECT_EQ(there, std::vector<std::string>{kInstallManifestFile});
}

// An install that fails while it runs (a full disk: the file size limit
// stands for it) takes away what it wrote, its manifest and the folders it
// made included, wherever it failed: at the manifest, at the viewer (the
// first file) or at the publication after the viewer was placed. A folder
// of the user's it installed into keeps the user's file, and nothing else.
TEST(InstallRecovery, AFailedInstallLeavesNothing) {
  struct Case {
    const char* what;
    rlim_t limit;
    bool users_folder;
    const char* message;
  };
  const Case cases[] = {
      {"the manifest", 100, false, "fvinstall.manifest"},
      {"the viewer", 10000, false, "/fvviewer\": "},
      {"the publication", 100000, false, "/big.htz\": "},
      {"the publication, into the user's folder", 100000, true, "/big.htz\": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BigSetup b;
    if (c.users_folder) WriteFile(b.Folder() + "/notes.txt", "the user's");
    const std::vector<std::string> before = FilesBelow(b.home.Path());
    const TSetupList list = ReadSetupList(b.setup);
    TInstallRequest request = b.Request();
    request.confirm_existing = [](const std::string&) { return true; };
    const TProgramRun run = RunUnderFileSizeLimit(c.limit, [&](std::string& out) {
      TInstallResult result;
      try {
        InstallSetup(list, request, result);
      } catch (const std::exception& e) {
        out = e.what();
        return 1;
      }
      return 0;
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("could not all be taken away"), std::string::npos) << run.out;
    EXPECT_EQ(FilesBelow(b.home.Path()), before);
  }
}

// Over an earlier install of the same setup, a failed install leaves that
// install as it was: its files, and a manifest the uninstaller takes it
// all away with.
TEST(InstallRecovery, AFailedInstallOverTheSameSetupKeepsIt) {
  BigSetup b;
  const TSetupList list = ReadSetupList(b.setup);
  TInstallResult result;
  ASSERT_TRUE(InstallSetup(list, b.Request(), result));
  const TInstallRequest request = b.Request();
  const TProgramRun run = RunUnderFileSizeLimit(100000, [&](std::string&) {
    TInstallResult again;
    try {
      InstallSetup(list, request, again);
    } catch (const EInstallError&) {
      return 1;
    }
    return 0;
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(ReadFile(b.Folder() + "/big.htz") == ReadFile(b.pub));
  EXPECT_EQ(b.TempFiles(), std::vector<std::string>{});
  const TUninstallReport report = UninstallFolder(b.Folder(), b.xdg, kPublicationLaunchers);
  EXPECT_EQ(report.failed, std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(b.xdg.data_home + "/fvbooks"));
}
