/*
 * Checks how the images listed in a publication's "dirimagelist.ttt" member are copied into a
 * setup folder as numbered ".dat" files. MakePublication packs the lines into an uncompressed
 * archive member. copyImagesPub reads that member back through an archiver set to the same key. It
 * reports progress and asks its questions through a ScriptedHost, which records the texts and
 * plays back scripted answers. The cases cover numbering, reruns, missing images, refusal,
 * cancellation and bad folder names.
 */
#include "authoring/core/external_images.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

using namespace authtest;

namespace {

// A compiled publication whose "dirimagelist.ttt" holds the given lines.
std::string MakePublication(const TempDir& d, const std::vector<std::string>& lines) {
  std::string pub = d.Path() + "book.htz";
  TStringList l;
  for (const auto& line : lines) l.Add(line);
  TMemoryStream s(l.Text());
  TArchiver ar;
  ar.Key = kSystemKey;
  // The lines are stored with cmNone under the member name the copy step reads, and the key must
  // match the one set on the reading archiver.
  ar.CompressStreamToArchive(pub, s, cmNone, "dirimagelist.ttt");
  return pub;
}

}  // namespace

TEST(ExternalImages, FileNames) {
  // Names are eight digits, padded with zeros; a number with more digits is written whole, so
  // 123456789 gives nine.
  const std::pair<int, const char*> cases[] = {
      {0, "00000000.dat"}, {10, "00000010.dat"}, {99999999, "99999999.dat"}, {123456789, "123456789.dat"}};
  for (const auto& [i, name] : cases) EXPECT_EQ(ExternalImageFileName(i), name);
}

TEST(ExternalImages, CopiesNumberedFiles) {
  TempDir d, setup;
  WriteFile(d.Path() + "img/a.gif", "gif bytes");
  WriteFile(d.Path() + "img/b.jpeg", std::string(20000, 'j'));
  WriteFile(d.Path() + "img/c.JPG", "capitals");
  // A file's number is its line's position: "readme" at position 3 has no picture extension, so no
  // 00000003.dat and no progress text appear for it.
  std::string pub = MakePublication(d, {StoredPath(d.Path() + "img/a.gif"), StoredPath(d.Path() + "img/b.jpeg"),
                                        d.Path() + "img/c.JPG", d.Path() + "img/readme"});
  TArchiver ar;
  ar.Key = kSystemKey;
  for (int run = 0; run < 2; ++run) {  // a second run overwrites the files
    ScriptedHost host;
    ASSERT_EQ(copyImagesPub(ar, host, pub, setup.Path(), "images"), TCopyImagesResult::Done);
    EXPECT_EQ(ReadFile(setup.Path() + "images/00000000.dat"), "gif bytes");
    EXPECT_EQ(ReadFile(setup.Path() + "images/00000001.dat"), std::string(20000, 'j'));
    EXPECT_EQ(ReadFile(setup.Path() + "images/00000002.dat"), "capitals");  // a picture in any case
    EXPECT_FALSE(FileExists(setup.Path() + "images/00000003.dat"));
    EXPECT_EQ(host.progress_texts, (std::vector<std::string>{"Copying a.gif", "Copying b.jpeg", "Copying c.JPG"}));
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST(ExternalImages, MissingImageAsksAndCancelStops) {
  TempDir d, setup;
  WriteFile(d.Path() + "img/a.gif", "a");
  WriteFile(d.Path() + "img/c.png", "c");
  // x.gif, y.gif and gone.png are absent, yet c.png still gets number 4, so numbering follows list
  // position rather than the number of copies made.
  std::vector<std::string> lines = {d.Path() + "img/a.gif", d.Path() + "img/x.gif", d.Path() + "img/y.gif",
                                    d.Path() + "img/gone.png", d.Path() + "img/c.png"};
  std::string pub = MakePublication(d, lines);
  TArchiver ar;
  ar.Key = kSystemKey;
  {
    ScriptedHost host;
    host.answers = {TMsgAnswer::Yes, TMsgAnswer::Yes, TMsgAnswer::Yes};
    EXPECT_EQ(copyImagesPub(ar, host, pub, setup.Path(), "images"), TCopyImagesResult::Done);
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[2].text, "The publication file 00000003.dat is missing.");
    EXPECT_EQ(host.messages[2].buttons, TMsgButtons::YesNo);
    EXPECT_EQ(ReadFile(setup.Path() + "images/00000004.dat"), "c");
    EXPECT_FALSE(FileExists(setup.Path() + "images/00000003.dat"));
  }
  {
    ScriptedHost host;
    // Answering No at the first missing image (position 1) stops the run: the earlier image is
    // copied and the later ones are not.
    host.answers = {TMsgAnswer::No};
    EXPECT_EQ(copyImagesPub(ar, host, pub, setup.Path() + "s2", "images"), TCopyImagesResult::Stopped);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The publication file 00000001.dat is missing.");
    EXPECT_EQ(ReadFile(setup.Path() + "s2/images/00000000.dat"), "a");
    EXPECT_FALSE(FileExists(setup.Path() + "s2/images/00000004.dat"));
  }
  {
    ScriptedHost host;
    // Cancelling at the first poll leaves nothing copied.
    host.cancel_on_poll = 1;
    EXPECT_EQ(copyImagesPub(ar, host, pub, setup.Path() + "s3", "images"), TCopyImagesResult::Cancelled);
    EXPECT_FALSE(FileExists(setup.Path() + "s3/images/00000000.dat"));
  }
  // Folder names that climb, hold either separator or are empty all end with Stopped.
  for (const char* bad : {"..", "a/b", "a\\b", ""}) {
    ScriptedHost host;
    EXPECT_EQ(copyImagesPub(ar, host, pub, setup.Path(), bad), TCopyImagesResult::Stopped) << bad;
  }
}
