// The settings member read out of a whole archive: found among the other
// members wherever the stream stands, unscrambled and split into lines.
#include "publication/settings_member.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "publication/scramble.h"
#include "publication/settings_reader.h"

namespace {

// An archive of the members in order, stored;
// a member named "config.ttt" is scrambled first.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& members) {
  TArchiver a;
  a.Key = kSystemKey;
  TMemoryStream out;
  uint8_t raw[kArchiveHeaderSize];
  TCompressHeader::New("NON", a.Key).Encode(raw);
  out.WriteBuffer(raw, kArchiveHeaderSize);
  for (const auto& [name, bytes] : members) {
    TMemoryStream source(bytes);
    if (name == "config.ttt") scrambleStream(source);
    std::string id = "NON";
    TCompressFileHeader header;
    a.WriteMember(out, source, cmNone, id, header, name);
  }
  return out.ToString();
}

std::vector<std::string> Lines(const std::string& archive_bytes) {
  TMemoryStream archive(archive_bytes);
  archive.Seek(0, SeekOrigin::End);
  TArchiver a;
  a.Key = kSystemKey;
  TStringList lines;
  ReadSettingsMember(a, archive, lines);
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
