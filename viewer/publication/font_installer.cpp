/*
 * Adds fonts through add_ and remembers each one by the size and hash of its bytes, so identical
 * bytes are added only once. It also maps each member name to the id its bytes received.
 */
#include "viewer/publication/font_installer.h"

#include <string_view>

const TFontInstaller::TAdded* TFontInstaller::Find(size_t size, size_t hash) const {
  for (const TAdded& a : added_)
    if (a.size == size && a.hash == hash) return &a;
  return nullptr;
}

TFontInstaller::TResult TFontInstaller::InstallFont(const std::string& member, const std::string& bytes) {
  if (bytes.empty() || bytes.size() > kMaxFontBytes) return TResult::Failed;
  // Size and hash together identify the bytes; members with identical bytes share one id and one
  // entry in added_.
  const size_t hash = std::hash<std::string_view>()(bytes);
  if (const TAdded* a = Find(bytes.size(), hash)) {
    by_member_[member] = a->id;
    return TResult::AlreadyAdded;
  }
  const int id = add_ ? add_(bytes) : -1;
  // On failure nothing is recorded; a member name keeps any id set for it earlier.
  if (id < 0) return TResult::Failed;
  added_.push_back({bytes.size(), hash, id});
  by_member_[member] = id;
  return TResult::Added;
}

int TFontInstaller::FontId(const std::string& member) const {
  auto it = by_member_.find(member);
  return it == by_member_.end() ? -1 : it->second;
}
