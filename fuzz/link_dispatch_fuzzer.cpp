// Fuzzes how the link dispatcher reads a link from a publication: the
// preparation into name, parameters and extension, the external-address
// test, the status-bar text, the zoom window's page and the telephone
// link. The input is one link's text. The zoom page must keep the name
// inside its attribute, and a telephone number comes from the name alone.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/links/link_dispatcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string url(reinterpret_cast<const char*>(data), size);
  TPreparedLink link = PrepareLink(url);
  if (link.Name.size() > 255 || link.Extension.size() > 5) std::abort();
  (void)IsExternalLink(url);
  (void)CoveredLinkText(url);
  std::string page = ZoomPage(link.Name);
  // Only the two quotes of the attribute itself, and no tag opened inside.
  size_t quotes = 0, opens = 0;
  for (char c : page) quotes += c == '"', opens += c == '<';
  if (quotes != 2 || opens != 3) std::abort();
  std::string number;
  int port = -1;
  if (ParseTelephoneLink(link.Name, number, port) && (number.size() >= link.Name.size() || port < 0 || port > 4))
    std::abort();
  return 0;
}
