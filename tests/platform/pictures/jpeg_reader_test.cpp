// The JPEG reader: a picture of more scans than the bound is refused as it
// begins the next one (each scan is a pass over the whole picture, however
// few its bytes), one of more pixels than the bound from its header,
// before any scan; what is no JPEG picture is refused.
#include "platform/pictures/jpeg_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/jpeg_bytes.h"

namespace {

const uint8_t* U(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(JpegReader, ScansAreBounded) {
  struct Case {
    const char* what;
    int scans;
    bool reads;
  };
  const Case cases[] = {
      {"one scan", 1, true},
      {"as many scans as the bound", kMaxJpegScans, true},
      {"one scan more", kMaxJpegScans + 1, false},
      {"twenty thousand scans", 20000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string jpeg = jpegtest::ManyScans(64, 48, c.scans);
    TPictureRows rows;
    TReadWork work;
    EXPECT_EQ(ReadJpeg(U(jpeg), jpeg.size(), rows, kMaxPicturePixels, &work), c.reads);
    // No scan is begun past the first one over the bound.
    EXPECT_EQ(work.scans, std::min(c.scans, kMaxJpegScans + 1));
    if (!c.reads) continue;
    ASSERT_EQ(rows.width, 64u);
    ASSERT_EQ(rows.height, 48u);
    ASSERT_EQ(rows.pixels.size(), size_t{64} * 48 * 4);
    const uint8_t* p = rows.Row(47) + 4 * 63;
    EXPECT_EQ(std::string(p, p + 4), std::string("\x80\x80\x80\xFF", 4));  // mid grey, opaque
  }
}

TEST(JpegReader, PixelsAreBoundedFromTheHeader) {
  const std::string huge = jpegtest::ManyScans(16384, 8192, 1);
  TPictureRows rows;
  TReadWork work;
  EXPECT_FALSE(ReadJpeg(U(huge), huge.size(), rows, kMaxPicturePixels, &work));
  EXPECT_EQ(work.scans, 0);  // refused before its first scan
  EXPECT_TRUE(rows.pixels.empty());
  // A bound of the caller's.
  const std::string small = jpegtest::ManyScans(64, 48, 1);
  EXPECT_FALSE(ReadJpeg(U(small), small.size(), rows, 64 * 48 - 1));
  EXPECT_TRUE(ReadJpeg(U(small), small.size(), rows, 64 * 48));
}

TEST(JpegReader, RefusesWhatIsNoPicture) {
  const std::string good = jpegtest::ManyScans(16, 16, 1);
  const std::pair<const char*, std::string> cases[] = {
      {"nothing", ""},
      {"a start marker alone", std::string("\xFF\xD8", 2)},
      {"no frame before the scan", std::string("\xFF\xD8", 2) + good.substr(good.find("\xFF\xC4"))},
      {"a frame of no width", jpegtest::ManyScans(0, 16, 1)},
      {"a PNG signature", std::string("\x89PNG\r\n\x1A\n", 8) + good},
  };
  ASSERT_TRUE([&] {
    TPictureRows rows;
    return ReadJpeg(U(good), good.size(), rows);
  }());
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    TPictureRows rows;
    EXPECT_FALSE(ReadJpeg(U(bytes), bytes.size(), rows));
  }
}

}  // namespace
