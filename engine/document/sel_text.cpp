/*
 * Each character of AddText and AddTextCR that is not a marker goes through the virtual Put, and
 * pending line feeds are written only once some text has been taken; SelTextCount only counts,
 * while SelTextBuf and ClipBuffer store the characters.
 */
#include "engine/document/sel_text.h"

void SelTextCount::AddText(const char* p, int size) {
  for (int i = 0; i < size; ++i) {
    if (IsMarker(p[i])) continue;
    // Line ends before the first text are dropped; those after the last
    // text are never taken.
    for (; line_ends_ > 0; --line_ends_)
      if (text_taken_) Put('\n');
    Put(p[i]);
    text_taken_ = true;
  }
}

void SelTextCount::AddTextCR(const char* p, int size) {
  AddText(p, size);
  ++line_ends_;
}

void SelTextCount::Put(char) { ++leng_; }

int SelTextCount::Terminate() { return leng_; }

SelTextBuf::SelTextBuf(char* buffer, int size) {
  buffer_ = buffer;
  buffer_size_ = buffer ? size : 0;
}

void SelTextBuf::Put(char c) {
  // One byte is kept for the NUL that Terminate writes: with size 10, at most 9 characters are
  // stored, and leng_ stops at 9.
  if (leng_ < buffer_size_ - 1) buffer_[leng_++] = c;
}

int SelTextBuf::Terminate() {
  if (buffer_size_ > 0) buffer_[leng_] = '\0';
  return leng_ + 1;
}

ClipBuffer::ClipBuffer() : SelTextBuf(nullptr, 0), own_(BufferBytes, '\0') {
  // The base class is built without a buffer and then pointed at own_, which lives as long as the
  // object.
  buffer_ = own_.data();
  buffer_size_ = BufferBytes;
}
