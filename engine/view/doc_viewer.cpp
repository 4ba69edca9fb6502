// TDocViewer: construction, properties, loading, layout, scrolling, history
// and painting. Mouse, keys, links, find and messages are in
// doc_viewer_input.cpp.
#include "engine/view/doc_viewer.h"

#include <algorithm>
#include <exception>

#include <QResizeEvent>

#include "engine/document/doc_position.h"
#include "engine/document/draw_utils.h"
#include "engine/base/engine_utils.h"
#include "engine/base/link_names.h"
#include "engine/html/html_parser.h"
#include "engine/images/image_cache.h"
#include "engine/view/action_guard.h"
#include "engine/view/paint_panel.h"
#include "engine/images/pictures.h"
#include "engine/document/section_list.h"
#include "engine/markup/viewer_host.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/canvas.h"

// ------------------------------------------------------------ construction

TDocViewer::TDocViewer(QWidget* parent, TViewerHost& host, std::shared_ptr<TStringBitmapList> images)
    : QWidget(parent), host_(host) {
  setObjectName("DocViewer");
  // A click focuses the control in HTMLMouseDown, after it has noted
  // whether it had the focus; the framework must not focus it first.
  setFocusPolicy(Qt::TabFocus);
  resize(150, 150);
  // The border box covers the whole widget, and the panel sits inside it at (1, 1); ArrangeBars
  // sets their real geometry.
  border_ = new TBorderBox(this, this);
  border_->setGeometry(0, 0, width(), height());
  panel_ = new TPaintPanel(this, this);
  panel_->move(1, 1);
  vbar_ = new T32ScrollBar(this, this);
  // SmallChange is also taken off the panel height to make LargeChange in ArrangeBars.
  vbar_->SmallChange = 16;
  vbar_->hide();
  scroll_width_ = kScrollBarWidth;
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  hbar_->setObjectName("HScrollBar");
  hbar_->setFocusPolicy(Qt::NoFocus);
  hbar_->setSingleStep(15);
  hbar_->hide();
  // Runs the scroll guarded, so a failure reaches the host. A value equal to hpos_ does nothing.
  QObject::connect(hbar_, &QAbstractSlider::valueChanged, hbar_, [this](int v) {
    if (v != hpos_) GuardAction(&host_, this, [&] { ScrollHandler(v); });
  });
  doc_ = std::make_unique<TSectionList>(this, panel_, std::move(images), &host_);
  doc_->BackgroundChange = [this](TSectionList*) { BackgroundChange(); };
  doc_->ExpandName = [this](const std::string& n) { return ExpandName(n); };
  // What the document asks of the program goes to the host.
  doc_->ResolveName = [this](TObject* s, const std::string& src, const std::string& base, bool picture) {
    return host_.ResolveName(s, src, base, picture);
  };
  doc_->ScriptEvent = [this](TObject* s, const std::string& language, const std::string& script) {
    host_.Script(s, language, script);
  };
  doc_->ObjectClick = [this](TObject* s, TObject* control, const std::string& on_click) {
    host_.ObjectClick(s, control, on_click);
  };
  doc_->SubmitForm = [this](TObject*, const std::string& action, const std::string& method,
                            TStringList& results) { SubmitForm(action, method, results); };
  BindPictureSource();
  anchors_.SetSorted(true);
  autoscroll_timer_ = std::make_unique<TTimer>();
  autoscroll_timer_->SetEnabled(false);
  autoscroll_timer_->SetInterval(AutoScrollInterval);
  // Each autoscroll tick runs guarded, like other event-driven work.
  autoscroll_timer_->SetOnTimer([this] { GuardAction(&host_, this, [this] { AutoScrollStep(); }); });

  SetDefBackground(clBtnFace);
  SetDefFontColor(clBtnText);
  SetDefHotSpotColor(0xFF0000);
  doc_->BaseFontSize = settings_.DefFontSize;
  doc_->FontName = settings_.DefFontName;
  doc_->PreFontName = settings_.DefPreFontName;
  SetImageCacheCount(5);
  SetCursor(crIBeam);
  // Lays out the border, the panel and the bars for the empty document.
  ArrangeBars();
}

TStringBitmapList& TDocViewer::Images() const { return doc_->Images(); }

TDocViewer::~TDocViewer() {
  // The timer is released first, before the document.
  autoscroll_timer_.reset();
  // The document goes before the widgets it draws on.
  doc_.reset();
}

// ------------------------------------------------------------- processing

void TDocViewer::SetProcessing(bool on) {
  // The host hears only real changes of the flag.
  if (processing_ == on) return;
  processing_ = on;
  DoProcessing(on);
}

void TDocViewer::DoProcessing(bool on) { host_.Processing(this, on); }

void TDocViewer::StopSound() {
  // An empty source with terminate set is the request sent to stop sound.
  if (sounds_on_) host_.SoundRequest(this, "", 0, true);
}

TSoundType TDocViewer::SoundHandler() {
  if (!sounds_on_) return nullptr;
  return [this](TObject* s, const std::string& src, int loop, bool terminate) {
    host_.SoundRequest(s, src, loop, terminate);
  };
}

TIncludeType TDocViewer::IncludeHandler() {
  if (!host_.AnswersIncludes()) return nullptr;
  return [this](TObject* s, const std::string& command, std::unique_ptr<TStringList> params,
                std::string& buffer) { host_.Include(s, command, std::move(params), buffer); };
}

void TDocViewer::BindPictureSource() {
  // Both hooks are cleared first, so at most one is set, according to the host's current choice.
  const TPictureSource source = host_.PictureSource();
  doc_->GetBitmap = nullptr;
  doc_->GetImage = nullptr;
  if (source == TPictureSource::Bitmaps)
    doc_->GetBitmap = [this](TObject* s, const std::string& src, TBitmap& bitmap, TColor& color) {
      host_.BitmapRequest(s, src, bitmap, color);
    };
  else if (source == TPictureSource::Streams)
    doc_->GetImage = [this](TObject* s, const std::string& src, TMemoryStream*& stream) {
      host_.ImageRequest(s, src, stream);
    };
}

void TDocViewer::ApplyFontSettings() {
  doc_->SetFonts(settings_.DefFontName, settings_.DefPreFontName, settings_.DefFontSize,
                 settings_.DefFontColor, settings_.DefHotSpotColor, settings_.DefBackground);
}

void TDocViewer::BackgroundChange() {
  panel_color_ = doc_->Background | clPaletteFlag;
  panel_->update();
}

// ---------------------------------------------------------------- loading

void TDocViewer::PrepareDocument() {
  // Runs before each parse: the document is emptied, the picture hook rebound, the image cache
  // bumped and purged, and the fonts reset. The caret goes to 0, and a selection anchor of -1
  // means none.
  doc_->Clear();
  BindPictureSource();
  Images().BumpAndPurge();
  ApplyFontSettings();
  anchors_.Clear();
  caret_pos_ = 0;
  sel_anchor_ = -1;
}

namespace {

// The parser with the host's hooks for META and BGSOUND, naming the viewer
// that parses. Unless the host takes their text the tokenizer keeps its own
// handling of those tags, so the hooks are set only when it does.
void HookHost(THtmlParser& parser, TViewerHost& host, TObject* viewer) {
  if (!host.TakesTagText()) return;
  parser.OnMeta = [&host, viewer](const std::string& t) { host.MetaTag(viewer, t); };
  parser.OnBgSound = [&host, viewer](const std::string& t) { host.BackgroundSoundTag(viewer, t); };
}

}  // namespace

void TDocViewer::FinishLoad(THtmlParser& parser) {
  title_ = parser.Title;
  // A document without its own base uses the one the host set through SetBase.
  base_ = parser.Base.empty() ? host_base_ : parser.Base;
  base_target_ = parser.BaseTarget;
  // Set before the background bitmap is fetched, so HTMLPaint skips drawing until Layout clears
  // it. On failure it is cleared here before rethrowing.
  layout_in_progress_ = true;
  try {
    doc_->GetBackgroundBitmap();
  } catch (...) {
    layout_in_progress_ = false;
    throw;
  }
  Layout();
}

void TDocViewer::LoadFile(const std::string& name, uint8_t kind) {
  TCursor saved_cursor = ScreenCursor();
  SetScreenCursor(crHourGlass);
  std::string file = name, dest;
  // Splits off a fragment. For example, "page.htm#top" gives the file "page.htm" and the
  // destination "top"; the fragment is kept to 255 characters.
  size_t hash = name.find('#');
  if (hash != std::string::npos) {
    file = name.substr(0, hash);
    dest = name.substr(hash + 1, 255);
  }
  SetProcessing(true);
  std::string old_file = current_file_;
  // A failure is held until the cursor and the processing flag are restored, then rethrown at the
  // end.
  std::exception_ptr error;
  THtmlParser parser;
  HookHost(parser, host_, this);
  try {
    PrepareDocument();
    if (kind == dkHtml) {
      StopSound();
      parser.ParseFile(doc_.get(), &anchors_, file, SoundHandler(), IncludeHandler());
    } else if (kind == dkText) {
      parser.ParseTextFile(doc_.get(), &anchors_, file);
    } else {
      // Any other kind is shown as a page holding only an img tag for the file, cut to 255
      // characters.
      std::string html = ("<img src=\"" + file + "\">").substr(0, 255);
      parser.ParseBuffer(doc_.get(), &anchors_, html.data(), html.size(), IncludeHandler());
    }
  } catch (const EDocumentTooLarge&) {
    // A page cut at a cap is shown as far as it was built, with its
    // notice at the end: it is no failed load.
  } catch (...) {
    error = std::current_exception();
  }
  // The file name, kind, title, base and layout are brought up to date
  // whether or not the parse succeeded.
  try {
    current_file_ = ExpandFileName(file);
    doc_kind_ = kind;
    FinishLoad(parser);
    // A fragment scrolls to its anchor; a new file starts at the top; a reload of the same file
    // keeps the bar position.
    if (!dest.empty())
      ScrollToAnchor(dest);
    else if (current_file_ != old_file) {
      ScrollTo(0);
      SetHPos(0);
    } else {
      ScrollTo(VScrollBarPosition());
    }
  } catch (...) {
    // The parse failure, if any, wins over one from finishing the load.
    if (!error) error = std::current_exception();
  }
  panel_->update();
  SetScreenCursor(saved_cursor);
  SetProcessing(false);
  if (error) std::rethrow_exception(error);
}

void TDocViewer::LoadWithHistory(const std::string& name, uint8_t kind) {
  // Ignored while a load or layout runs, or for an empty name.
  if (processing_ || name.empty()) return;
  std::string old_name = current_file_, old_title = title_;
  uint8_t old_kind = doc_kind_;
  int64_t old_pos = Position();
  LoadFile(name, kind);
  // A history entry is added only when the file or the kind changed.
  if (old_name != current_file_ || old_kind != doc_kind_)
    AddToHistory(old_name, old_title, old_kind, old_pos);
}

void TDocViewer::LoadFromFile(const std::string& name) { LoadWithHistory(name, dkHtml); }
void TDocViewer::LoadTextFile(const std::string& name) { LoadWithHistory(name, dkText); }
void TDocViewer::LoadImageFile(const std::string& name) { LoadWithHistory(name, dkImage); }

// Shared by the loads from memory. The document's name is cleared afterward, so AddToHistory skips
// such pages.
void TDocViewer::LoadMemory(const std::function<void(THtmlParser&)>& parse) {
  if (processing_) return;
  SetProcessing(true);
  std::exception_ptr error;
  THtmlParser parser;
  HookHost(parser, host_, this);
  try {
    PrepareDocument();
    parse(parser);
  } catch (const EDocumentTooLarge&) {
    // Shown as far as it was built, with its notice (see LoadFile).
  } catch (...) {
    error = std::current_exception();
  }
  try {
    FinishLoad(parser);
    ScrollTo(0);
    SetHPos(0);
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  panel_->update();
  current_file_.clear();
  SetProcessing(false);
  if (error) std::rethrow_exception(error);
}

void TDocViewer::LoadStringsOfType(const TStringList& strings, int type) {
  LoadMemory([&](THtmlParser& p) {
    // Type 0 parses HTML and type 1 plain text. Any other value parses nothing, but the document
    // is still cleared and laid out.
    if (type == 0)
      p.ParseStrings(doc_.get(), &anchors_, strings, IncludeHandler());
    else if (type == 1)
      p.ParseTextStrings(doc_.get(), &anchors_, strings);
  });
}

void TDocViewer::LoadFromBuffer(const char* buffer, int size) {
  LoadMemory([&](THtmlParser& p) {
    // A null buffer or a negative size gives a length of 0.
    p.ParseBuffer(doc_.get(), &anchors_, buffer, buffer ? static_cast<size_t>(std::max(size, 0)) : 0,
                  IncludeHandler());
  });
}

void TDocViewer::LoadFromStream(TMemoryStream& stream) {
  LoadMemory([&](THtmlParser& p) { p.ParseStream(doc_.get(), &anchors_, stream, IncludeHandler()); });
}

void TDocViewer::Clear() {
  if (processing_) return;
  doc_->Clear();
  ApplyFontSettings();
  anchors_.Clear();
  base_.clear();
  host_base_.clear();
  base_target_.clear();
  title_.clear();
  doc_height_ = 0;
  max_width_ = 0;
  doc_->SetYOffset(0);
  // Resets the vertical bar to an empty range for the panel's height.
  vbar_->SetParams(0, PanelHeight() + 1, 0, 0);
  vbar_->hide();
  vbar_->resize(vbar_->width(), PanelHeight());
  hbar_->hide();
  SetHPos(0);
  caret_pos_ = 0;
  sel_anchor_ = -1;
  StopSound();
  panel_->update();
}

// ----------------------------------------------------------------- layout

int TDocViewer::PanelWidth() const { return panel_->width(); }
int TDocViewer::PanelHeight() const { return panel_->height(); }
int TDocViewer::MaxVPos() const { return std::max(0, doc_height_ - PanelHeight()); }
int TDocViewer::MaxHPos() const { return std::max(0, h_max_ - PanelWidth()); }

void TDocViewer::Layout() {
  max_width_ = 0;
  layout_in_progress_ = true;
  bool vertical = scroll_bars_ == TScrollStyle::ssVertical || scroll_bars_ == TScrollStyle::ssBoth;
  // The scroll bar width is taken off whenever a vertical bar is allowed, shown or not. For
  // example, width 300, margins 10 and a bar 16 wide leave 264.
  int width_left = width() - 2 * margin_width_ - (vertical ? scroll_width_ : 0);
  int max_width = 0, curs = 0;
  try {
    // A control narrower than its margins lays out in one pixel.
    int height = doc_->DoLogic(scratch_.Canvas(), margin_height_, std::max(width_left, 1),
                               max_width, curs);
    // The margin is counted twice with a vertical bar allowed and once otherwise.
    doc_height_ = height + (vertical ? 2 : 1) * margin_height_;
  } catch (...) {
    layout_in_progress_ = false;
    throw;
  }
  max_width_ = max_width;
  layout_in_progress_ = false;
  ArrangeBars();
  // A narrower layout can leave hpos_ past the new maximum.
  hpos_ = std::min(hpos_, MaxHPos());
  // Draws with an empty rectangle at the same x origin HTMLPaint uses, so what was recorded during
  // drawing matches the current horizontal offset.
  SyncDrawPositions();
}

void TDocViewer::SyncDrawPositions() {
  doc_->TCell::Draw(scratch_.Canvas(), TRect{0, 0, 0, 0}, ClipWidth(), margin_width_ - hpos_,
                    margin_height_);
}

// The whole laid-out width is drawn and reachable by the horizontal bar,
// however wide a preformatted line or a table makes the document.
int TDocViewer::ClipWidth() const { return std::max(max_width_, PanelWidth()); }

void TDocViewer::ArrangeBars() {
  int b = border_style_ == THTMLBorderStyle::htNone ? 0 : 1;
  int w_all = width(), h_all = height(), sw = scroll_width_;
  border_->setGeometry(0, 0, w_all, h_all);
  bool allow_v = scroll_bars_ == TScrollStyle::ssVertical || scroll_bars_ == TScrollStyle::ssBoth;
  bool allow_h = scroll_bars_ == TScrollStyle::ssHorizontal || scroll_bars_ == TScrollStyle::ssBoth;
  int needed = 2 * margin_width_ + max_width_;
  // A vertical bar is needed when the document is at least the height less 2. It is also needed
  // when a horizontal bar would take sw pixels and the width left beside a vertical bar is too
  // narrow for the content.
  bool v_needed = allow_v && (doc_height_ >= h_all - 2 ||
                              (allow_h && doc_height_ >= h_all - sw - 2 && w_all - sw < needed));
  bool h_needed = allow_h && (w_all < needed || (v_needed && w_all - sw < needed));
  int w = w_all - (v_needed ? sw : 0);
  int panel_w = std::max(0, w - 2 * b);
  int panel_h = std::max(0, h_all - 2 * b - (h_needed ? sw : 0));
  panel_->setGeometry(b, b, panel_w, panel_h);

  // The horizontal range covers the content plus both margins, and at least the panel width.
  h_max_ = std::max(0, std::max(needed, panel_w));
  hbar_->setGeometry(b, h_all - sw - b, std::max(0, w - b), sw);
  {
    // The blocker keeps these changes from firing valueChanged and reaching ScrollHandler.
    QSignalBlocker block(hbar_);
    hbar_->setRange(0, MaxHPos());
    hbar_->setPageStep(std::max(1, w - 20));
    hbar_->setValue(std::min(hpos_, MaxHPos()));
  }
  hbar_->setVisible(h_needed);

  vbar_->setGeometry(w_all - sw - b, b, sw, panel_h);
  // A page scroll leaves one small step of the old view visible.
  vbar_->LargeChange = panel_h - vbar_->SmallChange;
  vbar_->setVisible(v_needed);
  vbar_->SetParams(vbar_->Position(), panel_h + 1, 0, doc_height_);
}

void TDocViewer::Relayout(bool keep_position) {
  // Position is a packed section and offset, so keep_position returns to the same section after
  // heights change; otherwise the bar's pixel position is kept.
  int64_t pos = Position();
  Layout();
  if (keep_position)
    SetPosition(pos);
  else
    ScrollTo(VScrollBarPosition());
}

void TDocViewer::RelayoutProcessing(bool keep_position, bool relayout) {
  // The flag comes down also when the host raises from Processing.
  try {
    SetProcessing(true);
    if (relayout) Relayout(keep_position);
  } catch (...) {
    SetProcessing(false);
    throw;
  }
  SetProcessing(false);
}

void TDocViewer::Reformat() {
  if (processing_) return;
  RelayoutProcessing(true);
}

void TDocViewer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  GuardAction(&host_, this, [this] {
    // An unchanged width, or a resize during processing, only moves the bars. A new width lays the
    // document out again and remembers the width laid out.
    if (width() == layout_width_ || processing_) {
      ArrangeBars();
    } else {
      panel_->ErasePending = true;
      Reformat();
      layout_width_ = width();
    }
  });
  // After the resize the vertical and horizontal positions are clamped to the new sizes.
  if (doc_height_ < PanelHeight())
    ScrollTo(0);
  else
    ScrollTo(VScrollBarPosition());
  SetHPos(std::min(hpos_, MaxHPos()));
}

// -------------------------------------------------------------- scrolling

void TDocViewer::ScrollTo(int y) {
  // Clamps to [0, doc_height_ - PanelHeight()]; a document shorter than the panel goes to 0.
  y = std::max(std::min(y, doc_height_ - PanelHeight()), 0);
  vbar_->SetPosition(y);
  doc_->SetYOffset(y);
  panel_->update();
}

void TDocViewer::VScrollTo(int y) {
  y = std::max(std::min(y, doc_height_ - PanelHeight()), 0);
  int old = doc_->YOff;
  vbar_->SetPosition(y);
  doc_->SetYOffset(y);
  // Shifts the painted pixels by the difference instead of repainting the whole panel.
  if (y != old) panel_->scroll(0, old - y);
}

int TDocViewer::VScrollBarPosition() const { return vbar_->Position(); }

void TDocViewer::SetVScrollBarPosition(int y) {
  y = std::max(0, std::min(y, doc_height_ - PanelHeight()));
  if (y != VScrollBarPosition()) ScrollTo(y);
}

void TDocViewer::SetHPos(int x) {
  x = std::max(0, std::min(x, MaxHPos()));
  // The panel is redrawn only when the position really moved. The bar is updated with its signals
  // blocked, so valueChanged does not call back in.
  bool moved = x != hpos_;
  hpos_ = x;
  if (moved) {
    SyncDrawPositions();
    panel_->update();
  }
  QSignalBlocker block(hbar_);
  hbar_->setValue(x);
}

void TDocViewer::ScrollHandler(int position) {
  setFocus(Qt::OtherFocusReason);
  host_.HorizontalScroll(this);
  SetHPos(std::min(position, MaxHPos()));
  panel_->update();
}

int64_t TDocViewer::Position() const {
  // An empty document has position 0; otherwise it is the packed section and offset at the top of
  // the view.
  if (doc_->Count() == 0) return 0;
  return PositionAtY(*doc_, VScrollBarPosition()).Pack();
}

void TDocViewer::SetPosition(int64_t position) {
  TDocPosition p = TDocPosition::Unpack(position);
  // A packed position whose section the current document lacks is ignored.
  if (p.Section < 0 || p.Section >= doc_->Count()) return;
  ScrollTo(doc_->GetSectionTop(p.Section) + p.Offset);
}

// ------------------------------------------------------------------ history

void TDocViewer::AddToHistory(const std::string& old_name, const std::string& old_title,
                              uint8_t old_kind, int64_t old_pos) {
  // Nothing is recorded with no history allowed or for an unnamed page, nor when the file, kind
  // and position are unchanged.
  if (history_max_count_ < 1 || current_file_.empty()) return;
  if (old_name == current_file_ && old_kind == doc_kind_ && old_pos == Position()) return;
  // The entry left records what was shown; the entries forward of it go.
  if (history_.HasCurrent() && !old_name.empty()) {
    history_.Current() = {old_name, old_title, old_pos, old_kind};
    history_.DropForward();
  }
  // The new page goes in front, and the list is cut to the maximum count.
  history_.PushFront({current_file_, title_, Position(), doc_kind_});
  history_.TrimTo(history_max_count_);
  DoHistoryChange();
}

void TDocViewer::DoHistoryChange() { host_.HistoryChange(this); }

void TDocViewer::ClearHistory() {
  bool had = !history_.Empty();
  history_.Clear();
  if (had) DoHistoryChange();
}

void TDocViewer::SetHistoryIndex(int index) {
  if (processing_ || index == history_.Index() || index < 0 || index >= history_.Count()) return;
  // The entry being left is updated with the current title, position and kind before moving.
  if (!current_file_.empty() && history_.HasCurrent()) {
    TViewerVisit& left = history_.Current();
    left.Title = title_;
    left.Pos = Position();
    left.Kind = doc_kind_;
  }
  const TViewerVisit& entry = history_[index];
  // Copied out, so the values stay fixed while the index and the document change.
  std::string name = entry.Name;
  uint8_t kind = entry.Kind;
  int64_t pos = entry.Pos;
  history_.SetIndex(index);
  std::exception_ptr error;
  try {
    // Loads only when the file or kind differs, then scrolls to the stored position.
    if (name != current_file_ || kind != doc_kind_) LoadFile(name, kind);
    SetPosition(pos);
  } catch (...) {
    error = std::current_exception();
  }
  // The host hears of the change even when the load failed.
  DoHistoryChange();
  if (error) std::rethrow_exception(error);
}

// -------------------------------------------------------------- properties

void TDocViewer::SetSettings(const TViewerSettings& s) {
  if (s.DefBackground != settings_.DefBackground) SetDefBackground(s.DefBackground);
  SetViewImages(s.ViewImages);
  SetImageCacheCount(s.ImageCacheCount);
  if (s.NoSelect != settings_.NoSelect) SetNoSelect(s.NoSelect);
  if (s.DefFontColor != settings_.DefFontColor) SetDefFontColor(s.DefFontColor);
  if (s.DefHotSpotColor != settings_.DefHotSpotColor) SetDefHotSpotColor(s.DefHotSpotColor);
  // Compared after clamping to MinFontSize, so an already clamped size does not cause a relayout.
  if (std::max(s.DefFontSize, MinFontSize) != settings_.DefFontSize) SetDefFontSize(s.DefFontSize);
  SetDefFontName(s.DefFontName);
  SetDefPreFontName(s.DefPreFontName);
  if (s.Cursor != settings_.Cursor) SetCursor(s.Cursor);
  settings_.PrintMarginLeft = s.PrintMarginLeft;
  settings_.PrintMarginRight = s.PrintMarginRight;
  settings_.PrintMarginTop = s.PrintMarginTop;
  settings_.PrintMarginBottom = s.PrintMarginBottom;
  SetServerRoot(s.ServerRoot);
}

void TDocViewer::SetViewImages(bool on) {
  if (processing_ || on == settings_.ViewImages) return;
  TBusyCursor busy;
  settings_.ViewImages = on;
  doc_->ShowImages = on;
  // With a document loaded, its background picture is fetched again and the layout redone at the
  // same position.
  if (doc_->Count() > 0) {
    doc_->SetBackgroundBitmap(doc_->BitmapName);
    doc_->GetBackgroundBitmap();
    Relayout(true);
  }
  panel_->update();
}

void TDocViewer::SetDefBackground(TColor c) {
  if (processing_) return;
  settings_.DefBackground = c;
  doc_->SetBackground(c);
  panel_->update();
}

void TDocViewer::SetBorderStyle(THTMLBorderStyle s) {
  border_style_ = s;
  ArrangeBars();
  DrawBorder();
}

void TDocViewer::SetHistoryMaxCount(int n) {
  if (n < 0 || n == history_max_count_) return;
  // Lowering the maximum clears the whole history.
  if (n < history_max_count_) ClearHistory();
  history_max_count_ = n;
}

void TDocViewer::SetDefFontName(const std::string& name) {
  std::string n = name.substr(0, MaxFontName);
  // Names are cut to MaxFontName and compared case-insensitively, so only a real change relays
  // out.
  if (SameText(n, doc_->FontName)) return;
  settings_.DefFontName = n;
  doc_->FontName = n;
  doc_->UpdateFonts();
  if (doc_->Count() > 0) Relayout(false);
  panel_->update();
}

void TDocViewer::SetDefPreFontName(const std::string& name) {
  std::string n = name.substr(0, MaxFontName);
  if (SameText(n, doc_->PreFontName)) return;
  settings_.DefPreFontName = n;
  doc_->PreFontName = n;
  doc_->UpdateFonts();
  if (doc_->Count() > 0) Relayout(false);
  panel_->update();
}

void TDocViewer::SetDefFontSize(int size) {
  settings_.DefFontSize = std::max(size, MinFontSize);
  doc_->BaseFontSize = settings_.DefFontSize;
  doc_->UpdateFonts();
  if (doc_->Count() > 0) Relayout(false);
  panel_->update();
}

void TDocViewer::SetDefFontColor(TColor c) {
  settings_.DefFontColor = c;
  doc_->FontColor = c;
  doc_->UpdateFonts();
}

void TDocViewer::SetDefHotSpotColor(TColor c) {
  settings_.DefHotSpotColor = c;
  doc_->HotSpotColor = c;
  doc_->UpdateFonts();
  panel_->update();
}

void TDocViewer::SetImageCacheCount(int n) {
  // Clamped to [0, MaxImageCacheCount]; skipped only when both the setting and the cache already
  // match.
  n = IntClamp(n, 0, MaxImageCacheCount);
  if (n == settings_.ImageCacheCount && Images().CacheCount() == n) return;
  settings_.ImageCacheCount = n;
  Images().SetCacheCount(n);
}

void TDocViewer::SetNoSelect(bool on) {
  settings_.NoSelect = on;
  if (on) {
    doc_->SelB = -1;
    doc_->SelE = -1;
    panel_->update();
  }
}

void TDocViewer::SetScrollBars(TScrollStyle s) {
  if (s == scroll_bars_) return;
  scroll_bars_ = s;
  // While processing, the style is stored and is used by the next layout.
  if (processing_) return;
  RelayoutProcessing(false);
  panel_->update();
}

void TDocViewer::SetMarginWidth(int w) { SetMargin(margin_width_, w); }

void TDocViewer::SetMarginHeight(int h) { SetMargin(margin_height_, h); }

void TDocViewer::SetMargin(int& margin, int value) {
  // Margins are taken only in the range 0 to 50.
  if (processing_ || value == margin || value < 0 || value > 50) return;
  TBusyCursor busy;
  margin = value;
  // Relays out only when the document has sections, keeping the same position; the processing flag
  // is still raised and lowered.
  RelayoutProcessing(true, doc_->Count() > 0);
  panel_->update();
}

void TDocViewer::SetServerRoot(const std::string& root) { settings_.ServerRoot = TrimServerRoot(root); }

void TDocViewer::SetBase(const std::string& base) {
  // host_base_ is what FinishLoad falls back on for a document without its own base.
  base_ = base;
  host_base_ = base;
}

void TDocViewer::SetCursor(TCursor c) {
  settings_.Cursor = c;
  SetControlCursor(panel_, c);
}

const std::string& TDocViewer::DocName() const { return doc_->DocBase; }

void TDocViewer::SetDocName(const std::string& name) { doc_->DocBase = name; }

// ----------------------------------------------------------------- painting

void TDocViewer::HTMLPaint(TCanvas& canvas, const TRect& clip) {
  (void)clip;
  // Nothing is drawn while a layout or a load is building the document.
  if (layout_in_progress_) return;
  doc_->Draw(canvas, TRect{margin_width_, 1, PanelWidth(), PanelHeight()}, ClipWidth(),
             margin_width_ - hpos_, margin_height_);
}

void TDocViewer::DrawBackground(TCanvas& canvas, const TRect& clip) {
  canvas.Brush().SetColor(panel_color_ | clPaletteFlag);
  TBitmapPicture* picture = nullptr;
  // A background picture is used only when images are shown and not printing. A failure to get it
  // falls back to a plain fill.
  if (doc_->ShowImages && !doc_->Printing) {
    try {
      picture = doc_->GetBackgroundBitmap();
    } catch (...) {
      picture = nullptr;
    }
  }
  if (!picture || picture->Bitmap.Empty()) {
    canvas.FillRect(clip);
    return;
  }
  // The tiling is offset by both scroll positions, so the background moves with the content.
  TileBackground(canvas, picture->Bitmap, clip, hpos_, VScrollBarPosition());
}

void TDocViewer::DrawBorder() {
  if (!isVisible()) return;
  // Only the 1-pixel ring: the panel and the bars are never under it, so
  // a border redraw never repaints the panel (which would post another).
  QRegion ring(0, 0, width(), height());
  ring -= QRegion(1, 1, std::max(0, width() - 2), std::max(0, height() - 2));
  border_->update(ring);
}
