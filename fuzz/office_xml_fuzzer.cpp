// The XML parts of office packages judged by what they mean: the first
// byte picks the judgement (content types, relationships, an open
// document's part, a word processing part with its fields, a link's
// target), the rest is the part. A part the XML reader cannot read never
// passes, and a target that climbs above the package's top never stays
// inside.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/documents/package_xml.h"
#include "platform/documents/xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view xml(reinterpret_cast<const char*>(data + 1), size - 1);
  static const TPartNames kParts = {"word/document.xml", "word/media/a.png", "content.xml", "pictures/a.png"};
  bool passed = false;
  switch (data[0] % 5) {
    case 0:
      passed =
          ContentTypesOfKind(xml, "word/document.xml",
                             "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
      break;
    case 1: passed = RelationshipsStayInside(xml, "word/_rels/document.xml.rels", kParts); break;
    case 2: passed = OpenDocumentPartIsInert(xml, "Object 1/content.xml", kParts); break;
    case 3: passed = FieldsStayInside(xml); break;
    default:
      if (TargetStaysInside("content.xml", "../" + std::string(xml), kParts)) __builtin_trap();
      TargetStaysInside("word/document.xml", xml, kParts);
      return 0;
  }
  if (passed && !ReadXml(xml, [](const TXmlElement&) { return true; })) __builtin_trap();
  return 0;
}
