// Fuzzes how the link dispatcher reads a link from a publication: the
// preparation into name, parameters and extension, the external-address
// test, the status-bar text, the zoom window's page and the telephone
// link, the link's scheme, and the address handed to the desktop. The input is one link's
// text. The zoom page must keep the name inside its attribute, a telephone
// number comes from the name alone, and a mail address keeps only the
// parameters that fill in a message.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/web_address.h"
#include "viewer/links/link_dispatcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string url(reinterpret_cast<const char*>(data), size);
  TPreparedLink link = PrepareLink(url);
  if (link.Name.size() > 255 || link.Extension.size() > 5) std::abort();
  (void)IsExternalLink(url);
  // A scheme is letters, digits, "+", "-" and "." before the link's first
  // ":", which no "/", "?" or "#" comes before.
  const std::string scheme_of_url = UrlScheme(url);
  if (!scheme_of_url.empty() &&
      (scheme_of_url.size() < 2 || scheme_of_url.find_first_of("/?#:\\ ") != std::string::npos))
    std::abort();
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
  const std::string address = TUntrustedPublication::AddressToOpen(url);
  if (!address.empty() && !IsOpenableAddress(address)) std::abort();
  std::string scheme = address.substr(0, 7);
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (scheme == "mailto:") {
    const size_t query = address.find('?');
    if (address.find('#', 0) < query) std::abort();
    for (size_t start = query; start != std::string::npos && start < address.size();) {
      size_t end = address.find('&', start + 1);
      std::string name = address.substr(start + 1, (end == std::string::npos ? address.size() : end) - start - 1);
      name = name.substr(0, name.find('='));
      for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      // (A kept name may be percent-encoded; the plain file parameters never are kept.)
      if (name == "attach" || name == "attachment" || name == "insert") std::abort();
      // No parameter holds a character a mail program could split at.
      const size_t split = address.find_first_of(";?#", start + 1);
      if (split != std::string::npos && split < end) std::abort();
      start = end;
    }
  }
  return 0;
}
