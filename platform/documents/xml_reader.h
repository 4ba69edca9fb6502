// The XML parts of office packages read as their programs read them: by a
// real XML parser, with character references and the predefined entities
// replaced, namespaces resolved to their URIs and any whitespace taken.
// Nothing is loaded from elsewhere and no entity a document declares is
// expanded: a part with a document type declaration is not read, nor one
// that is malformed, in an encoding the parser does not know, or nested
// deeper than kMaxXmlDepth elements.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Far deeper than any office document nests its elements.
constexpr size_t kMaxXmlDepth = 256;

struct TXmlName {
  std::string uri;    // of its namespace, "" for none
  std::string local;  // the name without its prefix
};

struct TXmlAttribute {
  TXmlName name;
  std::string value;  // UTF-8, its references replaced
};

struct TXmlElement {
  TXmlName name;
  std::vector<TXmlAttribute> attributes;
};

// Reads xml, calling visit with the start of every element in document
// order (visit gives false to stop the reading) and, when given, text with
// the character data inside each element, in pieces, and the element it
// lies directly in. Whether the whole part was read, every element visited
// with true.
bool ReadXml(std::string_view xml, const std::function<bool(const TXmlElement&)>& visit,
             const std::function<void(const TXmlName& element, std::string_view data)>& text = nullptr);
