// Fuzzes expanding an archive into a folder that already holds entries:
// files, folders, a folder and a file linked from outside, a link to a
// folder inside and a dangling link. Whatever the archive says, nothing
// outside the folder may change, and the inside link's folder is the only
// way out of the folder's own tree that may be written through. The first
// byte picks the key, whether folders are made, and an OnCheckFile handler
// that puts every file flat in the folder (as the viewer does).
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/archiver.h"
#include "fuzz/scratch_file.h"
#include "platform/core/paths.h"

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

const std::string& Scratch() { return ScratchFolder("fvextract"); }



void Write(const std::string& path, const std::string& data) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
}

// Counts every entry below dir (links not followed) and adds up the sizes.
int64_t g_entries = 0;
int CountEntry(const char*, const struct stat* st, int, struct FTW*) {
  g_entries += 1 + st->st_size;
  return 0;
}
int64_t Footprint(const std::string& dir) {
  g_entries = 0;
  ::nftw(dir.c_str(), CountEntry, 16, FTW_PHYS);
  return g_entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string root = Scratch();
  const std::string target = root + "/target";
  const std::string outside = root + "/outside";
  ::mkdir(target.c_str(), 0700);
  ::mkdir(outside.c_str(), 0700);
  ::mkdir((outside + "/dir").c_str(), 0700);
  Write(outside + "/secret.txt", "secret");
  ::mkdir((target + "/Pages").c_str(), 0700);
  Write(target + "/Pages/Index.htm", "old page");
  Write(target + "/a.txt", "old");
  ::symlink((outside + "/dir").c_str(), (target + "/out").c_str());
  ::symlink((outside + "/secret.txt").c_str(), (target + "/secret.txt").c_str());
  ::symlink("Pages", (target + "/in").c_str());
  ::symlink("/nonexistent/fv", (target + "/dead").c_str());
  const int64_t before = Footprint(outside);

  const uint8_t how = data[0];
  TArchiver a;
  a.Key = (how & 1) ? kSystemKey : 0;
  a.MakeDirectories = how & 2;
  a.SetTargetPath(target);
  if (how & 4) a.OnCheckFile = [&a](std::string& path, TCProcessMode) { path = a.TargetPath() + ExtractFileName(path); };
  try {
    TMemoryStream s(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    a.ExpandArchiveStream(s, nullptr);
  } catch (const Exception&) {
  }
  if (Footprint(outside) != before) abort();
  // Nothing may appear beside the two folders either.
  ::nftw(target.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  ::nftw(outside.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  if (::rmdir(root.c_str()) != 0) abort();
  ::mkdir(root.c_str(), 0700);
  return 0;
}
