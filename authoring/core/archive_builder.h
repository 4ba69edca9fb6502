// TArchiveBuilder: writes a new archive into a stream in one pass, member
// after member, with the archive component's member writer. The archive is
// the same, byte for byte, as one built by appending the same members to a
// new archive file one call at a time: the header's method id is that of the
// last member and its total the sum of the members' original sizes.
//
// A member whose coded form would be larger than its plain form (the coder
// gives up with EUnableToCompress) is stored with method 0 instead.
//
// With more than one thread, members to be coded are coded on a pool of
// threads, each into memory of its own with an archiver of its own (the
// same key), and written to the stream in the order they were added, by the
// thread that adds them: the archive is the same, byte for byte, whatever
// the number of threads.
//
// What the builder holds in memory is bounded by bytes, whatever the size
// of a member or of the archive: a member is coded into memory only when its
// plain size is at most MaxMemberInMemory, and the members waiting in
// memory (their coded bytes, and the copies of streams added) take at most
// MaxPendingBytes; an Add that finds the bound reached writes out the oldest
// member first. A larger member, and a stored one, is read from its source
// and written straight into the archive when its turn comes, by the thread
// that adds (as the one-thread builder writes every member).
//
// A failure of a member (it cannot be read, or written) is raised by the Add
// or Finish that writes it; a builder dropped before Finish (an error, or
// Cancel between members) stops its coders at their next block of input.
// The archiver's progress event is called only for members written by the
// thread that adds. The stop test, when given, is asked before each block
// of a member's input is read, on whatever thread reads it: when it answers
// true the member stops, and the Add or Finish that meets it raises
// ECompressionCancelled.
//
// An archive holds at most the archiver's MaxMembers members, as many as a
// reader walks: an Add past them raises ETooManyMembers before anything of
// that member is written.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "platform/core/stream.h"
#include "platform/core/work_pool.h"

class TArchiveBuilder {
 public:
  // Writes a placeholder archive header at dest's position.
  TArchiveBuilder(TArchiver& archiver, TStream& dest, int threads = 1, std::function<bool()> stop = nullptr);
  // Stops the coders of members not yet written.
  ~TArchiveBuilder();
  TArchiveBuilder(const TArchiveBuilder&) = delete;
  TArchiveBuilder& operator=(const TArchiveBuilder&) = delete;

  // The bounds of what waits in memory (set before the first Add).
  int64_t MaxMemberInMemory = int64_t{16} << 20;
  int64_t MaxPendingBytes = int64_t{64} << 20;

  // Appends the rest of source as a member with date and attributes 0; the
  // source is read before the call returns (copied when it is coded into
  // memory, else written at once, after the members waiting).
  void AddStream(TStream& source, TCompressMethod method, const std::string& name);
  // Appends the rest of a source the builder takes over, with the date and
  // attributes given (0 for a member made from a stream); it is read when
  // the member is coded or written.
  void AddSource(std::unique_ptr<TStream> source, TCompressMethod method, const std::string& name,
                 int32_t date = 0, uint16_t attributes = 0);
  // AddSource for an open file, with its date and attributes.
  void AddFile(std::unique_ptr<THandleStream> file, TCompressMethod method, const std::string& name);
  // Writes the members still waiting and the final archive header; dest is
  // left at its end.
  void Finish();

  // Member names in archive order.
  const std::vector<std::string>& Names() const { return names_; }

 private:
  struct TJob;
  struct TPending {
    std::shared_ptr<TJob> job;          // coded on a worker
    std::unique_ptr<TStream> source;    // or written from here at its turn
    TCompressMethod method = cmNone;
    std::string name;
    int32_t date = 0;
    uint16_t attributes = 0;
  };

  // Notes a member's name and its bytes (the rest of source) in the total;
  // ETooManyMembers past the archiver's MaxMembers.
  int64_t Count(const std::string& name, TStream& source);
  // Whether a member of size plain bytes with method is coded into memory.
  bool CodedInMemory(TCompressMethod method, int64_t size) const;
  // A counted member of size plain bytes, coded on the pool or written from
  // here at its turn; memory is what its source holds in memory.
  void Queue(TPending entry, int64_t size, int64_t memory);
  // Writes the oldest waiting member, waiting for its coder when wait is set;
  // false when there is none, or it is not coded yet and wait is not set.
  bool WriteOldest(bool wait);
  // Writes the rest of source from this thread as a member.
  void WriteHere(TStream& source, TCompressMethod method, const std::string& name, int32_t date,
                 uint16_t attributes);
  // Whether the members stop: the builder is dropped, or the stop test says so.
  std::function<bool()> Stopped() const;

  TArchiver& archiver_;
  TStream& dest_;
  int64_t start_;
  std::string id_;
  int32_t total_ = 0;
  std::vector<std::string> names_;

  std::deque<TPending> pending_;
  int64_t pending_bytes_ = 0;      // memory held by the members waiting
  std::atomic<bool> stop_{false};  // the builder is dropped
  std::function<bool()> stop_test_;
  std::unique_ptr<TWorkPool> pool_;  // none with one thread; the last member, so it ends first
};
