/*
 * Converts between a publication folder and an outline, a list of lines whose leading tabs give
 * each line's depth. A line's file path is the publication folder plus the texts of its shallower
 * ancestor lines joined by "\", all in lower case. listaDirectorio walks the folder through
 * ScanFiles and WalkDirectory, keeps the names that pass the extension filter, and llenarout2
 * turns those paths into outline lines. obtienePath (one line) and outlinePaths (every line) go
 * the other way. The remaining functions preview an item, keep the list of pages excluded from
 * search, and move the home page to the first line.
 */
#include "authoring/core/outline.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "authoring/core/general.h"
#include "authoring/core/string_table.h"
#include "platform/core/file_kinds.h"
#include "platform/core/dir_listing.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

const char* const kDefaultFileFilter = "*.htm;*.html;*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.mid;*.wav;*.ttf";

namespace {

// A line made only of tabs counts all of them as its depth.
int LeadingTabs(const std::string& line) {
  size_t n = line.find_first_not_of('\t');
  return static_cast<int>(n == std::string::npos ? line.size() : n);
}

// The extension is searched for as plain text within the filter, so it matches anywhere in it:
// ".htm" is found inside ".html". A name without an extension never passes.
bool InFilter(const std::string& name, const std::string& filter) {
  std::string ext = LowerCase(ExtractFileExt(name));
  return !ext.empty() && filter.find(ext) != std::string::npos;
}

// "*.*", "*" and "" match every name; otherwise a simple wildcard match
// without regard to case ("*" any run, "?" one character).
bool MatchesMask(const std::string& name, const std::string& mask) {
  if (mask.empty() || mask == "*.*" || mask == "*") return true;
  std::string n = LowerCase(name), m = LowerCase(mask);
  // star remembers the last "*" seen and back the name index it was tried from. On a mismatch the
  // "*" takes one more character: matching "a*c" against "abc", "b" fails against "c", so the "*"
  // takes "b", and then "c" matches.
  size_t ni = 0, mi = 0, star = std::string::npos, back = 0;
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == '?' || m[mi] == n[ni])) {
      ++ni, ++mi;
    } else if (mi < m.size() && m[mi] == '*') {
      star = mi++;
      back = ni;
    } else if (star != std::string::npos) {
      mi = star + 1;
      ni = ++back;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*') ++mi;
  return mi == m.size();
}

using WalkCallback = std::function<bool(const std::string&, const TWalkEntry&)>;

bool WalkDirectory(std::string& path, const std::string& native, const std::string& mask,
                   const WalkCallback& callback, std::set<std::pair<uint64_t, uint64_t>>& ancestors) {
  std::vector<TDirEntry> entries = ListDirectory(native);
  size_t a = 0, b = 0;
  // Two names in one folder that differ only in case stop the whole walk with an exception naming
  // both, before anything in that folder is handed on.
  if (FindCaseClash(entries, a, b)) {
    throw ECaseClash(loadResString(900) + "\r" + path + entries[a].name + "\r" + path + entries[b].name);
  }
  // Every entry of a folder is handed to callback before any subfolder is entered. A false return
  // stops the whole walk.
  for (const TDirEntry& e : entries) {
    if (!MatchesMask(e.name, mask)) continue;
    if (!callback(path, TWalkEntry{e.name, e.is_directory, e.size})) return false;
  }
  for (const TDirEntry& e : entries) {
    if (!e.is_directory || e.name == "." || e.name == "..") continue;
    // A folder reached again through a link would make the walk endless.
    auto id = std::make_pair(e.device, e.inode);
    if (ancestors.count(id) != 0) continue;
    ancestors.insert(id);
    size_t len = path.size();
    // path keeps the "\" form handed to callback, while native keeps the "/" form used to read the
    // disk. Both grow together, and path is cut back after the recursion.
    path += e.name + "\\";
    bool ok = WalkDirectory(path, native + e.name + "/", mask, callback, ancestors);
    path.resize(len);
    ancestors.erase(id);
    if (!ok) return false;
  }
  return true;
}

// Whether the item of path and name is a folder: what the file system holds
// at the path. An item it holds nothing at is a folder when items stand
// below it or its name has no extension (the directory read takes only
// files that have one), so that a missing page is still a missing file.
bool IsFolderItem(const std::string& path, const std::string& text, bool has_children) {
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return has_children || text.find('.') == std::string::npos;
}

}  // namespace

// Item numbers are 1-based, and at() throws for a number outside the lines.
int TOutline::Depth(int n) const { return LeadingTabs(Lines.at(static_cast<size_t>(n - 1))); }

std::string TOutline::Text(int n) const {
  const std::string& line = Lines.at(static_cast<size_t>(n - 1));
  return line.substr(static_cast<size_t>(LeadingTabs(line)));
}

// The last line never has children.
bool TOutline::HasChildren(int n) const { return n < Count() && Depth(n + 1) > Depth(n); }

void TOutline::DeleteItem(int n) {
  if (n < 1 || n > Count()) return;
  int depth = Depth(n);
  int last = n;
  while (last < Count() && Depth(last + 1) > depth) ++last;
  Lines.erase(Lines.begin() + (n - 1), Lines.begin() + last);
}

// Codes: 0 for a page, 1 for a picture, 2 for plain text, 9 for anything else, which viewFile
// refuses.
int tipoExt(const std::string& path) {
  if (isHtmlFile(path)) return 0;
  if (IsPictureName(path)) return 1;
  if (LowerCase(ExtractFileExt(path)) == ".txt") return 2;
  return 9;
}

int nbar(const std::string& path) { return static_cast<int>(std::count(path.begin(), path.end(), '\\')); }

// For "c:\a\b\f.htm" this gives "b", and sacaPenUltDir gives "a".
std::string sacaUltDir(const std::string& path) { return ExtractFileName(ExtractFileDir(path)); }

std::string sacaPenUltDir(const std::string& path) { return sacaUltDir(ExtractFileDir(path)); }

std::string obtienePath(const TOutline& outline, const std::string& pub_dir, int n) {
  if (n < 1 || n > outline.Count()) return std::string();
  std::string text = outline.Text(n);
  int k = outline.Depth(n);
  std::string folders;
  // Each earlier line shallower than the last one found is the next ancestor. For the lines "a",
  // "\tb" and "\t\tf.htm", item 3 collects "b" and then "a", which gives "a\b\f.htm".
  for (int line = n - 1; line >= 1 && k > 0; --line) {
    int d = outline.Depth(line);
    if (d < k) {
      folders = outline.Text(line) + "\\" + folders;
      k = d;
    }
  }
  std::string path = LowerCase(pub_dir + folders + text);
  // Folder items give "", which callers treat as nothing to open.
  return IsFolderItem(path, text, outline.HasChildren(n)) ? std::string() : path;
}

std::vector<std::string> outlinePaths(const TOutline& outline, const std::string& pub_dir,
                                      std::vector<std::string>* folder_paths) {
  // There is one slot per line, and a slot stays "" for a folder item; folder_paths, when given,
  // takes those items' paths instead.
  std::vector<std::string> paths(static_cast<size_t>(outline.Count()));
  if (folder_paths != nullptr) folder_paths->assign(paths.size(), std::string());
  // The chain of lines above the current one, each with the folder prefix it
  // gives its children: the nearest earlier line of smaller depth, then the
  // nearest before that of smaller depth still, as obtienePath walks back.
  struct Above {
    int depth;
    std::string prefix;
  };
  std::vector<Above> chain;
  for (int n = 1; n <= outline.Count(); ++n) {
    int d = outline.Depth(n);
    std::string text = outline.Text(n);
    while (!chain.empty() && chain.back().depth >= d) chain.pop_back();
    const std::string& folders = chain.empty() ? std::string() : chain.back().prefix;
    std::string path = LowerCase(pub_dir + folders + text);
    if (!IsFolderItem(path, text, outline.HasChildren(n))) paths[static_cast<size_t>(n - 1)] = std::move(path);
    else if (folder_paths != nullptr) (*folder_paths)[static_cast<size_t>(n - 1)] = std::move(path);
    // Every line is pushed, file or not, just as obtienePath treats any shallower earlier line as
    // a folder.
    chain.push_back(Above{d, folders + text + "\\"});
  }
  return paths;
}

bool outlineItemClimbs(const std::string& relative) {
  size_t i = 0;
  // Running to i == size also checks the empty part after a trailing separator. "a\..\b" climbs,
  // while "a..b" does not.
  while (i <= relative.size()) {
    size_t j = relative.find_first_of("\\/", i);
    if (j == std::string::npos) j = relative.size();
    std::string part = relative.substr(i, j - i);
    if (part == "." || part == "..") return true;
    i = j + 1;
  }
  return false;
}

int filesPub(const TOutline& outline) {
  // Every line without a deeper line after it counts, so a folder line with nothing below it
  // counts too.
  int count = 0;
  for (int n = 1; n <= outline.Count(); ++n)
    if (!outline.HasChildren(n)) ++count;
  return count;
}

bool ScanFiles(const std::string& dir, const std::string& mask, const WalkCallback& callback) {
  std::string path = dir.empty() ? GetCurrentDir() : dir;
  // The separator added matches the style the path already uses, and native always ends in "/".
  if (path.back() != '\\' && path.back() != '/') path += (path.find('\\') != std::string::npos ? "\\" : "/");
  std::string native = NativePath(path);
  if (native.empty() || native.back() != '/') native += '/';
  std::set<std::pair<uint64_t, uint64_t>> ancestors;
  struct stat st;
  // The root joins ancestors so that a link back to it is skipped.
  if (::stat(native.c_str(), &st) == 0)
    ancestors.insert({static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)});
  return WalkDirectory(path, native, mask.empty() ? "*.*" : mask, callback, ancestors);
}

std::vector<std::string> llenarout2(const std::vector<std::string>& paths, const std::string& pub_dir,
                                    const std::string& filter) {
  std::vector<std::string> out;
  auto add = [&out](const std::string& line) { out.push_back(LowerCase(line)); };
  // Depth is measured by "\" count relative to pub_dir: with "c:\pub\" (2), "c:\pub\a\f.htm" (3)
  // has depth 1.
  const int base = nbar(pub_dir);
  bool remembered = false;
  int prev_depth = -1;
  std::string prev_folder;
  bool have_prev = false;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& p = paths[i];
    int depth = nbar(p) - base;
    std::string text = std::string(static_cast<size_t>(std::max(depth, 0)), '\t') + ExtractFileName(p);
    std::string folder = sacaUltDir(p);
    bool handled = false;
    // When a path lies two or more folders deeper than the one before it, the grandparent and the
    // parent folder lines are written first, the parent one tab deeper. If the path itself fails
    // the filter, no line of its own follows.
    if (i > 0 && nbar(p) - nbar(paths[i - 1]) > 1) {
      // The walk went down more than one folder at once.
      std::string t = depth >= 3 ? std::string(static_cast<size_t>(depth - 2), '\t') : std::string();
      add(t + sacaPenUltDir(p));
      add(t + "\t" + folder);
      prev_depth = depth;
      prev_folder = folder;
      have_prev = true;
      if (!InFilter(p, filter)) handled = true;
    }
    if (!handled) {
      // When the depth and folder are the same as the previous path's, only the name line is
      // written.
      if (have_prev && depth == prev_depth && folder == prev_folder) {
        add(text);
      } else {
        // Otherwise a folder line comes first: none for the first path, an unindented one for the
        // second, and from the third on one indented depth-1 tabs.
        if (remembered) {
          add(std::string(depth < 2 ? 0 : static_cast<size_t>(depth - 1), '\t') + folder);
        } else if (i > 0) {
          add(folder);
        }
        add(text);
      }
    }
    if (i >= 1) remembered = true;
    prev_depth = depth;
    prev_folder = folder;
    have_prev = true;
  }
  // The "." and ".." entries only served to give every folder its line.
  out.erase(std::remove_if(out.begin(), out.end(),
                           [](const std::string& l) { return !l.empty() && l.back() == '.'; }),
            out.end());
  return out;
}

bool listaDirectorio(TOutline& outline, const std::string& pub_dir, const std::string& filter,
                     IAuthoringHost& host, TDirectoryScan* scan) {
  host.SetBusy(true);
  std::vector<std::string> files;
  TDirectoryScan counts;
  try {
    ScanFiles(pub_dir, "*.*", [&](const std::string& folder, const TWalkEntry& e) {
      bool dot_entry = e.name == "." || e.name == "..";
      // Folders are listed through their "." entries, never as files.
      if (e.is_directory && !dot_entry) return true;
      if (!InFilter(e.name, filter)) return true;
      files.push_back(folder + e.name);
      // Dot entries are listed but left out of the file and byte counts.
      if (!dot_entry) {
        counts.files += 1;
        counts.bytes += e.size;
      }
      // Each AVI file over 999999 bytes brings an information message, and the walk goes on.
      if (e.size > 999999 && LowerCase(ExtractFileExt(e.name)) == ".avi") {
        host.MessageBox(loadResString(14) + e.name + loadResString(15), TMsgKind::Information, TMsgButtons::OK);
      }
      return true;
    });
  } catch (const Exception& e) {
    host.SetBusy(false);
    host.MessageBox(e.Message(), TMsgKind::Error, TMsgButtons::OK);
    return false;
  }
  outline.Lines = llenarout2(files, pub_dir, filter);
  if (scan != nullptr) *scan = counts;
  host.SetBusy(false);
  return true;
}

void viewFile(const TOutline& outline, const std::string& pub_dir, int n, IAuthoringHost& host) {
  // A folder item gives an empty path, and nothing is shown.
  std::string path = obtienePath(outline, pub_dir, n);
  if (path.empty()) return;
  if (!FileExists(path)) {
    host.MessageBox(loadResString(1) + ShownPath(path) + loadResString(2), TMsgKind::Error, TMsgButtons::OK);
    return;
  }
  int cls = tipoExt(path);
  if (cls == 9) {
    host.MessageBox(loadResString(17), TMsgKind::Error, TMsgButtons::OK);
    return;
  }
  host.PreviewFile(path, cls);
}

// Entries are stored lower case with "\", so the exact comparison in existeEnLista matches paths
// that differ only in case or separator.
std::string normalizeExclusion(const std::string& entry) {
  std::string r = LowerCase(entry);
  for (auto& c : r)
    if (c == '/') c = '\\';
  return r;
}

bool existeEnLista(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

namespace {

// A stored path as an absolute Linux path for comparing: the drive dropped,
// "\" taken as "/", in lower case. Stored paths keep no case of their own,
// so two of them name one file when their folded forms do.
std::string FoldedPath(const std::string& stored) {
  std::string p = stored;
  // The drive is dropped so that a path and pub_dir compare without it.
  if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
  ReplaceChar(p, '\\', '/');
  return LowerCase(p);
}

}  // namespace

std::string sacadirpub(const std::string& path, const std::string& pub_dir, IAuthoringHost& host) {
  std::string below = PathBelow(FoldedPath(path), FoldedPath(pub_dir));
  // An empty result is taken as the path not lying under pub_dir, which brings the error message.
  if (!below.empty()) {
    ReplaceChar(below, '/', '\\');
    return below;
  }
  host.MessageBox(loadResString(18), TMsgKind::Error, TMsgButtons::OK);
  return std::string();
}

bool addSearchExclusions(std::vector<std::string>& list, const std::string& pub_dir, IAuthoringHost& host) {
  std::vector<std::string> files;
  if (!host.OpenFilesDialog(loadResString(65), pub_dir, "*.htm;*.html", files)) return false;
  // Only the first chosen file is checked for existence.
  if (files.empty() || !FileExists(files.front())) return false;
  for (const std::string& file : files) {
    // The dialog may answer with Linux paths; compare in the stored form.
    std::string stored = (file.size() >= 2 && file[1] == ':') ? file : StoredPath(file);
    std::string rel = sacadirpub(stored, pub_dir, host);
    // The first file outside the publication ends the loop, but earlier files stay added and the
    // result is still true.
    if (rel.empty()) break;
    rel = normalizeExclusion(rel);
    // A duplicate is reported and skipped, and the next file is still handled.
    if (existeEnLista(list, rel)) {
      host.MessageBox(loadResString(14) + rel + loadResString(173), TMsgKind::Error, TMsgButtons::OK);
    } else {
      list.push_back(rel);
    }
  }
  return true;
}

void removeSearchExclusions(std::vector<std::string>& list, std::vector<int> selected) {
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  // Indices are erased from the highest down so that earlier erasures do not shift later ones;
  // duplicate and out-of-range indices are ignored.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    if (*it >= 0 && *it < static_cast<int>(list.size())) list.erase(list.begin() + *it);
}

void ajustaHome(TOutline& outline, const std::string& name) {
  std::string lowered = LowerCase(name);
  // The name is compared in lower case, exactly, against whole lines. Nothing happens when it is
  // already first or the outline is empty.
  if (outline.Lines.empty() || outline.Lines[0] == lowered) return;
  for (size_t i = 1; i < outline.Lines.size(); ++i) {
    const std::string& line = outline.Lines[i];
    // Only the root lines before the first indented line are searched, and only the single line is
    // swapped, not any lines below it.
    if (!line.empty() && line[0] == '\t') break;  // end of the root level
    if (line == lowered) {
      std::swap(outline.Lines[0], outline.Lines[i]);
      return;
    }
  }
}
