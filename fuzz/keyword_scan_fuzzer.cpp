// Fuzzes the keyword scan of pages: the keywords META tags before "<body"
// are gathered into "index.ttt", read back item by item and turned into the
// sorted keyword list, and both members are handed out as the compile does.
// The first byte splits the input into two pages; the input's length picks
// the size of the blocks the pages are read in.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/core/keyword_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t cut = rest.empty() ? 0 : data[0] % (rest.size() + 1);
  const std::string pub = "c:\\books\\guide\\";
  std::vector<std::string> exclusions = {"hidden.htm"};
  TKeywordIndex index;
  // Pages are read a block at a time: small blocks cut tags and characters.
  index.ReadBlock = size % 4 == 0 ? 65536 : 1 + static_cast<int64_t>(size % 13);
  const std::pair<std::string, std::string> pages[] = {{rest.substr(0, cut), pub + "one.htm"},
                                                      {rest.substr(cut), pub + "pages\\two.htm"},
                                                      {rest, pub + "hidden.htm"}};
  for (const auto& [page, path] : pages) {
    TMemoryStream s(page);
    index.procesaMeta(s, path, pub, exclusions);
  }
  std::string list = index.KeywordList();
  for (size_t i = 0, start = 0; i <= list.size(); ++i) {
    if (i == list.size() || list[i] == '\n') {
      if (i - start > 257) abort();  // lines of at most 255 characters and CR LF
      start = i + 1;
    }
  }
  size_t members = 0;
  index.grabarMetaKey([&](TStream& bytes, const std::string&) {
    (void)bytes.Size();
    ++members;
  });
  if (members != 2 && !index.Empty()) abort();
  return 0;
}
