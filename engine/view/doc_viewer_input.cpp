// TDocViewer: the mouse, the keyboard, links, anchors, find, selection and
// the private messages.
#include <algorithm>
#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include "engine/document/anchor_mark.h"
#include "engine/markup/attributes.h"
#include "engine/view/action_guard.h"
#include "engine/view/doc_viewer.h"
#include "engine/base/engine_utils.h"
#include "engine/view/paint_panel.h"
#include "engine/document/paragraph_section.h"
#include "engine/document/section_list.h"
#include "engine/markup/viewer_host.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"

namespace {

// What a deferred form submission carries: its own copies, so nothing the
// form owns is referred to after the form may be gone.
struct TFormSubmission {
  // Filled by SubmitForm from the form's arguments; the results are a fresh list that Assign
  // copies into, held through a shared pointer.
  std::string Action;
  std::string Method;
  std::shared_ptr<TStringList> Results;
};

// ASCII digits and letters, and every byte from 192 up except 215 and 247, count as word
// characters; the underscore, apostrophe and other punctuation do not, so they end a
// double-clicked word.
bool WordChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= 192 && c != 215 && c != 247);
}

}  // namespace

// Turns a panel Y into a document Y by adding the document's scroll offset and taking off the top
// margin; with YOff 300 and margin 5, a click at 40 becomes 335.
int TDocViewer::DocY(int y) const { return y + doc_->YOff - margin_height_; }

// ------------------------------------------------------------------- mouse

void TDocViewer::HTMLMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  host_.MouseDown(this, button, shift, x, y);
  // True only when the control already had focus before this click. A click that brings focus in
  // sets no selection anchor, but it still leaves link_pending_ set, so a link under it is
  // followed on release.
  mouse_down_ = hasFocus();
  setFocus(Qt::MouseFocusReason);
  link_followed_ = false;
  last_mouse_x_ = x;
  last_mouse_y_ = y;
  // Other buttons reach the host and move the remembered mouse point, but they never arm a link or
  // start a selection.
  if (button != TMouseButton::mbLeft) return;
  link_pending_ = true;
  if (!mouse_down_) return;  // the first click only focuses the control
  int line_y = 0, line_height = 0;
  TCell* cell = nullptr;
  // A negative result leaves sel_anchor_ negative, so ExtendSelection ignores the drag that
  // follows.
  sel_anchor_ = doc_->FindCursor(scratch_.Canvas(), x, DocY(y), line_y, line_height, cell);
  if (sel_anchor_ >= 0) {
    // The old selection is repainted away only when there was one; an empty selection needs no
    // paint.
    if (doc_->SelB < doc_->SelE) panel_->update();
    doc_->SelB = doc_->SelE = sel_anchor_;
    caret_pos_ = sel_anchor_;
  }
}

void TDocViewer::HTMLMouseMove(TShiftState shift, int x, int y) {
  host_.MouseMove(this, shift, x, y);
  last_mouse_x_ = x;
  last_mouse_y_ = y;
  std::string url, target;
  TFormControlBase* form_control = nullptr;
  TUrlTarget* hit = nullptr;
  int dy = DocY(y);
  if (doc_->GetURL(scratch_.Canvas(), x, dy, form_control, hit)) {
    // GetURL hands over the target it found; it is owned here and freed at the end of this block.
    std::unique_ptr<TUrlTarget> link(hit);
    SetControlCursor(panel_, 1);  // the hand of cursor slot 1
    // A form control gets the hand cursor but reports no URL, so url_ is cleared as over plain
    // text.
    if (!form_control && link) {
      url = link->URL;
      target = link->Target;
    }
  } else {
    TObject* obj = nullptr;
    int ix = 0, iy = 0;
    if (host_.WatchesImages() && doc_->PtInObject(x, dy, obj, ix, iy)) {
      SetControlCursor(panel_, crArrow);
      host_.ImageOver(this, obj, shift, ix, iy);
    } else {
      SetControlCursor(panel_, settings_.Cursor);
    }
  }
  // The host hears only of changes, not of every move over the same link.
  if (url != url_) {
    url_ = url;
    target_ = target;
    DoHotSpotCovered(url);
  }
  if (shift & ssLeft) {
    // Autoscroll starts when a left drag leaves the panel above or below it. It is posted rather
    // than started here, and the flag stops it from being posted twice.
    if (!autoscroll_running_ && (y <= 0 || y > PanelHeight())) {
      autoscroll_running_ = true;
      PostPrivateMessage(this, WM_AUTOSCROLL);
    }
    if (!settings_.NoSelect) ExtendSelection(x, y);
  }
}

void TDocViewer::ExtendSelection(int x, int y) {
  if (!mouse_down_ || sel_anchor_ < 0) return;
  // A point outside the panel is pinned to its top or bottom edge, so a drag past an edge selects
  // up to the edge line.
  y = IntClamp(y, 0, PanelHeight());
  int line_y = 0, line_height = 0;
  TCell* cell = nullptr;
  int pos = doc_->FindCursor(scratch_.Canvas(), x, DocY(y), line_y, line_height, cell);
  if (pos < 0) return;
  // The anchor and the new point are ordered, so dragging up or down gives the same SelB < SelE
  // range; the caret still follows when nothing is repainted.
  if (pos != caret_pos_ && !settings_.NoSelect) {
    doc_->SelB = std::min(sel_anchor_, pos);
    doc_->SelE = std::max(sel_anchor_, pos);
    panel_->update();
  }
  caret_pos_ = pos;
}

void TDocViewer::HTMLMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  host_.MouseUp(this, button, shift, x, y);
  int dy = DocY(y);
  TObject* obj = nullptr;
  int ix = 0, iy = 0;
  // Any button over an image is reported, before the left-button handling below.
  if (host_.WatchesImages() && doc_->PtInObject(x, dy, obj, ix, iy))
    host_.ImageClick(this, obj, button, shift, ix, iy);
  if (button == TMouseButton::mbLeft) {
    ExtendSelection(x, y);
    mouse_down_ = false;
    autoscroll_running_ = false;
    autoscroll_timer_->SetEnabled(false);
    // A release that ends a real selection (SelB < SelE) follows no link, so dragging across a
    // link selects its text.
    if (link_pending_ && doc_->SelB >= doc_->SelE) {
      TFormControlBase* form_control = nullptr;
      TUrlTarget* hit = nullptr;
      if (doc_->GetURL(scratch_.Canvas(), x, dy, form_control, hit)) {
        std::unique_ptr<TUrlTarget> link(hit);
        if (form_control) {
          // An image input submits its form with the point clicked.
          link_pending_ = false;
          form_control->ImageClick();
        } else if (link) {
          url_ = link->URL;
          target_ = link->Target;
          // Marks the click as a followed link; HTMLDoubleClick checks this flag and does not
          // select a word after one.
          link_followed_ = true;
          link_pending_ = false;
          FollowLink();
        }
      }
    }
  }
  // Cleared for every button, so a link is armed only from a left press to its left release.
  link_pending_ = false;
}

bool TDocViewer::IsWordChar(int position, TObject*& section) const {
  char ch = 0;
  section = nullptr;
  // Negative positions and any position GetChAtPos rejects count as not a word, with a null
  // section.
  if (position < 0 || !doc_->GetChAtPos(position, ch, section)) return false;
  return WordChar(static_cast<unsigned char>(ch));
}

void TDocViewer::HTMLDoubleClick(int x, int y) {
  if (settings_.NoSelect || processing_ || link_followed_) return;
  int line_y = 0, line_height = 0;
  TCell* cell = nullptr;
  int pos = doc_->FindCursor(scratch_.Canvas(), x, DocY(y), line_y, line_height, cell);
  if (pos < 0) return;
  caret_pos_ = pos;
  int cx = 0, cy = 0;
  // The character must lie on the clicked line (the nearer edge may be the
  // next line's first character).
  if (!doc_->CursorToXY(scratch_.Canvas(), pos, cx, cy) || cy != line_y + margin_height_) return;
  TObject* section = nullptr;
  if (!IsWordChar(pos, section)) return;
  // A word ends where its section ends: the next list item or line does
  // not continue it.
  auto in_word = [&](int p) {
    TObject* at = nullptr;
    return IsWordChar(p, at) && at == section;
  };
  // The end is exclusive. In "the cat", a double click on "a" (at position 5) walks start back to
  // 4 and end on to 7, selecting "cat".
  int start = pos, end = pos;
  while (start > 0 && in_word(start - 1)) --start;
  while (in_word(end)) ++end;
  doc_->SelB = start;
  doc_->SelE = end;
  panel_->update();
}

void TDocViewer::AutoScrollStep() {
  int y = last_mouse_y_;
  int panel_h = PanelHeight();
  // Stops once the pointer is back inside the panel, the flag has been cleared by a mouse-up, or
  // the control is hidden; the timer is turned off with it.
  if (!autoscroll_running_ || !isVisible() || (y > 0 && y <= panel_h)) {
    autoscroll_running_ = false;
    autoscroll_timer_->SetEnabled(false);
    return;
  }
  int small = vbar_->SmallChange;
  // The pointer's distance outside the panel sets the speed. With SmallChange 16, Y -20 moves up
  // by 128 pixels, Y -5 by 16, and a point 10 pixels below the panel moves down by 16.
  int step = y < -15 ? -8 * small : y <= 0 ? -small : y > panel_h + 15 ? 8 * small : small;
  ScrollTo(VScrollBarPosition() + step);
  // The selection follows the scroll, at the pinned edge line.
  ExtendSelection(last_mouse_x_, y);
}

// ------------------------------------------------------------------- wheel

void TDocViewer::wheelEvent(QWheelEvent* e) {
  e->accept();  // the page's wheel goes no further, also at an end
  HTMLWheel(e->angleDelta(), e->modifiers());
}

void TDocViewer::HTMLWheel(QPoint delta, Qt::KeyboardModifiers modifiers) {
  // Only a purely horizontal turn counts as sideways; a diagonal one scrolls down or up unless
  // Shift is held.
  const bool sideways = delta.x() != 0 && delta.y() == 0;
  const bool across = sideways || (modifiers & Qt::ShiftModifier);
  const int turned = sideways ? delta.x() : delta.y();
  if (turned == 0) return;
  const int lines = std::max(1, QApplication::wheelScrollLines());
  // A notch is 120; finer wheels add up until a pixel is reached. Turning
  // away from the reader moves towards the top (or the left).
  double& rest = across ? wheel_across_ : wheel_down_;
  const int line = across ? hbar_->singleStep() : vbar_->SmallChange;
  // Angle 120 with 3 desktop lines and SmallChange 16 takes off 48, scrolling up 48 pixels. A
  // 40-step wheel takes off 16 a turn, and fractions wait in the rest.
  rest -= turned / 120.0 * lines * line;
  const int move = static_cast<int>(rest);
  if (move == 0) return;
  // The truncated pixels are spent and the fraction, with its sign, is kept for the next turn;
  // down and across keep separate rests.
  rest -= move;
  if (across) {
    // The host is told before the horizontal position changes.
    host_.HorizontalScroll(this);
    SetHPos(hpos_ + move);
  } else {
    VScrollTo(std::max(0, std::min(VScrollBarPosition() + move, MaxVPos())));
  }
}

// ---------------------------------------------------------------- keyboard

void TDocViewer::ReportActionFailure(const std::string& message) { ::ReportActionFailure(&host_, this, message); }

void TDocViewer::keyPressEvent(QKeyEvent* e) {
  // KeyDown runs before KeyPress, so the host hears the key before the character it types.
  GuardAction(&host_, this, [&] {
    KeyDown(e);
    KeyPress(e);
  });
}

void TDocViewer::keyReleaseEvent(QKeyEvent* e) {
  GuardAction(&host_, this, [&] {
    int key = e->key();
    host_.KeyUp(this, key, ShiftOfModifiers(e->modifiers()));
  });
  QWidget::keyReleaseEvent(e);
}

void TDocViewer::KeyPress(QKeyEvent* e) {
  // The character typed, as the documents' Windows-1252 text has it.
  if (e->text().isEmpty()) return;
  std::string text = QStringToAnsi(e->text());
  if (text.empty()) return;
  // Only the first byte of the converted text goes to the host; a key whose text converts to
  // nothing sends no character.
  char ch = text[0];
  host_.KeyPress(this, ch);
}

void TDocViewer::KeyDown(QKeyEvent* e) {
  int key = e->key();
  TShiftState shift = ShiftOfModifiers(e->modifiers());
  // The host hears every key, including those passed on to QWidget below.
  host_.KeyDown(this, key, shift);
  int pos = VScrollBarPosition(), next = pos;
  int small = vbar_->SmallChange;
  switch (key) {
    case Qt::Key_PageUp: next -= vbar_->LargeChange; break;
    case Qt::Key_PageDown: next += vbar_->LargeChange; break;
    case Qt::Key_Home: next = 0; break;
    // The document's height is only a target; the clamp below brings it down to MaxVPos.
    case Qt::Key_End: next = doc_height_; break;
    case Qt::Key_Up: next -= small; break;
    case Qt::Key_Down: next += small; break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      int step = hbar_->singleStep();
      SetHPos(hpos_ + (key == Qt::Key_Left ? -step : step));
      panel_->update();
      e->accept();
      return;
    }
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  e->accept();
  next = std::max(0, std::min(std::max(next, 0), MaxVPos()));
  if (next == pos) return;
  // A single-line step goes through VScrollTo; a page, Home, End or a step the clamp shortened
  // near an end goes through ScrollTo. With SmallChange 16, Down from 100 to 116 takes VScrollTo.
  if (std::abs(next - pos) == small)
    VScrollTo(next);
  else
    ScrollTo(next);
}

void TDocViewer::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // The border is redrawn on both focus changes, since the htFocused style depends on focus.
  DrawBorder();
  GuardAction(&host_, this, [this] { DoEnter(); });
}

void TDocViewer::DoEnter() { host_.Enter(this); }

void TDocViewer::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  DrawBorder();
}

// ------------------------------------------------------------------- links

bool TDocViewer::HotSpotClickHandled() {
  bool handled = false;
  // The host may claim the click by setting handled; FollowLink then does nothing more.
  host_.HotSpotClick(this, url_, handled);
  return handled;
}

void TDocViewer::DoHotSpotCovered(const std::string& url) { host_.HotSpotCovered(this, url); }

void TDocViewer::FollowLink() {
  if (HotSpotClickHandled()) return;
  // Taken before any scroll or load, so a history entry records where the reader was.
  int64_t old_pos = Position();
  std::string url = url_;
  if (!url.empty() && url[0] == '#') {
    // A fragment-only link adds history only when the anchor exists; an unknown name changes
    // nothing.
    if (ScrollToAnchor(url)) AddToHistory(current_file_, title_, doc_kind_, old_pos);
    return;
  }
  size_t hash = url.find('#');
  // The fragment keeps its '#': "page.htm#sec" gives name "page.htm" and dest "#sec". Without a
  // '#', substr with npos keeps the whole URL as the name.
  std::string dest = hash == std::string::npos ? "" : url.substr(hash);
  std::string name = ExpandName(url.substr(0, hash));
  if (IsPictureName(name)) {
    LoadImageFile(name);
  } else if (IsPageName(name)) {
    // Another page is loaded with its fragment still attached; the page already shown is scrolled
    // instead. Names that are neither pictures nor pages do nothing.
    if (name != current_file_)
      LoadFromFile(name + dest);
    else if (ScrollToAnchor(dest))
      AddToHistory(current_file_, title_, dkHtml, old_pos);
  }
}

std::string TDocViewer::ExpandName(const std::string& name) const {
  // A rooted name is expanded at once; a joined one is expanded too.
  static const TLinkNameRule rule{
      .RootedIsAbsolute = true, .DriveOnly = true, .ExpandUnderDosPath = false, .ExpandJoined = true};
  // The callback joins a name to the folder of the shown file and expands it.
  return ExpandLinkName(name, settings_.ServerRoot, base_, [this](const std::string& s) {
    return ExpandFileName(ExtractFilePath(current_file_) + s);
  }, rule);
}

bool TDocViewer::ScrollToAnchor(const std::string& name) {
  // This name moves to the top and returns false, so callers add no history entry.
  if (name == "###000") {
    SetPosition(0);
    return false;
  }
  if (name.empty()) return false;
  // The name is looked up upper-cased, without a leading '#'.
  std::string key = UpperCase(name[0] == '#' ? name.substr(1) : name);
  int index = anchors_.IndexOf(key);
  if (index < 0) return false;
  auto* mark = dynamic_cast<TAnchorMark*>(anchors_.Objects(index));
  if (!mark) return false;
  int y;
  if (auto* section = dynamic_cast<TSection*>(mark->Section)) {
    // The line that holds the anchor; the section's top when the name
    // stands after its last character.
    int x = 0;
    // The section's top is the fallback when CursorToXY leaves Y unchanged.
    y = section->YValue;
    section->CursorToXY(scratch_.Canvas(), section->StartCurs + mark->Offset, x, y);
  } else {
    int at = doc_->IndexOf(mark->Section);
    if (at < 0) return false;
    // Other sections have no character positions; their top plus the top margin is used instead.
    y = doc_->GetSectionTop(at) + margin_height_;
  }
  ScrollTo(y);
  SetHPos(0);
  return true;
}

// ------------------------------------------------------ find and selection

bool TDocViewer::FindText(const std::string& s, bool match_case) {
  if (s.empty()) return false;
  // Text past 255 characters is not searched for.
  std::string text = s.substr(0, 255);
  // The search starts at the caret, which is set to the match's end below, so a repeated find
  // moves on to the next match.
  int pos = doc_->FindString(std::max(caret_pos_, 0), text, match_case);
  if (pos < 0) return false;
  doc_->SelB = pos;
  doc_->SelE = pos + static_cast<int>(text.size());
  caret_pos_ = doc_->SelE;
  int x = 0, y = 0;
  if (doc_->CursorToXY(scratch_.Canvas(), pos, x, y)) {
    int v = VScrollBarPosition();
    // Scrolls only when the match is above the view or within 20 pixels of its bottom, and then
    // puts it in the middle.
    if (y < v || y > v + height() - 20) SetVScrollBarPosition(y - height() / 2);
    // A match beside the view (at the end of a long preformatted line) is
    // brought in sideways as well: its start to the middle of the panel.
    // x is where the panel draws it now; its last character must show too.
    int last_x = x, last_y = 0;
    if (!doc_->CursorToXY(scratch_.Canvas(), doc_->SelE - 1, last_x, last_y) || last_x < x) last_x = x;
    if (x < 0 || last_x + 20 > PanelWidth()) SetHPos(hpos_ + x - PanelWidth() / 2);
  }
  panel_->update();
  return true;
}

void TDocViewer::SelectAll() {
  if (doc_->Count() == 0 || settings_.NoSelect) return;
  TSectionBase* last = doc_->Last();
  doc_->SelB = 0;
  // The end is the last section's start plus its length, one past the document's last position.
  doc_->SelE = last->StartCurs + last->Len;
  panel_->update();
}

int TDocViewer::SelLength() const { return doc_->GetSelLength(); }

int TDocViewer::SelStart() const { return doc_->SelB; }

void TDocViewer::SetSelLength(int length) {
  // Only 0 is acted on: it collapses the selection to its start. Every other length is ignored.
  if (length != 0) return;
  doc_->SelE = doc_->SelB;
  panel_->update();
}

void TDocViewer::CopyToClipboard() {
  std::string text;
  // The host receives the text; nothing is sent when CopySelection yields no selection.
  if (doc_->CopySelection(text)) host_.CopyText(this, text);
}

// ---------------------------------------------------------------- messages

void TDocViewer::SubmitForm(const std::string& action, const std::string& method,
                            TStringList& results) {
  auto submission = std::make_shared<TFormSubmission>();
  submission->Action = action;
  submission->Method = method;
  submission->Results = std::make_shared<TStringList>();
  submission->Results->Assign(results);
  // Posted so the host's submit handler runs after the form's own handler has returned.
  PostPrivateMessage(this, WM_FORMSUBMIT, submission);
}

bool TDocViewer::event(QEvent* e) {
  if (const TMessage* m = AsPrivateMessage(e)) {
    HandleMessage(m->Msg, m->Payload);
    // Private messages are consumed here and never reach QWidget.
    return true;
  }
  return QWidget::event(e);
}

void TDocViewer::HandleMessage(int msg, const std::any& payload) {
  switch (msg) {
    case WM_FORMSUBMIT: {
      // The pointer form of any_cast gives null for a payload of another type, so such a message
      // is skipped.
      auto* submission = std::any_cast<std::shared_ptr<TFormSubmission>>(&payload);
      if (submission && *submission) {
        // The host gets the copies; they go with the message.
        std::shared_ptr<TFormSubmission> s = *submission;
        GuardAction(&host_, this, [&] { host_.FormSubmit(this, s->Action, s->Method, *s->Results); });
      }
      break;
    }
    case WM_BORDERREDRAW:
      DrawBorder();
      break;
    case WM_AUTOSCROLL:
      // A mouse-up between posting and delivery has cleared the flag, so the timer is not started
      // then.
      if (autoscroll_running_) autoscroll_timer_->SetEnabled(true);
      break;
    default:
      break;
  }
}
