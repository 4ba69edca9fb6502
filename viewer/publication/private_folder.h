// The viewer's private folder: one per run, made new with mode 0700 under
// the temporary directory (TMPDIR first). Every file the viewer writes goes
// into it, created new, in a subfolder of its own, and the whole folder is
// removed when the folder object goes (the program's end). Nothing else in
// the temporary directory is touched.
#pragma once

#include <string>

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
  // Whether a canonical Linux path lies inside the folder.
  bool Holds(const std::string& canonical_path) const;
  // Removes the folder and everything in it now.
  void Remove();

  // The file-name part of name restricted as NewFile keeps it ("file"
  // when nothing is left).
  static std::string SafeFileName(const std::string& name);

 private:
  std::string path_;
  int next_ = 0;
};
