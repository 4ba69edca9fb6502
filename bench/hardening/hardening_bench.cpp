// Times what hostile archives used to make slow:
//  - expanding N members (default 10,000) into one folder;
//  - LZH-coding M megabytes (default 25) of text like "k0,k1,k2,...", whose
//    strings come in sorted order.
// Prints one line per measure with the time in seconds.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "archive/archiver.h"
#include "archive/coder_run.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Extraction(int members) {
  char tmpl[] = "/tmp/fvbenchXXXXXX";
  if (mkdtemp(tmpl) == nullptr) return;
  std::string dir = tmpl;
  std::string archive = dir + "/many.htz";
  {
    // Written in one pass: a header, then the stored members.
    TArchiver a;
    TFileStream f(archive, fmCreate);
    TCompressHeader h = TCompressHeader::New("NON", 0);
    uint8_t raw[kArchiveHeaderSize];
    h.Encode(raw);
    f.WriteBuffer(raw, kArchiveHeaderSize);
    for (int i = 0; i < members; ++i) {
      std::string body = "member " + std::to_string(i);
      TMemoryStream s(body);
      std::string id = "NON";
      TCompressFileHeader mh;
      a.WriteMember(f, s, cmNone, id, mh, "\\pages\\Page" + std::to_string(i) + ".htm");
    }
  }
  TArchiver r;
  r.SetTargetPath(dir + "/out");
  r.MakeDirectories = true;
  auto t0 = std::chrono::steady_clock::now();
  r.ExpandFiles(archive, nullptr);
  std::printf("extract %d members: %.3f s\n", members, Seconds(t0));
  std::filesystem::remove_all(dir);
}

void SortedText(int megabytes) {
  std::string text;
  size_t n = static_cast<size_t>(megabytes) << 20;
  text.reserve(n + 16);
  for (long i = 0; text.size() < n; ++i) text += "k" + std::to_string(i) + ",";
  text.resize(n);
  TMemoryStream src(text), dst;
  CoderRun::Options o;
  o.input_size = static_cast<int64_t>(n);
  auto t0 = std::chrono::steady_clock::now();
  CoderRun run(dst, src, o);
  LzhEncode(run);
  run.Finish();
  std::printf("LZH encode %d MB of sorted text: %.3f s (coded %lld bytes)\n", megabytes, Seconds(t0),
              static_cast<long long>(dst.Size()));
}

}  // namespace

int main(int argc, char** argv) {
  int members = 10000, mb = 25;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--members") == 0) members = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--lzh-mb") == 0) mb = std::atoi(argv[i + 1]);
  }
  if (members > 0) Extraction(members);
  if (mb > 0) SortedText(mb);
  return 0;
}
