// Times the LH5 coder. Usage: lh5_bench [corpus megabytes, default 24]
//
// Prints: coded sizes of the fixture files against the independent
// encoder's; encode and decode speed on a generated corpus of HTML text and
// binary; and the speed of `bsdtar -xOf` and `lha p` decoding our coded
// stream of the same corpus (wrapped in an LHA level-0 archive), measured in
// the same run. Speeds are MB/s of plain bytes, best of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "archive/coder_run.h"
#include "lh5_test_data.h"
#include "lha_wrap.h"
#include "platform/core/stream.h"
#include "tests/support/temp_dir.h"

namespace {

// Counts what is written and keeps nothing, like writing to /dev/null.
class TNullStream : public TStream {
 public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t count) override {
    size_ += count;
    return count;
  }
  int64_t Seek(int64_t, SeekOrigin) override { return size_; }
  void SetSize(int64_t) override {}
  int64_t size_ = 0;
};

double Seconds(const std::function<void()>& f, int repeats) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    best = std::min(best, d.count());
  }
  return best;
}

std::string Encode(const std::string& input) {
  TMemoryStream source(input);
  TMemoryStream dest;
  CoderRun::Options o;
  o.input_size = static_cast<int64_t>(input.size());
  o.budget = static_cast<int64_t>(input.size());
  CoderRun run(dest, source, o);
  Lh5Encode(run);
  run.Finish();
  return dest.ToString();
}

int64_t DecodeToNull(const std::string& coded, int64_t original_size) {
  TMemoryStream source(coded);
  TNullStream dest;
  CoderRun::Options o;
  o.expanding = true;
  o.input_size = static_cast<int64_t>(coded.size());
  CoderRun run(dest, source, o);
  Lh5Decode(run, original_size);
  run.Finish();
  return dest.size_;
}

double Mbps(size_t bytes, double seconds) { return static_cast<double>(bytes) / 1e6 / seconds; }

void FixtureSizes() {
  const std::string dir = std::string(FV_SOURCE_DIR) + "/tests/archive/fixtures/";
  const char* cases[][2] = {{"page-l0.lzh", "page.htm"}, {"long-l1.lzh", "long.htm"}, {"runs-l2.lzh", "runs.bin"}};
  std::printf("%-10s %10s %12s %10s %8s\n", "fixture", "original", "independent", "ours", "ratio");
  for (const auto& c : cases) {
    const std::string original = ReadWholeFile(dir + c[1]);
    const size_t theirs = ReadFirstLhaMember(ReadWholeFile(dir + c[0])).coded.size();
    const size_t ours = Encode(original).size();
    std::printf("%-10s %10zu %12zu %10zu %7.2f%%\n", c[1], original.size(), theirs, ours,
                100.0 * static_cast<double>(ours) / static_cast<double>(theirs));
  }
}

void Corpus(const char* name, const std::string& corpus) {
  std::string coded;
  const double enc = Seconds([&] { coded = Encode(corpus); }, 3);
  const auto size = static_cast<int64_t>(corpus.size());
  const double dec = Seconds([&] {
    if (DecodeToNull(coded, size) != size) std::abort();
  }, 5);
  std::printf("\n%s corpus: %zu bytes, coded %zu bytes (%.1f%%)\n", name, corpus.size(), coded.size(),
              100.0 * static_cast<double>(coded.size()) / static_cast<double>(corpus.size()));
  std::printf("%-28s %8.1f MB/s\n", "encode (ours)", Mbps(corpus.size(), enc));
  std::printf("%-28s %8.1f MB/s\n", "decode (ours)", Mbps(corpus.size(), dec));

  const TestTempDir dir("fvlh5bench");
  const std::string archive = dir.Path() + "/corpus.lzh";
  WriteWholeFile(archive, WrapLhaLevel0("-lh5-", "corpus.bin", coded, corpus));
  const struct {
    const char* name;
    std::string command;
  } tools[] = {{"decode (bsdtar -xOf)", "bsdtar -xOf " + archive + " > /dev/null"},
               {"decode (lha p)", "lha pq " + archive + " > /dev/null"}};
  for (const auto& t : tools) {
    if (std::system(t.command.c_str()) != 0) {
      std::printf("%-28s unavailable\n", t.name);
      continue;
    }
    const double s = Seconds([&] { (void)std::system(t.command.c_str()); }, 3);
    std::printf("%-28s %8.1f MB/s\n", t.name, Mbps(corpus.size(), s));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 24;
  FixtureSizes();
  Corpus("mixed HTML text and binary", Lh5TestMixed(mb * 1024 * 1024));
  Corpus("HTML text", Lh5TestText(mb * 1024 * 1024));
  return 0;
}
