// Documents made in memory for tests of the look-at rule: zip files (parts
// stored, or deflated in stored blocks), the open office packages with
// their content types, compound files of the old office kinds with their
// directory, and ISO media boxes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace document_bytes {

inline void Put16(std::string& b, uint32_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}

inline void Put32(std::string& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

inline void PutBe32(std::string& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Deflate data of stored blocks (what a zip part holds when compressing
// gained nothing).
inline std::string StoredDeflate(const std::string& bytes) {
  std::string out;
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(bytes.size() - at, 65535);
    out.push_back(at + n == bytes.size() ? 1 : 0);
    Put16(out, static_cast<uint32_t>(n));
    Put16(out, static_cast<uint32_t>(~n & 0xFFFF));
    out += bytes.substr(at, n);
    at += n;
  } while (at < bytes.size());
  return out;
}

using TParts = std::vector<std::pair<std::string, std::string>>;

// A zip file of the parts, in order: stored, or deflated when named in
// deflated.
inline std::string Zip(const TParts& parts, const std::set<std::string>& deflated = {}) {
  std::string out, dir;
  for (const auto& [name, bytes] : parts) {
    const bool deflate = deflated.count(name) != 0;
    const std::string data = deflate ? StoredDeflate(bytes) : bytes;
    const uint32_t at = static_cast<uint32_t>(out.size());
    std::string common;
    Put16(common, 20);  // version needed
    Put16(common, 0);   // flags
    Put16(common, deflate ? 8 : 0);
    Put32(common, 0);  // time and date
    Put32(common, 0);  // crc (not checked here)
    Put32(common, static_cast<uint32_t>(data.size()));
    Put32(common, static_cast<uint32_t>(bytes.size()));
    Put16(common, static_cast<uint32_t>(name.size()));
    Put16(common, 0);  // extra
    out += std::string("PK\3\4", 4) + common + name + data;
    dir += std::string("PK\1\2", 4);
    Put16(dir, 20);
    dir += common;
    Put16(dir, 0);  // comment
    Put16(dir, 0);  // disk
    Put16(dir, 0);  // internal attributes
    Put32(dir, 0);  // external attributes
    Put32(dir, at);
    dir += name;
  }
  const uint32_t dir_at = static_cast<uint32_t>(out.size());
  out += dir + std::string("PK\5\6", 4);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(parts.size()));
  Put16(out, static_cast<uint32_t>(parts.size()));
  Put32(out, static_cast<uint32_t>(dir.size()));
  Put32(out, dir_at);
  Put16(out, 0);
  return out;
}

inline const std::string kDocxType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline const std::string kXlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";

// A content type list giving the main part its type, and the others.
inline std::string ContentTypes(const std::string& main_part, const std::string& main_type,
                                const std::string& more = "") {
  return "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/" +
         main_part + "\" ContentType=\"" + main_type + "\"/>" + more + "</Types>";
}

// A word processing document's main part around the body.
inline std::string WordDocument(const std::string& body = "") {
  return "<?xml version=\"1.0\"?><w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
         body + "</w:body></w:document>";
}

// A word processing package with more parts, its lists and main part
// deflated as the office programs write them.
inline std::string Docx(const TParts& more = {}, const std::string& main_type = kDocxType,
                        const std::string& document = WordDocument()) {
  TParts parts = {{"[Content_Types].xml", ContentTypes("word/document.xml", main_type)},
                  {"_rels/.rels",
                   "<Relationships><Relationship Id=\"rId1\" Target=\"word/document.xml\"/>"
                   "</Relationships>"},
                  {"word/document.xml", document}};
  parts.insert(parts.end(), more.begin(), more.end());
  return Zip(parts, {"[Content_Types].xml", "_rels/.rels", "word/document.xml"});
}

inline std::string Xlsx(const TParts& more = {}) {
  TParts parts = {{"[Content_Types].xml", ContentTypes("xl/workbook.xml", kXlsxType)},
                  {"xl/workbook.xml", "<workbook/>"}};
  parts.insert(parts.end(), more.begin(), more.end());
  return Zip(parts);
}

inline const std::string kOdtType = "application/vnd.oasis.opendocument.text";

// An open document's content part around the body, declaring the
// namespaces of the office, text, drawing, links and scripts.
inline std::string OdtContent(const std::string& body = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\">"
         "<office:body><office:text>" +
         body + "</office:text></office:body></office:document-content>";
}

// A text document package: its mimetype first, stored, then its content
// and the more parts.
inline std::string Odt(const TParts& more = {}, const std::string& content = OdtContent()) {
  TParts parts = {{"mimetype", kOdtType}, {"content.xml", content}};
  parts.insert(parts.end(), more.begin(), more.end());
  return Zip(parts, {"content.xml"});
}

// A compound file of 512-byte sectors: the header, the allocation table in
// sector 0, the directory from sector 1 (the root, the kind's stream and
// storages of the given names, each the right sibling of the one before),
// then the stream bytes.
inline std::string CompoundFile(const std::string& kind_stream, const std::vector<std::string>& storages = {},
                                const std::string& stream = "") {
  std::string dir;
  auto entry = [&](const std::string& name, char type, uint32_t right, uint32_t child) {
    std::string e;
    for (char c : name) Put16(e, static_cast<unsigned char>(c));
    e.resize(64, '\0');
    Put16(e, static_cast<uint32_t>(2 * (name.size() + 1)));
    e.push_back(type);
    e.push_back(1);  // black
    Put32(e, 0xFFFFFFFF);
    Put32(e, right);
    Put32(e, child);
    e.resize(128, '\0');
    dir += e;
  };
  std::vector<std::pair<std::string, char>> children;
  if (!kind_stream.empty()) children.push_back({kind_stream, 2});
  for (const std::string& s : storages) children.push_back({s, 1});
  entry("Root Entry", 5, 0xFFFFFFFF, children.empty() ? 0xFFFFFFFF : 1);
  for (size_t i = 0; i < children.size(); ++i)
    entry(children[i].first, children[i].second,
          i + 1 < children.size() ? static_cast<uint32_t>(i + 2) : 0xFFFFFFFF, 0xFFFFFFFF);
  while (dir.size() % 512 != 0) dir += std::string(128, '\0');
  const uint32_t dir_sectors = static_cast<uint32_t>(dir.size() / 512);
  std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header.resize(24, '\0');
  Put16(header, 0x3E);    // minor version
  Put16(header, 3);       // major version
  Put16(header, 0xFFFE);  // byte order
  Put16(header, 9);       // 512-byte sectors
  Put16(header, 6);
  header.resize(0x2C, '\0');
  Put32(header, 1);  // one allocation table sector
  Put32(header, 1);  // the directory's first sector
  Put32(header, 0);
  Put32(header, 4096);
  Put32(header, 0xFFFFFFFE);  // no small-stream table
  Put32(header, 0);
  Put32(header, 0xFFFFFFFE);  // no table extension
  Put32(header, 0);
  Put32(header, 0);  // the table in sector 0
  while (header.size() < 512) Put32(header, 0xFFFFFFFF);
  std::string table;
  Put32(table, 0xFFFFFFFD);  // sector 0 holds the table
  for (uint32_t s = 1; s <= dir_sectors; ++s) Put32(table, s < dir_sectors ? s + 1 : 0xFFFFFFFE);
  while (table.size() < 512) Put32(table, 0xFFFFFFFF);
  return header + table + dir + stream;
}

// An ISO media box of the type around the bytes.
inline std::string Box(const std::string& type, const std::string& bytes) {
  std::string out;
  PutBe32(out, static_cast<uint32_t>(8 + bytes.size()));
  return out + type + bytes;
}

}  // namespace document_bytes
