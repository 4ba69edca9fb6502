// What the XML parts of an office package mean to the program that opens
// it, read by the XML reader: the content types and relationships of the
// open office formats, and the parts of an open document. A part passes
// only when nothing in it leaves the package or runs: no link or
// relationship to anything outside the package (a target or address with a
// scheme, a network or absolute path, a path climbing above the package's
// top, an external target mode), no relationship or content type of a
// macro project, control, OLE object, template, macro sheet or linked
// data, in a word processing document no field taking text, pictures or
// data from elsewhere, and in an open document no event listener, script
// or macro binding, OLE object, applet, plugin, or section, table or data
// source taken from elsewhere. A part the reader cannot read for sure does not
// pass.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

// The names of a package's parts, lower-cased (part names are compared
// without regard to case).
using TPartNames = std::unordered_set<std::string>;

// Whether a link's target, written in the part part_name, names something
// inside the package: after its escapes, without a scheme or a network
// path, not climbing above the package's top from the part's folder, and
// when it begins at the top ("/"), naming one of the parts.
bool TargetStaysInside(std::string_view part_name, std::string_view target, const TPartNames& parts);

// A package's content types: none of them active, and main_part (its name
// from the top, without "/") given main_type.
bool ContentTypesOfKind(std::string_view xml, std::string_view main_part, std::string_view main_type);

// A relationship part (part_name ending in ".rels"): each relationship of
// an inactive type and staying inside the package.
bool RelationshipsStayInside(std::string_view xml, std::string_view part_name, const TPartNames& parts);

// An XML part of a word processing document: no field that takes text, a
// picture or data from another file or address, or runs a command, as the
// document opens or its fields are updated, and no hyperlink field leading
// out of the document. A field's instruction is read as the program reads
// it: the instruction text of its runs joined, fields apart.
bool FieldsStayInside(std::string_view xml);

// An XML part of an open document package: nothing that runs or is taken
// from elsewhere, every link staying inside the package.
bool OpenDocumentPartIsInert(std::string_view xml, std::string_view part_name, const TPartNames& parts);
