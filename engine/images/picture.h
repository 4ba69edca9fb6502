// The common base of the pictures a document shows: a still bitmap or an
// animated GIF. The image cache and the image objects hold pictures through
// it; the picture kinds themselves come with the image loaders.
#pragma once

#include "platform/core/string_list.h"

class TPictureBase : public TObject {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};
