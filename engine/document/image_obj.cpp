/*
 * Implements inline images. The constructor reads the IMG attributes. FetchAndSize must run before
 * drawing: it sets OwnerList, fetches the picture once, and works out PicWidth, PicHeight and the
 * outer box. Draw places the box on its line, paints it and records LastX and LastDocY, and the
 * hit tests (Contains and the list's ImageAtPoint) succeed only after that. The destructor gives
 * back the cache user the fetch took, and IndentManager::Update turns left and right floats into
 * indent records.
 */
#include "engine/document/image_obj.h"

#include <algorithm>
#include <cstdlib>

#include "engine/document/draw_utils.h"
#include "engine/images/engine_startup.h"
#include "engine/base/engine_utils.h"
#include "engine/document/fonts.h"
#include "engine/images/gif_animation.h"
#include "engine/images/image_cache.h"
#include "engine/images/image_loading.h"
#include "engine/document/image_map.h"
#include "engine/document/indent_manager.h"
#include "engine/images/pictures.h"
#include "engine/document/section_list.h"
#include "engine/document/text_measure.h"
#include "engine/markup/viewer_host.h"
#include "platform/core/text.h"
#include "platform/gui/canvas.h"

namespace {

// Negative lengths become 0, and huge ones become MaxHtmlPixels.
int ClampPixels(int v) { return IntClamp(v, 0, MaxHtmlPixels); }

// The font of ALT text: 8 pt Arial.
TFont AltFont() {
  TFont font;
  font.SetName("Arial");
  font.SetSize(8);
  font.SetStyle(0);
  font.SetColor(clBlack);
  return font;
}

// A copy of the picture with its transparent pixels white and its partly
// clear ones blended with white (printers have no background to show
// through).
TBitmap Whitened(const TBitmap& bitmap, const TMask& mask) {
  QImage image = bitmap.Image().copy();
  int w = std::min(image.width(), mask.Width()), h = std::min(image.height(), mask.Height());
  // Blends channel c toward white by coverage a, rounded. Example: c = 200 at a = 128 gives (25600
  // + 32385 + 127) / 255 = 227, and a = 0 gives 255. Only the area that both the image and the
  // mask cover is changed.
  auto blend = [](int c, int a) { return (c * a + 255 * (255 - a) + 127) / 255; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int a = mask.Alpha(x, y);
      if (a == 255) continue;
      QRgb c = image.pixel(x, y);
      image.setPixel(x, y, qRgb(blend(qRed(c), a), blend(qGreen(c), a), blend(qBlue(c), a)));
    }
  return TBitmap(image);
}

// Printed pictures go to paper as a device-independent copy in the
// engine's palette, stretched to the box. When there is no memory for the
// copy, the unused entries of the document's image cache are dropped before
// the failure goes on.
void PrintPicture(TCanvas& canvas, const TBitmap& picture, const TRect& box, TSectionList* list) {
  std::unique_ptr<TBitmap> shown = ConvertToPalette(std::make_unique<TBitmap>(picture));
  // Running out of memory while drawing purges the cache's unused entries and rethrows; Draw
  // catches the exception and leaves the box empty.
  try {
    TDib(*shown).DrawDib(canvas, box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top,
                         TCopyMode::cmSrcCopy);
  } catch (const std::bad_alloc&) {
    if (list) list->Images().PurgeUnused();
    throw;
  }
}

}  // namespace

// ------------------------------------------------------------- creation

TImageObj::TImageObj(int pos, const TAttributeList& attributes) : TextPos(pos) {
  for (const auto& a : attributes) {
    switch (a->Which) {
      case AttrCode::Src: SrcName = a->Name; break;
      case AttrCode::Alt: AltText = a->Name; break;
      case AttrCode::Align: {
        std::string v = UpperCase(a->Name);
        // Any other value, BASELINE included, falls back to bottom alignment.
        if (v == "TOP") ImgAlign = iaTop;
        else if (v == "MIDDLE" || v == "ABSMIDDLE") ImgAlign = iaMiddle;
        else if (v == "LEFT") ImgAlign = iaLeft;
        else if (v == "RIGHT") ImgAlign = iaRight;
        else ImgAlign = iaBottom;
        break;
      }
      // Any nonzero BORDER keeps the link border; only 0 removes it.
      case AttrCode::Border: BorderZero = a->Value == 0; break;
      case AttrCode::Width:
        if (a->Name.find('%') != std::string::npos) {
          // Percentages outside 1..100 are ignored, leaving any earlier WIDTH as it was.
          if (a->Value >= 1 && a->Value <= 100) {
            WidthAttr = a->Value;
            WidthAttrIsPercent = true;
          }
        } else {
          // Negative widths count as none; huge ones are kept to the
          // largest length a page may set.
          WidthAttr = ClampPixels(a->Value);
          WidthAttrIsPercent = false;
        }
        break;
      case AttrCode::Height: HeightAttr = ClampPixels(a->Value); break;
      case AttrCode::Transp: transp_asked_ = true; break;
      case AttrCode::IsMap: ServerMap = true; break;
      case AttrCode::UseMap: {
        HasMapRef = true;
        MapRef = Trim(UpperCase(a->Name));
        // Example: " #map1" becomes "MAP1"; a lone "#" is kept, since only a longer value loses
        // its mark.
        if (MapRef.size() > 1 && MapRef[0] == '#') MapRef.erase(0, 1);
        break;
      }
      // The magnitude is taken and capped at MaxSideSpace: -7 gives 7, while 35 and -50 give 20.
      // Taking max before abs keeps abs away from the lowest int.
      case AttrCode::HSpace: SideSpace = std::min(MaxSideSpace, std::abs(std::max(a->Value, -MaxSideSpace))); break;
      default: break;
    }
  }
}

TImageObj::TImageObj(TSectionList* list, const TImageObj& source)
    : TextPos(source.TextPos),
      OuterHeight(source.OuterHeight),
      OuterWidth(source.OuterWidth),
      HeightAttr(source.HeightAttr),
      WidthAttr(source.WidthAttr),
      WidthAttrIsPercent(source.WidthAttrIsPercent),
      PicHeight(source.PicHeight),
      PicWidth(source.PicWidth),
      SrcName(source.SrcName),
      AltText(source.AltText),
      ImgAlign(source.ImgAlign),
      BorderZero(source.BorderZero),
      Picture(source.Picture),
      PictureMask(source.PictureMask),
      OwnerList(list),
      TransparencyKind(source.TransparencyKind),
      ServerMap(source.ServerMap),
      LinkBorder(source.LinkBorder),
      SizeSettled(source.SizeSettled),
      FloatX(source.FloatX),
      FloatYOffset(source.FloatYOffset),
      SideSpace(source.SideSpace),
      transp_asked_(source.transp_asked_),
      fetched_(source.fetched_),
      missing_(source.missing_) {
  // The mask and an animated picture are duplicated so the copy points at its own. A still Picture
  // stays a shared pointer, and counted_ and cache_key_ stay unset, so the copy's destructor gives
  // back no cache user.
  if (source.own_mask_) {
    own_mask_ = std::make_unique<TMask>(*source.own_mask_);
    PictureMask = own_mask_.get();
  }
  if (auto* gif = dynamic_cast<TGIFImage*>(source.Picture)) {
    own_gif_ = std::make_unique<TGIFImage>(*gif);
    // The copy starts on the frame the source is showing.
    own_gif_->SetCurrentFrame(gif->FrameIndex);
    Picture = own_gif_.get();
  }
}

TImageObj::~TImageObj() {
  // Only a user this object's own fetch counted is given back: print
  // copies and missing pictures took none.
  if (counted_) cache_->DecUsage(cache_key_);
}

bool TImageObj::Substitute() const { return missing_ || !OwnerList || !OwnerList->ShowImages; }

const TBitmap* TImageObj::StillBitmap() const {
  // Images off takes precedence over a missing picture. Any Picture that is not a TBitmapPicture,
  // such as an animated one, yields nullptr.
  if (!OwnerList || !OwnerList->ShowImages) return PlaceholderBitmap();
  if (missing_) return MissingBitmap();
  if (auto* b = dynamic_cast<TBitmapPicture*>(Picture)) return &b->Bitmap;
  return nullptr;
}

// ------------------------------------------------------ fetch and size

void TImageObj::FetchAndSize(TSectionList* list, int available_width, const TFontObj* run) {
  OwnerList = list;
  bool show = list && list->ShowImages;
  // fetched_ limits the fetch to one, even when it fails. With images off nothing is fetched until
  // a later call shows them.
  if (show && !fetched_) {
    fetched_ = true;
    if (!SrcName.empty()) {
      // The name is expanded here only when the list has neither GetBitmap nor GetImage but does
      // have ExpandName.
      if (!list->GetBitmap && !list->GetImage && list->ExpandName) SrcName = list->ExpandName(SrcName);
      int transparent = transp_asked_ ? 1 : 0;
      bool from_cache = false;
      TMaskPicture* mask = nullptr;
      TPictureBase* picture = list->FetchImage(SrcName, transparent, from_cache, mask, &cache_key_);
      if (picture) {
        // A returned picture took a cache user under cache_key_; holding the shared cache keeps it
        // alive for the destructor's DecUsage.
        counted_ = true;
        cache_ = list->ImagesShared();
        if (auto* gif = dynamic_cast<TGIFImage*>(picture)) {
          // The cache's own picture serves its first user; later users
          // animate copies of their own.
          if (from_cache) {
            own_gif_ = std::make_unique<TGIFImage>(*gif);
            gif = own_gif_.get();
          }
          Picture = gif;
          // Each animated picture this object shows is registered in the list's AnimList.
          list->AnimList.push_back(gif);
        } else {
          Picture = picture;
          if (mask) {
            // A mask from the fetch takes precedence over TRANSP.
            PictureMask = &mask->Mask;
            TransparencyKind = 1;
          } else if (transp_asked_) {
            // TRANSP is this image's: its own mask of the lower-left
            // colour, never the cached picture's, so other uses of the
            // picture stay opaque.
            if (auto* still = dynamic_cast<TBitmapPicture*>(picture)) {
              own_mask_ = std::make_unique<TMask>(TMask::FromLowerLeft(still->Bitmap));
              PictureMask = own_mask_.get();
              TransparencyKind = 1;
            }
          }
        }
      }
    }
    // Any failure, an empty SRC included, ends with the missing picture and its stock mask.
    if (!Picture) {
      missing_ = true;
      PictureMask = MissingBitmapMask();
      TransparencyKind = 1;
    }
  }

  bool substitute = !show || missing_;
  int nw = 0, nh = 0;
  if (substitute) {
    // A substitute takes the stock picture's size: the missing picture when images are shown, the
    // placeholder when they are off, and 0 by 0 when that bitmap is absent.
    if (const TBitmap* b = show ? MissingBitmap() : PlaceholderBitmap()) {
      nw = b->Width();
      nh = b->Height();
    }
  } else if (Picture) {
    nw = Picture->Width();
    nh = Picture->Height();
  }
  // Once SizeSettled is true these sizes are kept on later calls. Percent widths, and substitutes
  // without both WIDTH and HEIGHT, are recomputed each time.
  if (!SizeSettled) {
    int w = nw, h = nh;
    if (substitute) {
      // A substitute settles only when both attributes are given; otherwise it is grown below to
      // fit its ALT text.
      if (HeightAttr > 0 && WidthAttr > 0) {
        w = WidthAttr;
        h = HeightAttr;
        SizeSettled = true;
      }
    } else if (WidthAttrIsPercent) {
      // Example: 600 pixels available with WIDTH=50% give 300. The height is HEIGHT or the natural
      // height, not scaled with the width.
      w = MulDiv(std::max(available_width, 0), WidthAttr, 100);
      h = HeightAttr > 0 ? HeightAttr : nh;
    } else {
      SizeSettled = true;
      // A picture without width or height keeps the other side as given
      // rather than dividing by zero.
      if (HeightAttr > 0 && WidthAttr > 0) {
        w = WidthAttr;
        h = HeightAttr;
      } else if (HeightAttr > 0) {
        // Example: a 200 x 100 picture with HEIGHT=50 gets width 50 * 200 / 100 = 100; WIDTH=50
        // alone gives height 25.
        h = HeightAttr;
        w = nh > 0 ? MulDiv(HeightAttr, nw, nh) : 0;
      } else if (WidthAttr > 0) {
        w = WidthAttr;
        h = nw > 0 ? MulDiv(WidthAttr, nh, nw) : 0;
      }
    }
    if (substitute && !SizeSettled) {
      TFont font = AltFont();
      int tw = AltText.empty() ? 0 : MeasureRun(font, AltText.data(), static_cast<int>(AltText.size()));
      int th = AltText.empty() ? 0 : font.Metrics().Height;
      // Room for the stock picture plus two pixels beside the text: ALT text 60 pixels wide makes
      // the box at least 86 wide and at least 24 high.
      w = std::max(w, tw + 2 + MinFramedSize);
      h = std::max(h, std::max(MinFramedSize, th));
    }
    PicWidth = ClampPixels(w);
    PicHeight = ClampPixels(h);
  }
  // Recomputed on every call, even for a settled size: a linked run (non-empty URL) without
  // BORDER=0 adds a one-pixel border on each side.
  LinkBorder = run && run->Link && !run->Link->URL.empty() && !BorderZero;
  TViewerHost* host = list ? list->Host : nullptr;
  // When the host's fitting is on, ajustaImagen receives the natural size, and its result replaces
  // PicWidth and PicHeight on every call, settled or not.
  if (host && host->ImageFitOn()) {
    int w = nw, h = nh;
    host->ajustaImagen(w, h);
    PicWidth = ClampPixels(w);
    PicHeight = ClampPixels(h);
  }
  OuterWidth = PicWidth + (LinkBorder ? 2 : 0);
  OuterHeight = PicHeight + (LinkBorder ? 2 : 0);
}

// ---------------------------------------------------------------- drawing

void TImageObj::DrawPicture(TCanvas& canvas, int x, int y, bool frame) {
  TSectionList* list = OwnerList;
  bool printing = list && list->Printing;
  // Animated pictures take their own path unless a stock picture stands in.
  if (auto* gif = dynamic_cast<TGIFImage*>(Picture); gif && !frame) {
    if (printing) {
      TBitmap picture(gif->Composed());
      if (gif->HasTransparency && !gif->ComposedMask().Empty()) {
        // Records that the printed copy was whitened through the composed mask.
        TransparencyKind = 2;
        picture = Whitened(picture, gif->ComposedMask());
      }
      PrintPicture(canvas, picture, Bounds(x, y, PicWidth, PicHeight), list);
    } else {
      gif->Drawn = true;
      gif->SetShown(true);
      gif->Draw(canvas, list, PicHeight, PicWidth, y, x, OwnerCell);
    }
    return;
  }
  const TBitmap* still = StillBitmap();
  if (!still || still->Empty()) return;
  // The placeholder is drawn without a mask, while the missing picture keeps its stock mask.
  const TMask* mask = (frame && !missing_) ? nullptr : PictureMask;
  // Stock pictures keep their own size; pictures take the box's.
  int w = frame ? still->Width() : PicWidth;
  int h = frame ? still->Height() : PicHeight;
  // On screen a masked picture is stretched through its mask; on paper it is whitened instead.
  if (mask && TransparencyKind != 0 && !mask->Empty()) {
    if (printing)
      PrintPicture(canvas, Whitened(*still, *mask), Bounds(x, y, w, h), list);
    else
      TransparentStretchDraw(canvas, *still, *mask, h, w, y, x);
  } else if (printing) {
    PrintPicture(canvas, *still, Bounds(x, y, w, h), list);
  } else if (frame) {
    canvas.Draw(x, y, *still);
  } else {
    canvas.StretchDraw(Bounds(x, y, w, h), *still);
  }
}

void TImageObj::Draw(TCanvas& canvas, int x, const TFontObj* run, int baseline, int top) {
  TSectionList* list = OwnerList;
  if (!list) return;
  bool frame = !list->ShowImages || missing_;
  // The ALT text later takes this colour: the run's, or the canvas colour from before AltFont is
  // set. The canvas font, brush and pen are restored at the end.
  TColor saved_color = run ? run->RunFont->Color() : canvas.Font().Color();
  TFont saved_font = canvas.Font();
  TBrush saved_brush = canvas.Brush();
  TPen saved_pen = canvas.Pen();
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  canvas.Font() = AltFont();

  int box_top = top;
  if (ImgAlign == iaMiddle) {
    int descent = run ? run->TextDescent : 0;
    int height = run ? run->CharHeight : 0;
    // Centres the box on the text cell. Example: baseline 100, descent 4, character height 16 and
    // OuterHeight 40 give 100 + 4 - 8 - 20 = 76.
    box_top = baseline + descent - height / 2 - OuterHeight / 2;
  } else if (ImgAlign == iaBottom) {
    // Puts the box's bottom on the baseline, 100 - 40 = 60 in the same example; top, left and
    // right alignment use Top as given.
    box_top = baseline - OuterHeight;
  }
  int border = LinkBorder ? 1 : 0;
  // In a framed box the stock picture sits FrameInset pixels in from the border.
  int inset = (frame ? FrameInset : 0) + border;
  drawn_ = true;
  LastX = x + border;
  // Adding the list's YOff turns this into a document Y, the form Contains compares against;
  // drawn_ enables those hit tests.
  LastDocY = box_top + border + list->YOff;
  // A framed box smaller than MinFramedSize in either direction gets no stock picture, only its
  // frame and text.
  if (!frame || (PicHeight >= MinFramedSize && PicWidth >= MinFramedSize)) {
    try {
      DrawPicture(canvas, x + inset, box_top + inset, frame);
    } catch (...) {
      // A picture that cannot be drawn leaves its box empty.
    }
  }
  // The ALT text starts MinFramedSize pixels right of the box's left edge, beside the stock
  // picture, and stops two pixels before the right edge.
  TRect text_box{x + border + MinFramedSize, box_top + inset, x + border + PicWidth - 2,
                 box_top + border + PicHeight - 1};
  if (frame && !LinkBorder) {
    canvas.Font().SetColor(saved_color);
    if (!AltText.empty()) DrawWrappedText(canvas, text_box, AltText);
    // An unlinked substitute gets a sunken 1-pixel frame over PicWidth by PicHeight.
    RaisedRect(*list, canvas, TRect{x, box_top, x + PicWidth - 1, box_top + PicHeight - 1}, false);
  }
  if (LinkBorder) {
    TColor link_color = run ? run->RunFont->Color() : list->HotSpotColor;
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(link_color);
    canvas.Font().SetColor(link_color);
    if (frame && !AltText.empty()) DrawWrappedText(canvas, text_box, AltText);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // The link border encloses OuterWidth by OuterHeight, one pixel beyond the picture on each
    // side.
    canvas.Rectangle(x, box_top, x + OuterWidth, box_top + OuterHeight);
  }
  canvas.Font() = saved_font;
  canvas.Brush() = saved_brush;
  canvas.Pen() = saved_pen;
}

bool TImageObj::Contains(int x, int y, int& ix, int& iy) const {
  if (!drawn_) return false;
  int w = OuterWidth - (LinkBorder ? 2 : 0);
  int h = OuterHeight - (LinkBorder ? 2 : 0);
  int dx = x - LastX, dy = y - LastDocY;
  // Only the picture itself is hit, not the link border. Example: with LastX 50 and width 100, x
  // from 50 to 149 is inside.
  if (dx < 0 || dx >= w || dy < 0 || dy >= h) return false;
  ix = dx;
  iy = dy;
  return true;
}

// ------------------------------------------------------------------ list

void TImageObjList::CreateCopy(TSectionList* list, const TImageObjList& source) {
  for (const auto& image : source) Add(new TImageObj(list, *image));
}

TImageObj* TImageObjList::ImageAtPos(int pos) const {
  // The images are in text order: a binary search keeps a paragraph of
  // thousands of images from making layout quadratic.
  auto it = std::lower_bound(begin(), end(), pos,
                             [](const std::unique_ptr<TImageObj>& image, int p) { return image->TextPos < p; });
  // lower_bound finds the first image at or after Pos; only an exact position match counts.
  return it != end() && (*it)->TextPos == pos ? it->get() : nullptr;
}

int TImageObjList::HeightAtPos(int pos, int& align) const {
  TImageObj* image = ImageAtPos(pos);
  if (!image) return -1;
  align = image->ImgAlign;
  return image->OuterHeight;
}

int TImageObjList::WidthAtPos(int pos, int& align) const {
  TImageObj* image = ImageAtPos(pos);
  if (!image) return -1;
  align = image->ImgAlign;
  return image->OuterWidth;
}

int TImageObjList::DistanceToNextImage(int pos) const {
  auto it = std::lower_bound(begin(), end(), pos,
                             [](const std::unique_ptr<TImageObj>& image, int p) { return image->TextPos < p; });
  // The result is 0 when an image sits at Pos itself.
  return it != end() ? (*it)->TextPos - pos : 9999;
}

TImageObj* TImageObjList::ImageAtPoint(int x, int y, int& ix, int& iy, TMapItem*& map) const {
  map = nullptr;
  for (const auto& image : *this) {
    if (!image->Contains(x, y, ix, iy)) continue;
    // The map is the document's first TMapItem whose MapId equals MapRef. When none matches, the
    // image is still returned and map stays null.
    if (image->HasMapRef && image->OwnerList) {
      for (const auto& object : image->OwnerList->MapList) {
        auto* item = dynamic_cast<TMapItem*>(object.get());
        if (item && item->MapId == image->MapRef) {
          map = item;
          break;
        }
      }
    }
    return image.get();
  }
  return nullptr;
}

TImageObj* TImageObjList::PtInObject(int x, int y, int& ix, int& iy) const {
  for (const auto& image : *this)
    if (image->Contains(x, y, ix, iy)) return image.get();
  return nullptr;
}

// ------------------------------------------------------- floating images

void IndentManager::Update(int y, TImageObj* img) {
  if (!img) return;
  // The float's record spans its height from Y, and its width plus SideSpace.
  int w = img->OuterWidth + img->SideSpace;
  auto* rec = new IndentRec;
  rec->YT = y;
  rec->YB = y + img->OuterHeight;
  if (img->ImgAlign == iaLeft) {
    // Example: left indent 30 at Y, LfEdge 10, OuterWidth 100 and SideSpace 5 give FloatX 20 and
    // record X 125.
    img->FloatX = LeftIndent(y) - LfEdge;
    rec->X = img->FloatX + w;
    AddLeft(rec);
  } else if (img->ImgAlign == iaRight) {
    // Example: RightSide 600, RtEdge 10 and width 105 give record X 485, and FloatX becomes 600 -
    // 100 = 500.
    rec->X = RightSide(y) - RtEdge - w;
    img->FloatX = RightSide(y) - img->OuterWidth;
    AddRight(rec);
  } else {
    // An image that does not float leaves no record.
    delete rec;
  }
}
