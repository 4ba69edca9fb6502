// The walk through an archive's members: names and headers in archive
// order, each member expanded, copied as coded or skipped, and a member
// reached again from the offset a listing gave.
#include "archive/member_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archiver.h"

namespace {

struct Member {
  std::string name, bytes;
  TCompressMethod method;
};

const std::vector<Member> kMembers = {
    {"\\pub\\index.htm", "<p>home page, home page, home page</p>", cmLZH},
    {"empty", "", cmNone},
    {"config.ttt", "[TITLE]\r\nA\r\n", cmNone},
    {"\\pub\\b.htm", std::string(300, 'b'), cmRLE},
};

// The archive of kMembers written under the system key.
std::string WriteArchive() {
  TArchiver a;
  a.Key = kSystemKey;
  TMemoryStream out;
  uint8_t raw[kArchiveHeaderSize];
  TCompressHeader::New("LZH", a.Key).Encode(raw);
  out.WriteBuffer(raw, kArchiveHeaderSize);
  for (const Member& m : kMembers) {
    TMemoryStream source(m.bytes);
    std::string id = "LZH";
    TCompressFileHeader header;
    a.WriteMember(out, source, m.method, id, header, m.name);
  }
  return out.ToString();
}

}  // namespace

TEST(MemberWalk, EachMemberIsExpandedCopiedOrSkippedInArchiveOrder) {
  const std::string bytes = WriteArchive();
  TMemoryStream archive(bytes);
  TArchiver a;
  a.Key = kSystemKey;
  TMemberWalk walk(a, archive);
  EXPECT_EQ(walk.Id(), "LZH");
  std::vector<int64_t> offsets;
  for (size_t i = 0; i < kMembers.size(); ++i) {
    SCOPED_TRACE(kMembers[i].name);
    ASSERT_TRUE(walk.Next());
    EXPECT_EQ(walk.Name(), kMembers[i].name);
    EXPECT_EQ(walk.Header().OriginalSize, static_cast<int32_t>(kMembers[i].bytes.size()));
    EXPECT_EQ(walk.Header().Method, kMembers[i].method);
    offsets.push_back(walk.HeaderOffset());
    const int64_t data = walk.HeaderOffset() + kMemberHeaderSize + walk.Header().NameLength;
    if (i == 0 || i == 1) {
      TMemoryStream out;
      walk.Expand(out);
      EXPECT_EQ(out.ToString(), kMembers[i].bytes);
    } else if (i == 2) {
      TMemoryStream coded;
      walk.CopyCoded(coded);
      EXPECT_EQ(coded.ToString(), bytes.substr(static_cast<size_t>(data), walk.Header().CompressedSize));
    }
    // The last member is skipped: the walk still ends after it.
  }
  EXPECT_FALSE(walk.Next());
  EXPECT_FALSE(walk.Next());
  EXPECT_EQ(offsets.front(), kArchiveHeaderSize);

  // A member reached from a listing's offset, after the walk ended.
  ASSERT_TRUE(walk.MemberAt(offsets[3]));
  EXPECT_EQ(walk.Name(), kMembers[3].name);
  TMemoryStream out;
  walk.Expand(out);
  EXPECT_EQ(out.ToString(), kMembers[3].bytes);
  EXPECT_FALSE(walk.Next());
  EXPECT_FALSE(walk.MemberAt(static_cast<int64_t>(bytes.size())));

  // The listing gives the same offsets.
  TMemoryStream again(bytes);
  TStringList listing(true);
  a.ScanArchiveStream(again, listing);
  ASSERT_EQ(listing.Count(), static_cast<int>(kMembers.size()));
  for (int i = 0; i < listing.Count(); ++i)
    EXPECT_EQ(static_cast<TCompressedFileInfo*>(listing.Objects(i))->HeaderOffset, offsets[static_cast<size_t>(i)]);
}
