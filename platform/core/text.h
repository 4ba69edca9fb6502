// String routines over Windows-1252 bytes: case conversion, comparison
// without regard to case, trimming and number conversion, as the programs
// use them on names, keys and settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ASCII letters only, like the framework's UpperCase/LowerCase.
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
unsigned char AsciiLower(unsigned char c);
// Windows-1252 letters too (accented capitals and small letters).
std::string AnsiUpperCase(const std::string& s);
std::string AnsiLowerCase(const std::string& s);
unsigned char AnsiUpperChar(unsigned char c);
unsigned char AnsiLowerChar(unsigned char c);

// Whole-string comparison ignoring the case of ASCII letters: <0, 0, >0.
int CompareText(const std::string& a, const std::string& b);
inline bool SameText(const std::string& a, const std::string& b) { return CompareText(a, b) == 0; }
// Whether text has word at position at, its ASCII letters in either case
// (word is written in lower case).
bool StartsWithTextAt(std::string_view text, size_t at, std::string_view word);
// Byte-wise comparison ignoring Windows-1252 case.
int AnsiCompareText(const std::string& a, const std::string& b);

// Drop bytes up to and including space (control characters too).
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
// Drops the blanks (the character " " only, not tabs or line ends) at the
// start and end of text.
std::string trimSpaces(const std::string& text);

// The value of a hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(char c);

// Every old_char of s becomes new_char.
void ReplaceChar(std::string& s, char old_char, char new_char);

// The two rules by which the programs decode "%hh" escapes (hh two
// hexadecimal digits of either case) in names and addresses.
enum class TPercentRule {
  // Every escape is decoded once, left to right; a "%" without two
  // hexadecimal digits after it stays as it is and the scan goes on (the
  // viewer's link names and program parameters).
  EachOnce,
  // Nothing is decoded when the text begins with "%"; the first "%" without
  // two hexadecimal digits after it ends the decoding; an escape that
  // decodes to "%" is decoded again with the two characters after it (the
  // engine's URLs).
  UntilFirstBad,
};
// Replaces the "%hh" escapes of s by the bytes they stand for, by the rule.
// Linear in the length of s under both rules.
void DecodePercentEscapes(std::string& s, TPercentRule rule);

std::string IntToStr(int64_t v);
// Upper-case hexadecimal digits of V as 32 bits, at least Digits of them.
std::string IntToHex(uint32_t v, int digits);
// Decimal, with an optional sign and a "$" hexadecimal form; EConvertError
// "'<s>' is not a valid integer value" on anything else.
int32_t StrToInt(const std::string& s);
int32_t StrToIntDef(const std::string& s, int32_t def);

// "a" .. "b" replaced everywhere.
std::string StringReplaceAll(const std::string& s, const std::string& from, const std::string& to);
