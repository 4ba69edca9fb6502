// Runs the built fvsetup in its scripted mode (--yes) on setup folders made
// by the setup builder, with a temporary home.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "installer/core/uninstaller.h"
#include "installer_fixture.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

// Result of one run: status is the child's exit code, or -1 when the pipe can't be made or the
// child doesn't exit normally; out holds its standard output and standard error together.
struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs program with args in dir, HOME set to home and the XDG folders unset.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& home,
               const std::string& dir) {
  // One pipe takes both of the child's output streams, so out shows them interleaved in the order
  // they were written.
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    // Exit codes 126 (folder not entered) and 127 (program not started) reach the parent as
    // ordinary statuses, so they show up in status rather than as a signal.
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    // The offscreen Qt platform lets the program run with no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent must close its copy of the write end, or read would never return 0, since a writer
  // would stay open.
  close(fds[1]);
  ProgramRun r;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // The pipe is drained before waiting, so a child with more output than the pipe holds is never
  // left blocked on a write.
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

// Both layouts (split false and true) are installed from the setup folder given as the argument,
// with the source folder as working directory.
TEST(FvsetupProgram, ScriptedInstallOfBothLayouts) {
  for (bool split : {false, true}) {
    SetupFixture f(split);
    ASSERT_EQ(f.result, TSetupResult::Done);
    ProgramRun r = RunProgram(FV_FVSETUP, {"--yes", f.setup}, f.home.Path(), f.src.Path());
    ASSERT_EQ(r.status, 0) << r.out;
    // The publication's language (SP) speaks.
    EXPECT_NE(r.out.find("La instalación ha terminado."), std::string::npos) << r.out;
    const std::string folder = f.home.Path() + ".local/share/Garden Book";
    EXPECT_TRUE(ReadFile(folder + "/garden.htz") == ReadFile(f.pubs[0]));
    EXPECT_TRUE(ReadFile(folder + "/notes.htz") == ReadFile(f.pubs[1]));
    EXPECT_EQ(ReadFile(folder + "/garden.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(fs::exists(folder + "/" + kManifestName));
    auto keys = ReadDesktopEntry(ReadFile(f.home.Path() + ".local/share/applications/fvbook-garden-book-1.desktop"));
    EXPECT_EQ(keys["Icon"], folder + "/garden.png");
    EXPECT_EQ(ExecArguments(keys["Exec"]), (std::vector<std::string>{folder + "/fvviewer", folder + "/garden.htz"}));
  }
}

// A copy of fvsetup placed in the setup folder and run with no folder argument installs that
// folder.
TEST(FvsetupProgram, InstallsTheFolderItLiesIn) {
  SetupFixture f(false);
  ASSERT_EQ(f.result, TSetupResult::Done);
  // overwrite_existing lets the copy succeed even if a file of that name is already there.
  fs::copy_file(FV_FVSETUP, f.setup + "/fvsetup", fs::copy_options::overwrite_existing);
  ProgramRun r = RunProgram(f.setup + "/fvsetup", {"--yes"}, f.home.Path(), f.src.Path());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string folder = f.home.Path() + ".local/share/Garden Book";
  EXPECT_TRUE(ReadFile(folder + "/garden.htz") == ReadFile(f.pubs[0]));
  // And the uninstaller takes it away again.
  TUninstallReport report = UninstallFolder(folder, TXdgFolders{f.home.Path() + ".local/share", f.home.Path() + ".config"});
  EXPECT_TRUE(report.failed.empty());
  EXPECT_FALSE(fs::exists(folder));
  // A folder without a line list is refused.
  r = RunProgram(FV_FVSETUP, {"--yes", f.src.Path()}, f.home.Path(), f.src.Path());
  // The source folder holds no setup list, so the run ends with status 1 and says so.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("no setup list"), std::string::npos) << r.out;
}
