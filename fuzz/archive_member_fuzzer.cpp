// Fuzzes expanding members straight from an archive file, the call the
// viewer and the authoring program use for pages and pictures: the input is
// written to a file whose header's method id the first byte may replace
// (with or without an OnRecognize handler accepting it), and every member
// named in the listing is expanded into memory under a small limit.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/archiver.h"

namespace {

std::string ScratchFile() {
  static std::string path = [] {
    std::string t = "/tmp/fvmemberXXXXXX";
    int fd = mkstemp(t.data());
    if (fd < 0) abort();
    close(fd);
    return t;
  }();
  static const bool removed_at_exit = [] { return std::atexit([] { ::unlink(path.c_str()); }) == 0; }();
  (void)removed_at_exit;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t how = data[0];
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const char* ids[] = {"NON", "RLE", "LZH", "CUS", "LH5", "XYZ", "lzh", "\x01\x02\x03"};
  if ((how & 8) && bytes.size() >= 8) bytes.replace(5, 3, ids[how & 7]);
  std::string file = ScratchFile();
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  TArchiver a;
  a.Key = (how & 16) ? kSystemKey : 0;
  a.MemoryExpandLimit = 1 << 20;
  if (how & 32) a.OnRecognize = [](const std::string&, bool& ok) { ok = true; };
  if (how & 64) {
    // A custom coder that copies its input.
    a.OnExpand = [](TStream& dest, TStream& source, int32_t source_size, int32_t, const std::string&,
                    int32_t& checksum) {
      if (source_size > (1 << 20)) return;
      std::string buf(static_cast<size_t>(source_size > 0 ? source_size : 0), '\0');
      int64_t got = source.Read(buf.data(), static_cast<int64_t>(buf.size()));
      if (got > 0) dest.WriteBuffer(buf.data(), got);
      for (int64_t i = 0; i < got; ++i) checksum += static_cast<uint8_t>(buf[static_cast<size_t>(i)]);
    };
  }
  TStringList list(true);
  try {
    a.ScanArchiveFile(file, list);
  } catch (const Exception&) {
  }
  for (int i = 0; i < list.Count() && i < 16; ++i) {
    TMemoryStream out;
    try {
      a.ExpandStreamFromArchive(file, out, list[i]);
    } catch (const Exception&) {
    }
    if (out.Size() > a.MemoryExpandLimit && !(how & 64)) abort();
  }
  // A name that is not there leaves the stream alone.
  TMemoryStream none;
  try {
    a.ExpandStreamFromArchive(file, none, std::string("\0absent", 7));
  } catch (const Exception&) {
  }
  if (none.Size() != 0) abort();
  return 0;
}
