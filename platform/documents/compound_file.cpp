/*
 * Parses a compound file's header, follows its sector allocation table to gather the directory's
 * chain of sectors, and decodes each 128-byte directory record into an entry. TReader does the
 * sector arithmetic. It is built from the header, and ReadTableSectors must succeed before Next or
 * Chain can find any link. Every walk is bounded by the number of sectors the file can hold, so a
 * looping or out-of-range chain fails instead of running on. Children then walks one storage's
 * binary tree of entries through their left and right links.
 */
#include "platform/documents/compound_file.h"

#include <cstring>
#include <string_view>

#include "platform/core/byte_order.h"
#include "platform/core/text.h"

namespace {

// kNoEntry and kFreeSector share one value: an absent directory link, and a sector the table says
// nothing of.
constexpr uint32_t kEndOfChain = 0xFFFFFFFE, kNoEntry = 0xFFFFFFFF, kFreeSector = 0xFFFFFFFF;
constexpr size_t kHeaderFatEntries = 109, kEntrySize = 128;

class TReader {
 public:
  TReader(const TByteSource& content, const std::string& header) : content_(content) {
    shift_ = Le16(header, 30);
    sector_ = size_t{1} << shift_;
    // Sector n starts at (n + 1) << shift_, because the header fills the first slot, so the count
    // covers the sectors after it, a partial last one included: 1537 bytes with 512-byte sectors
    // give a body of 1025 and 3 sectors.
    const int64_t body = content.Size() - static_cast<int64_t>(sector_);
    sectors_ = body <= 0 ? 0 : static_cast<uint32_t>((body + static_cast<int64_t>(sector_) - 1) >> shift_);
  }

  // The sector numbers of the allocation table: those in the header, then
  // those in the chain of extension sectors.
  bool ReadTableSectors(const std::string& header) {
    const uint32_t count = Le32(header, 0x2C);
    // Each table sector must lie in the file, so count is at most sectors_; this also bounds both
    // loops below.
    if (count > sectors_) return false;
    for (size_t i = 0; i < kHeaderFatEntries && table_.size() < count; ++i)
      table_.push_back(Le32(header, 0x4C + 4 * i));
    uint32_t next = Le32(header, 0x44);
    // n counts the extension sectors visited: a chain with more links than the file has sectors
    // must revisit one, and it fails.
    for (uint32_t n = 0; table_.size() < count; ++n) {
      if (n >= sectors_ || next >= sectors_) return false;
      const std::string s = Sector(next);
      if (s.size() != sector_) return false;
      // The last four bytes of an extension sector link to the next one and are no table sector,
      // so a 512-byte sector adds 127 entries.
      for (size_t i = 0; i + 4 < sector_ && table_.size() < count; i += 4) table_.push_back(Le32(s, i));
      next = Le32(s, sector_ - 4);
    }
    for (uint32_t t : table_)
      if (t >= sectors_) return false;
    return true;
  }

  // The sector after sector in its chain, or kFreeSector when the table
  // does not say.
  uint32_t Next(uint32_t sector) const {
    // Each table sector holds sector_ / 4 links: with 512-byte sectors, sector 300 is link 44 of
    // table sector 2, read at byte 176 of it.
    const size_t per = sector_ / 4;
    const size_t index = sector / per;
    if (index >= table_.size()) return kFreeSector;
    const int64_t at =
        ((static_cast<int64_t>(table_[index]) + 1) << shift_) + static_cast<int64_t>(4 * (sector % per));
    const std::string entry = content_.Read(at, 4);
    return entry.size() == 4 ? Le32(entry, 0) : kFreeSector;
  }

  std::string Sector(uint32_t sector) const {
    // The result may be short at the file's end; both callers refuse a sector that is not whole.
    return content_.Read((static_cast<int64_t>(sector) + 1) << shift_, sector_);
  }

  // The bytes of the chain that starts at first; false when it leaves the
  // file, loops or ends otherwise than at the end-of-chain mark.
  bool Chain(uint32_t first, std::string& out) const {
    uint32_t s = first;
    for (uint32_t n = 0; s != kEndOfChain; ++n) {
      if (n >= sectors_ || s >= sectors_) return false;
      const std::string bytes = Sector(s);
      if (bytes.size() != sector_) return false;
      out += bytes;
      s = Next(s);
    }
    return true;
  }

 private:
  const TByteSource& content_;
  uint32_t shift_ = 9;
  size_t sector_ = 512;
  uint32_t sectors_ = 0;
  std::vector<uint32_t> table_;
};

}  // namespace

std::optional<TCompoundFile> TCompoundFile::Read(const TByteSource& content) {
  static constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const std::string header = content.Read(0, 512);
  if (header.size() < 512 || header.compare(0, kSignature.size(), kSignature) != 0) return std::nullopt;
  // Version 3 has sectors of 512 bytes, version 4 of 4096.
  const uint32_t version = Le16(header, 0x1A), shift = Le16(header, 0x1E);
  if (Le16(header, 0x1C) != 0xFFFE || !((version == 3 && shift == 9) || (version == 4 && shift == 12)))
    return std::nullopt;
  TReader reader(content, header);
  std::string directory;
  if (!reader.ReadTableSectors(header) || !reader.Chain(Le32(header, 0x30), directory)) return std::nullopt;
  TCompoundFile file;
  // A trailing piece shorter than an entry is ignored.
  for (size_t at = 0; at + kEntrySize <= directory.size(); at += kEntrySize) {
    TCompoundEntry e;
    const uint32_t length = Le16(directory, at + 64);  // in bytes, the final 0 included
    e.type = static_cast<uint8_t>(directory[at + 66]);
    // Names are UTF-16, so an odd length or one over 32 units refuses the whole directory; the
    // loop below leaves out the terminator, and a length of 0 or 2 gives an empty name.
    if (length > 64 || length % 2 != 0) return std::nullopt;
    for (size_t i = 0; i + 2 < length; i += 2) {
      const uint32_t u = Le16(directory, at + i);
      e.name.push_back(u < 0x100 ? static_cast<char>(u) : '?');
    }
    e.name = LowerCase(e.name);
    e.left = Le32(directory, at + 68);
    e.right = Le32(directory, at + 72);
    e.child = Le32(directory, at + 76);
    file.entries_.push_back(std::move(e));
  }
  // Children(0) starts from entry 0, so entry 0 must be the root.
  if (file.entries_.empty() || file.entries_[0].type != TCompoundEntry::Root) return std::nullopt;
  return file;
}

std::vector<const TCompoundEntry*> TCompoundFile::Children(size_t storage) const {
  std::vector<const TCompoundEntry*> out;
  if (storage >= entries_.size()) return out;
  // seen stops a tree whose links form a cycle; an unused entry is dropped together with
  // everything hanging below it.
  std::vector<bool> seen(entries_.size(), false);
  std::vector<uint32_t> todo = {entries_[storage].child};
  while (!todo.empty()) {
    const uint32_t id = todo.back();
    todo.pop_back();
    if (id == kNoEntry || id >= entries_.size() || seen[id]) continue;
    seen[id] = true;
    const TCompoundEntry& e = entries_[id];
    if (e.type == TCompoundEntry::Unused) continue;
    out.push_back(&e);
    todo.push_back(e.left);
    todo.push_back(e.right);
  }
  return out;
}
