// Runs the built fvsetup in its scripted mode (--yes) on setup folders made
// by the setup builder, with a temporary home.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "installer/core/uninstaller.h"
#include "tests/installer/core/installer_fixture.h"
#include "tests/support/run_program.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

// Runs program with args in dir, HOME set to home and the XDG folders unset.
TProgramRun RunInHome(const std::string& program, const std::vector<std::string>& args, const std::string& home,
                      const std::string& dir) {
  return RunProgram(program, args, [&] {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  });
}

}  // namespace

TEST(FvsetupProgram, ScriptedInstallOfBothLayouts) {
  for (bool split : {false, true}) {
    SetupFixture f(split);
    ASSERT_EQ(f.result, TSetupResult::Done);
    TProgramRun r = RunInHome(FV_FVSETUP, {"--yes", f.setup}, f.home.Path(), f.src.Path());
    ASSERT_EQ(r.status, 0) << r.out;
    // The publication's language (SP) speaks.
    EXPECT_NE(r.out.find("La instalación ha terminado."), std::string::npos) << r.out;
    const std::string folder = f.home.Path() + ".local/share/fvbooks/Garden Book";
    EXPECT_TRUE(ReadFile(folder + "/garden.htz") == ReadFile(f.pubs[0]));
    EXPECT_TRUE(ReadFile(folder + "/notes.htz") == ReadFile(f.pubs[1]));
    EXPECT_EQ(ReadFile(folder + "/garden.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(fs::exists(folder + "/" + kInstallManifestFile));
    auto keys = ReadDesktopEntry(ReadFile(f.home.Path() + ".local/share/applications/fvbook-garden-book-1.desktop"));
    EXPECT_EQ(keys["Icon"], folder + "/garden.png");
    EXPECT_EQ(ExecArguments(keys["Exec"]), (std::vector<std::string>{folder + "/fvviewer", folder + "/garden.htz"}));
    // Removed again, nothing of it is left in the home, not even the
    // folders it made.
    r = RunInHome(FV_FVSETUP, {"--remove", folder}, f.home.Path(), f.src.Path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(FilesBelow(f.home.Path()), std::vector<std::string>{});
  }
}

TEST(FvsetupProgram, InstallsTheFolderItLiesIn) {
  SetupFixture f(false);
  ASSERT_EQ(f.result, TSetupResult::Done);
  fs::copy_file(FV_FVSETUP, f.setup + "/fvsetup", fs::copy_options::overwrite_existing);
  TProgramRun r = RunInHome(f.setup + "/fvsetup", {"--yes"}, f.home.Path(), f.src.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string folder = f.home.Path() + ".local/share/fvbooks/Garden Book";
  EXPECT_TRUE(ReadFile(folder + "/garden.htz") == ReadFile(f.pubs[0]));
  // The installer comes along, and takes the install away again from
  // there: what the manifest names, not the reader's own file.
  ASSERT_TRUE(fs::exists(folder + "/fvsetup"));
  std::ofstream(folder + "/my notes.txt") << "mine";
  r = RunInHome(folder + "/fvsetup", {"--remove"}, f.home.Path(), f.src.Path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(fs::exists(folder + "/garden.htz"));
  EXPECT_FALSE(fs::exists(folder + "/fvviewer"));
  EXPECT_FALSE(fs::exists(folder + "/fvsetup"));
  EXPECT_FALSE(fs::exists(f.home.Path() + ".local/share/applications/fvbook-garden-book-1.desktop"));
  EXPECT_EQ(ReadFile(folder + "/my notes.txt"), "mine");
  r = RunInHome(FV_FVSETUP, {"--remove", folder}, f.home.Path(), f.src.Path());
  EXPECT_EQ(r.status, 1) << "no manifest any more";
  EXPECT_NE(r.out.find("nothing is removed"), std::string::npos) << r.out;
  // A folder without a line list is refused.
  r = RunInHome(FV_FVSETUP, {"--yes", f.src.Path()}, f.home.Path(), f.src.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("no setup list"), std::string::npos) << r.out;
}

// A setup folder that names the install manifest as a publication is
// refused, and a second install whose folder name gives the same launcher
// name gets launchers of its own: the reader's own launchers and the first
// install's stay as they were through every install and removal.
TEST(FvsetupProgram, ThePlantedManifestAndSharedLauncherNamesLeaveTheReadersLaunchers) {
  SetupFixture f(false);
  ASSERT_EQ(f.result, TSetupResult::Done);
  const std::string home = f.home.Path();
  const std::string apps = home + ".local/share/applications/";
  const std::string menus = home + ".config/menus/applications-merged/";
  WriteFile(apps + "user-own.desktop", "[Desktop Entry]\nName=Mine\n");
  WriteFile(menus + "user.menu", "<Menu/>\n");
  TProgramRun r = RunInHome(FV_FVSETUP, {"--yes", f.setup}, home, f.src.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string first_folder = home + ".local/share/fvbooks/Garden Book";
  const std::string first_launcher = ReadFile(apps + "fvbook-garden-book-1.desktop");

  // The planted manifest: the list's last publication.
  const std::string planted = std::string(kManifestHeader) + "\nlauncher " + apps + "user-own.desktop\nlauncher " +
                              menus + "user.menu\n";
  WriteFile(f.setup + "/" + kInstallManifestFile, planted);
  std::string list = ReadFile(f.setup + "/Book.ini");
  WriteFile(f.setup + "/Book.ini",
            list + kInstallManifestFile + "\r\n" + std::to_string(planted.size()) + "\r\nManifest\r\n");
  r = RunInHome(FV_FVSETUP, {"--yes", f.setup}, home, f.src.Path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("installer's own"), std::string::npos) << r.out;
  WriteFile(f.setup + "/Book.ini", list);

  // The same setup under a folder name of the same slug.
  std::string other = list;
  other.replace(other.find("Garden Book"), std::string("Garden Book").size(), "garden-book");
  WriteFile(f.setup + "/Book.ini", other);
  r = RunInHome(FV_FVSETUP, {"--yes", f.setup}, home, f.src.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string second_folder = home + ".local/share/fvbooks/garden-book";
  EXPECT_EQ(ReadFile(apps + "fvbook-garden-book-1.desktop"), first_launcher);
  EXPECT_TRUE(fs::exists(apps + "fvbook-garden-book-2-1.desktop"));

  r = RunInHome(FV_FVSETUP, {"--remove", second_folder}, home, f.src.Path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadFile(apps + "fvbook-garden-book-1.desktop"), first_launcher);
  EXPECT_FALSE(fs::exists(apps + "fvbook-garden-book-2-1.desktop"));
  r = RunInHome(FV_FVSETUP, {"--remove", first_folder}, home, f.src.Path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(fs::exists(apps + "fvbook-garden-book-1.desktop"));
  EXPECT_EQ(ReadFile(apps + "user-own.desktop"), "[Desktop Entry]\nName=Mine\n");
  EXPECT_EQ(ReadFile(menus + "user.menu"), "<Menu/>\n");
}

namespace {

// A program started in the background with its output on a pipe.
struct TRunning {
  pid_t pid = -1;
  int out = -1;
  std::string seen;
  // Reads its output until it holds text; false after seconds.
  bool WaitFor(const std::string& text, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (seen.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      ssize_t n = read(out, buf, sizeof buf);
      if (n <= 0) return false;
      seen.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  // Its status once it ended.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    close(out);
    return status;
  }
};

TRunning StartInHome(const std::string& program, const std::vector<std::string>& args, const std::string& home,
                     const std::vector<std::pair<std::string, std::string>>& env) {
  int fds[2];
  TRunning r;
  if (pipe(fds) != 0) return r;
  r.pid = fork();
  if (r.pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  r.out = fds[0];
  return r;
}

}  // namespace

// An install stopped by a signal in the middle of a copy: SIGINT, SIGTERM
// and SIGHUP stop it with no temporary file left and its manifest current;
// SIGKILL leaves its temporary file, named in the manifest. Either way the
// same setup installed again (--yes) finishes it, and --remove takes all of
// it away.
TEST(FvsetupProgram, AnInstallStoppedBySignalIsFinishedOrRemoved) {
  const struct {
    int sig;
    bool finish;
  } cases[] = {{SIGINT, true}, {SIGTERM, false}, {SIGHUP, true}, {SIGKILL, true}, {SIGKILL, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.finish ? ", then --yes" : ", then --remove"));
    authtest::TempDir t;
    const std::string home = t.Path() + "home/";
    const std::string setup = t.Path() + "setup";
    WriteFile(setup + "/fvviewer", PatternBytes(900, 1));
    const std::string pub = MakePub(setup + "/big.htz", {{"PATH", "c:\\books\\big"}}, PatternBytes(1 << 20, 2));
    WriteFile(setup + "/Book.ini", "G\r\nBig\r\nc:\\books\\big\r\nSetup\r\nBig\r\nEN\r\nbig.htz\r\n" +
                                       std::to_string(fs::file_size(pub)) + "\r\nBig\r\n");
    const std::string folder = home + ".local/share/fvbooks/big";
    auto temps = [&home] {
      std::vector<std::string> found;
      for (const auto& name : FilesBelow(home))
        if (name.back() == '~') found.push_back(name);
      return found;
    };

    // Each block of the copy takes 20 ms: the signal comes while the
    // publication is copied.
    TRunning run = StartInHome(FV_FVSETUP, {"--yes", setup}, home, {{"FVSETUP_BLOCK_DELAY_MS", "20"}});
    ASSERT_TRUE(run.WaitFor("big.htz")) << run.seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(kill(run.pid, c.sig), 0);
    const int status = run.Wait();
    EXPECT_FALSE(fs::exists(folder + "/big.htz"));
    TInstallManifest manifest;
    std::vector<std::string> unknown;
    ASSERT_TRUE(ReadInstallManifest(folder, manifest, unknown)) << "the manifest is there";
    if (c.sig == SIGKILL) {
      EXPECT_TRUE(WIFSIGNALED(status));
      const std::vector<std::string> left = temps();
      ASSERT_EQ(left.size(), 1u);
      EXPECT_NE(std::find(manifest.temps.begin(), manifest.temps.end(), ExtractFileName(left[0])),
                manifest.temps.end())
          << left[0] << " is not named";
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
      EXPECT_EQ(temps(), std::vector<std::string>{});
      EXPECT_TRUE(manifest.temps.empty());
    }

    if (c.finish) {
      TProgramRun r = RunInHome(FV_FVSETUP, {"--yes", setup}, home, t.Path());
      ASSERT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(ReadFile(folder + "/big.htz") == ReadFile(pub));
      EXPECT_EQ(temps(), std::vector<std::string>{});
    }
    TProgramRun r = RunInHome(FV_FVSETUP, {"--remove", folder}, home, t.Path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(FilesBelow(home), std::vector<std::string>{});
  }
}
