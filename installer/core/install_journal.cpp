/*
 * Keeps an install's manifest file on the disk in step with an in-memory copy, current_. Start
 * either opens the earlier manifest for appending or creates a new one with O_EXCL and writes the
 * first manifest whole. After that, each Add method appends one line, flushes it with fdatasync,
 * and only then records the entry in current_. Rewrite replaces the file whole through PutFileAt,
 * naming its temporary file in the old manifest first, then reopens the new file so that later
 * lines land in it. Start must come before every other call; folder_fd_ stays the caller's, while
 * fd_ is closed here.
 */
#include "installer/core/install_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "installer/core/install_folder.h"
#include "platform/core/file_replace.h"

TManifestJournal::~TManifestJournal() {
  if (fd_ >= 0) ::close(fd_);
}

void TManifestJournal::Fail(int code) const {
  throw EInstallError("Cannot write the file \"" + path_ + "\": " + std::strerror(code));
}

void TManifestJournal::Start(int folder_fd, const std::string& folder_path, const TInstallManifest* earlier,
                             const TInstallManifest& first) {
  folder_fd_ = folder_fd;
  path_ = folder_path + "/" + kInstallManifestFile;
  if (earlier) {
    current_ = *earlier;
    fd_ = ::openat(folder_fd_, kInstallManifestFile, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) Fail(errno);
    if (!S_ISREG(st.st_mode)) Fail(EINVAL);
    // A line the earlier install did not finish is ended, so that the next
    // one starts a line of its own.
    char last = '\n';
    // An unreadable last byte counts as a line end, so no newline is added then.
    if (st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) != 1) last = '\n';
    if (last != '\n') {
      const int code = WriteAll(fd_, "\n", 1);
      if (code != 0) Fail(code);
    }
    // Folders this run made before starting are appended to the earlier manifest, one line each.
    for (const std::string& folder : first.folders) AddFolder(folder);
    return;
  }
  current_ = first;
  fd_ = ::openat(folder_fd_, kInstallManifestFile, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 InstalledMode(false, 0644));
  if (fd_ < 0) Fail(errno);
  const std::string text = first.Text();
  int code = WriteAll(fd_, text.data(), text.size());
  // Syncing the folder as well makes the new directory entry durable, not only the file's bytes.
  if (code == 0 && (::fdatasync(fd_) != 0 || ::fsync(folder_fd_) != 0)) code = errno;
  if (code != 0) {
    // A manifest that could not be written whole names nothing: it goes.
    ::close(fd_);
    // Set to -1 before Fail throws, so that the destructor does not close the descriptor again.
    fd_ = -1;
    ::unlinkat(folder_fd_, kInstallManifestFile, 0);
    Fail(code);
  }
}

void TManifestJournal::Append(const std::string& line) {
  // While no file is open nothing is written, but the Add methods still record the entry in
  // current_.
  if (fd_ < 0) return;
  const int code = WriteAll(fd_, line.data(), line.size());
  if (code != 0) Fail(code);
  // Returning only after fdatasync is what puts each line on the disk before the step it names.
  if (::fdatasync(fd_) != 0) Fail(errno);
}

void TManifestJournal::AddTemp(const std::string& name) {
  Append(ManifestLine("temp", name));
  current_.temps.push_back(name);
}

void TManifestJournal::AddFile(const TWrittenFile& file) {
  Append(ManifestLine("file", file));
  current_.files.push_back(file);
}

void TManifestJournal::AddLauncher(const TWrittenFile& launcher) {
  Append(ManifestLine("launcher", launcher));
  current_.launchers.push_back(launcher);
}

void TManifestJournal::AddFolder(const std::string& folder) {
  Append(ManifestLine("folder", folder));
  current_.folders.push_back(folder);
}

void TManifestJournal::Rewrite(const TInstallManifest& manifest) {
  const std::string text = manifest.Text();
  TWriteSteps steps;
  steps.making_temp = [this](const std::string& temp) { AddTemp(temp); };
  PutFileAt(folder_fd_, kInstallManifestFile, path_, static_cast<int64_t>(text.size()), ReadFromBytes(text),
            InstalledMode(false, 0644), true, steps);
  ::fsync(folder_fd_);
  // Lines added from now on go to the new manifest.
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::openat(folder_fd_, kInstallManifestFile, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  // The temp line that AddTemp recorded during PutFileAt is dropped here with the old list; the
  // new manifest is whatever the caller passed.
  current_ = manifest;
}
