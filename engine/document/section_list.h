// TSectionList: the document model of one viewer, the root cell. Besides
// its sections it holds the document-wide settings (fonts, colours,
// background, selection, printing state), the forms, the animated pictures
// with their 50 ms animation timer, and it fetches every image through its
// viewer's image cache. A copy of the whole model is made for printing.
// The viewer's host and image cache are handed to it when it is made: the
// document keeps no state of the process.
#pragma once

#include <functional>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/document/cell.h"
#include "engine/document/doc_objects.h"
#include "engine/markup/engine_events.h"
#include "engine/markup/html_tokenizer.h"
#include "engine/images/pictures.h"
#include "engine/document/sel_text.h"
#include "platform/gui/timer.h"

class TStringBitmapList;
class TViewerHost;

// Raised while a document is built when it reaches the cap on sections or
// table cells: the parse ends there, what was built stays, and a notice at
// the end of the document says the rest is left out.
FV_DECLARE_EXCEPTION(EDocumentTooLarge, EParseError);

class TSectionList : public TCell {
 public:
  static constexpr int AnimationInterval = 50;
  static constexpr size_t MaxFontNameLength = 33;
  // What one document may build: sections in all its cells, and table
  // cells (fillers of row and column spans included).
  static constexpr int DefaultSectionLimit = 300000;
  static constexpr int DefaultTableCellLimit = 200000;
  // Decoded pictures one document may hold; pictures beyond it show as
  // missing ones.
  static constexpr int64_t DefaultPictureBudget = int64_t{256} << 20;

  // Owner is the viewer (the Sender of the image events), Window its paint
  // panel (where animated pictures are shown); Images the viewer's image
  // cache (a cache of the document's own when none is given) and Host its
  // host (none: nullptr).
  TSectionList(TObject* owner, TObject* window, std::shared_ptr<TStringBitmapList> images = nullptr,
               TViewerHost* host = nullptr);
  // The print copy: every section copied, the settings block taken over,
  // the image cache and the host shared; no background, no callbacks, no
  // timer.
  explicit TSectionList(const TSectionList& source);
  ~TSectionList() override;
  TSectionList& operator=(const TSectionList&) = delete;

  void Clear() override;
  void SetYOffset(int y);
  int GetSelLength();
  // The selected text as a copy takes it (cut to the copy buffer); false
  // when nothing is selected.
  bool CopySelection(std::string& text);
  void SetFonts(const std::string& name, const std::string& pre_name, int size, TColor color,
                TColor hot_spot, TColor background);
  void SetBackground(TColor color);
  void SetBackgroundBitmap(const std::string& name);
  // The background picture, fetched on first use (nil for none).
  TBitmapPicture* GetBackgroundBitmap();
  // The image cache the document fetches its pictures through.
  TStringBitmapList& Images() const { return *images_; }
  const std::shared_ptr<TStringBitmapList>& ImagesShared() const { return images_; }
  // An image through the image cache, or from the first image source that
  // is assigned (GetBitmap, GetImage, else the file). The cache
  // key is the name resolved for this document (ResolveName), else the
  // name itself; Key, when given, receives it (the user releases the
  // picture by it). Transparent in: 0 none, 1 the caller wants the
  // lower-left colour left out, which the caller does with a mask of its
  // own; Mask and Transparent (2 or 3) come back only for the picture's
  // own transparency (a GIF's transparent colour, a PNG's, a colour the
  // host gave). The result (a TBitmapPicture or a TAnimatedImage) belongs
  // to the cache.
  TPictureBase* FetchImage(const std::string& name, int& transparent, bool& from_cache,
                           TMaskPicture*& mask, std::string* key = nullptr);
  // The key a picture name has in the cache for this document ("" for
  // none).
  std::string ImageKey(const std::string& name) const;
  int GetSectionTop(int index) const;
  TSectionBase* GetLineTopAt(int y, int& line_top, int& index) const;

  int DoLogic(TCanvas& canvas, int y, int width, int& max_width, int& curs) override;
  int Draw(TCanvas& canvas, const TRect& arect, int clip_width, int x, int y) override;

  // The animation timer: 50 ms, running while the document has animated
  // pictures and is not printing; each tick steps the pictures drawn in
  // the last paint. The print copy has none.
  bool TimerEnabled() const { return Timer && Timer->Enabled(); }
  void TimerTick();
  std::unique_ptr<TTimer> Timer;

  // Settings block (the print copy takes it over whole).
  bool ShowImages = false;
  bool Printing = false;
  int YOff = 0;
  bool ControlsToCheck = false;
  int SelB = 0;
  int SelE = 0;
  std::string FontName = "Times New Roman";
  std::string PreFontName = "Courier New";
  TColor FontColor = clBtnText;
  TColor HotSpotColor = 0xFF0000;
  TObject* TheOwner = nullptr;
  TObject* PPanel = nullptr;
  TViewerHost* Host = nullptr;  // the viewer's (image fitting); not owned
  // The viewer binds these to its host (its picture source as the host
  // names it, its resolver, its scripts and form controls).
  TGetBitmapEvent GetBitmap;
  TGetImageEvent GetImage;
  TResolveNameEvent ResolveName;
  std::string DocBase;          // the document's own resolved name, for ResolveName
  TObjectClickEvent ObjectClick;
  TColor Background = clBtnFace;

  // The rest.
  std::function<void(TSectionList* list)> BackgroundChange;
  std::function<std::string(const std::string& name)> ExpandName;  // the owner's
  TBitmapPicture* BackgroundBitmap = nullptr;  // the cache's
  std::string BitmapName;
  std::string BitmapKey;                       // its cache key once fetched
  bool BitmapLoaded = false;
  TFreeList<TFormBase> HtmlFormList;
  std::vector<TAnimatedImage*> AnimList;       // not owned
  TFormSubmitEvent SubmitForm;
  TScriptEvent ScriptEvent;
  SelTextCount* CB = nullptr;                  // the text sink while a copy runs
  int PageBottom = 0;
  TFreeList<TObject> MapList;                  // further owned objects (image maps)
  std::vector<TFormControlBase*> FormControlList;  // every form control, not owned

  // Limits of what the document holds (reset by Clear).
  int64_t PictureBudget = DefaultPictureBudget;
  int SectionLimit = DefaultSectionLimit;
  int TableCellLimit = DefaultTableCellLimit;
  int64_t PictureBytes = 0;  // decoded pictures counted against the budget
  int SectionCount = 0;      // sections added to its cells while building
  int TableCellCount = 0;    // table cells made for it
  bool Truncated = false;    // a cap was reached: the rest was left out
  // The layout passes of the document's outermost tables (see
  // ThtmlTable::DoLogic) and how deep in nested tables the layout is.
  uint64_t TableLayoutPasses = 0;
  int TableLayoutDepth = 0;
  // Counts a section or a table cell about to be built; at the cap the
  // document is marked truncated, gets its notice and EDocumentTooLarge
  // ends the build (once; later calls just answer false).
  bool CountSection();
  bool CountTableCell();
  // The text of the notice that ends a truncated document.
  static const char* const TruncationNotice;
  // Ends the document with a line of notice in its own font (past the
  // counting: a notice is never cut).
  void AddNotice(const std::string& text);

 private:
  void SetTimer(bool enabled);
  void WalkSelection(SelTextCount& sink);
  // Own: the kind of the picture's own transparency when Mask comes back.
  TPictureBase* FetchFromSources(const std::string& name, int& own, TMaskPicture*& mask);
  // Whether a picture of that many bytes fits what is left of the budget.
  bool PictureFits(int64_t bytes) const;
  void CountPicture(const std::string& name, int64_t bytes);
  void Truncate();
  std::set<std::string> counted_pictures_;  // cache keys counted in PictureBytes
  std::shared_ptr<TStringBitmapList> images_;
};
