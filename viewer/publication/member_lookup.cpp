#include "viewer/publication/member_lookup.h"

#include "platform/core/paths.h"
#include "viewer/core/viewer_utils.h"

std::string nombre2(const std::string& name, const std::string& dir, const std::string& base_dir) {
  std::string n = normalizeLinkName(name, false);
  if (n.size() >= 2 && n[1] == ':') return n.substr(2);
  std::string d = dir;
  if (n.find("..") != std::string::npos) {
    for (size_t p = n.find(".."); p != std::string::npos; p = n.find("..", p + 2)) d = stripLastDir(d);
    // Every ".." and the character after it are cut.
    for (size_t p = n.find(".."); p != std::string::npos; p = n.find("..", p))
      n.erase(p, p + 3 <= n.size() ? 3 : n.size() - p);
  }
  return base_dir + d + n;
}

std::string saca1dir(const std::string& dir) {
  size_t last = dir.rfind('\\');
  if (last == std::string::npos) return dir;
  if (last == dir.find('\\')) return dir.substr(last + 1);
  size_t before = dir.rfind('\\', last - 1);
  return dir.substr(0, before) + dir.substr(last);
}

void TMemberLookup::SetMembers(std::vector<std::string> members) {
  members_ = std::move(members);
  exact_.clear();
  first_by_file_name_.clear();
  exact_.reserve(members_.size());
  for (size_t i = 0; i < members_.size(); ++i) {
    exact_.insert(members_[i]);
    first_by_file_name_.emplace(ExtractFileName(members_[i]), i);
  }
}

std::string TMemberLookup::Find(const std::string& name, const std::string& current_dir,
                                const std::string& previous_dir) const {
  std::string candidate = nombre2(name, current_dir, BaseDir);
  if (Holds(candidate)) return candidate;
  candidate = nombre2(name, previous_dir, BaseDir);
  if (Holds(candidate)) return candidate;
  std::string n = normalizeLinkName(name, false);
  std::string d = current_dir;
  // Each turn removes one "\" from d, so the walk ends.
  while (d.find('\\') != std::string::npos) {
    d = saca1dir(d);
    candidate = nombre2(n, d, BaseDir);
    if (Holds(candidate)) return candidate;
  }
  return FindUnique(name);
}

std::string TMemberLookup::FindUnique(const std::string& name) const {
  std::string bare = normalizeLinkName(name, false);
  size_t cut = bare.find_last_of('/');
  if (cut != std::string::npos) bare = bare.substr(cut + 1);
  cut = bare.find_last_of('\\');
  if (cut != std::string::npos) bare = bare.substr(cut + 1);
  bare = ExtractFileName(bare);
  if (bare.empty()) return "";
  auto it = first_by_file_name_.find(bare);
  return it == first_by_file_name_.end() ? "" : members_[it->second];
}
