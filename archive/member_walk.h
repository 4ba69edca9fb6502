// TMemberWalk: the one way through the members of an archive. An archive
// has no directory (archive_format.h): a reader opens it, reads the first
// member's header and name, then expands the member's coded data, copies
// them as they are, or skips them, and goes on to the next member. Every
// reader of members (listing, expanding into streams and files, rebuilding,
// the programs' own readers of a publication or a setup folder) walks with
// this class, so every one of them is bounded alike: a walk reads at most
// the archiver's MaxMembers members, and a member without a name (as the
// zeros after an archive's end would read) is damage, not a member.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "archive/archive_format.h"
#include "archive/archiver.h"
#include "platform/core/stream.h"

class TMemberWalk {
 public:
  // Opens the archive at the stream's position: its header is read and
  // checked (TArchiver::ReadArchiveHeader); the walk stands before the first
  // member (a stream with no room for a header is an empty archive). The
  // archiver decodes the members with its key and handlers.
  TMemberWalk(TArchiver& archiver, TStream& stream);
  // A walk over a stream whose archive header the caller has read and
  // checked itself: the first member begins at the stream's position.
  TMemberWalk(TArchiver& archiver, TStream& stream, const TCompressHeader& header);
  TMemberWalk(const TMemberWalk&) = delete;
  TMemberWalk& operator=(const TMemberWalk&) = delete;

  // The archive's method id, as its header gives it.
  const std::string& Id() const { return id_; }

  // Moves past the current member's coded data, whatever was done with
  // them, and reads the next member's header and name; false at the end of
  // the archive. A member cut short (part of a header, of its name or of its
  // coded data missing), without a name or with a negative size raises
  // ETruncatedArchive: the walk must not end silently as if the archive
  // ended there. A member after the archiver's MaxMembers raises
  // ETooManyMembers.
  bool Next();
  // Reads the member whose header begins at offset (as a listing gave it)
  // instead; false when the archive ends there.
  bool MemberAt(int64_t header_offset);
  // Moves to the next member named name (CompareText), past the others;
  // false at the end of the archive, and once a member of that name was
  // found where the members walked hold every byte the archive header's
  // total counts: in an archive that follows the format any member after
  // them is empty, so a reader after one member's bytes stops there
  // instead of walking on to the end.
  bool NextNamed(const std::string& name);
  // Called before each member Next reads, when set: a reader stops a long
  // walk by throwing from it.
  std::function<void()> BeforeEachMember;

  // The current member.
  const std::string& Name() const { return name_; }
  const TCompressFileHeader& Header() const { return header_; }
  int64_t HeaderOffset() const { return header_offset_; }

  // Decodes the current member into dest (TArchiver::ExpandStream).
  void Expand(TStream& dest);
  // Copies the current member's coded data to dest unchanged.
  void CopyCoded(TStream& dest);

 private:
  bool ReadHeaderAt(int64_t offset);

  TArchiver& archiver_;
  TStream& stream_;
  std::string id_;
  uint32_t total_ = 0;  // the header's total, written modulo 2^32
  int64_t walked_ = 0;  // members Next has read
  int64_t sum_ = 0;     // and their original sizes
  bool found_ = false;  // NextNamed found its member
  TCompressFileHeader header_;
  std::string name_;
  int64_t header_offset_ = -1;
  int64_t next_ = 0;  // where the next member's header begins
};
