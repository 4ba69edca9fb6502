// Animated GIF pictures: TGIFImage holds every frame of a GIF (decoded by
// gif_decoder), composes them in an off-screen picture with a transparency
// mask according to each frame's disposal, and steps through them on the
// document's animation timer by the frames' delays. One decoded image
// lives in the image cache; each image element that shows it uses a copy
// (CreateCopy) that shares the frame pictures but keeps its own composed
// picture and animation state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "engine/images/animated_image.h"
#include "engine/images/gif_decoder.h"
#include "platform/core/stream.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/geometry.h"

class TCanvas;
class TCell;
class TSectionList;

class TGIFImage : public TAnimatedImage {
 public:
  TGIFImage();
  // CreateCopy: shares the source's frames, starts at frame 1 with its own
  // composed picture; a copy does not skip its first tick.
  explicit TGIFImage(const TGIFImage& source);
  TGIFImage& operator=(const TGIFImage&) = delete;
  ~TGIFImage() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  // Loading: the bytes are kept in Bytes and read by ReadGIF; a false
  // result raises EInvalidGraphic. The header forms only count frames.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& path);
  void LoadHeaderFromStream(TStream& stream);
  void LoadHeaderFromFile(const std::string& path);
  virtual bool ReadGIF();

  // Draws the current picture stretched to W x H at X, Y. The document has
  // painted what lies beneath, so transparent pixels leave it showing.
  void Draw(TCanvas& canvas, TSectionList* list, int h, int w, int y, int x, TCell* owner);
  void Tick(TObject* window) override;
  void SetAnimate(bool on) override;
  void SetCurrentFrame(int n) override;
  void SetShown(bool on) { Shown = on; }
  // The first frame's picture and mask for printing (null when there is
  // none).
  const TBitmap* GetBitmap();
  const TMask* GetMaskBitmap();
  void Clear();
  void FreeAll();

  // The frame n (1-based).
  const TGIFFrame& Frame(int n) const { return *frames_[static_cast<size_t>(n - 1)]; }
  // The composed picture of the current frame and its mask (set bits
  // transparent; empty without transparency).
  const QImage& Composed() const { return image_; }
  const TMask& ComposedMask() const { return mask_; }

  bool Animated = false;
  int FrameIndex = 1;
  bool IsEmpty = true;
  int FrameCount = 0;
  int LoopCount = 1;        // 0 plays forever
  int SpeedPercent = 100;
  bool HasTransparency = false;
  bool Shown = true;
  int ColorBits = 0;
  TGIFColorTable GlobalColorTable{};
  bool Animating = false;
  int LastX = 0, LastY = 0, LastWidth = 0, LastHeight = 0;
  int LoopsDone = 1;
  bool SkipNextTick = true;
  bool HeaderOnly = false;
  TMemoryStream Bytes;
  int64_t LastChange = 0;
  int CurrentInterval = 0;
  bool IsCopy = false;

 private:
  void Load(TStream& stream, bool header_only);
  void MakeSurfaces();
  void PaintFrame();
  void UndrawFrame();
  int IntervalOf(int frame) const;
  TRect FrameRect(const TGIFFrame& f) const;

  int width_ = 0, height_ = 0;
  std::vector<std::shared_ptr<TGIFFrame>> frames_;
  QImage image_;  // the composed picture, black where nothing is
  TMask mask_;    // only with transparency; all transparent at the start
  // What a frame of disposal 3 covered, saved when it was painted; per
  // image, so that copies at different frames never share it.
  struct TSavedArea {
    QImage Image;
    TMask Mask;
  };
  std::vector<TSavedArea> saved_;
  std::unique_ptr<TBitmap> print_bitmap_;
  std::unique_ptr<TMask> print_mask_;
};

// The time the animation runs on, in milliseconds: the manual timer clock's
// when tests run one, otherwise a monotonic clock.
int64_t AnimationNow();

// A multi-frame GIF as an animated picture (not animating, not shown), or
// null with NotAnimated true for a GIF of one frame or none, and null
// with NotAnimated false when the full decode fails (the document then drops
// the unused entries of its image cache).
TGIFImage* GifFromStream(TStream& stream, bool& not_animated);
TGIFImage* GifFromFile(const std::string& path, bool& not_animated);
