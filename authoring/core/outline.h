// The publication outline: the files of a publication directory as lines
// indented by tabs (one tab per level below the top; all texts lower case;
// whether an item is a file or a folder is what the file system holds at its
// path, whatever dots its name has). The outline's
// order is the order in which the compiler stores the files, and its first
// item is the publication's home page. This file reads a directory into an
// outline, maps items back to file paths, classifies files and keeps the
// search exclusion list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "authoring/core/authoring_host.h"
#include "platform/core/exceptions.h"

// Two names in one folder that differ only in case; the message names both.
FV_DECLARE_EXCEPTION(ECaseClash, Exception);

// The default file filter of the INI key "Filtro".
extern const char* const kDefaultFileFilter;

class TOutline {
 public:
  std::vector<std::string> Lines;  // item text preceded by one tab per level

  int Count() const { return static_cast<int>(Lines.size()); }
  // Item n (1-based): its depth and its text without the tabs.
  int Depth(int n) const;
  std::string Text(int n) const;
  bool HasChildren(int n) const;
  // Removes item n with all its children (DelBtn); nothing when out of range.
  void DeleteItem(int n);
};

// File classes: 0 HTML page, 1 image, 2 text, 9 anything else.
int tipoExt(const std::string& path);

// Number of "\" in a path.
int nbar(const std::string& path);
// Name of the folder that holds the path, and of that folder's parent.
std::string sacaUltDir(const std::string& path);
std::string sacaPenUltDir(const std::string& path);

// Full path (lower case, stored form) of item n (1-based); "" when n is 0 or
// out of range or the item is a folder: a folder on disk, or, where the disk
// holds nothing, an item with items below it or a name without extension.
std::string obtienePath(const TOutline& outline, const std::string& pub_dir, int n);
// The full paths of all items at once, as obtienePath gives them one by one
// (index n - 1 for item n), in time linear in the outline's length.
// folder_paths, when given, receives alike the full paths of the items that
// are folders ("" for the others).
std::vector<std::string> outlinePaths(const TOutline& outline, const std::string& pub_dir,
                                      std::vector<std::string>* folder_paths = nullptr);
// Whether an item's path below the publication folder has a "." or ".."
// part, which would name a file outside the folder or under a name that
// climbs out of it.
bool outlineItemClimbs(const std::string& relative);
// Number of items without children (files, and folders left empty).
int filesPub(const TOutline& outline);
// Makes the root-level file name the home page (item 1): the first
// root-level line equal to the lower-cased name swaps places with item 1.
void ajustaHome(TOutline& outline, const std::string& name);

// Counters of the last directory read.
struct TDirectoryScan {
  int files = 0;
  int64_t bytes = 0;
};

// One entry passed to a directory walk callback.
struct TWalkEntry {
  std::string name;
  bool is_directory = false;
  int64_t size = 0;
};

// Walks dir (stored or Linux path; "" = current directory): every entry of
// the folder matching mask ("*.*" and "" match everything; "." and ".."
// included) goes to the callback with the folder's path (ending "\", in the
// form given), then every sub-folder is walked the same way. Listing order:
// "." and "..", then names in case-insensitive byte order. A false answer
// ends the whole walk with false. Raises ECaseClash when a folder holds two
// names that differ only in case.
bool ScanFiles(const std::string& dir, const std::string& mask,
               const std::function<bool(const std::string& folder, const TWalkEntry& entry)>& callback);

// Re-reads the publication directory into the outline with the file filter
// (listaDirectorio: the collector and llenarout2). A ".avi" file above
// 999999 bytes gets an information box. A case clash is shown as an error
// and leaves the outline as it was; the result is then false.
bool listaDirectorio(TOutline& outline, const std::string& pub_dir, const std::string& filter,
                     IAuthoringHost& host, TDirectoryScan* scan = nullptr);

// Turns a list of full file paths into outline lines (llenarout2).
std::vector<std::string> llenarout2(const std::vector<std::string>& paths, const std::string& pub_dir,
                                    const std::string& filter);

// Previews item n (ViewBtnClick): nothing for a folder; a missing file gives
// the not-found box, an unsupported class string 17.
void viewFile(const TOutline& outline, const std::string& pub_dir, int n, IAuthoringHost& host);

// The search exclusion list: paths relative to the publication directory,
// kept lower case with "\" separators so that they match page paths.
std::string normalizeExclusion(const std::string& entry);
bool existeEnLista(const std::vector<std::string>& list, const std::string& name);
// The part of a stored path below the publication directory ("sub\a.htm"),
// in lower case: the paths are compared by their components without regard
// to case (PathBelow of the lower-cased paths, so "." and ".." count and the
// folder "c:\pubx" is not inside "c:\pub"); "" with the error box string 18
// when the path is not below the directory.
std::string sacadirpub(const std::string& path, const std::string& pub_dir, IAuthoringHost& host);
// LockBtnClick: asks for pages with the open dialog and adds them to the
// exclusion list; true when the publication changed.
bool addSearchExclusions(std::vector<std::string>& list, const std::string& pub_dir, IAuthoringHost& host);
// UnlockBtnClick: removes the selected entries (indices), last first.
void removeSearchExclusions(std::vector<std::string>& list, std::vector<int> selected);
