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
// the number of threads. Stored members from files are copied when their
// turn comes. Only a bounded number of members and bytes wait at once; an
// Add that finds the bound reached writes out the oldest member first. A
// failure of a member (it cannot be read, or written) is raised by the Add
// or Finish that writes it; a builder dropped before Finish (an error, or
// Cancel between members) stops its coders at their next block of input.
// The archiver's progress event is called only by the one-thread builder.
//
// An archive holds at most the archiver's MaxMembers members, as many as a
// reader walks: an Add past them raises ETooManyMembers before anything of
// that member is written.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "platform/core/stream.h"
#include "platform/core/work_pool.h"

class TArchiveBuilder {
 public:
  // Writes a placeholder archive header at dest's position.
  TArchiveBuilder(TArchiver& archiver, TStream& dest, int threads = 1);
  // Stops the coders of members not yet written.
  ~TArchiveBuilder();
  TArchiveBuilder(const TArchiveBuilder&) = delete;
  TArchiveBuilder& operator=(const TArchiveBuilder&) = delete;

  // Appends the rest of source as a member with date and attributes 0.
  void AddStream(TStream& source, TCompressMethod method, const std::string& name);
  // Appends a file with its date and attributes.
  void AddFile(const std::string& path, TCompressMethod method, const std::string& name);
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
  // A member for the pool: coded there, or stored from here at its turn.
  void Queue(std::unique_ptr<TStream> source, TCompressMethod method, const std::string& name, int32_t date,
             uint16_t attributes);
  // Writes the oldest waiting member, waiting for its coder when wait is set;
  // false when there is none, or it is not coded yet and wait is not set.
  bool WriteOldest(bool wait);

  TArchiver& archiver_;
  TStream& dest_;
  int64_t start_;
  std::string id_;
  int32_t total_ = 0;
  std::vector<std::string> names_;

  std::deque<TPending> pending_;
  int64_t pending_bytes_ = 0;  // plain bytes of the members being coded
  std::atomic<bool> stop_{false};
  std::unique_ptr<TWorkPool> pool_;  // none with one thread; the last member, so it ends first
};
