// Whose folder an install goes into, and the names it writes there: a
// book's folder is the setup's that made it, publication names become the
// UTF-8 names launchers can give, and every name fits the file system, or
// the install stops before it writes anything.
#include <gtest/gtest.h>

#include <set>

#include "installer/core/installer.h"
#include "installer/core/uninstaller.h"
#include "tests/installer/core/installer_fixture.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

std::string LauncherOf(const TInstallResult& result) {
  for (const auto& l : result.manifest.launchers)
    if (l.path.size() > 8 && l.path.compare(l.path.size() - 8, 8, ".desktop") == 0) return ReadFile(l.path);
  return "";
}

}  // namespace

// A second setup whose install name is the first's, but with another
// publication and another program, installs beside the first book: the
// first book's viewer (which its menu entry runs), publication and
// launcher stay as they were, and each install is removed on its own.
TEST(InstallOwnership, AnotherSetupInstallsBesideTheBook) {
  HandMadeSetup h("c:\\books\\book", "book.htz", "images", {});
  const std::string other = h.home.Path() + "Downloads/other";
  WriteHandMadeSetup(other, "c:\\elsewhere\\book", "book.htz", "images", {}, 7);
  TInstallResult first, second;
  ASSERT_TRUE(InstallSetup(h.list, h.Request(), first));
  const std::string viewer = ReadFile(first.folder + "/fvviewer");
  const std::string book = ReadFile(first.folder + "/book.htz");
  const std::string launcher = LauncherOf(first);
  ASSERT_TRUE(InstallSetup(ReadSetupList(other), h.RequestFor(other), second));
  EXPECT_EQ(second.folder, first.folder + "-2");
  EXPECT_TRUE(ReadFile(first.folder + "/fvviewer") == viewer);
  EXPECT_TRUE(ReadFile(first.folder + "/book.htz") == book);
  EXPECT_TRUE(ReadFile(second.folder + "/fvviewer") == ReadFile(other + "/fvviewer"));
  EXPECT_EQ(LauncherOf(first), launcher);
  auto keys = ReadDesktopEntry(LauncherOf(second));
  EXPECT_EQ(ExecArguments(keys["Exec"]),
            (std::vector<std::string>{second.folder + "/fvviewer", second.folder + "/book.htz"}));

  // Each setup installed again goes into its own folder.
  TInstallResult again;
  ASSERT_TRUE(InstallSetup(ReadSetupList(other), h.RequestFor(other), again));
  EXPECT_EQ(again.folder, second.folder);
  ASSERT_TRUE(InstallSetup(h.list, h.Request(), again));
  EXPECT_EQ(again.folder, first.folder);
  EXPECT_EQ(InstallFolderPath(h.list, h.setup, h.xdg), first.folder);
  EXPECT_EQ(InstallFolderPath(ReadSetupList(other), other, h.xdg), second.folder);

  EXPECT_EQ(UninstallFolder(second.folder, h.xdg, kPublicationLaunchers).failed, std::vector<std::string>{});
  EXPECT_TRUE(ReadFile(first.folder + "/fvviewer") == viewer);
  EXPECT_EQ(LauncherOf(first), launcher);
  EXPECT_FALSE(fs::exists(second.folder));
}

// A look-alike setup: the line list, viewer and icon of an installed one
// with another publication of the same size (a changed byte). It installs
// beside the book, and the folder it would go into says so before; the
// book's publication stays. The same for disk folders, whose publication
// bytes lie in the pieces.
TEST(InstallOwnership, ALookAlikeWithAnotherPublicationInstallsBeside) {
  for (bool split : {false, true}) {
    SCOPED_TRACE(split ? "several disks" : "one folder");
    SetupFixture f(split);
    const std::string fake_root = f.out.Path() + "fake";
    fs::copy(f.out.Path() + "setup", fake_root, fs::copy_options::recursive);
    const std::string fake = split ? fake_root + "/Disk_01" : fake_root;
    const std::string changed = split ? fake + "/Book01.dat" : fake + "/garden.htz";
    std::string bytes = ReadFile(changed);
    bytes[bytes.size() / 2] ^= 0x55;
    WriteFile(changed, bytes);
    auto request = [&f](const std::string& folder) {
      TInstallRequest r;
      r.setup_folder = folder;
      r.xdg = f.xdg;
      r.convert_icon = CopyAsPng;
      return r;
    };
    TInstallResult genuine, lookalike;
    ASSERT_TRUE(InstallSetup(ReadSetupList(f.setup), request(f.setup), genuine));
    const std::string book = ReadFile(genuine.folder + "/garden.htz");
    const TSetupList fake_list = ReadSetupList(fake);
    EXPECT_EQ(InstallFolderPath(fake_list, fake, f.xdg), genuine.folder + "-2");
    ASSERT_TRUE(InstallSetup(fake_list, request(fake), lookalike));
    EXPECT_EQ(lookalike.folder, genuine.folder + "-2");
    EXPECT_TRUE(ReadFile(genuine.folder + "/garden.htz") == book);
    EXPECT_NE(SetupIdentityOf(fake_list, fake).identity, genuine.manifest.setup);
  }
}

// An install made by an earlier version names its setup without the
// publications' bytes: it is this setup's only while the publication it
// placed holds this setup's bytes. The genuine setup installs into it
// again (and names itself whole from then on); a look-alike goes beside.
TEST(InstallOwnership, AnEarlierVersionsInstallIsJudgedByItsPublication) {
  HandMadeSetup h("c:\\books\\book", "book.htz", "images", {});
  TInstallResult first, again;
  ASSERT_TRUE(InstallSetup(h.list, h.Request(), first));
  const TSetupIdentity id = SetupIdentityOf(h.list, h.setup);
  EXPECT_EQ(first.manifest.setup, id.identity);
  const std::string manifest_path = first.folder + "/" + kInstallManifestFile;
  std::string manifest = ReadFile(manifest_path);
  const size_t at = manifest.find("setup " + id.identity);
  ASSERT_NE(at, std::string::npos);
  manifest.replace(at + 6, id.identity.size(), id.without_publications);
  WriteFile(manifest_path, manifest);

  const std::string fake = h.home.Path() + "Downloads/fake";
  fs::copy(h.setup, fake, fs::copy_options::recursive);
  std::string bytes = ReadFile(fake + "/book.htz");
  bytes[bytes.size() / 2] ^= 0x55;
  WriteFile(fake + "/book.htz", bytes);
  ASSERT_TRUE(InstallSetup(ReadSetupList(fake), h.RequestFor(fake), again));
  EXPECT_EQ(again.folder, first.folder + "-2");

  ASSERT_TRUE(InstallSetup(h.list, h.Request(), again));
  EXPECT_EQ(again.folder, first.folder);
  EXPECT_EQ(again.manifest.setup, id.identity);
}

// Names that differ only by the bytes Windows-1252 leaves undefined stay
// apart: as install folders of two setups, and as publications of one.
TEST(InstallOwnership, NamesOfUndefinedBytesStayApart) {
  const char undefined[] = {'\x81', '\x8D', '\x8F', '\x90', '\x9D'};
  HandMadeSetup h("c:\\books\\plain", "plain.htz", "images", {});
  std::set<std::string> folders;
  for (char c : undefined) {
    const std::string setup = h.home.Path() + "Downloads/" + std::to_string(static_cast<unsigned char>(c));
    WriteHandMadeSetup(setup, std::string("c:\\books\\book") + c, "book.htz", "images", {});
    TInstallResult result;
    ASSERT_TRUE(InstallSetup(ReadSetupList(setup), h.RequestFor(setup), result));
    EXPECT_TRUE(folders.insert(result.folder).second) << result.folder;
    EXPECT_EQ(result.folder.find("-2"), std::string::npos) << "a folder of its own name";
  }
  // One setup with a publication for each.
  const std::string setup = h.home.Path() + "Downloads/all";
  WriteHandMadeSetup(setup, "c:\\books\\all", "book.htz", "images", {});
  std::string list = ReadFile(setup + "/Book.ini");
  for (char c : undefined) {
    const std::string name = std::string("book") + c + ".htz";
    fs::copy_file(setup + "/book.htz", setup + "/" + name);
    list += name + "\r\n" + std::to_string(fs::file_size(setup + "/book.htz")) + "\r\nBook\r\n";
  }
  WriteFile(setup + "/Book.ini", list);
  TInstallResult result;
  ASSERT_TRUE(InstallSetup(ReadSetupList(setup), h.RequestFor(setup), result));
  EXPECT_EQ(result.manifest.files.size(), 7u) << testing::PrintToString(NamesOf(result.manifest.files));
  for (const auto& f : result.manifest.files) EXPECT_TRUE(fs::exists(result.folder + "/" + f.path)) << f.path;
}

// A publication the list names in Windows-1252 is installed under its
// UTF-8 name, which its launcher gives (launchers are UTF-8); a name the
// list gives in UTF-8 stays. Two names that would become one are refused
// before anything is written.
TEST(InstallNames, PublicationsGetTheUtf8NamesTheirLaunchersGive) {
  const std::pair<std::string, std::string> cases[] = {
      {"caf\xE9.htz", "caf\xC3\xA9.htz"},
      {"caf\xC3\xA9.htz", "caf\xC3\xA9.htz"},
      {"\x80 rate.htz", "\xE2\x82\xAC rate.htz"},
  };
  for (const auto& [listed, installed] : cases) {
    SCOPED_TRACE(installed);
    HandMadeSetup h("c:\\books\\cafe", listed, "images", {});
    TInstallResult result;
    ASSERT_TRUE(InstallSetup(h.list, h.Request(), result));
    EXPECT_TRUE(ReadFile(result.folder + "/" + installed) == ReadFile(h.setup + "/" + listed));
    auto keys = ReadDesktopEntry(LauncherOf(result));
    EXPECT_EQ(ExecArguments(keys["Exec"]),
              (std::vector<std::string>{result.folder + "/fvviewer", result.folder + "/" + installed}));
  }
  HandMadeSetup h("c:\\books\\cafe", "caf\xE9.htz", "images", {});
  fs::copy_file(h.setup + "/caf\xE9.htz", h.setup + "/caf\xC3\xA9.htz");
  WriteFile(h.setup + "/Book.ini", ReadFile(h.setup + "/Book.ini") + "caf\xC3\xA9.htz\r\n" +
                                       std::to_string(fs::file_size(h.setup + "/caf\xE9.htz")) + "\r\nBook\r\n");
  TInstallResult result;
  EXPECT_THROW(InstallSetup(ReadSetupList(h.setup), h.Request(), result), EInstallError);
  EXPECT_FALSE(fs::exists(h.xdg.data_home));
}

// Install names of up to 255 characters install whole, however many bytes
// they take (the folder name is cut to what the file system takes, the
// temporary names and launcher names fit); a publication whose name takes
// more than that is refused before the first file is written.
TEST(InstallNames, LongNamesFitOrAreRefusedBeforeWriting) {
  const std::string euros(90, '\x80');  // 270 bytes as UTF-8
  const std::string letters(255, 'b');
  for (const std::string& name : {euros, letters}) {
    SCOPED_TRACE(name.size());
    HandMadeSetup h("c:\\books\\" + name, "book.htz", "images", {{"00000000.dat", "GIF89a"}});
    WriteFile(h.setup + "/book.ico", TinyIco());
    TInstallResult result;
    ASSERT_TRUE(InstallSetup(h.list, h.Request(), result));
    EXPECT_LE(ExtractFileName(result.folder).size(), 255u);
    EXPECT_TRUE(ReadFile(result.folder + "/book.htz") == ReadFile(h.setup + "/book.htz"));
    EXPECT_TRUE(fs::exists(result.folder + "/images/00000000.dat"));
    EXPECT_TRUE(fs::exists(result.folder + "/book.png"));
    EXPECT_FALSE(LauncherOf(result).empty());
    EXPECT_EQ(UninstallFolder(result.folder, h.xdg, kPublicationLaunchers).failed, std::vector<std::string>{});
  }
  // 200 Windows-1252 letters are 400 bytes as UTF-8.
  const std::string long_pub = std::string(200, '\xE9') + ".htz";
  HandMadeSetup h("c:\\books\\long", long_pub, "images", {});
  TInstallResult result;
  try {
    InstallSetup(h.list, h.Request(), result);
    ADD_FAILURE() << "installed";
  } catch (const EInstallError& e) {
    EXPECT_NE(std::string(e.what()).find("longer than the file system takes"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(h.xdg.data_home));
}
