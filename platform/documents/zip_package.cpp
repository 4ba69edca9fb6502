#include "platform/documents/zip_package.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "platform/core/byte_order.h"
#include "platform/core/text.h"
#include "platform/documents/inflate.h"

namespace {

constexpr size_t kEndRecord = 22, kDirectoryEntry = 46, kLocalHeader = 30;
// The compressed bytes read at once to decode a part's first bytes.
constexpr size_t kPrefixInput = 16 * 1024;
// Far more directory than the most parts any document has, with long names.
constexpr uint32_t kMaxDirectory = 32 << 20;

bool At(const std::string& b, size_t at, std::string_view what) {
  return b.size() >= at + what.size() && std::memcmp(b.data() + at, what.data(), what.size()) == 0;
}

struct TEnd {
  int64_t at = 0;  // of the end record
  uint32_t count = 0, directory_at = 0, directory_size = 0;
};

// The end record: the last one in the file (where a reader looking back
// from the end finds it), its comment reaching exactly the end of the file,
// on the first disk, naming as many parts on this disk as in all.
std::optional<TEnd> EndRecord(const TByteSource& content) {
  const int64_t size = content.Size();
  if (size < static_cast<int64_t>(kEndRecord)) return std::nullopt;
  const int64_t tail_at = std::max<int64_t>(0, size - kZipTailBytes);
  const std::string tail = content.Read(tail_at, static_cast<size_t>(size - tail_at));
  const size_t at = tail.rfind(std::string_view("PK\5\6", 4));
  if (at == std::string::npos || at + kEndRecord > tail.size() ||
      at + kEndRecord + Le16(tail, at + 20) != tail.size())
    return std::nullopt;
  if (Le16(tail, at + 4) != 0 || Le16(tail, at + 6) != 0 || Le16(tail, at + 8) != Le16(tail, at + 10))
    return std::nullopt;
  TEnd end;
  end.at = tail_at + static_cast<int64_t>(at);
  end.count = Le16(tail, at + 10);
  end.directory_size = Le32(tail, at + 12);
  end.directory_at = Le32(tail, at + 16);
  if (end.count == 0xFFFF || end.directory_size == 0xFFFFFFFF || end.directory_at == 0xFFFFFFFF)
    return std::nullopt;  // 64-bit sizes
  if (end.directory_size > kMaxDirectory) return std::nullopt;
  if (static_cast<int64_t>(end.directory_at) + end.directory_size != end.at) return std::nullopt;
  return end;
}

// A part's header: a version a zip reader knows and a method number of the
// format's table (stored, deflated and the others up to 99).
bool PartHeaderAt(const std::string& b, size_t at) {
  return At(b, at, std::string_view("PK\3\4", 4)) && at + 10 <= b.size() &&
         static_cast<unsigned char>(b[at + 4]) <= 63 && Le16(b, at + 8) <= 99;
}

// The records of ZipSignatures in content's bytes from..to, tail_at being
// where the last kZipTailBytes begin.
void ScanForRecords(const TByteSource& content, int64_t from, int64_t to, int64_t tail_at,
                    std::vector<int64_t>& out) {
  if (from >= to) return;
  // A part header's fields run 10 bytes past its start.
  const std::string b = content.Read(from, static_cast<size_t>(to - from) + 10);
  for (size_t i = b.find("PK"); i != std::string::npos && from + static_cast<int64_t>(i) < to;
       i = b.find("PK", i + 1)) {
    const int64_t at = from + static_cast<int64_t>(i);
    const bool part = At(b, i, std::string_view("PK\3\4", 4));
    const bool end_or_directory =
        At(b, i, std::string_view("PK\5\6", 4)) || At(b, i, std::string_view("PK\1\2", 4));
    if ((part && at == 0) || PartHeaderAt(b, i) || (end_or_directory && at >= tail_at)) out.push_back(at);
  }
}

}  // namespace

std::vector<int64_t> ZipSignatures(const TByteSource& content) {
  const int64_t size = content.Size();
  const int64_t head_end = std::min(size, kZipTailBytes);
  const int64_t tail_at = std::max<int64_t>(0, size - kZipTailBytes);
  std::vector<int64_t> out;
  ScanForRecords(content, 0, head_end, tail_at, out);
  ScanForRecords(content, std::max(head_end, tail_at), size, tail_at, out);
  return out;
}

std::optional<TZipPackage> TZipPackage::Read(const TByteSource& content) {
  const std::optional<TEnd> end = EndRecord(content);
  if (!end) return std::nullopt;
  TZipPackage zip(content);
  const std::string dir = content.Read(end->directory_at, end->directory_size);
  if (dir.size() != end->directory_size) return std::nullopt;
  std::vector<int64_t> local_at;
  std::unordered_set<std::string> names;
  size_t at = 0;
  for (uint32_t k = 0; k < end->count; ++k) {
    if (at + kDirectoryEntry > dir.size() || !At(dir, at, std::string_view("PK\1\2", 4))) return std::nullopt;
    const size_t name_length = Le16(dir, at + 28), extra = Le16(dir, at + 30), comment = Le16(dir, at + 32);
    if (at + kDirectoryEntry + name_length > dir.size() || Le16(dir, at + 34) != 0) return std::nullopt;
    TZipPart part;
    part.name = dir.substr(at + kDirectoryEntry, name_length);
    part.flags = Le16(dir, at + 8);
    part.method = Le16(dir, at + 10);
    part.compressed = Le32(dir, at + 20);
    part.size = Le32(dir, at + 24);
    // Two parts of one name (part names are compared without regard to
    // case) could show one reader one part and another the other.
    if (part.name.empty() || !names.insert(LowerCase(part.name)).second) return std::nullopt;
    part.entry_at = end->directory_at + static_cast<int64_t>(at);
    local_at.push_back(Le32(dir, at + 42));
    zip.parts_.push_back(std::move(part));
    at += kDirectoryEntry + name_length + extra + comment;
  }
  if (at != dir.size()) return std::nullopt;
  // The parts back to back from the first byte up to the directory.
  std::vector<size_t> order(zip.parts_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return local_at[a] < local_at[b]; });
  int64_t expected = 0;
  for (size_t i : order) {
    TZipPart& part = zip.parts_[i];
    if (local_at[i] != expected) return std::nullopt;
    const std::string head = content.Read(expected, kLocalHeader + part.name.size());
    if (head.size() != kLocalHeader + part.name.size() || !At(head, 0, std::string_view("PK\3\4", 4)) ||
        Le16(head, 6) != part.flags || Le16(head, 8) != part.method || Le16(head, 26) != part.name.size() ||
        head.compare(kLocalHeader, std::string::npos, part.name) != 0)
      return std::nullopt;
    const bool descriptor = (part.flags & 8) != 0;
    if (!descriptor && (Le32(head, 18) != part.compressed || Le32(head, 22) != part.size)) return std::nullopt;
    part.header_at = expected;
    part.data_at = expected + static_cast<int64_t>(kLocalHeader + part.name.size() + Le16(head, 28));
    expected = part.data_at + part.compressed;
    if (descriptor) expected += content.Read(expected, 4) == std::string("PK\7\x08", 4) ? 16 : 12;
  }
  if (expected != end->directory_at) return std::nullopt;
  zip.end_at_ = end->at;
  return zip;
}

const TZipPart* TZipPackage::Find(const std::string& name) const {
  for (const TZipPart& p : parts_)
    if (p.name == name) return &p;
  return nullptr;
}

TZipPackage::TBytes TZipPackage::PartBytes(const TZipPart& part, size_t max, std::string& out) const {
  out.clear();
  if ((part.flags & 1) != 0) return TBytes::Unread;
  const bool whole = max >= part.size;
  if (part.method == 0) {
    if (part.compressed != part.size) return TBytes::Unread;
    out = content_->Read(part.data_at, std::min<size_t>(max, part.size));
    if (out.size() != std::min<size_t>(max, part.size)) return TBytes::Unread;
    return whole ? TBytes::Whole : TBytes::Prefix;
  }
  // Deflate makes no data much longer than it is: more compressed bytes
  // than that are not read.
  if (part.method != 8 || part.compressed > part.size + part.size / 8 + 4096) return TBytes::Unread;
  // The first bytes come from the first compressed bytes; the whole part
  // from all of them, decoded up to one byte past its stated size.
  const std::string in =
      content_->Read(part.data_at, whole ? part.compressed : std::min<size_t>(part.compressed, kPrefixInput));
  const TInflateResult r = Inflate(in, out, whole ? static_cast<size_t>(part.size) + 1 : max);
  if (r == TInflateResult::Done && out.size() == part.size) return TBytes::Whole;
  return !whole && r == TInflateResult::Stopped ? TBytes::Prefix : TBytes::Unread;
}
