// Small text and file routines of the viewer program: link names as the
// viewer compares them, file URLs turned into paths, directory parts, blank
// trimming, the temporary directory and rounding. The control-character
// trim and the integer minimum and maximum are the engine's (IntMin, IntMax,
// TrimBlanks in engine/engine_utils.h).
#pragma once

#include <string>

// A name holding "/" is lower-cased, loses its first "file:///" (else its
// first "file://"), and gets ":" for every "|" and "\" for every "/". A name
// without "/" comes back unchanged. No %XX decoding here.
std::string urlToPath(const std::string& name);

// The link name as the viewer compares it: blanks trimmed, lower-cased
// unless keepCase, urlToPath, then %XX escapes decoded in one pass. An
// escape in the first position is dropped undecoded; a "%" that is not
// followed by two hexadecimal digits stays as it is.
std::string normalizeLinkName(const std::string& name, bool keepCase);

// The character whose code is the two hexadecimal digits (either case);
// a character that is no hexadecimal digit counts 0.
char hexDigitValue(char high, char low);

// Replaces every c in text with r.
void replaceChar(char c, char r, std::string& text);

// Removes leading and trailing blanks (only the blank, not tabs or line ends).
std::string trimBlanks(const std::string& text);

// The directory part of a name: control characters trimmed, urlToPath, and
// cut after the last "\" or "/" ("" when there is none).
std::string urlDirectory(const std::string& name);

// Removes the last level of a directory: the text up to and including the
// last "\" or "/" before its final character ("" when there is none).
std::string stripLastDir(const std::string& dir);

// The temporary directory in the programs' stored path form, ending in "\".
std::string tempDirectory();

// x rounded to the nearest integer, halves away from zero; values outside
// the integer range are clamped to it and a NaN gives 0.
int floatToText(long double x);

// Appends "\" to dir when it does not end with one.
void ajustaDir(std::string& dir);

// Every "/" turned into "\", then the file-name part.
std::string extraeNombre(const std::string& name);

// Deletes the file; a failure is no error.
void borrafile(const std::string& file_name);
