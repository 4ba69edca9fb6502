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
