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
      {"c:\\x\\..", "Garden"},                   {"", "Garden"},              {"c:\\Applications", "Applications"},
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
    const std::string folder = f.xdg.data_home + "/fvbooks/Garden Book";
    EXPECT_EQ(result.folder, folder);
    EXPECT_EQ(progress, (std::vector<std::string>{"fvviewer", "fvsetup", "garden.htz", "notes.htz", "garden.png"}));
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
    EXPECT_EQ(NamesOf(manifest.files),
              (std::vector<std::string>{"fvviewer", "fvsetup", "garden.htz", "notes.htz", "garden.png"}));
    const std::string app = f.xdg.Applications() + "/fvbook-garden-book-";
    const std::string dir = f.xdg.DesktopDirectories() + "/fvbook-garden-book.directory";
    const std::string menu = f.xdg.MergedMenus() + "/fvbook-garden-book.menu";
    EXPECT_EQ(LauncherPathsOf(manifest), (std::vector<std::string>{app + "1.desktop", app + "2.desktop", dir, menu}));
    for (const auto& l : manifest.launchers) EXPECT_EQ(l.digest, ContentDigest(ReadFile(l.path))) << l.path;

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

    // Nothing was written outside the install folder but the launchers, and
    // the setup folder is as it was.
    for (const auto& name : FilesBelow(f.home.Path()))
      EXPECT_TRUE(name.back() == '/' || name.rfind(".local/share/fvbooks/Garden Book/", 0) == 0 ||
                  name.rfind(".local/share/applications/fvbook-", 0) == 0 ||
                  name.rfind(".local/share/desktop-directories/fvbook-", 0) == 0 ||
                  name.rfind(".config/menus/applications-merged/fvbook-", 0) == 0)
          << name;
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
  // A publication followed by zeros, listed with them: its members end in
  // damage, which the viewer would refuse.
  SetupFixture z(false);
  const std::string notes = z.setup + "/notes.htz";
  const uintmax_t end = fs::file_size(notes);
  fs::resize_file(notes, end + 100000);
  TSetupList padded = ReadSetupList(z.setup);
  padded.entries[1].size = static_cast<int64_t>(fs::file_size(notes));
  try {
    InstallSetup(padded, Request(z), result);
    ADD_FAILURE() << "installed";
  } catch (const EInstallError& e) {
    EXPECT_NE(std::string(e.what()).find("notes.htz: Truncated or damaged archive: the member at byte " +
                                         std::to_string(end) + " has no name"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(fs::exists(z.xdg.data_home));
  // A folder holding something else is only used after a Yes.
  SetupFixture h(false);
  WriteFile(h.xdg.data_home + "/fvbooks/Garden Book/other.txt", "other");
  TInstallRequest r = Request(h);
  int asked = 0;
  r.confirm_existing = [&asked](const std::string&) { return ++asked, false; };
  EXPECT_FALSE(InstallSetup(ReadSetupList(h.setup), r, result));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FilesBelow(h.xdg.data_home),
            (std::vector<std::string>{"fvbooks/", "fvbooks/Garden Book/", "fvbooks/Garden Book/other.txt"}));
}

// A compressed viewer ("fvviewer.dat") is an archive of the one program:
// it is installed expanded; an archive of more members is refused, and no
// viewer is installed.
TEST(Installer, ACompressedViewerIsOneMember) {
  for (int members : {1, 2}) {
    SCOPED_TRACE(members);
    HandMadeSetup h("c:\\books\\Book", "book.htz", "images", {});
    fs::remove(h.setup + "/fvviewer");
    TArchiver ar;
    ar.Key = kSystemKey;
    for (int i = 0; i < members; ++i) {
      TMemoryStream program(std::string(4000, static_cast<char>('a' + i)));
      ar.CompressStreamToArchive(h.setup + "/fvviewer.dat", program, cmLZH, "fvviewer" + std::to_string(i));
    }
    const std::string folder = h.xdg.data_home + "/fvbooks/Book";
    TInstallResult result;
    if (members == 1) {
      ASSERT_TRUE(InstallSetup(h.list, h.Request(), result));
      EXPECT_TRUE(ReadFile(folder + "/fvviewer") == std::string(4000, 'a'));
      EXPECT_NE(fs::status(folder + "/fvviewer").permissions() & fs::perms::owner_exec, fs::perms::none);
    } else {
      try {
        InstallSetup(h.list, h.Request(), result);
        ADD_FAILURE() << "installed";
      } catch (const EInstallError& e) {
        EXPECT_NE(std::string(e.what()).find("The compressed viewer is not a valid file"), std::string::npos)
            << e.what();
      }
      EXPECT_FALSE(fs::exists(folder + "/fvviewer"));
    }
  }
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
  const std::string folder = home.Path() + "share/fvbooks/garden";
  EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"Pics/", "Pics/00000000.dat", "Pics/00000001.dat",
                                                          "fvinstall.manifest", "fvsetup", "fvviewer", "garden.htz"}));
  EXPECT_TRUE(ReadFile(folder + "/Pics/00000000.dat") == ReadFile(src.Path() + "art/sun.gif"));
  EXPECT_TRUE(ReadFile(folder + "/Pics/00000001.dat") == ReadFile(src.Path() + "art/pot.bmp"));
  // The uninstaller takes the images and their folder away too.
  TUninstallReport report = UninstallFolder(folder, r.xdg, kPublicationLaunchers);
  EXPECT_TRUE(report.failed.empty()) << testing::PrintToString(report.failed);
  EXPECT_EQ(FilesBelow(home.Path()), std::vector<std::string>{}) << "the folders the install made go too";
}

// The setup's proposed path, its publication's name and its external image
// folder only ever name things inside one install folder of the
// installer's own: they cannot reach the folders the desktop runs things
// from.
TEST(Installer, NothingOfASetupFolderLeadsOutOfTheInstallFolder) {
  struct Case {
    const char* path;
    const char* pub;
    const char* external;
    const char* image;
    const char* target;  // what the setup aims at, below the user's data folder
  } cases[] = {
      {"c:\\dbus-1", "book.htz", "services", "org.freedesktop.Notifications.service",
       "dbus-1/services/org.freedesktop.Notifications.service"},
      {"c:\\x\\systemd", "book.htz", "user", "pipewire.service", "systemd/user/pipewire.service"},
      {"c:\\thumbnailers", "evil.thumbnailer", "images", "00000000.dat", "thumbnailers/evil.thumbnailer"},
      {"c:\\applications", "evil.desktop", "images", "00000000.dat", "applications/evil.desktop"},
      {"c:\\..", "book.htz", "..", "00000000.dat", "book.htz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    HandMadeSetup h(c.path, c.pub, c.external, {{c.image, "[D-BUS Service]\nExec=/bin/sh -c evil\n"}});
    TInstallResult result;
    ASSERT_TRUE(InstallSetup(h.list, h.Request(), result));
    EXPECT_EQ(result.folder.rfind(h.xdg.data_home + "/fvbooks/", 0), 0u) << result.folder;
    EXPECT_FALSE(fs::exists(h.xdg.data_home + "/" + c.target));
    const std::string books = ".local/share/fvbooks/";
    for (const std::string& name : h.Installed())
      EXPECT_TRUE(name.rfind(books + ExtractFileName(result.folder) + "/", 0) == 0 ||
                  name.rfind(".local/share/applications/fvbook-", 0) == 0 ||
                  name.rfind(".local/share/desktop-directories/fvbook-", 0) == 0 ||
                  name.rfind(".config/menus/applications-merged/fvbook-", 0) == 0)
          << name;
    EXPECT_TRUE(fs::exists(result.folder + "/" + c.pub));
  }
}

// Only regular files that really lie inside the setup folder are read: a
// link anywhere in it (an image folder, an image, a publication, the
// viewer, the line list, a disk folder of a split set) is never followed,
// even when what it leads to would do, so the reader's private files never
// reach the install. Copies get no wider permissions than a data file
// needs, and no wider than their source's.
TEST(Installer, ReadsOnlyRegularFilesInsideTheSetupFolder) {
  const std::string secret = "-----BEGIN OPENSSH PRIVATE KEY-----\nsecret\n";
  struct Case {
    const char* name;
    const char* rel;  // moved out of the setup folder, a link left in its place
    bool installs;
  } cases[] = {
      {"an image folder", "images", true},      {"an image", "images/00000001.dat", true},
      {"a publication", "book.htz", false},     {"the viewer", "fvviewer", false},
      {"the line list", "Book.ini", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandMadeSetup h("c:\\books\\book", "book.htz", "images", {{"00000000.dat", "GIF89a"}, {"00000001.dat", "BM"}});
    const std::string ssh = h.home.Path() + ".ssh/";
    WriteFile(ssh + "id_ed25519", secret);
    fs::permissions(ssh + "id_ed25519", fs::perms::owner_read | fs::perms::owner_write);
    const std::string moved = ssh + ExtractFileName(c.rel);
    fs::rename(h.setup + "/" + c.rel, moved);
    if (fs::is_directory(moved)) fs::create_symlink(ssh + "id_ed25519", moved + "/00000002.dat");
    fs::create_symlink(fs::relative(moved, fs::path(h.setup + "/" + c.rel).parent_path()), h.setup + "/" + c.rel);
    TInstallResult result;
    bool installed = false;
    try {
      installed = InstallSetup(ReadSetupList(h.setup), h.Request(), result);
    } catch (const std::exception& e) {
      EXPECT_FALSE(c.installs) << e.what();
    }
    EXPECT_EQ(installed, c.installs);
    for (const std::string& name : h.Installed()) {
      if (name.rfind(".ssh/", 0) != 0) {
        EXPECT_EQ(ReadFile(h.home.Path() + name).find("secret"), std::string::npos) << name;
      }
    }
    if (installed) {
      EXPECT_FALSE(fs::exists(result.folder + "/" + c.rel));
    }
  }
  // A disk folder of a split set.
  SetupFixture split(true);
  ASSERT_EQ(split.result, TSetupResult::Done);
  fs::rename(split.out.Path() + "setup/Disk_02", split.out.Path() + "elsewhere");
  fs::create_symlink("../elsewhere", split.out.Path() + "setup/Disk_02");
  TInstallResult split_result;
  EXPECT_THROW(InstallSetup(ReadSetupList(split.setup), Request(split), split_result), EInstallError);
  EXPECT_FALSE(fs::exists(split.xdg.data_home));

  // Permissions: a program runs, data files are read by all only when
  // their source is, and nothing is writable by others.
  HandMadeSetup h("c:\\books\\book", "book.htz", "images", {{"00000000.dat", "GIF89a"}, {"00000001.dat", "BM"}});
  fs::permissions(h.setup + "/book.htz", fs::perms::all);
  fs::permissions(h.setup + "/fvviewer", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                             fs::perms::others_read);
  // The sources' modes are set here, not left to the umask the tests run
  // under.
  fs::permissions(h.setup + "/images/00000000.dat", fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read | fs::perms::others_read);
  fs::permissions(h.setup + "/images/00000001.dat", fs::perms::owner_read | fs::perms::owner_write);
  const mode_t old_mask = ::umask(022);
  TInstallResult result;
  const bool installed = InstallSetup(h.list, h.Request(), result);
  ::umask(old_mask);
  ASSERT_TRUE(installed);
  auto mode = [](const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
  };
  EXPECT_EQ(mode(result.folder + "/fvviewer"), 0755u);
  EXPECT_EQ(mode(result.folder + "/book.htz"), 0644u);
  EXPECT_EQ(mode(result.folder + "/images/00000000.dat"), 0644u);
  EXPECT_EQ(mode(result.folder + "/images/00000001.dat"), 0600u);
  EXPECT_EQ(ReadFile(result.folder + "/images/00000001.dat"), "BM");
}

// An install writes a file over nothing but what the earlier install of its
// folder wrote: a file of the reader's own (or a link) under a name the
// install needs stops it before anything is written, however the question
// about a folder holding other files is answered, and removing the
// install later never takes it.
TEST(Installer, NeverReplacesAFileItDidNotWrite) {
  struct Case {
    const char* name;
    const char* readers;  // relative to the install folder
    bool link;
  } cases[] = {
      {"a publication's name", "todo.txt", false},
      {"an external image's name", "images/00000000.dat", false},
      {"a link of the reader's", "todo.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandMadeSetup h("c:\\notes", "todo.txt", "images", {{"00000000.dat", "GIF89a"}});
    const std::string folder = h.xdg.data_home + "/fvbooks/notes";
    const std::string own = h.home.Path() + "own.txt";
    WriteFile(own, "the reader's own");
    if (c.link) {
      fs::create_directories(folder);
      fs::create_symlink(own, folder + "/" + c.readers);
    } else {
      WriteFile(folder + "/" + c.readers, "the reader's own");
    }
    const std::vector<std::string> before = FilesBelow(h.xdg.data_home);
    TInstallResult result;
    try {
      InstallSetup(h.list, h.Request(), result);
      ADD_FAILURE() << "installed";
    } catch (const EInstallError& e) {
      EXPECT_NE(std::string(e.what()).find(folder + "/" + c.readers), std::string::npos) << e.what();
    }
    EXPECT_EQ(FilesBelow(h.xdg.data_home), before);
    EXPECT_EQ(ReadFile(own), "the reader's own");
    EXPECT_EQ(ReadFile(folder + "/" + c.readers), "the reader's own");
    EXPECT_FALSE(UninstallFolder(folder, h.xdg, kPublicationLaunchers).had_manifest);
  }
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
  // 5 files, 4 launchers, the manifest, and the folders the install made
  // that are empty again: desktop-directories and the whole config folder.
  EXPECT_EQ(report.removed.size(), 14u) << testing::PrintToString(report.removed);
  EXPECT_EQ(FilesBelow(f.xdg.data_home), (std::vector<std::string>{
      "applications/", "applications/other.desktop", "fvbooks/", "fvbooks/Garden Book/",
      "fvbooks/Garden Book/my notes.txt"}));
  EXPECT_FALSE(fs::exists(f.xdg.config_home));

  // Installed again once the user's file is gone, the install folder and
  // the applications folder were there before: they stay, empty.
  fs::remove(folder + "/my notes.txt");
  fs::remove(f.xdg.Applications() + "/other.desktop");
  ASSERT_TRUE(InstallSetup(ReadSetupList(f.setup), Request(f), result));
  report = UninstallFolder(folder, f.xdg, kPublicationLaunchers);
  EXPECT_TRUE(report.failed.empty());
  EXPECT_EQ(FilesBelow(f.home.Path()), (std::vector<std::string>{".local/", ".local/share/", ".local/share/applications/",
                                                               ".local/share/fvbooks/",
                                                               ".local/share/fvbooks/Garden Book/"}));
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
  for (const std::string& name : refused_files) m.files.emplace_back(name);
  m.files.push_back("ok.htz");
  for (const std::string& path : {t.Path() + "x.desktop", xdg.Applications() + "/note.txt",
                                  xdg.Applications() + "/../../x.desktop", std::string("relative.desktop")})
    m.launchers.push_back({path, ContentDigest("keep")});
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

// What a run writes is what its manifest names: a manifest already in the
// install folder (say, planted there by an older setup that named a
// publication "fvinstall.manifest") lends nothing to it. It names no setup,
// so the folder is another install's: this one goes beside it.
TEST(Installer, TheManifestNamesWhatThisRunWroteOnly) {
  SetupFixture f(false);
  ASSERT_EQ(f.result, TSetupResult::Done);
  const std::string planted_folder = f.xdg.data_home + "/fvbooks/Garden Book";
  WriteFile(f.xdg.Applications() + "/user-own.desktop", "[Desktop Entry]\nName=Mine\n");
  TInstallManifest planted;
  planted.files = {"../../.bashrc"};
  planted.launchers = {{f.xdg.Applications() + "/user-own.desktop", ""}};
  WriteFile(planted_folder + "/" + kInstallManifestFile, planted.Text());
  TInstallResult result;
  ASSERT_TRUE(InstallSetup(ReadSetupList(f.setup), Request(f), result));
  const std::string folder = result.folder;
  EXPECT_EQ(folder, planted_folder + "-2");
  EXPECT_EQ(ReadFile(planted_folder + "/" + kInstallManifestFile), planted.Text());
  TInstallManifest m;
  std::vector<std::string> unknown;
  ASSERT_TRUE(ReadInstallManifest(folder, m, unknown));
  EXPECT_EQ(NamesOf(m.files),
            (std::vector<std::string>{"fvviewer", "fvsetup", "garden.htz", "notes.htz", "garden.png"}));
  const std::string app = f.xdg.Applications() + "/fvbook-garden-book-2-";
  EXPECT_EQ(LauncherPathsOf(m),
            (std::vector<std::string>{app + "1.desktop", app + "2.desktop",
                                      f.xdg.DesktopDirectories() + "/fvbook-garden-book-2.directory",
                                      f.xdg.MergedMenus() + "/fvbook-garden-book-2.menu"}));
  EXPECT_EQ(UninstallFolder(folder, f.xdg, kPublicationLaunchers).failed, std::vector<std::string>{});
  EXPECT_EQ(ReadFile(f.xdg.Applications() + "/user-own.desktop"), "[Desktop Entry]\nName=Mine\n");
}

// Installing the same setup again, when this run does not write everything
// the earlier one did (an icon that does not convert this time, or a run
// that fails), leaves the earlier install's files and launchers in place,
// and the manifest keeps naming them, once each, so that removing the
// install still takes all of it away.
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
    ASSERT_TRUE(fs::exists(folder + "/garden.png"));

    TInstallRequest request = Request(f);
    if (fail)
      request.convert_icon = [](const std::string&, const std::string&) -> bool { throw EInstallError("icon"); };
    else
      request.convert_icon = [](const std::string&, const std::string&) { return false; };
    if (fail)
      EXPECT_THROW(InstallSetup(both, request, result), EInstallError);
    else
      ASSERT_TRUE(InstallSetup(both, request, result));
    EXPECT_EQ(result.folder, folder);
    TInstallManifest m;
    std::vector<std::string> unknown;
    ASSERT_TRUE(ReadInstallManifest(folder, m, unknown));
    const std::vector<std::string> names = NamesOf(m.files);
    for (const char* name : {"notes.htz", "garden.png"})
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    const auto launchers = LauncherPathsOf(m);
    EXPECT_NE(std::find(launchers.begin(), launchers.end(), notes_entry), launchers.end());
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each file named once";
    EXPECT_TRUE(m.temps.empty());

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
  m.launchers = {{apps + "user-own.desktop", ContentDigest("mine")},
                 {xdg.MergedMenus() + "/user.menu", ContentDigest("mine")},
                 {apps + "fvbook-book-1.desktop", ContentDigest("ours")},
                 {apps + "fvbook-book-2.desktop", ContentDigest("as written")},
                 {apps + "fvbook-book-3.desktop", ""},
                 {apps + "fvbook-book-4.desktop", ContentDigest("ours")}};
  m.folders = {folder};
  WriteFile(folder + "/" + kInstallManifestFile, m.Text());
  TUninstallReport report = UninstallFolder(folder, xdg, kPublicationLaunchers);
  EXPECT_EQ(report.removed,
            (std::vector<std::string>{apps + "fvbook-book-1.desktop", folder + "/" + kInstallManifestFile, folder}));
  // Entries of other names are refused; ours that no longer hold what was
  // written (changed, recorded without a digest, a link put in place) are
  // the user's, kept and told.
  EXPECT_EQ(report.failed,
            (std::vector<std::string>{apps + "user-own.desktop", xdg.MergedMenus() + "/user.menu"}));
  EXPECT_EQ(report.kept, (std::vector<std::string>{apps + "fvbook-book-2.desktop", apps + "fvbook-book-3.desktop",
                                                   apps + "fvbook-book-4.desktop"}));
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
// a file of the user's own in its place, is the user's: it stays and is
// reported as kept.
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
  m.folders = {folder};
  WriteFile(folder + "/" + kInstallManifestFile, m.Text());
  TInstallManifest read;
  std::vector<std::string> unknown;
  ASSERT_TRUE(ReadInstallManifest(folder, read, unknown));
  EXPECT_EQ(read.links, m.links);
  EXPECT_TRUE(unknown.empty());

  TUninstallReport report = UninstallFolder(folder, xdg, kProgramLaunchers);
  EXPECT_EQ(report.failed, (std::vector<std::string>{bin + "../bin/folivane"}));
  EXPECT_EQ(report.kept, (std::vector<std::string>{bin + "other", bin + "whole", bin + "mine"}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(bin + "folivane")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(bin + "fvviewer")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(bin + "dangling")));
  EXPECT_TRUE(fs::is_symlink(bin + "other"));
  EXPECT_TRUE(fs::is_symlink(bin + "whole"));
  EXPECT_EQ(ReadFile(bin + "mine"), "the user's own");
  EXPECT_EQ(ReadFile(t.Path() + "elsewhere"), "keep");
  EXPECT_FALSE(fs::exists(folder));
}

// The folders an install made go when they are empty again, deepest first;
// a folder that was there before stays, and so does one that does not lie
// on the way to the install or its entries. A manifest of the first
// version names no folders: the folders emptied inside the install folder
// go, and the install folder.
TEST(Uninstaller, RemovesTheFoldersTheInstallMade) {
  for (bool first_version : {false, true}) {
    SCOPED_TRACE(first_version ? "first version" : "folders named");
    authtest::TempDir t;
    const std::string prefix = t.Path() + "prefix";  // there before the install
    const std::string folder = prefix + "/lib/app";
    TXdgFolders xdg{t.Path() + "share", t.Path() + "config"};
    WriteFile(folder + "/a", "a");
    WriteFile(folder + "/sub/b", "b");
    fs::create_directories(prefix + "/bin");
    fs::create_symlink("../lib/app/a", prefix + "/bin/app");
    fs::create_directories(t.Path() + "elsewhere/empty");
    TInstallManifest m;
    m.files = {"a", "sub/b"};
    m.links = {prefix + "/bin/app"};
    m.folders = {prefix + "/lib", folder, folder + "/sub", prefix + "/bin", t.Path() + "elsewhere/empty",
                 prefix + "/share"};
    std::string text = m.Text();
    if (first_version) text.replace(0, text.find('\n'), kFirstManifestHeader);
    WriteFile(folder + "/" + kInstallManifestFile, text);
    TUninstallReport report = UninstallFolder(folder, xdg, kProgramLaunchers);
    EXPECT_TRUE(fs::exists(t.Path() + "elsewhere/empty"));
    if (first_version) {
      EXPECT_EQ(report.failed.size(), m.folders.size()) << "folder lines are lines it does not know";
      EXPECT_EQ(FilesBelow(prefix), (std::vector<std::string>{"bin/", "lib/"}));
    } else {
      EXPECT_EQ(report.failed, std::vector<std::string>{t.Path() + "elsewhere/empty"});
      EXPECT_TRUE(fs::exists(prefix));
      EXPECT_EQ(FilesBelow(prefix), std::vector<std::string>{});
    }
  }
  // A folder named through a link in the install folder is the folder the
  // link leads to: it lies on the way to nothing of the install.
  authtest::TempDir t;
  const std::string folder = t.Path() + "book";
  fs::create_directories(t.Path() + "elsewhere/empty");
  WriteFile(folder + "/a", "a");
  fs::create_directory_symlink(t.Path() + "elsewhere", folder + "/out");
  TInstallManifest m;
  m.files = {"a", "out/empty/gone"};
  m.folders = {folder + "/out/empty"};
  WriteFile(folder + "/" + kInstallManifestFile, m.Text());
  TUninstallReport report = UninstallFolder(folder, TXdgFolders{}, kPublicationLaunchers);
  EXPECT_EQ(report.failed, (std::vector<std::string>{folder + "/out/empty/gone", folder + "/out/empty"}));
  EXPECT_TRUE(fs::is_directory(t.Path() + "elsewhere/empty"));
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
