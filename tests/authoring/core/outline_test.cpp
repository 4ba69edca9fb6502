/*
 * Checks the outline, a list of lines whose leading tabs give each item's depth below the
 * publication folder. listaDirectorio fills it from a stored directory path through a ScriptedHost
 * that records messages, previews and dialog answers. obtienePath and outlinePaths turn items back
 * into stored paths. filesPub, DeleteItem, ajustaHome and the exclusion helpers all work on the
 * same lines. MakeFixture builds one small tree on disk that several cases list and map back.
 */
#include "authoring/core/outline.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

using namespace authtest;

namespace {

// root: index.htm a.gif Notes.h readme.txt, pics/{b.jpg,C.PNG},
// empty/{x.doc}, deep/sub/page.html
void MakeFixture(const TempDir& d) {
  WriteFile(d.Path() + "index.htm", "<html>home</html>");
  WriteFile(d.Path() + "a.gif", "GIF89a");
  WriteFile(d.Path() + "Notes.h", "notes");
  WriteFile(d.Path() + "readme.txt", "read me");
  WriteFile(d.Path() + "pics/b.jpg", "jpg");
  WriteFile(d.Path() + "pics/C.PNG", "png");
  WriteFile(d.Path() + "empty/x.doc", "doc");
  WriteFile(d.Path() + "deep/sub/page.html", "<html>page</html>");
}

// Root files come first, lower case and in name order, then each folder followed by its contents
// one tab deeper; readme.txt and x.doc fall outside the default filter, yet the folder "empty"
// stays.
const std::vector<std::string> kFixtureLines = {"a.gif", "index.htm", "notes.h",  "deep",  "\tsub",
                                                "\t\tpage.html", "empty", "pics", "\tb.jpg", "\tc.png"};

}  // namespace

TEST(Outline, DirectoryReadInFixedOrder) {
  TempDir d;
  MakeFixture(d);
  ScriptedHost host;
  TOutline o;
  TDirectoryScan scan;
  ASSERT_TRUE(listaDirectorio(o, d.Stored(), kDefaultFileFilter, host, &scan));
  EXPECT_EQ(o.Lines, kFixtureLines);
  EXPECT_EQ(scan.files, 6);  // a.gif index.htm Notes.h page.html b.jpg C.PNG
  EXPECT_TRUE(host.messages.empty());
  // The count is seven: the six files plus "empty", a folder line with nothing below it.
  EXPECT_EQ(filesPub(o), 7);  // the six files and the folder "empty"

  const std::string pub = d.Stored();
  const std::pair<int, std::string> paths[] = {
      {0, ""},
      {1, pub + "a.gif"},
      {3, pub + "notes.h"},
      {4, ""},  // a folder
      {6, pub + "deep\\sub\\page.html"},
      {7, ""},
      {9, pub + "pics\\b.jpg"},
      {10, pub + "pics\\c.png"},
      {11, ""}};
  for (const auto& [n, path] : paths) EXPECT_EQ(obtienePath(o, pub, n), path) << n;
  // The outline maps back to real files whatever their case.
  EXPECT_TRUE(FileExists(obtienePath(o, pub, 10)));
}

TEST(Outline, FilterIsASubstringTestOnTheExtension) {
  TempDir d;
  WriteFile(d.Path() + "notes.h", "");
  WriteFile(d.Path() + "readme.txt", "");
  // The match ignores case, so song.WAV is listed as song.wav.
  WriteFile(d.Path() + "song.WAV", "");
  WriteFile(d.Path() + "noext", "");
  WriteFile(d.Path() + "v1.2/page.htm", "");  // a folder with a dot is no file
  ScriptedHost host;
  TOutline o;
  ASSERT_TRUE(listaDirectorio(o, d.Stored(), kDefaultFileFilter, host));
  // The default filter takes .h, .wav and .htm, but not .txt or a name without an extension.
  EXPECT_EQ(o.Lines, (std::vector<std::string>{"notes.h", "song.wav", "v1.2", "\tpage.htm"}));
  ASSERT_TRUE(listaDirectorio(o, d.Stored(), "*.txt", host));
  // A folder is still listed when nothing inside it matches the filter.
  EXPECT_EQ(o.Lines, (std::vector<std::string>{"readme.txt", "v1.2"}));
}

TEST(Outline, LargeVideoNotice) {
  TempDir d;
  WriteFile(d.Path() + "big.avi", "");
  WriteFile(d.Path() + "small.avi", "");
  // The two sizes are one byte apart: only the 1000000-byte file draws the notice, and both files
  // are still listed.
  std::filesystem::resize_file(d.Path() + "big.avi", 1000000);
  std::filesystem::resize_file(d.Path() + "small.avi", 999999);
  ScriptedHost host;
  TOutline o;
  ASSERT_TRUE(listaDirectorio(o, d.Stored(), std::string(kDefaultFileFilter) + ";*.avi", host));
  EXPECT_EQ(o.Lines, (std::vector<std::string>{"big.avi", "small.avi"}));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "The file big.avi is too big. You can include it as an external file for better performance!");
  EXPECT_EQ(host.messages[0].kind, TMsgKind::Information);
}

TEST(Outline, NamesDifferingOnlyInCaseAreAnError) {
  TempDir d;
  WriteFile(d.Path() + "index.htm", "");
  WriteFile(d.Path() + "pics/Photo.gif", "1");
  WriteFile(d.Path() + "pics/photo.GIF", "2");
  ScriptedHost host;
  TOutline o;
  o.Lines = {"old.htm"};
  // Listing fails and leaves the earlier lines untouched; the message names both clashing stored
  // paths, one per line, separated by carriage returns.
  EXPECT_FALSE(listaDirectorio(o, d.Stored(), kDefaultFileFilter, host));
  EXPECT_EQ(o.Lines, (std::vector<std::string>{"old.htm"}));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "These files differ only in the case of their names; a publication cannot hold both:\r" + d.Stored() +
                "pics\\Photo.gif\r" + d.Stored() + "pics\\photo.GIF");
}

TEST(Outline, LinkedFolderLoopEnds) {
  TempDir d;
  WriteFile(d.Path() + "index.htm", "");
  WriteFile(d.Path() + "pics/a.gif", "");
  // A link inside pics points back at the root; the walk still ends, and "loop" is not listed at
  // all.
  std::filesystem::create_directory_symlink(d.Path(), d.Path() + "pics/loop");
  ScriptedHost host;
  TOutline o;
  ASSERT_TRUE(listaDirectorio(o, d.Stored(), kDefaultFileFilter, host));
  EXPECT_EQ(o.Lines, (std::vector<std::string>{"index.htm", "pics", "\ta.gif"}));
}

TEST(Outline, LinesFromPathsGoingDownSeveralFolders) {
  // Without "." entries a walk may go down two folders at once.
  std::vector<std::string> paths = {"c:\\p\\.", "c:\\p\\..", "c:\\p\\a.htm", "c:\\p\\x\\y\\b.htm",
                                    "c:\\p\\x\\y\\c.htm", "c:\\p\\z\\."};
  // The "." and ".." entries are dropped; b.htm, two folders down, brings both folder lines x and
  // y, and the lone dot entry under z makes an empty folder z.
  EXPECT_EQ(llenarout2(paths, "c:\\p\\", kDefaultFileFilter),
            (std::vector<std::string>{"a.htm", "x", "\ty", "\t\tb.htm", "\t\tc.htm", "z"}));
}

TEST(Outline, ItemsAndHelpers) {
  TOutline o;
  o.Lines = kFixtureLines;
  // Items count from 1: item 4 is "deep", and its two nested lines go with it.
  o.DeleteItem(4);  // "deep" with its children
  EXPECT_EQ(o.Lines, (std::vector<std::string>{"a.gif", "index.htm", "notes.h", "empty", "pics", "\tb.jpg",
                                               "\tc.png"}));
  o.DeleteItem(0);
  // Numbers out of range leave the seven lines as they are.
  o.DeleteItem(99);
  EXPECT_EQ(o.Count(), 7);
  // Files are classed by extension in any case: 0 for pages, 1 for images, 2 for text, and 9 for
  // anything else, including a name with no extension.
  const std::pair<const char*, int> classes[] = {{"a.HTML", 0}, {"b.JPEG", 1}, {"c.txt", 2}, {"d.wav", 9},
                                                 {"e.htm", 0},  {"f.png", 1},  {"g", 9},     {"h.TXT", 2}};
  for (const auto& [name, cls] : classes) EXPECT_EQ(tipoExt(name), cls) << name;
  // The path has three backslashes; the last folder is b, and the one before it is a.
  EXPECT_EQ(nbar("c:\\a\\b\\c.htm"), 3);
  EXPECT_EQ(sacaUltDir("c:\\a\\b\\c.htm"), "b");
  EXPECT_EQ(sacaPenUltDir("c:\\a\\b\\c.htm"), "a");
}

TEST(Outline, ViewFile) {
  TempDir d;
  WriteFile(d.Path() + "index.htm", "x");
  WriteFile(d.Path() + "song.wav", "x");
  WriteFile(d.Path() + "pics/b.jpg", "x");
  TOutline o;
  o.Lines = {"index.htm", "gone.htm", "song.wav", "pics", "\tb.jpg"};
  ScriptedHost host;
  for (int n = 1; n <= 5; ++n) viewFile(o, d.Stored(), n, host);
  EXPECT_EQ(host.previews, (std::vector<std::pair<std::string, int>>{{d.Stored() + "index.htm", 0},
                                                                     {d.Stored() + "pics\\b.jpg", 1}}));
  EXPECT_EQ(host.Texts(), (std::vector<std::string>{"File: " + d.Path() + "gone.htm not found.",
                                                    "This file type is not supported!"}));
}

TEST(Outline, SearchExclusions) {
  TempDir d, other;
  WriteFile(d.Path() + "Sub/Page.htm", "x");
  WriteFile(d.Path() + "index.htm", "x");
  WriteFile(other.Path() + "x.htm", "x");
  std::vector<std::string> list;
  {
    ScriptedHost host;
    // The dialog hands back paths below the folder, one of them twice; each is stored relative, in
    // lower case with backslashes, and the repeat only draws a message.
    host.dialog_files = {d.Path() + "Sub/Page.htm", d.Path() + "index.htm", d.Path() + "Sub/Page.htm"};
    EXPECT_TRUE(addSearchExclusions(list, d.Stored(), host));
    EXPECT_EQ(host.dialog_filter, "HTML files|*.htm");
    EXPECT_EQ(host.dialog_dir, d.Stored());
    EXPECT_EQ(host.dialog_name, "*.htm;*.html");
    EXPECT_EQ(list, (std::vector<std::string>{"sub\\page.htm", "index.htm"}));
    EXPECT_EQ(host.Texts(), (std::vector<std::string>{"The file sub\\page.htm already is in the list!"}));
  }
  {
    ScriptedHost host;
    host.dialog_files = {other.Path() + "x.htm"};
    // A file outside the publication folder is refused with a message, but the call still returns
    // true.
    EXPECT_TRUE(addSearchExclusions(list, d.Stored(), host));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(host.Texts(), (std::vector<std::string>{"This file is out of the publication directory!"}));
  }
  {
    ScriptedHost host;  // dialog cancelled
    // With no files scripted, the dialog counts as cancelled and the call returns false.
    EXPECT_FALSE(addSearchExclusions(list, d.Stored(), host));
  }
  // Positions 1 and 0 remove both entries.
  removeSearchExclusions(list, {1, 0});
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(normalizeExclusion("Sub/Page.HTM"), "sub\\page.htm");
}

// A file's part below the publication directory goes by whole folder names
// whatever the case of the stored paths: ".." leads out of the directory,
// and a folder whose name only begins like the directory's is another one.
TEST(Outline, PartBelowThePublicationDirectory) {
  struct Case {
    const char* path;
    const char* pub_dir;
    const char* want;  // "" with the error box
  };
  const Case cases[] = {
      {"c:\\pub\\sub\\page.htm", "c:\\pub\\", "sub\\page.htm"},
      {"C:\\PUB\\Index.HTM", "c:\\pub\\", "index.htm"},  // stored paths keep no case
      {"c:\\pub\\.\\a.htm", "c:\\pub", "a.htm"},
      {"c:\\pub\\..\\other\\x.htm", "c:\\pub\\", ""},  // ".." leads out
      {"c:\\a\\bc\\x.htm", "c:\\a\\b", ""},            // a look-alike folder name
      {"c:\\other\\x.htm", "c:\\pub\\", ""},
      {"c:\\pub\\", "c:\\pub\\", ""},      // the directory itself is no file
      {"sub\\page.htm", "c:\\pub\\", ""},  // a relative path lies nowhere
  };
  // An empty result must come with a message, and any other result with none.
  for (const Case& c : cases) {
    ScriptedHost host;
    EXPECT_EQ(sacadirpub(c.path, c.pub_dir, host), c.want) << c.path << " below " << c.pub_dir;
    const bool told = !host.Texts().empty();
    EXPECT_EQ(told, std::string(c.want).empty()) << c.path;
  }
}

TEST(Outline, HomePageMovesToTheTopOfTheRootLevel) {
  struct Case {
    std::vector<std::string> lines;
    const char* home;
    std::vector<std::string> expect;
  } cases[] = {
      {{"a.htm", "index.htm", "img", "\tx.gif"}, "Index.HTM", {"index.htm", "a.htm", "img", "\tx.gif"}},
      {{"index.htm", "a.htm"}, "index.htm", {"index.htm", "a.htm"}},
      // Only the root level counts: the search ends at the first indented line.
      {{"a.htm", "img", "\tindex.htm", "index.htm"}, "index.htm", {"a.htm", "img", "\tindex.htm", "index.htm"}},
      {{}, "index.htm", {}},
  };
  // The home name matches in any case, and its line moves to the first place while the other lines
  // keep their order.
  for (auto& c : cases) {
    TOutline o;
    o.Lines = c.lines;
    ajustaHome(o, c.home);
    EXPECT_EQ(o.Lines, c.expect) << c.home;
  }
}

TEST(Outline, AllPathsAtOnceMatchTheOneByOneWalk) {
  TOutline o;
  // Depths that jump and fall back, files holding children, items with
  // backslashes of their own.
  o.Lines = {"index.htm", "pics",       "\tA.gif",   "\tdeep",   "\t\t\tfar.htm", "\t\tx.png",
             "\tb.jpg",   "notes.txt",  "\tchild.htm", "top",    "\t\tskip.htm",  "\tsub\\y.htm",
             "empty",     "\t\t\t\tz.gif"};
  // Depth jumps from one tab to three at far.htm, and some items hold backslashes of their own;
  // each path must match what obtienePath gives for the same number.
  std::vector<std::string> all = outlinePaths(o, "c:\\Pub\\");
  ASSERT_EQ(all.size(), o.Lines.size());
  for (int n = 1; n <= o.Count(); ++n) EXPECT_EQ(all[static_cast<size_t>(n - 1)], obtienePath(o, "c:\\Pub\\", n)) << n;
  // far.htm, three tabs deep under the one-tab "deep", still resolves below pics and deep, and the
  // folder prefix comes back lower case.
  EXPECT_EQ(all[4], "c:\\pub\\pics\\deep\\far.htm");
}

// Whether an item is a folder is what the file system says: folders whose
// names hold dots are folders, files of any name are files. An item the
// file system does not hold is a file when its name has an extension (so a
// missing page is asked about) and a folder when items stand below it.
TEST(Outline, FoldersWhoseNamesHoldDotsAreFolders) {
  TempDir d;
  WriteFile(d.Path() + "index.htm", "x");
  WriteFile(d.Path() + "v1.2/page.htm", "x");
  WriteFile(d.Path() + "v1.2/img.d/pic.gif", "x");
  WriteFile(d.Path() + "search.d/words.idx", "x");
  ScriptedHost host;
  TOutline o;
  // search.d is listed even though words.idx falls outside the filter, and folders with dots in
  // their names are shown as folders.
  ASSERT_TRUE(listaDirectorio(o, d.Stored(), kDefaultFileFilter, host));
  ASSERT_EQ(o.Lines,
            (std::vector<std::string>{"index.htm", "search.d", "v1.2", "\tpage.htm", "\timg.d", "\t\tpic.gif"}));
  // These items are absent from disk: gone.htm has an extension and nothing below it, old.d has an
  // item below it, and notes has neither.
  o.Lines.insert(o.Lines.end(), {"gone.htm", "old.d", "\tgone.gif", "notes"});
  const std::string pub = d.Stored();
  const std::vector<std::string> paths = {pub + "index.htm",
                                          "",
                                          "",
                                          pub + "v1.2\\page.htm",
                                          "",
                                          pub + "v1.2\\img.d\\pic.gif",
                                          pub + "gone.htm",
                                          "",
                                          pub + "old.d\\gone.gif",
                                          ""};
  EXPECT_EQ(outlinePaths(o, pub), paths);
  for (int n = 1; n <= o.Count(); ++n) EXPECT_EQ(obtienePath(o, pub, n), paths[static_cast<size_t>(n - 1)]) << n;
  // Five files (index.htm, page.htm, pic.gif, gone.htm and gone.gif) plus search.d and notes,
  // which have no items below them, make 7.
  EXPECT_EQ(filesPub(o), 7);  // the files, and the folders left empty
}

TEST(Outline, ItemsThatClimbOutOfTheFolder) {
  const std::pair<const char*, bool> cases[] = {
      {"index.htm", false},          {"pics\\a.gif", false},      {"a..b.htm", false},
      {"..\\secret.txt", true},      {"pics\\..\\..\\x.htm", true}, {"pics/../../x.htm", true},
      {"..", true},                  {".\\a.htm", true},          {"pics\\.", true},
  };
  // An item climbs when it holds a whole "." or ".." part under either separator; "a..b.htm" holds
  // its dots only inside a name.
  for (const auto& [rel, climbs] : cases) EXPECT_EQ(outlineItemClimbs(rel), climbs) << rel;
}
