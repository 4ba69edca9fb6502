// The frameset panels' shared pieces (names of image and text pages, the
// destination split, the request road's sources), the panel base
// TFrameBase and the top level TFrameSet. TSubFrameSet is in
// sub_frame_set.cpp, TFrame in frame.cpp, the arithmetic of sizes in
// frameset_layout.cpp.
#include "engine/frames/frameset.h"

#include <algorithm>
#include <exception>

#include <QMouseEvent>
#include <QPainter>

#include "engine/base/engine_utils.h"
#include "engine/base/link_names.h"
#include "engine/frames/frame_viewer.h"
#include "engine/markup/viewer_host.h"
#include "engine/view/action_guard.h"
#include "engine/view/mouse_input.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/canvas.h"

namespace {

// The extension, dot included, is lower-cased and cut to five characters. So ".TXT" matches
// ".txt", and a name with no extension gives an empty string that matches nothing.
std::string LowerExt(const std::string& name) {
  return LowerCase(ExtractFileExt(name)).substr(0, 5);
}

}  // namespace

bool IsTextFileName(const std::string& name) { return LowerExt(name) == ".txt"; }

// Only the first '#' splits the name. "a.htm#x#y" gives name "a.htm" and destination "#x#y";
// "#top" gives an empty name.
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

// Any Kind other than 1, 2 or 3 reads the file Name. The buffer and stream are passed by pointer,
// so this TFrameSource must outlive the returned source while it is read.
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
  // With tracking on, move events arrive with no button pressed, so hovering over a border can set
  // its split cursor.
  setMouseTracking(true);
}

void TFrameBase::SetBevelWidth(int w) {
  // A negative width counts as 0, which draws no bevel.
  bevel_width_ = std::max(0, w);
  update();
}

void TFrameBase::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TCanvas canvas(&painter);
  // Without a frame viewer there are no settings to read, so the button face colour fills the
  // panel.
  TColor back = MasterSet && MasterSet->Viewer ? MasterSet->Viewer->Settings().DefBackground : clBtnFace;
  canvas.Brush().SetColor(back);
  canvas.FillRect(TRect{0, 0, width(), height()});
  // A lowered bevel: shadow on the top and left, light on the bottom and
  // right, one ring per pixel of width.
  for (int i = 0; i < bevel_width_; ++i) {
    // r and b are the right and bottom pixel of ring i, so each ring sits one pixel inside the
    // ring before it.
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
// to the frame viewer's host as its viewer would.
TFrameSetViewer* EmptyFrameHost(TFrameBase* panel) {
  auto* frame = dynamic_cast<TFrame*>(panel);
  // Only a TFrame with neither a viewer nor a nested level, under a document with a master set,
  // qualifies; every other panel gets nullptr and handles the mouse itself.
  if (!frame || frame->Viewer() || frame->Nested() || !panel->MasterSet) return nullptr;
  return panel->MasterSet->Viewer;
}

}  // namespace

// Buttons ButtonOf does not map are ignored. An empty frame first gives the press to the host, and
// then the border handling runs in every case. GuardAction wraps both steps with the reporter and
// its host.
void TFrameBase::mousePressEvent(QMouseEvent* e) {
  TMouseButton b;
  QPoint p = e->position().toPoint();
  if (!ButtonOf(e, b)) return;
  GuardAction(ReporterHost(), Reporter(), [&] {
    if (TFrameSetViewer* viewer = EmptyFrameHost(this))
      viewer->Host().MouseDown(this, b, ShiftOf(e), p.x(), p.y());
    BorderMouseDown(b, p.x(), p.y());
  });
}

void TFrameBase::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  GuardAction(ReporterHost(), Reporter(), [&] {
    if (TFrameSetViewer* viewer = EmptyFrameHost(this))
      viewer->Host().MouseMove(this, ShiftOf(e), p.x(), p.y());
    // The left-button state is read from the event's buttons, so a drag keeps tracking while the
    // button stays held.
    BorderMouseMove((e->buttons() & Qt::LeftButton) != 0, p.x(), p.y());
  });
}

void TFrameBase::mouseReleaseEvent(QMouseEvent* e) {
  TMouseButton b;
  QPoint p = e->position().toPoint();
  if (!ButtonOf(e, b)) return;
  GuardAction(ReporterHost(), Reporter(), [&] {
    if (TFrameSetViewer* viewer = EmptyFrameHost(this))
      viewer->Host().MouseUp(this, b, ShiftOf(e), p.x(), p.y());
    BorderMouseUp(b, p.x(), p.y());
  });
}

// Without a frame viewer the panel itself is reported.
TObject* TFrameBase::Reporter() {
  if (MasterSet && MasterSet->Viewer) return MasterSet->Viewer;
  return this;
}

TViewerHost* TFrameBase::ReporterHost() {
  return MasterSet && MasterSet->Viewer ? &MasterSet->Viewer->Host() : nullptr;
}

// The point is shifted by this panel's position into the parent's coordinates before it is passed
// up. For example, a panel at (100, 0) passes a press at (5, 10) to its parent as (105, 10). The
// chain stops at a parent that is not a TFrameBase.
void TFrameBase::BorderMouseDown(TMouseButton button, int x, int y) {
  if (TFrameBase* up = Above(this)) up->BorderMouseDown(button, x + this->x(), y + this->y());
}

void TFrameBase::BorderMouseMove(bool left_down, int x, int y) {
  if (TFrameBase* up = Above(this)) up->BorderMouseMove(left_down, x + this->x(), y + this->y());
}

void TFrameBase::BorderMouseUp(TMouseButton button, int x, int y) {
  if (TFrameBase* up = Above(this)) up->BorderMouseUp(button, x + this->x(), y + this->y());
}

// -------------------------------------------------------------- TFrameSet

TFrameSet::TFrameSet(TFrameSetViewer* viewer, QWidget* parent)
    : TSubFrameSet(parent, nullptr, nullptr), Viewer(viewer) {
  // The base was given no master, so the top level names itself. SetAttributes and the border
  // handlers tell it apart from nested levels by MasterSet != this.
  MasterSet = this;
  setObjectName("FrameSet");
}

// Children that ClearChildren handed to deleteLater are already out of children_, so this loop
// deletes only the panels that show now.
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
  // With the last size forgotten, the next FrameSetResize cannot return early for an unchanged
  // size.
  ResetLastSize();
  active_ = nullptr;
  LoadedFrames = 0;
}

bool TFrameSet::HostDeliversDocuments() const { return Viewer && Viewer->Host().DeliversDocuments(); }

// The host's answer is taken in this order: string list, stream, buffer, file name. The string
// list stays the host's and is only pointed to. A stream is stored as a TMemoryStream that this
// source owns.
bool TFrameSet::AskHostForDocument(const std::string& name, TFrameSource& source) {
  if (!HostDeliversDocuments()) return false;
  THostDocument given;
  Viewer->Host().DocumentRequest(this, name, given);
  if (given.Strings) {
    source.Kind = 2;
    source.Strings = given.Strings;
  } else if (given.Stream) {
    source.Kind = 3;
    if (auto* memory = dynamic_cast<TMemoryStream*>(given.Stream.get())) {
      // A memory stream is taken over without copying. The release comes before reset so that the
      // object is never owned twice.
      given.Stream.release();
      source.Stream.reset(memory);
    } else {
      // Any other stream is copied from its start into a new memory stream. The host's stream goes
      // away with `given`.
      source.Stream = std::make_unique<TMemoryStream>();
      given.Stream->Seek(0, SeekOrigin::Beginning);
      source.Stream->LoadFromStream(*given.Stream);
    }
  } else if (!given.Buffer.empty()) {
    source.Kind = 1;
    source.Buffer = std::move(given.Buffer);
  } else if (!given.FileName.empty()) {
    source.Kind = 0;
    source.Name = given.FileName;
  } else {
    return false;
  }
  return true;
}

bool TFrameSet::FetchSource(const std::string& name, bool image, bool text, TFrameSource& source,
                            std::string& shown) {
  shown = name;
  // When the host delivers documents, a picture returns true without asking it and leaves source
  // as it was. Otherwise the host's answer decides the result.
  if (HostDeliversDocuments()) return image || AskHostForDocument(name, source);
  (void)text;
  // Without a host this always succeeds; whether the file exists is not checked here.
  shown = Viewer ? Viewer->ExpandName(name) : name;
  source.Kind = 0;
  source.Name = shown;
  return true;
}

void TFramesetMetas::Hook(THtmlParser& parser, const TViewerHost* host) {
  // The tags are cleared on every call, so an earlier document's tags are dropped even when no
  // hook is set. The hook captures this, so this object must outlive the parser's use of it. Tags
  // past MaxTags are dropped.
  tags_.clear();
  if (!host || !host->TakesTagText()) return;
  parser.OnMeta = [this](const std::string& text) {
    if (tags_.size() < MaxTags) tags_.push_back(text);
  };
}

void TFramesetMetas::HandToHost(TViewerHost* host, TObject* viewer) const {
  if (!host) return;
  // The host may load another document at once: the tags are copied first.
  std::vector<std::string> tags = tags_;
  for (const std::string& text : tags) host->MetaTag(viewer, text);
}

bool TFrameSet::IsFramesetDocument(const TFrameSource& source) {
  // A fresh parser only tests the document; nothing is built from it.
  THtmlParser parser;
  return parser.IsFramesetDocument(source.AsSource(), Viewer,
                                   Viewer ? Viewer->IncludeHandler() : TIncludeType());
}

void TFrameSet::LoadFromFile(const std::string& name, const std::string& dest) {
  // The document is fetched and tested before anything is cleared, so a
  // document that cannot be read leaves the one shown as it was.
  bool image = IsPictureName(name), text = IsTextFileName(name);
  TFrameSource source;
  bool host = HostDeliversDocuments();
  // A picture is never requested from the host, so with a host it keeps an empty source and relies
  // on the frameset test being skipped.
  bool requested = host && !image && AskHostForDocument(name, source);
  // When the host delivers documents nothing is read from the disk by name.
  if (host && !image && !requested) throw EInOutError("Can't load: " + name, 2);
  // With a host the name is kept as the host knows it; otherwise it is expanded to a full file
  // name.
  std::string file_name = host ? name : ExpandFileName(name);
  if (!host) {
    source.Kind = 0;
    source.Name = file_name;
  }
  // Pictures and text files are never tested for frames.
  bool frameset = !image && !text && IsFramesetDocument(source);
  ClearChildren();
  Depth = 0;
  FileName = file_name;
  DocName = FileName;
  if (!frameset) {
    TFrame* frame = AddFrameWith(nullptr, "");
    frame->SetSource(requested || HostDeliversDocuments() ? name : FileName);
    if (image || text) frame->SetSource(FileName);
    frame->SetDestination(dest);
    // The page is read once: the frame shows what was fetched to test it.
    if (requested && !text) frame->SetFetched(std::move(source));
    // ClearChildren emptied entries_, so CompleteChildren pads it with a single star entry (-1),
    // and the one frame takes the whole area.
    CompleteChildren("", "");
    // The frame is placed before it loads its document.
    FrameSetResize();
    frame->LoadSources();
    if (TDocViewer* v = frame->Viewer()) {
      // The title and base target come from the single page's viewer, when one was created.
      Title = v->GetDocumentName();
      base_target_ = v->BaseTarget();
    }
    return;
  }
  THtmlParser parser;
  if (Viewer) parser.OnFramesetScript = Viewer->ScriptHandler();
  Metas.Hook(parser, Viewer ? &Viewer->Host() : nullptr);
  // The parser builds the levels through this set's TFramesetLevel calls: SetAttributes,
  // AddSubFrameSet, AddFrame and CompleteChildren.
  parser.ParseFramesetDocument(*this, source.AsSource(), Viewer,
                               Viewer ? Viewer->IncludeHandler() : TIncludeType(),
                               Viewer ? Viewer->SoundHandler() : TSoundType());
  Title = parser.Title;
  // The children are laid out before loading. After loading they are laid out again with the
  // remembered size reset, because an unchanged size would make FrameSetResize return at once.
  FrameSetResize();
  LoadSources();
  ResetLastSize();
  FrameSetResize();
  bool first = false, last = false;
  // It is called for its side effect of filling locks_ on each level, which NearestBorder consults
  // through BorderLocked.
  GetResizeLock(first, last);
  HandMetasToHost(Viewer);
}

std::vector<TFrame*> TFrameSet::Frames() const {
  std::vector<TFrame*> out;
  // The walk is depth first. A frame comes before the frames of its nested level, and a level
  // panel is walked into but never listed itself.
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
  // A single viewer counts as active even if it was never entered. With several, active_ counts
  // only while it still exists (QPointer) and is among the viewers that show now. Two frames with
  // none entered give nullptr.
  if (viewers.size() == 1) return viewers[0];
  TDocViewer* a = active_.data();
  if (a && std::find(viewers.begin(), viewers.end(), a) != viewers.end()) return a;
  return nullptr;
}

void TFrameSet::ClearForwards() {
  for (TFrame* f : Frames()) f->ClearForwards();
}

void TFrameSet::FrameSetResize() {
  // For example, a 400×300 set with inset 2 lays out 396×296. Note that PlaceInRect takes the
  // height before the width.
  int w = std::max(0, width() - 2 * inset_), h = std::max(0, height() - 2 * inset_);
  // This equality test is why ResetLastSize is needed to force a layout.
  if (w == last_w_ && h == last_h_) return;
  // PlaceInRect computes sizes_ over the inner rectangle, and PlaceChildren then sets the child
  // geometries from them.
  PlaceInRect(inset_, inset_, h, w);
  PlaceChildren();
  last_w_ = w;
  last_h_ = h;
}

// The top level lays out here, because TSubFrameSet::resizeEvent skips the level that is its own
// master.
void TFrameSet::resizeEvent(QResizeEvent*) { FrameSetResize(); }

// Frames() lists frames only, so nested level panels are not updated directly.
void TFrameSet::RepaintAll() {
  for (TFrame* f : Frames()) {
    f->update();
    if (f->Viewer()) f->Viewer()->update();
  }
  update();
}
