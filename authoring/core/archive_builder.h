// TArchiveBuilder: writes a new archive into a stream in one pass, member
// after member, with the archive component's member writer. The archive is
// the same, byte for byte, as one built by appending the same members to a
// new archive file one call at a time: the header's method id is that of the
// last member and its total the sum of the members' original sizes.
//
// A member whose coded form would be larger than its plain form (the coder
// gives up with EUnableToCompress) is stored with method 0 instead.
#pragma once

#include <string>
#include <vector>

#include "archive/archiver.h"
#include "platform/core/stream.h"

class TArchiveBuilder {
 public:
  // Writes a placeholder archive header at dest's position.
  TArchiveBuilder(TArchiver& archiver, TStream& dest);

  // Appends the rest of source as a member with date and attributes 0.
  // Returns the method used.
  TCompressMethod AddStream(TStream& source, TCompressMethod method, const std::string& name);
  // Appends a file with its date and attributes. Returns the method used.
  TCompressMethod AddFile(const std::string& path, TCompressMethod method, const std::string& name);
  // Writes the final archive header; dest is left at its end.
  void Finish();

  // Member names in archive order.
  const std::vector<std::string>& Names() const { return names_; }

 private:
  TCompressMethod Add(TStream& source, TCompressMethod method, const std::string& name, int32_t date,
                      uint16_t attributes);

  TArchiver& archiver_;
  TStream& dest_;
  int64_t start_;
  std::string id_;
  int32_t total_ = 0;
  std::vector<std::string> names_;
};
