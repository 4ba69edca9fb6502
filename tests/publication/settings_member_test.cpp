// The settings member read out of a whole archive: found among the other
// members wherever the stream stands, unscrambled and split into lines.
#include "publication/settings_member.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "publication/scramble.h"
#include "publication/settings_reader.h"

namespace {

// An archive of the members in order, stored; a member named "config.ttt"
// is scrambled first. Its header's total is the members' sum, or left 0 as
// some writers leave it.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& members, bool total = false) {
  TArchiver a;
  a.Key = kSystemKey;
  TMemoryStream out;
  TCompressHeader archive_header = TCompressHeader::New("NON", a.Key);
  uint8_t raw[kArchiveHeaderSize];
  archive_header.Encode(raw);
  out.WriteBuffer(raw, kArchiveHeaderSize);
  for (const auto& [name, bytes] : members) {
    TMemoryStream source(bytes);
    if (name == "config.ttt") scrambleStream(source);
    std::string id = "NON";
    TCompressFileHeader header;
    a.WriteMember(out, source, cmNone, id, header, name);
    if (total) archive_header.TotalOriginalSize += header.OriginalSize;
  }
  archive_header.Encode(raw);
  out.SetPosition(0);
  out.WriteBuffer(raw, kArchiveHeaderSize);
  return out.ToString();
}

std::vector<std::string> Lines(const std::string& archive_bytes, const std::function<void()>& between = {}) {
  TMemoryStream archive(archive_bytes);
  archive.Seek(0, SeekOrigin::End);
  TArchiver a;
  a.Key = kSystemKey;
  TStringList lines;
  ReadSettingsMember(a, archive, lines, between);
  std::vector<std::string> out;
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
  return out;
}

}  // namespace

TEST(SettingsMember, ReadOutOfTheArchiveUnscrambledAndSplit) {
  const std::string settings = "[TITLE]\r\nGarden \xE9t\xE9\r\n[EXTERNAL]\r\npics\\\r\n[PATH]\r\nc:\\books";
  const std::vector<std::string> lines = {"[TITLE]", "Garden \xE9t\xE9", "[EXTERNAL]", "pics\\", "[PATH]",
                                          "c:\\books"};
  EXPECT_EQ(Lines(Archive({{"\\pub\\index.htm", "<p>home</p>"}, {"config.ttt", settings}, {"filelist.ttt", "x"}})),
            lines);
  EXPECT_EQ(Lines(Archive({{"config.ttt", settings}})), lines);
  EXPECT_EQ(Lines(Archive({{"\\pub\\index.htm", "<p>home</p>"}})), std::vector<std::string>{});

  TMemoryStream archive(Archive({{"\\pub\\index.htm", "<p>home</p>"}, {"config.ttt", settings}}));
  TArchiver a;
  a.Key = kSystemKey;
  TStringList read;
  ReadSettingsMember(a, archive, read);
  EXPECT_EQ(textOp(read, "EXTERNAL"), "pics\\");
}

// Once it has the settings, the reader stops where the members walked hold
// the archive's total: the zeros after the archive's end (no members, but
// damage) are never reached. It asks to go on before each member it reads,
// and stops when the asking throws.
TEST(SettingsMember, ReadingStopsAtTheArchivesTotalAndWhenAsked) {
  const std::vector<std::pair<std::string, std::string>> members = {
      {"\\pub\\index.htm", "<p>home</p>"}, {"config.ttt", "[TITLE]\r\nGarden"}, {"filelist.ttt", "x"}};
  const std::string zeros(kMemberHeaderSize * 4000, '\0');
  int asks = 0;
  EXPECT_EQ(Lines(Archive(members, true) + zeros, [&asks] { ++asks; }),
            (std::vector<std::string>{"[TITLE]", "Garden"}));
  EXPECT_LT(asks, 10);
  // Without a total to stop at, the walk goes on to the damage.
  EXPECT_THROW(Lines(Archive(members) + zeros), ETruncatedArchive);
  struct Stopped {};
  asks = 0;
  EXPECT_THROW(Lines(Archive(members, true),
                     [&asks] {
                       if (++asks == 2) throw Stopped();
                     }),
               Stopped);
  EXPECT_EQ(asks, 2);
}
