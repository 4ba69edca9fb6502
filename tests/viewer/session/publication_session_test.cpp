// The viewer's open publication without a window (no display, no
// QApplication): opening and what a failed open keeps, the history a new
// publication starts, the pages and pictures its names give, the programs
// it may start and the publication to open first.
#include "viewer/session/publication_session.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/viewer/publication/publication_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kFlower = "BM flower picture bytes";

class PublicationSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(books); }
  // A publication of a home page, a picture and a page in a subfolder, with
  // the extra settings first (the first line of a key wins) and the extra
  // members after.
  std::string Publication(const std::string& name, std::vector<std::string> settings = {},
                          std::vector<std::pair<std::string, std::string>> more = {}) {
    const std::vector<std::string> base = {"[DIR]", "c:\\pub\\", "[HOME]", "c:\\pub\\index.htm"};
    settings.insert(settings.end(), base.begin(), base.end());
    std::vector<std::pair<std::string, std::string>> members = {
        {"config.ttt", SettingsText(settings)},
        {"\\pub\\index.htm", "<title>Home page</title><p>Hello <img src=\"pics/flower.bmp\"></p>"},
        {"\\pub\\pics\\flower.bmp", kFlower},
        {"\\pub\\sub\\page.htm", "<title>Sub page</title><p>Deeper <img src=\"../pics/flower.bmp\"></p>"}};
    members.insert(members.end(), more.begin(), more.end());
    const std::string path = books + "/" + name;
    WritePublication(path, members);
    return path;
  }
  static int64_t PictureSize(TPublicationSession& session, const std::string& src) {
    std::string notice;
    TMemoryStream* stream = session.Picture(src, notice);
    return stream ? stream->Size() : 0;
  }
  static bool DocumentFound(const TPublicationSession& session, const std::string& src) {
    std::string notice;
    return session.Document(src, notice) != nullptr;
  }
  TestTempDir dir{"fvsession"};
  std::string books = dir.Path() + "/books";
};

TEST_F(PublicationSessionTest, PagesAndPicturesComeFromThePublicationAlone) {
  const std::string pub = Publication("garden.htz");
  TPublicationSession session;
  session.Open(pub);
  ASSERT_TRUE(session.IsOpen());
  EXPECT_EQ(session.PublicationsOpened(), 1);
  EXPECT_EQ(session.HomePage(), "index.htm");
  EXPECT_TRUE(DocumentFound(session, "index.htm"));
  // The picture of the home page, and the one a page in a subfolder names.
  EXPECT_EQ(PictureSize(session, "pics/flower.bmp"), static_cast<int64_t>(kFlower.size()));
  EXPECT_EQ(PictureSize(session, "../pics/flower.bmp"), static_cast<int64_t>(kFlower.size()));
  // No local file is reached from a page.
  EXPECT_FALSE(DocumentFound(session, pub));
  EXPECT_FALSE(DocumentFound(session, "/etc/passwd"));
}

TEST_F(PublicationSessionTest, ExternalPicturesComeFromTheOneFolderBesideThePublication) {
  const std::string pub = Publication("ext.htz", {"[EXTERNAL]", "pics"},
                                      {{"imagelist.ttt", "c:\\pub\\a.gif\r\nc:\\pub\\b.gif\r\nc:\\pub\\c.gif\r\n"
                                                         "c:\\pub\\img\\logo.gif\r\n"}});
  fs::create_directories(books + "/pics");
  std::ofstream(books + "/pics/00000003.dat", std::ios::binary) << std::string(4, 'a');
  std::ofstream(books + "/pics/other.gif", std::ios::binary) << std::string(5, 'b');
  std::ofstream(books + "/secret.gif", std::ios::binary) << std::string(6, 'c');
  TPublicationSession session;
  session.Open(pub);
  struct Case {
    std::string src;
    int64_t size;  // 0: no picture
  };
  for (const Case& c : std::vector<Case>{{"img/logo.gif", 4}, {"other.gif", 5}, {"../secret.gif", 0},
                                         {"pics/flower.bmp", 0}}) {
    EXPECT_EQ(PictureSize(session, c.src), c.size) << c.src;
    // The frame viewer asks by the name its resolver gave.
    const std::string resolved = session.ResolveName(c.src, "\\pub\\index.htm", true);
    EXPECT_EQ(resolved.empty(), c.size == 0) << c.src;
    if (resolved.empty()) continue;
    EXPECT_EQ(PictureSize(session, resolved), c.size) << resolved;
  }
}

// A file that is no publication raises its reason, and the publication open
// before goes on answering its pages.
TEST_F(PublicationSessionTest, AFileThatIsNoPublicationKeepsTheOpenOne) {
  const std::string good = Publication("good.htz");
  // Not an archive at all; an archive whose member list names more files
  // than the viewer takes (its directory reads, the open stops there).
  std::ofstream(books + "/empty.htz", std::ios::binary) << "";
  std::ofstream(books + "/short.htz", std::ios::binary) << "this is not a publication...\n";
  std::ofstream(books + "/junk.htz", std::ios::binary) << std::string(300, 'x');
  std::string many;
  for (int i = 0; i <= kMaxPublicationMembers; ++i) many += "a\r\n";
  WritePublication(books + "/damaged.htz", {{"config.ttt", SettingsText({})}, {"filelist.ttt", many}});
  // A publication followed by zeros, as a padded copy is: refused as its
  // listing reaches them, not listed as thousands of members.
  const uintmax_t end = fs::file_size(good);
  fs::copy_file(good, books + "/padded.htz");
  fs::resize_file(books + "/padded.htz", end + 100000);
  const struct {
    const char* file;
    std::string reason;  // "": any
  } cases[] = {
      {"empty.htz", "The file is empty."},
      {"short.htz", "The file is not a compiled publication: it holds no settings."},
      {"junk.htz", "Can't recognize compressed file header"},
      {"damaged.htz", ""},
      {"padded.htz", "Truncated or damaged archive: the member at byte " + std::to_string(end) + " has no name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TPublicationSession first;
    EXPECT_THROW(first.Open(books + "/" + c.file), std::exception);
    EXPECT_FALSE(first.IsOpen());
    TPublicationSession session;
    session.Open(good);
    try {
      session.Open(books + "/" + c.file);
      ADD_FAILURE() << "opened";
    } catch (const std::exception& e) {
      if (!c.reason.empty()) {
        EXPECT_EQ(e.what(), c.reason);
      }
    }
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(session.ArchiveFileName(), good);
    EXPECT_EQ(session.PublicationsOpened(), 1);
    EXPECT_TRUE(DocumentFound(session, "index.htm"));
  }
}

// The history names pages of the archive they came from: another archive
// starts a history of its own, the same one opened again keeps it.
TEST_F(PublicationSessionTest, AnotherPublicationStartsAFreshHistory) {
  const std::string first = Publication("first.htz");
  const std::string second = Publication("second.htz", {"[TITLE]", "Second"});
  TPublicationSession session;
  const struct {
    std::string file;
    bool another;
  } steps[] = {{first, true}, {second, true}, {second, false}, {first, true}};
  for (const auto& s : steps) {
    session.Open(s.file);
    EXPECT_EQ(session.AnotherPublication(), s.another) << s.file;
  }
  EXPECT_EQ(session.PublicationsOpened(), 4);
}

// Help is a help page of the publication, or a help file under its folder
// named after the home page.
TEST_F(PublicationSessionTest, HelpIsAHelpPageOrAHelpFileNamedAfterTheHomePage) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> members;
    bool file_beside, help;
  } cases[] = {
      {"none.htz", {}, false, false},
      {"page.htz", {{"\\pub\\doc\\help.html", "<p>Help</p>"}}, false, true},
      {"file.htz", {}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pub = Publication(c.name, {}, c.members);
    if (c.file_beside) std::ofstream(books + "/index.hlp") << "help";
    TPublicationSession session;
    session.Open(pub);
    EXPECT_EQ(session.HasHelp(), c.help);
    fs::remove(books + "/index.hlp");
  }
}

// A form's program is a bare name of a program in the publication's folder;
// a link's program is judged again against that folder; the reader is asked
// once per program and run.
TEST_F(PublicationSessionTest, OnlyThePublicationsOwnProgramsMayStart) {
  auto script = [](const std::string& path, bool executable) {
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\ntrue\n";
    ::chmod(path.c_str(), executable ? 0755 : 0644);
  };
  script(books + "/handler.exe", true);
  script(books + "/noexec.exe", false);
  script(dir.Path() + "/h.exe", true);
  TPublicationSession session;
  EXPECT_EQ(session.LocalProgram("handler.exe").Verdict, TProgramVerdict::NotAProgram) << "nothing open";
  session.Open(Publication("forms.htz"));
  EXPECT_EQ(session.LocalProgram("handler.exe").Verdict, TProgramVerdict::Runs);
  for (const char* action : {"/bin/sh.exe", "../h.exe", "h.exe", "sh", "noexec.exe", "./handler.exe",
                             "c:handler.exe", "books\\handler.exe", "handler.exe --x", ""})
    EXPECT_EQ(session.LocalProgram(action).Verdict, TProgramVerdict::NotAProgram) << action;
  EXPECT_EQ(session.LinkProgram(books + "/handler.exe").Verdict, TProgramVerdict::Runs);
  for (const std::string& program : {dir.Path() + "/h.exe", books + "/../h.exe", std::string("handler.exe"),
                                     books + "/noexec.exe", std::string("/bin/sh")})
    EXPECT_EQ(session.LinkProgram(program).Verdict, TProgramVerdict::NotAProgram) << program;
  // A refusal asks again; a yes is kept for the run.
  const TProgramCheck handler = session.LocalProgram("handler.exe");
  int asked = 0;
  EXPECT_FALSE(session.MayStart(handler, [&] { return ++asked, false; }));
  EXPECT_TRUE(session.MayStart(handler, [&] { return ++asked, true; }));
  EXPECT_TRUE(session.MayStart(handler, [&] { return ++asked, false; }));
  EXPECT_FALSE(session.MayStart(session.LocalProgram("noexec.exe"), [&] { return ++asked, true; }));
  EXPECT_EQ(asked, 2);
}

// The viewer started without a publication named opens the only one
// beside it, whatever the case of its extension.
TEST(OnlyPublicationIn, TheOnlyHtzFileOfTheFolder) {
  const struct {
    std::vector<std::string> files;
    std::string found;
  } cases[] = {
      {{}, ""},
      {{"Book.HTZ", "notes.txt"}, "Book.HTZ"},
      {{"book.htz", "other.htz"}, ""},
  };
  for (const auto& c : cases) {
    TestTempDir folder("fvonly");
    for (const std::string& f : c.files) std::ofstream(folder.Path() + "/" + f) << "x";
    fs::create_directories(folder.Path() + "/folder.htz");  // a folder is no publication
    EXPECT_EQ(OnlyPublicationIn(folder.Path()), c.found.empty() ? "" : folder.Path() + "/" + c.found)
        << testing::PrintToString(c.files);
  }
}

}  // namespace
