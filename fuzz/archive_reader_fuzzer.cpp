// Fuzzes the archive reader and every decoder behind it: the listing walk
// (never more members than its bound, never one without a name), expanding
// each member into memory, and expanding to files under a scratch directory
// (which must never be left). The first input byte picks the key.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/archiver.h"
#include "fuzz/scratch_file.h"

namespace {

std::string ScratchDir() { return ScratchFolder("fvfuzz") + "/inner"; }

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TArchiver a;
  a.Key = (data[0] & 1) ? kSystemKey : 0;
  a.MemoryExpandLimit = 1 << 24;
  a.MaxMembers = 256;
  a.OnRecognize = [](const std::string&, bool& ok) { ok = true; };
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    TMemoryStream s(bytes);
    TStringList list(true);
    a.ScanArchiveStream(s, list);
    if (list.Count() > a.MaxMembers) abort();
    for (int i = 0; i < list.Count(); ++i) {
      if (list[i].empty()) abort();
      auto* info = static_cast<TCompressedFileInfo*>(list.Objects(i));
      s.SetPosition(info->HeaderOffset + 25 + static_cast<int64_t>(list[i].size()));
      TMemoryStream out;
      try {
        a.ExpandStream(out, s, info->CompressedSize, info->OriginalSize, info->Checksum, info->Method, "LZH",
                       (data[0] & 2) ? 2 : 0);
      } catch (const Exception&) {
      }
      if (out.Size() > info->OriginalSize && info->Method != cmCustom) abort();
    }
  } catch (const Exception&) {
  }
  std::string dir = ScratchDir();
  ::mkdir(dir.c_str(), 0700);
  try {
    TMemoryStream s(bytes);
    a.SetTargetPath(dir);
    a.MakeDirectories = true;
    a.ExpandArchiveStream(s, nullptr);
  } catch (const Exception&) {
  }
  // Nothing may appear beside the scratch directory.
  std::string parent = dir.substr(0, dir.rfind('/'));
  ::nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  if (::rmdir(parent.c_str()) != 0) abort();
  ::mkdir(parent.c_str(), 0700);
  return 0;
}
