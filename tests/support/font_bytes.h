// Small font files made in memory for tests: a TrueType font of two glyphs
// with a family name of its own, and the containers that hold many faces in
// one file (a collection, a resource-fork suitcase), each face with its own
// family name, and the same font in a WOFF wrapper and as a BDF bitmap font.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace font_bytes {

inline void Be16(std::string& b, uint32_t v) {
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
  b.push_back(static_cast<char>(v & 0xFF));
}

inline void Be32(std::string& b, uint32_t v) {
  Be16(b, v >> 16);
  Be16(b, v & 0xFFFF);
}

inline void Pad4(std::string& b) {
  while (b.size() % 4 != 0) b.push_back('\0');
}

// The tables of a TrueType font whose family is family: glyph 0 empty, glyph
// 1 a triangle that "A" maps to. Sorted by tag.
inline std::vector<std::pair<std::string, std::string>> TrueTypeTables(const std::string& family) {
  std::string head;
  Be32(head, 0x00010000);  // version
  Be32(head, 0x00010000);  // revision
  Be32(head, 0);           // checksum adjustment
  Be32(head, 0x5F0F3CF5);  // magic
  Be16(head, 0x000B);      // flags
  Be16(head, 1000);        // units per em
  for (int i = 0; i < 4; ++i) Be32(head, 0);  // created, modified
  Be16(head, 0);
  Be16(head, 0);
  Be16(head, 500);
  Be16(head, 700);  // bounding box
  Be16(head, 0);    // mac style
  Be16(head, 8);    // lowest size
  Be16(head, 2);    // direction hint
  Be16(head, 0);    // short offsets in loca
  Be16(head, 0);    // glyph data format

  std::string hhea;
  Be32(hhea, 0x00010000);
  Be16(hhea, 800);
  Be16(hhea, 0xFF38);  // descender -200
  Be16(hhea, 0);
  Be16(hhea, 600);  // widest advance
  Be16(hhea, 0);
  Be16(hhea, 0);
  Be16(hhea, 500);
  Be16(hhea, 1);  // caret
  Be16(hhea, 0);
  Be16(hhea, 0);
  for (int i = 0; i < 4; ++i) Be16(hhea, 0);
  Be16(hhea, 0);
  Be16(hhea, 2);  // metrics

  std::string maxp;
  Be32(maxp, 0x00010000);
  Be16(maxp, 2);  // glyphs
  Be16(maxp, 3);  // points
  Be16(maxp, 1);  // contours
  Be16(maxp, 0);
  Be16(maxp, 0);
  Be16(maxp, 2);  // zones
  for (int i = 0; i < 8; ++i) Be16(maxp, 0);

  std::string hmtx;
  Be16(hmtx, 600);
  Be16(hmtx, 0);
  Be16(hmtx, 600);
  Be16(hmtx, 0);

  // The triangle (0,0) (500,0) (250,700), all points on the curve.
  std::string glyph;
  Be16(glyph, 1);
  Be16(glyph, 0);
  Be16(glyph, 0);
  Be16(glyph, 500);
  Be16(glyph, 700);
  Be16(glyph, 2);  // last point of the contour
  Be16(glyph, 0);  // no instructions
  glyph += std::string(3, '\x01');
  for (uint32_t dx : {0u, 500u, 0xFF06u}) Be16(glyph, dx);  // 0, +500, -250
  for (uint32_t dy : {0u, 0u, 700u}) Be16(glyph, dy);
  Pad4(glyph);
  std::string loca;
  Be16(loca, 0);
  Be16(loca, 0);
  Be16(loca, static_cast<uint32_t>(glyph.size() / 2));

  std::string cmap;  // one Windows Unicode subtable of format 4: "A" -> 1
  Be16(cmap, 0);
  Be16(cmap, 1);
  Be16(cmap, 3);
  Be16(cmap, 1);
  Be32(cmap, 12);
  Be16(cmap, 4);
  Be16(cmap, 32);  // length
  Be16(cmap, 0);
  Be16(cmap, 4);  // two segments
  Be16(cmap, 4);
  Be16(cmap, 1);
  Be16(cmap, 0);
  Be16(cmap, 'A');
  Be16(cmap, 0xFFFF);  // ends
  Be16(cmap, 0);
  Be16(cmap, 'A');
  Be16(cmap, 0xFFFF);  // starts
  Be16(cmap, (1 - 'A') & 0xFFFF);
  Be16(cmap, 1);  // deltas
  Be16(cmap, 0);
  Be16(cmap, 0);  // range offsets

  // Family, style, full name and PostScript name, in UTF-16.
  const std::vector<std::pair<uint32_t, std::string>> names = {
      {1, family}, {2, "Regular"}, {4, family + " Regular"}, {6, family + "-Regular"}};
  std::string strings, records;
  for (const auto& [id, text] : names) {
    std::string utf16;
    for (char c : text) Be16(utf16, static_cast<unsigned char>(c));
    Be16(records, 3);
    Be16(records, 1);
    Be16(records, 0x0409);
    Be16(records, id);
    Be16(records, static_cast<uint32_t>(utf16.size()));
    Be16(records, static_cast<uint32_t>(strings.size()));
    strings += utf16;
  }
  std::string name;
  Be16(name, 0);
  Be16(name, static_cast<uint32_t>(names.size()));
  Be16(name, static_cast<uint32_t>(6 + records.size()));
  name += records + strings;

  std::string post;
  Be32(post, 0x00030000);
  for (int i = 0; i < 7; ++i) Be32(post, 0);

  return {{"cmap", cmap}, {"glyf", glyph}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx},
          {"loca", loca}, {"maxp", maxp},  {"name", name}, {"post", post}};
}

// An sfnt of the tables placed at base in its file: the table directory,
// then the tables.
inline std::string Sfnt(const std::vector<std::pair<std::string, std::string>>& tables, uint32_t base = 0) {
  std::string out;
  const uint32_t count = static_cast<uint32_t>(tables.size());
  Be32(out, 0x00010000);
  Be16(out, count);
  Be16(out, 64);  // search range, entry selector, range shift for 9 or so tables
  Be16(out, 3);
  Be16(out, count * 16 - 64);
  std::string data;
  uint32_t at = base + 12 + 16 * count;
  for (const auto& [tag, bytes] : tables) {
    out += tag;
    Be32(out, 0);  // checksum (not checked)
    Be32(out, at + static_cast<uint32_t>(data.size()));
    Be32(out, static_cast<uint32_t>(bytes.size()));
    data += bytes;
    Pad4(data);
  }
  return out + data;
}

inline std::string TrueType(const std::string& family) { return Sfnt(TrueTypeTables(family)); }

// A collection of one face per family.
inline std::string Collection(const std::vector<std::string>& families) {
  const uint32_t head = 12 + 4 * static_cast<uint32_t>(families.size());
  std::string out = "ttcf", faces;
  Be32(out, 0x00010000);
  Be32(out, static_cast<uint32_t>(families.size()));
  for (const std::string& family : families) {
    Be32(out, head + static_cast<uint32_t>(faces.size()));
    faces += Sfnt(TrueTypeTables(family), head + static_cast<uint32_t>(faces.size()));
  }
  return out + faces;
}

// A resource fork holding one "sfnt" resource per family (a font suitcase
// as a file of its own).
inline std::string Suitcase(const std::vector<std::string>& families) {
  std::string data, refs;
  for (size_t i = 0; i < families.size(); ++i) {
    const std::string font = TrueType(families[i]);
    Be16(refs, static_cast<uint32_t>(128 + i));  // resource id
    Be16(refs, 0xFFFF);                           // no name
    Be32(refs, static_cast<uint32_t>(data.size()) & 0xFFFFFF);
    Be32(refs, 0);  // handle
    Be32(data, static_cast<uint32_t>(font.size()));
    data += font;
  }
  const uint32_t data_at = 256, map_at = data_at + static_cast<uint32_t>(data.size());
  std::string types;
  Be16(types, 0);  // one type
  types += "sfnt";
  Be16(types, static_cast<uint32_t>(families.size() - 1));
  Be16(types, 2 + 8);  // references after the type list
  std::string map;
  const uint32_t map_size = 28 + static_cast<uint32_t>(types.size() + refs.size());
  std::string header;
  Be32(header, data_at);
  Be32(header, map_at);
  Be32(header, static_cast<uint32_t>(data.size()));
  Be32(header, map_size);
  map = header;
  Be32(map, 0);   // next map
  Be16(map, 0);   // file reference
  Be16(map, 0);   // attributes
  Be16(map, 28);  // type list
  Be16(map, map_size);  // names (none)
  map += types + refs;
  std::string out = header;
  out.resize(data_at, '\0');
  return out + data + map;
}

// The font in a WOFF wrapper, its tables stored as they are.
inline std::string Woff(const std::string& family) {
  const auto tables = TrueTypeTables(family);
  const uint32_t count = static_cast<uint32_t>(tables.size());
  const std::string sfnt = Sfnt(tables);
  std::string dir, data;
  const uint32_t data_at = 44 + 20 * count;
  for (const auto& [tag, bytes] : tables) {
    dir += tag;
    Be32(dir, data_at + static_cast<uint32_t>(data.size()));
    Be32(dir, static_cast<uint32_t>(bytes.size()));  // stored: as long as the table
    Be32(dir, static_cast<uint32_t>(bytes.size()));
    Be32(dir, 0);
    data += bytes;
    Pad4(data);
  }
  std::string out = "wOFF";
  Be32(out, 0x00010000);
  Be32(out, data_at + static_cast<uint32_t>(data.size()));
  Be16(out, count);
  Be16(out, 0);
  Be32(out, static_cast<uint32_t>(sfnt.size()));
  Be16(out, 1);
  Be16(out, 0);
  for (int i = 0; i < 5; ++i) Be32(out, 0);  // no metadata or private data
  return out + dir + data;
}

// A bitmap font of one glyph in BDF.
inline std::string Bdf(const std::string& family) {
  return "STARTFONT 2.1\nFONT -misc-" + family +
         "-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\n"
         "STARTPROPERTIES 3\nFAMILY_NAME \"" +
         family +
         "\"\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\n"
         "SWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n18\n24\n42\n42\n7E\n42\n42\n00\nENDCHAR\nENDFONT\n";
}

// Family names "prefix0", "prefix1", ...
inline std::vector<std::string> Families(const std::string& prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

}  // namespace font_bytes
