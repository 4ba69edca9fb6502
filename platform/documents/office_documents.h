// The office documents of the look-at rule, judged by their content: the
// old binary kinds (a compound file) and the open formats (a zip package),
// each only when it holds its kind's own part and nothing that runs:
// no macro project, macro sheet, control, packaged file or Java code, no
// template fetched from elsewhere, and no embedded document that is not
// such a document itself (embedded packages and compound files are judged
// by the same rules, a few levels deep and within a bound of bytes
// decoded). The XML parts that tell what a package holds (content types
// and relationships, every XML part of an open document) are read with an
// XML parser and judged by what they mean (package_xml.h): nothing in them
// may leave the package or run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/byte_source.h"

// A compound file with one of the kind's streams at its top level (names
// compared without regard to case) and nothing that runs.
bool IsCompoundDocument(const TByteSource& content, const std::vector<std::string>& kind_streams);

// A package of the open office formats of one kind: the main part's name
// and the content type it must be given.
struct TOfficePackageKind {
  std::string_view main_part;
  std::string_view main_type;
};
extern const TOfficePackageKind kWordPackage, kWorkbookPackage, kPresentationPackage;

// What one look at a document decodes in all: its embedded documents and
// the XML parts judged, whatever kind each was read as. A document that
// needs more is refused.
inline constexpr size_t kMaxDecoded = size_t{128} << 20;

bool IsOfficePackage(const TByteSource& content, const TOfficePackageKind& kind, size_t max_decoded = kMaxDecoded);

// An open document package whose first part is its "mimetype", stored as it
// is, naming media_type.
bool IsOpenDocument(const TByteSource& content, std::string_view media_type);
