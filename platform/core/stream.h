// Byte streams: the abstract TStream with the framework's helpers, a growable
// memory stream (and one that can be stopped as it is written), a stream
// over a POSIX descriptor and the file stream that owns its descriptor, and
// a read-only stream over bytes compiled into the program (resources).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/exceptions.h"

enum class SeekOrigin { Beginning, Current, End };

class TStream {
 public:
  virtual ~TStream() = default;

  // Reads up to count bytes; returns how many were read (0 at the end).
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes up to count bytes; returns how many were written.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position and returns the new one.
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual void SetSize(int64_t size) = 0;
  virtual int64_t Size();

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t pos) { Seek(pos, SeekOrigin::Beginning); }

  // Exactly count bytes, or EReadError "Stream read error".
  void ReadBuffer(void* buffer, int64_t count);
  // Exactly count bytes, or EWriteError with WriteFailure's message.
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes from source's position; count 0 copies the whole of
  // source from its start. Returns the number of bytes copied.
  int64_t CopyFrom(TStream& source, int64_t count);

  void WriteString(const std::string& s) { WriteBuffer(s.data(), static_cast<int64_t>(s.size())); }

 protected:
  // The message of a write that failed: "Stream write error", unless the
  // stream knows its file and the system's reason.
  virtual std::string WriteFailure() const { return "Stream write error"; }
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  // Takes the bytes over (moved, not copied).
  explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }

  uint8_t* Memory() { return reinterpret_cast<uint8_t*>(data_.data()); }
  const uint8_t* Memory() const { return reinterpret_cast<const uint8_t*>(data_.data()); }
  void Clear();
  // Makes room for size bytes in all, so that writing up to them does not
  // grow the memory step by step (each step keeping the old and the new).
  void Reserve(int64_t size) { data_.reserve(static_cast<size_t>(std::max<int64_t>(size, 0))); }
  std::string ToString() const { return data_; }
  // The bytes, handed over without a copy; the stream is empty after.
  std::string TakeString();

  void LoadFromStream(TStream& source);
  void LoadFromFile(const std::string& path);
  void SaveToStream(TStream& dest);
  void SaveToFile(const std::string& path);

 private:
  std::string data_;
  int64_t position_ = 0;
};

// A memory stream that calls a function before each write: an expansion
// writes it block by block, so the function can stop a long one (by
// throwing) between two blocks.
class TStoppableMemoryStream : public TMemoryStream {
 public:
  explicit TStoppableMemoryStream(std::function<void()> between_blocks) : between_blocks_(std::move(between_blocks)) {}
  int64_t Write(const void* buffer, int64_t count) override {
    between_blocks_();
    return TMemoryStream::Write(buffer, count);
  }

 private:
  std::function<void()> between_blocks_;
};

// Open modes; a share flag may be or'ed in. Sharing is not enforced on
// Linux (there are no mandatory locks); the flags record the intent.
enum : unsigned {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFFFF,
};

// A stream over an open descriptor that someone else owns (standard output,
// a file being written under a temporary name). Reads and writes go on over
// interruptions and short transfers until all is done, the end is reached
// or the descriptor fails; a descriptor that cannot seek (a pipe) reports
// the position -1. A failed write keeps the system's reason: WriteBuffer
// and SetSize raise EWriteError "Cannot write file "<file>": <reason>"
// once the stream knows its file (ReportAs; a TFileStream knows it), else
// "Stream write error: <reason>".
class THandleStream : public TStream {
 public:
  explicit THandleStream(int fd) : fd_(fd) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;

  int Handle() const { return fd_; }
  // The file write failures name (a stored or Linux path): for a file
  // written under a temporary name, the file it is to replace, which is
  // the one the user knows.
  void ReportAs(const std::string& path) { report_as_ = path; }

 protected:
  THandleStream() = default;
  std::string WriteFailure() const override;
  int fd_ = -1;

 private:
  std::string report_as_;
  int write_error_ = 0;  // errno of the last failed write
};

// A file on disk. The path is a Linux path, or a stored "c:\..." path that is
// mapped to the file system without regard to case. Failing to open raises
// EFOpenError "Cannot open file "<path>"", failing to create EFCreateError.
class TFileStream : public THandleStream {
 public:
  TFileStream(const std::string& path, unsigned mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  const std::string& FileName() const { return path_; }

 private:
  std::string path_;
};

// A read-only stream over bytes compiled into the program, looked up by name
// and type (both compared without regard to case). A missing resource raises
// EResNotFound "Resource <name> not found".
class TResourceStream : public TStream {
 public:
  TResourceStream(const std::string& name, const std::string& type);

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;
  int64_t Size() override { return static_cast<int64_t>(size_); }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  int64_t position_ = 0;
};

// Makes bytes available to TResourceStream. The bytes must outlive every
// stream over them (normally static data). Registering a name and type again
// replaces the earlier entry.
void RegisterResource(const std::string& name, const std::string& type, const uint8_t* data, size_t size);
