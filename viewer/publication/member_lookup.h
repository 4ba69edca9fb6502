// How the viewer finds the archive member behind a page or picture name
// from a publication: the member list (special members taken out), the base
// directory of the "DIR" setting and the directory of the page that names
// it. A name is read from its page's folder as the web reads a link ("."
// the folder itself, ".." its parent, never above the base). Names meet
// member names in one encoding, UTF-8 (NameBytesToUtf8): a name a page
// gives as Windows-1252 text (a page that declares UTF-8 is read into
// Windows-1252) finds the member its page means, as the page's raw bytes
// do. Members are compared exactly first (the compile path stores them in
// lower case and the request is lower-cased); only when no place matches
// exactly are the same places tried again without regard to case, so that
// a publication whose member names carry capitals still shows its pages.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// dir without its last directory level (unchanged without a "\").
std::string saca1dir(const std::string& dir);

// The external image list of a publication that keeps its pictures in a
// folder beside it, as the viewer looks picture names up in it: made once
// when the publication opens, so that a picture request costs one lookup,
// not a walk through the whole list.
class TExternalImageNames {
 public:
  TExternalImageNames() = default;
  explicit TExternalImageNames(const std::vector<std::string>& image_list);
  // The external file name of an image request: the request's file-name
  // part normalised; listed at 0-based position n in the list (the first
  // place of its file name, compared as member names are), the name n as
  // eight digits + ".dat".
  std::string FileOf(const std::string& src) const;

 private:
  std::unordered_map<std::string, int> first_;  // by file name (MemberKey)
};

class TMemberLookup {
 public:
  // The member list in archive order (names exactly as stored).
  void SetMembers(std::vector<std::string> members);
  const std::vector<std::string>& Members() const { return members_; }
  bool Holds(const std::string& member) const { return exact_.count(member) != 0; }
  // The first member equal to name without regard to case, or "".
  std::string HoldsCaseBlind(const std::string& name) const;

  // The member a page or picture request names, or "". The current and
  // previous directories (of the page that names it, and one more place
  // to try; "" for none) are relative to BaseDir. The current directory,
  // the previous one, then each folder above the current one up to the
  // base, exactly, then the same again without regard to case. A name
  // that climbs ("..") names only the first place; a name from the root ("\x\y",
  // "/x/y") names that path, or that path below BaseDir. A member
  // elsewhere that only shares the file name is not the one named.
  std::string Find(const std::string& name, const std::string& current_dir,
                   const std::string& previous_dir) const;
  // The first member whose file-name part is the bare file name of name,
  // or "" (the about page, a help file: members looked for by name alone).
  std::string FindUnique(const std::string& name) const;

  std::string BaseDir;  // "\pub\" style; "" for none

 private:
  std::vector<std::string> members_;
  std::unordered_set<std::string> exact_;
  std::unordered_map<std::string, size_t> first_by_file_name_;
  // The first member of each name in UTF-8 (MemberKey), and of each such
  // name in lower case.
  std::unordered_map<std::string, size_t> first_key_;
  std::unordered_map<std::string, size_t> first_lower_;
  std::string Walk(const std::string& name, const std::string& current_dir, const std::string& previous_dir,
                   bool case_blind) const;
  std::string Held(const std::string& candidate, bool case_blind) const;
  static std::string BareName(const std::string& name);
};
