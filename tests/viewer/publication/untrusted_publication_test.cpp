#include "viewer/publication/untrusted_publication.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

#include <filesystem>
#include <fstream>
#include <tuple>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/viewer/publication/publication_fixture.h"
#include "platform/core/stop_signals.h"
#include "publication/publication_reader.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class UntrustedPublicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::make_unique<TestTempDir>("fvpub");
    root = fs::canonical(dir->Path()).string() + "/book";
    fs::create_directories(root);
    archive = root + "/book.htz";
  }
  std::unique_ptr<TestTempDir> dir;
  std::string root, archive;
};

TEST_F(UntrustedPublicationTest, MembersExpandIntoMemoryUpToTheCap) {
  WritePublication(archive, {{"\\pub\\a.htm", "<p>A</p>"}, {"config.ttt", SettingsText({"[TITLE]", "T"})},
                             {"\\pub\\big.htm", std::string(5000, 'x')}});
  TUntrustedPublication pub;
  pub.Open(archive);
  EXPECT_EQ(pub.Root(), root);
  EXPECT_EQ(pub.Listing(), (std::vector<std::string>{"\\pub\\a.htm", "config.ttt", "\\pub\\big.htm"}));
  TMemoryStream s;
  ASSERT_TRUE(pub.ExpandMember("\\PUB\\A.HTM", s));  // the archive matches without regard to case
  EXPECT_EQ(s.ToString(), "<p>A</p>");
  TMemoryStream none;
  EXPECT_FALSE(pub.ExpandMember("\\pub\\missing.htm", none));
  pub.MemoryCap = 4000;
  TMemoryStream big;
  EXPECT_THROW(pub.ExpandMember("\\pub\\big.htm", big), EPublicationLimit);
  EXPECT_EQ(big.Size(), 0);
}

// Opening reads the member list and makes it the lookup's: pages find the
// pages, never the special members the walk took out.
TEST_F(UntrustedPublicationTest, ReadContentsGivesTheLookupTheWalkedMembers) {
  WritePublication(archive, {{"config.ttt", SettingsText({"[DIR]", "c:\\pub\\"})},
                             {"\\pub\\index.htm", "<p>home</p>"},
                             {"index.ttt", "INDEX"},
                             {"filelist.ttt", "config.ttt\r\n\\pub\\index.htm\r\nindex.ttt\r\n"}});
  TUntrustedPublication pub;
  pub.Open(archive);
  TPublicationContents c = pub.ReadContents();
  EXPECT_EQ(pub.Lookup.Members(), c.Members);
  EXPECT_EQ(pub.Lookup.BaseDir, "\\pub\\");
  EXPECT_EQ(pub.Lookup.Find("index.htm", "", ""), "\\pub\\index.htm");
  EXPECT_EQ(pub.Lookup.Find("config.ttt", "", ""), "");
  EXPECT_EQ(pub.Lookup.Find("index.ttt", "", ""), "");
}

// A name means what it means from the document that gives it: each
// document's own resolved name is the base, nothing is kept between two
// resolutions, and a resolved name stands for itself.
TEST_F(UntrustedPublicationTest, NamesResolveFromTheAskingDocumentsFolder) {
  const std::vector<std::string> members = {"\\pub\\index.htm", "\\pub\\a\\left.htm", "\\pub\\a\\pic.gif",
                                            "\\pub\\b\\right.htm", "\\pub\\b\\pic.gif",
                                            "\\pub\\b\\c\\deep.htm"};
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& m : members) files.push_back({m, m});
  WritePublication(archive, files);
  WriteFile(root + "/files/x/logo.png", "png");
  WriteFile(root + "/files/x/page.htm", "page");
  WriteFile(root + "/logo.png", "another logo");
  const std::string accented = root + "/files/x/\xC3\xA9t\xC3\xA9.png";
  WriteFile(accented, "png");
  TUntrustedPublication pub;
  pub.Open(archive);
  pub.Lookup.SetMembers(members);
  pub.Lookup.BaseDir = "\\pub\\";
  const std::string logo = root + "/files/x/logo.png";
  struct Case {
    std::string name, base, target;
  };
  const std::vector<Case> cases = {
      {"pic.gif", "\\pub\\a\\left.htm", "\\pub\\a\\pic.gif"},
      {"pic.gif", "\\pub\\b\\right.htm", "\\pub\\b\\pic.gif"},
      {"pic.gif", "\\pub\\a\\left.htm", "\\pub\\a\\pic.gif"},  // nothing was kept from the last one
      {"../b/pic.gif", "\\pub\\a\\left.htm", "\\pub\\b\\pic.gif"},
      {"../../b/pic.gif", "\\pub\\b\\c\\deep.htm", "\\pub\\b\\pic.gif"},
      {"a/left.htm", "", "\\pub\\a\\left.htm"},
      {"a/left.htm", "\\pub\\index.htm", "\\pub\\a\\left.htm"},
      {"\\pub\\b\\pic.gif", "\\pub\\a\\left.htm", "\\pub\\b\\pic.gif"},  // resolved before
      {"right.htm", "\\pub\\b\\c\\deep.htm", "\\pub\\b\\right.htm"},    // the folders above
      {"logo.png", root + "/files/x/page.htm", logo},                  // from a file's folder
      {"files/x/logo.png", "", logo},
      {logo, "\\pub\\a\\left.htm", logo},                              // resolved before
      {"missing.png", "\\pub\\a\\left.htm", ""},
      // Held by other folders only: missing, not one of theirs.
      {"pic.gif", "\\pub\\index.htm", ""},
      {"right.htm", "\\pub\\a\\left.htm", ""},
      {"pic.gif", "\\pub\\b\\c\\deep.htm", "\\pub\\b\\pic.gif"},  // the folder above holds one
      // Climbing to a missing file: not the root's file of that name.
      {"../logo.png", root + "/files/x/page.htm", ""},
      {"../../logo.png", root + "/files/x/page.htm", root + "/logo.png"},  // that is its place
      {"../../pic.gif", "\\pub\\b\\c\\deep.htm", ""},
      // Dot segments as the web reads them, for members and files alike.
      {"./pic.gif", "\\pub\\a\\left.htm", "\\pub\\a\\pic.gif"},
      {"sub/.././pic.gif", "\\pub\\b\\right.htm", "\\pub\\b\\pic.gif"},
      {"./logo.png", root + "/files/x/page.htm", logo},
      {"./files/./y/../x/logo.png", "", logo},
      {"../x/./logo.png", root + "/files/x/page.htm", logo},
      // A file's accented name, from Windows-1252 text or UTF-8 bytes.
      {"\xE9t\xE9.png", root + "/files/x/page.htm", accented},
      {"\xC3\xA9t\xC3\xA9.png", root + "/files/x/page.htm", accented},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pub.Resolve(c.name, c.base).Name, c.target) << c.name << " from " << c.base;
    EXPECT_EQ(pub.Resolve(pub.Resolve(c.name, c.base).Name, "").Name, c.target) << c.name;
  }
  EXPECT_EQ(pub.DirectoryOf("\\pub\\b\\c\\deep.htm"), "b\\c\\");
  EXPECT_EQ(pub.DirectoryOf("\\pub\\index.htm"), "");
  EXPECT_EQ(pub.DirectoryOf(root + "/files/x/page.htm"), "files\\x\\");
  EXPECT_EQ(pub.DirectoryOf("/etc/passwd"), "");
  EXPECT_EQ(pub.DirectoryOf("not a name"), "");
}

TEST_F(UntrustedPublicationTest, NamesResolveToMembersOrFilesUnderTheRootOnly) {
  WritePublication(archive, {{"\\pub\\a.htm", "<p>A</p>"}});
  WriteFile(root + "/notes/Readme.txt", "inside");
  WriteFile(dir->Path() + "/outside.txt", "outside");
  fs::create_symlink(dir->Path() + "/outside.txt", root + "/link.txt");
  TUntrustedPublication pub;
  pub.Open(archive);
  pub.Lookup.SetMembers({"\\pub\\a.htm"});
  pub.Lookup.BaseDir = "\\pub\\";

  struct Case {
    std::string name;
    TUntrustedPublication::TResolved::TKind kind;
    std::string target;
  };
  using R = TUntrustedPublication::TResolved;
  const std::vector<Case> cases = {
      {"a.htm", R::Member, "\\pub\\a.htm"},
      {"notes/readme.txt", R::File, root + "/notes/Readme.txt"},  // case-blind on the disk
      {"notes\\README.TXT", R::File, root + "/notes/Readme.txt"},
      {"../outside.txt", R::None, ""},
      {"notes/../../outside.txt", R::None, ""},
      {"link.txt", R::None, ""},  // a symlink out of the root
      {dir->Path() + "/outside.txt", R::None, ""},
      {"c:" + dir->Path() + "/outside.txt", R::None, ""},
      {"/etc/passwd", R::None, ""},
      {"file:///etc/passwd", R::None, ""},
      {"notes", R::None, ""},  // a folder is no file
      {"missing.htm", R::None, ""},
  };
  for (const auto& c : cases) {
    R r = pub.Resolve(c.name, "");
    EXPECT_EQ(r.Kind, c.kind) << c.name;
    EXPECT_EQ(r.Name, c.target) << c.name;
  }
  TMemoryStream s;
  EXPECT_TRUE(pub.Read(pub.Resolve("notes/readme.txt", ""), s));
  EXPECT_EQ(s.ToString(), "inside");
  EXPECT_FALSE(pub.Read(pub.Resolve("../outside.txt", ""), s));
}

TEST_F(UntrustedPublicationTest, ExternalFolderHoldsOnlyItsOwnFiles) {
  WritePublication(archive, {{"\\pub\\a.htm", "x"}});
  WriteFile(root + "/Pics/00000003.dat", "GIF89a");
  WriteFile(root + "/other.gif", "GIF89a");
  TUntrustedPublication pub;
  pub.Open(archive);
  EXPECT_EQ(pub.FileInRootFolder("pics", "00000003.dat"), root + "/Pics/00000003.dat");
  EXPECT_EQ(pub.FileInRootFolder("pics", "../other.gif"), "");
  EXPECT_EQ(pub.FileInRootFolder("..", "other.gif"), "");
  EXPECT_EQ(pub.FileInRootFolder("pics", "missing.dat"), "");
  // The 4th line of the image list ends in logo.gif: its external name is
  // the 0-based position as eight digits.
  std::vector<std::string> list = {"c:\\p\\a.gif", "c:\\p\\b.gif", "c:\\p\\c.jpg", "c:\\p\\img\\logo.gif"};
  EXPECT_EQ(TExternalImageNames(list).FileOf("img/logo.gif"), "00000003.dat");
  EXPECT_EQ(TExternalImageNames(list).FileOf("IMG\\LOGO.GIF"), "00000003.dat");
  EXPECT_EQ(TExternalImageNames(list).FileOf("other.gif"), "other.gif");
  EXPECT_EQ(TExternalImageNames(list).FileOf("x/My%20Pic.gif"), "my pic.gif");
}

TEST(PrivateFolder, NewFolderOfItsOwnRemovedAtTheEnd) {
  TestTempDir tmp("fvprivate");
  std::string old_tmpdir = getenv("TMPDIR") ? getenv("TMPDIR") : "";
  setenv("TMPDIR", tmp.Path().c_str(), 1);
  WriteFile(tmp.Path() + "/xxs3y7yf.exe", "someone else's");
  std::string path, a, b;
  {
    TPrivateFolder folder;
    EXPECT_FALSE(folder.Made());
    path = folder.Path();
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(fs::path(path).parent_path(), fs::canonical(tmp.Path()));
    a = folder.NewFile("\\pub\\sounds\\song.wav", "one");
    b = folder.NewFile("\\other\\song.wav", "two");
    EXPECT_NE(a, b);  // two members with one file name stay apart
    EXPECT_EQ(fs::path(a).filename(), "song.wav");
    EXPECT_TRUE(folder.Holds(fs::canonical(a).string()));
    EXPECT_FALSE(folder.Holds(fs::canonical(tmp.Path() + "/xxs3y7yf.exe").string()));
    std::string c = folder.NewFile("..\\..\\.bashrc", "x");
    EXPECT_EQ(fs::path(c).filename(), "bashrc");
    EXPECT_EQ(fs::path(c).parent_path().parent_path(), path);
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(tmp.Path() + "/xxs3y7yf.exe"));  // nothing else is deleted
  if (old_tmpdir.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", old_tmpdir.c_str(), 1);
  EXPECT_EQ(TPrivateFolder::SafeFileName("a b$c.txt"), "abc.txt");
  EXPECT_EQ(TPrivateFolder::SafeFileName("..."), "file");
}

// What a signal handler does before the program dies of the signal (the
// paths noted for an abrupt end removed): every private folder of the
// process goes, with what is in it (a file that is a link is removed, not
// followed), and nothing else.
TEST(PrivateFolder, AllFoldersGoFromASignalHandler) {
  TestTempDir tmp("fvprivate");
  std::string old_tmpdir = getenv("TMPDIR") ? getenv("TMPDIR") : "";
  setenv("TMPDIR", tmp.Path().c_str(), 1);
  WriteFile(tmp.Path() + "/keep.txt", "someone else's");
  TPrivateFolder one, two, removed;
  removed.Path();
  removed.Remove();
  for (int i = 0; i < 300; ++i) one.NewFile("page" + std::to_string(i) + ".htm", "x");
  std::string link = fs::path(two.NewFile("song.wav", "one")).parent_path().string() + "/link";
  fs::create_symlink(tmp.Path() + "/keep.txt", link);
  fs::create_directories(two.Path() + "/a/b/c");
  WriteFile(two.Path() + "/a/b/c/deep.txt", "x");
  const std::string paths[] = {one.Path(), two.Path()};
  RemoveNotedPaths();
  for (const std::string& p : paths) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_EQ(ReadFile(tmp.Path() + "/keep.txt"), "someone else's");
  if (old_tmpdir.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", old_tmpdir.c_str(), 1);
}

// A run in a child process: it makes its private folder in TMPDIR with a
// file in it and tells the folder's path, then waits until told to go on
// and ends as end says: killed (SIGKILL, no handler runs) or at _exit
// (no destructor runs). Either way its folder stays behind.
class TChildRun {
 public:
  explicit TChildRun(int end_signal) {
    if (::pipe(told_) != 0 || ::pipe(go_) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      TPrivateFolder folder;
      folder.NewFile("song.wav", "RIFF");
      const std::string path = folder.Path() + "\n";
      if (::write(told_[1], path.data(), path.size()) < 0) ::_exit(2);
      char c;
      if (::read(go_[0], &c, 1) < 0) ::_exit(2);
      if (end_signal) ::raise(end_signal);
      ::_exit(0);
    }
    char c;
    while (::read(told_[0], &c, 1) == 1 && c != '\n') path_ += c;
  }
  // Lets the run end, and waits until it has.
  void End() {
    if (pid_ <= 0) return;
    if (::write(go_[1], "x", 1) < 0) return;
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  ~TChildRun() {
    End();
    for (int fd : {told_[0], told_[1], go_[0], go_[1]}) ::close(fd);
  }
  const std::string& Path() const { return path_; }

 private:
  int told_[2]{-1, -1}, go_[2]{-1, -1};
  pid_t pid_ = -1;
  std::string path_;
};

// A run that ends without a handler (SIGKILL) leaves its private folder;
// the next start removes the folders of runs that have ended, and nothing
// else: not the folder of a live run (another process's, or this one's),
// not one of another user, not a link to one, not one without its lock
// file, nor anything of another name.
TEST(PrivateFolder, FoldersOfEndedRunsGoAtTheNextStart) {
  TestTempDir tmp("fvprivate"), elsewhere("fvprivate");
  std::string old_tmpdir = getenv("TMPDIR") ? getenv("TMPDIR") : "";
  setenv("TMPDIR", elsewhere.Path().c_str(), 1);
  TChildRun linked(SIGKILL);
  linked.End();
  setenv("TMPDIR", tmp.Path().c_str(), 1);
  TChildRun killed(SIGKILL), exited(0), other_user(SIGKILL), live(SIGKILL);
  killed.End();
  exited.End();
  other_user.End();
  const bool as_root = ::geteuid() == 0;
  if (as_root) {
    for (const auto& e : fs::recursive_directory_iterator(other_user.Path())) {
      ASSERT_EQ(::lchown(e.path().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::lchown(other_user.Path().c_str(), 65534, 65534), 0);
  }
  TPrivateFolder own;
  own.NewFile("page.htm", "x");
  fs::create_symlink(linked.Path(), tmp.Path() + "/fvviewer-link00");
  WriteFile(tmp.Path() + "/fvviewer-nolock/song.wav", "no lock file: being made");
  WriteFile(tmp.Path() + "/fvviewer-file00", "a file of that name");
  WriteFile(tmp.Path() + "/fvviewer-longer-name/lock", "another name");

  EXPECT_EQ(TPrivateFolder::RemoveStale(tmp.Path()), as_root ? 2 : 3);
  EXPECT_FALSE(fs::exists(killed.Path()));
  EXPECT_FALSE(fs::exists(exited.Path()));
  EXPECT_EQ(fs::exists(other_user.Path()), as_root);
  for (const std::string& kept : {live.Path(), own.Path(), linked.Path()}) {
    EXPECT_TRUE(fs::exists(kept)) << kept;
  }
  EXPECT_TRUE(fs::is_symlink(tmp.Path() + "/fvviewer-link00"));
  for (const char* kept : {"/fvviewer-nolock/song.wav", "/fvviewer-file00", "/fvviewer-longer-name/lock"}) {
    EXPECT_TRUE(fs::exists(tmp.Path() + kept)) << kept;
  }
  EXPECT_TRUE(fs::exists(fs::path(own.NewFile("more.htm", "x"))));  // still in use

  // Once the live run has ended, its folder goes too.
  live.End();
  EXPECT_EQ(TPrivateFolder::RemoveStale(tmp.Path()), 1);
  EXPECT_FALSE(fs::exists(live.Path()));
  EXPECT_TRUE(fs::exists(own.Path()));
  if (old_tmpdir.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", old_tmpdir.c_str(), 1);
}

TEST_F(UntrustedPublicationTest, PrivateFolderFilesResolveByTheirPathOnly) {
  WritePublication(archive, {{"\\pub\\song.wav", "RIFF"}});
  TUntrustedPublication pub;
  pub.Open(archive);
  std::string file = pub.ExpandMemberToFile("\\pub\\song.wav");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(pub.Resolve(file, "").Kind, TUntrustedPublication::TResolved::File);
  EXPECT_EQ(pub.Resolve("song.wav", "").Kind, TUntrustedPublication::TResolved::None);
}

// A member that something needs as a file is written once: asked for
// again it is the same file, while that file is there; two members of one
// file name stay two files, and another publication starts afresh.
TEST_F(UntrustedPublicationTest, MemberFilesAreWrittenOnce) {
  WritePublication(archive, {{"\\pub\\song.wav", "RIFF one"}, {"\\pub\\b\\song.wav", "RIFF two"}});
  TUntrustedPublication pub;
  pub.Open(archive);
  const std::string first = pub.MemberFile("\\pub\\song.wav");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(ReadFile(first), "RIFF one");
  EXPECT_EQ(pub.MemberFile("\\pub\\song.wav"), first);
  const std::string other = pub.MemberFile("\\pub\\b\\song.wav");
  EXPECT_NE(other, first);
  EXPECT_EQ(ReadFile(other), "RIFF two");
  EXPECT_EQ(pub.MemberFile("\\pub\\missing.wav"), "");
  // A file that went is written again.
  fs::remove(first);
  const std::string again = pub.MemberFile("\\pub\\song.wav");
  EXPECT_NE(again, first);
  EXPECT_EQ(ReadFile(again), "RIFF one");
  pub.Open(archive);
  EXPECT_NE(pub.MemberFile("\\pub\\song.wav"), again);
}

// A program a link or form names: found under the root by its name, else
// by its file-name part, and judged by the one rule.
TEST_F(UntrustedPublicationTest, ProgramsAreFilesOfTheRootThatMayRun) {
  WritePublication(archive, {{"\\pub\\a.htm", "<p>A</p>"}});
  auto program = [](const std::string& path, const std::string& bytes, mode_t mode) {
    WriteFile(path, bytes);
    ::chmod(path.c_str(), mode);
  };
  program(root + "/tool.sh", "#!/bin/sh\n", 0755);
  program(root + "/bin/deep.sh", "#!/bin/sh\n", 0755);
  program(root + "/win.exe", "MZ", 0644);
  program(root + "/notes.txt", "x", 0644);
  program(dir->Path() + "/outside.sh", "#!/bin/sh\n", 0755);
  program(root + "case/case.sh", "#!/bin/sh\n", 0755);  // a look-alike folder beside the root
  TUntrustedPublication pub;
  EXPECT_EQ(pub.Program("tool.sh").Verdict, TProgramVerdict::NotAProgram);  // nothing open
  pub.Open(archive);
  using V = TProgramVerdict;
  const std::tuple<const char*, V, std::string> cases[] = {
      {"tool.sh", V::Runs, root + "/tool.sh"},
      {"TOOL.SH", V::Runs, root + "/tool.sh"},
      {"bin\\deep.sh", V::Runs, root + "/bin/deep.sh"},
      {"elsewhere\\tool.sh", V::Runs, root + "/tool.sh"},  // by its file-name part
      {"win.exe", V::WindowsProgram, root + "/win.exe"},
      {"notes.txt", V::NotAProgram, ""},
      {"..\\outside.sh", V::NotAProgram, ""},
      {"../bookcase/case.sh", V::NotAProgram, ""},
      {"/bin/sh", V::NotAProgram, ""},
      {"missing.sh", V::NotAProgram, ""},
  };
  for (const auto& [name, verdict, path] : cases) {
    const TProgramCheck check = pub.Program(name);
    EXPECT_EQ(check.Verdict, verdict) << name;
    EXPECT_EQ(check.Path, path) << name;
  }
}

TEST_F(UntrustedPublicationTest, UnreadableArchivesRaise) {
  EXPECT_ANY_THROW(TUntrustedPublication().Open(root + "/missing.htz"));
  WriteFile(root + "/junk.htz", std::string(200, 'j'));
  EXPECT_ANY_THROW(TUntrustedPublication().Open(root + "/junk.htz"));
  EXPECT_ANY_THROW(TUntrustedPublication().Open(root));  // a folder
}

}  // namespace

// What reaches the desktop as an address: web and mail addresses only, and
// a mail address without any parameter a mail program could take as a file
// to attach or insert.
TEST(AddressToOpen, MailAddressesLoseParametersThatNameFiles) {
  const std::pair<const char*, const char*> cases[] = {
      {"mailto:x@example.org?subject=hi&attach=/home/me/.ssh/id_rsa", "mailto:x@example.org?subject=hi"},
      {"mailto:x@example.org?attachment=file:///etc/passwd&body=b&cc=c@example.org",
       "mailto:x@example.org?body=b&cc=c@example.org"},
      {"MAILTO:x@example.org?%61ttach=/x&Subject=S&insert=/etc/passwd", "MAILTO:x@example.org?Subject=S"},
      {"mailto:x@example.org?subject=a;attach=/x", "mailto:x@example.org?subject=a%3Battach=/x"},
      {"mailto:x@example.org?subject=Issue #5&attach=/x", "mailto:x@example.org?subject=Issue %235"},
      {"mailto:x@example.org?body=a?attach=/x", "mailto:x@example.org?body=a%3Fattach=/x"},
      {"mailto:x@example.org#?attach=/x", "mailto:x@example.org"},
      {"mailto:x@example.org?to=y@example.org&bcc=z@example.org&in-reply-to=%3Cid%3E",
       "mailto:x@example.org?to=y@example.org&bcc=z@example.org&in-reply-to=%3Cid%3E"},
      {"mailto:x@example.org?attach=/x", "mailto:x@example.org"},
      {"mailto:x@example.org", "mailto:x@example.org"},
      {"http://example.org/?attach=/x", "http://example.org/?attach=/x"},
      {"HTTPS://example.org/", "HTTPS://example.org/"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"mailto:", ""},
      {"maiLto:?attach=/x", ""},
      {"mailto:#x", ""},
  };
  for (const auto& [link, address] : cases) EXPECT_EQ(TUntrustedPublication::AddressToOpen(link), address) << link;
}
