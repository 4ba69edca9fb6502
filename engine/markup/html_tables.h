// The fixed tables of the HTML reader: tag names with their start and end
// codes, attribute names, character entities, colour names, the font size
// tables, list numerals and the alignment words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/markup/symbols.h"

// The symbol of a tag name (upper case, exact), start or end form. Unknown
// names, and end tags of tags without an end code, give TokenKind::UnknownTag.
Symbol LookupTag(const std::string& upper_name, bool end_tag);
// The code of an attribute name (upper case, exact); AttrCode::Unknown.
AttrCode LookupAttribute(const std::string& upper_name);
// Whether a start tag empties and refills the attribute list.
bool TagKeepsAttributes(Symbol sym);
// The character of an entity name (case-sensitive), or nothing.
std::optional<char> LookupEntity(const std::string& name);

// A colour name (upper case) or "#RRGGBB" text to a colour reference
// (red in the low byte). False for empty or unreadable text.
bool ColorFromText(const std::string& text, uint32_t& color);

// Nominal point sizes for HTML sizes 1..7 (index clamped to 1..7).
int FontSizeForIndex(int index);
int PreFontSizeForIndex(int index);
// "i", "ii", ... "mmmcmxcix" (or upper case) for 1..3999; empty outside.
std::string RomanNumeral(int n, bool upper);
// "a".."z", "aa".."az", "ba"... (or upper case) for 1 and above, as list
// items count past Z; empty below 1.
std::string AlphabeticNumeral(int n, bool upper);

// Alignment words (the value lower-cased by the caller or not: compared
// without regard to case).
// Paragraph ALIGN: 1 left, 2 centre, 3 right; anything else: default.
int ParagraphAlign(const std::string& value, int default_align);
// Block ALIGN for tables and divisions: 1, 2, 3 or 0.
int BlockAlign(const std::string& value);
// VALIGN: "top"/"baseline" 0, "middle" 1, "bottom" 2; else default.
int VerticalAlign(const std::string& value, int default_align);
