#include "viewer/publication/member_lookup.h"

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/core/windows1252.h"
#include "publication/external_image_names.h"
#include "viewer/utils/viewer_utils.h"

namespace {

// A member or requested name as names are compared: in UTF-8.
std::string MemberKey(const std::string& name) { return NameBytesToUtf8(name); }

// The name with its drive ("c:") taken away; true when it had one.
bool DropDrive(std::string& n) {
  if (n.size() < 2 || n[1] != ':') return false;
  n.erase(0, 2);
  return true;
}

}  // namespace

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
  first_key_.clear();
  first_lower_.clear();
  exact_.reserve(members_.size());
  for (size_t i = 0; i < members_.size(); ++i) {
    exact_.insert(members_[i]);
    first_by_file_name_.emplace(ExtractFileName(members_[i]), i);
    const std::string key = MemberKey(members_[i]);
    first_key_.emplace(key, i);
    first_lower_.emplace(LowerCase(key), i);
  }
}

std::string TMemberLookup::HoldsCaseBlind(const std::string& name) const {
  return Held(name, true);
}

std::string TMemberLookup::Held(const std::string& candidate, bool case_blind) const {
  const std::string key = MemberKey(candidate);
  const auto& index = case_blind ? first_lower_ : first_key_;
  auto it = index.find(case_blind ? LowerCase(key) : key);
  return it == index.end() ? "" : members_[it->second];
}

std::string TMemberLookup::Find(const std::string& name, const std::string& current_dir,
                                const std::string& previous_dir) const {
  std::string found = Walk(name, current_dir, previous_dir, false);
  return found.empty() ? Walk(name, current_dir, previous_dir, true) : found;
}

std::string TMemberLookup::Walk(const std::string& name, const std::string& current_dir,
                                const std::string& previous_dir, bool case_blind) const {
  auto held = [&](const std::string& candidate) { return Held(candidate, case_blind); };
  std::string n = normalizeLinkName(name, false);
  const bool drive = DropDrive(n);
  // A file URL names an absolute path, with a drive or from the root.
  if (drive || (LowerCase(Trim(name)).rfind("file:", 0) == 0 && !n.empty()))
    if (n.empty() || n[0] != '\\') n.insert(0, 1, '\\');
  if (!n.empty() && n[0] == '\\') {
    // A name from the root ("/images/logo.gif", "file:///pub/p.htm") names
    // the member of that path, or that path below the base folder (a name
    // with a drive only the first).
    const std::string path = JoinLinkPath("", n);
    std::string found = held("\\" + path);
    return found.empty() && !drive ? held(BaseDir + path) : found;
  }
  std::string found = held(BaseDir + JoinLinkPath(current_dir, n));
  if (!found.empty()) return found;
  // A name that climbs out of its page's folder ("../../logo.png") names
  // one place.
  if (ClimbsUp(n)) return "";
  found = held(BaseDir + JoinLinkPath(previous_dir, n));
  if (!found.empty()) return found;
  std::string d = current_dir;
  // Each turn removes one "\" from d, so the walk ends.
  while (d.find('\\') != std::string::npos) {
    d = saca1dir(d);
    found = held(BaseDir + JoinLinkPath(d, n));
    if (!found.empty()) return found;
  }
  // Nothing on the way up from the page's folder: the name is missing.
  // Another folder's file of the same name is another file (two folders
  // often both hold a logo.png), so no member is taken by its file name.
  return "";
}

std::string TMemberLookup::BareName(const std::string& name) {
  std::string bare = normalizeLinkName(name, false);
  size_t cut = bare.find_last_of('/');
  if (cut != std::string::npos) bare = bare.substr(cut + 1);
  cut = bare.find_last_of('\\');
  if (cut != std::string::npos) bare = bare.substr(cut + 1);
  return ExtractFileName(bare);
}

std::string TMemberLookup::FindUnique(const std::string& name) const {
  std::string bare = BareName(name);
  if (bare.empty()) return "";
  auto it = first_by_file_name_.find(bare);
  return it == first_by_file_name_.end() ? "" : members_[it->second];
}

TExternalImageNames::TExternalImageNames(const std::vector<std::string>& image_list) {
  for (size_t n = 0; n < image_list.size(); ++n)
    first_.emplace(MemberKey(ExtractFileName(image_list[n])), static_cast<int>(n));
}

std::string TExternalImageNames::FileOf(const std::string& src) const {
  std::string name = normalizeLinkName(extraeNombre(src), false);
  auto it = first_.find(MemberKey(name));
  return it == first_.end() ? name : ExternalImageFileName(it->second);
}
