// Text bound for the window system, one rule for all three programs:
// captions, labels, list rows, tooltips, status lines and message boxes
// show at most kMaxWindowTextLength characters (counted as Qt counts them,
// a character beyond the Basic Multilingual Plane as two), the last one
// then an ellipsis. Text from a publication, a project or a setup folder
// can be of any length: the window system refuses (and ends the program
// for) a title of millions of characters, and laying out or measuring such
// a text takes seconds.
//
// The bytes are cut before they are decoded, so that decoding costs no more
// than the text shown. The result is UTF-8, which the Qt boundary turns
// into its strings (platform/gui/ansi.h, file_names.h, and the installer's
// window).
#pragma once

#include <cstddef>
#include <string>

inline constexpr size_t kMaxWindowTextLength = 4096;

// Windows-1252 text (the programs' own texts, settings, setup lists).
std::string AnsiWindowText(const std::string& bytes);
// Names, or a text that carries names, decoded as NameBytesToUtf8 does.
std::string NameWindowText(const std::string& bytes);
// Text already in UTF-8.
std::string Utf8WindowText(const std::string& utf8);
