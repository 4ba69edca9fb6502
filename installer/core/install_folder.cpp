/*
 * Writes an install's files into one folder that is held open by descriptor, so later steps work
 * relative to it rather than looking the path up again. Callers go through Look, then
 * ReadEarlierManifest and CheckNames, which fill replaceable_ with the names the earlier install
 * wrote that still hold a recorded digest; then Create and MakeFolder; then Write for each file.
 * Write finds the file's folder through OpenParent and hands the bytes to PutFileAt. PutFileAt
 * writes and hashes a new temporary file, then renames it over the name only when replaceable_
 * allows that. MakeFoldersRecorded and Create append each folder they make to the caller's list.
 */
#include "installer/core/install_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/file_replace.h"
#include "platform/core/paths.h"
#include "platform/core/sha256.h"
#include "platform/core/whole_file.h"

namespace {

std::string Reason(int code) { return std::strerror(code); }

// A descriptor closed when it goes.
struct TFd {
  int fd = -1;
  explicit TFd(int f) : fd(f) {}
  ~TFd() {
    if (fd >= 0) ::close(fd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
};

std::string NotOursMessage(const std::string& path) {
  return "The install folder already holds a file that this install did not write, and it is not replaced: " +
         path;
}

std::string ChangedMessage(const std::string& path) {
  return "The install folder holds a file that was changed after it was installed, and it is not replaced: " +
         path;
}

}  // namespace

TReadBlock ReadFromBytes(const std::string& bytes) {
  // The lambda keeps its own position and a reference to bytes. Each call copies at most count
  // bytes and returns 0 once they are used up: 10 bytes read in blocks of 4 give 4, 4, 2, then 0.
  return [&bytes, at = size_t{0}](uint8_t* buffer, int64_t count) mutable {
    const size_t take = std::min(static_cast<size_t>(count), bytes.size() - at);
    std::memcpy(buffer, bytes.data() + at, take);
    at += take;
    return static_cast<int64_t>(take);
  };
}

void PutFileAt(int dir_fd, const std::string& name, const std::string& shown, int64_t size, const TReadBlock& read,
               mode_t mode, bool may_replace, const TWriteSteps& steps) {
  std::string temp;
  int fd = -1;
  // O_EXCL makes openat fail on a name that already exists. On EEXIST up to 100 new names are
  // tried, and any other error ends the loop at once. The file starts as 0600 until fchmod.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TempNameBeside(name);
    if (steps.making_temp) steps.making_temp(temp);
    fd = ::openat(dir_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw EInstallError("Cannot write the file \"" + shown + "\": " + Reason(errno));
  std::string error;
  TSha256 digest;
  try {
    // out closes the descriptor if a step throws, such as EInstallStopped from between_blocks; the
    // catch below then removes the temporary file and rethrows.
    TFd out(fd);
    std::vector<uint8_t> buffer(65536);
    // The loop ends at the first error. A short read is recorded rather than thrown, so the
    // temporary file is still closed and then removed.
    for (int64_t left = size; left > 0 && error.empty();) {
      if (steps.between_blocks) steps.between_blocks();
      int64_t want = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
      int64_t got = read(buffer.data(), want);
      if (got != want)
        error = "A file of the setup folder is shorter than listed, for " + shown;
      else if (int code = WriteAll(fd, buffer.data(), static_cast<size_t>(got)))
        error = "Cannot write the file \"" + shown + "\": " + Reason(code);
      else
        digest.Update(buffer.data(), static_cast<size_t>(got));
      left -= got;
    }
    // The mode and the flush are applied to the temporary file, before it takes the real name.
    if (error.empty() && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0))
      error = "Cannot write the file \"" + shown + "\": " + Reason(errno);
    // The descriptor is taken back from out so that it is closed exactly once, here, where a
    // failing close can still be reported.
    out.fd = -1;
    if (::close(fd) != 0 && error.empty()) error = "Cannot write the file \"" + shown + "\": " + Reason(errno);
    // placing gets the hex SHA-256 of the bytes written, and is called only when every step
    // succeeded, before the rename.
    if (error.empty() && steps.placing) steps.placing(digest.HexDigest());
  } catch (...) {
    ::unlinkat(dir_fd, temp.c_str(), 0);
    throw;
  }
  if (error.empty()) {
    // With may_replace, renameat overwrites whatever holds the name. Otherwise
    // RenameWithoutReplacing is used, and an EEXIST code it returns becomes the not-ours message.
    const int code = may_replace ? (::renameat(dir_fd, temp.c_str(), dir_fd, name.c_str()) == 0 ? 0 : errno)
                                 : RenameWithoutReplacing(dir_fd, temp, dir_fd, name);
    if (code != 0)
      error = code == EEXIST ? NotOursMessage(shown) : "Cannot write the file \"" + shown + "\": " + Reason(code);
  }
  // On any error the temporary file is removed and the name keeps what it held.
  if (!error.empty()) {
    ::unlinkat(dir_fd, temp.c_str(), 0);
    throw EInstallError(error);
  }
}

void MakeFoldersRecorded(const std::string& path, std::vector<std::string>& created) {
  std::vector<std::string> missing;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  // Walks up to the first name that lstat finds, collecting the missing ones innermost first: for
  // /a/b/c with only /a present, missing holds /a/b/c and then /a/b.
  while (!p.empty() && p != "/" && ::lstat(p.c_str(), &st) != 0) {
    missing.push_back(p);
    size_t slash = p.find_last_of('/');
    p = slash == std::string::npos || slash == 0 ? std::string() : p.substr(0, slash);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // Folders are made outermost first; a folder that appeared meanwhile (EEXIST) is not an error.
    if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST)
      throw EInstallError("The folder \"" + *it + "\" could not be made: " + Reason(errno));
    created.push_back(*it);
  }
  // Fails when the path already existed as something DirectoryExists does not count as a folder,
  // such as a file.
  if (!DirectoryExists(path)) throw EInstallError("This is not a folder: " + path);
}

mode_t InstalledMode(bool program, mode_t source_mode) {
  // A program runs for whoever may read it.
  if (program) source_mode |= (source_mode & 0444) >> 2;
  const mode_t owner = program ? 0700 : 0600;
  // The owner bits are always granted, the result never goes past 0755 or 0644, and the umask is
  // removed: a program from 0640 under umask 022 gives 0755 & 0755 & 0750 = 0750.
  return (program ? 0755 : 0644) & ~CurrentUmask() & (source_mode | owner);
}

// path_ is built from books_ after the move, which works because books_ and name_ are declared
// before path_.
TInstallFolder::TInstallFolder(std::string books_folder, std::string name)
    : books_(std::move(books_folder)), name_(std::move(name)), path_(books_ + "/" + name_) {}

TInstallFolder::~TInstallFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool TInstallFolder::Look() {
  // The folder is opened only once; later calls return true at once.
  if (fd_ >= 0) return true;
  struct stat st;
  // lstat tells a missing folder, which gives false, apart from any other error, which throws.
  if (::lstat(path_.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    throw EInstallError("The install folder cannot be read: " + path_ + ": " + Reason(errno));
  }
  TFd books(::open(books_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (books.fd < 0) throw EInstallError("The folder cannot be read: " + books_ + ": " + Reason(errno));
  // O_NOFOLLOW and O_DIRECTORY make a link or a non-folder at the name fail here.
  fd_ = ::openat(books.fd, name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0)
    throw EInstallError("The install folder's name is taken by something that is not a folder: " + path_);
  return true;
}

bool TInstallFolder::ReadEarlierManifest(TInstallManifest& earlier, std::vector<std::string>& unknown) {
  if (fd_ < 0) return false;
  struct stat st;
  if (::fstatat(fd_, kInstallManifestFile, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  const std::string path = path_ + "/" + kInstallManifestFile;
  // A manifest name that is not a regular file, or that cannot be read within kMaxManifestBytes or
  // parsed, throws the not-ours message; only an absent manifest returns false.
  TFd f(S_ISREG(st.st_mode) ? ::openat(fd_, kInstallManifestFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1);
  std::string text;
  if (f.fd >= 0 && ReadWholeDescriptor(f.fd, kMaxManifestBytes, text) == TWholeFile::Read &&
      earlier.Parse(text, unknown)) {
    // The manifest itself becomes replaceable, so this install can write its own over it.
    replaceable_.insert(kInstallManifestFile);
    return true;
  }
  throw EInstallError(NotOursMessage(path));
}

bool TInstallFolder::HasEntries() {
  if (fd_ < 0) return false;
  // The directory is read through a second descriptor of the same folder, because fdopendir takes
  // over the descriptor and closedir closes it; fd_ stays open.
  TFd copy(::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (copy.fd < 0) return false;
  DIR* d = ::fdopendir(copy.fd);
  if (d == nullptr) return false;
  // d owns the descriptor from here on, so copy must not close it as well.
  copy.fd = -1;
  bool any = false;
  while (dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) any = true;
  ::closedir(d);
  return any;
}

void TInstallFolder::CheckNames(const std::vector<std::string>& files, const std::vector<std::string>& folders,
                                const TInstallManifest& earlier) {
  if (fd_ < 0) return;  // a new folder holds nothing
  for (const std::string& rel : folders) {
    struct stat st;
    // A name that exists but is not a folder, a link included, stops the install.
    if (::fstatat(fd_, rel.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
      throw EInstallError(NotOursMessage(path_ + "/" + rel));
  }
  for (const std::string& rel : files) {
    std::string name;
    int dir = -1;
    try {
      dir = OpenParent(rel, name);
    } catch (const EInstallError&) {
      continue;  // its folder does not exist yet: nothing is there
    }
    // owned closes the descriptor of a subfolder, but never fd_ itself.
    TFd owned(dir == fd_ ? -1 : dir);
    struct stat st;
    // A free name needs nothing. A taken name must be a regular file with digests in the earlier
    // manifest, and it must still hold one of them.
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const std::vector<std::string> digests = earlier.DigestsOf(rel);
    if (!S_ISREG(st.st_mode) || digests.empty()) throw EInstallError(NotOursMessage(path_ + "/" + rel));
    if (!FileHoldsAnyDigest(dir, name, digests)) throw EInstallError(ChangedMessage(path_ + "/" + rel));
    // Only after these checks may Write replace the file.
    replaceable_.insert(rel);
  }
}

void TInstallFolder::Create(std::vector<std::string>& created) {
  // Nothing to do when Look already opened the folder.
  if (fd_ >= 0) return;
  MakeFoldersRecorded(books_, created);
  TFd books(::open(books_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (books.fd < 0) throw EInstallError("The folder cannot be read: " + books_ + ": " + Reason(errno));
  // An existing folder (EEXIST) is used as it is but not added to created, so created lists only
  // the folders this call made.
  if (::mkdirat(books.fd, name_.c_str(), 0777) == 0)
    created.push_back(path_);
  else if (errno != EEXIST)
    throw EInstallError("The folder \"" + path_ + "\" could not be made: " + Reason(errno));
  // Opened as in Look, so a link made at the name in the meantime fails here.
  fd_ = ::openat(books.fd, name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0)
    throw EInstallError("The install folder's name is taken by something that is not a folder: " + path_);
}

bool TInstallFolder::MakeFolder(const std::string& rel) {
  // rel is taken relative to fd_. The result is false when the name already exists, whatever it
  // is.
  if (::mkdirat(fd_, rel.c_str(), 0777) == 0) return true;
  if (errno != EEXIST)
    throw EInstallError("The folder \"" + path_ + "/" + rel + "\" could not be made: " + Reason(errno));
  return false;
}

int TInstallFolder::OpenParent(const std::string& rel, std::string& name) {
  // The name is split at the first slash: "pics/a.png" opens the folder pics, without following a
  // link, and names a.png. A name without a slash lives in the install folder itself.
  size_t slash = rel.find('/');
  if (slash == std::string::npos) {
    name = rel;
    return fd_;
  }
  name = rel.substr(slash + 1);
  int dir = ::openat(fd_, rel.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) throw EInstallError("The folder \"" + path_ + "/" + rel.substr(0, slash) + "\" cannot be written");
  return dir;
}

void TInstallFolder::Write(const std::string& rel, int64_t size, const TReadBlock& read, mode_t mode,
                           const TWriteSteps& steps) {
  std::string name;
  const int dir_fd = OpenParent(rel, name);
  TFd owned(dir_fd == fd_ ? -1 : dir_fd);
  // folder is rel without the file name, slash kept: "pics/" for "pics/a.png", or empty.
  const std::string folder = rel.substr(0, rel.size() - name.size());
  TWriteSteps in_folder = steps;
  // The temporary file is named relative to the install folder.
  in_folder.making_temp = [&steps, &folder](const std::string& temp) {
    if (steps.making_temp) steps.making_temp(folder + temp);
  };
  // The file may replace an existing one only when its name is in replaceable_.
  PutFileAt(dir_fd, name, path_ + "/" + rel, size, read, mode, replaceable_.count(rel) > 0, in_folder);
  // Written once, it is this install's own: writing it again replaces it.
  replaceable_.insert(rel);
}
