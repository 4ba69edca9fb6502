// Inline images: an IMG element becomes a TImageObj in the image list of
// its paragraph section, anchored at the section's marker character 4. The
// object fetches its picture through the document's image cache, sizes
// itself from WIDTH, HEIGHT and the picture, draws itself (stretched,
// transparent, animated, or as a framed box with its ALT text when the
// picture is missing or images are off, with a border in the link colour
// inside a link) and answers the section's hit tests.
#pragma once

#include <memory>
#include <string>

#include "engine/markup/attributes.h"
#include "engine/base/free_list.h"
#include "platform/core/string_list.h"
#include "platform/gui/bitmap.h"

class TCanvas;
class TCell;
class TFontObj;
class TGIFImage;
class TMapItem;
class TFormControlBase;
class TPictureBase;
class TMaskPicture;
class TSectionList;
class TStringBitmapList;

// Image alignment codes.
enum : unsigned char { iaTop = 0, iaMiddle = 1, iaBottom = 2, iaLeft = 3, iaRight = 4 };

class TImageObj : public TObject {
 public:
  static constexpr int DefaultSideSpace = 5;
  static constexpr int MaxSideSpace = 20;
  static constexpr int FrameInset = 4;     // the stock picture's place in a framed box
  static constexpr int MinFramedSize = 24; // a framed box is at least this big

  // Reads SRC, ALT, ALIGN, BORDER, WIDTH, HEIGHT, TRANSP, ISMAP, USEMAP and
  // HSPACE.
  TImageObj(int pos, const TAttributeList& attributes);
  // CreateCopy: a copy for another document (printing); an animated
  // picture is copied, the map reference is not.
  TImageObj(TSectionList* list, const TImageObj& source);
  ~TImageObj() override;
  TImageObj& operator=(const TImageObj&) = delete;

  // Fetches the picture once (when images are shown) and sizes the image
  // for the available width; Run is the font run in effect at the image.
  void FetchAndSize(TSectionList* list, int available_width, const TFontObj* run);
  // Draws the box at canvas X; Baseline and Top are canvas Ys of the line's
  // baseline and of the box's top for top-aligned and floating images.
  void Draw(TCanvas& canvas, int x, const TFontObj* run, int baseline, int top);

  bool Floating() const { return ImgAlign == iaLeft || ImgAlign == iaRight; }
  // Whether the stock placeholder or missing picture stands in.
  bool Substitute() const;
  // Whether the point (canvas X, document Y) lies on the picture; the
  // offsets inside it are returned.
  bool Contains(int x, int y, int& ix, int& iy) const;

  int TextPos;
  int OuterHeight = 0, OuterWidth = 0;
  int HeightAttr = 0, WidthAttr = 0;
  bool WidthAttrIsPercent = false;
  int PicHeight = 0, PicWidth = 0;
  std::string SrcName;
  std::string AltText;
  unsigned char ImgAlign = iaBottom;
  bool BorderZero = false;
  TPictureBase* Picture = nullptr;        // the cache's still picture, or the animated one
  const TMask* PictureMask = nullptr;
  TSectionList* OwnerList = nullptr;
  unsigned char TransparencyKind = 0;     // 1: drawn through the mask
  bool ServerMap = false;
  bool HasMapRef = false;
  std::string MapRef;
  bool LinkBorder = false;
  bool SizeSettled = false;
  int LastX = 0, LastDocY = 0;
  int FloatX = 0;
  int FloatYOffset = 0;                   // a float's top below its section's top
  int SideSpace = DefaultSideSpace;
  TFormControlBase* InputControl = nullptr;  // an INPUT of type image (its form's)
  TCell* OwnerCell = nullptr;

 private:
  const TBitmap* StillBitmap() const;
  void DrawPicture(TCanvas& canvas, int x, int y, bool frame);

  bool transp_asked_ = false;             // TRANSP given
  bool fetched_ = false;                  // a fetch was made
  bool counted_ = false;                  // the fetch took a cache user
  bool missing_ = false;                  // the missing-picture stands in
  bool drawn_ = false;                    // LastX and LastDocY are set
  std::unique_ptr<TGIFImage> own_gif_;    // our own copy of an animated picture
  std::unique_ptr<TMask> own_mask_;       // TRANSP's mask of the lower-left colour
  std::string cache_key_;                 // the cache entry the fetch took a user of
  std::shared_ptr<TStringBitmapList> cache_;  // and its cache, kept while the user is
};

// The images of one section, in text order.
class TImageObjList : public TFreeList<TImageObj> {
 public:
  void CreateCopy(TSectionList* list, const TImageObjList& source);
  TImageObj* ImageAtPos(int pos) const;
  // OuterHeight / OuterWidth of the image at Pos (its alignment in Align),
  // -1 when there is none.
  int HeightAtPos(int pos, int& align) const;
  int WidthAtPos(int pos, int& align) const;
  // Characters from Pos to the first image at or after it; 9999 for none.
  int DistanceToNextImage(int pos) const;
  // The image under the point (canvas X, document Y) with its link data:
  // the offsets inside the picture and the document's map named by USEMAP.
  TImageObj* ImageAtPoint(int x, int y, int& ix, int& iy, TMapItem*& map) const;
  TImageObj* PtInObject(int x, int y, int& ix, int& iy) const;
};
