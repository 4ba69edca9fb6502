// The archive component end to end: byte layout, listing, expanding to
// streams and files, key lock and checksums, writing and rebuilding.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <random>

#include "archive/archiver.h"
#include "archive/coder_run.h"
#include "lha_wrap.h"
#include "platform/core/paths.h"
#include "tests/support/archive_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

// Writes each byte as two upper-case hex digits, high half first, so "hi" becomes "6869". The
// layout and run-length tests compare whole byte strings this way.
std::string Hex(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

// Builds HTML-like text of exactly n bytes that is the same on every run. Seed 7 picks among the
// 13 words, so rng() % 13 must match the array's size, and the last word is cut to fit.
std::string TextCorpus(size_t n) {
  static const char* words[] = {"<p>", "the ", "publication ", "viewer ", "shows ", "pages ", "</p>\r\n",
                                "<a href=\"index.htm\">", "home</a> ", "and ", "images ", "<b>", "</b>"};
  std::mt19937 rng(7);
  std::string s;
  while (s.size() < n) s += words[rng() % 13];
  s.resize(n);
  return s;
}

// Adds blocks of three kinds until there are at least n bytes, then cuts to n. A block is either
// 4000 to 7999 bytes of text, 3000 random bytes, or a run of 500 to 2499 copies of one byte. Every
// text block is a prefix of the same seed-7 text, because TextCorpus seeds its own generator.
std::string MixedCorpus(size_t n) {
  std::mt19937 rng(11);
  std::string s;
  while (s.size() < n) {
    switch (rng() % 3) {
      case 0: s += TextCorpus(4000 + rng() % 4000); break;
      case 1:
        for (int i = 0; i < 3000; ++i) s += static_cast<char>(rng());
        break;
      default: s += std::string(500 + rng() % 2000, static_cast<char>(rng())); break;
    }
  }
  s.resize(n);
  return s;
}

class ArchiveTest : public ::testing::Test {
 protected:
  // Each test's archive is book.htz in its own temporary folder, so the temporary-file checks look
  // for book.$$$ beside it.
  void SetUp() override { archive_ = dir_ + "/book.htz"; }

  // Appends data as one member named name, adding to archive_ when it already exists.
  void Append(TArchiver& a, const std::string& name, const std::string& data, TCompressMethod m) {
    TMemoryStream s(data);
    a.CompressStreamToArchive(archive_, s, m, name);
  }
  // Expands every member that matches name into one stream and returns what was written.
  std::string Expand(TArchiver& a, const std::string& name) {
    TMemoryStream out;
    a.ExpandStreamFromArchive(archive_, out, name);
    return out.ToString();
  }
  // Writes data to rel under the test folder, creating its folders first, and returns the full
  // path.
  std::string File(const std::string& rel, const std::string& data) {
    std::string p = dir_ + "/" + rel;
    ForceDirectories(ExtractFileDir(p));
    WriteWholeFile(p, data);
    return p;
  }
  // Compresses one file into the archive (a rebuild when it exists); the
  // name it is stored under, or "" when it was dropped.
  std::string CompressOne(TArchiver& a, const std::string& path, TCompressMethod m) {
    TStringList list;
    list.Add(path);
    a.CompressFiles(archive_, list, m);
    return list.Count() > 0 ? list[0] : std::string();
  }
  // Lists member names in archive order with a fresh archiver, so no setting of the archiver under
  // test carries over.
  std::vector<std::string> Names() {
    TArchiver a;
    TStringList l(true);
    a.ScanArchiveFile(archive_, l);
    std::vector<std::string> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
    return v;
  }

  // tmp_ must stay declared before dir_: members are initialised in declaration order, and dir_
  // reads tmp_'s path.
  TestTempDir tmp_{"fvarchive"};
  const std::string dir_ = tmp_.Path();
  std::string archive_;
};

TEST_F(ArchiveTest, NewArchiveHasTheExactLayout) {
  TArchiver a;
  a.Key = kSystemKey;
  Append(a, "a.txt", "hi", cmNone);
  // The file is a 21-byte archive header, then each member's 25-byte header, its name and its
  // data. In the archive header, bytes 5 to 7 hold the method id and bytes 8 to 11 the total of
  // original sizes, here 2. In the member header, bytes 0 to 1 hold the name length (5), bytes 8
  // to 11 the original size and bytes 12 to 15 the stored size (both 2), and byte 16 the method.
  // The stored "hi" stays readable even under kSystemKey.
  EXPECT_EQ(Hex(ReadWholeFile(archive_)),
            "5A4B52411A" "4E4F4E" "02000000" "01" "00000000" "02000000"
            "0500" "00000000" "0000" "02000000" "02000000" "00" "C52A7803" "02000000" + Hex("a.txt") + Hex("hi"));
}

TEST_F(ArchiveTest, ListingDescribesEveryMember) {
  TArchiver a;
  a.Key = kSystemKey;
  Append(a, "\\index.htm", "<html>hello</html>", cmNone);
  Append(a, "\\img\\a.gif", std::string(100, 'x'), cmRLE);
  TStringList l(true);
  a.ScanArchiveFile(archive_, l);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l[1], "\\img\\a.gif");
  auto* first = static_cast<TCompressedFileInfo*>(l.Objects(0));
  auto* second = static_cast<TCompressedFileInfo*>(l.Objects(1));
  // The first member header starts right after the 21-byte archive header. The second follows 25
  // header bytes, the 10-byte name and the 18 bytes of stored text.
  EXPECT_EQ(first->HeaderOffset, 21);
  EXPECT_EQ(second->HeaderOffset, 21 + 25 + 10 + 18);
  EXPECT_EQ(second->Method, cmRLE);
  EXPECT_EQ(second->OriginalSize, 100);
  // The 100 'x' code under RLE to the byte, the 0x94 marker and the count: 3 bytes.
  EXPECT_EQ(second->CompressedSize, 3);
  EXPECT_TRUE(second->Locked);
  // Short archives list as empty; the list keeps what it had.
  TMemoryStream tiny(std::string(45, 'Z'));
  // 45 bytes is one short of the 21-byte header plus one 25-byte member header.
  a.ScanArchiveStream(tiny, l);
  EXPECT_EQ(l.Count(), 2);
}

// Coded size with an unlimited budget, to know whether a method may store a
// given input at all.
int64_t CodedSize(TCompressMethod m, const std::string& data) {
  TMemoryStream src(data), dst;
  CoderRun::Options o;
  o.input_size = static_cast<int64_t>(data.size());
  CoderRun run(dst, src, o);
  // Only the encoder for m runs; the caller never asks for cmNone, thanks to its short-circuit
  // test.
  if (m == cmRLE) RleEncode(run);
  if (m == cmLZH) LzhEncode(run);
  if (m == cmLH5) Lh5Encode(run);
  // Finish comes before WrittenCount, in the same order the run-length test uses before it reads
  // the output.
  run.Finish();
  return run.WrittenCount();
}

TEST_F(ArchiveTest, EveryMethodRoundTripsUnderBothKeys) {
  const std::vector<std::pair<const char*, std::string>> inputs = {
      {"empty", ""},
      {"one byte", "A"},
      {"short unrepeated", "abcdefghijklmnop"},
      {"300 KB text", TextCorpus(300 * 1024)},
      {"5 MB mixed", MixedCorpus(5 * 1024 * 1024)},
  };
  for (TCompressMethod m : {cmNone, cmRLE, cmLZH, cmLH5}) {
    for (int32_t key : {0, kSystemKey}) {
      for (const auto& [label, data] : inputs) {
        SCOPED_TRACE(std::string(kMethodIds[m]) + " key " + std::to_string(key) + " " + label);
        // Each case starts with no archive, so the file check after a refusal shows that the
        // refusal created nothing.
        DeleteFile(archive_);
        TArchiver a;
        a.Key = key;
        // A method fits when its full coded output is no longer than the input; for example "one
        // byte" under RLE codes to the single byte 41. When it does not fit, the archiver must
        // throw and must not create the archive.
        bool fits = m == cmNone || CodedSize(m, data) <= static_cast<int64_t>(data.size());
        if (!fits) {
          EXPECT_THROW(Append(a, "m", data, m), EUnableToCompress);
          EXPECT_FALSE(FileExists(archive_));
          continue;
        }
        Append(a, "m", data, m);
        EXPECT_EQ(Expand(a, "m"), data);
      }
    }
  }
}

TEST_F(ArchiveTest, RunLengthVectors) {
  // The coded column is hex. A run of three or more equal bytes becomes the byte, the 0x94 marker
  // and the run's full length: 5 A gives 41 94 05. Runs over 255 split: 300 A gives 255 (FF) then
  // 45 (2D). Two equal bytes stay literal. Each literal 0x94 becomes 94 00, even when repeated.
  struct Case {
    std::string plain;
    std::string coded;
  } cases[] = {
      {std::string(5, 'A'), "419405"},
      {"\x94", "9400"},
      {"\x94\x94", "94009400"},
      {std::string(300, 'A'), "4194FF41942D"},
      {"AA", "4141"},
      {"AAA", "419403"},
  };
  for (const auto& c : cases) {
    TMemoryStream src(c.plain), dst;
    CoderRun::Options o;
    o.input_size = static_cast<int64_t>(c.plain.size());
    {
      CoderRun run(dst, src, o);
      RleEncode(run);
      run.Finish();
    }
    EXPECT_EQ(Hex(dst.ToString()), c.coded) << Hex(c.plain);
    TMemoryStream back;
    dst.SetPosition(0);
    CoderRun::Options d;
    d.expanding = true;
    d.input_size = dst.Size();
    CoderRun run(back, dst, d);
    // The decoder takes the coded size as its input size and the plain size as the number of bytes
    // to produce.
    RleDecode(run, static_cast<int64_t>(c.plain.size()));
    run.Finish();
    EXPECT_EQ(back.ToString(), c.plain);
  }
}

TEST_F(ArchiveTest, IncompressibleMemberLeavesTheArchiveAsItWas) {
  TArchiver a;
  a.Key = kSystemKey;
  Append(a, "first", "some text", cmNone);
  std::string before = ReadWholeFile(archive_);
  std::string random;
  std::mt19937 rng(3);
  for (int i = 0; i < 20000; ++i) random += static_cast<char>(0x94 + (rng() % 2));  // marker bytes double
  // The refusal must leave the archive holding only the earlier member, byte for byte.
  try {
    Append(a, "second", random, cmRLE);
    FAIL() << "expected EUnableToCompress";
  } catch (const EUnableToCompress& e) {
    EXPECT_EQ(e.Message(), "Could not compress data");
  }
  EXPECT_EQ(ReadWholeFile(archive_), before);
}

TEST_F(ArchiveTest, KeyLockRules) {
  const std::string text = std::string(2000, 'k') + "locked text";
  // Rows show the rules. An RLE member written under a non-zero key (kSystemKey or -77) opens only
  // with that same key. One written under key 0 opens with any key. A stored member opens under
  // any key, whatever key wrote it.
  struct Case {
    TCompressMethod method;
    int32_t write_key;
    int32_t read_key;
    const char* expect;  // "ok" or the exception class
  } cases[] = {
      {cmRLE, kSystemKey, kSystemKey, "ok"},
      {cmRLE, kSystemKey, 0, "EInvalidKey"},
      {cmRLE, kSystemKey, 12345, "EInvalidKey"},
      {cmRLE, 0, kSystemKey, "ok"},
      {cmRLE, 0, 0, "ok"},
      {cmRLE, -77, -77, "ok"},
      {cmRLE, -77, 0, "EInvalidKey"},
      {cmRLE, -77, 77, "EInvalidKey"},
      {cmNone, kSystemKey, 0, "ok"},
      {cmNone, kSystemKey, 999, "ok"},
      {cmNone, 0, kSystemKey, "ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kMethodIds[c.method]) + " " + std::to_string(c.write_key) + "->" +
                 std::to_string(c.read_key));
    DeleteFile(archive_);
    TArchiver w;
    w.Key = c.write_key;
    Append(w, "m", text, c.method);
    TArchiver r;
    r.Key = c.read_key;
    // got stays "ok" only when expansion returns, and only then does the content check inside the
    // try run.
    std::string got = "ok";
    try {
      EXPECT_EQ(Expand(r, "m"), text);
    } catch (const Exception& e) {
      // The exception's class name is compared with the row's expected name.
      got = e.ClassName();
    }
    EXPECT_EQ(got, c.expect);
  }
}

TEST_F(ArchiveTest, LockedMemberWithoutKeyFailsBeforeDecoding) {
  TArchiver w;
  w.Key = kSystemKey;
  Append(w, "m", std::string(100, 'a'), cmRLE);
  TArchiver r;
  bool decoded = false;
  // A progress report is taken as the sign that decoding began, so this shows the key is checked
  // before any data is decoded.
  r.OnShowProgress = [&](int32_t&) { decoded = true; };
  EXPECT_THROW(Expand(r, "m"), EInvalidKey);
  EXPECT_FALSE(decoded);
}

TEST_F(ArchiveTest, StoredMembersAreNeverScrambled) {
  TArchiver w;
  w.Key = kSystemKey;
  Append(w, "m", "plain bytes", cmNone);
  std::string bytes = ReadWholeFile(archive_);
  EXPECT_NE(bytes.find("plain bytes"), std::string::npos);
  // Under kSystemKey the stored text appears verbatim in the file. The RLE member's "tail"
  // letters, which RLE leaves as literals, do not.
  Append(w, "r", std::string(64, 'q') + "tail", cmRLE);
  EXPECT_EQ(ReadWholeFile(archive_).find("tail"), std::string::npos);
}

TEST_F(ArchiveTest, FlippedByteFailsTheChecksum) {
  for (int32_t key : {0, kSystemKey}) {
    DeleteFile(archive_);
    TArchiver a;
    a.Key = key;
    Append(a, "m", "abcabcabc" + std::string(50, 'z') + "end of text", cmRLE);
    std::string bytes = ReadWholeFile(archive_);
    // Flips the low bit of the third-last byte, which lies inside the member's 23 coded bytes.
    bytes[bytes.size() - 3] ^= 0x01;
    WriteWholeFile(archive_, bytes);
    // Unlocked, the damage shows as a bad checksum. Locked under kSystemKey, the same flip is
    // reported as EInvalidKey.
    if (key == 0) {
      try {
        Expand(a, "m");
        FAIL();
      } catch (const EBadChecksum& e) {
        EXPECT_EQ(e.Message(), "Bad checksum during expansion -- data may be invalid");
      }
    } else {
      EXPECT_THROW(Expand(a, "m"), EInvalidKey);
    }
  }
}

TEST_F(ArchiveTest, UnknownArchiveMethodId) {
  TArchiver a;
  Append(a, "m", "data", cmNone);
  std::string bytes = ReadWholeFile(archive_);
  // Bytes 5 to 7 of the archive header hold the method id, and XYZ is an id the archiver does not
  // know.
  bytes.replace(5, 3, "XYZ");
  WriteWholeFile(archive_, bytes);
  try {
    Expand(a, "m");
    FAIL();
  } catch (const EUnrecognizedCompressionMethod& e) {
    EXPECT_EQ(e.Message(), "Unrecognized compression method: \"XYZ\" in header");
  }
  std::string seen;
  // OnRecognize may accept an unknown id. The stored member then expands, and the handler receives
  // the id read from the header.
  a.OnRecognize = [&](const std::string& id, bool& ok) {
    seen = id;
    ok = true;
  };
  EXPECT_EQ(Expand(a, "m"), "data");
  EXPECT_EQ(seen, "XYZ");
}

// A method number without a decoder must not pass as an empty member: a
// flipped bit would otherwise turn a picture into an empty file.
TEST_F(ArchiveTest, UnknownMemberMethodIsRefused) {
  struct Case {
    const char* what;
    TCompressMethod written;
    int32_t key;
    uint8_t method;
    const char* id;
  } cases[] = {
      {"coded member, method 9", cmRLE, 0, 9, "9"},
      {"stored member under the key, method 5", cmNone, kSystemKey, 5, "5"},
      {"empty member, method 255", cmNone, 0, 255, "255"},
      {"custom without a handler", cmRLE, 0, cmCustom, "RLE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteFile(archive_);
    TArchiver a;
    a.Key = c.key;
    // The 255 case stores an empty member, so there is no data to decode, yet the refusal must
    // still come.
    Append(a, "m", std::string(c.method == 255 ? "" : "data"), c.written);
    std::string bytes = ReadWholeFile(archive_);
    // Byte 16 of the first member's header, which starts at byte 21, is its method number, and the
    // case's number replaces it.
    bytes[21 + 16] = static_cast<char>(c.method);
    WriteWholeFile(archive_, bytes);
    try {
      Expand(a, "m");
      ADD_FAILURE() << "expanded";
    } catch (const EUnrecognizedCompressionMethod& e) {
      // The message gives the number in decimal, except for cmCustom with no handlers, which gives
      // "RLE" instead.
      EXPECT_EQ(e.Message(), std::string("Unrecognized compression method: \"") + c.id + "\" in header");
    }
    std::string out = dir_ + "/out";
    ForceDirectories(out);
    a.SetTargetPath(out);
    // Expanding to files is refused the same way and writes no file named m.
    EXPECT_THROW(a.ExpandFiles(archive_, nullptr), EUnrecognizedCompressionMethod);
    EXPECT_FALSE(FileExists(out + "/m"));
  }
}

TEST_F(ArchiveTest, CustomMethodUsesTheEvents) {
  TArchiver a;
  a.Key = 5;
  // Inverts each byte and sums the plain bytes as the checksum. OnExpand must restore the bytes
  // and reach the same sum over them.
  a.OnCompress = [](TStream& dest, TStream& src, std::string& id, int32_t& size, int32_t& sum) {
    std::string s(static_cast<size_t>(src.Size() - src.Position()), '\0');
    src.ReadBuffer(s.data(), static_cast<int64_t>(s.size()));
    sum = 0;
    for (char& c : s) {
      sum += static_cast<unsigned char>(c);
      c = static_cast<char>(~c);
    }
    dest.WriteString(s);
    size = static_cast<int32_t>(s.size());
    id = "INV";
  };
  // n is the stored size; the fourth argument is not used here.
  a.OnExpand = [](TStream& dest, TStream& src, int32_t n, int32_t, const std::string& id, int32_t& sum) {
    EXPECT_EQ(id, "INV");
    std::string s(static_cast<size_t>(n), '\0');
    src.ReadBuffer(s.data(), n);
    sum = 0;
    for (char& c : s) {
      c = static_cast<char>(~c);
      sum += static_cast<unsigned char>(c);
    }
    dest.WriteString(s);
  };
  // Only the INV id is accepted, the one OnCompress wrote into header bytes 5 to 7.
  a.OnRecognize = [](const std::string& id, bool& ok) { ok = id == "INV"; };
  Append(a, "m", "custom coded", cmCustom);
  EXPECT_EQ(ReadWholeFile(archive_).substr(5, 3), "INV");
  EXPECT_EQ(Expand(a, "m"), "custom coded");
}

TEST_F(ArchiveTest, DuplicateNamesAreAppendedAndBothExpanded) {
  TArchiver a;
  a.Key = kSystemKey;
  Append(a, "\\Page.htm", "one;", cmNone);
  Append(a, "\\other", "x", cmNone);
  // Names that differ only in case are both kept as written; appending never replaces a member
  // here.
  Append(a, "\\page.HTM", "two", cmRLE);
  EXPECT_EQ(Names(), (std::vector<std::string>{"\\Page.htm", "\\other", "\\page.HTM"}));
  // Either spelling expands both members into one stream, in archive order: "one;" then "two".
  EXPECT_EQ(Expand(a, "\\PAGE.htm"), "one;two");
  // A name that no member has writes nothing and does not throw.
  EXPECT_EQ(Expand(a, "\\missing"), "");
}

TEST_F(ArchiveTest, EmptyMembersAtTheEndAreExpanded) {
  TArchiver a;
  Append(a, "full", "abc", cmNone);
  Append(a, "empty", "", cmNone);
  // Both members were stored, and the ratio expected for them is 100.
  EXPECT_EQ(a.Ratio(), 100);
  std::string out = dir_ + "/out";
  a.SetTargetPath(out);
  CreateDir(out);
  TStringList written;
  written.Add("empty");
  // The list names one member. On return it holds the one file written: the zero-byte member at
  // the archive's end is still created.
  a.ExpandFiles(archive_, &written);
  ASSERT_EQ(written.Count(), 1);
  EXPECT_TRUE(FileExists(out + "/empty"));
}

TEST_F(ArchiveTest, ExpandFilesUnderTargetPath) {
  TArchiver w;
  w.Key = kSystemKey;
  Append(w, "\\index.htm", "<p>home</p>", cmRLE);
  Append(w, "img\\logo.gif", "GIF89a", cmNone);
  Append(w, "\\skip.txt", "no", cmNone);
  std::string out = dir_ + "/out";
  TArchiver r;
  r.Key = kSystemKey;
  r.SetTargetPath(out);
  // SetTargetPath adds a trailing backslash. Paths returned in the list use backslashes, while the
  // files land in real subfolders.
  EXPECT_EQ(r.TargetPath(), out + "\\");
  r.MakeDirectories = true;
  TStringList list;
  // Names match without regard to case, and the returned path keeps the member's own spelling,
  // index.htm.
  list.Add("\\INDEX.HTM");
  list.Add("img\\logo.gif");
  r.ExpandFiles(archive_, &list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], out + "\\index.htm");
  EXPECT_EQ(ReadWholeFile(out + "/index.htm"), "<p>home</p>");
  EXPECT_EQ(ReadWholeFile(out + "/img/logo.gif"), "GIF89a");
  // skip.txt was not in the list, so it is not written.
  EXPECT_FALSE(FileExists(out + "/skip.txt"));
  // One name: the list receives the file written, or nothing.
  TStringList one;
  one.Add("\\skip.txt");
  r.ExpandFiles(archive_, &one);
  ASSERT_EQ(one.Count(), 1);
  EXPECT_EQ(one[0], out + "\\skip.txt");
  TStringList none;
  none.Add("\\absent");
  r.ExpandFiles(archive_, &none);
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(ArchiveTest, UnsafeMemberNamesNeverLeaveTargetPath) {
  TArchiver w;
  // Each name climbs with "..", carries a drive, has an empty or "." part, or ends in a separator.
  // All of them are dropped from the list.
  const char* names[] = {"..\\evil.txt", "a\\..\\..\\evil2.txt", "c:\\evil3.txt", ".\\x", "a\\\\b", "dir\\",
                         "/../evil4"};
  for (const char* n : names) Append(w, n, "bad", cmNone);
  // The name is built with its length so that the embedded NUL stays in it.
  Append(w, std::string("nul\0name", 8), "bad", cmNone);
  Append(w, "good.txt", "ok", cmNone);
  std::string out = dir_ + "/out/inner";
  ForceDirectories(out);
  TArchiver r;
  r.SetTargetPath(out);
  r.MakeDirectories = true;
  TStringList list;
  for (const char* n : names) list.Add(n);
  list.Add(std::string("nul\0name", 8));
  list.Add("good.txt");
  r.ExpandFiles(archive_, &list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], out + "\\good.txt");
  // Inside the test's folder only good.txt was written; the names that
  // climb or carry a drive would have landed in the test's folder or at the
  // top of the file system.
  std::string found;
  // find lists every file under the test folder except the archive, sorted, and only good.txt may
  // appear.
  RunCommand("find '" + dir_ + "' -type f ! -path '" + archive_ + "' | sort", &found);
  EXPECT_EQ(found, out + "/good.txt\n");
  for (const char* escaped : {"/evil.txt", "/evil2.txt", "/evil3.txt", "/evil4"}) EXPECT_FALSE(FileExists(escaped));
}

TEST_F(ArchiveTest, LeadingBackslashMeansTopOfTargetPath) {
  TArchiver w;
  // The leading backslash means the top of the target path, not the top of the file system.
  Append(w, "\\tmp\\leading.txt", "inside", cmNone);
  std::string out = dir_ + "/out";
  TArchiver r;
  r.SetTargetPath(out);
  r.MakeDirectories = true;
  r.ExpandFiles(archive_, nullptr);
  EXPECT_EQ(ReadWholeFile(out + "/tmp/leading.txt"), "inside");
  EXPECT_FALSE(FileExists("/tmp/leading.txt"));
}

TEST_F(ArchiveTest, OnCheckFileRenamesSkipsAndStops) {
  TArchiver w;
  for (const char* n : {"\\a\\one.txt", "\\b\\two.txt", "\\c\\three.txt"}) Append(w, n, n, cmNone);
  std::string out = dir_ + "/flat";
  CreateDir(out);
  TArchiver r;
  r.SetTargetPath(out);
  int calls = 0;
  // The first call moves the file into the flat folder by keeping only its file name. The second
  // answers "*", which stops expansion, so three.txt is never reached.
  r.OnCheckFile = [&](std::string& path, TCProcessMode mode) {
    EXPECT_EQ(mode, cpExpand);
    ++calls;
    if (calls == 2) path = "*";
    else path = r.TargetPath() + ExtractFileName(path);
  };
  TStringList list;
  for (const char* n : {"\\a\\one.txt", "\\b\\two.txt", "\\c\\three.txt"}) list.Add(n);
  r.ExpandFiles(archive_, &list);
  // The list keeps only the file written before the stop.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(ReadWholeFile(out + "/one.txt"), "\\a\\one.txt");
  EXPECT_FALSE(FileExists(out + "/two.txt"));
  EXPECT_FALSE(FileExists(out + "/three.txt"));
}

TEST_F(ArchiveTest, FailedExpansionLeavesTheOldFileAndNoTemporary) {
  TArchiver w;
  Append(w, "page.htm", std::string(3000, 'p') + "new", cmRLE);
  std::string bytes = ReadWholeFile(archive_);
  // Flips bit 0x20 of the last coded byte, so the member fails its checksum.
  bytes[bytes.size() - 1] ^= 0x20;
  WriteWholeFile(archive_, bytes);
  std::string out = dir_ + "/out";
  File("out/page.htm", "the good old page");
  TArchiver r;
  r.SetTargetPath(out);
  EXPECT_THROW(r.ExpandFiles(archive_, nullptr), EBadChecksum);
  EXPECT_EQ(ReadWholeFile(out + "/page.htm"), "the good old page");
  std::string listing;
  // ls -A also shows hidden files, so a leftover temporary file of any name would appear.
  RunCommand("ls -A '" + out + "'", &listing);
  EXPECT_EQ(listing, "page.htm\n");
}

TEST_F(ArchiveTest, ExpandedFilesKeepDateAndReadOnlyAttribute) {
  std::string src = File("src/ro.txt", "read only");
  // Both the access time and the modification time are set to one fixed second, and the file is
  // then made read-only.
  struct timespec ts[2] = {{1700000000, 0}, {1700000000, 0}};
  utimensat(AT_FDCWD, src.c_str(), ts, 0);
  chmod(src.c_str(), 0444);
  TArchiver a;
  // With the target path at the file's folder, the member is stored as "ro.txt".
  a.SetTargetPath(dir_ + "/src");
  TStringList files;
  files.Add(src);
  a.CompressFiles(archive_, files, cmNone);
  ASSERT_EQ(files.Count(), 1);
  EXPECT_EQ(files[0], "ro.txt");
  std::string out = dir_ + "/out";
  CreateDir(out);
  a.SetTargetPath(out);
  a.ExpandFiles(archive_, nullptr);
  struct stat st;
  ASSERT_EQ(stat((out + "/ro.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
  // The modification time must come back within two seconds of the one set.
  EXPECT_LE(std::abs(static_cast<long>(st.st_mtime - 1700000000)), 2);
}

// A damaged member is reported, never taken for the end of the archive;
// what came before it is still listed, expanded and written.
TEST_F(ArchiveTest, CorruptSizesAreReportedAfterWhatCameBefore) {
  TArchiver a;
  Append(a, "one", "first", cmNone);
  Append(a, "two", "second", cmNone);
  Append(a, "three", "third", cmNone);
  std::string good = ReadWholeFile(archive_);
  // The second member's header begins at byte 54. That is the 21-byte archive header, the first
  // member's 25-byte header, its name "one" (3 bytes) and its data "first" (5 bytes).
  size_t second = 21 + 25 + 3 + 5;
  // Offsets within a member header are 0 for the 2-byte name length, 8 for the original size and
  // 12 for the stored size. Cutting 2 bytes ends inside "third". Cutting 30 bytes removes its 5
  // data bytes, its 5-byte name and 20 of its 25 header bytes.
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
    size_t cut;  // bytes taken off the end, when not 0
  } cases[] = {
      {"negative compressed size", second + 12, -5, 0},
      {"negative original size", second + 8, -1, 0},
      {"data past the end", second + 12, 1 << 30, 0},
      {"name past the end", second, 0x7FFF, 0},
      {"cut in the last member's data", 0, 0, 2},
      {"cut in the last member's header", 0, 0, 5 + 5 + 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    if (c.cut > 0) {
      bytes.resize(bytes.size() - c.cut);
    } else if (c.offset == second) {
      // The name length is two bytes, low byte first, and 0x7FFF claims a name running past the
      // file's end.
      bytes[c.offset] = static_cast<char>(c.value & 0xFF);
      bytes[c.offset + 1] = static_cast<char>(c.value >> 8);
    } else {
      std::memcpy(&bytes[c.offset], &c.value, 4);
    }
    WriteWholeFile(archive_, bytes);
    EXPECT_THROW(Names(), ETruncatedArchive);
    TMemoryStream first;
    // The member before the damage is still delivered before the walk reports the damage.
    EXPECT_THROW(a.ExpandStreamFromArchive(archive_, first, "one"), ETruncatedArchive);
    EXPECT_EQ(first.ToString(), "first");
    std::string out = dir_ + "/out";
    // Clears the output folder so that files from the previous case cannot satisfy the checks.
    RunCommand("rm -rf '" + out + "'");
    ForceDirectories(out);
    a.SetTargetPath(out);
    EXPECT_THROW(a.ExpandFiles(archive_, nullptr), ETruncatedArchive);
    EXPECT_EQ(ReadWholeFile(out + "/one"), "first");
    EXPECT_FALSE(FileExists(out + "/three"));
    // Rebuilding the damaged archive fails and leaves it as it was, rather
    // than dropping the members after the damage.
    std::string added = File("added.txt", "new");
    // The rebuild must read the whole damaged archive, so it fails. The file stays as the damaged
    // bytes and no book.$$$ remains.
    EXPECT_THROW(CompressOne(a, added, cmNone), ETruncatedArchive);
    EXPECT_EQ(ReadWholeFile(archive_), bytes);
    EXPECT_FALSE(FileExists(ChangeFileExt(archive_, ".$$$")));
  }
}

// Zeros after an archive's last member (a file padded, or overwritten)
// read as members without a name: damage, named with where it begins, never
// millions of members. No member without a name is written either. A
// reader after one member's bytes stops where the members walked hold the
// archive's total, before the zeros.
TEST_F(ArchiveTest, ZerosAfterTheLastMemberAreDamageNotMembers) {
  TArchiver a;
  a.Key = kSystemKey;
  Append(a, "one", "first", cmNone);
  Append(a, "config.ttt", std::string(300, 'c'), cmLZH);
  const std::string good = ReadWholeFile(archive_);
  // A member with an empty name is refused, and the archive is left unchanged.
  EXPECT_THROW(Append(a, "", "nameless", cmNone), Exception);
  EXPECT_EQ(ReadWholeFile(archive_), good);

  // Appends zero bytes the size of 4000 member headers after the last member.
  WriteWholeFile(archive_, good + std::string(kMemberHeaderSize * 4000, '\0'));
  try {
    Names();
    ADD_FAILURE() << "listed";
  } catch (const ETruncatedArchive& e) {
    // The message gives the byte where the zeros begin, which is the intact archive's size.
    EXPECT_EQ(e.Message(),
              "Truncated or damaged archive: the member at byte " + std::to_string(good.size()) + " has no name");
  }
  // The header's total is 5 + 300 = 305, reached after config.ttt, so finding config.ttt stops
  // before the zeros.
  EXPECT_EQ(Expand(a, "config.ttt"), std::string(300, 'c'));
  // An absent name is refused as damage, not answered with empty output.
  EXPECT_THROW(Expand(a, "missing"), ETruncatedArchive);
  const std::string out = dir_ + "/out";
  ForceDirectories(out);
  a.SetTargetPath(out);
  EXPECT_THROW(a.ExpandFiles(archive_, nullptr), ETruncatedArchive);
  EXPECT_EQ(ReadWholeFile(out + "/one"), "first");
}

// A walk reads at most the archiver's MaxMembers members, far more than a
// real publication has: an archive of more, however tiny they are, is
// refused by every reader as its walk reaches the one after them, not
// walked to its end.
TEST_F(ArchiveTest, AWalkReadsNoMoreThanMaxMembers) {
  TArchiver a;
  // TinyMembersArchive(n) gives an archive of n members; exactly kMaxArchiveMembers is still
  // listed in full.
  TMemoryStream full(TinyMembersArchive(kMaxArchiveMembers));
  TStringList listed(true);
  a.ScanArchiveStream(full, listed);
  EXPECT_EQ(listed.Count(), kMaxArchiveMembers);
  TMemoryStream more(TinyMembersArchive(kMaxArchiveMembers + 1));
  TStringList refused(true);
  try {
    a.ScanArchiveStream(more, refused);
    ADD_FAILURE() << "listed";
  } catch (const ETooManyMembers& e) {
    EXPECT_EQ(e.Message(), "Too many members in archive: more than " + std::to_string(kMaxArchiveMembers));
  }

  // Every reader, with the bound lowered to 4.
  const std::string out = dir_ + "/out";
  const struct {
    const char* what;
    std::function<void(TArchiver&)> read;
  } readers[] = {
      {"listing",
       [&](TArchiver& r) {
         TStringList l(true);
         r.ScanArchiveFile(archive_, l);
       }},
      {"one member",
       [&](TArchiver& r) {
         TMemoryStream m;
         r.ExpandStreamFromArchive(archive_, m, "z");
       }},
      {"files",
       [&](TArchiver& r) {
         r.SetTargetPath(out);
         r.MakeDirectories = true;
         r.ExpandFiles(archive_, nullptr);
       }},
      {"rebuild",
       [&](TArchiver& r) {
         // A new "a" replaces the old one: the rebuilt archive has as many members.
         TStringList replaced;
         replaced.Add(File("a", "new"));
         r.SetTargetPath(dir_);
         r.CompressFiles(archive_, replaced, cmNone);
       }},
  };
  // With MaxMembers at 4, four members pass every reader. A fifth makes each reader throw
  // ETooManyMembers and leaves the archive file untouched.
  for (int members : {4, 5}) {
    for (const auto& reader : readers) {
      SCOPED_TRACE(std::string(reader.what) + ", " + std::to_string(members) + " members");
      WriteWholeFile(archive_, TinyMembersArchive(members));
      TArchiver r;
      r.MaxMembers = 4;
      if (members == 4) {
        EXPECT_NO_THROW(reader.read(r));
      } else {
        EXPECT_THROW(reader.read(r), ETooManyMembers);
        EXPECT_EQ(ReadWholeFile(archive_), TinyMembersArchive(members));
      }
    }
  }
}

// Nor is an archive of more members written: compressing files and
// rebuilding refuse before the archive changes.
TEST_F(ArchiveTest, NoMoreThanMaxMembersAreWritten) {
  TArchiver a;
  // With a bound of 2, writing three new members is refused before any archive exists. Adding one
  // to an archive of two is also refused, leaving the archive unchanged and no temporary file.
  a.MaxMembers = 2;
  a.SetTargetPath(dir_);
  TStringList three;
  for (const char* n : {"x", "y", "z"}) three.Add(File(n, n));
  EXPECT_THROW(a.CompressFiles(archive_, three, cmNone), ETooManyMembers);
  EXPECT_FALSE(FileExists(archive_));
  WriteWholeFile(archive_, TinyMembersArchive(2));
  TStringList added;
  added.Add(File("x", "x"));
  EXPECT_THROW(a.CompressFiles(archive_, added, cmNone), ETooManyMembers);
  EXPECT_EQ(ReadWholeFile(archive_), TinyMembersArchive(2));
  EXPECT_FALSE(FileExists(ChangeFileExt(archive_, ".$$$")));
}

TEST_F(ArchiveTest, StoredMemberNeedsMatchingSizes) {
  TArchiver a;
  Append(a, "m", "stored!", cmNone);
  std::string bytes = ReadWholeFile(archive_);
  bytes[21 + 8] = 3;  // OriginalSize 3, CompressedSize 7
  WriteWholeFile(archive_, bytes);
  // A stored member whose two sizes differ is reported as a bad checksum, not expanded.
  EXPECT_THROW(Expand(a, "m"), EBadChecksum);
}

TEST_F(ArchiveTest, ShortExistingFileIsNotAnArchive) {
  for (int n : {1, 20}) {
    // 1 and 20 bytes are both below the 21-byte header, and the file must stay untouched after the
    // refusal.
    WriteWholeFile(archive_, std::string(static_cast<size_t>(n), 'x'));
    TArchiver a;
    EXPECT_THROW(Append(a, "m", "data", cmNone), EInvalidHeader) << n;
    EXPECT_EQ(ReadWholeFile(archive_), std::string(static_cast<size_t>(n), 'x'));
  }
  WriteWholeFile(archive_, std::string(30, 'x'));
  TArchiver a;
  EXPECT_THROW(Append(a, "m", "data", cmNone), EInvalidHeader);
  // This 21-byte header has 2 at byte 12, where the layout test's new archive has 1, so it is
  // refused as the wrong archive type.
  WriteWholeFile(archive_, "ZKRA\x1aNON" + std::string(4, '\0') + "\x02" + std::string(8, '\0'));
  EXPECT_THROW(Append(a, "m", "data", cmNone), EInvalidHeaderArchiveType);
}

TEST_F(ArchiveTest, CancelledWriteLeavesTheArchiveAsItWas) {
  TArchiver a;
  a.Key = kSystemKey;
  Append(a, "first", "kept", cmNone);
  std::string before = ReadWholeFile(archive_);
  // Setting the progress value to -1 cancels the write.
  a.OnShowProgress = [](int32_t& p) { p = -1; };
  EXPECT_THROW(Append(a, "second", std::string(50000, 'a'), cmRLE), ECompressionCancelled);
  EXPECT_EQ(ReadWholeFile(archive_), before);
  // With no existing archive, a cancelled write leaves no file behind.
  DeleteFile(archive_);
  EXPECT_THROW(Append(a, "second", std::string(50000, 'a'), cmRLE), ECompressionCancelled);
  EXPECT_FALSE(FileExists(archive_));
}

TEST_F(ArchiveTest, FullDiskLeavesTheArchiveAsItWas) {
  TArchiver a;
  Append(a, "first", "kept", cmNone);
  std::string before = ReadWholeFile(archive_);
  // A file-size limit makes writes past 64 KB fail as on a full disk.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit lim = old;
  lim.rlim_cur = 64 * 1024;
  // SIGXFSZ is ignored so that the write past the limit fails with an error instead of ending the
  // test process.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &lim);
  std::string msg;
  try {
    Append(a, "big", std::string(200000, 'b'), cmNone);
  } catch (const EInsufficientDiskSpace& e) {
    msg = e.Message();
  }
  // The limit and the handler are restored before any check, so later writes are not cut off.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
  // msg stays empty unless EInsufficientDiskSpace was thrown, and an empty msg fails this check.
  EXPECT_EQ(msg, "Disk protected or full during compression");
  EXPECT_EQ(ReadWholeFile(archive_), before);
}

TEST_F(ArchiveTest, CompressFilesStoresNamesRelativeToTargetPath) {
  std::string a_gif = File("pub/img/a.gif", "GIF89a...");
  std::string b_htm = File("x/b.htm", "<p>b</p>");
  TArchiver a;
  // A file under the target path is stored by its relative name. One outside it keeps its full
  // path without the drive, starting with a backslash. A missing file is dropped from the list.
  a.SetTargetPath(StoredPath(dir_ + "/pub/"));
  TStringList list;
  list.Add(StoredPath(a_gif));
  list.Add(StoredPath(b_htm));
  list.Add(StoredPath(dir_ + "/missing.htm"));
  a.CompressFiles(archive_, list, cmNone);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "img\\a.gif");
  EXPECT_EQ(list[1], TArchiver::StripDrive(StoredPath(b_htm)));
  EXPECT_EQ(list[1].substr(0, 1), "\\");
  EXPECT_EQ(Names(), (std::vector<std::string>{"img\\a.gif", list[1]}));
  // With ExceptionOnFileError set, the missing file throws EFOpenError instead, and no archive is
  // created.
  a.ExceptionOnFileError = true;
  TStringList missing;
  missing.Add(dir_ + "/missing.htm");
  EXPECT_THROW(a.CompressFiles(dir_ + "/other.htz", missing, cmNone), EFOpenError);
  EXPECT_FALSE(FileExists(dir_ + "/other.htz"));
}

TEST_F(ArchiveTest, OnCheckFileStopsCompressing) {
  std::string f1 = File("1.txt", "one"), f2 = File("2.txt", "two"), f3 = File("3.txt", "three");
  TArchiver a;
  a.SetTargetPath(dir_);
  int calls = 0;
  a.OnCheckFile = [&](std::string& p, TCProcessMode mode) {
    EXPECT_EQ(mode, cpCompress);
    // The second file answers "*", which stops compressing. The list then holds the first file's
    // stored name, drops the second, and keeps the third's path as given.
    if (++calls == 2) p = "*";
  };
  TStringList list;
  for (const auto& f : {f1, f2, f3}) list.Add(f);
  a.CompressFiles(archive_, list, cmNone);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "1.txt");
  EXPECT_EQ(list[1], f3);
  EXPECT_EQ(Names(), std::vector<std::string>{"1.txt"});
}

TEST_F(ArchiveTest, RebuildPutsNewMembersFirstAndKeepsTheRest) {
  std::string p1 = File("pub/one.htm", "one v1"), p2 = File("pub/two.htm", "two"), p3 = File("pub/three.htm", "3");
  TArchiver a;
  a.Key = kSystemKey;
  a.SetTargetPath(dir_ + "/pub");
  // Each CompressOne rebuilds the archive with the new member first, so adding one, two, three
  // lists three first.
  for (const auto& p : {p1, p2, p3}) CompressOne(a, p, cmRLE);
  EXPECT_EQ(Names(), (std::vector<std::string>{"three.htm", "two.htm", "one.htm"}));
  WriteWholeFile(p2, "two v2, longer");
  // Replacing two.htm moves it to the front and leaves the others in their order.
  EXPECT_EQ(CompressOne(a, p2, cmNone), "two.htm");
  EXPECT_EQ(Names(), (std::vector<std::string>{"two.htm", "three.htm", "one.htm"}));
  EXPECT_EQ(Expand(a, "two.htm"), "two v2, longer");
  EXPECT_EQ(Expand(a, "one.htm"), "one v1");
  EXPECT_FALSE(FileExists(dir_ + "/book.$$$"));
  // The header's total counts every member once.
  TMemoryStream m;
  m.LoadFromFile(archive_);
  int32_t total;
  // Bytes 8 to 11 of the archive header hold the total of original sizes.
  std::memcpy(&total, m.Memory() + 8, 4);
  // 6 ("one v1") + 14 ("two v2, longer") + 1 ("3") = 21: the replaced two.htm counts only its new
  // size.
  EXPECT_EQ(total, 6 + 14 + 1);
}

TEST_F(ArchiveTest, RebuildRefusesSomethingThatIsNotAnArchive) {
  WriteWholeFile(archive_, "this is not an archive at all, just text");
  std::string p = File("a.txt", "a");
  TArchiver a;
  EXPECT_THROW(CompressOne(a, p, cmNone), EInvalidHeader);
  EXPECT_EQ(ReadWholeFile(archive_), "this is not an archive at all, just text");
  EXPECT_FALSE(FileExists(dir_ + "/book.$$$"));
}

TEST_F(ArchiveTest, FailedRebuildLeavesOldArchiveAndNoTemporary) {
  std::string p1 = File("a.txt", "aaa");
  TArchiver a;
  a.Key = kSystemKey;
  CompressOne(a, p1, cmNone);
  std::string before = ReadWholeFile(archive_);
  std::string random;
  std::mt19937 rng(5);
  // Each of the 5000 bytes 0x94 becomes 94 00 under RLE, giving 10000 bytes, so the member cannot
  // be stored and the rebuild fails.
  for (int i = 0; i < 5000; ++i) random += static_cast<char>(0x94);
  std::string p2 = File("b.bin", random);
  EXPECT_THROW(CompressOne(a, p2, cmRLE), EUnableToCompress);
  EXPECT_EQ(ReadWholeFile(archive_), before);
  EXPECT_FALSE(FileExists(dir_ + "/book.$$$"));
}

TEST_F(ArchiveTest, FreeSpaceCountsTheFileBeingReplaced) {
  TArchiver a;
  // Without CheckSpaceBeforeExpand, the free space is reported as CoderRun::kMaxInt.
  EXPECT_EQ(a.FreeSpaceFor(dir_ + "/x"), CoderRun::kMaxInt);
  a.CheckSpaceBeforeExpand = true;
  std::string big = File("big.bin", std::string(1 << 20, 'b'));
  // Replacing an existing 1 MiB file counts that file's size, so the space is at least 1 MiB.
  EXPECT_GE(a.FreeSpaceFor(big), 1 << 20);
  EXPECT_GT(a.FreeSpaceFor(dir_ + "/new.bin"), 0);
}

TEST(PercentOf, SmallAndLargeDivisors) {
  EXPECT_EQ(PercentOf(50, 200), 25);
  // 1 of 3 gives 33, rounded down.
  EXPECT_EQ(PercentOf(1, 3), 33);
  EXPECT_EQ(PercentOf(150000, 300000), 50);
  // A zero divisor gives 0 rather than failing.
  EXPECT_EQ(PercentOf(1000, 0), 0);
}

}  // namespace
