// The XML parts of office packages judged as their programs read them:
// with a real XML reader (character references, namespaces, any
// whitespace, any encoding it knows), on what they mean. Nothing may leave
// the package or run; what cannot be read for sure is refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/byte_source.h"
#include "platform/documents/look_at_kinds.h"
#include "tests/support/document_bytes.h"

using namespace document_bytes;

namespace {

const std::string kRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
const std::string kTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A word processing package whose settings have the relationship written
// as given (its attributes, or the whole element when it begins with "<").
std::string DocxRelationship(const std::string& relationship) {
  // Two forms of input. A string starting with "<" is used as the whole element, so a case can
  // choose its own prefix, namespace and Id. Anything else becomes the attributes of a plain
  // Relationship with Id rId1.
  const std::string element =
      relationship.starts_with("<") ? relationship : "<Relationship Id=\"rId1\" " + relationship + "/>";
  // The relationship is placed in the settings part's relationships, not the main document's. A
  // refusal here therefore shows that relationship parts other than the document's own are read
  // too.
  return Docx({{"word/_rels/settings.xml.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"" + kRelationships +
                                                    "\">" + element + "</Relationships>"}});
}

// The mode is passed with its own quotes, so a case can write it in double quotes, single quotes
// or as a character reference. For example, Template("\"External\"") ends in
// TargetMode="External".
std::string Template(const std::string& mode) {
  return "Type=\"" + kTypes + "attachedTemplate\" Target=\"http://x/t.dotm\" TargetMode=" + mode;
}

// The same in UTF-16 (little-endian, after its byte-order mark).
std::string Utf16(const std::string& ascii) {
  // The input must be ASCII. Each byte becomes one little-endian 16-bit unit, the byte followed by
  // a zero. A byte search for a word in the result finds nothing, because its letters are
  // separated by zeros.
  std::string out("\xFF\xFE", 2);
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

// Every case of a test uses the same file name, so the verdict depends on the bytes alone. True
// means IsLookAtContent accepted the package read from memory.
bool Opened(const char* name, const std::string& bytes) { return IsLookAtContent(name, TMemoryByteSource(bytes)); }

}  // namespace

// Each refused case reaches outside the package, runs something or cannot be read for sure. Most
// spell the danger in a way that only an XML reader resolves: a character reference, a prefix,
// line breaks, a declared entity or UTF-16. The last three show that targets inside the package, a
// path from the top naming a real part, and a link to a place in the document still pass.
TEST(OfficeXml, RelationshipsAndContentTypesByWhatTheyMean) {
  // The declaration names UTF-16 and the whole part is encoded that way. The External mode is
  // therefore only found by a reader that decodes the part.
  const std::string utf16_rels =
      Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Relationships xmlns=\"" + kRelationships +
            "\"><Relationship Id=\"rId1\" " + Template("\"External\"") + "/></Relationships>");
  // One letter of the macro-enabled content type is written as a character reference. A plain
  // substring search misses the type, while a reader resolving references sees it.
  const std::string encoded_macro_type =
      ContentTypes("word/document.xml", kDocxType,
                   "<Override PartName=\"/word/x.xml\" "
                   "ContentType=\"application/vnd.ms-word.document.macro&#69;nabled+xml\"/>");
  // what labels a failure, bytes is the whole package, and opened is the expected verdict.
  struct Case {
    const char* what;
    std::string bytes;
    bool opened;
  } cases[] = {
      {"an attached template, written plainly", DocxRelationship(Template("\"External\"")), false},
      {"its mode a character reference", DocxRelationship(Template("\"&#69;xternal\"")), false},
      {"line breaks around =",
       DocxRelationship("Type=\"" + kTypes + "attachedTemplate\" Target=\"http://x/t.dotm\" TargetMode\r\n=\r\n" +
                        "\"External\""),
       false},
      {"a prefixed relationship",
       DocxRelationship("<r:Relationship xmlns:r=\"" + kRelationships + "\" Id=\"rId1\" " +
                        Template("'External'") + "/>"),
       false},
      {"its type a character reference",
       DocxRelationship("Type=\"" + kTypes + "attached&#84;emplate\" Target=\"t.dotm\""), false},
      {"a relationship part in UTF-16", Docx({{"word/_rels/settings.xml.rels", utf16_rels}}), false},
      {"a target with a scheme and no mode",
       DocxRelationship("Type=\"" + kTypes + "image\" Target=\"file:///etc/passwd\""), false},
      {"a target climbing out", DocxRelationship("Type=\"" + kTypes + "image\" Target=\"../../../etc/passwd\""),
       false},
      {"a target climbing out by escapes",
       DocxRelationship("Type=\"" + kTypes + "image\" Target=\"%2e%2e/%2E%2E/x\""), false},
      {"a network path", DocxRelationship("Type=\"" + kTypes + "image\" Target=\"\\\\host\\share\\x.png\""),
       false},
      {"a path from the top that is no part",
       DocxRelationship("Type=\"" + kTypes + "image\" Target=\"/etc/passwd\""), false},
      {"a link to other workbooks",
       DocxRelationship("Type=\"" + kTypes + "externalLink\" Target=\"externalLinks/externalLink1.xml\""), false},
      {"an entity the part declares",
       Docx({{"word/_rels/settings.xml.rels",
              "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY m \"External\">]>"
              "<Relationships><Relationship " +
                  Template("\"&m;\"") + "/></Relationships>"}}),
       false},
      {"an external entity",
       Docx({{"word/_rels/settings.xml.rels",
              "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY m SYSTEM "
              "\"file:///etc/passwd\">]><Relationships>&m;</Relationships>"}}),
       false},
      {"malformed relationships", Docx({{"word/_rels/settings.xml.rels", "<Relationships><Relationship"}}), false},
      {"a macro type written with a reference",
       Zip({{"[Content_Types].xml", encoded_macro_type}, {"word/document.xml", WordDocument()}}), false},
      {"relationships inside the package",
       DocxRelationship("Type=\"" + kTypes + "image\" Target=\"media/a.png\" TargetMode=\"Internal\""), true},
      {"a path from the top naming a part",
       DocxRelationship("Type=\"" + kTypes + "styles\" Target=\"/word/document.xml\""), true},
      {"a link to a place in the document", DocxRelationship("Type=\"" + kTypes + "hyperlink\" Target=\"#top\""),
       true},
  };
  // The label streamed after EXPECT_EQ names the failing case; the loop runs every case even when
  // an earlier one fails.
  for (const Case& c : cases) EXPECT_EQ(Opened("letter.docx", c.bytes), c.opened) << c.what;
}

TEST(OfficeXml, OpenDocumentPartsByWhatTheyMean) {
  // A Basic macro bound to the document's load event. The &amp; is the escaped ampersand of the
  // script URL's query, so the attribute is well-formed XML.
  const std::string on_load =
      "<office:event-listeners><script:event-listener script:language=\"basic\" "
      "script:event-name=\"dom:load\" xlink:href=\"vnd.sun.star.script:Standard.Module1.Main?language=Basic&amp;"
      "location=document\"/></office:event-listeners>";
  // 300 opening spans followed by 300 closing ones are well-formed. The case built from them is
  // still expected to be refused for its depth.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<text:span>";
  for (int i = 0; i < 300; ++i) deep += "</text:span>";
  // meta.xml is its own part, so it declares every namespace it uses. Its template link names a
  // local file.
  const std::string meta =
      "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
      "<office:meta><meta:template xlink:href=\"file:///tmp/t.ott\"/></office:meta></office:document-meta>";
  // The toolbar uses an example namespace. The refusal therefore rests on the macro: URL in the
  // item's id, not on the namespace.
  const std::string toolbar =
      "<toolbar:toolbar xmlns:toolbar=\"urn:example:toolbar\">"
      "<toolbar:toolbaritem toolbar:id=\"macro:///Standard.Module1.Main\"/></toolbar:toolbar>";
  // The "content too long" case pads with (64 << 20) + 1 spaces, which is 67,108,865 bytes, one
  // over 64 MiB, before any markup. The last accepted case shows that line breaks, &amp; and a
  // numeric reference in ordinary text are not refused.
  struct Case {
    const char* what;
    std::string bytes;
    bool opened;
  } cases[] = {
      {"a script run on load", Odt({}, OdtContent(on_load)), false},
      {"a section taken from a file",
       Odt({}, OdtContent("<text:section text:name=\"S\"><text:section-source xlink:href=\"file:///etc/passwd\"/>"
                          "</text:section>")),
       false},
      {"a section taken from beside the document",
       Odt({}, OdtContent("<text:section text:name=\"S\"><text:section-source xlink:href=\"other.odt\"/>"
                          "</text:section>")),
       false},
      {"a link to a web address",
       Odt({}, OdtContent("<text:p><text:a xlink:href=\"http://x/\">x</text:a></text:p>")), false},
      {"an OLE object",
       Odt({}, OdtContent("<draw:frame><draw:object-ole xlink:href=\"./Object 1\"/></draw:frame>")), false},
      {"a picture beside the document",
       Odt({}, OdtContent("<draw:frame><draw:image xlink:href=\"../secret.png\"/></draw:frame>")), false},
      {"a template taken from a file", Odt({{"meta.xml", meta}}), false},
      {"a toolbar running a macro", Odt({{"Configurations2/toolbar/custom.xml", toolbar}}), false},
      {"a script in UTF-16", Odt({}, Utf16(OdtContent(on_load))), false},
      {"a document type", Odt({}, "<!DOCTYPE d [<!ENTITY e \"x\">]>" + OdtContent("<text:p>&e;</text:p>")), false},
      {"nested too deep", Odt({}, OdtContent(deep)), false},
      {"malformed content", Odt({}, "<office:document-content>"), false},
      {"content too long to read", Odt({}, OdtContent(std::string((64 << 20) + 1, ' '))), false},
      {"a picture in the package",
       Odt({{"Pictures/a.png", "\x89PNG"}},
           OdtContent("<draw:frame><draw:image xlink:href=\"Pictures/a.png\"/></draw:frame>")),
       true},
      {"a link to a place in the document",
       Odt({}, OdtContent("<text:p><text:a xlink:href=\"#Intro\">x</text:a>, line\nbreaks &amp; &#233;</text:p>")),
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(Opened("letter.odt", c.bytes), c.opened) << c.what;
}

namespace {

// Needed on the header's root element, because that part is written by hand rather than built by
// WordDocument.
const std::string kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A field in a paragraph, its instruction in runs of the given pieces.
std::string Field(const std::vector<std::string>& pieces) {
  // A complex field: a begin marker, one run per instruction piece, a separate marker, the shown
  // result and an end marker. xml:space="preserve" keeps each piece's leading and trailing spaces.
  // Joining the pieces " DDE" and "AUTO ..." therefore gives " DDEAUTO ...", the instruction the
  // program reads.
  std::string runs = "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
  for (const std::string& piece : pieces)
    runs += "<w:r><w:instrText xml:space=\"preserve\">" + piece + "</w:instrText></w:r>";
  return runs +
         "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>shown</w:t></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
}

// Puts the body into word/document.xml under the ordinary document content type.
std::string DocxBody(const std::string& body) { return Docx({}, kDocxType, WordDocument(body)); }

}  // namespace

// A field's instruction is what the program reads: the text of its runs
// joined. Fields that take text, pictures or data from elsewhere or run a
// command, and hyperlink fields leading out of the document, are refused
// wherever the document has them.
TEST(OfficeXml, WordFieldsByWhatTheyDo) {
  // The refused cases include a field whose instruction is split over runs, a lowercase simple
  // field quoted with &quot;, a field in a header and a harmful field after a harmless one. A
  // hyperlink with only \l to a bookmark is accepted, but \l together with a file target is
  // refused.
  struct Case {
    const char* what;
    std::string bytes;
    bool opened;
  } cases[] = {
      {"text included from a file", DocxBody(Field({" INCLUDETEXT \"file:///etc/passwd\" "})), false},
      {"a command split over runs",
       DocxBody(Field({" DDE", "AUTO c:\\\\windows\\\\system32\\\\cmd.exe \"/k calc\" "})), false},
      {"a picture fetched by a simple field",
       DocxBody("<w:p><w:fldSimple w:instr=\" includepicture &quot;http://x/a.png&quot; \\d \"/></w:p>"), false},
      {"a linked object in a header",
       Docx({{"word/header1.xml", "<w:hdr xmlns:w=\"" + kWordNamespace + "\">" +
                                      Field({"LINK Excel.Sheet.8 \"c:\\\\x.xls\" \"\" \\a"}) + "</w:hdr>"}}),
       false},
      {"a second field after a first", DocxBody(Field({"PAGE"}) + Field({"DDEAUTO cmd \"/k calc\""})), false},
      {"a hyperlink to an address", DocxBody(Field({" HYPERLINK \"http://x/\" "})), false},
      {"a hyperlink to a place in another file", DocxBody(Field({" HYPERLINK \"other.docx\" \\l \"x\" "})), false},
      {"a hyperlink to a place in the document", DocxBody(Field({" HYPERLINK \\l \"_Toc1\" \\h "})), true},
      {"a table of contents and page numbers",
       DocxBody(Field({" TOC \\o \"1-3\" \\h \\z \\u "}) + Field({" PAGE \\* MERGEFORMAT "})), true},
  };
  // Every case is read as a .docx under one name; the label shows which case failed.
  for (const Case& c : cases) EXPECT_EQ(Opened("letter.docx", c.bytes), c.opened) << c.what;
}
