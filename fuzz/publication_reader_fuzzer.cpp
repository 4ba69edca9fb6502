// The viewer's readers of a publication's own lists, fed any bytes. The
// first byte chooses what the rest is:
//   0  a decoded settings list ("config.ttt"): split, then every setting
//      read as the viewer applies it;
//   1  the stored (scrambled) settings member: unscrambled first;
//   2  a member list and requests: lines (CR LF, CR or LF) become the
//      member list and the external image list, and each line is also
//      looked up as a requested name;
//   3  a whole compiled publication: opened from a file and read as the
//      viewer opens it (member walk, settings, image list), within a small
//      opening budget that the result must keep to.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "platform/core/paths.h"
#include "platform/core/stream.h"
#include "publication/scramble.h"
#include "publication/publication_reader.h"
#include "viewer/utils/viewer_utils.h"
#include "publication/publication_settings.h"
#include "viewer/publication/untrusted_publication.h"

namespace {

void Settings(const std::string& bytes) {
  TStringList lines;
  SplitSettingsLines(bytes, lines);
  TPublicationOptions o = ReadPublicationOptions(lines, bytes.size() % 2 == 0);
  if (o.FontSize == 0) __builtin_trap();  // a size of 0 always becomes 12
  if (!o.External.empty() && !IsSingleFolderName(o.External.substr(0, o.External.size() - 1))) __builtin_trap();
}

void Lists(const std::string& bytes) {
  bool cut = false;
  std::vector<std::string> lines = LinesOf(bytes, 4096, &cut);
  if (lines.size() > 4096 || (cut && lines.size() != 4096)) __builtin_trap();
  TMemberLookup lookup;
  lookup.SetMembers(lines);
  lookup.BaseDir = lines.empty() ? "" : lines[0];
  const TExternalImageNames external(lines);
  size_t n = 0;
  for (const std::string& line : lines) {
    if (++n > 64) break;
    std::string found = lookup.Find(line, n < lines.size() ? lines[n] : "", "");
    if (!found.empty() && !lookup.Holds(found)) __builtin_trap();
    (void)external.FileOf(line);
    // A link path read from a folder never climbs out of the top nor keeps
    // a dot segment.
    const std::string joined = JoinLinkPath(lookup.BaseDir, line);
    if (ClimbsUp(joined) || joined.find("\\.\\") != std::string::npos || (!joined.empty() && joined[0] == '\\'))
      __builtin_trap();
    (void)saca1dir(line);
  }
}

void Archive(const std::string& bytes) {
  static const std::string path = TempDirectory() + "publication_reader_fuzzer_" + std::to_string(getpid()) + ".htz";
  {
    TFileStream f(path, fmCreate);
    f.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  }
  try {
    TUntrustedPublication pub;
    pub.MemoryCap = 1 << 20;
    pub.OpeningBudget = {int64_t{2} << 20, 20000, 4};
    pub.Open(path);
    TPublicationContents c = pub.ReadContents();
    // The budget holds whatever the archive says.
    int64_t bytes = static_cast<int64_t>(c.Index.size() + c.LogoBytes.size());
    int64_t faces = 0;
    for (const auto& font : c.Fonts) {
      bytes += static_cast<int64_t>(font.second.size());
      faces += FontFaceCount(font.second);
    }
    if (bytes > pub.OpeningBudget.Bytes || faces > pub.OpeningBudget.Fonts ||
        static_cast<int64_t>(c.Keywords.size() + c.ExternalImages.size() + c.Members.size()) >
            pub.OpeningBudget.Lines + kMaxPublicationMembers)
      __builtin_trap();
    std::unordered_set<std::string> names(c.Members.begin(), c.Members.end());
    if (names.size() != c.Members.size()) __builtin_trap();  // each name once
    for (const std::string& m : c.Members) {
      TMemoryStream s;
      pub.Read(pub.Resolve(m, ""), s);
      break;
    }
  } catch (const Exception&) {
  }
  unlink(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: Settings(bytes); break;
    case 1: {
      TMemoryStream s(bytes);
      descrambleStream(s);
      Settings(s.ToString());
      break;
    }
    case 2: Lists(bytes); break;
    case 3: Archive(bytes); break;
  }
  return 0;
}
