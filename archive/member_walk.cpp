/*
 * Walks an archive's members one at a time over a stream, reading each member's fixed-size header
 * and name and keeping where the next header begins. The constructors take the archive header and
 * put next_ at the first member. Next and MemberAt both go through ReadHeaderAt, which checks
 * sizes against the bytes left and throws on damage. Expand and CopyCoded seek back from next_ by
 * the coded size, so they act on the member last read.
 */
#include "archive/member_walk.h"

#include "platform/core/text.h"

TMemberWalk::TMemberWalk(TArchiver& archiver, TStream& stream) : archiver_(archiver), stream_(stream) {
  TCompressHeader header;
  const int64_t start = stream_.Position();
  archiver_.ReadArchiveHeader(stream_, header, id_);
  total_ = static_cast<uint32_t>(header.TotalOriginalSize);
  // A stream too short for a header was read as an empty archive.
  next_ = stream_.Position() == start ? stream_.Size() : stream_.Position();
}

TMemberWalk::TMemberWalk(TArchiver& archiver, TStream& stream, const TCompressHeader& header)
    : archiver_(archiver),
      stream_(stream),
      id_(header.Id()),
      total_(static_cast<uint32_t>(header.TotalOriginalSize)),
      next_(stream.Position()) {}

bool TMemberWalk::Next() {
  if (BeforeEachMember) BeforeEachMember();
  if (!ReadHeaderAt(next_)) return false;
  if (++walked_ > archiver_.MaxMembers) throw ETooManyMembers(archiver_.MaxMembers);
  sum_ += header_.OriginalSize;
  return true;
}

bool TMemberWalk::MemberAt(int64_t header_offset) { return ReadHeaderAt(header_offset); }

bool TMemberWalk::NextNamed(const std::string& name) {
  // Once a match was found and the original sizes walked reach the header's total, no further
  // header is read: with a total of 100 and members of 60 and 40, a second call after finding
  // either returns false.
  while (!(found_ && sum_ == total_) && Next()) {
    if (CompareText(name_, name) != 0) continue;
    found_ = true;
    return true;
  }
  return false;
}

bool TMemberWalk::ReadHeaderAt(int64_t offset) {
  name_.clear();
  header_ = TCompressFileHeader();
  header_offset_ = offset;
  stream_.SetPosition(offset);
  uint8_t raw[kMemberHeaderSize];
  const int64_t got = stream_.Read(raw, kMemberHeaderSize);
  if (got <= 0) {
    // Keeping next_ at the end lets a repeated Next read here again and return false again.
    next_ = offset;
    return false;
  }
  if (got != kMemberHeaderSize) throw ETruncatedArchive("a member header is cut short");
  header_.Decode(raw);
  if (header_.NameLength == 0)
    throw ETruncatedArchive("the member at byte " + std::to_string(offset) + " has no name");
  // Measured after the header, so the name and coded data must both fit in what remains.
  const int64_t left = stream_.Size() - stream_.Position();
  if (static_cast<int64_t>(header_.NameLength) > left) throw ETruncatedArchive("a member name is cut short");
  name_.assign(header_.NameLength, '\0');
  if (stream_.Read(name_.data(), header_.NameLength) != header_.NameLength)
    throw ETruncatedArchive("a member name is cut short");
  if (header_.OriginalSize < 0 || header_.CompressedSize < 0)
    throw ETruncatedArchive("member \"" + name_ + "\" has a negative size");
  if (header_.CompressedSize > left - header_.NameLength)
    throw ETruncatedArchive("member \"" + name_ + "\" runs past the end of the archive");
  // The coded data sits between the name and the next header.
  next_ = stream_.Position() + header_.CompressedSize;
  return true;
}

void TMemberWalk::Expand(TStream& dest) {
  // Seeks back to where the current member's coded data starts.
  stream_.SetPosition(next_ - header_.CompressedSize);
  archiver_.ExpandStream(dest, stream_, header_.CompressedSize, header_.OriginalSize, header_.Checksum,
                         header_.Method, id_, header_.LockFlag);
}

void TMemberWalk::CopyCoded(TStream& dest) {
  stream_.SetPosition(next_ - header_.CompressedSize);
  if (header_.CompressedSize > 0) dest.CopyFrom(stream_, header_.CompressedSize);
}
