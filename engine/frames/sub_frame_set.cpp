// TSubFrameSet: one FRAMESET level. Its children (frames and nested
// levels), their loading, saving and reloading, and its layout: the ROWS or
// COLS attributes, the sizes and places of its children, the resize locks
// of NORESIZE frames and the dragging of the borders between children.
#include <algorithm>
#include <cstdlib>

#include "engine/base/engine_utils.h"
#include "engine/frames/frame_viewer.h"
#include "engine/frames/frameset.h"
#include "engine/frames/frameset_layout.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/screen.h"

// ----------------------------------------------------------- TSubFrameSet

TSubFrameSet::TSubFrameSet(QWidget* parent, TFrameSet* master, TSubFrameSet* level)
    : TFrameBase(parent, master, level) {
  setObjectName("SubFrameSet");
  // A nested level copies the master's border width when it is created. The top level gets its own
  // from SetAttributes.
  if (master && master != this) border_width_ = master->BorderWidth();
  // The focus line is a child of the level, hidden until a border drag shows it.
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
  // Past MaxChildren nothing is added and nullptr is returned, which CompleteChildren takes as a
  // stop.
  if (static_cast<int>(children_.size()) >= MaxChildren) return nullptr;
  auto* set = new TSubFrameSet(this, MasterSet, this);
  set->DocName = DocName;
  // The new child covers the whole inner area until PlaceChildren sizes it.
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
  // The frame's base directory is the directory of DocName.
  auto* frame = new TFrame(this, ExtractFilePath(DocName), MasterSet, attributes, base);
  frame->setGeometry(inset_, inset_, std::max(0, width() - 2 * inset_),
                     std::max(0, height() - 2 * inset_));
  children_.push_back(frame);
  frame->show();
  return frame;
}

// Missing entries become stars, and missing children become empty frames. For example,
// COLS="*,*,*" with one FRAME adds two empty frames. When MaxChildren stops the additions, the
// resize trims the entries to the children that exist.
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
  // All layout state goes with the children, so the next SetAttributes starts from no entries.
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

// A locked child fixes the borders on both of its sides. Of three children with only the middle
// one locked, locks_ becomes [F, T, T, F], so neither inner border moves. first and last report
// whether the outermost children lock the level's outer edges.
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
  // The loop walks a copy, so a child's load that changes children_ does not disturb the
  // iteration.
  for (TFrameBase* child : std::vector<TFrameBase*>(children_)) child->LoadSources();
}

void TSubFrameSet::ReloadSources(int64_t pos) {
  for (TFrameBase* child : std::vector<TFrameBase*>(children_)) child->ReloadSources(pos);
}

void TSubFrameSet::HandMetasToHost(TFrameSetViewer* viewer) const {
  Metas.HandToHost(viewer ? &viewer->Host() : nullptr, viewer);
  for (TFrameBase* child : children_)
    if (auto* frame = dynamic_cast<TFrame*>(child))
      if (frame->Nested()) frame->Nested()->HandMetasToHost(viewer);
}

void TSubFrameSet::SavePositions() {
  for (TFrameBase* child : children_) child->SavePositions();
  TFrameSetViewer* v = MasterSet ? MasterSet->Viewer : nullptr;
  // Every level that saves positions also stops the master's sound.
  if (v) v->StopSound(MasterSet);
}

// ------------------------------------------------------------------ layout

void TSubFrameSet::SetAttributes(const TAttributeList& attributes) {
  if (TAttribute* rows = attributes.Find(AttrCode::Rows)) {
    rows_ = true;
    entries_ = FramesetLayout::ParseDimensions(rows->Name);
  }
  TAttribute* cols = attributes.Find(AttrCode::Cols);
  // COLS is used only when ROWS is absent or gave at most one entry. ROWS="*" with COLS="50%,50%"
  // lays out columns.
  if (cols && entries_.size() <= 1) {
    rows_ = false;
    entries_ = FramesetLayout::ParseDimensions(cols->Name);
  }
  // Only the top level reads the border attributes.
  if (MasterSet != this) return;
  // The top level takes the document's frame border width.
  TAttribute* border = attributes.Find(AttrCode::Border);
  if (!border) border = attributes.Find(AttrCode::FrameBorder);
  if (border) {
    border_width_ = IntClamp(border->Value, 0, 100);
    // A border narrower than 2 is made up by inset: border 0 gives inset 2 and a two-pixel bevel,
    // and border 1 gives inset 1.
    inset_ = std::max(2 - border_width_, 0);
  } else {
    border_width_ = 0;
  }
  SetBevelWidth(inset_);
}

void TSubFrameSet::PlaceInRect(int left, int top, int height, int width) {
  // Children beyond the entries are padded with star entries.
  std::vector<int> entries = entries_;
  entries.resize(children_.size(), -1);
  // sizes_ are in the units of this rectangle along the axis. PlaceChildren later rescales them to
  // the level's own size.
  sizes_ = FramesetLayout::ComputeSizes(entries, rows_ ? height : width);
  total_ = 0;
  for (int s : sizes_) total_ += s;
  int sum = 0;
  for (size_t i = 0; i < children_.size(); ++i) {
    if (rows_)
      children_[i]->PlaceInRect(left, top + sum, sizes_[i], width);
    else
      children_[i]->PlaceInRect(left + sum, top, height, sizes_[i]);
    sum += sizes_[i];
  }
}

// Each size is scaled by extent / total_. For example, sizes_ [100, 300] with total_ 400 and
// extent 200 place 50 and 150, and border_pos_ becomes [50, 200], measured from the inner origin.
void TSubFrameSet::PlaceChildren() {
  if (children_.empty()) return;
  int inner_w = std::max(0, width() - 2 * inset_), inner_h = std::max(0, height() - 2 * inset_);
  int extent = rows_ ? inner_h : inner_w;
  border_pos_.assign(children_.size(), 0);
  int sum = 0;
  for (size_t i = 0; i < children_.size(); ++i) {
    int size = 0;
    if (total_ > 0 && i < sizes_.size()) size = std::max(0, MulDiv(sizes_[i], extent, total_));
    if (rows_)
      children_[i]->setGeometry(inset_, inset_ + sum, inner_w, size);
    else
      children_[i]->setGeometry(inset_ + sum, inset_, size, inner_h);
    sum += size;
    border_pos_[i] = sum;
  }
}

void TSubFrameSet::resizeEvent(QResizeEvent*) {
  // The top level lays out through FrameSetResize instead.
  if (MasterSet != this) PlaceChildren();
}

bool TSubFrameSet::NearEdge(int x, int y) const {
  return std::abs(x) <= EdgeDistance || std::abs(x - width()) <= EdgeDistance ||
         std::abs(y) <= EdgeDistance || std::abs(y - height()) <= EdgeDistance;
}

// Only borders 1..count-1 are tested; the last position is the far edge. With border_pos_ [100,
// 250, 400], coordinate 103 gives border 1, while 106 is more than GrabDistance away and gives 0.
int TSubFrameSet::NearestBorder(int coord) const {
  // Border i lies at the border position of child i - 1; a tie goes to the
  // later border when the pointer is at or past it.
  int best = 0, best_dist = 0;
  int count = static_cast<int>(border_pos_.size());
  for (int i = 1; i < count; ++i) {
    int at = border_pos_[i - 1];
    int dist = std::abs(coord - at);
    if (best == 0 || dist < best_dist || (dist == best_dist && coord >= at)) {
      best = i;
      best_dist = dist;
    }
  }
  if (best == 0 || best_dist > GrabDistance || BorderLocked(best)) return 0;
  return best;
}

void TSubFrameSet::ShowFocusLine(int coord) {
  // Two pixels across the whole level, one on each side of the line.
  if (rows_)
    focus_line_->setGeometry(0, coord - 1, width(), 2);
  else
    focus_line_->setGeometry(coord - 1, 0, 2, height());
  focus_line_->raise();
  focus_line_->show();
}

void TSubFrameSet::TrackBorder(int x, int y) {
  int coord = (rows_ ? y : x) - inset_;
  if (MasterSet->DraggedLevel == this) {
    // During a drag the line is kept at least one pixel inside the two neighbouring borders. With
    // border_pos_ [100, 250, 400] and border 2 dragged, it stays within 101..399.
    int lo = (drag_index_ >= 2 ? border_pos_[drag_index_ - 2] : 0) + 1;
    int hi = border_pos_[drag_index_] - 1;
    ShowFocusLine(IntClamp(coord, lo, std::max(lo, hi)) + inset_);
    return;
  }
  int index = NearestBorder(coord);
  TCursor viewer_cursor = MasterSet->Viewer ? MasterSet->Viewer->Settings().Cursor : crDefault;
  TCursor c = index == 0 ? viewer_cursor : (rows_ ? crVSplit : crHSplit);
  drag_index_ = index;
  QWidget* under = childAt(x, y);
  while (under && under->parentWidget() != this) under = under->parentWidget();
  SetControlCursor(under ? under : this, c);
  SetControlCursor(this, c);
}

void TSubFrameSet::BorderMouseMove(bool left_down, int x, int y) {
  (void)left_down;
  // A nested level passes a move near its own edge up the chain, unless it is the level being
  // dragged.
  if (MasterSet != this && MasterSet->DraggedLevel != this && NearEdge(x, y)) {
    TFrameBase::BorderMouseMove(left_down, x, y);
    return;
  }
  TrackBorder(x, y);
}

void TSubFrameSet::BorderMouseDown(TMouseButton button, int x, int y) {
  if (MasterSet != this && NearEdge(x, y)) {
    TFrameBase::BorderMouseDown(button, x, y);
    return;
  }
  // At the top level a press on the outer edge, or with any button but the left, starts nothing.
  if (button != TMouseButton::mbLeft || NearEdge(x, y)) return;
  // The first call picks the border into drag_index_. The second, with DraggedLevel now set, shows
  // the focus line.
  TrackBorder(x, y);
  if (drag_index_ < 1 || drag_index_ >= static_cast<int>(border_pos_.size())) return;
  MasterSet->DraggedLevel = this;
  TrackBorder(x, y);
}

void TSubFrameSet::BorderMouseUp(TMouseButton button, int x, int y) {
  if (button != TMouseButton::mbLeft) return;
  // A release that did not end this level's drag is passed up to the level that may own it.
  if (MasterSet->DraggedLevel != this) {
    TFrameBase::BorderMouseUp(button, x, y);
    return;
  }
  MasterSet->DraggedLevel = nullptr;
  focus_line_->hide();
  int index = drag_index_;
  if (index < 1 || index >= static_cast<int>(border_pos_.size())) return;
  int coord = (rows_ ? y : x) - inset_;
  int lo = (index >= 2 ? border_pos_[index - 2] : 0) + 1;
  int hi = border_pos_[index] - 1;
  coord = IntClamp(coord, lo, std::max(lo, hi));
  // The clamp is the same as in TrackBorder. The new sizes come back in total_ units, so
  // PlaceChildren can rescale them as usual.
  sizes_ = FramesetLayout::SizesAfterDrag(border_pos_, index, coord, total_);
  PlaceChildren();
  update();
}
