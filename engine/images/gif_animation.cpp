/*
 * Decodes a GIF's bytes into shared frame pictures and composes them in one picture per image.
 * Each step undraws the current frame by its disposal, advances FrameIndex and paints the next
 * frame's opaque pixels over what remains. Load keeps the bytes and calls ReadGIF, which makes the
 * surfaces and paints frame 1. Tick is driven by the caller's timer: it checks the interval and
 * the loop count, then asks the window to repaint the place Draw last used. GifFromStream reads
 * the header first to decide whether a full decode is worthwhile.
 */
#include "engine/images/gif_animation.h"

#include <algorithm>
#include <chrono>

#include <QWidget>

#include "engine/base/engine_utils.h"
#include "platform/gui/canvas.h"
#include "platform/gui/graphics_errors.h"
#include "platform/gui/timer.h"

// When a ManualTimerClock is the current clock, tests can step animations by hand; only
// differences of these values are ever used.
int64_t AnimationNow() {
  if (auto* manual = dynamic_cast<ManualTimerClock*>(&CurrentTimerClock())) return manual->Now();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TGIFImage::TGIFImage() = default;

// The copy shares the frame pointers and gets its own surfaces with only frame 1 painted on them.
// Bytes, saved areas, loop progress and Animating start fresh.
TGIFImage::TGIFImage(const TGIFImage& source)
    : TAnimatedImage(),
      Animated(source.Animated),
      FrameIndex(1),
      IsEmpty(source.IsEmpty),
      FrameCount(source.FrameCount),
      LoopCount(source.LoopCount),
      SpeedPercent(source.SpeedPercent),
      HasTransparency(source.HasTransparency),
      Shown(source.Shown),
      ColorBits(source.ColorBits),
      GlobalColorTable(source.GlobalColorTable),
      SkipNextTick(false),
      HeaderOnly(source.HeaderOnly),
      IsCopy(true),
      width_(source.width_),
      height_(source.height_),
      frames_(source.frames_) {
  if (HeaderOnly || IsEmpty) return;
  MakeSurfaces();
  PaintFrame();
}

TGIFImage::~TGIFImage() { FreeAll(); }

void TGIFImage::Clear() {
  IsEmpty = true;
  frames_.clear();
  saved_.clear();
  Bytes.Clear();
  FrameCount = 0;
  FrameIndex = 1;
  LoopCount = 1;
  LoopsDone = 1;
  SkipNextTick = true;
  ColorBits = 0;
  HasTransparency = false;
}

void TGIFImage::FreeAll() {
  Clear();
  print_bitmap_.reset();
  print_mask_.reset();
  image_ = QImage();
  mask_ = TMask();
}

void TGIFImage::Load(TStream& stream, bool header_only) {
  // Clear runs first, so a failed load leaves an empty image rather than the previous frames.
  Clear();
  Bytes.LoadFromStream(stream);
  HeaderOnly = header_only;
  if (!ReadGIF()) throw EInvalidGraphic("Invalid GIF image");
}

void TGIFImage::LoadFromStream(TStream& stream) { Load(stream, false); }
void TGIFImage::LoadHeaderFromStream(TStream& stream) { Load(stream, true); }

void TGIFImage::LoadFromFile(const std::string& path) {
  TFileStream file(path, fmOpenRead | fmShareDenyWrite);
  Load(file, false);
}

void TGIFImage::LoadHeaderFromFile(const std::string& path) {
  TFileStream file(path, fmOpenRead | fmShareDenyWrite);
  Load(file, true);
}

bool TGIFImage::ReadGIF() {
  TGifParse parse;
  bool ok = ParseGif(Bytes.Memory(), static_cast<size_t>(Bytes.Size()), HeaderOnly, parse);
  if (!ok) return false;
  frames_ = std::move(parse.Frames);
  saved_.assign(frames_.size(), TSavedArea());
  FrameCount = static_cast<int>(frames_.size());
  width_ = parse.Width;
  height_ = parse.Height;
  ColorBits = parse.ColorBits;
  GlobalColorTable = parse.GlobalColorTable;
  LoopCount = parse.LoopCount;
  HasTransparency = parse.HasTransparency;
  // A header-only load makes no surfaces, so image_ stays null and PaintFrame does nothing.
  if (!HeaderOnly) MakeSurfaces();
  Animated = FrameCount > 1;
  IsEmpty = false;
  PaintFrame();
  return true;
}

void TGIFImage::MakeSurfaces() {
  // Sizes are raised to at least 1, so a zero-sized GIF still gets a picture. The mask starts all
  // transparent, so areas no frame has painted show the document beneath.
  image_ = QImage(std::max(width_, 1), std::max(height_, 1), QImage::Format_RGB32);
  if (!image_.isNull()) image_.fill(qRgb(0, 0, 0));
  mask_ = TMask();
  if (HasTransparency) {
    mask_ = TMask(image_.width(), image_.height());
    for (int y = 0; y < mask_.Height(); ++y)
      for (int x = 0; x < mask_.Width(); ++x) mask_.SetTransparent(x, y, true);
  }
  saved_.assign(frames_.size(), TSavedArea());
}

TRect TGIFImage::FrameRect(const TGIFFrame& f) const {
  // Clipping keeps frames that extend past the picture from writing outside it. A frame lying
  // wholly outside gives an empty rectangle, which the callers skip.
  return IntersectRect(Bounds(f.Left, f.Top, f.Width, f.Height), TRect{0, 0, image_.width(), image_.height()});
}

void TGIFImage::PaintFrame() {
  if (HeaderOnly || IsEmpty || FrameIndex < 1 || FrameIndex > FrameCount || image_.isNull()) return;
  const TGIFFrame& f = Frame(FrameIndex);
  TRect r = FrameRect(f);
  if (r.Width() <= 0 || r.Height() <= 0 || f.Bitmap.Empty()) return;
  // Disposal 3 saves the covered area and its mask before painting, so that UndrawFrame can
  // restore them.
  if (f.Disposal == 3) {
    TSavedArea& save = saved_[static_cast<size_t>(FrameIndex - 1)];
    save.Image = image_.copy(r.Left, r.Top, r.Width(), r.Height());
    save.Mask = TMask();
    if (HasTransparency) {
      save.Mask = TMask(r.Width(), r.Height());
      for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
          save.Mask.SetTransparent(x, y, mask_.Transparent(r.Left + x, r.Top + y));
    }
  }
  // Opaque pixels of the frame replace the composed ones; transparent
  // pixels leave them as they are.
  const QImage& src = f.Bitmap.Image();
  for (int y = r.Top; y < r.Bottom; ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y - f.Top));
    auto* d = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int x = r.Left; x < r.Right; ++x) {
      // The frame's bitmap and mask are indexed from the frame's own Left and Top: a frame at Left
      // 10 reads source column 0 for composed column 10.
      if (f.Transparent && f.MaskBitmap.Transparent(x - f.Left, y - f.Top)) continue;
      d[x] = s[x - f.Left];
      if (HasTransparency) mask_.SetTransparent(x, y, false);
    }
  }
}

void TGIFImage::UndrawFrame() {
  if (HeaderOnly || IsEmpty || FrameIndex < 1 || FrameIndex > FrameCount || image_.isNull()) return;
  const TGIFFrame& f = Frame(FrameIndex);
  TRect r = FrameRect(f);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // Disposal 2 resets the area to black and, with transparency, to transparent. Other values leave
  // the pixels in place for the next frame.
  if (f.Disposal == 2) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      auto* d = reinterpret_cast<QRgb*>(image_.scanLine(y));
      for (int x = r.Left; x < r.Right; ++x) {
        d[x] = qRgb(0, 0, 0);
        if (HasTransparency) mask_.SetTransparent(x, y, true);
      }
    }
  } else if (f.Disposal == 3) {
    TSavedArea& save = saved_[static_cast<size_t>(FrameIndex - 1)];
    if (save.Image.width() != r.Width() || save.Image.height() != r.Height()) return;
    for (int y = 0; y < r.Height(); ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(save.Image.constScanLine(y));
      auto* d = reinterpret_cast<QRgb*>(image_.scanLine(r.Top + y));
      for (int x = 0; x < r.Width(); ++x) {
        d[r.Left + x] = s[x];
        if (HasTransparency && !save.Mask.Empty())
          mask_.SetTransparent(r.Left + x, r.Top + y, save.Mask.Transparent(x, y));
      }
    }
  }
}

void TGIFImage::Draw(TCanvas& canvas, TSectionList* list, int h, int w, int y, int x, TCell* owner) {
  (void)list;
  (void)owner;
  // The place is recorded before the early return, because Tick repaints the place of the last
  // Draw even when nothing was painted.
  LastX = x;
  LastY = y;
  LastWidth = w;
  LastHeight = h;
  Drawn = true;
  if (!Shown || IsEmpty || HeaderOnly || FrameCount == 0 || image_.isNull()) return;
  TBitmap picture(image_);
  if (HasTransparency) {
    canvas.StretchDrawMasked(Bounds(x, y, w, h), picture, mask_);
  } else {
    TCopyMode mode = canvas.CopyMode();
    canvas.SetCopyMode(TCopyMode::cmSrcCopy);
    canvas.StretchDraw(Bounds(x, y, w, h), picture);
    canvas.SetCopyMode(mode);
  }
}

int TGIFImage::IntervalOf(int frame) const {
  if (frame < 1 || frame > FrameCount) return 1;
  // The delay is scaled by SpeedPercent, with a minimum of 1: delay 10 at 200 percent gives
  // 10*100/200 = 5, and delay 0 gives 1.
  return std::max(MulDiv(Frame(frame).Delay, 100, SpeedPercent), 1);
}

void TGIFImage::Tick(TObject* window) {
  if (!Animating || IsEmpty || HeaderOnly || FrameCount == 0) return;
  int64_t now = AnimationNow();
  if (now - LastChange < CurrentInterval) return;
  LastChange = now;
  // The check runs while the last frame is showing. With LoopCount 2, LoopsDone goes from 1 to 2
  // on the first pass and the frames wrap; on the next pass Animating turns off and the last frame
  // stays. LoopCount 0 never stops.
  if (FrameIndex == FrameCount && LoopCount > 0) {
    if (LoopsDone >= LoopCount) {
      Animating = false;
      return;
    }
    ++LoopsDone;
  }
  // After a load, the first due tick only restarts the interval, so frame 1 is held one extra
  // interval; copies start with this flag off.
  if (SkipNextTick) {
    SkipNextTick = false;
  } else {
    UndrawFrame();
    ++FrameIndex;
    if (FrameIndex > FrameCount || FrameIndex <= 0) FrameIndex = 1;
    PaintFrame();
    TRect place = Bounds(LastX, LastY, LastWidth, LastHeight);
    // A TRepaintTarget gets only the last drawn place invalidated, and a QWidget is updated whole;
    // any other window gets no repaint request.
    if (auto* target = dynamic_cast<TRepaintTarget*>(window)) {
      target->InvalidateRect(place, true);
    } else if (auto* widget = dynamic_cast<QWidget*>(window)) {
      widget->update();
    }
  }
  CurrentInterval = IntervalOf(FrameIndex);
}

void TGIFImage::SetAnimate(bool on) {
  if (on == Animating) return;
  Animating = on;
  LoopsDone = 1;
  if (on && FrameCount > 1) {
    CurrentInterval = IntervalOf(FrameIndex);
    LastChange = AnimationNow();
  }
}

void TGIFImage::SetCurrentFrame(int n) {
  if (n == FrameIndex || FrameCount == 0) return;
  // The old frame's disposal is applied before the index moves. Out-of-range values wrap: with 5
  // frames, 6 gives 1 and 0 gives 5. Only the target frame is then painted.
  UndrawFrame();
  if (n > FrameCount) n = 1;
  else if (n <= 0) n = FrameCount;
  FrameIndex = n;
  PaintFrame();
}

const TBitmap* TGIFImage::GetBitmap() {
  if (IsEmpty || HeaderOnly || FrameCount == 0) return nullptr;
  // The printing copies come from frame 1 only; they are made on first request and kept until
  // FreeAll.
  if (!print_bitmap_) print_bitmap_ = std::make_unique<TBitmap>(Frame(1).Bitmap);
  return print_bitmap_.get();
}

const TMask* TGIFImage::GetMaskBitmap() {
  if (IsEmpty || HeaderOnly || FrameCount == 0 || !HasTransparency) return nullptr;
  if (!print_mask_) print_mask_ = std::make_unique<TMask>(Frame(1).MaskBitmap);
  return print_mask_.get();
}

TGIFImage* GifFromStream(TStream& stream, bool& not_animated) {
  not_animated = true;
  auto image = std::make_unique<TGIFImage>();
  try {
    stream.SetPosition(0);
    image->LoadHeaderFromStream(stream);
  } catch (const Exception&) {
    return nullptr;
  }
  // One frame or none returns null with not_animated still true. From here on, a failure returns
  // null with not_animated false, and on success the caller owns the released image.
  if (image->FrameCount <= 1) return nullptr;
  image->SetAnimate(false);
  image->Shown = false;
  not_animated = false;
  try {
    stream.SetPosition(0);
    image->LoadFromStream(stream);
  } catch (const Exception&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return image.release();
}

TGIFImage* GifFromFile(const std::string& path, bool& not_animated) {
  not_animated = true;
  try {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    return GifFromStream(file, not_animated);
  } catch (const Exception&) {
    return nullptr;
  }
}
