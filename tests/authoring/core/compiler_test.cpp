#include "authoring/core/compiler.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "authoring/core/general.h"
#include "authoring/core/keyword_index.h"
#include "publication/scramble.h"
#include "platform/core/file_info.h"
#include "platform/core/quit_request.h"
#include "test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/archive_reading.h"

using namespace authtest;

namespace {

struct Member {
  std::string name;
  int method;
  int32_t date;
};

std::vector<Member> Members(const std::string& archive) {
  TArchiver ar;
  TStringList list(true);
  ar.ScanArchiveFile(archive, list);
  std::vector<Member> out;
  for (int i = 0; i < list.Count(); ++i) {
    auto* info = static_cast<TCompressedFileInfo*>(list.Objects(i));
    out.push_back({list[i], info->Method, info->Date});
  }
  return out;
}

std::vector<std::string> Names(const std::vector<Member>& members) {
  std::vector<std::string> names;
  for (const auto& m : members) names.push_back(m.name);
  return names;
}

std::string Repeated(const std::string& unit, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += unit;
  return s;
}

std::string Le(uint32_t value, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((value >> (8 * i)) & 0xFF);
  return s;
}

// A bitmap file of width x height pixels of 24 bits, every byte fill.
std::string Bitmap(int width, int height, char fill) {
  const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4, pixels = row * static_cast<uint32_t>(height);
  return "BM" + Le(54 + pixels, 4) + Le(0, 4) + Le(54, 4) + Le(40, 4) + Le(static_cast<uint32_t>(width), 4) +
         Le(static_cast<uint32_t>(height), 4) + Le(1, 2) + Le(24, 2) + Le(0, 4) + Le(pixels, 4) + std::string(16, '\0') +
         std::string(pixels, fill);
}

// A publication with pages, images, a sound, text, a bitmap and toolbar
// logo, header and footer bitmaps outside the outline.
struct Fixture {
  TempDir dir;
  TPublicationSettings settings;
  TOutline outline;
  std::string pub;     // stored form of the publication directory
  std::string target;  // Linux path of the compiled publication

  Fixture() {
    std::string p = dir.Path() + "Pub/";
    WriteFile(p + "index.htm",
              "<html><head><meta name=\"keywords\" content=\"Home, start\"></head><body>" +
                  Repeated("<p>Welcome to the guide.</p>\r\n", 40) + "</body></html>");
    WriteFile(p + "a.gif", "GIF89a\x01\x00\x01\x00");
    WriteFile(p + "b.htm", "<html><head><META name=\"keywords\" content=\"start,Second\"></head><body>" +
                               Repeated("<p>Second page text.</p>\r\n", 40) + "</body></html>");
    WriteFile(p + "notes.txt", Repeated("Some notes for the reader.\r\n", 50));
    WriteFile(p + "song.wav", "RIFF\x10\x00\x00\x00WAVEfmt ");
    WriteFile(p + "Pics/c.png", "\x89PNG\r\n\x1a\n");
    WriteFile(p + "Pics/d.bmp", "BM" + std::string(3000, '\0') + Repeated("\x10\x20\x30", 200));
    WriteFile(p + "Pics/e.jpg", "\xFF\xD8\xFF\xE0 jpeg");
    WriteFile(dir.Path() + "art/logo.bmp", Bitmap(20, 30, '\x11'));
    WriteFile(dir.Path() + "art/header.bmp", Bitmap(20, 30, '\x22'));
    WriteFile(dir.Path() + "art/footer.bmp", Bitmap(20, 30, '\x33'));
    pub = StoredPath(dir.Path() + "Pub") + "\\";
    settings.Dir = pub;
    settings.Title = "Guide";
    settings.Search = TSearchMode::Both;
    settings.Logo = dir.Path() + "art/logo.bmp";
    settings.Header = dir.Path() + "art/header.bmp";
    settings.Footer = dir.Path() + "art/footer.bmp";
    outline.Lines = {"index.htm", "a.gif", "b.htm", "notes.txt", "song.wav", "pics", "\tc.png", "\td.bmp", "\te.jpg"};
    target = dir.Path() + "out/guide.htz";
    std::filesystem::create_directories(dir.Path() + "out");
  }
  std::string Member(const std::string& rel) const { return pub.substr(2) + rel; }
};

// The names in a folder, sorted: what a compile leaves beside its target.
std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TCompileResult Compile(Fixture& f, ScriptedHost& host, int threads = TWorkPool::AvailableThreads()) {
  TArchiver ar;
  ar.Key = kSystemKey;
  TPublicationCompiler compiler(ar, host);
  compiler.ViewerProgram = "/opt/fv/fvviewer";
  compiler.Threads = threads;
  return compiler.Compile(f.settings, f.outline, f.target);
}

// The archive as the classic writer builds it: stream members appended one
// call at a time, every file from disk through a rebuild with the new member
// first. Members that coding would make grow are stored.
void ReferenceCompile(Fixture& f, const std::string& target) {
  TArchiver ar;
  ar.Key = kSystemKey;
  ScriptedHost host;
  auto append = [&](TStream& s, const std::string& name) {
    s.SetPosition(0);
    try {
      ar.CompressStreamToArchive(target, s, cmLZH, name);
    } catch (const EUnableToCompress&) {
      s.SetPosition(0);
      ar.CompressStreamToArchive(target, s, cmNone, name);
    }
  };
  auto file = [&](const std::string& path, TCompressMethod m) {
    TStringList one;
    one.Add(path);
    try {
      ar.CompressFiles(target, one, m);
    } catch (const EUnableToCompress&) {
      one.SetString(0, path);
      ar.CompressFiles(target, one, cmNone);
    }
  };
  TStringList list;
  ASSERT_TRUE(insertaOpciones(f.settings, f.outline, host, list));
  list.Insert(list.Count() - 1, "[COMPRESSION]");
  list.Insert(list.Count() - 1, "1");
  TMemoryStream config(list.Text());
  scrambleStream(config);
  append(config, "config.ttt");
  for (auto [edit, member] : {std::pair{f.settings.Logo, "logodrevalt"}, std::pair{f.settings.Header, "headerdrevalt.ttt"},
                              std::pair{f.settings.Footer, "footerdrevalt.ttt"}}) {
    TMemoryStream s;
    s.LoadFromFile(edit);
    append(s, member);
  }
  TKeywordIndex index;
  for (int i = 1; i <= f.outline.Count(); ++i) {
    std::string path = obtienePath(f.outline, f.pub, i);
    if (path.empty()) continue;
    if (!getCompressionMethod(path)) {
      file(path, cmNone);
    } else if (isHtmlFile(path)) {
      TMemoryStream page;
      page.LoadFromFile(path);
      index.procesaMeta(page, path, f.pub, f.settings.FindExclusions);
      append(page, path.substr(2));
    } else {
      file(path, cmLZH);
    }
  }
  index.grabarMetaKey(append);
  TStringList names(true);
  ar.ScanArchiveFile(target, names);
  TStringList plain;
  for (int i = 0; i < names.Count(); ++i) plain.Add(names[i]);
  TMemoryStream fl(plain.Text());
  append(fl, "filelist.ttt");
}

}  // namespace

TEST(Compiler, MembersOrderMethodsAndContents) {
  Fixture f;
  ScriptedHost host;
  host.answers = {TMsgAnswer::Yes};
  ASSERT_TRUE(FileSetAttr(f.dir.Path() + "Pub/song.wav", faReadOnly));
  ASSERT_EQ(Compile(f, host), TCompileResult::Done);
  // A read-only sound file is made writable by the compile.
  EXPECT_EQ(FileGetAttr(f.dir.Path() + "Pub/song.wav") & faReadOnly, 0);

  std::vector<Member> members = Members(f.target);
  const std::vector<std::string> order = {
      f.Member("pics\\e.jpg"), f.Member("pics\\d.bmp"), f.Member("pics\\c.png"), f.Member("song.wav"),
      f.Member("notes.txt"),   f.Member("a.gif"),       "config.ttt",          "logodrevalt",
      "headerdrevalt.ttt",     "footerdrevalt.ttt",     f.Member("index.htm"), f.Member("b.htm"),
      "index.ttt",             "indexPal.ttt",          "filelist.ttt"};
  ASSERT_EQ(Names(members), order);

  // Methods: images and sounds stored; pages, text, bitmaps and the lists coded.
  // ("indexPal.ttt" is too short to shrink and so is stored.)
  const std::vector<int> methods = {0, 2, 0, 0, 2, 0, -1, 2, 2, 2, 2, 2, 2, 0, 2};
  for (size_t i = 0; i < members.size(); ++i) {
    if (methods[i] < 0) continue;
    EXPECT_EQ(members[i].method, methods[i]) << members[i].name;
  }
  // The scrambled settings may not shrink; they are coded or stored.
  EXPECT_TRUE(members[6].method == 2 || members[6].method == 0);

  // Files from disk keep their dates; members made in memory have none.
  EXPECT_EQ(members[0].date, FileAge(f.dir.Path() + "Pub/Pics/e.jpg"));
  EXPECT_EQ(members[10].date, 0);

  // Every file reads back identical.
  for (const auto& [member, file] :
       std::vector<std::pair<std::string, std::string>>{{f.Member("index.htm"), "Pub/index.htm"},
                                                        {f.Member("b.htm"), "Pub/b.htm"},
                                                        {f.Member("a.gif"), "Pub/a.gif"},
                                                        {f.Member("notes.txt"), "Pub/notes.txt"},
                                                        {f.Member("song.wav"), "Pub/song.wav"},
                                                        {f.Member("pics\\c.png"), "Pub/Pics/c.png"},
                                                        {f.Member("pics\\d.bmp"), "Pub/Pics/d.bmp"},
                                                        {f.Member("pics\\e.jpg"), "Pub/Pics/e.jpg"},
                                                        {"logodrevalt", "art/logo.bmp"},
                                                        {"headerdrevalt.ttt", "art/header.bmp"},
                                                        {"footerdrevalt.ttt", "art/footer.bmp"}})
    EXPECT_EQ(ExpandMember(f.target, member), ReadFile(f.dir.Path() + file)) << member;

  // "filelist.ttt" names the members before it.
  std::string expected_list;
  for (size_t i = 0; i + 1 < order.size(); ++i) expected_list += order[i] + "\r\n";
  EXPECT_EQ(ExpandMember(f.target, "filelist.ttt"), expected_list);

  // "config.ttt" unscrambles to the settings list with the compile mode.
  TMemoryStream config(ExpandMember(f.target, "config.ttt"));
  descrambleStream(config);
  TStringList want;
  ScriptedHost quiet;
  ASSERT_TRUE(insertaOpciones(f.settings, f.outline, quiet, want));
  std::string text = want.Text();
  text.insert(text.size() - std::string("[FILES]\r\n").size(), "[COMPRESSION]\r\n1\r\n");
  EXPECT_EQ(config.ToString(), text);
  EXPECT_NE(text.find("[HOME]\r\n" + f.Member("index.htm") + "\r\n"), std::string::npos);

  // The keyword members.
  EXPECT_EQ(ExpandMember(f.target, "index.ttt"),
            f.pub + "index.htm\tHome\tstart\r\n" + f.pub + "b.htm\tstart\tSecond");
  EXPECT_EQ(ExpandMember(f.target, "indexPal.ttt"), "Home\r\nSecond\r\nstart\r\n");

  // Progress, then the viewer is offered and started with an argument vector.
  EXPECT_EQ(host.progress_texts.size(), 8u);
  EXPECT_EQ(host.progress_texts[2], "File 3 of 8\r\nPlease wait");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "Successful compilation.  Do you wish to open your publication with FVViewer to test it?");
  ASSERT_EQ(host.started.size(), 1u);
  EXPECT_EQ(host.started[0].first, "/opt/fv/fvviewer");
  EXPECT_EQ(host.started[0].second, (std::vector<std::string>{f.target, "FV"}));
  EXPECT_EQ(FolderNames(f.dir.Path() + "out"), std::vector<std::string>{"guide.htz"});
}

// One pass gives the archive that rebuilding it for every stored file gives,
// byte for byte.
TEST(Compiler, SameArchiveAsRebuildingPerFile) {
  Fixture f;
  f.outline.Lines.push_back("a.gif");  // a file listed twice is stored once
  ScriptedHost host;
  host.answers = {TMsgAnswer::No};
  ASSERT_EQ(Compile(f, host), TCompileResult::Done);
  EXPECT_TRUE(host.started.empty());
  std::string reference = f.dir.Path() + "out/reference.htz";
  ReferenceCompile(f, reference);
  std::string ours = ReadFile(f.target), theirs = ReadFile(reference);
  EXPECT_EQ(ours.size(), theirs.size());
  EXPECT_TRUE(ours == theirs) << "archives differ";
}

// Members are coded on several threads and written in order: the
// publication is the same, byte for byte, on any number of them, and a
// Cancel or a full disk while they code leaves the old target as it was and
// no temporary file.
TEST(Compiler, TheSamePublicationOnAnyNumberOfThreads) {
  Fixture f;
  for (int i = 0; i < 40; ++i) {
    const std::string page = "p" + std::to_string(i) + ".htm";
    WriteFile(f.dir.Path() + "Pub/" + page, "<html><head><meta name=\"keywords\" content=\"Page " +
                                                std::to_string(i) + "\"></head><body>" +
                                                Repeated("<p>Text of page " + std::to_string(i) + ".</p>\r\n",
                                                         200 + 50 * i) + "</body></html>");
    f.outline.Lines.insert(f.outline.Lines.begin() + 1, page);
  }
  std::string one;
  for (int threads : {1, 2, 4, 16}) {
    SCOPED_TRACE(threads);
    ScriptedHost host;
    host.answers = {TMsgAnswer::No};
    ASSERT_EQ(Compile(f, host, threads), TCompileResult::Done);
    if (threads == 1) one = ReadFile(f.target);
    const std::string many = ReadFile(f.target);
    EXPECT_EQ(many.size(), one.size());
    EXPECT_TRUE(many == one) << "the publications differ";
  }

  WriteFile(f.target, "OLD");
  for (int poll : {2, 20, 41}) {
    SCOPED_TRACE(poll);
    ScriptedHost host;
    host.cancel_on_poll = poll;
    EXPECT_EQ(Compile(f, host, 4), TCompileResult::Cancelled);
    EXPECT_EQ(host.Texts(), (std::vector<std::string>{"Cancelled process!"}));
    EXPECT_EQ(ReadFile(f.target), "OLD");
    EXPECT_EQ(FolderNames(f.dir.Path() + "out"), std::vector<std::string>{"guide.htz"});
  }

  // A disk that fills while the members are coded: the compile fails.
  const TProgramRun full = RunUnderFileSizeLimit(20000, [&](std::string&) {
    ScriptedHost host;
    const TCompileResult r = Compile(f, host, 4);
    return r == TCompileResult::Failed && host.messages.size() == 1 ? 0 : 1;
  });
  EXPECT_EQ(full.status, 0) << "the compile did not fail, or said more than once";
  EXPECT_EQ(ReadFile(f.target), "OLD");
  EXPECT_EQ(FolderNames(f.dir.Path() + "out"), std::vector<std::string>{"guide.htz"});
}

// The one-page publication: its tiny member list is stored when it cannot be
// coded smaller (whether it can depends on the temporary folder's path it
// holds), and the publication compiles and reads back either way.
TEST(Compiler, OnePagePublication) {
  TempDir d;
  WriteFile(d.Path() + "pub/index.htm", "<html><body>Hi</body></html>");
  TPublicationSettings s;
  s.Dir = StoredPath(d.Path() + "pub") + "\\";
  TOutline o;
  o.Lines = {"index.htm"};
  ScriptedHost host;
  host.answers = {TMsgAnswer::No};
  TArchiver ar;
  ar.Key = kSystemKey;
  TPublicationCompiler c(ar, host);
  ASSERT_EQ(c.Compile(s, o, d.Path() + "one.htz"), TCompileResult::Done);
  auto members = Members(d.Path() + "one.htz");
  std::string page = s.Dir.substr(2) + "index.htm";
  ASSERT_EQ(Names(members), (std::vector<std::string>{"config.ttt", page, "filelist.ttt"}));
  EXPECT_TRUE(members[2].method == 0 || members[2].method == 2) << members[2].method;
  EXPECT_EQ(ExpandMember(d.Path() + "one.htz", "filelist.ttt"), "config.ttt\r\n" + page + "\r\n");
  EXPECT_EQ(ExpandMember(d.Path() + "one.htz", page), "<html><body>Hi</body></html>");

  // Never more members than a reader walks: with the bound below these
  // three, the compile fails, says why, and leaves nothing.
  ScriptedHost refused;
  ar.MaxMembers = 2;
  TPublicationCompiler bounded(ar, refused);
  std::filesystem::create_directories(d.Path() + "out");
  EXPECT_EQ(bounded.Compile(s, o, d.Path() + "out/one.htz"), TCompileResult::Failed);
  ASSERT_FALSE(refused.messages.empty());
  EXPECT_EQ(refused.messages.back().text, "The compilation failed: Too many members in archive: more than 2");
  EXPECT_TRUE(std::filesystem::is_empty(d.Path() + "out"));
}

TEST(Compiler, ExternalImageDirectory) {
  Fixture f;
  f.settings.External = "images";
  f.settings.Search = TSearchMode::Full;
  ScriptedHost host;
  host.answers = {TMsgAnswer::No};
  ASSERT_EQ(Compile(f, host), TCompileResult::Done);
  EXPECT_EQ(Names(Members(f.target)),
            (std::vector<std::string>{f.Member("song.wav"), f.Member("notes.txt"), "config.ttt", "logodrevalt",
                                      "headerdrevalt.ttt", "footerdrevalt.ttt", f.Member("index.htm"),
                                      f.Member("b.htm"), "filelist.ttt", "dirimagelist.ttt", "imagelist.ttt"}));
  EXPECT_EQ(ExpandMember(f.target, "dirimagelist.ttt"), f.pub + "a.gif\r\n" + f.pub + "pics\\c.png\r\n" + f.pub +
                                                      "pics\\d.bmp\r\n" + f.pub + "pics\\e.jpg\r\n");
  EXPECT_EQ(ExpandMember(f.target, "imagelist.ttt"), "a.gif\r\nc.png\r\nd.bmp\r\ne.jpg\r\n");
}

// Only pictures are kept out for the external image folder, listed for it
// and held to one file name: a file whose extension is only a part of a
// picture's ("notes.b", "notes.p") is stored as any other file.
TEST(Compiler, OnlyPicturesGoToTheExternalImageFolder) {
  Fixture f;
  f.settings.External = "images";
  f.settings.Search = TSearchMode::Full;
  WriteFile(f.dir.Path() + "Pub/Pics/notes.b", "first");
  WriteFile(f.dir.Path() + "Pub/More/notes.b", "second");
  WriteFile(f.dir.Path() + "Pub/notes.p", "plain");
  f.outline.Lines = {"index.htm", "a.gif", "notes.p", "more", "\tnotes.b", "pics", "\tnotes.b"};
  ScriptedHost host;
  host.answers = {TMsgAnswer::No};
  ASSERT_EQ(Compile(f, host), TCompileResult::Done) << (host.Texts().empty() ? "" : host.Texts().front());
  const std::vector<std::string> names = Names(Members(f.target));
  for (const char* stored : {"notes.p", "more\\notes.b", "pics\\notes.b"})
    EXPECT_NE(std::find(names.begin(), names.end(), f.Member(stored)), names.end()) << stored;
  EXPECT_EQ(std::find(names.begin(), names.end(), f.Member("a.gif")), names.end());
  EXPECT_EQ(ExpandMember(f.target, "dirimagelist.ttt"), f.pub + "a.gif\r\n");
  EXPECT_EQ(ExpandMember(f.target, "imagelist.ttt"), "a.gif\r\n");
}

TEST(Compiler, NoKeywordsFoundIsReported) {
  Fixture f;
  WriteFile(f.dir.Path() + "Pub/index.htm", "<html><body>none</body></html>");
  WriteFile(f.dir.Path() + "Pub/b.htm", "<html><body>none</body></html>");
  ScriptedHost host;
  host.answers = {TMsgAnswer::No};
  ASSERT_EQ(Compile(f, host), TCompileResult::Done);
  auto names = Names(Members(f.target));
  EXPECT_EQ(std::count(names.begin(), names.end(), "index.ttt"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "indexPal.ttt"), 0);
  EXPECT_EQ(host.Texts().front(), "Keyword list not founded in META tag!");
}

TEST(Compiler, MissingFileQuestion) {
  for (TMsgAnswer answer : {TMsgAnswer::Yes, TMsgAnswer::No}) {
    Fixture f;
    f.outline.Lines = {"index.htm", "gone.htm", "a.gif", "b.htm"};
    ScriptedHost host;
    host.answers = {answer, TMsgAnswer::No};
    TCompileResult r = Compile(f, host);
    std::string question = "File: " + f.dir.Path() + "Pub/gone.htm not found.\rDo you want continue the compilation?";
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages[0].text, question);
    EXPECT_EQ(host.messages[0].buttons, TMsgButtons::YesNo);
    if (answer == TMsgAnswer::Yes) {
      EXPECT_EQ(r, TCompileResult::Done);
      EXPECT_EQ(Names(Members(f.target)),
                (std::vector<std::string>{f.Member("a.gif"), "config.ttt", "logodrevalt", "headerdrevalt.ttt",
                                          "footerdrevalt.ttt", f.Member("index.htm"), f.Member("b.htm"),
                                          "index.ttt", "indexPal.ttt", "filelist.ttt"}));
    } else {
      // A stopped compile writes nothing at all; no viewer is offered.
      EXPECT_EQ(r, TCompileResult::StoppedAtMissing);
      EXPECT_EQ(host.Texts(), (std::vector<std::string>{question, "Cancelled process!"}));
      EXPECT_TRUE(FolderNames(f.dir.Path() + "out").empty());
      EXPECT_TRUE(host.started.empty());
    }
  }
}

// A cancelled, stopped or failed compile leaves the old target as it was
// and no temporary file; a successful one replaces it.
TEST(Compiler, OldTargetUntouchedUnlessCompileSucceeds) {
  {
    // No to "continue the compilation?" at a missing page.
    Fixture f;
    WriteFile(f.target, "OLD");
    f.outline.Lines = {"index.htm", "a.gif", "gone.htm", "b.htm"};
    ScriptedHost host;
    host.answers = {TMsgAnswer::No};
    EXPECT_EQ(Compile(f, host), TCompileResult::StoppedAtMissing);
    EXPECT_EQ(ReadFile(f.target), "OLD");
    EXPECT_EQ(FolderNames(f.dir.Path() + "out"), std::vector<std::string>{"guide.htz"});
    EXPECT_TRUE(host.started.empty());
  }
  {
    Fixture f;
    WriteFile(f.target, "OLD");
    ScriptedHost host;
    host.cancel_on_poll = 3;
    EXPECT_EQ(Compile(f, host), TCompileResult::Cancelled);
    EXPECT_EQ(ReadFile(f.target), "OLD");
    EXPECT_EQ(FolderNames(f.dir.Path() + "out"), std::vector<std::string>{"guide.htz"});
    EXPECT_EQ(host.Texts(), (std::vector<std::string>{"Cancelled process!"}));
    EXPECT_TRUE(host.started.empty());
  }
  {
    // A file that vanishes while the compile runs makes it fail.
    struct VanishingHost : ScriptedHost {
      std::string victim;
      bool ProcessMessagesAndCheckCancel() override {
        if (++polls == 1) std::filesystem::remove(victim);
        return false;
      }
    } host;
    Fixture f;
    WriteFile(f.target, "OLD");
    host.victim = f.dir.Path() + "Pub/a.gif";
    EXPECT_EQ(Compile(f, host), TCompileResult::Failed);
    EXPECT_EQ(ReadFile(f.target), "OLD");
    EXPECT_EQ(FolderNames(f.dir.Path() + "out"), std::vector<std::string>{"guide.htz"});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("The compilation failed: ", 0), 0u);
  }
  {
    Fixture f;
    WriteFile(f.target, "OLD");
    ScriptedHost host;
    host.answers = {TMsgAnswer::No};
    EXPECT_EQ(Compile(f, host), TCompileResult::Done);
    EXPECT_EQ(ReadFile(f.target).substr(0, 4), "ZKRA");
  }
}

// A quit request (a stop signal) stops the compile before it writes, between
// members or while they are coded, on one thread or several: nothing is
// said, the old target stays and no temporary file is left.
TEST(Compiler, AQuitRequestStopsTheCompileSilently) {
  struct QuittingHost : ScriptedHost {
    int quit_on_poll = 0;
    bool ProcessMessagesAndCheckCancel() override {
      if (++polls == quit_on_poll) RequestQuit();
      return false;
    }
  };
  for (int threads : {1, 4}) {
    for (int poll : {0, 1, 5}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, quit at poll " + std::to_string(poll));
      Fixture f;
      WriteFile(f.target, "OLD");
      QuittingHost host;
      host.quit_on_poll = poll;
      if (poll == 0) RequestQuit();
      const TCompileResult r = Compile(f, host, threads);
      ClearQuitRequest();
      EXPECT_EQ(r, TCompileResult::Stopped);
      EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
      EXPECT_EQ(ReadFile(f.target), "OLD");
      EXPECT_EQ(FolderNames(f.dir.Path() + "out"), std::vector<std::string>{"guide.htz"});
    }
  }
}

// A compile that runs out of room (a file size limit stands for a full
// disk) names the publication being made, not its hidden temporary file,
// with the system's reason; the old target stays and nothing is left.
TEST(Compiler, AWriteThatFailsNamesThePublicationAndTheReason) {
  Fixture f;
  WriteFile(f.target, "OLD");
  const TProgramRun run = RunUnderFileSizeLimit(2000, [&](std::string& out) {
    ScriptedHost host;
    out = std::to_string(static_cast<int>(Compile(f, host)));
    for (const auto& m : host.messages) out += "\n" + m.text;
    return 0;
  });
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, std::to_string(static_cast<int>(TCompileResult::Failed)) +
                         "\nThe compilation failed: " + "Cannot write file \"" + f.target + "\": File too large");
  EXPECT_EQ(ReadFile(f.target), "OLD");
  EXPECT_EQ(FolderNames(f.dir.Path() + "out"), std::vector<std::string>{"guide.htz"});
}

// The archive is written under a name of its own, made exclusively beside
// the target: files of the user's with any name near the target's are never
// touched, whether the compile succeeds or is cancelled, and the finished
// publication has the permissions of a new file, not those of a private
// temporary one.
TEST(Compiler, TemporaryArchiveTouchesNoUserFile) {
  for (int cancel : {0, 2}) {
    Fixture f;
    const std::vector<std::string> neighbours = {"guide.htz.part", "guide.$$$", "guide.htz~", ".guide.htz"};
    for (const auto& n : neighbours) WriteFile(f.dir.Path() + "out/" + n, "mine " + n);
    ScriptedHost host;
    host.answers = {TMsgAnswer::No};
    host.cancel_on_poll = cancel;
    mode_t old_mask = ::umask(022);
    TCompileResult r = Compile(f, host);
    ::umask(old_mask);
    EXPECT_EQ(r, cancel ? TCompileResult::Cancelled : TCompileResult::Done);
    for (const auto& n : neighbours) EXPECT_EQ(ReadFile(f.dir.Path() + "out/" + n), "mine " + n) << n;
    std::vector<std::string> want = neighbours;
    if (!cancel) want.push_back("guide.htz");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(FolderNames(f.dir.Path() + "out"), want);
    if (!cancel) {
      struct stat st;
      ASSERT_EQ(::stat(f.target.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
  }
}

TEST(Compiler, PublicationsThatCannotBeWrittenAreRefused) {
  {
    // A member name past 255 characters is refused, not cut short.
    Fixture f;
    std::string folder(200, 'f');
    WriteFile(f.dir.Path() + "Pub/" + folder + "/" + std::string(60, 'p') + ".htm", "x");
    f.outline.Lines.push_back(folder);
    f.outline.Lines.push_back("\t" + std::string(60, 'p') + ".htm");
    WriteFile(f.target, "OLD");
    ScriptedHost host;
    EXPECT_EQ(Compile(f, host), TCompileResult::Refused);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "This file name is too long for a publication (at most 255 characters): " +
                                         f.dir.Path() + "Pub/" + folder + "/" + std::string(60, 'p') + ".htm");
    EXPECT_EQ(ReadFile(f.target), "OLD");
  }
  {
    // Two images of one name under an external image directory.
    Fixture f;
    f.settings.External = "images";
    WriteFile(f.dir.Path() + "Pub/Pics/a.gif", "other");
    f.outline.Lines.push_back("\ta.gif");
    ScriptedHost host;
    EXPECT_EQ(Compile(f, host), TCompileResult::Refused);
    EXPECT_EQ(host.Texts(), (std::vector<std::string>{
                                "These images have the same file name; an external image directory cannot hold "
                                "both:\r" + f.dir.Path() + "Pub/a.gif\r" + f.dir.Path() + "Pub/Pics/a.gif"}));
    EXPECT_FALSE(FileExists(f.target));
  }
  {
    // Two files whose names differ only in case.
    Fixture f;
    WriteFile(f.dir.Path() + "Pub/B.htm", "capital");
    ScriptedHost host;
    EXPECT_EQ(Compile(f, host), TCompileResult::Refused);
    EXPECT_EQ(host.Texts(), (std::vector<std::string>{
                                "These files differ only in the case of their names; a publication cannot hold "
                                "both:\r" + f.dir.Path() + "Pub/B.htm\r" + f.dir.Path() + "Pub/b.htm"}));
    EXPECT_FALSE(FileExists(f.target));
  }
  {
    Fixture f;
    f.settings.External = "a/b";
    ScriptedHost host;
    EXPECT_EQ(Compile(f, host), TCompileResult::Refused);
    EXPECT_EQ(host.Texts(), (std::vector<std::string>{"You must specify a single directory name (E.g.: IMAGES)"}));
    EXPECT_FALSE(FileExists(f.target));
  }
}

// A project file can come from someone else: an outline item that climbs out
// of the publication folder is refused by name, and nothing is written.
// A folder whose name holds a dot is a folder: the compile takes its files
// and asks nothing.
TEST(Compiler, FoldersWhoseNamesHoldDotsCompileWithoutAQuestion) {
  Fixture f;
  WriteFile(f.dir.Path() + "Pub/v1.2/notes.htm", "<p>Version notes");
  WriteFile(f.dir.Path() + "Pub/search.d/words.idx", "not in the filter");
  ScriptedHost listing;
  ASSERT_TRUE(listaDirectorio(f.outline, f.pub, kDefaultFileFilter, listing));
  ScriptedHost host;
  ASSERT_EQ(Compile(f, host), TCompileResult::Done);
  for (const std::string& text : host.Texts()) EXPECT_EQ(text.find("not found"), std::string::npos) << text;
  std::vector<std::string> names = Names(Members(f.target));
  EXPECT_NE(std::find(names.begin(), names.end(), f.Member("v1.2\\notes.htm")), names.end());
}

TEST(Compiler, ItemsLeavingThePublicationFolderAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"..\\secret.txt"},
      {"pics", "\t..\\..\\secret.txt"},
      {"pics", "\tsub\\..\\..\\..\\secret.txt"},
  };
  for (const auto& extra : cases) {
    SCOPED_TRACE(extra.back());
    Fixture f;
    WriteFile(f.dir.Path() + "secret.txt", "not for the archive");
    for (const auto& line : extra) f.outline.Lines.push_back(line);
    ScriptedHost host;
    EXPECT_EQ(Compile(f, host), TCompileResult::Refused);
    std::string item = extra.back().substr(extra.back().find_first_not_of('\t'));
    // Shown as the Linux path, the ".." parts as they are.
    std::string expected = f.dir.Path() + "Pub/" + (extra.size() > 1 ? "Pics/" : "") + item;
    std::replace(expected.begin(), expected.end(), '\\', '/');
    EXPECT_EQ(host.Texts(), (std::vector<std::string>{
                                "This outline item leads outside the publication folder and cannot be compiled: " +
                                expected}));
    EXPECT_FALSE(FileExists(f.target));
  }
}

// A project folder may come from elsewhere: a compile reads only regular
// files that lie inside the publication folder, each within what a member
// can hold. Anything else is named and refused before a byte is written,
// at once (a fifo does not block the compile).
TEST(Compiler, OnlyRegularFilesInsideThePublicationFolderAreRead) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    void (*make)(Fixture& f, const std::string& page);
    std::string (*message)(Fixture& f, const std::string& page);
  };
  const Case cases[] = {
      {"a page that links to a file outside",
       [](Fixture& f, const std::string& page) { fs::create_symlink(f.dir.Path() + "secret.txt", page); },
       [](Fixture& f, const std::string& page) {
         return "This outline item leads outside the publication folder and cannot be compiled: " + page + "\r" +
                RealPath(f.dir.Path() + "secret.txt");
       }},
      {"a page that links to /dev/zero", [](Fixture&, const std::string& page) { fs::create_symlink("/dev/zero", page); },
       [](Fixture&, const std::string& page) {
         return "This outline item leads outside the publication folder and cannot be compiled: " + page +
                "\r/dev/zero";
       }},
      {"a fifo", [](Fixture&, const std::string& page) { ASSERT_EQ(::mkfifo(page.c_str(), 0644), 0); },
       [](Fixture&, const std::string& page) {
         return "The file " + page + " is a fifo, not a file: a publication cannot hold it.";
       }},
      {"a socket",
       [](Fixture&, const std::string& page) {
         // Bound by its name from its own folder: a socket's address holds
         // about 100 bytes, fewer than a temporary folder's path may take.
         const fs::path here = fs::current_path();
         fs::current_path(fs::path(page).parent_path());
         const std::string name = fs::path(page).filename().string();
         int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::memcpy(addr.sun_path, name.c_str(), name.size() + 1);
         const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
         ::close(fd);
         fs::current_path(here);
         ASSERT_EQ(bound, 0);
       },
       [](Fixture&, const std::string& page) {
         return "The file " + page + " is a socket, not a file: a publication cannot hold it.";
       }},
      {"a folder where the page was", [](Fixture&, const std::string& page) { fs::create_directory(page); },
       [](Fixture&, const std::string& page) {
         return "The file " + page + " is a folder, not a file: a publication cannot hold it.";
       }},
      {"a page of 5 GB",
       [](Fixture&, const std::string& page) {
         WriteFile(page, "<p>");
         fs::resize_file(page, uintmax_t{5} << 30);  // sparse
       },
       [](Fixture&, const std::string& page) {
         return "The file " + page + " is larger than a publication can hold (at most 2147483647 bytes).";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    WriteFile(f.dir.Path() + "secret.txt", "-----BEGIN PRIVATE KEY-----");
    WriteFile(f.target, "OLD");
    const std::string page = f.dir.Path() + "Pub/b.htm";
    fs::remove(page);
    c.make(f, page);
    ScriptedHost host;
    EXPECT_EQ(Compile(f, host), TCompileResult::Refused);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{c.message(f, page)});
    EXPECT_EQ(ReadFile(f.target), "OLD");
    EXPECT_EQ(FolderNames(f.dir.Path() + "out"), std::vector<std::string>{"guide.htz"});
  }
}

// The toolbar logo, header and footer are named by paths on this machine,
// anywhere: only a regular file that is a bitmap goes in.
TEST(Compiler, PicturesOfTheSettingsAreBitmapsOnly) {
  namespace fs = std::filesystem;
  for (const char* picture : {"secret", "fifo"}) {
    SCOPED_TRACE(picture);
    Fixture f;
    const std::string file = f.dir.Path() + "art/" + picture;
    if (std::string(picture) == "fifo") {
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    } else {
      WriteFile(file, "-----BEGIN PRIVATE KEY-----");
    }
    f.settings.Header = StoredPath(file);
    ScriptedHost host;
    EXPECT_EQ(Compile(f, host), TCompileResult::Refused);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{std::string(picture) == "fifo"
                                                         ? "The file " + file +
                                                               " is a fifo, not a file: a publication cannot hold it."
                                                         : "This file is not a valid bitmap: " + file});
    EXPECT_TRUE(FolderNames(f.dir.Path() + "out").empty());
  }
}

// A symbolic link that stays inside the publication folder is read as the
// file it names.
TEST(Compiler, ALinkInsideThePublicationFolderIsReadAsItsTarget) {
  Fixture f;
  std::filesystem::remove(f.dir.Path() + "Pub/b.htm");
  std::filesystem::create_symlink("Pics/../index.htm", f.dir.Path() + "Pub/b.htm");
  ScriptedHost host;
  host.answers = {TMsgAnswer::No};
  ASSERT_EQ(Compile(f, host), TCompileResult::Done);
  EXPECT_EQ(ExpandMember(f.target, f.Member("b.htm")), ReadFile(f.dir.Path() + "Pub/index.htm"));
}

// A file swapped for another after the check (a link out, a fifo) is not
// read: the compile fails, at once, and writes nothing.
TEST(Compiler, AFileSwappedAfterTheCheckIsNotRead) {
  namespace fs = std::filesystem;
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a fifo" : "a link out");
    struct SwappingHost : ScriptedHost {
      std::string victim, secret;
      bool fifo = false;
      bool ProcessMessagesAndCheckCancel() override {
        if (++polls == 1) {
          fs::remove(victim);
          if (fifo) {
            ::mkfifo(victim.c_str(), 0644);
          } else {
            fs::create_symlink(secret, victim);
          }
        }
        return false;
      }
    } host;
    Fixture f;
    WriteFile(f.dir.Path() + "secret.txt", "-----BEGIN PRIVATE KEY-----");
    WriteFile(f.target, "OLD");
    host.victim = f.dir.Path() + "Pub/a.gif";
    host.secret = f.dir.Path() + "secret.txt";
    host.fifo = fifo;
    EXPECT_EQ(Compile(f, host), TCompileResult::Failed);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("The compilation failed: Cannot open file \"" + host.victim + "\"", 0), 0u)
        << host.messages[0].text;
    EXPECT_EQ(ReadFile(f.target), "OLD");
    EXPECT_EQ(FolderNames(f.dir.Path() + "out"), std::vector<std::string>{"guide.htz"});
  }
}

TEST(Compiler, CompressionChoice) {
  const std::pair<const char*, bool> cases[] = {{"c:\\p\\a.htm", true},  {"c:\\p\\a.HTML", true},
                                                {"c:\\p\\a.txt", true},  {"c:\\p\\a.ttf", true},
                                                {"c:\\p\\a.bmp", true},  {"c:\\p\\a.BMP", false},
                                                {"c:\\p\\a.gif", false}, {"c:\\p\\a.wav", false},
                                                {"c:\\p\\a.mid", false}, {"c:\\p\\a.jpg", false}};
  for (const auto& [path, coded] : cases) EXPECT_EQ(getCompressionMethod(path), coded) << path;
}

TEST(Compiler, TargetNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"c:\\my docs\\my book", "c:\\my docs\\my_book.htz"},
      {"/home/a b/my book", "/home/a b/my_book.htz"},
      {"help.hhz", "help.hhz"},
      {"guide.htz", "guide.htz"},
      {"guide.txt", "guide.htz"},
      // The letters as typed, the extension in any letters.
      {"c:\\out\\Guide Book.HHZ", "c:\\out\\Guide_Book.HHZ"},
      {"c:\\out\\T.htz", "c:\\out\\T.htz"},
      {"c:\\out\\Book.HTZ", "c:\\out\\Book.HTZ"},
      {"c:\\out\\my book.hhz", "c:\\out\\my_book.hhz"},
      {"c:\\out\\book.v2.zip", "c:\\out\\book.v2.htz"}};
  for (const auto& [typed, target] : cases) EXPECT_EQ(compileTargetName(typed), target) << typed;
}
