// The include check (cmake/check_includes.cmake) on a small tree of two
// libraries: "low" at the bottom with an internal header, and "high" built
// on it; tests may include anything. Each case writes one file with one
// include and runs the check as the build does, with the compiler that
// built this test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the check over the tree under top with the file named added to the
// headers every case has; its exit status and what it printed.
TProgramRun Check(const std::string& top, const std::string& file) {
  const std::vector<std::string> files = {"low/open.h", "low/hidden.h", "high/top.h", file};
  std::string list;
  for (const std::string& f : files) list += (list.empty() ? "" : ";") + f;
  Write(top + "/rules.cmake",
        "set(FV_PROJECT_FOLDERS \"low;high;tests\")\n"
        "set(FV_ROOT_FOLDERS \"low;high\")\n"
        "set(FV_INTERNAL \"low/hidden.h\")\n"
        "set(FV_ALLOWED_low \"low\")\n"
        "set(FV_OWN_low \"low\")\n"
        "set(FV_ALLOWED_high \"high;low\")\n"
        "set(FV_OWN_high \"high\")\n"
        "set(FV_FILES \"" + list + "\")\n"
        "set(FV_COMPILER \"" FV_CXX_COMPILER "\")\n"
        "set(FV_COMPILE_FLAGS \"-std=c++20\")\n");
  return RunProgram(FV_CMAKE_COMMAND, {"-DTOP=" + top, "-DRULES=" + top + "/rules.cmake",
                                       "-DSTAMP=" + top + "/stamp", "-P",
                                       std::string(FV_SOURCE_DIR) + "/cmake/check_includes.cmake"});
}

}  // namespace

constexpr const char* kUpAFloor = "\"high/top.h\": low does not build on high";

TEST(IncludeCheck, RefusesWhatBreaksTheLayersAndWhatItCannotRead) {
  struct Case {
    const char* file;
    const char* text;
    const char* fault;  // "" when the check passes
  } cases[] = {
      {"high/a.h", "#include \"low/open.h\"\n", ""},
      {"low/a.h", "#include <low/hidden.h>\n", ""},
      {"low/a.h", "#include <vector>\n#include <sys/stat.h>\n#include \"a_neighbour.h\"\n", ""},
      {"tests/a_test.cpp", "#include \"low/hidden.h\"\n#include <high/top.h>\n", ""},
      // Characters that a CMake list takes apart or groups, and CR LF.
      {"low/a.h", "#include \"low/open.h\"  // one; two [three\r\n#  include <low/open.h>\r\n", ""},
      // Up a floor, in quotes and in angle brackets.
      {"low/a.h", "#include \"high/top.h\"\n", "\"high/top.h\": low does not build on high"},
      {"low/a.h", "#include <high/top.h>\n", "\"high/top.h\": low does not build on high"},
      {"low/a.cpp", "// the one include\n  #include <high/top.h>\n", "\"high/top.h\": low does not build on high"},
      // Another library's internal header.
      {"high/a.h", "#include <low/hidden.h>\n", "\"low/hidden.h\" is internal to the library of low"},
      {"high/a.h", "#include \"low/hidden.h\"\n", "\"low/hidden.h\" is internal to the library of low"},
      // Names that do not lead to a header of the repository.
      {"low/a.h", "#include <low/missing.h>\n", "\"low/missing.h\" names no header"},
      {"low/a.h", "#include \"../high/top.h\"\n", "relative include \"../high/top.h\""},
      {"tests/a_test.cpp", "#include <low/../high/top.h>\n", "relative include"},
      // Includes the check cannot read.
      {"low/a.h", "#define HEADER \"high/top.h\"\n#include HEADER\n", "cannot read '#include HEADER'"},
      {"low/a.h", "#include \\\n  \"high/top.h\"\n", "cannot read"},
      {"low/a.h", "%:include \"high/top.h\"\n", "cannot read '%:include"},
      {"low/a.h", "#/* a comment */include \"high/top.h\"\n", "cannot read"},
      {"low/a.h", "#include_next <vector>\n", "cannot read '#include_next <vector>'"},
      {"low/a.h", "#import \"high/top.h\"\n", "cannot read"},
      {"low/a.h", "#include \"low/open.h\" \"high/top.h\"\n", "cannot read"},
      {"low/a.h", "#include <high/top.h;x>\n", "cannot read"},
      // Spellings that read as no include line but that the compiler
      // takes as one: judged by what the compiler reads.
      {"low/a.h", "#\\\ninclude <high/top.h>\n", kUpAFloor},
      {"low/a.h", "#inc\\\nlude <high/top.h>\n", kUpAFloor},
      {"low/a.h", "/* x */ #include <high/top.h>\n", kUpAFloor},
      {"low/a.h", "/* a comment\n   ending here */ #include \"high/top.h\"\n", kUpAFloor},
      {"low/a.h", "\f#include <high/top.h>\n", kUpAFloor},
      {"low/a.h", "\v#include <high/top.h>\n", kUpAFloor},
      {"low/a.cpp", "\xEF\xBB\xBF#include <high/top.h>\n", kUpAFloor},
      {"low/a.h", "// a comment\r#include <high/top.h>\n", kUpAFloor},
      {"low/a.h", "#inc\\\nlude <low/missing.h>\n", "\"low/missing.h\" names no header"},
      {"low/a.h", "#inc\\\nlude \"../high/top.h\"\n", "relative include \"low/../high/top.h\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    TestTempDir dir("fvinclude");
    const std::string top = dir.Path();
    Write(top + "/low/open.h", "#pragma once\n");
    Write(top + "/low/hidden.h", "#pragma once\n#include \"low/open.h\"\n");
    Write(top + "/high/top.h", "#pragma once\n#include <low/open.h>\n");
    Write(top + "/" + c.file, c.text);
    const TProgramRun run = Check(top, c.file);
    if (*c.fault == '\0') {
      EXPECT_EQ(run.status, 0) << run.out;
      EXPECT_TRUE(fs::exists(top + "/stamp"));
    } else {
      EXPECT_NE(run.status, 0);
      EXPECT_NE(run.out.find(top + "/" + c.file + ": "), std::string::npos) << run.out;
      EXPECT_NE(run.out.find(c.fault), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("1 include(s) break the layers"), std::string::npos) << run.out;
      EXPECT_FALSE(fs::exists(top + "/stamp"));
    }
  }
}
