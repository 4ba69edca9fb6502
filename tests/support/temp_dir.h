// A temporary folder for a test: made under $TMPDIR (or /tmp when it is not
// set) and removed with everything in it when the object goes.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// The system's temporary directory for tests, without a trailing "/".
inline std::string TestTempRoot() {
  const char* v = std::getenv("TMPDIR");
  std::string root = v != nullptr && *v != '\0' ? v : "/tmp";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

class TestTempDir {
 public:
  explicit TestTempDir(const std::string& prefix = "fvtest") {
    std::string tmpl = TestTempRoot() + "/" + prefix + "XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) throw std::runtime_error("cannot make " + tmpl);
    path_ = buf.data();
  }
  ~TestTempDir() {
    // Folders a test made read-only are opened up first.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TestTempDir(const TestTempDir&) = delete;
  TestTempDir& operator=(const TestTempDir&) = delete;

  // The folder's path, without a trailing "/".
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
