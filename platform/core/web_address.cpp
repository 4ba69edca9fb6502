/*
 * Both checks lower-case and trim a copy first, so letter case and the control characters around a
 * link never change the answer.
 */
#include "platform/core/web_address.h"

#include "platform/core/text.h"

bool IsOpenableAddress(const std::string& target) {
  const std::string l = LowerCase(Trim(target));
  for (const std::string scheme : {"http:", "https:", "mailto:"})
    if (l.size() > scheme.size() && l.compare(0, scheme.size(), scheme) == 0) return true;
  return false;
}

std::string UrlScheme(const std::string& link) {
  const std::string l = LowerCase(Trim(link));
  for (size_t i = 0; i < l.size(); ++i) {
    const char c = l[i];
    // A single letter before ":" gives "", so a drive such as "c:" has no scheme.
    if (c == ':') return i >= 2 ? l.substr(0, i) : std::string();
    const bool letter = c >= 'a' && c <= 'z';
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) break;
  }
  return "";
}
