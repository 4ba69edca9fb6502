#include "viewer/publication/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/paths.h"

TPrivateFolder::~TPrivateFolder() { Remove(); }

const std::string& TPrivateFolder::Path() {
  if (!path_.empty()) return path_;
  std::string pattern = TempDirectory() + "fvviewer-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  // mkdtemp makes the directory new with mode 0700.
  if (!mkdtemp(buf.data())) throw EInOutError("Cannot create a private folder in " + TempDirectory(), errno);
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::canonical(buf.data(), ec);
  path_ = ec ? std::string(buf.data()) : canonical.string();
  return path_;
}

std::string TPrivateFolder::SafeFileName(const std::string& name) {
  std::string base = name;
  size_t cut = base.find_last_of("\\/:");
  if (cut != std::string::npos) base = base.substr(cut + 1);
  std::string out;
  for (char c : base) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-';
    if (ok) out += c;
  }
  while (!out.empty() && out[0] == '.') out.erase(0, 1);
  if (out.size() > 200) out.resize(200);
  return out.empty() ? "file" : out;
}

std::string TPrivateFolder::NewFile(const std::string& name, const std::string& bytes) {
  std::string dir = Path() + "/" + std::to_string(++next_);
  if (mkdir(dir.c_str(), 0700) != 0) throw EInOutError("Cannot create " + dir, errno);
  std::string file = dir + "/" + SafeFileName(name);
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw EInOutError("Cannot create " + file, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int e = errno;
      close(fd);
      throw EInOutError("Cannot write " + file, e);
    }
    done += static_cast<size_t>(n);
  }
  close(fd);
  return file;
}

bool TPrivateFolder::Holds(const std::string& canonical_path) const {
  return !path_.empty() && canonical_path.size() > path_.size() + 1 &&
         canonical_path.compare(0, path_.size() + 1, path_ + "/") == 0;
}

void TPrivateFolder::Remove() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  path_.clear();
}
