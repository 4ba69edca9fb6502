/*
 * ReadWholeFile opens the path without blocking and hands the descriptor to ReadWholeDescriptor.
 * That function checks for a regular file, compares the size left against the bound and then
 * reads.
 */
#include "platform/core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/core/stream.h"

TWholeFile ReadWholeFile(const std::string& path, int64_t max_bytes, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return TWholeFile::Missing;
  const TWholeFile result = ReadWholeDescriptor(fd, max_bytes, bytes);
  ::close(fd);
  return result;
}

TWholeFile ReadWholeDescriptor(int fd, int64_t max_bytes, std::string& bytes) {
  bytes.clear();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return TWholeFile::Missing;
  THandleStream in(fd);
  const int64_t rest = st.st_size - std::max<int64_t>(in.Position(), 0);
  if (rest > max_bytes) return TWholeFile::TooLarge;
  // The size stated is read at once; a file that grows meanwhile is read
  // on, in steps, up to one byte past the bound.
  int64_t want = std::max<int64_t>(rest, 4096);
  for (;;) {
    const size_t at = bytes.size();
    // No more than max_bytes + 1 bytes are asked for in total. With max_bytes 10 and a 10-byte
    // file, the step is 11 and 10 bytes arrive, so the result is Read; an 11th byte makes it
    // TooLarge.
    const int64_t step = std::min<int64_t>(want, max_bytes + 1 - static_cast<int64_t>(at));
    bytes.resize(at + static_cast<size_t>(step));
    const int64_t got = in.Read(bytes.data() + at, step);
    bytes.resize(at + static_cast<size_t>(std::max<int64_t>(got, 0)));
    if (static_cast<int64_t>(bytes.size()) > max_bytes) {
      bytes.clear();
      return TWholeFile::TooLarge;
    }
    // A short or failed read ends the loop, keeping what was read so far.
    if (got < step) return TWholeFile::Read;
    want = 65536;
  }
}
