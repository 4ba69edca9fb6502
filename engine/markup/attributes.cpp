/*
 * Looks up attributes by code, skipping null entries, and fills link fields without erasing set
 * ones.
 */
#include "engine/markup/attributes.h"

bool TAttributeList::Find(AttrCode symbol, TAttribute*& attr) const {
  for (const auto& a : *this) {
    if (a && a->Which == symbol) {
      attr = a.get();
      return true;
    }
  }
  return false;
}

void TUrlTarget::Assign(const std::string& url, const std::string& target) {
  if (!url.empty()) URL = url;
  if (!target.empty()) Target = target;
}
