// Runs the built pubtool on copies of the sample publication: a new
// project as New makes it, a compile whose members read back as the files,
// the fixed answers to the core's questions and the exit statuses.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "publication/scramble.h"
#include "platform/core/paths.h"
#include "platform/core/string_list.h"
#include "tests/support/archive_reading.h"
#include "tests/support/debug_sections.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using RunResult = TProgramRun;

RunResult RunPubtool(const std::vector<std::string>& args) { return RunProgram(FV_PUBTOOL, args); }

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
    lines.push_back(text.substr(start, pos - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A copy of samples/garden in a fresh temporary folder whose own name has
// capitals, as a checkout may have.
class PubtoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pub_ = root_ / "Garden";
    fs::copy(fs::path(FV_SOURCE_DIR) / "samples" / "garden", pub_, fs::copy_options::recursive);
    project_ = (root_ / "garden.pub").string();
    target_ = (root_ / "garden.htz").string();
    stored_ = StoredPath(pub_.string()) + "\\";
  }
  TestTempDir tmp_{"fvpubtool"};
  const fs::path root_ = tmp_.Path();
  fs::path pub_;
  std::string project_, target_, stored_;
};

// The sample's outline as New reads it: root files with the home page moved
// first, then each folder with its files one tab deeper.
const std::vector<std::string> kSampleOutline = {
    "index.htm", "frames.htm", "about.htm", "nav.htm", "order.htm",
    "images", "\tgarden.jpg", "\tleaf.png", "\tpot.bmp", "\tsun.gif",
    "pages", "\tautumn.htm", "\tspring.htm", "\tsummer.htm", "\twinter.htm",
    "\ttools", "\t\tspade.htm", "\t\twatering.htm",
    "plants", "\therbs.htm", "\tvegetables.htm",
    "sounds", "\tbirds.wav",
};

TEST_F(PubtoolTest, NewWritesTheDefaultsAndTheOutline) {
  RunResult r = RunPubtool({"new", (pub_ / "index.htm").string(), project_});
  ASSERT_EQ(r.status, 0) << r.out;
  std::string text = ReadFile(project_);
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  std::vector<std::string> lines = SplitCrLf(text);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[DIR]");
  EXPECT_EQ(lines[1], stored_);
  auto files = std::find(lines.begin(), lines.end(), "[FILES]");
  ASSERT_NE(files, lines.end());
  EXPECT_EQ(std::vector<std::string>(files + 1, lines.end()), kSampleOutline);
  std::vector<std::string> settings(lines.begin() + 2, files);
  const std::vector<std::string> expected = {
      "[OPENBUT]", "ON", "[PRINTBUT]", "ON", "[COPYBTN]", "ON", "[SHOWURL]", "ON", "[STATUS]", "ON",
      "[MENU]", "ON", "[VGA]", "OFF", "[TOOLBAR]", "ON", "[TITLE]", "", "[WELCOME]", "Welcome to FVViewer 2.0",
      "[GROUP]", "", "[ICON]", "", "[PATH]", "", "[INI_FILE]", "fvviewer.ini", "[SPEECH]", "", "[ICONFILE]", "",
      "[LANGUAGE]", "EN", "[SEARCH]", "FULL", "[SEARCHMETHOD]", "T", "[FONTCOLOR]", "clBtnText",
      "[LINKCOLOR]", "clBlue", "[BACKCOLOR]", "clBtnFace", "[FONTSIZE]", "$0000000C",
      "[FONTNAME]", "Times New Roman", "[HOME]", stored_.substr(2) + "index.htm", "[ENCRYPT]", "1"};
  EXPECT_EQ(settings, expected);
}

TEST_F(PubtoolTest, CompiledSampleReadsBack) {
  ASSERT_EQ(RunPubtool({"new", (pub_ / "index.htm").string(), project_}).status, 0);
  RunResult r = RunPubtool({"compile", project_, target_});
  ASSERT_EQ(r.status, 0) << r.out;
  // The viewer question is answered No and nothing is started.
  EXPECT_NE(r.out.find("Successful compilation."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[No]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("not started"), std::string::npos) << r.out;

  std::vector<std::string> names = ArchiveMemberNames(target_);
  std::string prefix = stored_.substr(2);
  // Non-page files first, the last of the outline first; pages in outline order.
  const std::vector<std::string> expected = {
      "sounds\\birds.wav", "images\\sun.gif", "images\\pot.bmp", "images\\leaf.png", "images\\garden.jpg",
      "config.ttt", "index.htm", "frames.htm", "about.htm", "nav.htm", "order.htm",
      "pages\\autumn.htm", "pages\\spring.htm", "pages\\summer.htm", "pages\\winter.htm",
      "pages\\tools\\spade.htm", "pages\\tools\\watering.htm", "plants\\herbs.htm", "plants\\vegetables.htm",
      "filelist.ttt"};
  ASSERT_EQ(names.size(), expected.size());
  for (size_t i = 0; i < names.size(); ++i) {
    bool special = expected[i] == "config.ttt" || expected[i] == "filelist.ttt";
    SCOPED_TRACE(names[i]);
    if (special) {
      EXPECT_EQ(names[i], expected[i]);
      continue;
    }
    ASSERT_EQ(names[i], prefix + expected[i]);
    std::string rel = expected[i];
    std::replace(rel.begin(), rel.end(), '\\', '/');
    EXPECT_EQ(ExpandMember(target_, names[i]), ReadFile(pub_ / rel));
  }
  TMemoryStream config(ExpandMember(target_, "config.ttt"));
  descrambleStream(config);
  std::vector<std::string> settings = SplitCrLf(config.ToString());
  ASSERT_GE(settings.size(), 3u);
  EXPECT_EQ(settings[1], stored_);
  EXPECT_EQ(std::vector<std::string>(settings.end() - 3, settings.end()),
            (std::vector<std::string>{"[COMPRESSION]", "1", "[FILES]"}));
  std::vector<std::string> listed = SplitCrLf(ExpandMember(target_, "filelist.ttt"));
  EXPECT_EQ(listed, std::vector<std::string>(names.begin(), names.end() - 1));
}

// The sample's META keywords make a keyword index once the project asks
// for keyword search.
TEST_F(PubtoolTest, KeywordSearchIndexesTheSample) {
  ASSERT_EQ(RunPubtool({"new", (pub_ / "index.htm").string(), project_}).status, 0);
  std::string text = ReadFile(project_);
  size_t at = text.find("[SEARCH]\r\nFULL\r\n");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 16, "[SEARCH]\r\nBOTH\r\n");
  std::ofstream(project_, std::ios::binary) << text;
  RunResult r = RunPubtool({"compile", project_, target_});
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> names = ArchiveMemberNames(target_);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
            (std::vector<std::string>{"index.ttt", "indexPal.ttt", "filelist.ttt"}));
  std::string words = ExpandMember(target_, "indexPal.ttt");
  for (const char* w : {"garden", "herbs", "spade", "seeds", "compost"})
    EXPECT_NE(words.find(w), std::string::npos) << w;
}

// The committed pictures, sound and video are what the generator makes.
TEST_F(PubtoolTest, SampleMediaMatchTheGenerator) {
  if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not installed";
  fs::path out = root_ / "media";
  std::string cmd = "python3 '" + std::string(FV_SOURCE_DIR) + "/tools/make-sample-media.py' '" +
                    (out / "garden").string() + "' '" + (out / "video").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const fs::path sample = fs::path(FV_SOURCE_DIR) / "samples";
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), out);
    SCOPED_TRACE(rel.string());
    EXPECT_EQ(ReadFile(e.path()), ReadFile(sample / rel));
    ++compared;
  }
  EXPECT_EQ(compared, 6);
}

TEST_F(PubtoolTest, MissingFileAnswers) {
  ASSERT_EQ(RunPubtool({"new", (pub_ / "index.htm").string(), project_}).status, 0);
  // A good publication compiled before the page went away.
  ASSERT_EQ(RunPubtool({"compile", project_, target_}).status, 0);
  const std::string good = ReadFile(target_);
  fs::remove(pub_ / "pages" / "summer.htm");
  std::string missing = stored_ + "pages\\summer.htm";

  // Default No: the compile stops at the missing file and leaves the good
  // publication byte for byte, with no temporary file beside it.
  RunResult no = RunPubtool({"compile", project_, target_});
  EXPECT_EQ(no.status, 3) << no.out;
  EXPECT_EQ(ReadFile(target_), good);
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(root_)) beside.push_back(e.path().filename().string());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"Garden", "garden.htz", "garden.pub"}));
  // The question names the file by its Linux path.
  const std::string shown = (pub_ / "pages" / "summer.htm").string();
  EXPECT_NE(no.out.find("Error: File: " + shown + " not found.\n  Do you want continue the compilation? [No]"),
            std::string::npos)
      << no.out;
  EXPECT_NE(no.out.find("Information: Cancelled process!"), std::string::npos) << no.out;
  EXPECT_EQ(no.out.find("Successful compilation."), std::string::npos) << no.out;

  // --yes: the file is left out, the rest compiles, the viewer is not started.
  RunResult yes = RunPubtool({"--yes", "compile", project_, target_});
  ASSERT_EQ(yes.status, 0) << yes.out;
  EXPECT_NE(yes.out.find("(not started: fvviewer " + target_ + " FV)"), std::string::npos) << yes.out;
  std::vector<std::string> names = ArchiveMemberNames(target_);
  EXPECT_EQ(std::count(names.begin(), names.end(), missing.substr(2)), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), stored_.substr(2) + "pages\\winter.htm"), 1);
}

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A compile stopped by a stop signal leaves no temporary file beside its
// target and pubtool ends by that signal; so does a signal that ends the
// program at once (SIGUSR1: the file goes from the signal handler), and two
// stop signals at once.
TEST_F(PubtoolTest, AStopSignalLeavesNothingBesideTheTarget) {
  // A bitmap that takes seconds to code keeps the compile busy.
  {
    static const char* words[] = {"garden ", "spring ", "roses ", "the ", "and ", "bloom "};
    std::string text;
    for (uint32_t x = 1; text.size() < (24u << 20); x = x * 1103515245u + 12345u) text += words[(x >> 16) % 6];
    std::ofstream(pub_ / "images" / "big.bmp", std::ios::binary) << text;
  }
  ASSERT_EQ(RunPubtool({"new", (pub_ / "index.htm").string(), project_}).status, 0);
  const std::vector<std::vector<int>> cases = {{SIGINT}, {SIGTERM}, {SIGHUP}, {SIGUSR1}, {SIGTERM, SIGINT}};
  for (const std::vector<int>& signals : cases) {
    SCOPED_TRACE(signals.size() == 1 ? strsignal(signals[0]) : "two signals at once");
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl(FV_PUBTOOL, FV_PUBTOOL, "compile", project_.c_str(), target_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    // The archive is being written once its hidden file is there.
    bool writing = false;
    for (int i = 0; i < 3000 && !writing; ++i) {
      for (const std::string& name : FolderNames(root_))
        if (name.rfind(".garden.htz.", 0) == 0) writing = true;
      if (!writing) usleep(10000);
    }
    EXPECT_TRUE(writing);
    if (signals.size() > 1) kill(pid, SIGSTOP);
    for (int sig : signals) kill(pid, sig);
    if (signals.size() > 1) kill(pid, SIGCONT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_NE(std::find(signals.begin(), signals.end(), WTERMSIG(status)), signals.end()) << WTERMSIG(status);
    EXPECT_EQ(FolderNames(root_), (std::vector<std::string>{"Garden", "garden.pub"}));
  }
}

// A fifo in the publication folder, listed by new, is named and refused by
// the compile at once (as the authoring window says it), and nothing is
// left beside the target.
TEST_F(PubtoolTest, AFifoInTheFolderIsRefusedAtOnce) {
  const fs::path fifo = pub_ / "pages" / "news.htm";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(RunPubtool({"new", (pub_ / "index.htm").string(), project_}).status, 0);
  RunResult r = RunPubtool({"compile", project_, target_});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Error: The file " + fifo.string() + " is a fifo, not a file: a publication cannot hold it."),
            std::string::npos)
      << r.out;
  EXPECT_EQ(FolderNames(root_), (std::vector<std::string>{"Garden", "garden.pub"}));
}

TEST_F(PubtoolTest, VerboseCompileAndTargetNamedAsTheCompileDialogNamesIt) {
  ASSERT_EQ(RunPubtool({"new", (pub_ / "index.htm").string(), project_}).status, 0);
  RunResult r = RunPubtool({"--verbose", "compile", project_, (root_ / "my garden").string()});
  ASSERT_EQ(r.status, 0) << r.out;
  // --verbose shows the progress text of every file (18 files in all).
  EXPECT_NE(r.out.find("File 1 of 18\n  Please wait\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("File 18 of 18\n  Please wait\n"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(root_ / "my_garden.htz"));
  EXPECT_FALSE(fs::exists(root_ / "my garden"));
}

TEST_F(PubtoolTest, BadArgumentsAndFiles) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const std::string home = (pub_ / "index.htm").string();
  const std::vector<Case> cases = {
      {{}, 2, "usage: pubtool"},
      {{"new", home}, 2, "usage: pubtool"},
      {{"--maybe", "new", home, project_}, 2, "usage: pubtool"},
      {{"new", (pub_ / "images" / "sun.gif").string(), project_}, 2, "must be an .htm or .html file"},
      {{"new", (pub_ / "gone.htm").string(), project_}, 1, "not found."},
      {{"compile", (root_ / "none.pub").string(), target_}, 1, "Error: "},
      {{"compile", home, target_}, 1, "not a publication project"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    RunResult r = RunPubtool(c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(project_));
  EXPECT_FALSE(fs::exists(target_));
}

}  // namespace

// A project whose settings name what the setup needs, and fake programs.
class PubtoolSetupTest : public PubtoolTest {
 protected:
  void SetUp() override {
    PubtoolTest::SetUp();
    ASSERT_EQ(RunPubtool({"new", (pub_ / "index.htm").string(), project_}).status, 0);
    std::string text = ReadFile(project_);
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"[TITLE]", "The Garden"}, {"[GROUP]", "Books"}, {"[ICON]", "Garden"}, {"[SPEECH]", "Garden setup"}}) {
      size_t at = text.find(key + "\r\n\r\n");
      ASSERT_NE(at, std::string::npos) << key;
      text.replace(at, key.size() + 4, key + "\r\n" + value + "\r\n");
    }
    std::ofstream(project_, std::ios::binary) << text;
    programs_ = root_ / "programs";
    fs::create_directories(programs_);
    std::ofstream(programs_ / "fvviewer", std::ios::binary) << std::string(5000, 'v');
    std::ofstream(programs_ / "fvsetup", std::ios::binary) << std::string(700, 's');
  }
  fs::path programs_;
};

TEST_F(PubtoolSetupTest, OneFolderAndSeveralDisks) {
  std::string folder = (root_ / "setup").string();
  RunResult r = RunPubtool({"setup", project_, folder, "--programs", programs_.string()});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("The process successfully completed!"), std::string::npos) << r.out;
  std::vector<std::string> lines = SplitCrLf(ReadFile(fs::path(folder) / "Book.ini"));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{"Books", "Garden", "", "Garden setup", "The Garden", "EN"}));
  EXPECT_EQ(lines[6], "garden.htz");
  EXPECT_EQ(lines[7], std::to_string(fs::file_size(fs::path(folder) / "garden.htz")));
  EXPECT_EQ(ReadFile(fs::path(folder) / "fvviewer"), std::string(5000, 'v'));
  EXPECT_TRUE(fs::exists(fs::path(folder) / "fvsetup"));

  // The same folder again: the question is answered No, then Yes.
  r = RunPubtool({"setup", project_, folder, "--programs", programs_.string()});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("is not empty. These files in it will be replaced:"), std::string::npos) << r.out;
  r = RunPubtool({"setup", project_, folder, "--programs", programs_.string(), "--yes"});
  EXPECT_EQ(r.status, 0) << r.out;

  // Several disks of 13,000 bytes: the pieces join back into the publication.
  std::string disks = (root_ / "disks").string();
  r = RunPubtool({"setup", project_, disks, "--disk-size", "13000", "--programs", programs_.string()});
  ASSERT_EQ(r.status, 0) << r.out;
  // As the window, it says the smallest disk size that works, and why.
  EXPECT_NE(r.out.find("Information: Choose disks of at least "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" bytes: the first disk holds the setup program and FVViewer."), std::string::npos) << r.out;
  std::string joined;
  int n = 0;
  for (int d = 1;; ++d) {
    std::string nn = (d < 10 ? "0" : "") + std::to_string(d);
    fs::path piece = fs::path(disks) / ("Disk_" + nn) / ("Book" + nn + ".dat");
    if (!fs::exists(piece)) break;
    joined += ReadFile(piece);
    n = d;
  }
  EXPECT_GE(n, 2);
  EXPECT_TRUE(joined == ReadFile(fs::path(folder) / "garden.htz")) << joined.size();
  EXPECT_TRUE(fs::exists(fs::path(disks) / "Disk_01" / "fvviewer.dat"));
  EXPECT_TRUE(fs::exists(fs::path(disks) / "Disk_01" / "Books.ini"));
}

// A setup folder made with the programs of this build (pubtool's own
// folder): the viewer and the installer in it carry no debug information,
// and the build's own files keep theirs.
TEST_F(PubtoolSetupTest, ProgramsOfThisBuildGoWithoutDebugInformation) {
  const fs::path built = fs::path(FV_PUBTOOL).parent_path();
  if (!fs::exists(built / "fvviewer") || !fs::exists(built / "fvsetup")) GTEST_SKIP() << "no programs built";
  if (!fvtest::HaveBinutils()) GTEST_SKIP() << "readelf and objcopy are needed";
  bool ok = false;
  const size_t built_debug = fvtest::DebugSections((built / "fvviewer").string(), ok).size();
  const std::string folder = (root_ / "setup").string();
  RunResult r = RunPubtool({"setup", project_, folder});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* name : {"fvviewer", "fvsetup"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fvtest::DebugSections((fs::path(folder) / name).string(), ok).empty());
    EXPECT_TRUE(ok);
    EXPECT_LE(fs::file_size(fs::path(folder) / name), fs::file_size(built / name));
  }
  EXPECT_EQ(fvtest::DebugSections((built / "fvviewer").string(), ok).size(), built_debug);
}
