// Runs the built fvsetup in its scripted mode (--yes) on setup folders made
// by the setup builder, with a temporary home.
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "installer/core/uninstaller.h"
#include "tests/installer/core/installer_fixture.h"
#include "tests/support/run_program.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

// Runs program with args in dir, HOME set to home and the XDG folders unset.
// more runs last, in the new process.
TProgramRun RunInHome(const std::string& program, const std::vector<std::string>& args, const std::string& home,
                      const std::string& dir, const std::function<void()>& more = {}) {
  return RunProgram(program, args, [&] {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (more) more();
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

// Onto a full disk (a file size limit stands for it) fvsetup says which
// file it could not write and why, and leaves nothing in the home: not the
// install folder, not its manifest.
TEST(FvsetupProgram, AFailedInstallLeavesNothing) {
  SetupFixture f(false);
  ASSERT_EQ(f.result, TSetupResult::Done);
  const TProgramRun r = RunInHome(FV_FVSETUP, {"--yes", f.setup}, f.home.Path(), f.src.Path(), [] {
    signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit { 3000, 3000 };
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Garden Book/fvviewer\": File too large"), std::string::npos) << r.out;
  EXPECT_EQ(FilesBelow(f.home.Path()), std::vector<std::string>{});
}

// A stop signal ends fvsetup while a message box is up (here the one
// saying the folder holds no setup, before the window's loop runs).
TEST(FvsetupProgram, AStopSignalEndsItWhateverBoxIsUp) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    authtest::TempDir home;
    const pid_t child = fork();
    if (child == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      setenv("HOME", home.Path().c_str(), 1);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      execl(FV_FVSETUP, FV_FVSETUP, (home.Path() + "no-setup-here").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(child, sig);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 100 && done == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      done = waitpid(child, &status, WNOHANG);
    }
    if (done == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "still running 10 s after the signal";
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    }
  }
}

// --remove says why a manifest that is there cannot be read, and removes
// nothing; only a folder without one has no install manifest.
TEST(FvsetupProgram, RemoveSaysWhyAManifestCannotBeRead) {
  struct Case {
    const char* what;
    std::function<void(const std::string& manifest)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a fifo", [](const std::string& m) { ASSERT_EQ(mkfifo(m.c_str(), 0644), 0); }, "it is not a regular file"},
      {"a link to /dev/zero", [](const std::string& m) { fs::create_symlink("/dev/zero", m); },
       "it is a symbolic link"},
      {"3 GB", [](const std::string& m) {
         WriteFile(m, "Folivane install manifest 3\n");
         fs::resize_file(m, uintmax_t{3} << 30);
       },
       "it is larger than 64 MB"},
      {"garbage", [](const std::string& m) { WriteFile(m, PatternBytes(500, 9)); }, "it is not an install manifest"},
      {"a folder", [](const std::string& m) { fs::create_directory(m); }, "it is a folder"},
      {"missing", [](const std::string&) {}, "There is no install manifest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    authtest::TempDir home;
    const std::string folder = home.Path() + "book";
    fs::create_directories(folder);
    WriteFile(folder + "/book.htz", "mine");
    c.make(folder + "/" + kInstallManifestFile);
    const TProgramRun r = RunInHome(FV_FVSETUP, {"--remove", folder}, home.Path(), home.Path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("no install manifest") == std::string::npos, std::string(c.what) != "missing") << r.out;
    EXPECT_EQ(ReadFile(folder + "/book.htz"), "mine");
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

// A run of fvsetup stopped on its way: its wait status and what it printed.
struct TStoppedRun {
  int status = 0;
  std::string out;
};

// Runs "fvsetup --yes setup" with HOME set to home (its standard error
// going to the file errors) and stops it on its way into the install
// folder, whose manifest it writes first. A signal the program catches is
// sent while it waits on its first line of output: the pipe it writes to is
// full when it starts, and the line comes once its manifest is on the disk,
// before the first file. The pipe is emptied after the signal, and the
// program meets the signal at the first block it copies. SIGXFSZ instead
// comes from the system itself: under a limit of file size, the copy that
// crosses it ends the program as SIGKILL would, for nothing catches it.
TStoppedRun RunStopped(const std::string& setup, const std::string& home, const std::string& manifest, int sig,
                       const std::string& errors) {
  TStoppedRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  size_t filled = 0;
  if (sig != SIGXFSZ) {
    const int flags = fcntl(fds[1], F_GETFL);
    fcntl(fds[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, '.');
    for (ssize_t n; (n = write(fds[1], block.data(), block.size())) > 0;) filled += static_cast<size_t>(n);
    fcntl(fds[1], F_SETFL, flags);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (err >= 0) dup2(err, 2);
    close(fds[0]);
    close(fds[1]);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (sig == SIGXFSZ) {
      const rlimit size{256 << 10, 256 << 10}, core{0, 0};
      setrlimit(RLIMIT_FSIZE, &size);
      setrlimit(RLIMIT_CORE, &core);
    }
    const std::string program = FV_FVSETUP;
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--yes"),
                            const_cast<char*>(setup.c_str()), nullptr};
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  if (sig != SIGXFSZ) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(manifest) && std::chrono::steady_clock::now() < end && waitpid(pid, nullptr, WNOHANG) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, sig);
  }
  char buf[65536];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) run.out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  run.out.erase(0, std::min(filled, run.out.size()));
  waitpid(pid, &run.status, 0);
  return run;
}

}  // namespace

// An install stopped in the middle of a copy: SIGINT, SIGTERM and SIGHUP
// stop it with no temporary file left and its manifest current; a signal
// that ends it outright leaves its temporary file, named in the manifest.
// Either way the same setup installed again (--yes) finishes it, and
// --remove takes all of it away.
TEST(FvsetupProgram, AnInstallStoppedBySignalIsFinishedOrRemoved) {
  const struct {
    int sig;
    bool finish;
  } cases[] = {{SIGINT, true}, {SIGTERM, false}, {SIGHUP, true}, {SIGXFSZ, true}, {SIGXFSZ, false}};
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

    const TStoppedRun run =
        RunStopped(setup, home, folder + "/" + kInstallManifestFile, c.sig, t.Path() + "errors.txt");
    const int status = run.status;
    EXPECT_FALSE(fs::exists(folder + "/big.htz"));
    TInstallManifest manifest;
    std::vector<std::string> unknown;
    ASSERT_TRUE(ReadInstallManifest(folder, manifest, unknown)) << "the manifest is there";
    if (c.sig == SIGXFSZ) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
      const std::vector<std::string> left = temps();
      ASSERT_EQ(left.size(), 1u);
      EXPECT_NE(std::find(manifest.temps.begin(), manifest.temps.end(), ExtractFileName(left[0])),
                manifest.temps.end())
          << left[0] << " is not named";
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ReadFile(t.Path() + "errors.txt");
      EXPECT_NE(run.out.find("The installation was stopped."), std::string::npos) << run.out;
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
