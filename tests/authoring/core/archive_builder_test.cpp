// The one-pass archive writer on one thread and on several: the same bytes
// whatever the number of threads, members failing where their turn comes,
// and a builder dropped part way that stops its coders.
#include "authoring/core/archive_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "archive/member_walk.h"
#include "test_support.h"
#include "tests/support/test_rng.h"

using namespace authtest;

namespace {

// Text of n bytes over a small vocabulary: it codes to about a third.
std::string Text(size_t n, uint64_t seed) {
  static const char* words[] = {"garden ", "spring ", "<p>", "</p>\r\n", "roses ", "the ", "and ", "<b>bloom</b> "};
  Rng rng(seed);
  std::string s;
  while (s.size() < n) s += words[rng.Below(8)];
  s.resize(n);
  return s;
}

// Bytes that do not code smaller: stored instead.
std::string Noise(size_t n, uint64_t seed) {
  Rng rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng.Next());
  return s;
}

struct Input {
  std::string name;
  std::string bytes;
  TCompressMethod method;
  bool file;  // added from a file (with its date) rather than a stream
};

// Members of every kind, in an order that mixes them.
std::vector<Input> Inputs(const std::string& dir) {
  std::vector<Input> in;
  for (int i = 0; i < 30; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0: in.push_back({"\\pub\\page" + n + ".htm", Text(20000 + 3000 * i, i), cmLZH, false}); break;
      case 1: in.push_back({"\\pub\\noise" + n + ".txt", Noise(5000 + 100 * i, i), cmLZH, true}); break;
      case 2: in.push_back({"\\pub\\pic" + n + ".jpg", Noise(7000, i), cmNone, true}); break;
      case 3: in.push_back({"\\pub\\empty" + n + ".htm", "", cmLZH, false}); break;
      default: in.push_back({"\\pub\\art" + n + ".bmp", Text(9000, i), cmLZH, true}); break;
    }
  }
  for (const Input& i : in)
    if (i.file) WriteFile(dir + i.name.substr(5), i.bytes);
  return in;
}

// Members past 40,000 bytes are coded straight into the archive, and at
// most 100,000 bytes wait in memory: every path a member can take.
std::string Build(const std::string& dir, const std::vector<Input>& inputs, int threads) {
  TArchiver archiver;
  archiver.Key = kSystemKey;
  TMemoryStream out;
  TArchiveBuilder builder(archiver, out, threads);
  builder.MaxMemberInMemory = 40000;
  builder.MaxPendingBytes = 100000;
  for (const Input& i : inputs) {
    if (i.file) {
      builder.AddFile(std::make_unique<TFileStream>(dir + i.name.substr(5), fmOpenRead), i.method, i.name);
    } else {
      TMemoryStream s(i.bytes);
      builder.AddStream(s, i.method, i.name);
    }
  }
  builder.Finish();
  return out.ToString();
}

// A stream that fails: reading past fail_at bytes, or writing past them.
class TFailingStream : public TMemoryStream {
 public:
  TFailingStream(std::string bytes, int64_t fail_at) : TMemoryStream(std::move(bytes)), fail_at_(fail_at) {}
  int64_t Read(void* buffer, int64_t count) override {
    if (Position() + count > fail_at_) throw EReadError("Stream read error");
    return TMemoryStream::Read(buffer, count);
  }
  int64_t Write(const void* buffer, int64_t count) override {
    if (Position() + count > fail_at_) return 0;
    return TMemoryStream::Write(buffer, count);
  }

 private:
  int64_t fail_at_;
};

}  // namespace

TEST(ArchiveBuilder, TheSameBytesOnAnyNumberOfThreads) {
  TempDir dir;
  const std::vector<Input> inputs = Inputs(dir.Path());
  const std::string one = Build(dir.Path(), inputs, 1);
  for (int threads : {2, 3, 8, 16}) {
    SCOPED_TRACE(threads);
    const std::string many = Build(dir.Path(), inputs, threads);
    EXPECT_EQ(many.size(), one.size());
    EXPECT_TRUE(many == one) << "the archives differ";
  }

  // And it reads back: every member, in order, stored where coding would
  // not make it smaller.
  TMemoryStream archive(one);
  TArchiver reader;
  reader.Key = kSystemKey;
  TMemberWalk walk(reader, archive);
  for (const Input& i : inputs) {
    SCOPED_TRACE(i.name);
    ASSERT_TRUE(walk.Next());
    EXPECT_EQ(walk.Name(), i.name);
    EXPECT_EQ(walk.Header().Method, i.name.find("noise") != std::string::npos ? cmNone : i.method);
    TMemoryStream bytes;
    walk.Expand(bytes);
    EXPECT_TRUE(bytes.ToString() == i.bytes);
  }
  EXPECT_FALSE(walk.Next());
}

TEST(ArchiveBuilder, AFailureIsRaisedAtItsMembersTurnAndStopsTheArchive) {
  TempDir dir;
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    {
      // A member whose source cannot be read, among members that can.
      TArchiver archiver;
      archiver.Key = kSystemKey;
      TMemoryStream out;
      bool raised = false;
      try {
        TArchiveBuilder builder(archiver, out, threads);
        for (int i = 0; i < 12; ++i) {
          TFailingStream s(Text(30000, i), i == 5 ? 10000 : 1 << 30);
          builder.AddStream(s, cmLZH, "m" + std::to_string(i));
        }
        builder.Finish();
      } catch (const EReadError&) {
        raised = true;
      }
      EXPECT_TRUE(raised);
      // What went into the archive before it are whole members, in order
      // (the one thread leaves a part of the failed member after them).
      TMemoryStream archive(out.ToString());
      archive.SetPosition(kArchiveHeaderSize);
      TArchiver reader;
      reader.Key = kSystemKey;
      TMemberWalk walk(reader, archive, TCompressHeader::New("LZH", kSystemKey));
      int whole = 0;
      while (walk.Next() && walk.Name() != "m5") {
        ASSERT_EQ(walk.Name(), "m" + std::to_string(whole));
        TMemoryStream bytes;
        walk.Expand(bytes);
        EXPECT_TRUE(bytes.ToString() == Text(30000, whole));
        ++whole;
      }
      EXPECT_LE(whole, 5);
    }
    {
      // A full disk: the write fails and is raised, whichever member it hits.
      TArchiver archiver;
      archiver.Key = kSystemKey;
      TFailingStream out("", 100000);
      bool raised = false;
      try {
        TArchiveBuilder builder(archiver, out, threads);
        for (int i = 0; i < 12; ++i) {
          TMemoryStream s(Noise(20000, i));
          builder.AddStream(s, cmLZH, "m" + std::to_string(i));
        }
        builder.Finish();
      } catch (const EWriteError&) {
        raised = true;
      }
      EXPECT_TRUE(raised);
    }
  }
}

// A destination that notes the largest piece written to it at once.
class TPieceStream : public TMemoryStream {
 public:
  int64_t largest = 0;
  int64_t Write(const void* buffer, int64_t count) override {
    largest = std::max(largest, count);
    return TMemoryStream::Write(buffer, count);
  }
};

// What the builder holds does not grow with a member's size: a member larger
// than it codes into memory, from a file or from a stream, goes into the
// archive a block at a time, on any number of threads.
TEST(ArchiveBuilder, ALargeMemberGoesIntoTheArchiveABlockAtATime) {
  TempDir dir;
  const std::string text = Text(3 << 19, 11), noise = Noise(1 << 20, 12);
  WriteFile(dir.Path() + "big.bmp", text);
  for (int threads : {1, 4}) {
    for (bool from_file : {true, false}) {
      SCOPED_TRACE(std::to_string(threads) + (from_file ? " threads, from a file" : " threads, from a stream"));
      TArchiver archiver;
      archiver.Key = kSystemKey;
      TPieceStream out;
      {
        TArchiveBuilder builder(archiver, out, threads);
        builder.MaxMemberInMemory = 1 << 19;
        if (from_file) {
          builder.AddFile(std::make_unique<TFileStream>(dir.Path() + "big.bmp", fmOpenRead), cmLZH, "big.bmp");
        } else {
          TMemoryStream source(text);
          builder.AddStream(source, cmLZH, "big.bmp");
        }
        TMemoryStream stored(noise);  // coding makes it grow: stored
        builder.AddStream(stored, cmLZH, "noise.bin");
        builder.Finish();
      }
      EXPECT_LE(out.largest, 65536);
      TMemoryStream archive(out.ToString());
      TArchiver reader;
      reader.Key = kSystemKey;
      TMemberWalk walk(reader, archive);
      for (const std::string* bytes : {&text, &noise}) {
        ASSERT_TRUE(walk.Next());
        TMemoryStream expanded;
        walk.Expand(expanded);
        EXPECT_TRUE(expanded.ToString() == *bytes);
      }
    }
  }
}

// An archive holds at most the archiver's MaxMembers members, as many as a
// walk reads: the member after them is refused before anything of it is
// written, and the members before it still make a whole archive.
TEST(ArchiveBuilder, NoMoreMembersThanAWalkReads) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    TArchiver archiver;
    archiver.Key = kSystemKey;
    archiver.MaxMembers = 3;
    TMemoryStream out;
    TArchiveBuilder builder(archiver, out, threads);
    for (int i = 0; i < 3; ++i) {
      TMemoryStream page(Text(1000, i));
      builder.AddStream(page, cmLZH, "m" + std::to_string(i));
    }
    TMemoryStream fourth(Text(1000, 3));
    EXPECT_THROW(builder.AddStream(fourth, cmLZH, "m3"), ETooManyMembers);
    builder.Finish();
    TMemoryStream archive(out.ToString());
    TStringList listed(true);
    archiver.ScanArchiveStream(archive, listed);
    EXPECT_EQ(listed.Count(), 3);
  }
}

// A builder dropped with members still coding (an error elsewhere, or
// Cancel between members) stops its coders and returns.
TEST(ArchiveBuilder, ADroppedBuilderStopsItsCoders) {
  TArchiver archiver;
  archiver.Key = kSystemKey;
  TMemoryStream out;
  {
    TArchiveBuilder builder(archiver, out, 4);
    const std::string page = Text(3 << 20, 7);
    for (int i = 0; i < 12; ++i) {
      TMemoryStream s(page);
      builder.AddStream(s, cmLZH, "big" + std::to_string(i));
    }
  }
  // What was written in turn are whole members.
  TMemoryStream archive(out.ToString());
  archive.SetPosition(kArchiveHeaderSize);
  TArchiver reader;
  reader.Key = kSystemKey;
  TMemberWalk walk(reader, archive, TCompressHeader::New("LZH", kSystemKey));
  while (walk.Next()) {
    TMemoryStream bytes;
    walk.Expand(bytes);
    EXPECT_EQ(bytes.Size(), 3 << 20);
  }
}
