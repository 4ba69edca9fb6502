#include "platform/documents/xml_reader.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace {

// Between a name's namespace URI and its local name. A URI may hold a line
// feed (written as a character reference), a local name never: the name is
// cut at the last one.
constexpr char kSeparator = '\n';
// The bytes handed to the parser at once.
constexpr size_t kChunk = 1 << 20;

struct TReading {
  XML_Parser parser;
  const std::function<bool(const TXmlElement&)>& visit;
  const std::function<void(const TXmlName&, std::string_view)>& text;
  std::vector<TXmlName> open;  // the elements the reading is in
  bool stopped = false;
};

TXmlName Name(const XML_Char* name) {
  const std::string_view n(name);
  const size_t cut = n.rfind(kSeparator);
  if (cut == std::string_view::npos) return {"", std::string(n)};
  return {std::string(n.substr(0, cut)), std::string(n.substr(cut + 1))};
}

void Stop(TReading& r) {
  r.stopped = true;
  XML_StopParser(r.parser, XML_FALSE);
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  TReading& r = *static_cast<TReading*>(data);
  if (r.stopped) return;
  if (r.open.size() == kMaxXmlDepth) return Stop(r);
  TXmlElement element;
  element.name = Name(name);
  for (size_t i = 0; attributes[i] != nullptr; i += 2)
    element.attributes.push_back({Name(attributes[i]), attributes[i + 1]});
  if (!r.visit(element)) return Stop(r);
  r.open.push_back(std::move(element.name));
}

// A stopped parser may still report the end of the element it stopped in.
void XMLCALL OnEnd(void* data, const XML_Char*) {
  TReading& r = *static_cast<TReading*>(data);
  if (!r.stopped && !r.open.empty()) r.open.pop_back();
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  TReading& r = *static_cast<TReading*>(data);
  if (!r.stopped && !r.open.empty()) r.text(r.open.back(), std::string_view(text, static_cast<size_t>(length)));
}

// A document type declaration may declare entities, and name a definition
// elsewhere: such a part is not read.
void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  Stop(*static_cast<TReading*>(data));
}

void XMLCALL OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                      const XML_Char*, const XML_Char*) {
  Stop(*static_cast<TReading*>(data));
}

}  // namespace

bool ReadXml(std::string_view xml, const std::function<bool(const TXmlElement&)>& visit,
             const std::function<void(const TXmlName&, std::string_view)>& text) {
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
      XML_ParserCreateNS(nullptr, kSeparator), &XML_ParserFree);
  if (!parser) return false;
  TReading reading{parser.get(), visit, text, {}};
  XML_SetUserData(parser.get(), &reading);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  if (text) XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
  XML_SetEntityDeclHandler(parser.get(), OnEntity);
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  size_t at = 0;
  do {
    const size_t n = std::min(kChunk, xml.size() - at);
    const bool last = at + n == xml.size();
    if (XML_Parse(parser.get(), xml.data() + at, static_cast<int>(n), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK ||
        reading.stopped)
      return false;
    at += n;
  } while (at < xml.size());
  return true;
}
