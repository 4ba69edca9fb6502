#include "authoring/core/setup_builder.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>

#include "authoring/core/general.h"
#include "authoring/core/picture_files.h"
#include "authoring/core/string_table.h"
#include "platform/core/text.h"
#include "publication/scramble.h"
#include "test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/debug_sections.h"

using namespace authtest;
namespace fs = std::filesystem;

namespace {

using Settings = std::map<std::string, std::string>;

// Bytes that do not compress, so that sizes stay predictable.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

// A compiled publication: the scrambled settings list and one page holding
// payload, both stored; extra members (name, bytes) follow.
std::string MakePub(const std::string& path, const Settings& settings, const std::string& payload,
                    const std::vector<std::pair<std::string, std::string>>& extra = {}) {
  std::string text;
  for (const auto& [k, v] : settings) text += "[" + k + "]\r\n" + v + "\r\n";
  TMemoryStream config(text);
  scrambleStream(config);
  fs::create_directories(fs::path(path).parent_path());
  TArchiver ar;
  ar.Key = kSystemKey;
  ar.CompressStreamToArchive(path, config, cmNone, "config.ttt");
  TMemoryStream page(payload);
  ar.CompressStreamToArchive(path, page, cmNone, "\\index.htm");
  for (const auto& [name, bytes] : extra) {
    TMemoryStream m(bytes);
    ar.CompressStreamToArchive(path, m, cmNone, name);
  }
  return path;
}

Settings FullSettings(const std::string& title) {
  return {{"GROUP", "Garden Books"}, {"ICON", "Garden"},       {"PATH", "c:\\books\\garden"},
          {"SPEECH", "Garden setup"}, {"TITLE", title},          {"LANGUAGE", "EN"}};
}

std::vector<std::string> Tree(const std::string& dir) {
  std::vector<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.push_back(fs::relative(e.path(), dir).string() + (e.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

// A source folder with the two program files and an output folder.
struct Fixture {
  TempDir src, out;
  TArchiver ar;
  ScriptedHost host;
  TSetupBuilder builder{ar, host};
  std::string chosen;

  explicit Fixture(size_t viewer_size = 1900, size_t installer_size = 300) {
    ar.Key = kSystemKey;
    WriteFile(src.Path() + "bin/fvviewer", RandomBytes(viewer_size, 1));
    WriteFile(src.Path() + "bin/fvsetup", RandomBytes(installer_size, 2));
    builder.ViewerSource = src.Path() + "bin/fvviewer";
    builder.InstallerSource = src.Path() + "bin/fvsetup";
    chosen = out.Path() + "setup";
    builder.ChooseFolder = [this](std::string& folder) {
      folder = chosen;
      return true;
    };
  }
  std::string Setup(const std::string& rel = "") const { return chosen + "/" + rel; }
};

}  // namespace

TEST(SetupBuilder, LineListBytes) {
  TSetupPubSettings first;
  first.group = "G";
  first.icon = "I";
  first.path = "c:\\p";
  first.speech = "S";
  first.title = "T";
  first.language = "ES";
  std::string bytes = setupLineList(first, {{"a.htz", 1000, "Alpha"}, {"b.htz", 77, ""}, {"c.htz", 0, "Gamma"}});
  EXPECT_EQ(bytes,
            "G\r\nI\r\nc:\\p\r\nS\r\nT\r\nES\r\na.htz\r\n1000\r\nAlpha\r\nb.htz\r\n77\r\nUntitled1\r\n"
            "c.htz\r\n0\r\nGamma\r\n");
}

TEST(SetupBuilder, DiskSizeRules) {
  const std::pair<const char*, int64_t> ok[] = {
      {"720000", 719000}, {"720000 bytes", 719000}, {"  1457664 bytes 3.5\"", 1456664}, {"1213952 bytes 5 1/4\"", 1212952}};
  for (const auto& [text, cap] : ok) {
    int64_t c = 0;
    EXPECT_TRUE(parseDiskSize(text, c)) << text;
    EXPECT_EQ(c, cap) << text;
  }
  for (const char* bad : {"", "abc", "12k", "bytes 720000", "99999999999999999999"}) {
    int64_t c = 0;
    EXPECT_FALSE(parseDiskSize(bad, c)) << bad;
  }
  EXPECT_EQ(SetupDiskFolderName(1), "Disk_01");
  EXPECT_EQ(SetupDiskFolderName(100), "Disk_100");
  EXPECT_EQ(SetupPieceName(7), "Book07.dat");

  Fixture f(1900, 300);
  MakePub(f.src.Path() + "a.htz", FullSettings("A"), RandomBytes(5000, 3));
  f.builder.Publications = {f.src.Path() + "a.htz"};
  f.builder.SeveralDisks = true;
  // Fixed: the installer plus 9/19 of the viewer.
  auto sizes = f.builder.ComputeSize();
  EXPECT_EQ(sizes.fixed, 300 + 900);
  EXPECT_EQ(sizes.publications, FileSizeOf(f.src.Path() + "a.htz"));
  f.builder.DiskSizeText = "5000";
  sizes = f.builder.ComputeSize();
  EXPECT_EQ(sizes.total_text, "Total size: " + formatThousands(sizes.total) + ". Disquettes: " +
                                  std::to_string((sizes.total + 3999) / 4000));

  struct Case {
    const char* text;
    bool ok;
    std::string message;
  } cases[] = {
      {"nothing", false, "Invalid disk size"},
      {"9000", false, "You can't specify a disk size than smaller. The minimum size is: 21200"},
      {"10392", true, ""},  // 9392 = fixed 1200 + one block
      {"10391", false, "You can't specify a disk size than smaller. The minimum size is: 21200"},
  };
  for (const auto& c : cases) {
    f.host.messages.clear();
    f.builder.DiskSizeText = c.text;
    int64_t cap = 0;
    EXPECT_EQ(f.builder.CheckDiskSize(cap), c.ok) << c.text;
    if (c.ok) {
      EXPECT_TRUE(f.host.messages.empty());
    } else {
      ASSERT_EQ(f.host.messages.size(), 1u) << c.text;
      EXPECT_EQ(f.host.messages[0].text, c.message);
    }
  }
  // The size the refusal names, and the advice given before a build, is
  // one that is taken.
  EXPECT_EQ(f.builder.MinimumDiskSize(), 21200);
  EXPECT_EQ(f.builder.DiskSizeAdvice(),
            "Choose disks of at least 21200 bytes: the first disk holds the setup program and FVViewer.");
  f.builder.DiskSizeText = std::to_string(f.builder.MinimumDiskSize());
  int64_t cap = 0;
  EXPECT_TRUE(f.builder.CheckDiskSize(cap));
}

TEST(SetupBuilder, SingleFolderFileSetAndBookIni) {
  Fixture f;
  WriteFile(f.src.Path() + "art/garden.ico", TinyIco());
  Settings s1 = FullSettings("The Garden");
  s1["ICONFILE"] = StoredPath(f.src.Path() + "art/garden.ico");
  std::string a = MakePub(f.src.Path() + "pubs/garden.htz", s1, RandomBytes(20000, 4));
  std::string b = MakePub(f.src.Path() + "more/notes.htz", {{"TITLE", ""}}, RandomBytes(3000, 5));
  f.builder.Publications = {a, b};
  ASSERT_EQ(f.builder.Build(), TSetupResult::Done);
  EXPECT_EQ(f.host.Texts(), std::vector<std::string>{"The process successfully completed!"});
  EXPECT_EQ(Tree(f.Setup()), (std::vector<std::string>{"Book.ini", "fvsetup", "fvviewer.dat", "garden.htz",
                                                        "garden.ico", "notes.htz"}));
  EXPECT_EQ(ReadFile(f.Setup("Book.ini")),
            "Garden Books\r\nGarden\r\nc:\\books\\garden\r\nGarden setup\r\nThe Garden\r\nEN\r\n"
            "garden.htz\r\n" + std::to_string(FileSizeOf(a)) + "\r\nThe Garden\r\n"
            "notes.htz\r\n" + std::to_string(FileSizeOf(b)) + "\r\nUntitled1\r\n");
  EXPECT_EQ(ReadFile(f.Setup("garden.htz")), ReadFile(a));
  EXPECT_EQ(ReadFile(f.Setup("notes.htz")), ReadFile(b));
  EXPECT_EQ(ReadFile(f.Setup("garden.ico")), TinyIco());
  EXPECT_EQ(ReadFile(f.Setup("fvsetup")), ReadFile(f.builder.InstallerSource));
  struct stat st;
  ASSERT_EQ(::stat(f.Setup("fvsetup").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  // The compressed viewer is an archive whose one member is the program.
  TMemoryStream viewer;
  f.ar.ExpandStreamFromArchive(f.Setup("fvviewer.dat"), viewer, "fvviewer");
  EXPECT_EQ(viewer.ToString(), ReadFile(f.builder.ViewerSource));
  EXPECT_EQ(f.host.progress_texts.front(), "Copying fvsetup to fvsetup");
  EXPECT_EQ(f.host.progress_texts[1], "Compressing fvviewer to fvviewer");

  // Uncompressed, without the installer; "Several disks" that all fit writes
  // the single layout inside Disk_01.
  Fixture g;
  g.builder.Publications = {a};
  g.builder.IncludeSetup = false;
  g.builder.CompressViewer = false;
  g.builder.DiskSizeText = "100";  // a single folder has no disk size
  ASSERT_EQ(g.builder.Build(), TSetupResult::Done);
  EXPECT_EQ(Tree(g.Setup()), (std::vector<std::string>{"Book.ini", "fvviewer", "garden.htz", "garden.ico"}));
  Fixture h;
  h.builder.Publications = {a, b};
  h.builder.SeveralDisks = true;
  ASSERT_EQ(h.builder.Build(), TSetupResult::Done);
  EXPECT_EQ(Tree(h.Setup()), (std::vector<std::string>{"Disk_01/", "Disk_01/Book.ini", "Disk_01/fvsetup",
                                                        "Disk_01/fvviewer.dat", "Disk_01/garden.htz",
                                                        "Disk_01/garden.ico", "Disk_01/notes.htz"}));
}

TEST(SetupBuilder, SeveralDisksPiecesJoinBackByteForByte) {
  Fixture f;
  WriteFile(f.src.Path() + "i.ico", TinyIco());
  Settings s = FullSettings("First");
  s["ICONFILE"] = f.src.Path() + "i.ico";
  std::vector<std::string> pubs = {MakePub(f.src.Path() + "one.htz", s, RandomBytes(30000, 6)),
                                   MakePub(f.src.Path() + "two.htz", {{"TITLE", "Second"}}, RandomBytes(1000, 7)),
                                   MakePub(f.src.Path() + "three.htz", {{"TITLE", "Third"}}, RandomBytes(50001, 8))};
  f.builder.Publications = pubs;
  f.builder.SeveralDisks = true;
  f.builder.DiskSizeText = "25000 bytes";  // capacity 24000
  ASSERT_EQ(f.builder.Build(), TSetupResult::Done) << testing::PrintToString(f.host.Texts());
  std::string joined, expected;
  int disks = 0;
  for (int d = 1; fs::exists(f.Setup(SetupDiskFolderName(d))); ++d) {
    disks = d;
    std::string dir = f.Setup(SetupDiskFolderName(d)) + "/";
    joined += ReadFile(dir + SetupPieceName(d));
    int64_t used = 0;
    for (const auto& e : fs::directory_iterator(dir)) used += static_cast<int64_t>(e.file_size());
    EXPECT_LE(used, 24000 + 4) << d;  // the icon lies on the last disk too
  }
  for (const auto& p : pubs) expected += ReadFile(p);
  EXPECT_GE(disks, 4);
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(ReadFile(f.Setup(SetupDiskFolderName(disks) + "/one.ico")), TinyIco());
  std::string list = ReadFile(f.Setup("Disk_01/Books.ini"));
  EXPECT_NE(list.find("one.htz\r\n" + std::to_string(FileSizeOf(pubs[0])) + "\r\nFirst\r\ntwo.htz\r\n" +
                      std::to_string(FileSizeOf(pubs[1])) + "\r\nSecond\r\nthree.htz\r\n"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(f.Setup("Disk_01/one.htz")));
  // Every disk but the last is full: it has no room left for a whole block.
  for (int d = 1; d < disks; ++d) {
    int64_t used = 0;
    for (const auto& e : fs::directory_iterator(f.Setup(SetupDiskFolderName(d))))
      used += static_cast<int64_t>(e.file_size());
    EXPECT_GT(used + kSetupBlockSize, 24000) << d;
  }
}

TEST(SetupBuilder, FolderRules) {
  Fixture f;
  std::string a = MakePub(f.src.Path() + "pubs/a.htz", FullSettings("A"), RandomBytes(2000, 9));
  std::string original = ReadFile(a);
  f.builder.Publications = {a};
  // The publication's own folder: copying it onto itself is refused.
  f.chosen = f.src.Path() + "pubs";
  EXPECT_EQ(f.builder.Build(), TSetupResult::Stopped);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "This file would be copied onto itself: " + a + "\rPlease choose another setup folder.");
  EXPECT_EQ(ReadFile(a), original);
  EXPECT_EQ(Tree(f.src.Path() + "pubs"), std::vector<std::string>{"a.htz"});
  // The same for the viewer's own folder.
  f.host.messages.clear();
  f.builder.CompressViewer = false;
  f.chosen = f.src.Path() + "bin";
  EXPECT_EQ(f.builder.Build(), TSetupResult::Stopped);
  EXPECT_EQ(f.host.messages.at(0).text.rfind("This file would be copied onto itself: ", 0), 0u);
  f.builder.CompressViewer = true;

  // An existing Disk_01 stops a several-disk build before anything is written.
  f.host.messages.clear();
  f.chosen = f.out.Path() + "disks";
  WriteFile(f.out.Path() + "disks/Disk_01/old.txt", "old");
  f.builder.SeveralDisks = true;
  EXPECT_EQ(f.builder.Build(), TSetupResult::Stopped);
  EXPECT_EQ(f.host.Texts(), std::vector<std::string>{
      "A folder called Disk_01 already exist. Please delete it before make your set of installation disks."});
  EXPECT_EQ(Tree(f.out.Path() + "disks"), (std::vector<std::string>{"Disk_01/", "Disk_01/old.txt"}));
  f.builder.SeveralDisks = false;

  // A folder that is not empty: one question listing what would be replaced;
  // No leaves it as it was.
  f.host.messages.clear();
  f.chosen = f.out.Path() + "full";
  WriteFile(f.Setup("a.htz"), "older copy");
  WriteFile(f.Setup("Book.ini"), "older list");
  WriteFile(f.Setup("notes.txt"), "mine");
  f.host.answers = {TMsgAnswer::No};
  EXPECT_EQ(f.builder.Build(), TSetupResult::Stopped);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "The folder " + f.Setup() + " is not empty. These files in it will be replaced:"
                                     "\r    Book.ini\r    a.htz\rDo you want to continue?");
  EXPECT_EQ(f.host.messages[0].buttons, TMsgButtons::YesNo);
  EXPECT_EQ(ReadFile(f.Setup("a.htz")), "older copy");
  f.host.messages.clear();
  f.host.answers = {TMsgAnswer::Yes};
  EXPECT_EQ(f.builder.Build(), TSetupResult::Done);
  EXPECT_EQ(f.host.messages.size(), 2u);
  EXPECT_EQ(ReadFile(f.Setup("a.htz")), original);
  EXPECT_EQ(ReadFile(f.Setup("notes.txt")), "mine");
}

TEST(SetupBuilder, TinyDiskSizesAreRefusedAndTheBuildEnds) {
  // The estimate passes (9/19 of the viewer) but the viewer does not
  // compress: the first disk has no room for a block once the real files
  // are there, and the build stops, taking back what it wrote.
  Fixture f(19000, 300);
  std::string a = MakePub(f.src.Path() + "a.htz", FullSettings("A"), RandomBytes(40000, 10));
  f.builder.Publications = {a};
  f.builder.SeveralDisks = true;
  f.builder.DiskSizeText = "19000";  // capacity 18000; estimate 300 + 9000 + 8192 fits
  WriteFile(f.Setup("keep.txt"), "keep");
  EXPECT_EQ(f.builder.Build(), TSetupResult::Stopped);
  ASSERT_FALSE(f.host.messages.empty());
  EXPECT_EQ(f.host.messages.back().text.rfind("You can't specify a disk size than smaller. The minimum size is: ", 0), 0u);
  EXPECT_EQ(Tree(f.Setup()), std::vector<std::string>{"keep.txt"});

  // Below one block plus the fixed files: refused before the folder is asked.
  f.host.messages.clear();
  f.builder.DiskSizeText = "5000";
  bool asked = false;
  f.builder.ChooseFolder = [&](std::string&) { return asked = true; };
  EXPECT_EQ(f.builder.Build(), TSetupResult::Stopped);
  EXPECT_FALSE(asked);
  EXPECT_EQ(f.host.Texts(), std::vector<std::string>{
      "You can't specify a disk size than smaller. The minimum size is: " + std::to_string(300 + 9000 + 20000)});

  // A size that would need more than the most disks is refused too.
  Fixture g(190, 100);
  std::string big = MakePub(g.src.Path() + "big.htz", FullSettings("Big"), RandomBytes(9'500'000, 11));
  g.builder.Publications = {big};
  g.builder.SeveralDisks = true;
  g.builder.DiskSizeText = "9500";
  EXPECT_EQ(g.builder.Build(), TSetupResult::Stopped);
  EXPECT_EQ(g.host.Texts(), std::vector<std::string>{
      "A set of setup disks can have at most 999 disks. Please choose a larger disk size."});
  EXPECT_FALSE(fs::exists(g.Setup()));
}

TEST(SetupBuilder, ExternalImagesInBothLayouts) {
  Fixture f;
  WriteFile(f.src.Path() + "img/a.gif", "GIF89a");
  Settings s = FullSettings("Ext");
  s["EXTERNAL"] = "images";
  std::string list = StoredPath(f.src.Path() + "img/a.gif") + "\r\n";
  std::string a = MakePub(f.src.Path() + "ext.htz", s, "page", {{"dirimagelist.ttt", list}});
  f.builder.Publications = {a};
  f.builder.SeveralDisks = true;
  EXPECT_EQ(f.builder.Build(), TSetupResult::Stopped);
  EXPECT_EQ(f.host.Texts(), std::vector<std::string>{
      "The publication file ext.htz store the images in an external directory. You can't choose the Several "
      "disks options!"});
  EXPECT_FALSE(fs::exists(f.Setup()));

  // One folder: the installer comes along (it installs the image folder
  // too) and the options stay as chosen.
  f.host.messages.clear();
  f.builder.SeveralDisks = false;
  EXPECT_EQ(f.builder.Build(), TSetupResult::Done);
  EXPECT_TRUE(f.builder.IncludeSetup);
  EXPECT_TRUE(f.builder.CompressViewer);
  EXPECT_EQ(f.host.Texts(), std::vector<std::string>{"The process successfully completed!"});
  EXPECT_EQ(Tree(f.Setup()), (std::vector<std::string>{"Book.ini", "ext.htz", "fvsetup", "fvviewer.dat", "images/",
                                                        "images/00000000.dat"}));
  EXPECT_EQ(ReadFile(f.Setup("images/00000000.dat")), "GIF89a");
}

// The programs go into the setup folder without their debug information,
// plain or compressed, and still run; the build's own files stay as they
// are, and the size estimate counts the programs as they will be copied.
TEST(SetupBuilder, ProgramsGoWithoutDebugInformation) {
  if (!fvtest::HaveBinutils()) GTEST_SKIP() << "readelf and objcopy are needed";
  Fixture f;
  const size_t debug = 300000;
  ASSERT_TRUE(fvtest::MakeProgramWithDebugInfo(f.builder.ViewerSource, debug));
  ASSERT_TRUE(fvtest::MakeProgramWithDebugInfo(f.builder.InstallerSource, debug));
  bool ok = false;
  ASSERT_EQ(fvtest::DebugSections(f.builder.ViewerSource, ok), std::vector<std::string>{".debug_info"});
  const std::string viewer_before = ReadFile(f.builder.ViewerSource);
  const std::string installer_before = ReadFile(f.builder.InstallerSource);
  f.builder.Publications = {MakePub(f.src.Path() + "a.htz", FullSettings("A"), RandomBytes(4000, 3))};

  f.builder.CompressViewer = false;
  const int64_t fixed = f.builder.ComputeSize().fixed;
  ASSERT_EQ(f.builder.Build(), TSetupResult::Done) << testing::PrintToString(f.host.Texts());
  for (const char* name : {"fvviewer", "fvsetup"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fvtest::DebugSections(f.Setup(name), ok).empty());
    EXPECT_TRUE(ok);
    EXPECT_LT(fs::file_size(f.Setup(name)), viewer_before.size() - debug);
  }
  EXPECT_EQ(std::system(fvtest::Quoted(f.Setup("fvviewer")).c_str()), 0);
  const int64_t copied = static_cast<int64_t>(fs::file_size(f.Setup("fvviewer")) + fs::file_size(f.Setup("fvsetup")));
  EXPECT_NEAR(static_cast<double>(fixed), static_cast<double>(copied), copied * 0.02);

  // Compressed: the program in "fvviewer.dat" has no debug sections either.
  Fixture g;
  g.builder.ViewerSource = f.builder.ViewerSource;
  g.builder.InstallerSource = f.builder.InstallerSource;
  g.builder.Publications = f.builder.Publications;
  ASSERT_EQ(g.builder.Build(), TSetupResult::Done) << testing::PrintToString(g.host.Texts());
  TMemoryStream expanded;
  ASSERT_TRUE(expandMember(g.ar, g.Setup("fvviewer.dat"), expanded, "fvviewer"));
  expanded.SaveToFile(g.out.Path() + "expanded");
  EXPECT_TRUE(fvtest::DebugSections(g.out.Path() + "expanded", ok).empty());
  EXPECT_TRUE(ok);
  EXPECT_LT(expanded.Size(), static_cast<int64_t>(viewer_before.size() - debug));

  EXPECT_TRUE(ReadFile(f.builder.ViewerSource) == viewer_before);
  EXPECT_TRUE(ReadFile(f.builder.InstallerSource) == installer_before);
}

namespace {

// How a child process cannot write: into a read-only folder, or past a
// file size limit (a full disk).
struct TWriteLimit {
  bool read_only = false;
  rlim_t file_size = RLIM_INFINITY;
};

// Takes from this process the capabilities that let it pass over file
// permissions, which root has: a read-only folder then stops it as it
// stops anyone, while the files it made stay its own (whatever the umask,
// TMPDIR and the folders above it).
bool DropPermissionOverrides() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    const uint32_t bit = 1u << (cap % 32);
    data[cap / 32].effective &= ~bit;
    data[cap / 32].permitted &= ~bit;
    data[cap / 32].inheritable &= ~bit;
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

// Runs the build in a child process under the limit; its result and the
// texts of its messages.
std::pair<TSetupResult, std::vector<std::string>> BuildUnder(Fixture& f, const TWriteLimit& limit) {
  if (limit.read_only) {
    fs::create_directories(f.chosen);
    fs::permissions(f.chosen, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  }
  const TProgramRun run = RunUnderFileSizeLimit(limit.file_size, [&](std::string& out) {
    if (limit.read_only && !DropPermissionOverrides()) return 2;
    out = std::to_string(static_cast<int>(f.builder.Build()));
    for (const auto& m : f.host.messages) out += "\n" + m.text;
    return 0;
  });
  const std::string& out = run.out;
  if (limit.read_only) fs::permissions(f.chosen, fs::perms::owner_all, fs::perm_options::add);
  std::vector<std::string> lines;
  for (size_t start = 0; start <= out.size();) {
    size_t lf = out.find('\n', start);
    lines.push_back(out.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  if (run.status != 0 || lines.empty() || lines[0].empty())
    return {TSetupResult::Stopped, {"the child failed: " + out}};
  TSetupResult result = static_cast<TSetupResult>(std::stoi(lines[0]));
  lines.erase(lines.begin());
  return {result, lines};
}

// The publication "a.htz" of the cases that make the setup folder fail
// part way: 40,000 bytes of its own, or 2,000 with one image of 30,000
// bytes in its external folder "images".
std::string CasePublication(Fixture& f, bool external) {
  Settings s = FullSettings("A");
  std::vector<std::pair<std::string, std::string>> extra;
  if (external) {
    WriteFile(f.src.Path() + "img/big.gif", RandomBytes(30000, 21));
    s["EXTERNAL"] = "images";
    extra.push_back({"dirimagelist.ttt", StoredPath(f.src.Path() + "img/big.gif") + "\r\n"});
  }
  return MakePub(f.src.Path() + "a.htz", s, RandomBytes(external ? 2000 : 40000, 20), extra);
}

}  // namespace

// A file of the setup folder that cannot be written ends the build with
// one message naming it and the system's reason (not "not found" for the
// program being copied, not "missing" for an external image, not a
// publication left out in silence), and no part of a setup folder is left.
TEST(SetupBuilder, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  struct Case {
    const char* name;
    TWriteLimit limit;
    bool compress, several, external;
    const char* file;    // the file named, in the setup folder
    const char* reason;
  } cases[] = {
      {"a read-only folder", {true, RLIM_INFINITY}, false, false, false, "fvsetup", "Permission denied"},
      {"a read-only folder, compressed", {true, RLIM_INFINITY}, true, false, false, "fvsetup", "Permission denied"},
      {"a full disk: the publication", {false, 20000}, true, false, false, "a.htz", "File too large"},
      {"a full disk: an external image", {false, 20000}, true, false, true, "images/00000000.dat", "File too large"},
      {"a full disk: a piece", {false, 12000}, true, true, false, "Disk_01/Book01.dat", "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.builder.Publications = {CasePublication(f, c.external)};
    f.builder.CompressViewer = c.compress;
    f.builder.SeveralDisks = c.several;
    f.builder.DiskSizeText = "25000";
    auto [result, messages] = BuildUnder(f, c.limit);
    EXPECT_EQ(result, TSetupResult::Failed);
    EXPECT_EQ(messages, std::vector<std::string>{"This file could not be written: " + f.Setup(c.file) + "\r" +
                                                 c.reason});
    EXPECT_EQ(Tree(f.Setup()), std::vector<std::string>{});
  }
}

// The programs are copied into a temporary folder to lose their debug
// information: when that copy cannot be written, the copy is named with the
// reason (not "not found" for the program), and the build ends.
TEST(SetupBuilder, AProgramCopyThatCannotBeWrittenIsNamed) {
  for (bool compress : {true, false}) {
    SCOPED_TRACE(compress);
    Fixture f(60000, 300);
    f.builder.Publications = {MakePub(f.src.Path() + "a.htz", FullSettings("A"), "x")};
    f.builder.CompressViewer = compress;
    const std::string tmp = f.out.Path() + "tmp/";
    fs::create_directories(tmp);
    const char* old = std::getenv("TMPDIR");
    const std::string kept = old ? old : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    auto [result, messages] = BuildUnder(f, {false, 20000});
    if (old)
      ::setenv("TMPDIR", kept.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    EXPECT_EQ(result, TSetupResult::Failed);
    ASSERT_EQ(messages.size(), 1u);
    const std::string head = "This file could not be written: " + tmp + "fvprogram";
    const std::string tail = "/fvviewer\rFile too large";
    EXPECT_EQ(messages[0].substr(0, head.size()), head) << messages[0];
    EXPECT_GE(messages[0].size(), head.size() + tail.size());
    EXPECT_EQ(messages[0].substr(messages[0].size() - std::min(messages[0].size(), tail.size())), tail);
    EXPECT_EQ(Tree(f.Setup()), std::vector<std::string>{});
    EXPECT_EQ(Tree(tmp), std::vector<std::string>{});
  }
}

// The files of a folder with their bytes, hidden ones included.
std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& name : Tree(dir)) files[name] = name.back() == '/' ? "" : ReadFile(dir + name);
  return files;
}

// A setup folder that already held a setup, which the author agreed to
// replace: a build that fails (the disk fills up) or is cancelled part way
// leaves it as it was, the old Book.ini and every other replaced file back
// byte for byte, nothing of its own left; one that finishes leaves only its
// own files, no old file hidden beside them.
TEST(SetupBuilder, ABuildThatDoesNotFinishLeavesTheFolderAsItWas) {
  struct Case {
    const char* name;
    rlim_t file_size;
    int cancel_on_poll;
    bool compress, external;
    TSetupResult want;
  } cases[] = {
      {"a full disk at the publication", 20000, 0, true, false, TSetupResult::Failed},
      {"a full disk at the publication, viewer uncompressed", 20000, 0, false, false, TSetupResult::Failed},
      {"a full disk at an external image", 20000, 0, true, true, TSetupResult::Failed},
      {"cancelled at the publication", RLIM_INFINITY, 4, true, false, TSetupResult::Cancelled},
      {"finished", RLIM_INFINITY, 0, true, true, TSetupResult::Done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.builder.Publications = {CasePublication(f, c.external)};
    f.builder.CompressViewer = c.compress;
    f.host.cancel_on_poll = c.cancel_on_poll;
    const std::map<std::string, std::string> before = {{"Book.ini", "Old Group\r\nOld\r\n"},
                                                       {"fvsetup", "old installer"},
                                                       {"fvviewer", "old viewer"},
                                                       {"fvviewer.dat", "old packed viewer"},
                                                       {"a.htz", "old publication"},
                                                       {"notes.txt", "mine"},
                                                       {"images/", ""},
                                                       {"images/00000000.dat", "old image"}};
    for (const auto& [name, bytes] : before)
      if (name.back() != '/') WriteFile(f.Setup(name), bytes);
    auto [result, messages] = BuildUnder(f, {false, c.file_size});
    EXPECT_EQ(result, c.want) << testing::PrintToString(messages);
    if (c.want == TSetupResult::Done) {
      std::map<std::string, std::string> after = Contents(f.Setup());
      std::vector<std::string> names;
      for (const auto& [name, bytes] : after) names.push_back(name);
      EXPECT_EQ(names, (std::vector<std::string>{"Book.ini", "a.htz", "fvsetup", "fvviewer", "fvviewer.dat",
                                                 "images/", "images/00000000.dat", "notes.txt"}));
      EXPECT_EQ(after["a.htz"], ReadFile(f.builder.Publications[0]));
      EXPECT_EQ(after["images/00000000.dat"], ReadFile(f.src.Path() + "img/big.gif"));
      EXPECT_EQ(after["fvviewer"], "old viewer");  // not the build's: left alone
    } else {
      EXPECT_EQ(Contents(f.Setup()), before);
    }
  }
}

TEST(SetupBuilder, MissingTitleMessages) {
  Fixture f;
  std::string a = MakePub(f.src.Path() + "a.htz", {{"TITLE", "A"}, {"GROUP", "G"}, {"SPEECH", "S"}}, "x");
  std::string b = MakePub(f.src.Path() + "b.htz", FullSettings(""), "y");
  const std::string setup_info =
      " doesn't have the necessary Interface or Setup information (this information is set in Interface and "
      "Setup tab of Publication Window). While you don't recompile the publication, it will be excluded. You "
      "need to recompile your publication.";
  f.builder.Publications = {a, b};
  f.builder.CheckPublications();
  EXPECT_EQ(f.host.Texts(), (std::vector<std::string>{
      "The publication file a.htz" + setup_info,
      "The publication file b.htz doesn't have a Title (the title is set in Interface tab of Publication Window). "
      "You need to recompile your publication."}));
  f.host.messages.clear();
  EXPECT_EQ(f.builder.Build(), TSetupResult::Stopped);
  EXPECT_EQ(f.host.Texts(), std::vector<std::string>{"The publication file a.htz" + setup_info});
  EXPECT_FALSE(fs::exists(f.Setup()));
  f.host.messages.clear();
  f.builder.Publications = {};
  EXPECT_EQ(f.builder.Build(), TSetupResult::Stopped);
  EXPECT_EQ(f.host.Texts(), std::vector<std::string>{"Your publication list is empty."});
}

TEST(SetupBuilder, SourcesAreOpenedAndCheckedFirst) {
  Fixture f;
  std::string a = MakePub(f.src.Path() + "a.htz", FullSettings("A"), "x");
  std::string a2 = MakePub(f.src.Path() + "other/A.htz", FullSettings("A2"), "y");
  WriteFile(f.src.Path() + "c.htz", std::string(200, 'z'));
  WriteFile(f.src.Path() + "tiny.htz", "PK");
  const std::string clash = loadResString(958);
  WriteFile(f.src.Path() + "icon/g.ico", TinyIco());
  Settings with_icon = FullSettings("G");
  with_icon["ICONFILE"] = f.src.Path() + "icon/g.ico";
  struct Case {
    std::vector<std::string> list;
    std::string message;
  } cases[] = {
      {{a, f.src.Path() + "gone.htz"}, "This publication file cannot be read: " + f.src.Path() + "gone.htz"},
      {{a, f.src.Path() + "other"}, "This publication file cannot be read: " + f.src.Path() + "other"},
      {{a, f.src.Path() + "./a.htz"}, "The publication file a.htz is twice in the list."},
      {{a, a2}, "These publications have the same file name; a setup folder cannot hold both:\r" + a + "\r" + a2},
      {{a, f.src.Path() + "c.htz"}, "The publication file c.htz is not a compiled publication."},
      {{f.src.Path() + "tiny.htz"}, "The publication file tiny.htz is not a compiled publication."},
      // Named as one of the setup folder's own files, or as another's icon.
      {{MakePub(f.src.Path() + "own/fvsetup", FullSettings("S"), "s")}, "The publication file fvsetup" + clash},
      {{a, MakePub(f.src.Path() + "own/Book.ini", FullSettings("B"), "b")}, "The publication file Book.ini" + clash},
      {{MakePub(f.src.Path() + "own/fvinstall.manifest", FullSettings("M"), "m")},
       "The publication file fvinstall.manifest" + clash},
      {{MakePub(f.src.Path() + "icon/g.htz", with_icon, "g"), MakePub(f.src.Path() + "other/G.ico", FullSettings("I"), "i")},
       "The publication file G.ico" + clash},
  };
  for (const auto& c : cases) {
    f.host.messages.clear();
    f.builder.Publications = c.list;
    EXPECT_EQ(f.builder.Build(), TSetupResult::Stopped);
    EXPECT_EQ(f.host.Texts(), std::vector<std::string>{c.message});
    EXPECT_FALSE(fs::exists(f.Setup()));
  }
}

TEST(SetupBuilder, CancelRemovesOnlyWhatTheBuildCreated) {
  for (bool several : {false, true}) {
    Fixture f;
    std::string a = MakePub(f.src.Path() + "a.htz", FullSettings("A"), RandomBytes(30000, 12));
    std::string b = MakePub(f.src.Path() + "b.htz", {{"TITLE", "B"}}, RandomBytes(30000, 13));
    f.builder.Publications = {a, b};
    f.builder.SeveralDisks = several;
    f.builder.DiskSizeText = "25000";
    WriteFile(f.Setup("notes.txt"), "mine");
    if (!several) WriteFile(f.Setup("Book.ini"), "replaced, kept");
    // Installer, viewer, the coder's progress, the first publication, then the second one.
    f.host.cancel_on_poll = 5;
    EXPECT_EQ(f.builder.Build(), TSetupResult::Cancelled) << several;
    EXPECT_EQ(f.host.messages.back().text, "Cancelled process!");
    EXPECT_EQ(f.host.progress_texts.back(), "Copying b.htz");
    if (several) {
      EXPECT_EQ(Tree(f.Setup()), std::vector<std::string>{"notes.txt"});
    } else {
      EXPECT_EQ(Tree(f.Setup()), (std::vector<std::string>{"Book.ini", "notes.txt"}));
    }
    EXPECT_EQ(ReadFile(f.Setup("notes.txt")), "mine");
  }
}

TEST(SetupBuilder, CancelWhileTheViewerIsCompressed) {
  Fixture f(200000, 300);
  f.builder.Publications = {MakePub(f.src.Path() + "a.htz", FullSettings("A"), "x")};
  f.host.cancel_on_poll = 4;  // a few blocks into the coder
  EXPECT_EQ(f.builder.Build(), TSetupResult::Cancelled);
  EXPECT_EQ(f.host.Texts(), std::vector<std::string>{"Cancelled process!"});
  EXPECT_GE(f.host.polls, 4);
  // No half-made archive, no temporary file, and the folder the build made is gone.
  EXPECT_FALSE(fs::exists(f.Setup())) << testing::PrintToString(Tree(f.Setup()));
  EXPECT_EQ(Tree(f.out.Path()), std::vector<std::string>{});
}

// A received publication names its icon and splash picture by paths on
// this machine: only files that are an icon and a bitmap go into the setup
// folder, and the progress names each file copied.
TEST(SetupBuilder, IconAndSplashAreTakenOnlyWhenTheyArePictures) {
  Fixture f;
  WriteFile(f.src.Path() + "home/.ssh/id_rsa", "-----BEGIN OPENSSH PRIVATE KEY-----\nsecret\n");
  WriteFile(f.src.Path() + "art/good.ico", TinyIco());
  WriteFile(f.src.Path() + "art/good.bmp", TinyBmp(5, 3));
  const std::string key = f.src.Path() + "home/.ssh/id_rsa";
  struct Case {
    std::string icon, splash;
    bool copied;
  } cases[] = {{key, key, false}, {f.src.Path() + "art/good.ico", f.src.Path() + "art/good.bmp", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    Fixture g;
    Settings s = FullSettings("Got");
    s["ICONFILE"] = c.icon;
    s["SPLASH"] = c.splash;
    g.builder.Publications = {MakePub(g.src.Path() + "got.htz", s, "page")};
    ASSERT_EQ(g.builder.Build(), c.copied ? TSetupResult::Done : TSetupResult::DoneWithErrors);
    EXPECT_EQ(fs::exists(g.Setup("got.ico")), c.copied);
    EXPECT_EQ(fs::exists(g.Setup("splash.bmp")), c.copied);
    std::vector<std::string> named;
    for (const auto& t : g.host.progress_texts)
      if (t.find(c.icon) != std::string::npos || t.find(c.splash) != std::string::npos) named.push_back(t);
    if (c.copied) {
      EXPECT_EQ(ReadFile(g.Setup("got.ico")), TinyIco());
      EXPECT_EQ(ReadFile(g.Setup("splash.bmp")), TinyBmp(5, 3));
      EXPECT_EQ(named, (std::vector<std::string>{"Copying " + c.splash + " to splash.bmp",
                                                 "Copying " + c.icon + " to got.ico"}));
    } else {
      // Each refused file is named in a message; nothing is copied.
      EXPECT_EQ(g.host.Texts(), (std::vector<std::string>{loadResString(919) + key, key + loadResString(207),
                                                          loadResString(6)}));
      EXPECT_TRUE(named.empty()) << testing::PrintToString(named);
    }
  }
}

TEST(PictureFiles, IconsAndBitmapsAreCheckedAgainstTheirSize) {
  const std::string ico = TinyIco(), bmp = TinyBmp(5, 3);
  std::string png_ico = ico.substr(0, 22);
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);
  png_ico[14] = static_cast<char>(png.size());
  png_ico[15] = png_ico[16] = png_ico[17] = '\0';
  png_ico += png;
  std::string core = bmp.substr(0, 14) + std::string("\x0c\0\0\0\x05\0\x03\0\x01\0\x18\0", 12) +
                     std::string(16 * 3, '\x80');
  core[10] = 26;
  struct Case {
    const char* what;
    std::string bytes;
    bool icon, bitmap;
  } cases[] = {
      {"icon", ico, true, false},
      {"icon of a PNG picture", png_ico, true, false},
      {"icon cut short", ico.substr(0, ico.size() - 1), false, false},
      {"icon of no pictures", ico.substr(0, 4) + std::string(2, '\0'), false, false},
      {"cursor", ico.substr(0, 2) + "\x02" + ico.substr(3), false, false},
      {"bitmap", bmp, false, true},
      {"bitmap of the core header", core, false, true},
      {"bitmap cut short", bmp.substr(0, bmp.size() - 1), false, false},
      {"bitmap of no width", bmp.substr(0, 18) + std::string(4, '\0') + bmp.substr(22), false, false},
      {"text", "-----BEGIN OPENSSH PRIVATE KEY-----", false, false},
      {"nothing", "", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsIconBytes(c.bytes), c.icon) << c.what;
    EXPECT_EQ(IsBitmapBytes(c.bytes), c.bitmap) << c.what;
  }
}
