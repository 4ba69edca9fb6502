// The main window's rules for the names of project files and compiled
// publications. Names are stored ("c:\dir\file.ext") or Linux paths.
#pragma once

#include <string>

// The directory part of path (up to and including its last "\"), lower
// case, with a trailing "\" added when it lacks one (corrigepath).
std::string corrigepath(const std::string& path);

// correctExt: when the file-name part holds a dot, a name whose lower-cased
// extension already is ext comes back lower-cased; any other has its
// file-name part cut before its first dot and ext appended. A name without
// a dot gets ext appended. The result is lower case.
std::string correctExt(const std::string& name, const std::string& ext);

// The target of a compile as chosen in the save dialog (in the letter case
// typed): unless its extension is exactly ".hhz" (a help file),
// correctExt(name, ".htz"); then the blanks of its file-name part become
// "_".
std::string compileTargetFor(const std::string& chosen);
