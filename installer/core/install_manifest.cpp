/*
 * Reads, writes and checks install manifests. TXdgFolders resolves the launcher folders from the
 * environment. ManifestLine and TInstallManifest::Text produce the lines, and Parse reads them
 * back across three header versions, with ParseEntry splitting an optional digest from a path.
 * FileHoldsAnyDigest hashes a file once with both SHA-256 and the 16-digit FNV-1a digest and
 * accepts a match with any listed digest; LauncherUnchanged builds on it. ReadInstallManifest
 * refuses links and anything but a regular file before reading at most kMaxManifestBytes and
 * parsing.
 */
#include "installer/core/install_manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdint>
#include <cstdlib>

#include "platform/core/sha256.h"
#include "platform/core/whole_file.h"

TXdgFolders TXdgFolders::FromEnvironment() {
  TXdgFolders f;
  const char* home = std::getenv("HOME");
  std::string h = home ? home : "";
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  // Relative values are invalid by the XDG rules and are ignored.
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // With HOME and XDG_DATA_HOME both unset, data_home stays empty rather than becoming a relative
  // path.
  f.data_home = data && data[0] == '/' ? data : (h.empty() ? "" : h + "/.local/share");
  f.config_home = config && config[0] == '/' ? config : (h.empty() ? "" : h + "/.config");
  while (f.data_home.size() > 1 && f.data_home.back() == '/') f.data_home.pop_back();
  while (f.config_home.size() > 1 && f.config_home.back() == '/') f.config_home.pop_back();
  return f;
}

std::string ContentDigest(const std::string& bytes) { return Sha256Hex(bytes); }

namespace {

constexpr size_t kLegacyDigestLength = 16;
constexpr int64_t kMaxLauncherBytes = int64_t{1} << 20;

// Checks only the first length characters; what follows may be anything. For example, IsHex("ab12
// x", 4) is true because the first non-hex character sits at index 4.
bool IsHex(const std::string& s, size_t length) {
  return s.size() >= length && s.find_first_not_of("0123456789abcdef") >= length;
}

// The digest version 2 recorded for launchers: 64-bit FNV-1a, as 16
// lower-case hexadecimal digits.
class TLegacyDigest {
 public:
  void Update(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  std::string Hex() const {
    static const char kHex[] = "0123456789abcdef";
    std::string out(kLegacyDigestLength, '0');
    uint64_t h = h_;
    // Fills from the last digit, low nibble first, so the result is the big-endian hex of h_,
    // zero-padded to 16 digits.
    for (int i = static_cast<int>(kLegacyDigestLength) - 1; i >= 0; --i, h >>= 4)
      out[static_cast<size_t>(i)] = kHex[h & 0xF];
    return out;
  }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

// "<digest> <path>", "- <path>" (no digest) or a path alone. Digests are
// taken of the lengths given.
TWrittenFile ParseEntry(const std::string& rest, bool with_legacy) {
  // A 64-digit SHA-256 digest is tried first; the 16-digit form is accepted only when with_legacy
  // is set. A version-3 file line whose path merely begins with 16 hex digits and a space
  // therefore keeps its whole path.
  if (rest.size() > 65 && rest[64] == ' ' && IsHex(rest, 64)) return {rest.substr(65), rest.substr(0, 64)};
  if (with_legacy && rest.size() > kLegacyDigestLength + 1 && rest[kLegacyDigestLength] == ' ' &&
      IsHex(rest, kLegacyDigestLength))
    return {rest.substr(kLegacyDigestLength + 1), rest.substr(0, kLegacyDigestLength)};
  if (rest.rfind("- ", 0) == 0) return {rest.substr(2)};
  return {rest};
}

}  // namespace

std::string ManifestLine(const char* kind, const TWrittenFile& entry) {
  // Without a digest, "- " goes before a name that would read as one.
  const bool marked = entry.digest.empty() && ParseEntry(entry.path, true).path != entry.path;
  return std::string(kind) + " " + (entry.digest.empty() ? (marked ? "- " : "") : entry.digest + " ") +
         entry.path + "\n";
}

std::string ManifestLine(const char* kind, const std::string& value) {
  return std::string(kind) + " " + value + "\n";
}

bool FileHoldsAnyDigest(int dir_fd, const std::string& path, const std::vector<std::string>& digests) {
  // An empty list returns before the file is even opened.
  if (digests.empty()) return false;
  // O_NOFOLLOW refuses a link at the last part, and O_NONBLOCK keeps a fifo from blocking the
  // open.
  const int fd = ::openat(dir_fd, path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  TSha256 sha;
  TLegacyDigest legacy;
  uint8_t buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    sha.Update(buffer, static_cast<size_t>(n));
    legacy.Update(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!ok) return false;
  const std::string sha_hex = sha.HexDigest(), legacy_hex = legacy.Hex();
  // A 64-digit recorded digest can only equal the SHA-256 form, and a 16-digit one only the FNV-1a
  // form.
  for (const std::string& d : digests)
    if (d == sha_hex || d == legacy_hex) return true;
  return false;
}

bool LauncherUnchanged(const TInstalledLauncher& launcher) {
  struct stat st {};
  // Launchers are small; anything larger is not one this install wrote.
  if (launcher.digest.empty() || ::lstat(launcher.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > kMaxLauncherBytes)
    return false;
  return FileHoldsAnyDigest(AT_FDCWD, launcher.path, {launcher.digest});
}

std::string TInstallManifest::Text() const {
  // Entries come out in this order: header, setup (left out when empty), files, launchers, links,
  // folders, temps.
  std::string t = std::string(kManifestHeader) + "\n";
  if (!setup.empty()) t += ManifestLine("setup", setup);
  for (const auto& f : files) t += ManifestLine("file", f);
  for (const auto& l : launchers) t += ManifestLine("launcher", l);
  for (const auto& l : links) t += ManifestLine("link", l);
  for (const auto& f : folders) t += ManifestLine("folder", f);
  for (const auto& f : temps) t += ManifestLine("temp", f);
  return t;
}

bool TInstallManifest::Parse(const std::string& text, std::vector<std::string>& unknown) {
  *this = TInstallManifest();
  const size_t header_end = text.find('\n');
  const std::string header = text.substr(0, header_end);
  int version = 0;
  if (header == kManifestHeader)
    version = 3;
  else if (header == kSecondManifestHeader)
    version = 2;
  else if (header == kFirstManifestHeader)
    version = 1;
  else
    return false;
  names_folders = version >= 2;
  // A header with no line end leaves no body to read.
  size_t start = header_end == std::string::npos ? text.size() : header_end + 1;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    // A manifest kept current line by line may end in a line its install
    // did not finish writing.
    if (lf == std::string::npos && version >= 3) break;
    std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    start = lf == std::string::npos ? text.size() : lf + 1;
    if (line.empty()) continue;
    const size_t blank = line.find(' ');
    const std::string kind = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (kind == "file" && !rest.empty()) {
      // Before version 3, a file line holds a bare path, so its text is never split into a digest.
      files.push_back(version >= 3 ? ParseEntry(rest, false) : TWrittenFile(rest));
    } else if (kind == "launcher" && !rest.empty()) {
      // Launcher lines of every version may carry the 16-digit legacy digest.
      launchers.push_back(ParseEntry(rest, true));
    } else if (kind == "link" && !rest.empty()) {
      links.push_back(rest);
    } else if (kind == "folder" && version >= 2 && !rest.empty()) {
      folders.push_back(rest);
    } else if (kind == "temp" && version >= 3 && !rest.empty()) {
      temps.push_back(rest);
    } else if (kind == "setup" && version >= 3 && IsSha256Hex(rest) && setup.empty()) {
      setup = rest;
    } else {
      unknown.push_back(line);
    }
  }
  return true;
}

// Searches files and launchers alike, skips entries without a digest and keeps duplicates, since a
// journal may name one file more than once.
std::vector<std::string> TInstallManifest::DigestsOf(const std::string& name) const {
  std::vector<std::string> out;
  for (const auto* list : {&files, &launchers})
    for (const TWrittenFile& f : *list)
      if (f.path == name && !f.digest.empty()) out.push_back(f.digest);
  return out;
}

bool ReadInstallManifest(const std::string& install_folder, TInstallManifest& manifest,
                         std::vector<std::string>& unknown, std::string* why) {
  std::string reason;
  const bool read = [&] {
    // A manifest that is a link is no manifest of ours: it is not followed,
    // and a fifo or a device is not waited on.
    const std::string path = install_folder + "/" + kInstallManifestFile;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      // A missing manifest or folder returns false with an empty reason, which tells it apart from
      // an unreadable one.
      if (errno != ENOENT && errno != ENOTDIR) reason = std::strerror(errno);
      return false;
    }
    if (S_ISLNK(st.st_mode)) reason = "it is a symbolic link";
    else if (S_ISDIR(st.st_mode)) reason = "it is a folder";
    else if (!S_ISREG(st.st_mode)) reason = "it is not a regular file";
    if (!reason.empty()) return false;
    // The file is opened again with O_NOFOLLOW because it may have been replaced since the lstat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      reason = std::strerror(errno);
      return false;
    }
    std::string text;
    const TWholeFile got = ReadWholeDescriptor(fd, kMaxManifestBytes, text);
    ::close(fd);
    // The limit is shown in MiB: kMaxManifestBytes >> 20 is 64, giving "larger than 64 MB".
    if (got == TWholeFile::TooLarge)
      reason = "it is larger than " + std::to_string(kMaxManifestBytes >> 20) + " MB";
    else if (got != TWholeFile::Read)
      reason = "it is not a regular file";
    else if (!manifest.Parse(text, unknown))
      reason = "it is not an install manifest";
    return reason.empty();
  }();
  // On success why is set too, to "".
  if (why) *why = reason;
  return read;
}
