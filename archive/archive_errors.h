// The archive component's exceptions, each with its fixed message.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/exceptions.h"

class EInvalidHeader : public Exception {
 public:
  EInvalidHeader() : Exception("Can't recognize compressed file header") {}
  const char* ClassName() const override { return "EInvalidHeader"; }
};

class EInvalidHeaderArchiveType : public Exception {
 public:
  EInvalidHeaderArchiveType() : Exception("Archive type must be caMulti") {}
  const char* ClassName() const override { return "EInvalidHeaderArchiveType"; }
};

class EUnrecognizedCompressionMethod : public Exception {
 public:
  explicit EUnrecognizedCompressionMethod(const std::string& id)
      : Exception("Unrecognized compression method: \"" + id + "\" in header") {}
  const char* ClassName() const override { return "EUnrecognizedCompressionMethod"; }
};

class EBadChecksum : public Exception {
 public:
  EBadChecksum() : Exception("Bad checksum during expansion -- data may be invalid") {}
  const char* ClassName() const override { return "EBadChecksum"; }
};

class EInvalidKey : public Exception {
 public:
  EInvalidKey() : Exception("File locked -- valid key required") {}
  const char* ClassName() const override { return "EInvalidKey"; }
};

class EInsufficientDiskSpace : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EInsufficientDiskSpace"; }
};

class EUnableToCompress : public Exception {
 public:
  EUnableToCompress() : Exception("Could not compress data") {}
  const char* ClassName() const override { return "EUnableToCompress"; }
};

class ELZHBadDecodeTable : public Exception {
 public:
  ELZHBadDecodeTable() : Exception("Bad decode table in archive!") {}
  const char* ClassName() const override { return "ELZHBadDecodeTable"; }
};

// A write stopped by the progress handler (-1). The archive is left as it
// was before the member.
class ECompressionCancelled : public Exception {
 public:
  ECompressionCancelled() : Exception("Compression cancelled") {}
  const char* ClassName() const override { return "ECompressionCancelled"; }
};

// A member header, name or coded data cut short by the end of the archive,
// a member without a name or with a negative size: the archive is damaged
// and nothing after that point can be trusted.
class ETruncatedArchive : public Exception {
 public:
  explicit ETruncatedArchive(const std::string& detail) : Exception("Truncated or damaged archive: " + detail) {}
  const char* ClassName() const override { return "ETruncatedArchive"; }
};

// An archive of more members than a walk reads (TArchiver::MaxMembers), or
// a member written past them.
class ETooManyMembers : public Exception {
 public:
  explicit ETooManyMembers(int limit)
      : Exception("Too many members in archive: more than " + std::to_string(limit)) {}
  const char* ClassName() const override { return "ETooManyMembers"; }
};

// A member that would be expanded into memory above the archiver's limit;
// raised before anything is read or allocated.
class EMemberTooLarge : public Exception {
 public:
  EMemberTooLarge(int64_t size, int64_t limit)
      : Exception("Member too large to expand into memory: " + std::to_string(size) + " bytes (limit " +
                  std::to_string(limit) + ")") {}
  const char* ClassName() const override { return "EMemberTooLarge"; }
};
