#include "platform/documents/package_xml.h"

#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/documents/xml_reader.h"

namespace {

bool Contains(const std::string& text, std::string_view what) { return text.find(what) != std::string::npos; }

// Content and relationship types of what runs or is taken from elsewhere:
// macro-enabled documents, macro projects and their data, controls, OLE
// objects, Java code, programs, attached templates, key bindings of
// macros, macro and dialog sheets, links to other workbooks (and their DDE
// links), and imported chunks of other formats.
bool IsActiveType(const std::string& type) {
  const std::string lower = LowerCase(type);
  for (std::string_view active :
       {"macroenabled", "vba", "activex", "/control", "oleobject", "java", "msdownload", "attachedtemplate",
        "keymapcustomizations", "macrosheet", "dialogsheet", "externallink", "afchunk"})
    if (Contains(lower, active)) return true;
  return false;
}

// The attribute's local name, lower-cased: names are matched without
// regard to case or namespace, so that no spelling a lenient reader takes
// slips by.
std::string LocalName(const TXmlName& name) { return LowerCase(name.local); }

// The folder of a part ("" at the top, else ending in "/").
std::string FolderOf(std::string_view part_name) {
  const size_t slash = part_name.rfind('/');
  return slash == std::string_view::npos ? "" : std::string(part_name.substr(0, slash + 1));
}

// The part whose relationships a relationship part lists lies in the
// folder above its "_rels" folder.
std::string SourceFolderOf(std::string_view rels_name) {
  std::string folder = FolderOf(rels_name);
  if (LowerCase(folder).ends_with("_rels/")) folder.resize(folder.size() - 6);
  return folder;
}

// The segments of a path between its slashes.
std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> out;
  for (size_t at = 0;;) {
    const size_t slash = path.find('/', at);
    out.push_back(path.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) return out;
    at = slash + 1;
  }
}

// TargetStaysInside for a target whose relative paths start in folder.
bool StaysInsideFrom(const std::string& folder, std::string_view target, const TPartNames& parts) {
  std::string t = Trim(std::string(target));
  DecodePercentEscapes(t, TPercentRule::EachOnce);
  ReplaceChar(t, '\\', '/');
  // A scheme, a drive letter or anything else before a colon, and control
  // characters, are no part of a part's name.
  for (char c : t)
    if (c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  if (t.starts_with("//")) return false;
  t = t.substr(0, t.find_first_of("#?"));
  const bool from_top = t.starts_with("/");
  std::vector<std::string> path;
  for (const std::string& segment : Segments(from_top ? t : folder + t)) {
    if (segment == "..") {
      if (path.empty()) return false;
      path.pop_back();
    } else if (!segment.empty() && segment != ".") {
      path.push_back(segment);
    }
  }
  if (!from_top) return true;
  std::string name;
  for (const std::string& segment : path) name += (name.empty() ? "" : "/") + segment;
  return parts.count(LowerCase(name)) != 0;
}

// The namespace of an open document's scripts and their bindings to events.
constexpr std::string_view kScriptNamespace = "urn:oasis:names:tc:opendocument:xmlns:script:1.0";

// The elements of an open document that run something or take content
// from elsewhere: event listeners (of the document, its forms and shapes),
// scripts and macro fields, OLE objects, applets and plugins, sections,
// tables and cell ranges linked to other files, DDE links and database
// sources.
bool IsActiveElement(const std::string& local) {
  for (std::string_view active : {"event-listener",
                                  "event-listeners",
                                  "script",
                                  "scripts",
                                  "execute-macro",
                                  "applet",
                                  "plugin",
                                  "object-ole",
                                  "section-source",
                                  "table-source",
                                  "cell-range-source",
                                  "dde-source",
                                  "dde-link",
                                  "dde-links",
                                  "dde-connection",
                                  "dde-connection-decl",
                                  "dde-connection-decls",
                                  "database-source-sql",
                                  "database-source-table",
                                  "database-source-query"})
    if (local == active) return true;
  return false;
}

// A value that names a macro or script to run (a command of a toolbar, a
// menu or a key).
bool NamesAScript(const std::string& value) {
  const std::string lower = LowerCase(Trim(value));
  for (std::string_view scheme :
       {"macro:", "vnd.sun.star.script:", "vnd.sun.star.basic:", "service:", "javascript:", "vbscript:"})
    if (lower.starts_with(scheme)) return true;
  return false;
}

// Fields of a word processing document that take text, a picture or data
// from another file or address, or run a command, as it opens or its
// fields are updated (upper-cased).
bool IsOutsideField(std::string_view upper) {
  for (std::string_view name :
       {"INCLUDETEXT", "INCLUDEPICTURE", "INCLUDE", "IMPORT", "LINK", "DDE", "DDEAUTO", "DATABASE"})
    if (upper == name) return true;
  return false;
}

// The next word of a field's instruction from at: a quoted text (without
// its quotes) or a run of characters up to a blank; false when none is
// left.
bool NextFieldWord(std::string_view instruction, size_t& at, std::string_view& word, bool& quoted) {
  at = instruction.find_first_not_of(" \t\r\n", at);
  if (at == std::string_view::npos) return false;
  quoted = instruction[at] == '"';
  const size_t begin = quoted ? at + 1 : at;
  const size_t end =
      instruction.find_first_of(quoted ? std::string_view("\"") : std::string_view(" \t\r\n"), begin);
  word = instruction.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
  at = end == std::string_view::npos ? instruction.size() : end + (quoted ? 1 : 0);
  return true;
}

// Whether a hyperlink field's arguments (after its name) name an address
// or a file: an argument that no switch takes (\l takes the place in the
// document; \o, \t and the general \*, \# and \@ take theirs).
bool HyperlinkLeaves(std::string_view arguments) {
  bool taken = false;
  std::string_view word;
  bool quoted = false;
  for (size_t at = 0; NextFieldWord(arguments, at, word, quoted);) {
    if (!quoted && word.starts_with("\\")) {
      taken = word.size() >= 2 && std::string_view("lLoOtT*#@").find(word[1]) != std::string_view::npos;
    } else if (taken) {
      taken = false;
    } else if (!word.empty()) {
      return true;
    }
  }
  return false;
}

// One field's instruction: every word of letters and digits is looked at,
// so that no name hides behind another field's or a switch's characters.
bool FieldStaysInside(const std::string& instruction) {
  const std::string upper = UpperCase(instruction);
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  for (size_t at = 0; at < upper.size();) {
    if (!letter(upper[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < upper.size() && letter(upper[end])) ++end;
    const std::string_view word = std::string_view(upper).substr(at, end - at);
    if (IsOutsideField(word) ||
        (word == "HYPERLINK" && HyperlinkLeaves(std::string_view(instruction).substr(end))))
      return false;
    at = end;
  }
  return true;
}

}  // namespace

bool TargetStaysInside(std::string_view part_name, std::string_view target, const TPartNames& parts) {
  return StaysInsideFrom(FolderOf(part_name), target, parts);
}

bool ContentTypesOfKind(std::string_view xml, std::string_view main_part, std::string_view main_type) {
  const std::string main_name = "/" + LowerCase(std::string(main_part));
  const std::string wanted = LowerCase(std::string(main_type));
  bool main = false;
  const bool read = ReadXml(xml, [&](const TXmlElement& element) {
    std::string part, type;
    for (const TXmlAttribute& a : element.attributes) {
      const std::string name = LocalName(a.name);
      if (name == "contenttype") {
        if (IsActiveType(a.value)) return false;
        type = LowerCase(Trim(a.value));
      } else if (name == "partname") {
        part = LowerCase(Trim(a.value));
      }
    }
    if (LocalName(element.name) == "override" && part == main_name) main = type == wanted;
    return true;
  });
  return read && main;
}

bool RelationshipsStayInside(std::string_view xml, std::string_view part_name, const TPartNames& parts) {
  const std::string folder = SourceFolderOf(part_name);
  return ReadXml(xml, [&](const TXmlElement& element) {
    for (const TXmlAttribute& a : element.attributes) {
      const std::string name = LocalName(a.name);
      if ((name == "targetmode" && LowerCase(Trim(a.value)) != "internal") ||
          (name == "type" && IsActiveType(a.value)) ||
          (name == "target" && !StaysInsideFrom(folder, a.value, parts)))
        return false;
    }
    return true;
  });
}

bool FieldsStayInside(std::string_view xml) {
  std::string instruction;
  bool inside = true;
  // A field's instruction ends at its next field character (the separator
  // or the end, or a field nested in it).
  const auto judge = [&] {
    inside = inside && FieldStaysInside(instruction);
    instruction.clear();
  };
  const bool read = ReadXml(
      xml,
      [&](const TXmlElement& element) {
        if (LocalName(element.name) == "fldchar") judge();
        for (const TXmlAttribute& a : element.attributes)
          if (LocalName(a.name) == "instr" && !FieldStaysInside(a.value)) return false;
        return inside;
      },
      [&](const TXmlName& element, std::string_view data) {
        if (LocalName(element) == "instrtext") instruction += data;
      });
  judge();
  return read && inside;
}

bool OpenDocumentPartIsInert(std::string_view xml, std::string_view part_name, const TPartNames& parts) {
  const std::string folder = FolderOf(part_name);
  return ReadXml(xml, [&](const TXmlElement& element) {
    if (element.name.uri == kScriptNamespace || IsActiveElement(LocalName(element.name))) return false;
    for (const TXmlAttribute& a : element.attributes)
      if (a.name.uri == kScriptNamespace || NamesAScript(a.value) ||
          (LocalName(a.name) == "href" && !StaysInsideFrom(folder, a.value, parts)))
        return false;
    return true;
  });
}
