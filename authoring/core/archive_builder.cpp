#include "authoring/core/archive_builder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <future>
#include <utility>

#include "platform/core/file_info.h"

namespace {

// At most this many plain bytes wait for their coders at once (one member
// larger than that waits alone).
constexpr int64_t kMaxPendingBytes = int64_t{64} << 20;
// At most this many members wait per thread.
constexpr size_t kPendingPerThread = 4;

// Writes the rest of source into dest as one member, stored instead when
// coding would make it grow; the method id of what was written.
std::string WriteMemberOrStore(TArchiver& archiver, TStream& dest, TStream& source, TCompressMethod method,
                               const std::string& name, int32_t date, uint16_t attributes) {
  const int64_t member_at = dest.Position();
  const int64_t source_at = source.Position();
  std::string id = kMethodIds[method];
  TCompressFileHeader header;
  header.DateTime = date;
  header.Attributes = attributes;
  try {
    archiver.WriteMember(dest, source, method, id, header, name);
  } catch (const EUnableToCompress&) {
    // Coding would make the member grow: store it as it is.
    dest.SetSize(member_at);
    dest.SetPosition(member_at);
    source.SetPosition(source_at);
    id = kMethodIds[cmNone];
    header = TCompressFileHeader();
    header.DateTime = date;
    header.Attributes = attributes;
    archiver.WriteMember(dest, source, cmNone, id, header, name);
  }
  return id;
}

}  // namespace

// One member coded on a worker: its input, and the member's bytes as they
// go into the archive.
struct TArchiveBuilder::TJob {
  std::unique_ptr<TStream> source;
  int64_t plain_size = 0;
  TMemoryStream member;
  std::string id;
  std::exception_ptr error;
  std::promise<void> done;
  std::future<void> finished = done.get_future();
};

TArchiveBuilder::TArchiveBuilder(TArchiver& archiver, TStream& dest, int threads)
    : archiver_(archiver), dest_(dest), start_(dest.Position()), id_(kMethodIds[cmNone]) {
  uint8_t raw[kArchiveHeaderSize] = {};
  dest_.WriteBuffer(raw, kArchiveHeaderSize);
  if (threads > 1) pool_ = std::make_unique<TWorkPool>(threads);
}

TArchiveBuilder::~TArchiveBuilder() {
  stop_ = true;
  pool_.reset();
}

int64_t TArchiveBuilder::Count(const std::string& name, TStream& source) {
  if (names_.size() >= static_cast<size_t>(std::max(archiver_.MaxMembers, 0)))
    throw ETooManyMembers(archiver_.MaxMembers);
  names_.push_back(name);
  const int64_t size = source.Size() - source.Position();
  total_ = static_cast<int32_t>(static_cast<uint32_t>(total_) + static_cast<uint32_t>(size));
  return size;
}

void TArchiveBuilder::AddStream(TStream& source, TCompressMethod method, const std::string& name) {
  if (!pool_) {
    Count(name, source);
    id_ = WriteMemberOrStore(archiver_, dest_, source, method, name, 0, 0);
    return;
  }
  auto copy = std::make_unique<TMemoryStream>();
  const int64_t rest = source.Size() - source.Position();
  if (rest > 0) copy->CopyFrom(source, rest);
  copy->SetPosition(0);
  Queue(std::move(copy), method, name, 0, 0);
}

void TArchiveBuilder::AddFile(const std::string& path, TCompressMethod method, const std::string& name) {
  auto file = std::make_unique<TFileStream>(path, fmOpenRead | fmShareDenyNone);
  const int32_t date = FileGetDate(file->Handle());
  const uint16_t attributes = static_cast<uint16_t>(FileGetAttrFd(file->Handle()) & 0xFFFF);
  if (!pool_) {
    Count(name, *file);
    id_ = WriteMemberOrStore(archiver_, dest_, *file, method, name, date, attributes);
    return;
  }
  Queue(std::move(file), method, name, date, attributes);
}

void TArchiveBuilder::Queue(std::unique_ptr<TStream> source, TCompressMethod method, const std::string& name,
                            int32_t date, uint16_t attributes) {
  const int64_t size = Count(name, *source);
  TPending entry;
  entry.method = method;
  entry.name = name;
  entry.date = date;
  entry.attributes = attributes;
  const bool coded = method == cmRLE || method == cmLZH || method == cmLH5;
  const size_t most = kPendingPerThread * static_cast<size_t>(pool_->Threads());
  while (!pending_.empty() &&
         (pending_.size() >= most || (coded && pending_bytes_ + size > kMaxPendingBytes)))
    WriteOldest(true);
  if (coded) {
    auto job = std::make_shared<TJob>();
    job->source = std::move(source);
    job->plain_size = size;
    const int32_t key = archiver_.Key;
    std::atomic<bool>* stop = &stop_;
    pool_->Submit([job, key, stop, method, name, date, attributes] {
      try {
        TArchiver coder;
        coder.Key = key;
        coder.OnShowProgress = [stop](int32_t& percent) {
          if (stop->load(std::memory_order_relaxed)) percent = -1;
        };
        job->id = WriteMemberOrStore(coder, job->member, *job->source, method, name, date, attributes);
      } catch (...) {
        job->error = std::current_exception();
      }
      job->source.reset();
      job->done.set_value();
    });
    entry.job = std::move(job);
    pending_bytes_ += size;
  } else {
    // Stored (or coded by the archiver's own handler): written from here
    // when its turn comes.
    entry.source = std::move(source);
  }
  pending_.push_back(std::move(entry));
  while (WriteOldest(false)) {
  }
}

bool TArchiveBuilder::WriteOldest(bool wait) {
  if (pending_.empty()) return false;
  TPending& oldest = pending_.front();
  std::string id;
  if (oldest.job) {
    TJob& job = *oldest.job;
    if (!wait && job.finished.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    job.finished.wait();
    if (job.error) std::rethrow_exception(job.error);
    dest_.WriteBuffer(job.member.Memory(), job.member.Size());
    pending_bytes_ -= job.plain_size;
    id = job.id;
  } else {
    id = WriteMemberOrStore(archiver_, dest_, *oldest.source, oldest.method, oldest.name, oldest.date,
                            oldest.attributes);
  }
  pending_.pop_front();
  id_ = id;
  return true;
}

void TArchiveBuilder::Finish() {
  while (WriteOldest(true)) {
  }
  TCompressHeader header;
  std::memcpy(header.Magic, kArchiveMagic, 5);
  header.SetId(id_);
  header.TotalOriginalSize = total_;
  header.ArchiveType = kArchiveTypeMulti;
  header.Reserved = 0;
  header.LockFlag = archiver_.Key > 0 ? 2 : 0;
  uint8_t raw[kArchiveHeaderSize];
  header.Encode(raw);
  int64_t end = dest_.Position();
  dest_.SetPosition(start_);
  dest_.WriteBuffer(raw, kArchiveHeaderSize);
  dest_.SetPosition(end);
}
