// Small text routines of the viewer program: link names as the viewer
// compares them, file names, directory parts and rounding. File URLs become
// paths through the engine's UrlToDosPath (engine/base/engine_utils.h);
// trimming, percent decoding and character replacement are
// platform/core/text.h's. Files the viewer writes go into its private
// folder (viewer/publication/private_folder.h), never the temporary
// directory itself.
#pragma once

#include <string>

// The link name as the viewer compares it: blanks trimmed, lower-cased
// unless keepCase, turned into path form (UrlToDosPath without decoding),
// then %XX escapes decoded (TPercentRule::EachOnce). An escape in the first
// position is dropped undecoded.
std::string normalizeLinkName(const std::string& name, bool keepCase);

// A relative link path ("\" or "/" separators) read from the folder dir
// ("" or ending in "\"), as the web reads a link: "." is the folder
// itself, ".." its parent, never above the top, and empty segments count
// for nothing. The result has no leading "\"
// ("a\b.htm"); "" names the top folder itself.
std::string JoinLinkPath(const std::string& dir, const std::string& path);
// Whether a link path climbs out of its folder: it holds a ".." segment
// ("../x.htm", "a\..\x.htm"; not "a..b.htm").
bool ClimbsUp(const std::string& path);
// Whether a link path read from the top climbs above it ("../x.htm",
// "a/../../x.htm"; not "a/../x.htm").
bool ClimbsAboveTop(const std::string& path);

// Removes the last level of a directory: the text up to and including the
// last "\" or "/" before its final character ("" when there is none).
std::string stripLastDir(const std::string& dir);

// x rounded to the nearest integer (a number, not a text, whatever the
// name, which the viewer's rules give it), halves away from zero; values
// outside the integer range are clamped to it and a NaN gives 0.
int floatToText(long double x);

// Every "/" turned into "\", then the file-name part.
std::string extraeNombre(const std::string& name);
