// TDocViewer: the control that shows one document (an HTML page, a plain
// text file or a single image). It owns the document model, hands all
// reading of HTML to the parser, lays the document out for its width,
// paints it through an off-screen bitmap on its paint panel, scrolls it,
// follows links, keeps a selection and a history of visited positions and
// finds text. Work that must not run inside a mouse or paint handler is
// posted to the control as a private message. GUI thread only.
//
// What a viewer shares with the program is handed to it when it is made:
// its host (viewer_host.h), which it asks for everything it needs of the
// program (its print target and the clipboard among it), and its image
// cache (one of its own unless a frame viewer hands its frames the one they
// share). Nothing of one viewer reaches another through the process.
//
// Positions (Position, history entries) are the 64-bit codes of
// doc_position.h: section index and offset, both kept whole.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "engine/base/history_list.h"
#include "engine/base/link_names.h"
#include "engine/markup/engine_events.h"
#include "engine/markup/viewer_host.h"
#include "engine/view/mouse_input.h"
#include "engine/view/viewer_settings.h"
#include "platform/core/string_list.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/color.h"
#include "platform/gui/messages.h"
#include "platform/gui/screen.h"
#include "platform/gui/timer.h"

class TSectionList;
class TStringBitmapList;
class TPaintPanel;
class TBorderBox;
class T32ScrollBar;
class QScrollBar;
class TCanvas;
struct TRect;

enum class THTMLBorderStyle { htFocused, htNone, htSingle };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Document kinds of a loaded file.
constexpr uint8_t dkHtml = 0, dkText = 1, dkImage = 2;

// One entry of a viewer's history: the file shown, its title and kind, and
// the position it was left at.
struct TViewerVisit {
  std::string Name;
  std::string Title;
  int64_t Pos = 0;
  uint8_t Kind = dkHtml;
};

class TDocViewer : public QWidget, public TObject {
 public:
  // Private messages the control posts to itself.
  static constexpr int WM_FORMSUBMIT = WM_USER + 100;
  static constexpr int WM_BORDERREDRAW = WM_USER + 101;
  static constexpr int WM_AUTOSCROLL = WM_USER + 102;
  static constexpr int AutoScrollInterval = 100;
  static constexpr int MaxImageCacheCount = 20;

  // Host: the program's side of this viewer; it stays the caller's and
  // outlives the viewer. Images: the image cache to use (a new one when
  // none).
  TDocViewer(QWidget* parent, TViewerHost& host, std::shared_ptr<TStringBitmapList> images = nullptr);
  ~TDocViewer() override;
  TViewerHost& Host() const { return host_; }
  // The viewer's image cache; ImageCacheCount is its limit.
  TStringBitmapList& Images() const;

  // ---- loading
  void LoadFromFile(const std::string& name);
  void LoadTextFile(const std::string& name);
  void LoadImageFile(const std::string& name);
  void LoadStrings(const TStringList& strings) { LoadStringsOfType(strings, 0); }
  // Type 0: HTML (with the host's include comments); 1: plain text;
  // anything else: empty.
  void LoadStringsOfType(const TStringList& strings, int type);
  void LoadFromBuffer(const char* buffer, int size);
  void LoadFromStream(TMemoryStream& stream);
  virtual void Clear();

  // ---- navigation
  bool ScrollToAnchor(const std::string& name);
  int64_t Position() const;
  void SetPosition(int64_t position);
  int VScrollBarPosition() const;
  void SetVScrollBarPosition(int y);
  int HScrollBarPosition() const { return hpos_; }
  virtual void FollowLink();
  virtual std::string ExpandName(const std::string& name) const;
  void Reformat();

  // ---- history (index 0 the newest)
  void ClearHistory();
  const THistoryList<TViewerVisit>& History() const { return history_; }
  int HistoryIndex() const { return history_.Index(); }
  // Moves to another entry: the entry left keeps the current position and
  // title; the entry's file is loaded (when it is not the one shown) with
  // its kind and scrolled to its saved position. Nothing while processing
  // or for the current or an absent entry.
  void SetHistoryIndex(int index);

  // ---- selection and find
  bool FindText(const std::string& s, bool match_case);
  void SelectAll();
  int SelLength() const;
  void SetSelLength(int length);
  int SelStart() const;
  int CaretPos() const { return caret_pos_; }
  void CopyToClipboard();
  std::string GetDocumentName() const { return title_; }

  // ---- printing (on the host's print target; pages numbered from 1)
  // Prints pages FromPage..ToPage of a copy of the document; stops early at
  // the document's end or when a header or footer handler asks to.
  // Margins that leave no body on the sheet raise EPrinter "Margins leave
  // no room to print" before any job starts.
  void Print(int from_page, int to_page);
  // After Print: the number of the last page laid out (0 when none).
  int PrintPageCounter() const { return print_page_counter_; }

  // ---- strings
  const std::string& CurrentFile() const { return current_file_; }
  const std::string& Base() const { return base_; }
  void SetBase(const std::string& base);
  const std::string& BaseTarget() const { return base_target_; }
  const std::string& URL() const { return url_; }
  const std::string& Target() const { return target_; }
  uint8_t DocumentKind() const { return doc_kind_; }
  // The resolved name under which the shown document was delivered by the
  // host (set by the frame that loads it; "" for none): the names the
  // document gives are resolved against it.
  const std::string& DocName() const;
  void SetDocName(const std::string& name);

  // ---- properties
  // The display settings as one value (viewer_settings.h). Setting it sets
  // each property that differs through its setter below, with the
  // setter's rules; the print margins are only here.
  const TViewerSettings& Settings() const { return settings_; }
  void SetSettings(const TViewerSettings& settings);
  bool ViewImages() const { return settings_.ViewImages; }
  void SetViewImages(bool on);
  TColor DefBackground() const { return settings_.DefBackground; }
  void SetDefBackground(TColor c);
  THTMLBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(THTMLBorderStyle s);
  int HistoryMaxCount() const { return history_max_count_; }
  void SetHistoryMaxCount(int n);
  std::string DefFontName() const { return settings_.DefFontName.substr(0, MaxFontName); }
  void SetDefFontName(const std::string& name);
  std::string DefPreFontName() const { return settings_.DefPreFontName.substr(0, MaxFontName); }
  void SetDefPreFontName(const std::string& name);
  int DefFontSize() const { return settings_.DefFontSize; }
  void SetDefFontSize(int size);
  TColor DefFontColor() const { return settings_.DefFontColor; }
  void SetDefFontColor(TColor c);
  TColor DefHotSpotColor() const { return settings_.DefHotSpotColor; }
  void SetDefHotSpotColor(TColor c);
  int ImageCacheCount() const { return settings_.ImageCacheCount; }
  void SetImageCacheCount(int n);
  bool NoSelect() const { return settings_.NoSelect; }
  void SetNoSelect(bool on);
  TScrollStyle ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(TScrollStyle s);
  int MarginWidth() const { return margin_width_; }
  void SetMarginWidth(int w);
  int MarginHeight() const { return margin_height_; }
  void SetMarginHeight(int h);
  const std::string& ServerRoot() const { return settings_.ServerRoot; }
  void SetServerRoot(const std::string& root);
  TCursor Cursor() const { return settings_.Cursor; }
  void SetCursor(TCursor c);

  // From now on the viewer asks its host for no sound (a frame left for the
  // history plays none when it is shown again).
  void SilenceSounds() { sounds_on_ = false; }

  // Called by the document's forms: the submission is raised later, from
  // a posted message, with copies of the three arguments.
  void SubmitForm(const std::string& action, const std::string& method, TStringList& results);

  // ---- state seen by the paint panel and the tests
  TSectionList& Document() const { return *doc_; }
  TPaintPanel* PaintPanel() const { return panel_; }
  T32ScrollBar* VScrollBar() const { return vbar_; }
  QScrollBar* HScrollBar() const { return hbar_; }
  bool Processing() const { return processing_; }
  bool LayoutInProgress() const { return layout_in_progress_; }
  int DocumentHeight() const { return doc_height_; }
  int MaxDocumentWidth() const { return max_width_; }
  int HorizontalMax() const { return h_max_; }
  bool AutoScrolling() const { return autoscroll_running_; }
  TColor PanelColor() const { return panel_color_; }

  // The paint panel's handlers.
  virtual void HTMLPaint(TCanvas& canvas, const TRect& clip);
  virtual void HTMLMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void HTMLMouseMove(TShiftState shift, int x, int y);
  virtual void HTMLMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void HTMLDoubleClick(int x, int y);
  // The wheel over the page (Angle in eighths of a degree, a notch 120)
  // scrolls it as over a scroll bar: the desktop's number of lines of
  // SmallChange pixels a notch, down or up; with Shift, or a sideways
  // wheel, across by the horizontal bar's lines. The ends stop it.
  void HTMLWheel(QPoint angle, Qt::KeyboardModifiers modifiers);
  // A failure that ended a user action (mouse, keys): to the host, or to
  // the warning log without one.
  void ReportActionFailure(const std::string& message);
  // Draws the panel's background (colour or tiled background picture) over
  // Clip, in panel coordinates.
  void DrawBackground(TCanvas& canvas, const TRect& clip);
  void DrawBorder();
  // The horizontal bar moved (also called by the bar itself).
  void ScrollHandler(int position);
  // The vertical bar moved to Y (clamped, applied, panel scrolled).
  void VScrollTo(int y);

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void KeyDown(QKeyEvent* e);
  void KeyPress(QKeyEvent* e);
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // The host hears of the viewer's link clicks, the link under the mouse,
  // its busy state, the focus coming in and its history through these; a
  // frame's viewer tells its frame viewer instead.
  virtual bool HotSpotClickHandled();
  virtual void DoHotSpotCovered(const std::string& url);
  virtual void DoProcessing(bool on);
  virtual void DoEnter();
  virtual void DoHistoryChange();

 private:
  static constexpr size_t MaxFontName = 31;
  static constexpr int MinFontSize = 6;

  void LoadFile(const std::string& name, uint8_t kind);
  void LoadWithHistory(const std::string& name, uint8_t kind);
  void LoadMemory(const std::function<void(class THtmlParser&)>& parse);
  // Ties the document's picture sources to the host, as it names them now.
  void BindPictureSource();
  // The parser's include and sound handlers: the host's, when it answers
  // include comments and while sounds are on.
  TIncludeType IncludeHandler();
  TSoundType SoundHandler();
  // A margin (0..50 pixels) set and the document laid out for it.
  void SetMargin(int& margin, int value);
  void PrepareDocument();
  void FinishLoad(class THtmlParser& parser);
  void AddToHistory(const std::string& old_name, const std::string& old_title,
                    uint8_t old_kind, int64_t old_pos);
  void SetProcessing(bool on);
  void Layout();
  void ArrangeBars();
  // Gives every laid-out line its canvas X for the current horizontal
  // position, as a paint would, so hit tests are right before the next paint.
  void SyncDrawPositions();
  void ScrollTo(int y);
  int PanelWidth() const;
  int PanelHeight() const;
  int MaxVPos() const;
  int MaxHPos() const;
  int ClipWidth() const;
  void SetHPos(int x);
  void ApplyFontSettings();
  void Relayout(bool keep_position);
  // Raises the processing flag, lays out again when asked, and lowers the
  // flag (also when the layout fails).
  void RelayoutProcessing(bool keep_position, bool relayout = true);
  void StopSound();
  void ExtendSelection(int x, int y);
  void AutoScrollStep();
  int DocY(int y) const;
  void BackgroundChange();
  void HandleMessage(int msg, const std::any& payload);
  // Whether the character at Position is a word character; Section is the
  // section that holds it.
  bool IsWordChar(int position, TObject*& section) const;

  TViewerHost& host_;
  bool sounds_on_ = true;
  std::unique_ptr<TSectionList> doc_;
  TBorderBox* border_ = nullptr;
  TPaintPanel* panel_ = nullptr;
  T32ScrollBar* vbar_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  TStringList anchors_;
  THistoryList<TViewerVisit> history_;
  TBitmap scratch_{1, 1};  // the canvas layout and hit tests measure on
  std::unique_ptr<TTimer> autoscroll_timer_;

  std::string current_file_, title_, base_, host_base_, base_target_;
  uint8_t doc_kind_ = dkHtml;
  std::string url_, target_;
  bool processing_ = false;
  bool layout_in_progress_ = false;
  int doc_height_ = 0;
  int max_width_ = 0;
  int scroll_width_ = 16;
  int h_max_ = 0;
  int hpos_ = 0;
  int layout_width_ = -1;
  int caret_pos_ = 0;
  int sel_anchor_ = -1;
  bool mouse_down_ = false;
  bool link_pending_ = false;
  bool link_followed_ = false;
  bool autoscroll_running_ = false;
  int last_mouse_x_ = 0, last_mouse_y_ = 0;
  double wheel_down_ = 0, wheel_across_ = 0;  // pixels turned, not yet scrolled
  TColor panel_color_ = clBtnFace;

  TViewerSettings settings_;
  THTMLBorderStyle border_style_ = THTMLBorderStyle::htFocused;
  int history_max_count_ = 0;
  int print_page_counter_ = 0;
  TScrollStyle scroll_bars_ = TScrollStyle::ssBoth;
  int margin_width_ = 10;
  int margin_height_ = 5;
};
