// Sinks for selected text. Copying or measuring the selection walks the
// sections; each section that overlaps the selection hands its selected
// characters to the document's current sink. One sink counts, one fills a
// caller's buffer, one fills its own buffer with the text a copy hands to
// the viewer's host. Marker bytes 2 (form control) and 4 (inline image)
// never reach a count or a buffer. Lines end in a line feed, as text does
// on this system, and only between lines: the text neither begins nor ends
// with a line end, so a word copied alone is the word.
#pragma once

#include <string>
#include <vector>

#include "platform/core/string_list.h"

class SelTextCount : public TObject {
 public:
  static constexpr char ImageMarker = 4;
  static constexpr char ControlMarker = 2;

  // Takes the Size characters at P that are not markers; the line ends
  // asked for since the last text taken come before them.
  void AddText(const char* p, int size);
  // AddText, then a line end.
  void AddTextCR(const char* p, int size);
  // The number of characters taken.
  virtual int Terminate();
  int Length() const { return leng_; }

 protected:
  static bool IsMarker(char c) { return c == ImageMarker || c == ControlMarker; }
  // Takes one character of the text.
  virtual void Put(char c);
  char* buffer_ = nullptr;
  int buffer_size_ = 0;
  int leng_ = 0;

 private:
  bool text_taken_ = false;
  int line_ends_ = 0;  // asked for and not yet taken
};

// Fills a caller's buffer; characters beyond buffer size - 1 are dropped.
class SelTextBuf : public SelTextCount {
 public:
  SelTextBuf(char* buffer, int size);
  // Writes a NUL after the text; returns the length + 1.
  int Terminate() override;

 protected:
  void Put(char c) override;
};

// Fills its own buffer of BufferBytes bytes: the text of a copy.
class ClipBuffer : public SelTextBuf {
 public:
  static constexpr int BufferBytes = 32500;
  ClipBuffer();
  // The text taken (Length characters), after Terminate a NUL after it.
  const char* Text() const { return own_.data(); }

 private:
  std::vector<char> own_;
};
