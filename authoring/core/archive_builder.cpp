#include "authoring/core/archive_builder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <future>
#include <utility>

#include "platform/core/file_info.h"

namespace {

// At most this many members wait per thread.
constexpr size_t kPendingPerThread = 4;

// A member's input that stops: before each block is read, stopped is
// asked, and ECompressionCancelled raised when it answers true.
class TStoppingSource : public TStream {
 public:
  TStoppingSource(TStream& source, std::function<bool()> stopped) : source_(source), stopped_(std::move(stopped)) {}
  int64_t Read(void* buffer, int64_t count) override {
    if (stopped_()) throw ECompressionCancelled();
    return source_.Read(buffer, count);
  }
  int64_t Write(const void* buffer, int64_t count) override { return source_.Write(buffer, count); }
  int64_t Seek(int64_t offset, SeekOrigin origin) override { return source_.Seek(offset, origin); }
  void SetSize(int64_t size) override { source_.SetSize(size); }
  int64_t Size() override { return source_.Size(); }

 private:
  TStream& source_;
  std::function<bool()> stopped_;
};

// Writes the rest of source into dest as one member, stored instead when
// coding would make it grow; the method id of what was written. stopped is
// asked before each block of source is read.
std::string WriteMemberOrStore(TArchiver& archiver, TStream& dest, TStream& plain_source, TCompressMethod method,
                               const std::string& name, int32_t date, uint16_t attributes,
                               const std::function<bool()>& stopped) {
  TStoppingSource source(plain_source, stopped);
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
  int64_t memory = 0;  // what it holds in memory while it waits
  TMemoryStream member;
  std::string id;
  std::exception_ptr error;
  std::promise<void> done;
  std::future<void> finished = done.get_future();
};

TArchiveBuilder::TArchiveBuilder(TArchiver& archiver, TStream& dest, int threads, std::function<bool()> stop)
    : archiver_(archiver), dest_(dest), start_(dest.Position()), id_(kMethodIds[cmNone]), stop_test_(std::move(stop)) {
  uint8_t raw[kArchiveHeaderSize] = {};
  dest_.WriteBuffer(raw, kArchiveHeaderSize);
  if (threads > 1) pool_ = std::make_unique<TWorkPool>(threads);
}

TArchiveBuilder::~TArchiveBuilder() {
  stop_ = true;
  pool_.reset();
}

std::function<bool()> TArchiveBuilder::Stopped() const {
  // The pool ends before the builder: its jobs may ask the builder.
  return [this] { return stop_.load(std::memory_order_relaxed) || (stop_test_ && stop_test_()); };
}

int64_t TArchiveBuilder::Count(const std::string& name, TStream& source) {
  if (names_.size() >= static_cast<size_t>(std::max(archiver_.MaxMembers, 0)))
    throw ETooManyMembers(archiver_.MaxMembers);
  names_.push_back(name);
  const int64_t size = source.Size() - source.Position();
  total_ = static_cast<int32_t>(static_cast<uint32_t>(total_) + static_cast<uint32_t>(size));
  return size;
}

bool TArchiveBuilder::CodedInMemory(TCompressMethod method, int64_t size) const {
  const bool coded = method == cmRLE || method == cmLZH || method == cmLH5;
  return pool_ && coded && size <= MaxMemberInMemory;
}

void TArchiveBuilder::WriteHere(TStream& source, TCompressMethod method, const std::string& name, int32_t date,
                                uint16_t attributes) {
  id_ = WriteMemberOrStore(archiver_, dest_, source, method, name, date, attributes, Stopped());
}

void TArchiveBuilder::AddStream(TStream& source, TCompressMethod method, const std::string& name) {
  const int64_t size = Count(name, source);
  if (!CodedInMemory(method, size)) {
    // Written now, in its turn: after the members waiting.
    while (WriteOldest(true)) {
    }
    WriteHere(source, method, name, 0, 0);
    return;
  }
  auto copy = std::make_unique<TMemoryStream>();
  copy->Reserve(size);
  if (size > 0) copy->CopyFrom(source, size);
  copy->SetPosition(0);
  Queue(TPending{nullptr, std::move(copy), method, name, 0, 0}, size, size);
}

void TArchiveBuilder::AddSource(std::unique_ptr<TStream> source, TCompressMethod method, const std::string& name,
                                int32_t date, uint16_t attributes) {
  const int64_t size = Count(name, *source);
  if (!pool_) {
    WriteHere(*source, method, name, date, attributes);
    return;
  }
  Queue(TPending{nullptr, std::move(source), method, name, date, attributes}, size, 0);
}

void TArchiveBuilder::AddFile(std::unique_ptr<THandleStream> file, TCompressMethod method, const std::string& name) {
  const int32_t date = FileGetDate(file->Handle());
  const uint16_t attributes = static_cast<uint16_t>(FileGetAttrFd(file->Handle()) & 0xFFFF);
  AddSource(std::move(file), method, name, date, attributes);
}

void TArchiveBuilder::Queue(TPending entry, int64_t size, int64_t memory) {
  const bool in_memory = CodedInMemory(entry.method, size);
  // Coded into memory, it holds its coded member too: at most its plain
  // size and header, as coding that would make it grow stores it instead.
  const int64_t member_bytes = kMemberHeaderSize + static_cast<int64_t>(entry.name.size()) + size;
  if (in_memory) memory += member_bytes;
  const size_t most = kPendingPerThread * static_cast<size_t>(pool_->Threads());
  while (!pending_.empty() && (pending_.size() >= most || pending_bytes_ + memory > MaxPendingBytes))
    WriteOldest(true);
  if (in_memory) {
    auto job = std::make_shared<TJob>();
    job->source = std::move(entry.source);
    job->memory = memory;
    job->member.Reserve(member_bytes);  // in one piece, never doubled
    const int32_t key = archiver_.Key;
    pool_->Submit([job, key, stopped = Stopped(), method = entry.method, name = entry.name, date = entry.date,
                   attributes = entry.attributes] {
      try {
        TArchiver coder;
        coder.Key = key;
        job->id = WriteMemberOrStore(coder, job->member, *job->source, method, name, date, attributes, stopped);
      } catch (...) {
        job->error = std::current_exception();
      }
      job->source.reset();
      job->done.set_value();
    });
    entry.job = std::move(job);
    pending_bytes_ += memory;
  }
  pending_.push_back(std::move(entry));
  while (WriteOldest(false)) {
  }
}

bool TArchiveBuilder::WriteOldest(bool wait) {
  if (pending_.empty()) return false;
  TPending& oldest = pending_.front();
  if (oldest.job) {
    TJob& job = *oldest.job;
    if (!wait && job.finished.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    job.finished.wait();
    if (job.error) std::rethrow_exception(job.error);
    dest_.WriteBuffer(job.member.Memory(), job.member.Size());
    pending_bytes_ -= job.memory;
    id_ = job.id;
  } else {
    WriteHere(*oldest.source, oldest.method, oldest.name, oldest.date, oldest.attributes);
  }
  pending_.pop_front();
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
