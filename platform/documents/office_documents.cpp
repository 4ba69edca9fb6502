#include "platform/documents/office_documents.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/core/byte_order.h"
#include "platform/core/text.h"
#include "platform/documents/compound_file.h"
#include "platform/documents/package_xml.h"
#include "platform/documents/zip_package.h"

const TOfficePackageKind kWordPackage = {
    "word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"};
const TOfficePackageKind kWorkbookPackage = {
    "xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"};
const TOfficePackageKind kPresentationPackage = {
    "ppt/presentation.xml", "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"};

namespace {

// How deep documents embedded in documents are looked into, and how long
// an XML part that is judged (content types, relationships, an open
// document's content) or an embedded document may be decoded.
constexpr int kMaxDepth = 3;
constexpr size_t kMaxXmlBytes = size_t{64} << 20;
constexpr size_t kMaxEmbeddedBytes = size_t{32} << 20;
// The largest compound file looked at: far more than a text, a workbook or
// a presentation of the old kinds holds.
constexpr int64_t kMaxCompoundBytes = int64_t{256} << 20;
constexpr std::string_view kCompoundSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view kOpenDocumentType = "application/vnd.oasis.opendocument.";

// One look at a document: what it may still decode, and how deep inside
// embedded documents it is.
struct TLook {
  size_t left = kMaxDecoded;
  int depth = 0;
};

// The two families of zip packages, each with its own XML parts that tell
// what it holds.
enum class TPackageKind { OfficePackage, OpenDocument };

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// ---------------------------------------------------------------- the old
// binary kinds: a compound file.

// The names of the storages and streams that carry macros, programs or
// packaged files, lower-cased.
bool IsMacroEntryName(const std::string& lower) {
  for (const char* name : {"macros", "_vba_project_cur", "_vba_project", "vba", "\x01ole10native", "xlm"})
    if (lower == name) return true;
  return false;
}

// The name of a directory entry at b[at] (128 bytes), lower-cased; "" when
// the bytes cannot be one.
std::string DirectoryEntryName(const std::string& b, size_t at) {
  const uint32_t length = Le16(b, at + 64);  // in bytes, the final 0 included
  const unsigned char type = static_cast<unsigned char>(b[at + 66]);
  if (length < 4 || length > 64 || length % 2 != 0 || (type != 1 && type != 2 && type != 5)) return "";
  std::string name;
  for (size_t i = 0; i + 2 < length; i += 2) {
    const uint32_t u = Le16(b, at + i);
    if (u == 0 || u > 0xFF) return "";
    name.push_back(static_cast<char>(u));
  }
  return LowerCase(name);
}

// Whether the record at b[at] is a sheet record of a workbook naming a
// macro or module sheet.
bool MacroSheetRecord(const std::string& b, size_t at) {
  if (Le16(b, at) != 0x0085) return false;
  const uint32_t length = Le16(b, at + 2);
  const unsigned char visibility = static_cast<unsigned char>(b[at + 8]);
  const unsigned char kind = static_cast<unsigned char>(b[at + 9]);
  return length >= 8 && length <= 8 + 2 + 2 * 255 && visibility <= 2 && (kind == 1 || kind == 6);
}

// Macros wherever a reader might find them, whatever the directory says:
// an entry of a macro name at any 128-byte place after the header, a
// workbook's macro sheet record or a presentation's macro project record
// (its container, version 15, type 0x03FF) at any place.
bool MacroBytesAnywhere(const TByteSource& content) {
  constexpr size_t kChunk = 64 * 1024, kOverlap = 128;
  const std::string header = content.Read(0, 32);
  const int64_t sector = header.size() == 32 && Le16(header, 30) == 12 ? 4096 : 512;
  for (int64_t offset = 0; offset < content.Size(); offset += static_cast<int64_t>(kChunk)) {
    const std::string chunk = content.Read(offset, kChunk + kOverlap);
    for (size_t i = 0; i < chunk.size() && i < kChunk; ++i) {
      const int64_t pos = offset + static_cast<int64_t>(i);
      if (i + 128 <= chunk.size() && pos >= sector && pos % 128 == 0 &&
          IsMacroEntryName(DirectoryEntryName(chunk, i)))
        return true;
      if (i + 10 <= chunk.size() && MacroSheetRecord(chunk, i)) return true;
      if (i + 4 <= chunk.size() && Le16(chunk, i) == 0x000F && Le16(chunk, i + 2) == 0x03FF) return true;
    }
  }
  return false;
}

bool CompoundWithoutMacros(const TByteSource& content, const std::vector<std::string>& kind_streams) {
  // Macros are looked for in every byte: a bigger file cannot be read for
  // sure within a bound of time.
  if (content.Size() > kMaxCompoundBytes) return false;
  const std::optional<TCompoundFile> file = TCompoundFile::Read(content);
  if (!file) return false;
  if (!kind_streams.empty()) {
    const std::vector<const TCompoundEntry*> top = file->Children(0);
    const bool has_kind = std::any_of(top.begin(), top.end(), [&](const TCompoundEntry* e) {
      return e->type == TCompoundEntry::Stream &&
             std::find(kind_streams.begin(), kind_streams.end(), e->name) != kind_streams.end();
    });
    if (!has_kind) return false;
  }
  for (const TCompoundEntry& e : file->Entries())
    if (e.type != TCompoundEntry::Unused && IsMacroEntryName(e.name)) return false;
  // A zip inside (a packaged document, a Java archive) is no part of these
  // kinds.
  return !MacroBytesAnywhere(content) && ZipSignatures(content).empty();
}

// ---------------------------------------------------------------- the open
// formats: a zip package.

bool IsEmbeddedPackage(const TByteSource& content, TLook& look);

// Package members that hold macros, scripts, controls, Java code, packaged
// files or programs, or that are documents of a macro-enabled kind.
bool IsActivePartName(const std::string& name) {
  const std::string lower = LowerCase(name);
  for (const char* part :
       {"vba", "activex", "macrosheet", "oleobject", "basic/", "scripts/", "meta-inf/manifest.mf"})
    if (lower.find(part) != std::string::npos) return true;
  if (EndsWith(lower, ".bin")) return lower.find("printersettings") == std::string::npos;
  for (const char* ext :
       {".class", ".jar",  ".exe",  ".dll", ".js",  ".vbs",  ".ps1",     ".bat",  ".cmd",  ".com",
        ".scr",   ".msi",  ".lnk",  ".hta", ".wsf", ".sh",   ".desktop", ".docm", ".dotm", ".xlsm",
        ".xltm",  ".xlam", ".xlsb", ".xla", ".xlm", ".pptm", ".potm",    ".ppsm", ".ppam", ".sldm"})
    if (EndsWith(lower, ext)) return true;
  return false;
}

// A part that is XML, whole and within the bounds of a look; false when
// it is too long or cannot be decoded.
bool XmlPart(const TZipPackage& zip, const TZipPart& part, TLook& look, std::string& xml) {
  if (part.size > kMaxXmlBytes || part.size > look.left) return false;
  if (zip.PartBytes(part, part.size, xml) != TZipPackage::TBytes::Whole) return false;
  look.left -= xml.size();
  return true;
}

// Every part of the package: no active name, every XML part that tells
// what the package holds or takes (the relationships of the open office
// formats and the text of a word processing document with its fields,
// every XML part of an open document) judged by what it means, and every
// embedded document (a part that is a zip package or a compound file)
// itself a document of these rules. The data of the embedded packages is
// noted in embedded.
bool PartsAreSafe(const TZipPackage& zip, TPackageKind kind, TLook& look,
                  std::vector<std::pair<int64_t, int64_t>>& embedded) {
  TPartNames names;
  for (const TZipPart& part : zip.Parts()) names.insert(LowerCase(part.name));
  for (const TZipPart& part : zip.Parts()) {
    if (IsActivePartName(part.name)) return false;
    if (part.size == 0) continue;
    const std::string lower = LowerCase(part.name);
    const bool relationships = kind == TPackageKind::OfficePackage && EndsWith(lower, ".rels");
    const bool fields =
        kind == TPackageKind::OfficePackage && StartsWith(lower, "word/") && EndsWith(lower, ".xml");
    if (relationships || fields || (kind == TPackageKind::OpenDocument && EndsWith(lower, ".xml"))) {
      std::string xml;
      if (!XmlPart(zip, part, look, xml)) return false;
      if (relationships ? !RelationshipsStayInside(xml, part.name, names)
          : fields      ? !FieldsStayInside(xml)
                        : !OpenDocumentPartIsInert(xml, part.name, names))
        return false;
    }
    std::string head;
    if (zip.PartBytes(part, 8, head) == TZipPackage::TBytes::Unread) return false;
    const bool package = StartsWith(head, std::string_view("PK\3\4", 4));
    if (!package && !StartsWith(head, kCompoundSignature)) continue;
    if (look.depth >= kMaxDepth || part.size > kMaxEmbeddedBytes || part.size > look.left) return false;
    std::string bytes;
    if (zip.PartBytes(part, part.size, bytes) != TZipPackage::TBytes::Whole) return false;
    look.left -= bytes.size();
    const TMemoryByteSource inner(bytes);
    ++look.depth;
    const bool safe = package ? IsEmbeddedPackage(inner, look) : CompoundWithoutMacros(inner, {});
    --look.depth;
    if (!safe) return false;
    embedded.emplace_back(part.data_at, part.data_at + part.compressed);
  }
  return true;
}

// Zip records only where the package has them: its parts' headers, their
// entries in the directory, its end record and the data of the embedded
// packages judged above.
bool SignaturesAreThePackages(const TByteSource& content, const TZipPackage& zip,
                              const std::vector<std::pair<int64_t, int64_t>>& embedded) {
  std::vector<int64_t> own = {zip.EndRecordAt()};
  for (const TZipPart& part : zip.Parts()) {
    own.push_back(part.header_at);
    own.push_back(part.entry_at);
  }
  std::sort(own.begin(), own.end());
  for (int64_t at : ZipSignatures(content)) {
    if (std::binary_search(own.begin(), own.end(), at)) continue;
    if (!std::any_of(embedded.begin(), embedded.end(),
                     [at](const auto& range) { return at >= range.first && at < range.second; }))
      return false;
  }
  return true;
}

bool IsOfficePackageIn(const TByteSource& content, const TOfficePackageKind& kind, TLook& look) {
  const std::optional<TZipPackage> zip = TZipPackage::Read(content);
  if (!zip || !zip->Find(std::string(kind.main_part))) return false;
  const TZipPart* types = zip->Find("[Content_Types].xml");
  std::string xml;
  if (!types || !XmlPart(*zip, *types, look, xml) || !ContentTypesOfKind(xml, kind.main_part, kind.main_type))
    return false;
  std::vector<std::pair<int64_t, int64_t>> embedded;
  return PartsAreSafe(*zip, TPackageKind::OfficePackage, look, embedded) &&
         SignaturesAreThePackages(content, *zip, embedded);
}

// An open document package: its first part the "mimetype", stored as it
// is, naming media_type (or, with any_type, any open document type).
bool IsOpenDocumentIn(const TByteSource& content, std::string_view media_type, bool any_type, TLook& look) {
  const std::string head = content.Read(0, 30 + 8 + 128);
  if (head.size() < 38 || head.compare(30, 8, "mimetype") != 0 || Le16(head, 26) != 8 || Le16(head, 8) != 0 ||
      Le16(head, 28) != 0)
    return false;
  const uint32_t type_length = Le32(head, 18);
  if (type_length > 128 || head.size() < 38 + type_length) return false;
  const std::string type = head.substr(38, type_length);
  if (any_type ? !StartsWith(type, kOpenDocumentType) : type != media_type) return false;
  const std::optional<TZipPackage> zip = TZipPackage::Read(content);
  if (!zip) return false;
  std::vector<std::pair<int64_t, int64_t>> embedded;
  return PartsAreSafe(*zip, TPackageKind::OpenDocument, look, embedded) &&
         SignaturesAreThePackages(content, *zip, embedded);
}

// A document embedded in another: a package of any of the open formats'
// kinds. What each kind's reading decodes counts against the one look,
// whether or not the package turns out to be of that kind: a package that
// names the main parts of every kind is read once for each, and so is each
// such package nested in it.
bool IsEmbeddedPackage(const TByteSource& content, TLook& look) {
  for (const TOfficePackageKind* kind : {&kWordPackage, &kWorkbookPackage, &kPresentationPackage})
    if (IsOfficePackageIn(content, *kind, look)) return true;
  return IsOpenDocumentIn(content, "", true, look);
}

}  // namespace

bool IsCompoundDocument(const TByteSource& content, const std::vector<std::string>& kind_streams) {
  return CompoundWithoutMacros(content, kind_streams);
}

bool IsOfficePackage(const TByteSource& content, const TOfficePackageKind& kind, size_t max_decoded) {
  TLook look;
  look.left = max_decoded;
  return IsOfficePackageIn(content, kind, look);
}

bool IsOpenDocument(const TByteSource& content, std::string_view media_type) {
  TLook look;
  return IsOpenDocumentIn(content, media_type, false, look);
}
