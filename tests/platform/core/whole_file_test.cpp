// Reading a whole file within a bound: regular files only, never waiting on
// a pipe, nothing read past the bound, and the rest of an open file.
#include "platform/core/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

TEST(WholeFile, RegularFilesWithinTheBound) {
  TestTempDir dir("fvwhole");
  const std::string big(200000, 'b');
  std::ofstream(dir.Path() + "/big", std::ios::binary) << big;
  std::ofstream(dir.Path() + "/empty", std::ios::binary);
  ::symlink((dir.Path() + "/big").c_str(), (dir.Path() + "/link").c_str());
  ::mkfifo((dir.Path() + "/fifo").c_str(), 0600);
  struct Case {
    const char* name;
    int64_t max;
    TWholeFile result;
    std::string bytes;
  } cases[] = {
      {"big", 200000, TWholeFile::Read, big},
      {"big", 199999, TWholeFile::TooLarge, ""},
      {"big", 0, TWholeFile::TooLarge, ""},
      {"link", 1 << 20, TWholeFile::Read, big},
      {"empty", 0, TWholeFile::Read, ""},
      {"missing", 100, TWholeFile::Missing, ""},
      {"", 100, TWholeFile::Missing, ""},  // the folder itself
      {"fifo", 100, TWholeFile::Missing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "left over";
    EXPECT_EQ(ReadWholeFile(dir.Path() + "/" + c.name, c.max, bytes), c.result);
    EXPECT_TRUE(bytes == c.bytes) << bytes.size();
  }

  // The rest of a file the caller opened and read into.
  const int fd = ::open((dir.Path() + "/big").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 150000, SEEK_SET), 150000);
  std::string rest;
  EXPECT_EQ(ReadWholeDescriptor(fd, 50000, rest), TWholeFile::Read);
  EXPECT_TRUE(rest == std::string(50000, 'b')) << rest.size();
  ::close(fd);
}
