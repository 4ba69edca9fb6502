// The main window's rules for the names of project files and compiled
// publications. Names are stored ("c:\dir\file.ext") or Linux paths.
#pragma once

#include <string>

// The directory part of path (up to and including its last "\"), lower
// case, with a trailing "\" added when it lacks one (corrigepath).
std::string corrigepath(const std::string& path);

// correctExt: when the file-name part holds a dot, a name whose lower-cased
// extension already is ext comes back as it is; any other has its
// file-name part cut before its first dot and ext appended. A name without
// a dot gets ext appended. The letters of the name are kept as given.
std::string correctExt(const std::string& name, const std::string& ext);

// A name chosen in a save dialog (a Linux path, or one with a drive) in
// the stored form, its folder lower-cased as stored names are and its own
// name as the user typed it: a file that does not exist yet is written
// under that name, not a lower-cased one.
std::string storedAsTyped(const std::string& chosen);

// A name chosen in an open dialog (a Linux path, or one with a drive) in
// the stored form, all lower case as stored names are.
std::string storedName(const std::string& chosen);
