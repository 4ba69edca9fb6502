#include "platform/core/web_address.h"

#include "platform/core/text.h"

bool IsOpenableAddress(const std::string& target) {
  const std::string l = LowerCase(Trim(target));
  for (const std::string scheme : {"http:", "https:", "mailto:"})
    if (l.size() > scheme.size() && l.compare(0, scheme.size(), scheme) == 0) return true;
  return false;
}
