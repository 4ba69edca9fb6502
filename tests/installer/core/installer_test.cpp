#include "installer/core/installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "installer/core/desktop_entry.h"
#include "installer/core/uninstaller.h"
#include "platform/core/paths.h"
#include "tests/installer/core/installer_fixture.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

const std::string kHead = "G\r\nI\r\nc:\\p\\book\r\nS\r\nT\r\nEN\r\n";

bool CopyAsPng(const std::string& ico, const std::string& png) {
  WriteFile(png, "png of " + ReadFile(ico).substr(0, 4));
  return true;
}

std::vector<std::string> LauncherPathsOf(const TInstallManifest& m) {
  std::vector<std::string> out;
  for (const auto& l : m.launchers) out.push_back(l.path);
  return out;
}

TInstallRequest Request(const SetupFixture& f) {
  TInstallRequest r;
  r.setup_folder = f.setup;
  r.xdg = f.xdg;
  r.convert_icon = CopyAsPng;
  return r;
}

}  // namespace

TEST(SetupList, ParsesAndRefusesUntrustedLines) {
  TSetupList list = ParseSetupList(kHead + "a.htz\r\n100\r\nAlpha\r\nb.htz\r\n0\r\n\r\n\r\n\r\n", false);
  EXPECT_EQ(list.path, "c:\\p\\book");
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[0].file_name, "a.htz");
  EXPECT_EQ(list.entries[0].size, 100);
  EXPECT_EQ(list.entries[1].title, "");
  const char* bad[] = {"../x.htz\r\n1\r\nT\r\n", "/etc/passwd\r\n1\r\nT\r\n", "a/b.htz\r\n1\r\nT\r\n",
                       "a\\b.htz\r\n1\r\nT\r\n", "c:x.htz\r\n1\r\nT\r\n",     "..\r\n1\r\nT\r\n",
                       "\r\n1\r\nT\r\n",         "a.htz\r\n12a\r\nT\r\n",     "a.htz\r\n-5\r\nT\r\n",
                       "a.htz\r\n1\r\nT\r\na.htz\r\n2\r\nU\r\n",              "a.htz\r\n1\r\n",
                       "",
                       // The installer's own files, in any case, and one name twice in two cases.
                       "a.htz\r\n1\r\nT\r\nfvinstall.manifest\r\n9\r\nM\r\n", "fvsetup\r\n1\r\nT\r\n",
                       "FVViewer\r\n1\r\nT\r\n", "fvviewer.dat\r\n1\r\nT\r\n", "Splash.BMP\r\n1\r\nT\r\n",
                       "book.ini\r\n1\r\nT\r\n", "Books.ini\r\n1\r\nT\r\n", "a.htz\r\n1\r\nT\r\nA.HTZ\r\n2\r\nU\r\n"};
  for (const char* tail : bad) EXPECT_THROW(ParseSetupList(kHead + tail, false), ESetupList) << tail;
  EXPECT_THROW(ParseSetupList("G\r\nI\r\n", false), ESetupList);
  // Bounded: in bytes and in publications.
  std::string many = kHead;
  for (size_t i = 0; i <= kMaxSetupEntries; ++i) many += "b" + std::to_string(i) + ".htz\r\n1\r\nT\r\n";
  EXPECT_THROW(ParseSetupList(many, false), ESetupList);
  EXPECT_THROW(ParseSetupList(kHead + "a.htz\r\n1\r\n" + std::string(kMaxSetupListBytes, 'T') + "\r\n", false),
               ESetupList);
}

TEST(SetupList, InstallFolderNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"c:\\books\\Garden Book", "Garden Book"}, {"/opt/garden/", "Garden"},  {"c:\\", "Garden"},
      {"c:\\x\\..", "Garden"},                   {"", "Garden"},              {"c:\\Applications", "Applications books"},
      {"c:\\books\\ plain ", "plain"}};
  for (const auto& [path, name] : cases) {
    TSetupList l;
    l.path = path;
    l.icon = "Garden";
    EXPECT_EQ(InstallFolderName(l), name) << path;
  }
  TSetupList none;
  none.path = "..";
  none.icon = "a/b";
  EXPECT_EQ(InstallFolderName(none), "FVViewer books");
}

TEST(DesktopEntry, ExecArguments) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b", "/a/b"},
      {"/a b/c", "\"/a b/c\""},
      {"/x$y", "\"/x\\$y\""},
      {"/q\"uote", "\"/q\\\"uote\""},
      {"/50%", "/50%%"},
      {"/back\\slash", "\"/back\\\\slash\""},
  };
  for (const auto& [arg, quoted] : cases) EXPECT_EQ(DesktopExecArgument(arg), quoted) << arg;
  // Written into the file the backslashes are doubled once more, and a
  // reader undoes both levels.
  std::string line = DesktopEscape(DesktopExecArgument("/a b/back\\slash") + " " + DesktopExecArgument("/c"));
  auto keys = ReadDesktopEntry("[Desktop Entry]\nExec=" + line + "\n");
  EXPECT_EQ(ExecArguments(keys["Exec"]), (std::vector<std::string>{"/a b/back\\slash", "/c"}));
}

TEST(Installer, InstallsBothLayoutsIntoTheUsersFolders) {
  for (bool split : {false, true}) {
    SetupFixture f(split);
    ASSERT_EQ(f.result, TSetupResult::Done) << testing::PrintToString(f.messages);
    ASSERT_EQ(fs::exists(f.out.Path() + "setup/Disk_02"), split);
    std::vector<std::string> setup_before = FilesBelow(f.out.Path());
    std::vector<std::string> progress;
    TInstallRequest request = Request(f);
    request.progress = [&progress](const std::string& n) { progress.push_back(n); };
    TSetupList list = ReadSetupList(f.setup);
    EXPECT_EQ(list.split, split);
    TInstallResult result;
    ASSERT_TRUE(InstallSetup(list, request, result));
    const std::string folder = f.xdg.data_home + "/Garden Book";
    EXPECT_EQ(result.folder, folder);
    EXPECT_EQ(progress, (std::vector<std::string>{"fvviewer", "garden.htz", "notes.htz"}));
    // The publications and the viewer, byte for byte.
    EXPECT_TRUE(ReadFile(folder + "/garden.htz") == ReadFile(f.pubs[0]));
    EXPECT_TRUE(ReadFile(folder + "/notes.htz") == ReadFile(f.pubs[1]));
    EXPECT_TRUE(ReadFile(folder + "/fvviewer") == ReadFile(f.src.Path() + "bin/fvviewer"));
    struct stat st;
    ASSERT_EQ(::stat((folder + "/fvviewer").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_EQ(ReadFile(folder + "/garden.png"), "png of " + TinyIco().substr(0, 4));

    // The manifest names all of it.
    TInstallManifest manifest;
    std::vector<std::string> unknown;
    ASSERT_TRUE(ReadInstallManifest(folder, manifest, unknown));
    EXPECT_TRUE(unknown.empty());
    EXPECT_EQ(manifest.files,
              (std::vector<std::string>{"fvviewer", "fvsetup", "garden.htz", "notes.htz", "garden.png"}));
    const std::string app = f.xdg.Applications() + "/fvbook-garden-book-";
    const std::string dir = f.xdg.DesktopDirectories() + "/fvbook-garden-book.directory";
    const std::string menu = f.xdg.MergedMenus() + "/fvbook-garden-book.menu";
    EXPECT_EQ(LauncherPathsOf(manifest), (std::vector<std::string>{app + "1.desktop", app + "2.desktop", dir, menu}));
    for (const auto& l : manifest.launchers) EXPECT_EQ(l.digest, LauncherDigest(ReadFile(l.path))) << l.path;

    // The launchers parse, start the viewer on the publication and sit in
    // the group's menu folder.
    auto first = ReadDesktopEntry(ReadFile(app + "1.desktop"));
    EXPECT_EQ(first["[group]"], "Desktop Entry");
    EXPECT_EQ(first["Type"], "Application");
    EXPECT_EQ(first["Name"], "Garden");
    EXPECT_EQ(first["Comment"], "The Garden");
    EXPECT_EQ(first["Icon"], folder + "/garden.png");
    EXPECT_EQ(first["Path"], folder);
    EXPECT_EQ(first["Categories"], "X-Folivane-garden-book;");
    EXPECT_EQ(ExecArguments(first["Exec"]), (std::vector<std::string>{folder + "/fvviewer", folder + "/garden.htz"}));
    auto second = ReadDesktopEntry(ReadFile(app + "2.desktop"));
    EXPECT_EQ(second["Name"], "Notes");
    EXPECT_EQ(second.count("Icon"), 0u);
    EXPECT_EQ(ExecArguments(second["Exec"]), (std::vector<std::string>{folder + "/fvviewer", folder + "/notes.htz"}));
    EXPECT_EQ(ReadDesktopEntry(ReadFile(dir))["Name"], "Garden & Books");
    std::string menu_text = ReadFile(menu);
    EXPECT_NE(menu_text.find("<Name>Garden &amp; Books</Name>"), std::string::npos);
    EXPECT_NE(menu_text.find("<Category>X-Folivane-garden-book</Category>"), std::string::npos);

    // Nothing was written outside the user's data and config folders, and
    // the setup folder is as it was.
    for (const auto& name : FilesBelow(f.home.Path()))
      EXPECT_TRUE(name.rfind(".local", 0) == 0 || name.rfind(".config", 0) == 0) << name;
    EXPECT_EQ(FilesBelow(f.out.Path()), setup_before);

    // Installing again over the earlier install asks nothing and keeps one
    // manifest entry per file.
    request.confirm_existing = [](const std::string&) -> bool { ADD_FAILURE() << "asked"; return false; };
    ASSERT_TRUE(InstallSetup(list, request, result));
    ASSERT_TRUE(ReadInstallManifest(folder, manifest, unknown));
    EXPECT_EQ(manifest.files.size(), 5u);
  }
}

TEST(Installer, RefusesIncompleteSetupsBeforeWriting) {
  SetupFixture f(true);
  ASSERT_EQ(f.result, TSetupResult::Done);
  TSetupList list = ReadSetupList(f.setup);
  // A missing disk folder.
  fs::rename(f.out.Path() + "setup/Disk_02", f.out.Path() + "setup/moved");
  TInstallResult result;
  EXPECT_THROW(InstallSetup(list, Request(f), result), EInstallError);
  EXPECT_FALSE(fs::exists(f.xdg.data_home));
  // A single folder whose publication is not of its listed size.
  SetupFixture g(false);
  WriteFile(g.setup + "/notes.htz", "short");
  EXPECT_THROW(InstallSetup(ReadSetupList(g.setup), Request(g), result), EInstallError);
  EXPECT_FALSE(fs::exists(g.xdg.data_home));
  // A folder holding something else is only used after a Yes.
  SetupFixture h(false);
  WriteFile(h.xdg.data_home + "/Garden Book/other.txt", "other");
  TInstallRequest r = Request(h);
  int asked = 0;
  r.confirm_existing = [&asked](const std::string&) { return ++asked, false; };
  EXPECT_FALSE(InstallSetup(ReadSetupList(h.setup), r, result));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FilesBelow(h.xdg.data_home), (std::vector<std::string>{"Garden Book/", "Garden Book/other.txt"}));
}

// A publication that keeps its images in an external folder: the setup
// builder writes them as numbered files into that folder of the setup
// folder, and the viewer looks for them beside the installed publication.
TEST(Installer, InstallsTheExternalImageFolder) {
  authtest::TempDir src, out, home;
  WriteFile(src.Path() + "bin/fvviewer", PatternBytes(3000, 1));
  WriteFile(src.Path() + "art/sun.gif", PatternBytes(700, 5));
  WriteFile(src.Path() + "art/pot.bmp", PatternBytes(900, 6));
  const std::string pub = MakePub(src.Path() + "garden.htz",
                                  {{"GROUP", "Garden"}, {"ICON", "Garden"}, {"PATH", "c:\\books\\garden"},
                                   {"SPEECH", "Garden setup"}, {"TITLE", "The Garden"}, {"LANGUAGE", "EN"},
                                   {"EXTERNAL", "Pics"}},
                                  PatternBytes(4000, 3));
  TArchiver ar;
  ar.Key = kSystemKey;
  TMemoryStream images(StoredPath(src.Path() + "art/sun.gif") + "\r\n" + StoredPath(src.Path() + "art/pot.bmp") +
                       "\r\n");
  ar.CompressStreamToArchive(pub, images, cmNone, "dirimagelist.ttt");
  authtest::ScriptedHost host;
  TSetupBuilder b(ar, host);
  b.Publications = {pub};
  b.ViewerSource = src.Path() + "bin/fvviewer";
  b.InstallerSource = src.Path() + "bin/fvsetup";
  WriteFile(b.InstallerSource, PatternBytes(500, 2));
  b.CompressViewer = false;
  b.ChooseFolder = [&out](std::string& f) {
    f = out.Path() + "setup";
    return true;
  };
  ASSERT_EQ(b.Build(), TSetupResult::Done) << testing::PrintToString(host.Texts());
  ASSERT_TRUE(fs::exists(out.Path() + "setup/Pics/00000001.dat"));
  ASSERT_TRUE(fs::exists(out.Path() + "setup/fvsetup"));

  TInstallRequest r;
  r.setup_folder = out.Path() + "setup";
  r.xdg = {home.Path() + "share", home.Path() + "config"};
  TInstallResult result;
  ASSERT_TRUE(InstallSetup(ReadSetupList(r.setup_folder), r, result));
  const std::string folder = home.Path() + "share/garden";
  EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"Pics/", "Pics/00000000.dat", "Pics/00000001.dat",
                                                          "fvinstall.manifest", "fvsetup", "fvviewer", "garden.htz"}));
  EXPECT_TRUE(ReadFile(folder + "/Pics/00000000.dat") == ReadFile(src.Path() + "art/sun.gif"));
  EXPECT_TRUE(ReadFile(folder + "/Pics/00000001.dat") == ReadFile(src.Path() + "art/pot.bmp"));
  // The uninstaller takes the images and their folder away too.
  TUninstallReport report = UninstallFolder(folder, r.xdg, kPublicationLaunchers);
  EXPECT_TRUE(report.failed.empty()) << testing::PrintToString(report.failed);
  EXPECT_FALSE(fs::exists(folder));
}

TEST(Uninstaller, RemovesTheInstalledFilesAndLeavesTheUsers) {
  SetupFixture f(false);
  ASSERT_EQ(f.result, TSetupResult::Done);
  TInstallResult result;
  ASSERT_TRUE(InstallSetup(ReadSetupList(f.setup), Request(f), result));
  const std::string folder = result.folder;
  WriteFile(folder + "/my notes.txt", "the user's own");
  WriteFile(f.xdg.Applications() + "/other.desktop", "[Desktop Entry]\n");
  TUninstallReport report = UninstallFolder(folder, f.xdg, kPublicationLaunchers);
  EXPECT_TRUE(report.had_manifest);
  EXPECT_TRUE(report.failed.empty()) << testing::PrintToString(report.failed);
  EXPECT_EQ(report.removed.size(), 10u) << testing::PrintToString(report.removed);  // 5 files, 4 launchers, manifest
  EXPECT_EQ(FilesBelow(f.xdg.data_home), (std::vector<std::string>{
      "Garden Book/", "Garden Book/my notes.txt", "applications/", "applications/other.desktop",
      "desktop-directories/"}));
  EXPECT_EQ(FilesBelow(f.xdg.config_home), (std::vector<std::string>{"menus/", "menus/applications-merged/"}));

  // Once the user's file is gone too, a second install and uninstall
  // leaves no folder behind.
  fs::remove(folder + "/my notes.txt");
  ASSERT_TRUE(InstallSetup(ReadSetupList(f.setup), Request(f), result));
  report = UninstallFolder(folder, f.xdg, kPublicationLaunchers);
  EXPECT_TRUE(report.failed.empty());
  EXPECT_FALSE(fs::exists(folder));
  // No manifest: nothing is done.
  WriteFile(folder + "/fvviewer", "left alone");
  report = UninstallFolder(folder, f.xdg, kPublicationLaunchers);
  EXPECT_FALSE(report.had_manifest);
  EXPECT_TRUE(report.removed.empty());
  EXPECT_EQ(ReadFile(folder + "/fvviewer"), "left alone");
}

TEST(Uninstaller, RefusesEntriesOutsideTheFolder) {
  authtest::TempDir t;
  const std::string folder = t.Path() + "share/book";
  TXdgFolders xdg{t.Path() + "share", t.Path() + "config"};
  WriteFile(t.Path() + "outside.txt", "keep");
  WriteFile(t.Path() + "elsewhere/file", "keep");
  WriteFile(folder + "/sub/inner.txt", "keep");
  WriteFile(folder + "/ok.htz", "go");
  WriteFile(xdg.Applications() + "/note.txt", "keep");
  WriteFile(t.Path() + "x.desktop", "keep");
  fs::create_directory_symlink(t.Path() + "elsewhere", folder + "/link");
  const std::vector<std::string> refused_files = {"../outside.txt", t.Path() + "outside.txt", "sub/../../outside.txt",
                                                  "sub", "link/file", "./ok.htz", "sub\\inner.txt", ""};
  TInstallManifest m;
  m.files = refused_files;
  m.files.push_back("ok.htz");
  for (const std::string& path : {t.Path() + "x.desktop", xdg.Applications() + "/note.txt",
                                  xdg.Applications() + "/../../x.desktop", std::string("relative.desktop")})
    m.launchers.push_back({path, LauncherDigest("keep")});
  std::string text = m.Text() + "delete everything\n";
  WriteFile(folder + "/" + kInstallManifestFile, text);
  TUninstallReport report = UninstallFolder(folder, xdg, kPublicationLaunchers);
  EXPECT_TRUE(report.had_manifest);
  EXPECT_EQ(report.removed, (std::vector<std::string>{folder + "/ok.htz", folder + "/" + kInstallManifestFile}));
  EXPECT_EQ(report.failed.size(), 1 + refused_files.size() + m.launchers.size())
      << testing::PrintToString(report.failed);
  for (const char* kept : {"outside.txt", "elsewhere/file", "share/book/sub/inner.txt", "x.desktop",
                           "share/applications/note.txt"})
    EXPECT_EQ(ReadFile(t.Path() + kept), "keep") << kept;
}

// What a run writes is what its manifest names, written last: a manifest
// already in the install folder (say, planted there by an older setup that
// named a publication "fvinstall.manifest") lends nothing to it.
TEST(Installer, TheManifestNamesWhatThisRunWroteOnly) {
  SetupFixture f(false);
  ASSERT_EQ(f.result, TSetupResult::Done);
  const std::string folder = f.xdg.data_home + "/Garden Book";
  WriteFile(f.xdg.Applications() + "/user-own.desktop", "[Desktop Entry]\nName=Mine\n");
  TInstallManifest planted;
  planted.files = {"../../.bashrc"};
  planted.launchers = {{f.xdg.Applications() + "/user-own.desktop", ""}};
  WriteFile(folder + "/" + kInstallManifestFile, planted.Text());
  TInstallResult result;
  ASSERT_TRUE(InstallSetup(ReadSetupList(f.setup), Request(f), result));
  TInstallManifest m;
  std::vector<std::string> unknown;
  ASSERT_TRUE(ReadInstallManifest(folder, m, unknown));
  EXPECT_EQ(m.files, (std::vector<std::string>{"fvviewer", "fvsetup", "garden.htz", "notes.htz", "garden.png"}));
  const std::string app = f.xdg.Applications() + "/fvbook-garden-book-";
  EXPECT_EQ(LauncherPathsOf(m), (std::vector<std::string>{app + "1.desktop", app + "2.desktop",
                                                          f.xdg.DesktopDirectories() + "/fvbook-garden-book.directory",
                                                          f.xdg.MergedMenus() + "/fvbook-garden-book.menu"}));
  EXPECT_EQ(UninstallFolder(folder, f.xdg, kPublicationLaunchers).failed, std::vector<std::string>{});
  EXPECT_EQ(ReadFile(f.xdg.Applications() + "/user-own.desktop"), "[Desktop Entry]\nName=Mine\n");
}

// Installing a smaller set into the folder of an earlier install leaves the
// earlier install's other publication and its launcher in place, and the
// manifest keeps naming them, so that removing the install still takes all
// of it away; a failed install keeps them named too.
TEST(Installer, InstallingAgainKeepsTheEarlierInstallNamed) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "a failed install" : "an install");
    SetupFixture f(false);
    ASSERT_EQ(f.result, TSetupResult::Done);
    const TSetupList both = ReadSetupList(f.setup);
    TInstallResult result;
    ASSERT_TRUE(InstallSetup(both, Request(f), result));
    const std::string folder = result.folder;
    const std::string notes_entry = f.xdg.Applications() + "/fvbook-garden-book-2.desktop";
    ASSERT_TRUE(fs::exists(notes_entry));

    TSetupList garden_only = both;
    garden_only.entries.pop_back();
    TInstallRequest request = Request(f);
    if (fail)
      request.convert_icon = [](const std::string&, const std::string&) -> bool { throw EInstallError("icon"); };
    if (fail) EXPECT_THROW(InstallSetup(garden_only, request, result), EInstallError);
    else ASSERT_TRUE(InstallSetup(garden_only, request, result));
    TInstallManifest m;
    std::vector<std::string> unknown;
    ASSERT_TRUE(ReadInstallManifest(folder, m, unknown));
    EXPECT_NE(std::find(m.files.begin(), m.files.end(), "notes.htz"), m.files.end());
    const auto launchers = LauncherPathsOf(m);
    EXPECT_NE(std::find(launchers.begin(), launchers.end(), notes_entry), launchers.end());
    std::vector<std::string> sorted = m.files;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each file named once";

    TUninstallReport report = UninstallFolder(folder, f.xdg, kPublicationLaunchers);
    EXPECT_EQ(report.failed, std::vector<std::string>{});
    for (const auto& name : FilesBelow(f.home.Path())) EXPECT_EQ(name.back(), '/') << name << " is left";
  }
}

// Two files of one install may not share a name (without regard to case):
// a publication named as another's icon, or as an external image folder,
// is refused before anything is written.
TEST(Installer, RefusesSetupsWhoseFilesShareAName) {
  for (const char* clash : {"garden.png", "pics"}) {
    SCOPED_TRACE(clash);
    SetupFixture f(false);
    ASSERT_EQ(f.result, TSetupResult::Done);
    WriteFile(f.setup + "/" + clash, "clash");
    WriteFile(f.setup + "/Pics/00000000.dat", "image");
    fs::remove(f.setup + "/notes.htz");
    MakePub(f.setup + "/notes.htz", {{"TITLE", "Notes"}, {"EXTERNAL", "Pics"}}, "notes");
    TSetupList list = ReadSetupList(f.setup);
    list.entries[1].size = static_cast<int64_t>(fs::file_size(f.setup + "/notes.htz"));
    list.entries.push_back({clash, 5, "Clash"});
    TInstallResult result;
    try {
      InstallSetup(list, Request(f), result);
      ADD_FAILURE() << "installed";
    } catch (const EInstallError& e) {
      EXPECT_NE(std::string(e.what()).find("two files of one name"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(f.xdg.data_home));
    list.entries.pop_back();
    EXPECT_TRUE(InstallSetup(list, Request(f), result)) << "without the clash";
  }
}

// Two installs whose folder names give one slug ("Garden Book" and
// "garden-book") get launchers of their own: neither writes over the
// other's, removing one leaves the other's, and installing one again
// replaces its own launchers.
TEST(Installer, EachInstallHasLaunchersOfItsOwn) {
  SetupFixture f(false);
  ASSERT_EQ(f.result, TSetupResult::Done);
  TSetupList first = ReadSetupList(f.setup);
  TSetupList second = first;
  second.path = "c:\\books\\garden-book";
  TInstallResult a, b;
  ASSERT_TRUE(InstallSetup(first, Request(f), a));
  const std::string app = f.xdg.Applications() + "/";
  const std::string first_entry = ReadFile(app + "fvbook-garden-book-1.desktop");
  ASSERT_TRUE(InstallSetup(second, Request(f), b));
  EXPECT_NE(a.folder, b.folder);
  EXPECT_EQ(ReadFile(app + "fvbook-garden-book-1.desktop"), first_entry) << "the first install's launcher is its own";
  auto keys = ReadDesktopEntry(ReadFile(app + "fvbook-garden-book-2-1.desktop"));
  EXPECT_EQ(ExecArguments(keys["Exec"]), (std::vector<std::string>{b.folder + "/fvviewer", b.folder + "/garden.htz"}));
  EXPECT_EQ(keys["Categories"], "X-Folivane-garden-book-2;");
  EXPECT_NE(ReadFile(f.xdg.MergedMenus() + "/fvbook-garden-book-2.menu").find("X-Folivane-garden-book-2"),
            std::string::npos);
  // Installing the first again keeps its launcher names.
  ASSERT_TRUE(InstallSetup(first, Request(f), a));
  EXPECT_EQ(LauncherPathsOf(a.manifest)[0], app + "fvbook-garden-book-1.desktop");
  EXPECT_FALSE(fs::exists(app + "fvbook-garden-book-3-1.desktop"));
  // Removing the second leaves the first's launchers.
  EXPECT_EQ(UninstallFolder(b.folder, f.xdg, kPublicationLaunchers).failed, std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(app + "fvbook-garden-book-2-1.desktop"));
  EXPECT_EQ(ReadFile(app + "fvbook-garden-book-1.desktop"), first_entry);
  EXPECT_EQ(UninstallFolder(a.folder, f.xdg, kPublicationLaunchers).failed, std::vector<std::string>{});
  EXPECT_EQ(FilesBelow(f.xdg.Applications()), std::vector<std::string>{});
}

// A manifest can only take away launchers of the install's own name that
// still hold what the install wrote.
TEST(Uninstaller, RemovesOnlyItsOwnUnchangedLaunchers) {
  authtest::TempDir t;
  const std::string folder = t.Path() + "share/book";
  TXdgFolders xdg{t.Path() + "share", t.Path() + "config"};
  const std::string apps = xdg.Applications() + "/";
  WriteFile(apps + "user-own.desktop", "mine");
  WriteFile(xdg.MergedMenus() + "/user.menu", "mine");
  WriteFile(apps + "fvbook-book-1.desktop", "ours");
  WriteFile(apps + "fvbook-book-2.desktop", "changed since");
  WriteFile(apps + "fvbook-book-3.desktop", "no digest");
  WriteFile(t.Path() + "target.desktop", "ours");
  fs::create_symlink(t.Path() + "target.desktop", apps + "fvbook-book-4.desktop");
  TInstallManifest m;
  m.launchers = {{apps + "user-own.desktop", LauncherDigest("mine")},
                 {xdg.MergedMenus() + "/user.menu", LauncherDigest("mine")},
                 {apps + "fvbook-book-1.desktop", LauncherDigest("ours")},
                 {apps + "fvbook-book-2.desktop", LauncherDigest("as written")},
                 {apps + "fvbook-book-3.desktop", ""},
                 {apps + "fvbook-book-4.desktop", LauncherDigest("ours")}};
  WriteFile(folder + "/" + kInstallManifestFile, m.Text());
  TUninstallReport report = UninstallFolder(folder, xdg, kPublicationLaunchers);
  EXPECT_EQ(report.removed,
            (std::vector<std::string>{apps + "fvbook-book-1.desktop", folder + "/" + kInstallManifestFile, folder}));
  EXPECT_EQ(report.failed.size(), 5u) << testing::PrintToString(report.failed);
  for (const char* kept : {"user-own.desktop", "fvbook-book-2.desktop", "fvbook-book-3.desktop"})
    EXPECT_TRUE(fs::exists(apps + kept)) << kept;
  EXPECT_TRUE(fs::is_symlink(apps + "fvbook-book-4.desktop"));
  EXPECT_EQ(ReadFile(xdg.MergedMenus() + "/user.menu"), "mine");
  EXPECT_EQ(ReadFile(t.Path() + "target.desktop"), "ours");

  // Folivane's own install records no digests: its programs' entries go,
  // and nothing else.
  WriteFile(apps + "folivane.desktop", "program");
  TInstallManifest program;
  program.launchers = {{apps + "folivane.desktop", ""}, {apps + "user-own.desktop", ""}};
  WriteFile(folder + "/" + kInstallManifestFile, program.Text());
  report = UninstallFolder(folder, xdg, kProgramLaunchers);
  EXPECT_EQ(report.failed, (std::vector<std::string>{apps + "user-own.desktop"}));
  EXPECT_FALSE(fs::exists(apps + "folivane.desktop"));
  EXPECT_EQ(ReadFile(apps + "user-own.desktop"), "mine");
}

// Links the manifest names go when they lead into the install folder (also
// when what they led to is gone already); a link that leads elsewhere, or
// a file of the user's own in its place, stays and is reported.
TEST(Uninstaller, RemovesOnlyLinksIntoTheFolder) {
  authtest::TempDir t;
  const std::string folder = t.Path() + "lib/folivane";
  const std::string bin = t.Path() + "bin/";
  TXdgFolders xdg{t.Path() + "share", t.Path() + "config"};
  WriteFile(folder + "/folivane", "program");
  WriteFile(folder + "/fvviewer", "viewer");
  WriteFile(t.Path() + "elsewhere", "keep");
  WriteFile(bin + "mine", "the user's own");
  fs::create_symlink("../lib/folivane/folivane", bin + "folivane");   // relative, into the folder
  fs::create_symlink(folder + "/fvviewer", bin + "fvviewer");         // absolute, into the folder
  fs::create_symlink("../lib/folivane/gone", bin + "dangling");       // into the folder, target gone
  fs::create_symlink(t.Path() + "elsewhere", bin + "other");          // out of the folder
  fs::create_symlink("../lib/folivane", bin + "whole");               // the folder itself
  TInstallManifest m;
  m.files = {"folivane", "fvviewer"};
  m.links = {bin + "../bin/folivane", bin + "folivane", bin + "fvviewer", bin + "dangling", bin + "other",
             bin + "whole", bin + "mine", bin + "never-made"};
  WriteFile(folder + "/" + kInstallManifestFile, m.Text());
  TInstallManifest read;
  std::vector<std::string> unknown;
  ASSERT_TRUE(ReadInstallManifest(folder, read, unknown));
  EXPECT_EQ(read.links, m.links);
  EXPECT_TRUE(unknown.empty());

  TUninstallReport report = UninstallFolder(folder, xdg, kProgramLaunchers);
  EXPECT_EQ(report.failed,
            (std::vector<std::string>{bin + "../bin/folivane", bin + "other", bin + "whole", bin + "mine"}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(bin + "folivane")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(bin + "fvviewer")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(bin + "dangling")));
  EXPECT_TRUE(fs::is_symlink(bin + "other"));
  EXPECT_TRUE(fs::is_symlink(bin + "whole"));
  EXPECT_EQ(ReadFile(bin + "mine"), "the user's own");
  EXPECT_EQ(ReadFile(t.Path() + "elsewhere"), "keep");
  EXPECT_FALSE(fs::exists(folder));
}

// Folivane's own install puts its menu entries into the applications folder
// of the prefix it was installed into (<prefix>/share/applications beside
// <prefix>/lib/folivane): "folivane uninstall" takes them away whatever the
// prefix was, not only when it is the user's ~/.local, also when the
// manifest names the prefix through a link. Entries of other names there,
// and entries in any other folder, stay.
TEST(Uninstaller, RemovesTheProgramEntriesOfItsOwnPrefix) {
  struct Case {
    const char* name;
    const char* written_prefix;  // the prefix as the manifest names it
    const char* folder;          // the install folder the uninstaller is given
    const char* entries;         // where the entries really are
    bool removed;
  };
  const Case cases[] = {
      {"a temporary prefix", "opt", "opt/lib/folivane", "opt", true},
      {"a prefix through a link", "optlink", "opt/lib/folivane", "opt", true},
      {"the folder through a link", "opt", "optlink/lib/folivane", "opt", true},
      {"another prefix's folder", "other", "opt/lib/folivane", "other", false},
      {"a folder not of an install", "opt", "opt/lib/books", "opt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    authtest::TempDir t;
    fs::create_directories(t.Path() + "opt/lib");
    fs::create_symlink(t.Path() + "opt", t.Path() + "optlink");
    const std::string folder = t.Path() + c.folder;
    const std::string apps = t.Path() + c.entries + "/share/applications/";
    const std::string written = t.Path() + c.written_prefix + "/share/applications/";
    const TXdgFolders home{t.Path() + "home/.local/share", t.Path() + "home/.config"};
    WriteFile(folder + "/folivane", "program");
    for (const char* name : {"folivane.desktop", "fvviewer.desktop", "fvbook-x-1.desktop", "user.desktop"})
      WriteFile(apps + name, "entry");
    TInstallManifest m;
    m.files = {"folivane"};
    for (const char* name : {"folivane.desktop", "fvviewer.desktop", "fvbook-x-1.desktop", "user.desktop"})
      m.launchers.push_back({written + name, ""});
    WriteFile(folder + "/" + kInstallManifestFile, m.Text());

    TUninstallReport report = UninstallFolder(folder, home, kProgramLaunchers);
    std::vector<std::string> refused = {written + "fvbook-x-1.desktop", written + "user.desktop"};
    if (!c.removed) refused.insert(refused.begin(), {written + "folivane.desktop", written + "fvviewer.desktop"});
    EXPECT_EQ(report.failed, refused);
    EXPECT_EQ(fs::exists(apps + "folivane.desktop"), !c.removed);
    EXPECT_EQ(fs::exists(apps + "fvviewer.desktop"), !c.removed);
    EXPECT_EQ(ReadFile(apps + "fvbook-x-1.desktop"), "entry");
    EXPECT_EQ(ReadFile(apps + "user.desktop"), "entry");
    EXPECT_FALSE(fs::exists(folder + "/folivane"));
  }
}
