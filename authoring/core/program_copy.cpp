/*
 * Makes a copy of a program without its debug information. DebugBytes reads an ELF file's header
 * and section table, checking each offset against the file size, and totals the debug sections;
 * programSizeWithoutDebugInfo subtracts that total from the file size. TProgramCopy copies the
 * source into a fresh mkdtemp folder, makes the copy executable and runs strip on it. The
 * destructor deletes the copy and the folder, so a TProgramCopy must outlive every use of Path().
 */
#include "authoring/core/program_copy.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "authoring/core/general.h"
#include "platform/core/paths.h"

// Passed to posix_spawnp so that strip inherits this process's environment.
extern char** environ;

namespace {

constexpr uint32_t kSectionNoBits = 8;  // SHT_NOBITS: no bytes in the file

// Reads width bytes little-endian starting at at; the caller keeps them in bounds. Bytes 0x40 0x00
// with width 2 give 64.
uint64_t Little(const std::vector<char>& b, size_t at, size_t width) {
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

bool ReadAt(std::ifstream& f, uint64_t offset, size_t size, std::vector<char>& out) {
  out.assign(size, '\0');
  // The stream state is cleared before seeking so that an earlier failed read does not block this
  // one; a size of 0 succeeds without reading.
  f.clear();
  f.seekg(static_cast<std::streamoff>(offset));
  return size == 0 || static_cast<bool>(f.read(out.data(), static_cast<std::streamsize>(size)));
}

// The bytes of the debug sections of an ELF file (little-endian, 32 or 64
// bits); 0 for anything else or a section table that does not fit the file.
int64_t DebugBytes(const std::string& native, int64_t file_size) {
  std::ifstream f(native, std::ios::binary);
  std::vector<char> head;
  // A file shorter than 64 bytes fails the read and gives 0; head[5] == 1 demands little-endian
  // data.
  if (!f || !ReadAt(f, 0, 64, head) || std::memcmp(head.data(), "\x7f" "ELF", 4) != 0 || head[5] != 1) return 0;
  const bool wide = head[4] == 2;
  if (!wide && head[4] != 1) return 0;
  // Section table offset, entry size, entry count and name-table index sit at different header
  // offsets for 64-bit (class 2) and 32-bit (class 1) files.
  const uint64_t table = wide ? Little(head, 0x28, 8) : Little(head, 0x20, 4);
  const size_t entry = Little(head, wide ? 0x3A : 0x2E, 2);
  const size_t count = Little(head, wide ? 0x3C : 0x30, 2);
  const size_t names_index = Little(head, wide ? 0x3E : 0x32, 2);
  const size_t min_entry = wide ? 64 : 40;
  const uint64_t size = static_cast<uint64_t>(file_size);
  // The table's end is tested as entry * count > size - table, after table <= size, so the
  // subtraction cannot wrap.
  if (entry < min_entry || count == 0 || names_index >= count || table > size || entry * count > size - table) return 0;
  std::vector<char> sections;
  if (!ReadAt(f, table, entry * count, sections)) return 0;
  struct Section {
    uint64_t name, type, offset, size;
  };
  // Name and type are 4-byte fields in both classes; offset and size are 8 bytes at 24 and 32, or
  // 4 bytes at 16 and 20.
  auto section = [&](size_t i) {
    size_t at = i * entry;
    return wide ? Section{Little(sections, at, 4), Little(sections, at + 4, 4), Little(sections, at + 24, 8),
                          Little(sections, at + 32, 8)}
                : Section{Little(sections, at, 4), Little(sections, at + 4, 4), Little(sections, at + 16, 4),
                          Little(sections, at + 20, 4)};
  };
  const Section names_section = section(names_index);
  if (names_section.offset > size || names_section.size > size - names_section.offset) return 0;
  std::vector<char> names;
  if (!ReadAt(f, names_section.offset, names_section.size, names)) return 0;
  uint64_t debug = 0;
  for (size_t i = 0; i < count; ++i) {
    const Section s = section(i);
    // NOBITS sections occupy no file bytes, and a name offset beyond the name table is skipped.
    if (s.type == kSectionNoBits || s.name >= names.size()) continue;
    // strnlen stops the name at the end of the table when no zero byte ends it.
    std::string name(names.data() + s.name, strnlen(names.data() + s.name, names.size() - s.name));
    // rfind with position 0 tests for a prefix.
    if (name.rfind(".debug", 0) != 0 && name.rfind(".zdebug", 0) != 0) continue;
    // A single debug section reaching past the file makes the whole answer 0.
    if (s.offset > size || s.size > size - s.offset) return 0;
    debug += s.size;
  }
  // Debug sections that add up to more than the file also give 0.
  return debug > size ? 0 : static_cast<int64_t>(debug);
}

// Runs "strip --strip-debug file" (never through a shell) and waits for it.
void StripDebugInfo(const std::string& file) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return;
  // All three standard streams go to /dev/null, so strip's output never reaches this program's
  // terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "strip", option = "--strip-debug", target = file;
  // argv needs mutable char pointers, hence the local string copies.
  char* argv[] = {program.data(), option.data(), target.data(), nullptr};
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, "strip", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return;  // no strip: the copy stays whole
  int status = 0;
  // The wait is retried when a signal interrupts it; strip's exit status is not examined.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

int64_t programSizeWithoutDebugInfo(const std::string& path) {
  int64_t size = FileSizeOf(path);
  // A negative size means the file is missing and is passed through as the result.
  if (size < 0) return size;
  return size - DebugBytes(NativePath(path), size);
}

TProgramCopy::TProgramCopy(const std::string& source) {
  const std::string native = NativePath(source);
  // A missing source makes no folder and leaves path_ and failure_ empty.
  if (!FileExists(native)) return;
  // mkdtemp replaces the trailing XXXXXX in tmpl itself.
  std::string tmpl = TempDirectory() + "fvprogramXXXXXX";
  if (!::mkdtemp(tmpl.data())) {
    const int code = errno;
    // The failure names the temporary directory the folder was to be made in.
    failure_ = {true, tmpl.substr(0, tmpl.find_last_of('/') + 1), std::strerror(code)};
    return;
  }
  folder_ = tmpl + "/";
  const std::string copy = folder_ + ExtractFileName(native);
  // On failure copyFile fills failure_ and path_ stays "", but folder_ is already set, so the
  // destructor still removes the folder.
  if (!copyFile(native, copy, &failure_)) return;
  ::chmod(copy.c_str(), 0755);
  path_ = copy;
  // Runs only after path_ is set, so a copy that strip cannot handle is still used whole.
  StripDebugInfo(path_);
}

TProgramCopy::~TProgramCopy() {
  // The copy goes first because rmdir removes only an empty folder.
  if (!path_.empty()) ::unlink(path_.c_str());
  if (!folder_.empty()) ::rmdir(folder_.c_str());
}
