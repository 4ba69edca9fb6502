// TFolderChanges: what a build changed on disk, so that one that fails or
// is cancelled leaves every folder as it was. A file about to be written is
// noted first: a new one is removed again; an existing one is moved aside
// under a hidden name in its own folder (a rename, which needs no room on a
// full disk) and comes back byte for byte; folders the build made go again
// when they are empty. When the build's files are kept, the old files moved
// aside go.
#pragma once

#include <string>
#include <vector>

class TFolderChanges {
 public:
  TFolderChanges() = default;
  // Undoes what was neither kept nor undone (a build ended by an exception).
  ~TFolderChanges();
  TFolderChanges(const TFolderChanges&) = delete;
  TFolderChanges& operator=(const TFolderChanges&) = delete;

  // Before path (a stored or Linux path) is written. An existing file (or
  // link) is moved aside; false, with the system's reason, when that fails,
  // and then it must not be written. A folder at path is left alone.
  bool BeforeWrite(const std::string& path, std::string& reason);
  // A folder the build made (a stored or Linux path).
  void MadeFolder(const std::string& dir);
  // Everything back as it was, the last change first.
  void Undo();
  // The build's files stay; the old files moved aside are removed.
  void Keep();

 private:
  struct Change {
    std::string path;   // Linux path
    std::string aside;  // the old file's hidden name; "" for a new file
    bool folder = false;
  };
  std::vector<Change> changes_;
};
