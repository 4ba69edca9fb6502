// Runs the built arctool on archives made here: what it lists, and the one
// line naming the exception and its reason when an archive is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "tests/support/archive_bytes.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

// A damaged archive, or one of more members than a walk reads, is refused
// by its listing with the reason, at once: neither is listed member by
// member (zeros after an archive read as millions of nameless members).
TEST(Arctool, ListsAnArchiveAndRefusesOneItCannotWalk) {
  TestTempDir tmp{"fvarctool"};
  const std::string book = tmp.Path() + "/book.htz";
  TArchiver a;
  a.Key = kSystemKey;
  for (const char* name : {"\\pub\\index.htm", "config.ttt"}) {
    TMemoryStream page(std::string(40, 'p'));
    a.CompressStreamToArchive(book, page, cmNone, name);
  }
  TMemoryStream written;
  written.LoadFromFile(book);
  const std::string good = written.ToString();
  const std::string padded = good + std::string(kMemberHeaderSize * 40000, '\0');
  const std::string nameless = "arctool: ETruncatedArchive: Truncated or damaged archive: the member at byte " +
                               std::to_string(good.size()) + " has no name\n";
  const std::string too_many = "arctool: ETooManyMembers: Too many members in archive: more than " +
                               std::to_string(kMaxArchiveMembers) + "\n";
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> args;  // after the archive
    int status;
    std::string out;
  } cases[] = {
      {"listed", good, {}, 0, "\\pub\\index.htm\tNON\t40\t40\tlocked\nconfig.ttt\tNON\t40\t40\tlocked\n"},
      {"zeros after it", padded, {}, 1, nameless},
      {"zeros after it, one member", padded, {"config.ttt"}, 1, nameless},
      {"too many members", TinyMembersArchive(kMaxArchiveMembers + 1), {}, 1, too_many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(book, std::ios::binary | std::ios::trunc) << c.bytes;
    std::vector<std::string> args = {c.args.empty() ? "list" : "cat", book};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TProgramRun r = RunProgram(FV_ARCTOOL, args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.out == c.out) << r.out.substr(0, 300);
  }
}
