// The frameset panels: levels, frames, their loading and their histories.
// Layout and border dragging of a level are in frameset_level.cpp, the
// arithmetic of sizes in frameset_layout.cpp.
#include "engine/frames/frameset.h"

#include <algorithm>
#include <exception>

#include <QMouseEvent>
#include <QPainter>

#include "engine/base/engine_utils.h"
#include "engine/base/link_names.h"
#include "engine/frames/frame_viewer.h"
#include "engine/view/mouse_input.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/canvas.h"

namespace {

int history_seq = 10;

// Counts one nested frame load for its lifetime.
class TDepthGuard {
 public:
  explicit TDepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~TDepthGuard() { --depth_; }
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;

 private:
  int& depth_;
};

std::string LowerExt(const std::string& name) {
  return LowerCase(ExtractFileExt(name)).substr(0, 5);
}

}  // namespace

int NextHistorySeq() { return history_seq++; }

bool IsImageFileName(const std::string& name) {
  std::string e = LowerExt(name);
  return e == ".gif" || e == ".jpg" || e == ".jpeg" || e == ".bmp" || e == ".png";
}

bool IsTextFileName(const std::string& name) { return LowerExt(name) == ".txt"; }

void SplitDestination(const std::string& s, std::string& name, std::string& dest) {
  size_t hash = s.find('#');
  if (hash == std::string::npos) {
    name = s;
    dest.clear();
  } else {
    name = s.substr(0, hash);
    dest = s.substr(hash, 255);
  }
}

THtmlSource TFrameSource::AsSource() const {
  THtmlSource s;
  switch (Kind) {
    case 1:
      s.Kind = THtmlTokenizer::SourceKind::Buffer;
      s.Buffer = Buffer.data();
      s.Size = Buffer.size();
      break;
    case 2:
      s.Kind = THtmlTokenizer::SourceKind::Strings;
      s.Strings = Strings;
      break;
    case 3:
      s.Kind = THtmlTokenizer::SourceKind::Stream;
      s.Stream = Stream.get();
      break;
    default:
      s.Kind = THtmlTokenizer::SourceKind::File;
      s.FileName = Name;
      break;
  }
  return s;
}

// ------------------------------------------------------------- TFrameBase

TFrameBase::TFrameBase(QWidget* parent, TFrameSet* master, TSubFrameSet* level)
    : QWidget(parent), MasterSet(master), Level(level) {
  setMouseTracking(true);
}

void TFrameBase::SetBevelWidth(int w) {
  bevel_width_ = std::max(0, w);
  update();
}

void TFrameBase::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TCanvas canvas(&painter);
  TColor back = MasterSet && MasterSet->Viewer ? MasterSet->Viewer->DefBackground() : clBtnFace;
  canvas.Brush().SetColor(back);
  canvas.FillRect(TRect{0, 0, width(), height()});
  // A lowered bevel: shadow on the top and left, light on the bottom and
  // right, one ring per pixel of width.
  for (int i = 0; i < bevel_width_; ++i) {
    int r = width() - 1 - i, b = height() - 1 - i;
    canvas.Pen().SetColor(clBtnShadow);
    canvas.MoveTo(i, b);
    canvas.LineTo(i, i);
    canvas.LineTo(r, i);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(r, i);
    canvas.LineTo(r, b);
    canvas.LineTo(i - 1, b);
  }
}

namespace {

// The panel above a panel, which takes the mouse events it passes up.
TFrameBase* Above(QWidget* w) { return dynamic_cast<TFrameBase*>(w->parentWidget()); }

// An empty frame (no source, or past the nesting limit) passes the mouse
// to the frame viewer's handlers as its viewer would.
TFrameSetViewer* EmptyFrameHost(TFrameBase* panel) {
  auto* frame = dynamic_cast<TFrame*>(panel);
  if (!frame || frame->Viewer() || frame->Nested() || !panel->MasterSet) return nullptr;
  return panel->MasterSet->Viewer;
}

}  // namespace

void TFrameBase::mousePressEvent(QMouseEvent* e) {
  TMouseButton b;
  QPoint p = e->position().toPoint();
  if (!ButtonOf(e, b)) return;
  if (TFrameSetViewer* host = EmptyFrameHost(this); host && host->OnMouseDown)
    host->OnMouseDown(this, b, ShiftOf(e), p.x(), p.y());
  BorderMouseDown(b, p.x(), p.y());
}

void TFrameBase::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  if (TFrameSetViewer* host = EmptyFrameHost(this); host && host->OnMouseMove)
    host->OnMouseMove(this, ShiftOf(e), p.x(), p.y());
  BorderMouseMove((e->buttons() & Qt::LeftButton) != 0, p.x(), p.y());
}

void TFrameBase::mouseReleaseEvent(QMouseEvent* e) {
  TMouseButton b;
  QPoint p = e->position().toPoint();
  if (!ButtonOf(e, b)) return;
  if (TFrameSetViewer* host = EmptyFrameHost(this); host && host->OnMouseUp)
    host->OnMouseUp(this, b, ShiftOf(e), p.x(), p.y());
  BorderMouseUp(b, p.x(), p.y());
}

void TFrameBase::BorderMouseDown(TMouseButton button, int x, int y) {
  if (TFrameBase* up = Above(this)) up->BorderMouseDown(button, x + this->x(), y + this->y());
}

void TFrameBase::BorderMouseMove(bool left_down, int x, int y) {
  if (TFrameBase* up = Above(this)) up->BorderMouseMove(left_down, x + this->x(), y + this->y());
}

void TFrameBase::BorderMouseUp(TMouseButton button, int x, int y) {
  if (TFrameBase* up = Above(this)) up->BorderMouseUp(button, x + this->x(), y + this->y());
}

// ----------------------------------------------------------- TSubFrameSet

TSubFrameSet::TSubFrameSet(QWidget* parent, TFrameSet* master, TSubFrameSet* level)
    : TFrameBase(parent, master, level) {
  setObjectName("SubFrameSet");
  if (master && master != this) border_width_ = master->BorderWidth();
  focus_line_ = new QWidget(this);
  focus_line_->setObjectName("FocusLine");
  focus_line_->setAutoFillBackground(true);
  QPalette pal = focus_line_->palette();
  pal.setColor(QPalette::Window, Qt::darkGray);
  focus_line_->setPalette(pal);
  focus_line_->hide();
}

TSubFrameSet::~TSubFrameSet() = default;

TFramesetLevel* TSubFrameSet::AddSubFrameSet() {
  if (static_cast<int>(children_.size()) >= MaxChildren) return nullptr;
  auto* set = new TSubFrameSet(this, MasterSet, this);
  set->DocName = DocName;
  set->setGeometry(inset_, inset_, std::max(0, width() - 2 * inset_),
                   std::max(0, height() - 2 * inset_));
  children_.push_back(set);
  set->show();
  return set;
}

void TSubFrameSet::AddFrame(const TAttributeList& attributes, const std::string& base) {
  AddFrameWith(&attributes, base);
}

TFrame* TSubFrameSet::AddFrameWith(const TAttributeList* attributes, const std::string& base) {
  if (static_cast<int>(children_.size()) >= MaxChildren) return nullptr;
  auto* frame = new TFrame(this, ExtractFilePath(DocName), MasterSet, attributes, base);
  frame->setGeometry(inset_, inset_, std::max(0, width() - 2 * inset_),
                     std::max(0, height() - 2 * inset_));
  children_.push_back(frame);
  frame->show();
  return frame;
}

void TSubFrameSet::CompleteChildren(const std::string& base, const std::string& base_target) {
  while (entries_.size() < children_.size()) entries_.push_back(-1);
  while (children_.size() < entries_.size()) {
    if (!AddFrameWith(nullptr, base)) break;
  }
  entries_.resize(children_.size());
  base_ = base;
  base_target_ = base_target;
}

void TSubFrameSet::ClearChildren() {
  // A child may be on the call stack (a link clicked in one of its
  // viewers): it is hidden now and freed when the event loop runs.
  for (TFrameBase* child : children_) {
    child->hide();
    child->deleteLater();
  }
  children_.clear();
  entries_.clear();
  sizes_.clear();
  border_pos_.clear();
  locks_.clear();
  total_ = 0;
  rows_ = false;
  drag_index_ = 0;
  focus_line_->hide();
}

bool TSubFrameSet::BorderLocked(int i) const {
  return i >= 0 && i < static_cast<int>(locks_.size()) && locks_[i];
}

bool TSubFrameSet::GetResizeLock(bool& first, bool& last) {
  first = last = false;
  bool result = false;
  locks_.assign(children_.size() + 1, false);
  for (size_t i = 0; i < children_.size(); ++i) {
    bool f = false, l = false;
    if (!children_[i]->GetResizeLock(f, l)) continue;
    result = true;
    locks_[i] = true;
    locks_[i + 1] = true;
    if (f && i == 0) first = true;
    if (l && i + 1 == children_.size()) last = true;
  }
  return result;
}

void TSubFrameSet::LoadSources() {
  for (TFrameBase* child : std::vector<TFrameBase*>(children_)) child->LoadSources();
}

void TSubFrameSet::ReloadSources(int64_t pos) {
  for (TFrameBase* child : std::vector<TFrameBase*>(children_)) child->ReloadSources(pos);
}

void TSubFrameSet::SavePositions() {
  for (TFrameBase* child : children_) child->SavePositions();
  TFrameSetViewer* v = MasterSet ? MasterSet->Viewer : nullptr;
  if (v && v->OnSoundRequest) v->OnSoundRequest(MasterSet, "", 0, true);
}

void TSubFrameSet::LoadSingleFrame(const std::string& name, const std::string& dest) {
  ClearChildren();
  if (MasterSet->Depth == 0) MasterSet->LoadedFrames = 0;
  TFrame* frame = AddFrameWith(nullptr, "");
  if (!frame) return;
  frame->SetSource(name);
  frame->SetDestination(dest);
  CompleteChildren(base_, base_target_);
  PlaceInRect(inset_, inset_, height() - 2 * inset_, width() - 2 * inset_);
  PlaceChildren();
  frame->LoadSources();
  if (frame->Nested()) {
    frame->Nested()->PlaceInRect(0, 0, frame->height(), frame->width());
    frame->Nested()->PlaceChildren();
  } else if (frame->Viewer() && !dest.empty()) {
    frame->Viewer()->ScrollToAnchor(dest);
  }
}

// -------------------------------------------------------------- TFrameSet

TFrameSet::TFrameSet(TFrameSetViewer* viewer, QWidget* parent)
    : TSubFrameSet(parent, nullptr, nullptr), Viewer(viewer) {
  MasterSet = this;
  setObjectName("FrameSet");
}

TFrameSet::~TFrameSet() {
  // The frames go first, while the document they belong to is whole.
  for (TFrameBase* child : children_) delete child;
  children_.clear();
}

void TFrameSet::ClearChildren() {
  TSubFrameSet::ClearChildren();
  DraggedLevel = nullptr;
  Title.clear();
  FileName.clear();
  ResetLastSize();
  active_ = nullptr;
  LoadedFrames = 0;
}

bool TFrameSet::AnyRequestEvent() const {
  return Viewer && (Viewer->OnStringsRequest || Viewer->OnStreamRequest ||
                    Viewer->OnBufferRequest || Viewer->OnFileRequest);
}

bool TFrameSet::AskRequestEvents(const std::string& name, TFrameSource& source) {
  if (!Viewer) return false;
  if (Viewer->OnStringsRequest) {
    TStringList* strings = nullptr;
    Viewer->OnStringsRequest(this, name, strings);
    if (!strings) return false;
    source.Kind = 2;
    source.Strings = strings;
    return true;
  }
  if (Viewer->OnStreamRequest) {
    std::unique_ptr<TStream> stream;
    Viewer->OnStreamRequest(this, name, stream);
    if (!stream) return false;
    source.Kind = 3;
    if (auto* memory = dynamic_cast<TMemoryStream*>(stream.get())) {
      stream.release();
      source.Stream.reset(memory);
    } else {
      source.Stream = std::make_unique<TMemoryStream>();
      stream->Seek(0, SeekOrigin::Beginning);
      source.Stream->LoadFromStream(*stream);
    }
    return true;
  }
  if (Viewer->OnBufferRequest) {
    std::string buffer;
    Viewer->OnBufferRequest(this, name, buffer);
    if (buffer.empty()) return false;
    source.Kind = 1;
    source.Buffer = std::move(buffer);
    return true;
  }
  if (Viewer->OnFileRequest) {
    std::string new_name;
    Viewer->OnFileRequest(this, name, new_name);
    if (new_name.empty()) return false;
    source.Kind = 0;
    source.Name = new_name;
    return true;
  }
  return false;
}

bool TFrameSet::IsFramesetDocument(const TFrameSource& source) {
  THtmlParser parser;
  return parser.IsFramesetDocument(source.AsSource(), Viewer,
                                   Viewer ? Viewer->OnInclude : TIncludeType());
}

void TFrameSet::LoadFromFile(const std::string& name, const std::string& dest) {
  // The document is fetched and tested before anything is cleared, so a
  // document that cannot be read leaves the one shown as it was.
  bool image = IsImageFileName(name), text = IsTextFileName(name);
  TFrameSource source;
  bool requested = !image && !text && AskRequestEvents(name, source);
  std::string file_name = requested ? name : ExpandFileName(name);
  if (!requested) {
    source.Kind = 0;
    source.Name = file_name;
  }
  bool frameset = !image && !text && IsFramesetDocument(source);
  ClearChildren();
  Depth = 0;
  FileName = file_name;
  DocName = FileName;
  if (!frameset) {
    TFrame* frame = AddFrameWith(nullptr, "");
    frame->SetSource(requested || AnyRequestEvent() ? name : FileName);
    if (image || text) frame->SetSource(FileName);
    frame->SetDestination(dest);
    CompleteChildren("", "");
    FrameSetResize();
    frame->LoadSources();
    if (TDocViewer* v = frame->Viewer()) {
      Title = v->GetDocumentName();
      base_target_ = v->BaseTarget();
    }
    return;
  }
  THtmlParser parser;
  parser.ParseFramesetDocument(*this, source.AsSource(), Viewer,
                               Viewer ? Viewer->OnInclude : TIncludeType(),
                               Viewer ? Viewer->OnSoundRequest : TSoundType());
  Title = parser.Title;
  FrameSetResize();
  LoadSources();
  ResetLastSize();
  FrameSetResize();
  bool first = false, last = false;
  GetResizeLock(first, last);
}

std::vector<TFrame*> TFrameSet::Frames() const {
  std::vector<TFrame*> out;
  std::function<void(const TSubFrameSet*)> walk = [&](const TSubFrameSet* level) {
    for (TFrameBase* child : level->Children()) {
      if (auto* frame = dynamic_cast<TFrame*>(child)) {
        out.push_back(frame);
        if (frame->Nested()) walk(frame->Nested());
      } else if (auto* sub = dynamic_cast<TSubFrameSet*>(child)) {
        walk(sub);
      }
    }
  };
  walk(this);
  return out;
}

std::vector<TDocViewer*> TFrameSet::Viewers() const {
  std::vector<TDocViewer*> out;
  for (TFrame* f : Frames())
    if (f->Viewer()) out.push_back(f->Viewer());
  return out;
}

TFrame* TFrameSet::FrameByName(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TFrame* f : Frames())
    if (SameText(f->FrameName(), name)) return f;
  return nullptr;
}

TDocViewer* TFrameSet::ActiveViewer() const {
  std::vector<TDocViewer*> viewers = Viewers();
  if (viewers.size() == 1) return viewers[0];
  TDocViewer* a = active_.data();
  if (a && std::find(viewers.begin(), viewers.end(), a) != viewers.end()) return a;
  return nullptr;
}

void TFrameSet::ClearForwards() {
  for (TFrame* f : Frames()) f->ClearForwards();
}

void TFrameSet::FrameSetResize() {
  int w = std::max(0, width() - 2 * inset_), h = std::max(0, height() - 2 * inset_);
  if (w == last_w_ && h == last_h_) return;
  PlaceInRect(inset_, inset_, h, w);
  PlaceChildren();
  last_w_ = w;
  last_h_ = h;
}

void TFrameSet::resizeEvent(QResizeEvent*) { FrameSetResize(); }

void TFrameSet::RepaintAll() {
  for (TFrame* f : Frames()) {
    f->update();
    if (f->Viewer()) f->Viewer()->update();
  }
  update();
}

// ----------------------------------------------------------------- TFrame

TFrame::TFrame(TSubFrameSet* level, const std::string& base_dir, TFrameSet* master,
               const TAttributeList* attributes, const std::string& doc_base)
    : TFrameBase(level, master, level), base_dir_(base_dir) {
  setObjectName("Frame");
  if (level && level->BorderWidth() != 0) SetBevelWidth(level->BorderWidth());
  if (!attributes) return;
  TFrameSetViewer* viewer = master ? master->Viewer : nullptr;
  for (const auto& a : *attributes) {
    switch (a->Which) {
      case AttrCode::Name: name_ = a->Name; break;
      case AttrCode::Src: {
        std::string name;
        SplitDestination(TrimBlanks(a->Name), name, dest_);
        if (master && !master->AnyRequestEvent()) {
          // Any ":" makes the name absolute; under "DosPath" it is expanded.
          static const TLinkNameRule rule{
              .RootedIsAbsolute = false, .DriveOnly = false, .ExpandUnderDosPath = true,
              .ExpandJoined = false};
          name = ExpandLinkName(name, viewer ? viewer->ServerRoot() : "", doc_base,
                                [this](const std::string& s) { return base_dir_ + s; }, rule);
        }
        source_ = name;
        break;
      }
      case AttrCode::NoResize: no_resize_ = true; break;
      case AttrCode::Scrolling: no_scroll_ = SameText(a->Name, "NO"); break;
      case AttrCode::MarginWidth: margin_width_ = a->Value; break;
      case AttrCode::MarginHeight: margin_height_ = a->Value; break;
      default: break;
    }
  }
}

TFrame::~TFrame() = default;

bool TFrame::GetResizeLock(bool& first, bool& last) {
  first = last = no_resize_;
  return no_resize_;
}

void TFrame::BorderMouseMove(bool left_down, int x, int y) {
  if (no_resize_) return;
  TFrameBase::BorderMouseMove(left_down, x, y);
}

void TFrame::PlaceInRect(int, int, int height, int width) {
  if (nested_) nested_->PlaceInRect(0, 0, height, width);
}

void TFrame::resizeEvent(QResizeEvent*) {
  int b = BevelWidth();
  QRect inner(b, b, std::max(0, width() - 2 * b), std::max(0, height() - 2 * b));
  if (viewer_) viewer_->setGeometry(inner);
  if (nested_) nested_->setGeometry(rect());
}

void TFrame::CreateViewer() {
  auto* v = new TDocViewer(this);
  v->setObjectName("FrameDocViewer");
  viewer_ = v;
  TFrameSetViewer* fv = MasterSet->Viewer;
  if (MasterSet->BorderWidth() == 0) v->SetBorderStyle(THTMLBorderStyle::htNone);
  if (no_scroll_) v->SetScrollBars(TScrollStyle::ssNone);
  TFrameSet* master = MasterSet;
  if (fv) {
    fv->SetupViewer(v, this);
    v->OnHotSpotClick = [fv, v](TObject*, const std::string& src, bool& handled) {
      fv->FrameLinkClick(v, src, handled);
    };
    v->OnHotSpotCovered = [fv, v](TObject*, const std::string& src) {
      fv->FrameHotSpotCovered(v, src);
    };
    v->OnProcessing = [fv, v](TObject*, bool on) { fv->FrameProcessing(v, on); };
  }
  v->OnEnter = [master, v](TObject*) { master->ViewerEnter(v); };
  v->SetMarginWidth(margin_width_);
  v->SetMarginHeight(margin_height_);
  int b = BevelWidth();
  v->setGeometry(b, b, std::max(0, width() - 2 * b), std::max(0, height() - 2 * b));
  v->raise();
  v->show();
}

void TFrame::FreeViewer() {
  if (!viewer_) return;
  // The viewer may be the one whose link is being followed.
  viewer_->hide();
  viewer_->deleteLater();
  viewer_ = nullptr;
}

void TFrame::LoadViewer(TFrameSource& source, bool image, bool text, const std::string& name,
                        const std::string& dest) {
  if (image) {
    viewer_->LoadImageFile(name);
    return;
  }
  if (text) {
    viewer_->LoadTextFile(name + dest);
    return;
  }
  switch (source.Kind) {
    case 1: viewer_->LoadFromBuffer(source.Buffer.data(), static_cast<int>(source.Buffer.size())); break;
    case 2:
      if (source.Strings) viewer_->LoadStrings(*source.Strings);
      break;
    case 3:
      if (source.Stream) viewer_->LoadFromStream(*source.Stream);
      break;
    default: viewer_->LoadFromFile(source.Name + dest); return;
  }
  if (!dest.empty()) viewer_->ScrollToAnchor(dest);
}

TSubFrameSet* TFrame::LoadNested(TFrameSource& source) {
  auto* set = new TSubFrameSet(this, MasterSet, Level);
  set->DocName = source.Kind == 0 ? source.Name : source_;
  set->setGeometry(rect());
  nested_ = set;
  set->raise();
  set->show();
  THtmlParser parser;
  TFrameSetViewer* fv = MasterSet->Viewer;
  parser.ParseFramesetDocument(*set, source.AsSource(), fv, fv ? fv->OnInclude : TIncludeType(),
                               fv ? fv->OnSoundRequest : TSoundType());
  SetBevelWidth(0);
  return set;
}

void TFrame::ShowErrorPage(const std::string& name) {
  if (!viewer_) CreateViewer();
  std::string page = ("<p><img src=\"qw%&.bmp\" alt=\"Error\"> Can't load " + name).substr(0, 255);
  try {
    viewer_->LoadFromBuffer(page.data(), static_cast<int>(page.size()));
  } catch (...) {
    // The error page is our own text; nothing of it can fail to be read.
  }
}

void TFrame::LoadSources() {
  if (source_.empty() || MasterSet->Depth >= TFrameSet::MaxDepth ||
      MasterSet->LoadedFrames >= TFrameSet::MaxFrames)
    return;  // the frame stays empty
  ++MasterSet->LoadedFrames;
  TFrameSetViewer* fv = MasterSet->Viewer;
  bool image = IsImageFileName(source_), text = IsTextFileName(source_);
  std::string name = source_;
  TFrameSource source;
  if (image || text) {
    name = fv ? fv->ExpandName(source_) : source_;
  } else if (!MasterSet->AskRequestEvents(source_, source)) {
    name = fv ? fv->ExpandName(source_) : source_;
    source.Kind = 0;
    source.Name = name;
  }
  TDepthGuard depth(MasterSet->Depth);
  try {
    if (image || text || !MasterSet->IsFramesetDocument(source)) {
      CreateViewer();
      viewer_->SetBase(Level ? Level->BaseURL() : "");
      LoadViewer(source, image, text, name, dest_);
      HistoryFirst(source_, viewer_->Position());
    } else {
      TSubFrameSet* set = LoadNested(source);
      HistoryFirst(source_, 0);
      set->LoadSources();
      set->PlaceInRect(0, 0, height(), width());
      set->PlaceChildren();
      bool first = false, last = false;
      set->GetResizeLock(first, last);
    }
  } catch (...) {
    if (nested_) {
      TSubFrameSet* set = nested_;
      nested_ = nullptr;
      for (int i = 0; i < history_.Count(); ++i)
        if (history_.Objects(i) == set) history_.SetObject(i, nullptr);
      set->hide();
      set->deleteLater();
    }
    ShowErrorPage(source_);
  }
}

void TFrame::ReloadSources(int64_t pos) {
  if (source_.empty()) return;
  if (nested_) {
    nested_->ReloadSources(pos);
    bool first = false, last = false;
    nested_->GetResizeLock(first, last);
    return;
  }
  if (!viewer_) return;
  TFrameSetViewer* fv = MasterSet->Viewer;
  viewer_->SetBase(Level ? Level->BaseURL() : "");
  bool image = IsImageFileName(source_), text = IsTextFileName(source_);
  try {
    TFrameSource source;
    std::string name = source_;
    if (image || text || !MasterSet->AskRequestEvents(source_, source)) {
      name = fv ? fv->ExpandName(source_) : source_;
      source.Kind = 0;
      source.Name = name;
    }
    LoadViewer(source, image, text, name, "");
  } catch (...) {
    ShowErrorPage(source_);
  }
  viewer_->SetPosition(pos >= 0 ? pos : saved_pos_);
}

void TFrame::SavePositions() {
  if (nested_) {
    nested_->SavePositions();
    return;
  }
  if (!viewer_) return;
  saved_pos_ = viewer_->Position();
  viewer_->Clear();
  viewer_->OnSoundRequest = nullptr;
}

void TFrame::LoadFile(const std::string& name_in, const std::string& dest, bool add_history) {
  std::string old = source_;
  std::string name = name_in.empty() ? old : name_in;
  // The frame limit counts the frames of one load: a link starts afresh.
  if (MasterSet->Depth == 0) MasterSet->LoadedFrames = 0;
  source_ = name;
  bool same = SameText(name, old);
  try {
    bool image = IsImageFileName(name), text = IsTextFileName(name);
    TFrameSource source;
    source.Kind = 0;
    source.Name = name;
    if (!image && !text && !same) MasterSet->AskRequestEvents(name, source);
    bool frameset;
    if (!same) {
      try {
        frameset = !image && !text && MasterSet->IsFramesetDocument(source);
      } catch (...) {
        throw EInOutError("Can't load: " + name, 2);
      }
    } else {
      frameset = nested_ != nullptr;
    }
    if (!same && (!viewer_ || frameset)) {
      TDocViewer* old_viewer = viewer_;
      TSubFrameSet* old_nested = nested_;
      int64_t old_pos = old_viewer ? old_viewer->Position() : 0;
      viewer_ = nullptr;
      nested_ = nullptr;
      if (!frameset) {
        CreateViewer();
        LoadViewer(source, image, text, name, dest);
        HistoryAdd(name, viewer_->Position(), 0);
        viewer_->SetBase(Level ? Level->BaseURL() : "");
      } else {
        TSubFrameSet* set = LoadNested(source);
        {
          TDepthGuard depth(MasterSet->Depth);
          set->LoadSources();
        }
        HistoryAdd(name, 0, old_pos);
        set->PlaceInRect(0, 0, height(), width());
        set->PlaceChildren();
        bool first = false, last = false;
        set->GetResizeLock(first, last);
      }
      if (viewer_) {
        SetBevelWidth(MasterSet->BorderWidth());
        resizeEvent(nullptr);
        if (!dest.empty()) viewer_->ScrollToAnchor(dest);
      }
      if (old_viewer) {
        TDocViewer* keep = viewer_;
        viewer_ = old_viewer;
        FreeViewer();
        viewer_ = keep;
      }
      if (old_nested) {
        old_nested->SavePositions();
        old_nested->hide();
        ReleaseNested(old_nested);
      }
      update();
    } else if (!same) {
      int64_t old_pos = viewer_->Position();
      std::string old_title = viewer_->GetDocumentName();
      LoadViewer(source, image, text, name, dest);
      size_t viewers = MasterSet->Viewers().size();
      if (add_history && viewers > 1) HistoryAdd(name, viewer_->Position(), old_pos);
      viewer_->SetBase(Level ? Level->BaseURL() : "");
      if (add_history && viewers == 1) {
        // A single-page document: the link made a new document of the
        // whole viewer.
        MasterSet->FileName = viewer_->CurrentFile().empty() ? name : viewer_->CurrentFile();
        MasterSet->Title = viewer_->GetDocumentName();
        MasterSet->base_ = viewer_->Base();
        MasterSet->base_target_ = viewer_->BaseTarget();
        if (MasterSet->Viewer) MasterSet->Viewer->HistoryAddFrameDocument(old, old_title, old_pos);
      }
    } else if (viewer_) {
      int64_t old_pos = viewer_->Position();
      if (!dest.empty())
        viewer_->ScrollToAnchor(dest);
      else
        viewer_->SetVScrollBarPosition(0);
      if (add_history && viewer_->Position() != old_pos)
        HistoryAdd(name, viewer_->Position(), old_pos);
    }
  } catch (...) {
    source_ = old;
    throw;
  }
}

// ---------------------------------------------------------- frame history

void TFrame::HistoryFirst(const std::string& name, int64_t pos) {
  history_index_ = 0;
  history_.InsertObject(0, name, nested_);
  positions_.Insert(0, new PositionObj(pos, 0, NextHistorySeq()));
  TFrameSetViewer* fv = MasterSet->Viewer;
  if (fv && fv->OnHistoryChange) fv->OnHistoryChange(fv);
}

void TFrame::HistoryAdd(const std::string& name, int64_t new_pos, int64_t old_pos) {
  if (history_.Count() > 0 && history_index_ < positions_.Count())
    positions_[history_index_]->Pos = old_pos;
  MasterSet->ClearForwards();
  ClearForwards();
  HistoryFirst(name, new_pos);
}

bool TFrame::RefersTo(const TSubFrameSet* set) const {
  for (int i = 0; i < history_.Count(); ++i)
    if (history_.Objects(i) == set) return true;
  return false;
}

void TFrame::ReleaseNested(TSubFrameSet* set) {
  if (!set || set == nested_ || RefersTo(set)) return;
  set->hide();
  set->deleteLater();
}

void TFrame::ClearForwards() {
  std::vector<TSubFrameSet*> dropped;
  for (int i = 0; i < history_index_ && history_.Count() > 0; ++i) {
    if (auto* set = dynamic_cast<TSubFrameSet*>(history_.Objects(0))) dropped.push_back(set);
    history_.Delete(0);
    positions_.Delete(0);
  }
  history_index_ = 0;
  for (TSubFrameSet* set : dropped) ReleaseNested(set);
}

void TFrame::ClearHistory() {
  std::vector<TSubFrameSet*> dropped;
  for (int i = 0; i < history_.Count(); ++i)
    if (auto* set = dynamic_cast<TSubFrameSet*>(history_.Objects(i))) dropped.push_back(set);
  history_.Clear();
  positions_.Clear();
  history_index_ = 0;
  for (TSubFrameSet* set : dropped) ReleaseNested(set);
}

void TFrame::HistoryGoTo(int index) {
  if (index == history_index_ || index < 0 || index >= history_.Count()) return;
  if (viewer_) {
    positions_[history_index_]->Pos = viewer_->Position();
  } else if (nested_) {
    nested_->SavePositions();
    nested_->hide();
  }
  std::string name = history_[index];
  auto* target = dynamic_cast<TSubFrameSet*>(history_.Objects(index));
  int64_t pos = positions_[index]->Pos;
  if (target) {
    nested_ = target;
    target->setGeometry(rect());
    target->raise();
    target->show();
    target->ReloadSources(-1);
    FreeViewer();
    source_ = name;
  } else {
    nested_ = nullptr;
    bool created = !viewer_;
    if (created) CreateViewer();
    if (created || source_ != name) {
      try {
        // A fresh viewer has nothing shown: load as a different document.
        if (created) source_.clear();
        LoadFile(name, "", false);
      } catch (...) {
        ShowErrorPage(name);
      }
    }
    if (viewer_) viewer_->SetPosition(pos);
    source_ = name;
  }
  history_index_ = index;
  TFrameSetViewer* fv = MasterSet->Viewer;
  if (fv && fv->OnHistoryChange) fv->OnHistoryChange(fv);
}
