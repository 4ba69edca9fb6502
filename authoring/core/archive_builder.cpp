#include "authoring/core/archive_builder.h"

#include <cstring>

#include "platform/core/file_info.h"

TArchiveBuilder::TArchiveBuilder(TArchiver& archiver, TStream& dest)
    : archiver_(archiver), dest_(dest), start_(dest.Position()), id_(kMethodIds[cmNone]) {
  uint8_t raw[kArchiveHeaderSize] = {};
  dest_.WriteBuffer(raw, kArchiveHeaderSize);
}

TCompressMethod TArchiveBuilder::Add(TStream& source, TCompressMethod method, const std::string& name,
                                     int32_t date, uint16_t attributes) {
  const int64_t member_at = dest_.Position();
  const int64_t source_at = source.Position();
  const int64_t original = source.Size() - source_at;
  TCompressMethod used = method;
  std::string id = kMethodIds[method];
  TCompressFileHeader header;
  header.DateTime = date;
  header.Attributes = attributes;
  try {
    archiver_.WriteMember(dest_, source, method, id, header, name);
  } catch (const EUnableToCompress&) {
    // Coding would make the member grow: store it as it is.
    dest_.SetSize(member_at);
    dest_.SetPosition(member_at);
    source.SetPosition(source_at);
    used = cmNone;
    id = kMethodIds[cmNone];
    header = TCompressFileHeader();
    header.DateTime = date;
    header.Attributes = attributes;
    archiver_.WriteMember(dest_, source, cmNone, id, header, name);
  }
  id_ = id;
  total_ = static_cast<int32_t>(static_cast<uint32_t>(total_) + static_cast<uint32_t>(original));
  names_.push_back(name);
  return used;
}

TCompressMethod TArchiveBuilder::AddStream(TStream& source, TCompressMethod method, const std::string& name) {
  return Add(source, method, name, 0, 0);
}

TCompressMethod TArchiveBuilder::AddFile(const std::string& path, TCompressMethod method, const std::string& name) {
  TFileStream file(path, fmOpenRead | fmShareDenyNone);
  int32_t date = FileGetDate(file.Handle());
  uint16_t attributes = static_cast<uint16_t>(FileGetAttrFd(file.Handle()) & 0xFFFF);
  return Add(file, method, name, date, attributes);
}

void TArchiveBuilder::Finish() {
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
