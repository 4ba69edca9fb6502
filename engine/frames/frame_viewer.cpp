#include "engine/frames/frame_viewer.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>

#include "engine/base/engine_utils.h"
#include "engine/base/link_names.h"
#include "engine/frames/frameset.h"
#include "engine/frames/history_release.h"
#include "engine/images/image_cache.h"
#include "engine/view/action_guard.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

// A page the reader's action shows takes the keys: when the keyboard focus
// was in this control or nowhere in its window as the action began, the
// active frame's viewer has it when the action ends, so that Page Down and
// End scroll the page shown (the viewer that had the focus may be gone, and
// the framework leaves the focus on the frameset container or on nothing).
class TFrameSetViewer::TKeepFocus {
 public:
  explicit TKeepFocus(TFrameSetViewer* v) : v_(v) {
    QWidget* focus = v->window()->focusWidget();
    claim_ = !focus || v->Holds(focus);
  }
  ~TKeepFocus() {
    if (!claim_) return;
    try {
      v_->FocusActiveViewer();
    } catch (...) {
      // Focus handlers guard themselves; nothing may leave a destructor.
    }
  }
  TKeepFocus(const TKeepFocus&) = delete;
  TKeepFocus& operator=(const TKeepFocus&) = delete;

 private:
  TFrameSetViewer* v_;
  bool claim_ = false;
};

// The viewer's own loads: the loading flag is set and the host told of the
// busy state around the outermost one, whatever happens inside; the page
// shown at its end has the keys.
class TFrameSetViewer::TLoading {
 public:
  explicit TLoading(TFrameSetViewer* v) : v_(v), outer_(!v->loading_) {
    if (!outer_) return;
    focus_.emplace(v);
    v_->loading_ = true;
    v_->RaiseProcessing(true);
  }
  ~TLoading() {
    if (!outer_) return;
    v_->loading_ = false;
    v_->RaiseProcessing(false);
  }
  TLoading(const TLoading&) = delete;
  TLoading& operator=(const TLoading&) = delete;

 private:
  TFrameSetViewer* v_;
  bool outer_;
  std::optional<TKeepFocus> focus_;  // gives the focus after the busy state ends
};

TFrameSetViewer::TFrameSetViewer(QWidget* parent, TViewerHost& host)
    : QWidget(parent), host_(host), images_(std::make_shared<TStringBitmapList>()) {
  settings_.ViewImages = true;
  images_->SetCacheCount(settings_.ImageCacheCount);
  setObjectName("FrameSetViewer");
  setFocusPolicy(Qt::TabFocus);
  resize(150, 150);
  frameset_ = new TFrameSet(this, this);
  frameset_->setGeometry(rect());
  // The empty document shows a 2-pixel lowered inset.
  frameset_->SetBevelWidth(2);
  frameset_->show();
  // The host's Enter and Exit: the focus moves into the frames from
  // outside, or out of them.
  focus_watch_ = QObject::connect(qApp, &QApplication::focusChanged, this,
                                  [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
}

bool TFrameSetViewer::Holds(const QWidget* w) const { return w && (w == this || isAncestorOf(w)); }

void TFrameSetViewer::FocusActiveViewer() {
  if (TDocViewer* v = CurrentFrameViewer())
    v->setFocus(Qt::OtherFocusReason);
  else
    setFocus(Qt::OtherFocusReason);
}

void TFrameSetViewer::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // The container scrolls nothing: the focus goes on to the page it shows.
  if (TDocViewer* v = CurrentFrameViewer()) v->setFocus(e->reason());
}

void TFrameSetViewer::FocusChanged(QWidget* old, QWidget* now) {
  bool was = Holds(old), is = Holds(now);
  if (was == is) return;
  GuardAction(&host_, this, [&] {
    if (is) host_.Enter(this);
    if (was) host_.Exit(this);
  });
}

TFrameSetViewer::~TFrameSetViewer() {
  // The framesets are children: the shown one and those of the history.
  QObject::disconnect(focus_watch_);
  closing_ = true;
  std::vector<TFrameSet*> sets;
  for (QObject* c : children())
    if (auto* fs = dynamic_cast<TFrameSet*>(c)) sets.push_back(fs);
  for (TFrameSet* fs : sets) delete fs;
}

void TFrameSetViewer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (frameset_) frameset_->setGeometry(rect());
}

void TFrameSetViewer::StopSound(TObject* sender) {
  if (!closing_) host_.SoundRequest(sender, "", 0, true);
}

void TFrameSetViewer::RaiseProcessing(bool on) {
  if (!closing_) host_.Processing(this, on);
}

void TFrameSetViewer::RaiseHistoryChange() {
  if (!closing_) host_.HistoryChange(this);
}

TIncludeType TFrameSetViewer::IncludeHandler() {
  if (!host_.AnswersIncludes()) return nullptr;
  return [this](TObject* s, const std::string& command, std::unique_ptr<TStringList> params,
                std::string& buffer) { host_.Include(s, command, std::move(params), buffer); };
}

TSoundType TFrameSetViewer::SoundHandler() {
  return [this](TObject* s, const std::string& src, int loop, bool terminate) {
    host_.SoundRequest(s, src, loop, terminate);
  };
}

TScriptEvent TFrameSetViewer::ScriptHandler() {
  return [this](TObject* s, const std::string& language, const std::string& script) {
    host_.Script(s, language, script);
  };
}

// --------------------------------------------------------------- loading

void TFrameSetViewer::LoadFromFile(const std::string& name) {
  if (IsBusy()) return;
  if (TestFileExists) {
    std::string file, dest;
    SplitDestination(name, file, dest);
    if (!FileExists(file)) throw EInOutError("Can't locate file: " + file, 2);
  }
  LoadFile(name);
}

std::string TFrameSetViewer::ResolvePage(const std::string& name, const std::string& base) const {
  if (name.empty()) return name;
  return host_.ResolveName(const_cast<TFrameSetViewer*>(this), name, base, IsPictureName(name));
}

void TFrameSetViewer::LoadFile(const std::string& full_name, const std::string& base) {
  TLoading loading(this);
  std::string name, dest;
  SplitDestination(full_name, name, dest);
  std::string resolved = ResolvePage(name, base);
  if (resolved.empty() && !name.empty()) throw EInOutError("Can't load: " + name, 2);
  name = resolved;
  processing_.clear();
  StopSound(this);
  if (!frameset_->FileName.empty() && SameText(name, frameset_->FileName)) {
    int64_t pos = SingleViewerPosition(frameset_);
    frameset_->LoadFromFile(name, dest);
    HistoryAddSameSet(pos);
    return;
  }
  TFrameSet* old_set = frameset_;
  auto* set = new TFrameSet(this, this);
  set->hide();
  set->setGeometry(rect());
  try {
    set->LoadFromFile(name, dest);
  } catch (...) {
    delete set;
    throw;
  }
  int64_t pos = SingleViewerPosition(old_set);
  old_set->SavePositions();
  frameset_ = set;
  set->show();
  set->raise();
  set->RepaintAll();
  old_set->hide();
  HistoryAddNewSet(old_set, pos);
}

void TFrameSetViewer::LoadIntoFrame(const std::string& frame_target, const std::string& name) {
  if (IsBusy()) return;
  if (TFrame* frame = frameset_->FrameByName(frame_target)) {
    std::string file, dest;
    SplitDestination(name, file, dest);
    // A missing file is reported before anything changes, with request
    // events too (the viewer program loads files it wrote this way).
    if (!FileExists(file)) throw EInOutError("Can't locate file: " + file, 2);
    TLoading loading(this);
    frame->LoadFile(file, dest, true);
    return;
  }
  if (frame_target.empty() || SameText(frame_target, "_top") || SameText(frame_target, "_parent") ||
      SameText(frame_target, "_self")) {
    LoadFile(name);
    return;
  }
  host_.BlankWindowRequest(this, frame_target, name);
}

void TFrameSetViewer::ReformatAll() {
  if (IsBusy()) return;
  TLoading loading(this);
  processing_.clear();
  frameset_->SavePositions();
  frameset_->ReloadSources(-1);
}

int64_t TFrameSetViewer::SingleViewerPosition(TFrameSet* set) const {
  std::vector<TDocViewer*> viewers = set->Viewers();
  return viewers.size() == 1 ? viewers[0]->Position() : 0;
}

std::string TFrameSetViewer::ExpandName(const std::string& name) const {
  TDocViewer* active = CurrentFrameViewer();
  // The active base: the active viewer's document's, else that of each
  // enclosing level up to the top one.
  std::string base = active ? active->Base() : "";
  if (base.empty() && active) {
    for (QWidget* w = active->parentWidget(); w && base.empty(); w = w->parentWidget()) {
      if (auto* level = dynamic_cast<TSubFrameSet*>(w)) base = level->BaseURL();
      if (w == frameset_) break;
    }
  }
  if (base.empty()) base = frameset_->BaseURL();
  // A name joined to the base is left as it is.
  const TLinkNameRule rule{.RootedIsAbsolute = true, .DriveOnly = true, .ExpandUnderDosPath = false,
                           .ExpandJoined = false, .DecodeBase = DecodeBasePercents};
  return ExpandLinkName(name, settings_.ServerRoot, base, [&](const std::string& s) {
    return active ? active->ExpandName(s) : ExtractFilePath(frameset_->FileName) + s;
  }, rule);
}

// ----------------------------------------------------------------- links

void TFrameSetViewer::FrameLinkClick(TDocViewer* sender, const std::string& src, bool& handled) {
  if (IsBusy()) {
    handled = true;
    return;
  }
  std::string url = src;
  auto* frame = dynamic_cast<TFrame*>(sender->parentWidget());
  std::string target = sender->Target();
  if (target.empty()) target = sender->BaseTarget();
  for (QWidget* w = frame; target.empty() && w; w = w->parentWidget()) {
    if (auto* level = dynamic_cast<TSubFrameSet*>(w)) target = level->BaseTarget();
    if (w == frameset_) break;
  }
  {
    handled = false;
    // The host resolves what the link names from the page that holds it.
    struct TLinkBase {
      std::string& held;
      TLinkBase(std::string& h, const std::string& base) : held(h) { held = base; }
      ~TLinkBase() { held.clear(); }
    } link_base(link_base_, sender->DocName());
    host_.HotSpotTargetClick(this, target, url, handled);
    if (handled) return;
  }
  handled = true;
  TFrame* place = nullptr;
  bool whole = false;
  if (target.empty() || SameText(target, "_self")) {
    place = frame;
    if (!place) return;
  } else if (TFrame* named = frameset_->FrameByName(target)) {
    place = named;
  } else if (SameText(target, "_top")) {
    whole = true;
  } else if (SameText(target, "_parent")) {
    // The nearest enclosing frame that holds a nested frameset, or the
    // whole document.
    QWidget* w = frame ? frame->parentWidget() : nullptr;
    for (; w && w != frameset_; w = w->parentWidget())
      if ((place = dynamic_cast<TFrame*>(w))) break;
    if (!place) whole = true;
  } else {
    host_.BlankWindowRequest(this, target, url);
    return;
  }
  std::string name, dest;
  SplitDestination(url, name, dest);
  if (!name.empty() && !frameset_->HostDeliversDocuments()) name = sender->ExpandName(name);
  // The link's name means what it means from the page that holds it; a
  // name the resolver does not know is left for the load to report.
  const std::string base = sender->DocName();
  if (std::string resolved = ResolvePage(name, base); !resolved.empty()) name = resolved;
  TLoading loading(this);
  if (place && frameset_->Viewers().size() == 1 && !name.empty() &&
      !SameText(name, frameset_->FileName))
    whole = true;  // a link in a single-page document replaces the document
  if (whole)
    LoadFile(name + dest, base);
  else
    place->LoadFile(name, dest, true, base);
}

void TFrameSetViewer::FrameHotSpotCovered(TDocViewer* sender, const std::string& src) {
  host_.HotSpotTargetCovered(sender, sender->Target(), src);
}

void TFrameSetViewer::FrameProcessing(TDocViewer* sender, bool on) {
  bool before = IsBusy();
  auto it = std::find(processing_.begin(), processing_.end(), sender);
  if (on && it == processing_.end()) processing_.push_back(sender);
  if (!on && it != processing_.end()) processing_.erase(it);
  bool after = IsBusy();
  if (before != after) RaiseProcessing(after);
}

// --------------------------------------------------------------- history

void TFrameSetViewer::ReleaseFrameSet(TFrameSet* set) {
  ReleaseUnlessHeld(set, frameset_, history_, &TDocumentVisit::Set);
}

void TFrameSetViewer::DropForwards() {
  for (const TDocumentVisit& v : history_.DropForward()) ReleaseFrameSet(v.Set);
}

void TFrameSetViewer::TrimHistory() {
  for (const TDocumentVisit& v : history_.TrimTo(history_max_count_)) ReleaseFrameSet(v.Set);
}

void TFrameSetViewer::Advance(TDocumentVisit left) {
  if (history_.HasCurrent()) history_.Current() = std::move(left);
  DropForwards();
  history_.PushFront({frameset_->FileName, frameset_->Title, frameset_, 0});
  TrimHistory();
  RaiseHistoryChange();
}

void TFrameSetViewer::HistoryAddNewSet(TFrameSet* old_set, int64_t old_pos) {
  if (history_max_count_ <= 0 || frameset_->FileName.empty()) {
    ReleaseFrameSet(old_set);
    return;
  }
  // Without an entry to keep it the set that was shown goes.
  if (history_.HasCurrent())
    old_set->ClearForwards();
  else
    ReleaseFrameSet(old_set);
  Advance({old_set->FileName, old_set->Title, old_set, old_pos});
}

void TFrameSetViewer::HistoryAddSameSet(int64_t old_pos) {
  if (history_max_count_ <= 0 || frameset_->FileName.empty()) return;
  Advance({frameset_->FileName, frameset_->Title, frameset_, old_pos});
}

void TFrameSetViewer::HistoryAddFrameDocument(const std::string& old_name,
                                              const std::string& old_title, int64_t old_pos) {
  if (history_max_count_ <= 0 || old_name.empty()) return;
  Advance({old_name, old_title, frameset_, old_pos});
}

void TFrameSetViewer::HistoryGoTo(int index) {
  if (index == history_.Index() || index < 0 || index >= history_.Count() || IsBusy()) return;
  if (!frameset_->FileName.empty() && history_.HasCurrent()) {
    history_.Current().Title = frameset_->Title;
    std::vector<TDocViewer*> viewers = frameset_->Viewers();
    history_.Current().Pos = viewers.empty() ? 0 : viewers[0]->Position();
  }
  TFrameSet* set = history_[index].Set;
  if (!set) return;
  const std::string name = history_[index].Name;
  const int64_t pos = history_[index].Pos;
  TLoading loading(this);
  if (set != frameset_) {
    TFrameSet* old_set = frameset_;
    set->ResetLastSize();
    set->setGeometry(rect());
    set->show();
    set->raise();
    set->FrameSetResize();
    set->ReloadSources(set->Viewers().size() == 1 ? pos : -1);
    old_set->SavePositions();
    old_set->hide();
    frameset_ = set;
    set->HandMetasToHost(this);
  }
  // A single-page document whose page a link replaced keeps one frameset
  // for several entries: the entry's page is shown again.
  std::vector<TFrame*> frames = set->Frames();
  if (frames.size() == 1 && frames[0]->Viewer() && !SameText(name, set->FileName)) {
    try {
      frames[0]->LoadFile(name, "", false);
    } catch (...) {
      // The frame shows what it could; the move still happens.
    }
    set->FileName = name;
    set->Title = history_[index].Title;
  }
  std::vector<TDocViewer*> viewers = set->Viewers();
  if (!viewers.empty()) viewers[0]->SetPosition(pos);
  history_.SetIndex(index);
  RaiseHistoryChange();
}

void TFrameSetViewer::HistoryBack() {
  TKeepFocus focus(this);
  TFrame* best = nullptr;
  int best_seq = -1;
  for (TFrame* f : frameset_->Frames()) {
    if (!f->History().CanGoBack()) continue;
    int seq = f->History()[f->HistoryIndex()].Stamp;
    if (seq > best_seq) {
      best = f;
      best_seq = seq;
    }
  }
  if (best)
    best->HistoryGoTo(best->HistoryIndex() + 1);
  else if (history_.CanGoBack()) {
    HistoryGoTo(history_.Index() + 1);
  }
  StopSound(this);
}

void TFrameSetViewer::HistoryForward() {
  TKeepFocus focus(this);
  TFrame* best = nullptr;
  int best_seq = 0;
  for (TFrame* f : frameset_->Frames()) {
    if (!f->History().CanGoForward()) continue;
    int seq = f->History()[f->HistoryIndex() - 1].Stamp;
    if (!best || seq < best_seq) {
      best = f;
      best_seq = seq;
    }
  }
  if (best)
    best->HistoryGoTo(best->HistoryIndex() - 1);
  else if (history_.CanGoForward()) {
    HistoryGoTo(history_.Index() - 1);
  }
  StopSound(this);
}

bool TFrameSetViewer::FwdButtonEnabled() const {
  if (history_.CanGoForward()) return true;
  for (TFrame* f : frameset_->Frames())
    if (f->History().CanGoForward()) return true;
  return false;
}

bool TFrameSetViewer::BackButtonEnabled() const {
  if (history_.CanGoBack()) return true;
  for (TFrame* f : frameset_->Frames())
    if (f->History().CanGoBack()) return true;
  return false;
}

void TFrameSetViewer::ClearHistory() {
  bool had = !history_.Empty();
  for (const TDocumentVisit& v : history_.Clear()) ReleaseFrameSet(v.Set);
  for (TFrame* f : frameset_->Frames()) f->ClearHistory();
  if (had) RaiseHistoryChange();
}

void TFrameSetViewer::SetHistoryMaxCount(int n) {
  if (n < 0 || n == history_max_count_) return;
  ClearHistory();
  ForEachViewer([n](TDocViewer* v) {
    v->ClearHistory();
    v->SetHistoryMaxCount(n);
  });
  history_max_count_ = n;
}

// --------------------------------------------------------- the document

std::string TFrameSetViewer::GetDocTitle() const { return frameset_->Title; }

TDocViewer* TFrameSetViewer::CurrentFrameViewer() const { return frameset_->ActiveViewer(); }

TDocViewer* TFrameSetViewer::ViewerOfFrame(const std::string& frame_name) const {
  TFrame* f = frameset_->FrameByName(frame_name);
  return f ? f->Viewer() : nullptr;
}

void TFrameSetViewer::CopyToClipboard() {
  TDocViewer* v = CurrentFrameViewer();
  if (!v || v->SelLength() <= 0) return;
  if (v->SelLength() >= MaxCopyLength) throw EBufferTooSmall("Selected text exceeds buffer size");
  v->CopyToClipboard();
}

void TFrameSetViewer::SelectAll() {
  if (TDocViewer* v = CurrentFrameViewer()) v->SelectAll();
}

bool TFrameSetViewer::FindText(const std::string& s, bool match_case) {
  TDocViewer* v = CurrentFrameViewer();
  return v ? v->FindText(s, match_case) : false;
}

void TFrameSetViewer::Print(int from_page, int to_page) {
  if (TDocViewer* v = CurrentFrameViewer()) v->Print(from_page, to_page);
}

int TFrameSetViewer::SelLength() const {
  TDocViewer* v = CurrentFrameViewer();
  return v ? v->SelLength() : 0;
}

void TFrameSetViewer::SetSelLength(int n) {
  if (TDocViewer* v = CurrentFrameViewer()) v->SetSelLength(n);
}

// ------------------------------------------------------------- settings

void TFrameSetViewer::ForEachViewer(const std::function<void(TDocViewer*)>& f) {
  for (TDocViewer* v : frameset_->Viewers()) f(v);
}

void TFrameSetViewer::SetupViewer(TDocViewer* v, TFrame* frame) {
  (void)frame;
  v->SetSettings(settings_);
  v->SetHistoryMaxCount(history_max_count_);
}

namespace {

// A font name cut to the viewers' length; one that differs from the name
// set only in case leaves it as it is.
std::string KeptFontName(const std::string& name, const std::string& now) {
  std::string n = name.substr(0, 31);
  return SameText(n, now) ? now : n;
}

}  // namespace

void TFrameSetViewer::SetSettings(const TViewerSettings& settings) {
  TViewerSettings s = settings;
  if (IsBusy()) {
    s.ViewImages = settings_.ViewImages;
    s.ImageCacheCount = settings_.ImageCacheCount;
  }
  s.DefFontName = KeptFontName(s.DefFontName, settings_.DefFontName);
  s.DefPreFontName = KeptFontName(s.DefPreFontName, settings_.DefPreFontName);
  s.ServerRoot = TrimServerRoot(s.ServerRoot);
  if (s.ImageCacheCount != settings_.ImageCacheCount)
    images_->SetCacheCount(IntClamp(s.ImageCacheCount, 0, TDocViewer::MaxImageCacheCount));
  settings_ = std::move(s);
  // The colour is painted, not set in the palette: a palette of its own
  // would give every widget of every page below a palette of its own too,
  // and the style keeps the pictures of scroll bars and form controls
  // under their palette, so each page loaded would add pictures to it.
  update();
  ForEachViewer([this](TDocViewer* v) { v->SetSettings(settings_); });
}

void TFrameSetViewer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(settings_.DefBackground));
}
