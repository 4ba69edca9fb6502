// The archive component's exceptions, each with its fixed message.
#pragma once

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
