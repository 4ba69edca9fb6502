/*
 * Keeps the document model as the root cell, together with the document-wide settings, its forms,
 * its animated pictures and its picture fetching. While the document is built, sections and table
 * cells are counted; passing a cap appends a notice and throws to end the parse. Pictures are
 * fetched through a shared cache keyed by the resolved name. Each key's decoded bytes are charged
 * once against a per-document budget. Selected text is gathered by pointing CB at a sink while the
 * cell's CopyToClipboard walk runs. DoLogic and Draw wrap the cell's own layout and drawing: the
 * animation timer is stopped around them and started again afterwards.
 */
#include "engine/document/section_list.h"

#include <algorithm>

#include "engine/base/engine_utils.h"
#include "engine/document/fonts.h"
#include "engine/document/paragraph_section.h"
#include "engine/images/image_cache.h"
#include "engine/images/image_loading.h"
#include "engine/images/image_sources.h"
#include "engine/images/picture_size.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

TSectionList::TSectionList(TObject* owner, TObject* window, std::shared_ptr<TStringBitmapList> images,
                           TViewerHost* host)
    : TCell(this),
      TheOwner(owner),
      PPanel(window),
      Host(host),
      images_(images ? std::move(images) : std::make_shared<TStringBitmapList>()) {
  // The timer starts disabled; the callback captures this, which is why the destructor stops it in
  // Clear and releases it explicitly.
  Timer = std::make_unique<TTimer>();
  Timer->SetEnabled(false);
  Timer->SetInterval(AnimationInterval);
  Timer->SetOnTimer([this] { TimerTick(); });
}

// The print copy creates no timer, so Timer stays null; SetTimer, TimerTick and TimerEnabled all
// check for that. The budget counters and the set of counted keys start empty in the copy.
TSectionList::TSectionList(const TSectionList& source) : TCell(this, source) {
  ShowImages = source.ShowImages;
  Printing = source.Printing;
  YOff = source.YOff;
  ControlsToCheck = source.ControlsToCheck;
  SelB = source.SelB;
  SelE = source.SelE;
  FontName = source.FontName;
  PreFontName = source.PreFontName;
  FontColor = source.FontColor;
  HotSpotColor = source.HotSpotColor;
  TheOwner = source.TheOwner;
  PPanel = source.PPanel;
  Host = source.Host;
  images_ = source.images_;
  GetBitmap = source.GetBitmap;
  GetImage = source.GetImage;
  ResolveName = source.ResolveName;
  DocBase = source.DocBase;
  ObjectClick = source.ObjectClick;
  Background = source.Background;
}

TSectionList::~TSectionList() {
  Clear();
  Timer.reset();
}

void TSectionList::SetTimer(bool enabled) {
  // The timer is switched only when its state differs from the one requested.
  if (Timer && Timer->Enabled() != enabled) Timer->SetEnabled(enabled);
}

void TSectionList::TimerTick() {
  // While printing no frame is stepped. Otherwise only the pictures marked drawn since Draw
  // cleared the flags are stepped.
  if (Printing) return;
  for (TAnimatedImage* gif : AnimList)
    if (gif->Drawn) gif->Tick(PPanel);
  if (Timer) Timer->SetInterval(AnimationInterval);
}

void TSectionList::Clear() {
  BackgroundBitmap = nullptr;
  // The cache entry gets its user back only if a fetch counted one (BitmapLoaded) and produced a
  // key.
  if (BitmapLoaded && !BitmapKey.empty()) images_->DecUsage(BitmapKey);
  BitmapName.clear();
  BitmapKey.clear();
  BitmapLoaded = false;
  HtmlFormList.Clear();
  FormControlList.clear();
  AnimList.clear();
  SetTimer(false);
  SelB = 0;
  SelE = 0;
  MapList.Clear();
  TCell::Clear();
  PictureBytes = 0;
  counted_pictures_.clear();
  SectionCount = 0;
  TableCellCount = 0;
  Truncated = false;
}

// ---------------------------------------------------------------- limits

const char* const TSectionList::TruncationNotice =
    "[This document is too large to be shown whole: the rest of it is left out.]";

bool TSectionList::CountSection() {
  if (Truncated) return false;
  // Calls 1 to SectionLimit return true. The next call passes the cap, so Truncate throws and this
  // never returns. Every call after that returns false.
  if (++SectionCount > SectionLimit) Truncate();
  return true;
}

bool TSectionList::CountTableCell() {
  if (Truncated) return false;
  if (++TableCellCount > TableCellLimit) Truncate();
  return true;
}

void TSectionList::AddNotice(const std::string& text) {
  TMyFont font;
  font.SetName(FontName);
  font.SetColor(FontColor | clPaletteFlag);
  SetNominalSize(font, *this, 12);
  // The notice is built directly rather than through CountSection, so no cap can refuse it.
  auto notice = std::make_unique<TSection>(this, 0, 1, nullptr, font, 0);
  notice->AddText(text);
  notice->BeforeAdd();
  TFreeList::Add(notice.get());
  // Ownership is released only after Add returns; if Add throws, the unique_ptr still frees the
  // notice.
  notice.release()->SetParent(this);
}

void TSectionList::Truncate() {
  // Truncated is set first, so any count made after the throw returns false.
  Truncated = true;
  AddNotice(TruncationNotice);
  throw EDocumentTooLarge(TruncationNotice);
}

// Written as budget minus used; with 256 MiB budget and 250 MiB used, 6 MiB fits and one byte more
// does not.
bool TSectionList::PictureFits(int64_t bytes) const { return bytes <= PictureBudget - PictureBytes; }

void TSectionList::CountPicture(const std::string& name, int64_t bytes) {
  // Bytes are added only when the key is new, so a duplicate name charges nothing.
  if (counted_pictures_.insert(TStringBitmapList::KeyOf(name)).second) PictureBytes += bytes;
}

void TSectionList::SetYOffset(int y) {
  if (y == YOff) return;
  YOff = y;
  ControlsToCheck = true;
  // Every control is marked unshown. The next Draw then hides the window control of each one still
  // unshown after that paint.
  for (TFormControlBase* control : FormControlList) control->ShowIt = false;
}

void TSectionList::WalkSelection(SelTextCount& sink) {
  CB = &sink;
  try {
    CopyToClipboard();
  } catch (...) {
    // CB is reset on a throw as well, so it never points at a sink whose scope has ended.
    CB = nullptr;
    throw;
  }
  CB = nullptr;
}

int TSectionList::GetSelLength() {
  if (SelB >= SelE) return 0;
  SelTextCount count;
  WalkSelection(count);
  return count.Terminate();
}

bool TSectionList::CopySelection(std::string& text) {
  if (SelB >= SelE) return false;
  ClipBuffer buffer;
  WalkSelection(buffer);
  buffer.Terminate();
  // Exactly Length bytes are copied from the buffer.
  text.assign(buffer.Text(), static_cast<size_t>(buffer.Length()));
  return true;
}

void TSectionList::SetFonts(const std::string& name, const std::string& pre_name, int size,
                            TColor color, TColor hot_spot, TColor background) {
  // substr leaves names of 33 characters or fewer unchanged.
  FontName = name.substr(0, MaxFontNameLength);
  PreFontName = pre_name.substr(0, MaxFontNameLength);
  BaseFontSize = size;
  FontColor = color;
  HotSpotColor = hot_spot;
  SetBackground(background);
  // Fonts are re-derived last, after the new names, size and colours are in place.
  UpdateFonts();
}

void TSectionList::SetBackground(TColor color) {
  Background = color;
  // The callback fires on every call, even when the colour is unchanged.
  if (BackgroundChange) BackgroundChange(this);
}

void TSectionList::SetBackgroundBitmap(const std::string& name) {
  // A background fetched before gives its cache entry back, so that the
  // entry can age out.
  if (BitmapLoaded && !BitmapKey.empty()) images_->DecUsage(BitmapKey);
  BackgroundBitmap = nullptr;
  BitmapKey.clear();
  // The picture is not fetched here; GetBackgroundBitmap fetches it on first use.
  BitmapName = name;
  BitmapLoaded = false;
}

TBitmapPicture* TSectionList::GetBackgroundBitmap() {
  if (ShowImages && !BitmapLoaded && !BitmapName.empty() && !BackgroundBitmap) {
    // The name is expanded only when neither host source is assigned, that is when the picture
    // comes from a file. BitmapName is rewritten in place.
    if (!GetBitmap && !GetImage && ExpandName) BitmapName = ExpandName(BitmapName);
    int transparent = 0;
    bool from_cache;
    TMaskPicture* mask;
    TPictureBase* picture = FetchImage(BitmapName, transparent, from_cache, mask, &BitmapKey);
    BackgroundBitmap = dynamic_cast<TBitmapPicture*>(picture);
    // The fetch counted a user even for a picture that cannot be a
    // background; Clear gives it back by its key.
    BitmapLoaded = picture != nullptr;
  }
  return BackgroundBitmap;
}

std::string TSectionList::ImageKey(const std::string& name) const {
  // An empty name gives an empty key, which FetchImage treats as no picture.
  if (name.empty()) return "";
  // With a resolver the picture is the file or member the name means from
  // this document: two documents in two folders asking for "pic.gif" ask
  // for two pictures, and one picture asked for by two names is one.
  if (ResolveName) return ResolveName(TheOwner, name, DocBase, true);
  return name;
}

TPictureBase* TSectionList::FetchImage(const std::string& name, int& transparent,
                                       bool& from_cache, TMaskPicture*& mask, std::string* key_out) {
  mask = nullptr;
  from_cache = false;
  if (key_out) key_out->clear();
  const std::string key = ImageKey(name);
  // Empty keys never reach the cache.
  if (key.empty() || TStringBitmapList::KeyOf(key).empty()) return nullptr;
  TStringBitmapList& cache = *images_;
  int index = cache.IndexOf(key);
  if (index >= 0) {
    // A cached picture counts against this document's budget the first
    // time the document uses it.
    if (counted_pictures_.count(TStringBitmapList::KeyOf(key)) == 0) {
      const TBitmapItem* cached = cache.Items(index);
      int64_t bytes = (cached->MImage ? DecodedPictureBytes(*cached->MImage) : 0) +
                      (cached->Mask ? DecodedPictureBytes(*cached->Mask) : 0);
      // A cached picture that no longer fits this document's budget is refused, even though the
      // cache holds it.
      if (!PictureFits(bytes)) return nullptr;
      CountPicture(key, bytes);
    }
    TPictureBase* image = cache.GetImage(index);
    from_cache = true;
    if (key_out) *key_out = key;
    // The cache holds only what the picture itself says is transparent;
    // a TRANSP of one image is that image's own mask (TImageObj).
    TBitmapItem* item = cache.Items(index);
    // A mask and kind come back only for a bitmap with a stored mask and a nonzero kind. Otherwise
    // Transparent keeps the caller's value.
    if (dynamic_cast<TBitmapPicture*>(image) && item->Mask && item->Transp != 0) {
      transparent = item->Transp;
      mask = dynamic_cast<TMaskPicture*>(item->Mask.get());
    }
    return image;
  }
  int own = 0;
  TPictureBase* image = FetchFromSources(key, own, mask);
  if (!image) return nullptr;
  // What the picture holds decoded; past the budget it is dropped and the
  // caller shows its error picture in its place.
  int64_t bytes = DecodedPictureBytes(*image) + (mask ? DecodedPictureBytes(*mask) : 0);
  // Both the picture and its mask are freed, and Mask is cleared so that the caller never sees a
  // freed pointer.
  if (!PictureFits(bytes)) {
    delete image;
    delete mask;
    mask = nullptr;
    return nullptr;
  }
  // Every picture handed out belongs to the cache and is released by its
  // key; one that cannot be stored (no memory) is freed here and the
  // caller shows its error picture, so no picture is left without an
  // owner.
  auto* item = new TBitmapItem(image, mask ? own : 0, mask);
  bool stored = false;
  try {
    stored = cache.AddObject(key, item) >= 0;
  } catch (...) {
    stored = false;
  }
  // A negative index from AddObject counts as failure, the same as a throw.
  if (!stored) {
    delete item;
    mask = nullptr;
    return nullptr;
  }
  // Transparent is overwritten only for the picture's own mask; for a host colour this is 2.
  if (mask) transparent = own;
  CountPicture(key, bytes);
  if (key_out) *key_out = key;
  return image;
}

TPictureBase* TSectionList::FetchFromSources(const std::string& name, int& own, TMaskPicture*& mask) {
  if (GetBitmap) {
    TBitmap bitmap;
    // A colour of -1 means the host named no transparent colour.
    TColor color = -1;
    GetBitmap(TheOwner, name, bitmap, color);
    if (bitmap.Empty()) return nullptr;
    auto* picture = new TBitmapPicture(bitmap);
    if (color != -1) {
      mask = new TMaskPicture(TMask::FromColor(bitmap, color));
      own = 2;
    }
    return picture;
  }
  std::unique_ptr<TBitmap> still;
  std::unique_ptr<TMask> still_mask;
  if (GetImage) {
    TMemoryStream* stream = nullptr;
    GetImage(TheOwner, name, stream);
    if (!stream || stream->Size() <= 0) return nullptr;
    const uint8_t* data = stream->Memory();
    size_t size = static_cast<size_t>(stream->Size());
    // A picture whose header declares more than the budget has left is not
    // decoded at all.
    int64_t declared = DeclaredPictureBytes(data, size);
    // A declared size of zero or less (unknown) does not stop the decode.
    if (declared > 0 && !PictureFits(declared)) return nullptr;
    int kind = GetImageType(data, size);
    // A GIF that is not animated, or whose frames failed, falls through and is loaded as a still
    // picture below.
    if (kind == pkGif87 || kind == pkGif89) {
      bool not_animated = true;
      if (TAnimatedImage* gif = MakeAnimatedGif(data, size, not_animated)) return gif;
      if (!not_animated) images_->PurgeUnused();  // its frames would not decode: free memory
    }
    still = LoadTransparentImageStream(stream, own, still_mask);
  } else {
    std::string path = name;
    int64_t declared = DeclaredPictureFileBytes(path);
    if (declared > 0 && !PictureFits(declared)) return nullptr;
    // The extension is compared in lower case, so ".GIF" also counts.
    if (LowerCase(ExtractFileExt(path)) == ".gif") {
      bool not_animated = true;
      if (TAnimatedImage* gif = MakeAnimatedGifFromFile(path, not_animated)) return gif;
      if (!not_animated) images_->PurgeUnused();  // its frames would not decode: free memory
    }
    still = LoadTransparentImageFile(path, own, still_mask);
  }
  if (!still) return nullptr;
  if (still_mask) mask = new TMaskPicture(std::move(*still_mask));
  return new TBitmapPicture(std::move(*still));
}

int TSectionList::GetSectionTop(int index) const {
  // The cap keeps the last section's height out of the sum. With 10 sections, index 3 sums
  // sections 0 to 2, and index 20 sums 0 to 8; index 0 gives 0.
  int last = std::min(index - 1, Count() - 2);
  int top = 0;
  for (int i = 0; i <= last; ++i) top += Items(i)->SectionHeight;
  return top;
}

TSectionBase* TSectionList::GetLineTopAt(int y, int& line_top, int& index) const {
  int top;
  TSectionBase* section = FindSectionAtPosition(y, top, index);
  if (!section) return nullptr;
  int in_section;
  // line_top is written only when the section has lines. With a section top of 400, y 430 and a
  // line at 20 inside it, the result is 420. Otherwise the caller's value stays.
  if (section->FindLineTop(y - top, in_section)) line_top = top + in_section;
  return section;
}

int TSectionList::DoLogic(TCanvas& canvas, int y, int width, int& max_width, int& curs) {
  SetTimer(false);
  // The form controls are sized before the cells are laid out.
  for (const auto& form : HtmlFormList) form->SizeControls(canvas);
  int height = TCell::DoLogic(canvas, y, width, max_width, curs);
  for (TAnimatedImage* gif : AnimList) {
    gif->SetCurrentFrame(1);
    gif->SetAnimate(false);
    // Each animation restarts from frame 1; pictures stay stopped while printing.
    if (!Printing) gif->SetAnimate(true);
  }
  // This ignores Printing, but TimerTick returns at once while printing.
  SetTimer(!AnimList.empty());
  return height;
}

int TSectionList::Draw(TCanvas& canvas, const TRect& arect, int clip_width, int x, int y) {
  // TPage::Draw may lower PageBottom during the draw; it starts each paint at the rect's bottom.
  PageBottom = arect.Bottom;
  SetTimer(false);
  // Cleared so that TimerTick steps only the pictures marked drawn in this paint.
  for (TAnimatedImage* gif : AnimList) gif->Drawn = false;
  // Every screen here has true colour: no palette to select and realize.
  int next = TCell::Draw(canvas, arect, clip_width, x, y);
  // Runs after the paint, so that controls drawn again have been marked shown before the rest are
  // hidden.
  if (ControlsToCheck) {
    for (TFormControlBase* control : FormControlList)
      if (!control->ShowIt && control->HasWindowControl()) control->HideWindowControl();
    ControlsToCheck = false;
  }
  SetTimer(!AnimList.empty() && !Printing);
  return next;
}
