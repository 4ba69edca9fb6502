// Times what hostile archives used to make slow:
//  - expanding N members (default 10,000) into one folder;
//  - LZH-coding M megabytes (default 25) of text like "k0,k1,k2,...", whose
//    strings come in sorted order;
//  - listing an archive followed by Z megabytes of zeros (default 300, a
//    sparse file), one of T tiny members (default 12,000,000, 312 MB), and
//    one of as many tiny members as a walk reads (kMaxArchiveMembers).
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

// Lists the archive file and says how long it took and how it ended.
void List(const std::string& what, const std::string& archive) {
  TArchiver r;
  TStringList list(true);
  auto t0 = std::chrono::steady_clock::now();
  std::string ended;
  try {
    r.ScanArchiveFile(archive, list);
    ended = "listed " + std::to_string(list.Count()) + " members";
  } catch (const Exception& e) {
    ended = e.Message();
  }
  std::printf("list %s: %.3f s (%s)\n", what.c_str(), Seconds(t0), ended.c_str());
}

// Writes n tiny members (each empty, named by one letter) after an archive
// header.
void WriteTinyMembers(const std::string& archive, int n) {
  TFileStream f(archive, fmCreate);
  uint8_t raw[kArchiveHeaderSize];
  TCompressHeader::New("NON", 0).Encode(raw);
  f.WriteBuffer(raw, kArchiveHeaderSize);
  TCompressFileHeader member;
  member.NameLength = 1;
  uint8_t one[kMemberHeaderSize + 1];
  member.Encode(one);
  std::string block;
  for (int i = 0; i < n; ++i) {
    one[kMemberHeaderSize] = static_cast<uint8_t>('a' + i % 26);
    block.append(reinterpret_cast<const char*>(one), sizeof one);
    if (block.size() >= (1u << 20) || i + 1 == n) {
      f.WriteString(block);
      block.clear();
    }
  }
}

void Walks(int zero_mb, int tiny) {
  char tmpl[] = "/tmp/fvbenchXXXXXX";
  if (mkdtemp(tmpl) == nullptr) return;
  const std::string dir = tmpl;
  const std::string archive = dir + "/walk.htz";
  if (zero_mb > 0) {
    TArchiver a;
    for (const char* name : {"\\pub\\index.htm", "config.ttt"}) {
      TMemoryStream page(std::string(1000, 'p'));
      a.CompressStreamToArchive(archive, page, cmLZH, name);
    }
    std::filesystem::resize_file(archive, std::filesystem::file_size(archive) + (uintmax_t{1} << 20) * zero_mb);
    List("an archive followed by " + std::to_string(zero_mb) + " MB of zeros", archive);
  }
  for (int n : {tiny, kMaxArchiveMembers}) {
    if (n <= 0) continue;
    WriteTinyMembers(archive, n);
    List(std::to_string(n) + " tiny members", archive);
  }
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
  int members = 10000, mb = 25, zero_mb = 300, tiny = 12000000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--members") == 0) members = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--lzh-mb") == 0) mb = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--zeros-mb") == 0) zero_mb = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--tiny") == 0) tiny = std::atoi(argv[i + 1]);
  }
  if (members > 0) Extraction(members);
  if (mb > 0) SortedText(mb);
  Walks(zero_mb, tiny);
  return 0;
}
