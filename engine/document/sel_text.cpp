#include "engine/document/sel_text.h"

void SelTextCount::AddText(const char* p, int size) {
  for (int i = 0; i < size; ++i)
    if (!IsMarker(p[i])) ++leng_;
}

void SelTextCount::AddTextCR(const char* p, int size) {
  AddText(p, size);
  AddText("\r\n", 2);
}

int SelTextCount::Terminate() { return leng_; }

SelTextBuf::SelTextBuf(char* buffer, int size) {
  buffer_ = buffer;
  buffer_size_ = buffer ? size : 0;
}

void SelTextBuf::AddText(const char* p, int size) {
  for (int i = 0; i < size && leng_ < buffer_size_ - 1; ++i)
    if (!IsMarker(p[i])) buffer_[leng_++] = p[i];
}

int SelTextBuf::Terminate() {
  if (buffer_size_ > 0) buffer_[leng_] = '\0';
  return leng_ + 1;
}

ClipBuffer::ClipBuffer() : SelTextBuf(nullptr, 0), own_(BufferBytes, '\0') {
  buffer_ = own_.data();
  buffer_size_ = BufferBytes;
}
