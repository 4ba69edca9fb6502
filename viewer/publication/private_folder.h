// The viewer's private folder: one per run, made new with mode 0700 under
// the temporary directory (TMPDIR first). Every file the viewer writes goes
// into it, created new, in a subfolder of its own, and the whole folder is
// removed when the folder object goes (the program's end). Nothing else in
// the temporary directory is touched.
//
// Every folder made is also noted for removal at an abrupt end
// (platform/core/stop_signals.h), so that the ends that never reach the
// folder object's destructor remove it too: exit() and a signal the
// program dies of.
//
// An end that no handler sees (SIGKILL, a power cut) leaves the folder
// behind. So that the next run can tell such a folder from one in use, the
// folder holds a file "lock" on which its process keeps an exclusive lock
// (flock) as long as it lives; the system drops the lock when the process
// ends, however it ends. RemoveStale removes the folders whose lock nobody
// holds: no process id is involved, so a process id used again by another
// program never makes a dead folder look alive, nor a live one dead.
#pragma once

#include <memory>
#include <string>

#include "platform/core/stop_signals.h"

class TPrivateFolder {
 public:
  TPrivateFolder() = default;
  ~TPrivateFolder();
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;

  // The folder's Linux path (made on first use); raises EInOutError when
  // it cannot be made.
  const std::string& Path();
  bool Made() const { return !path_.empty(); }
  // A new file holding bytes, named by the file-name part of name (only
  // letters, digits, ".", "_" and "-" kept; a leading dot dropped) in a new
  // subfolder; returns its Linux path.
  std::string NewFile(const std::string& name, const std::string& bytes);
  // Whether a canonical Linux path lies below the folder (IsBelow).
  bool Holds(const std::string& canonical_path) const;
  // Removes the folder and everything in it now.
  void Remove();

  // Removes the private folders that runs of this user left in temp_dir
  // when they ended without removing them: a folder named as Path() names
  // them, owned by this user, not a link, holding its lock file, whose lock
  // no live process holds. Any other entry is left as it is: a folder of a
  // live run, of another user, or without a lock file (one being made
  // now). Returns how many folders were removed.
  static int RemoveStale(const std::string& temp_dir);

  // The file-name part of name restricted as NewFile keeps it ("file"
  // when nothing is left).
  static std::string SafeFileName(const std::string& name);

 private:
  std::string path_;
  int lock_ = -1;  // the open lock file, locked while the folder is in use
  int next_ = 0;
  std::unique_ptr<TRemovedAtAbruptEnd> noted_;  // while the folder exists
};
