// Windows-1252, the character set of the programs' texts and of the
// formats that store text: the one table between its bytes and Unicode.
// The five codes it leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 controls of the same value and back, so every byte round-trips.
#pragma once

#include <string>
#include <string_view>

// The character of one byte.
char16_t AnsiToUnicode(unsigned char c);
// The byte of one character; -1 when Windows-1252 has none.
int UnicodeToAnsi(char32_t u);
// One UTF-8 character read a byte at a time: Start with its first byte,
// then Add the bytes that follow until it is Complete. Only well-formed
// sequences of two to four bytes are characters: no over-long form, no
// surrogate, nothing above U+10FFFF.
class TUtf8Char {
 public:
  // False when the byte starts no sequence (below 0xC2, a continuation
  // byte, or above 0xF4).
  bool Start(unsigned char lead);
  // False when the byte does not continue the sequence: the character is
  // malformed and the byte is not part of it.
  bool Add(unsigned char c);
  bool Complete() const { return have_ == length_; }
  char32_t Code() const { return code_; }

 private:
  char32_t code_ = 0;
  int length_ = 0, have_ = 0;
  unsigned char low_ = 0x80, high_ = 0xBF;  // the range of the next byte
};

// UTF-8 text read as Windows-1252, a byte at a time: each character
// Windows-1252 holds becomes its byte, any other one "?"; a malformed
// sequence is one "?", and the byte that broke it is read again as the
// start of what follows; the byte-order mark (U+FEFF) gives nothing
// wherever it stands.
class TUtf8ToAnsi {
 public:
  // Reads one byte and writes the characters it ends to out: none while a
  // sequence is open, one, or two (the "?" of a broken sequence and the
  // byte that broke it). Returns how many.
  int Put(unsigned char c, char out[2]);
  // The end of the text: a sequence still open is one "?". Returns how
  // many characters (0 or 1) it wrote to out.
  int Finish(char out[1]);

 private:
  // The byte read when no sequence is open.
  int Start(unsigned char c, char out[1]);

  TUtf8Char ch_;
  bool open_ = false;
};
// A whole UTF-8 text as Windows-1252, by TUtf8ToAnsi.
std::string Utf8ToAnsi(std::string_view bytes);

// Windows-1252 text as UTF-8.
std::string AnsiToUtf8(const std::string& bytes);
// Bytes that are names, or a text that carries names, as UTF-8 to show
// them: a name is kept as the file system holds it, which on Linux is
// UTF-8, so every well-formed UTF-8 sequence stays as it is and every other
// byte is taken as its Windows-1252 character (the programs' own texts, and
// names written by the Windows programs). Only a capital accented letter
// directly followed by a symbol (such as "Ã©") reads as the character
// those two bytes encode in UTF-8.
std::string NameBytesToUtf8(const std::string& bytes);
// UTF-8 text cut to at most max_bytes, never inside a character (the
// bytes of a character cut there go with it).
std::string Utf8Prefix(const std::string& text, size_t max_bytes);
