/*
 * Implements the streams declared in stream.h. TStream's helpers (Size, ReadBuffer, WriteBuffer,
 * CopyFrom) use only the virtual Read, Write and Seek, so each subclass supplies those and the
 * helpers work on it unchanged. TMemoryStream keeps its bytes in a std::string with its own
 * position. THandleStream reads and writes a descriptor and keeps the errno of a failed write, so
 * WriteFailure can name the reason; TFileStream opens that descriptor and owns it. Resources live
 * in a process-wide table that RegisterResource fills and TResourceStream reads from, without
 * copying.
 */
#include "platform/core/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "platform/core/file_replace.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

// Finds the size by seeking to the end and then back to where it was, so the position is
// unchanged. A stream that cannot seek reports whatever its Seek returns.
int64_t TStream::Size() {
  int64_t pos = Seek(0, SeekOrigin::Current);
  int64_t end = Seek(0, SeekOrigin::End);
  Seek(pos, SeekOrigin::Beginning);
  return end;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(WriteFailure());
}

// With count 0 the source is rewound and its whole size is copied. Data moves through a buffer of
// at most 61441 bytes, so count 100000 is copied as 61441 and then 38559 bytes. A short read or
// write throws from ReadBuffer or WriteBuffer rather than ending the loop early.
int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(count, 61440) + 1));
  int64_t copied = 0;
  while (copied < count) {
    int64_t n = std::min<int64_t>(count - copied, static_cast<int64_t>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    copied += n;
  }
  return copied;
}

// ---- TMemoryStream ----

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  // Seek does not clamp to Size, so a position past the end reads nothing.
  if (count <= 0 || position_ >= Size()) return 0;
  int64_t n = std::min(count, Size() - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // Writing past the end grows the string, and any gap left by seeking beyond the end is
  // zero-filled. With size 4 and position 10, writing 2 bytes gives size 12, with bytes 4 to 9
  // zero.
  int64_t end = position_ + count;
  if (end > Size()) data_.resize(static_cast<size_t>(end));
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = origin == SeekOrigin::Beginning ? 0 : origin == SeekOrigin::Current ? position_ : Size();
  int64_t pos = base + offset;
  // Only negative positions are clamped. A position beyond the end is kept, so a later Write can
  // extend the data.
  if (pos < 0) pos = 0;
  position_ = pos;
  return position_;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) size = 0;
  data_.resize(static_cast<size_t>(size));
  // Keeps the position inside the shortened data.
  if (position_ > size) position_ = size;
}

void TMemoryStream::Clear() {
  data_.clear();
  // Unlike clear alone, shrink_to_fit also asks for the capacity to be released.
  data_.shrink_to_fit();
  position_ = 0;
}

std::string TMemoryStream::TakeString() {
  std::string out = std::move(data_);
  // A moved-from string is valid but not surely empty, so a fresh one is assigned to leave the
  // stream empty.
  data_ = std::string();
  position_ = 0;
  return out;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  // Loads the whole source from its start, whatever its current position, and leaves this stream's
  // position at 0.
  source.SetPosition(0);
  int64_t n = source.Size();
  SetSize(n);
  source.ReadBuffer(Memory(), n);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
  TFileStream f(path, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TMemoryStream::SaveToStream(TStream& dest) { dest.WriteBuffer(Memory(), Size()); }

void TMemoryStream::SaveToFile(const std::string& path) {
  TFileStream f(path, fmCreate);
  SaveToStream(f);
}

// ---- THandleStream, TFileStream ----

TFileStream::TFileStream(const std::string& path, unsigned mode) : path_(path) {
  // Write failures name the path as given, not the native one.
  ReportAs(path);
  std::string native = NativePath(path);
  // fmCreate is an exact value, so it is checked before the low two bits are read as the access
  // mode. A mode of 3 falls to read-only.
  if (mode == fmCreate) {
    fd_ = ::open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError(FileFailureText("Cannot create file", path, errno));
    return;
  }
  int flags = O_CLOEXEC;
  switch (mode & 3) {
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  fd_ = ::open(native.c_str(), flags);
  struct stat st;
  // Linux lets a folder be opened read-only, so fstat rejects it here, and a failed fstat is
  // rejected too; both end in EFOpenError.
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode))) {
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) throw EFOpenError("Cannot open file \"" + path + "\"");
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t THandleStream::Read(void* buffer, int64_t count) {
  int64_t total = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (total < count) {
    // Loops over short reads. EINTR retries; end of file (0) or any other error stops the loop,
    // and the count read so far is returned.
    ssize_t n = ::read(fd_, p + total, static_cast<size_t>(count - total));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += n;
  }
  return total;
}

int64_t THandleStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  size_t written = 0;
  // A nonzero code from WriteAll is kept for WriteFailure. The count returned is what WriteAll
  // stored in written, and a short count makes WriteBuffer throw.
  int code = WriteAll(fd_, buffer, static_cast<size_t>(count), &written);
  if (code != 0) write_error_ = code;
  return static_cast<int64_t>(written);
}

std::string THandleStream::WriteFailure() const {
  if (write_error_ == 0) return TStream::WriteFailure();
  // Without a file name, only the system's reason is appended, as in "Stream write error: No space
  // left on device".
  if (report_as_.empty()) return TStream::WriteFailure() + ": " + std::strerror(write_error_);
  return FileFailureText("Cannot write file", report_as_, write_error_);
}

int64_t THandleStream::Seek(int64_t offset, SeekOrigin origin) {
  int whence = origin == SeekOrigin::Beginning ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  // After a failed seek the position is unchanged and is returned. On a pipe that query fails too,
  // giving -1.
  if (r < 0) return ::lseek(fd_, 0, SEEK_CUR);
  return r;
}

void THandleStream::SetSize(int64_t size) {
  // errno is recorded before the message is built, so the message carries the system's reason.
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    write_error_ = errno;
    throw EWriteError(WriteFailure());
  }
  // lseek allows a position past the end, so it is pulled back to the new size.
  if (Position() > size) Seek(size, SeekOrigin::Beginning);
}

// ---- resources ----

namespace {
struct ResourceBytes {
  const uint8_t* data;
  size_t size;
};
// A function-local static is built on its first call, so RegisterResource works even from the
// static initializers of other files.
std::map<std::pair<std::string, std::string>, ResourceBytes>& Resources() {
  static std::map<std::pair<std::string, std::string>, ResourceBytes> table;
  return table;
}
}  // namespace

void RegisterResource(const std::string& name, const std::string& type, const uint8_t* data, size_t size) {
  // Name and type are both upper-cased so that lookups ignore case. Only the pointer and size are
  // stored, not the bytes.
  Resources()[{UpperCase(name), UpperCase(type)}] = {data, size};
}

TResourceStream::TResourceStream(const std::string& name, const std::string& type) {
  auto it = Resources().find({UpperCase(name), UpperCase(type)});
  if (it == Resources().end()) throw EResNotFound("Resource " + name + " not found");
  data_ = it->second.data;
  size_ = it->second.size;
}

int64_t TResourceStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || position_ >= Size()) return 0;
  int64_t n = std::min(count, Size() - position_);
  std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TResourceStream::Write(const void*, int64_t) { throw EStreamError("Can't write to a read-only resource stream"); }

int64_t TResourceStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = origin == SeekOrigin::Beginning ? 0 : origin == SeekOrigin::Current ? position_ : Size();
  // Clamped below at 0 only; past size_, Read returns nothing.
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

void TResourceStream::SetSize(int64_t) { throw EStreamError("Can't write to a read-only resource stream"); }
