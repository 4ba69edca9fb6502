/*
 * Implements the flat tool button: setters store a value and usually schedule a repaint, Paint
 * lays out glyph and caption and draws one of three looks (pressed or down, enabled, disabled),
 * and the mouse and accelerator handlers drive the pressed_ and mouse_inside_ flags that Paint
 * reads. Radio grouping is resolved among the parent's direct TFlatButton children that share a
 * nonzero group index, mostly when the left button is released inside. The accelerator shortcut is
 * rebuilt with each caption, and the grey glyph with each bitmap, so Paint only reads cached
 * results.
 */
#include "platform/gui/controls/flat_button.h"

#include <algorithm>

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include "platform/gui/ansi.h"
#include "platform/gui/messages.h"

namespace {

// The checkerboard behind a Down button, shared by all buttons; dropped
// whenever a button goes and made again when next needed.
std::shared_ptr<TBitmap> g_pattern;

// Built on first use: pixel (x, y) is button highlight when x and y have the same parity, so (0,0)
// is highlight and (1,0) is face.
std::shared_ptr<TBitmap> Pattern() {
  if (!g_pattern) {
    g_pattern = std::make_shared<TBitmap>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) g_pattern->SetPixel(x, y, (x % 2) == (y % 2) ? clBtnHighlight : clBtnFace);
  }
  return g_pattern;
}

constexpr int kSpacing = 2;  // between glyph and caption

}  // namespace

TFlatButton::TFlatButton(QWidget* parent) : QWidget(parent) {
  resize(50, 40);
  // Captions as the screen shows small text: whole-pixel glyphs and
  // advances, so letters stand evenly and widths are what is drawn.
  font_.SetHinted(true);
  font_.OnChange = [this] { update(); };
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover, false);
}

// Any button's destruction drops the shared pointer; a brush still holding it keeps its copy, and
// the next Paint that needs the pattern builds a new one.
TFlatButton::~TFlatButton() { g_pattern.reset(); }

// ---- properties -----------------------------------------------------------------

void TFlatButton::SetAlignment(TAlignment a) { alignment_ = a; update(); }
void TFlatButton::SetBevelStyle(TBevelStyle s) { bevel_style_ = s; update(); }
void TFlatButton::SetLayout(TFlatButtonLayout l) { layout_ = l; update(); }
void TFlatButton::SetShowDownPattern(bool on) { show_down_pattern_ = on; update(); }
void TFlatButton::SetUnselectedFontColor(TColor c) { unselected_font_color_ = c; update(); }
void TFlatButton::SetWordWrap(bool on) { word_wrap_ = on; update(); }

void TFlatButton::SetAllowAllUp(bool on) {
  allow_all_up_ = on;
  // Only the shared flag is copied; with group index 0 there are no members and only this button
  // changes.
  for (TFlatButton* b : GroupMembers()) b->allow_all_up_ = on;
}

void TFlatButton::SetBitmap(const TBitmap& b) {
  bitmap_ = b;
  // The grey glyph is derived here once, so Paint just picks it when boMonoDisplay applies.
  grey_glyph_ = MakeGreyGlyph(bitmap_);
  update();
}

void TFlatButton::SetDisabledBitmap(const TBitmap& b) { disabled_bitmap_ = b; update(); }

void TFlatButton::SetCaption(const std::string& caption) {
  std::string old = caption_;
  caption_ = caption;
  // The old caption and the current options let UpdateHint tell whether the hint still mirrors the
  // caption.
  UpdateHint(old, options_);
  UpdateShortcut();
  update();
}

void TFlatButton::SetOptions(TFlatButtonOptions o) {
  TFlatButtonOptions old = options_;
  options_ = o;
  UpdateHint(caption_, old);
  update();
}

void TFlatButton::SetHint(const std::string& hint) {
  hint_ = hint;
  setToolTip(show_hint_ ? AnsiToQString(hint_) : QString());
}

void TFlatButton::SetShowHint(bool on) {
  show_hint_ = on;
  setToolTip(show_hint_ ? AnsiToQString(hint_) : QString());
}

// With boIconOnly the caption becomes the hint. A hint that still holds the
// previous caption follows a new caption (a change of language), one the
// program set itself is left alone.
void TFlatButton::UpdateHint(const std::string& old_caption, TFlatButtonOptions old_options) {
  std::string text = StripAccelerator(caption_);
  if (options_ & boIconOnly) {
    // A hint is replaced when empty, or when it equals the old stripped caption and the button was
    // already icon-only: with hint "Open" from "&Open", a new caption "&Öffnen" gives hint
    // "Öffnen".
    if (hint_.empty() || ((old_options & boIconOnly) && hint_ == StripAccelerator(old_caption))) {
      SetHint(text);
      SetShowHint(true);
    }
  } else if (old_options & boIconOnly) {
    if (hint_ == text) SetHint("");
    SetShowHint(false);
  }
}

std::string TFlatButton::StripAccelerator(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // An "&" with a following character is skipped and that character kept, so "A&&B" gives "A&B"
    // and "&File" gives "File"; a final lone "&" is dropped.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == '&') continue;
    out += caption[i];
  }
  return out;
}

void TFlatButton::SetDown(bool down) {
  // Ungrouped buttons can never be Down; a repeated value changes nothing.
  if (group_index_ == 0 || down == down_) return;
  down_ = down;
  if (down) ReleaseGroup();
  update();
}

void TFlatButton::SetGroupIndex(int index) {
  group_index_ = index;
  if (index == 0) down_ = false;
  update();
}

void TFlatButton::SetDropDownMenu(QMenu* menu) {
  drop_down_menu_ = menu;  // a QPointer: cleared when the menu goes
  update();
}

void TFlatButton::SetEnabled(bool on) {
  setEnabled(on);
  // Grouped buttons keep their Down state across enabling; the hover and press flags are cleared
  // so the next enter event sets them again.
  if (group_index_ == 0) down_ = false;
  pressed_ = false;
  mouse_inside_ = false;
  update();
}

void TFlatButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange || e->type() == QEvent::ParentChange) update();
  QWidget::changeEvent(e);
}

std::vector<TFlatButton*> TFlatButton::GroupMembers() const {
  std::vector<TFlatButton*> out;
  // Empty for an ungrouped or parentless button; the result never includes this button.
  if (group_index_ == 0 || !parentWidget()) return out;
  for (TFlatButton* b : parentWidget()->findChildren<TFlatButton*>(Qt::FindDirectChildrenOnly))
    if (b != this && b->group_index_ == group_index_) out.push_back(b);
  return out;
}

void TFlatButton::ReleaseGroup() {
  for (TFlatButton* b : GroupMembers())
    if (b->down_) {
      b->down_ = false;
      b->update();
    }
}

// ---- grey glyph -------------------------------------------------------------------

TBitmap TFlatButton::MakeGreyGlyph(const TBitmap& source) {
  if (source.Empty()) return TBitmap();
  const int t1 = 553, t2 = 231, t3 = 57;
  TBitmap grey(source.Width(), source.Height());
  // The top-left colour is copied unchanged, so DrawGlyph, which keys transparency on the same
  // pixel, still hides it in the grey glyph.
  TColor transparent = source.Pixel(0, 0);
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) {
      TColor c = source.Pixel(x, y);
      if (c == transparent) {
        grey.SetPixel(x, y, c);
        continue;
      }
      int s = GetRValue(c) + GetGValue(c) + GetBValue(c);
      // Sums run from 0 to 765: a sum of 600 gives white, 300 highlight, 100 shadow, 40 black.
      grey.SetPixel(x, y, s > t1 ? clWhite : s > t2 ? clBtnHighlight : s > t3 ? clBtnShadow : clBlack);
    }
  return grey;
}

// ---- painting -----------------------------------------------------------------------

void TFlatButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  TCanvas c(&p);
  Paint(c);
}

unsigned TFlatButton::CaptionFlags() const {
  const unsigned align = alignment_ == TAlignment::taLeftJustify    ? DT_LEFT
                         : alignment_ == TAlignment::taRightJustify ? DT_RIGHT
                                                                    : DT_CENTER;
  return align | (word_wrap_ ? DT_WORDBREAK : DT_SINGLELINE);
}

TPoint TFlatButton::MeasureCaption(TCanvas& c) const {
  if ((options_ & boIconOnly) || caption_.empty()) return {0, 0};
  const int w = width();
  // Width w - 4 with height 0; DT_CALCRECT makes DrawText fill in the size the text needs.
  TRect r = Rect(0, 0, w - 4, 0);
  // With word wrap a space is appended for measuring only; Paint draws caption_ without it.
  c.DrawText(word_wrap_ ? caption_ + " " : caption_, r, CaptionFlags() | DT_CALCRECT);
  return {std::min(r.Width(), w - 4), r.Height()};
}

int TFlatButton::CaptionHeight() const {
  // A 1 x 1 scratch canvas carries the button's font so the caption can be measured outside
  // painting.
  TBitmap scratch(1, 1);
  scratch.Canvas().Font() = font_;
  return MeasureCaption(scratch.Canvas()).Y;
}

void TFlatButton::SetCaptionRoom(int pixels) {
  caption_room_ = std::max(0, pixels);
  update();
}

void LineUpGlyphs(const std::vector<TFlatButton*>& row) {
  int room = 0;
  // Two passes: with caption heights 13 and 26 every button of the row gets room 26.
  for (const TFlatButton* b : row) room = std::max(room, b->CaptionHeight());
  for (TFlatButton* b : row) b->SetCaptionRoom(room);
}

void TFlatButton::DrawBevel(TCanvas& c, bool pressed) {
  // Pressing swaps the edge colours, so a lowered bevel looks raised while pressed.
  bool raised = (bevel_style_ == TBevelStyle::bsRaised && !pressed) || (bevel_style_ == TBevelStyle::bsLowered && pressed);
  int w = width(), h = height();
  c.Pen().SetColor(raised ? clBtnHighlight : clBtnShadow);
  c.MoveTo(0, h - 2);
  c.LineTo(0, 0);
  c.LineTo(w - 1, 0);
  c.Pen().SetColor(raised ? clBtnShadow : clBtnHighlight);
  c.MoveTo(w - 1, 0);
  c.LineTo(w - 1, h - 1);
  c.LineTo(-1, h - 1);
}

void TFlatButton::DrawGlyph(TCanvas& c, const TBitmap& glyph, int x, int y) {
  if (glyph.Empty()) return;
  // The glyph's top-left pixel is its transparent colour.
  c.DrawTransparent(x, y, glyph, glyph.Pixel(0, 0));
}

// The embossed look of a disabled glyph: the glyph's shape (pixels that are
// neither its top-left colour nor lighter than the button face) in button
// highlight one pixel right and down, then in button shadow in place.
void TFlatButton::DrawDisabledGlyph(TCanvas& c, int x, int y) {
  // An explicit disabled bitmap wins over the embossed shape.
  if (!disabled_bitmap_.Empty()) {
    DrawGlyph(c, disabled_bitmap_, x, y);
    return;
  }
  if (bitmap_.Empty()) return;
  TColor transparent = bitmap_.Pixel(0, 0);
  TColor face = ColorToRGB(clBtnFace);
  int face_sum = GetRValue(face) + GetGValue(face) + GetBValue(face);
  TMask shape(bitmap_.Width(), bitmap_.Height());
  for (int py = 0; py < bitmap_.Height(); ++py)
    for (int px = 0; px < bitmap_.Width(); ++px) {
      TColor p = bitmap_.Pixel(px, py);
      bool ink = p != transparent && GetRValue(p) + GetGValue(p) + GetBValue(p) < face_sum;
      shape.SetTransparent(px, py, !ink);
    }
  // Highlight is drawn first at +1, +1, then shadow in place over it, leaving a light edge to the
  // right and below.
  for (auto [dx, colour] : {std::pair{1, clBtnHighlight}, std::pair{0, clBtnShadow}}) {
    TBitmap solid(bitmap_.Width(), bitmap_.Height());
    solid.Canvas().Brush().SetColor(colour);
    solid.Canvas().FillRect(Rect(0, 0, solid.Width(), solid.Height()));
    c.StretchDrawMasked(Bounds(x + dx, y + dx, solid.Width(), solid.Height()), solid, shape);
  }
}

void TFlatButton::DrawPopupMark(TCanvas& c, int x, int y, TColor color) {
  c.Brush().SetColor(color);
  // Rows of widths 7, 5, 3 and 1, each shifted one pixel right and down: a downward triangle 7
  // wide and 4 high.
  for (int row = 0; row < 4; ++row) c.FillRect(Bounds(x + row, y + row, 7 - 2 * row, 1));
}

void TFlatButton::Paint(TCanvas& c) {
  if (!isVisible()) return;
  const int w = width(), h = height();
  const bool enabled = isEnabled();
  // The pattern is removed from the brush after the fill so later fills are plain.
  if (down_ && show_down_pattern_) {
    c.Brush().SetColor(clBtnFace);
    c.Brush().Pattern = Pattern();
    c.FillRect(Rect(0, 0, w, h));
    c.Brush().Pattern.reset();
  }
  c.Font() = font_;
  const unsigned flags = CaptionFlags();
  // Caption size.
  const bool has_caption = !(options_ & boIconOnly) && !caption_.empty();
  const TPoint caption = MeasureCaption(c);
  int tw = caption.X, th = caption.Y;
  // Glyph size, with room for the drop-down mark.
  bool mark = (options_ & boPopupMark) && drop_down_menu_;
  // The 10 extra pixels make room for the drop-down mark beside the bitmap.
  int gw = bitmap_.Width() + (mark ? 10 : 0), gh = bitmap_.Height();
  // The gap appears only when both a caption and a glyph width exist.
  int gap = has_caption && gw > 0 ? kSpacing : 0;
  auto place_x = [&](int item) {
    if (alignment_ == TAlignment::taLeftJustify) return 3;
    if (alignment_ == TAlignment::taRightJustify) return w - item - 3;
    return (w - item) / 2;
  };
  int gx = 0, gy = 0, tx = 0, ty = 0;
  switch (layout_) {
    case TFlatButtonLayout::blBitmapTop:
    case TFlatButtonLayout::blBitmapBottom: {
      // The block is centred with the room kept for the caption, so the
      // glyph stands where it stands for a caption of that height.
      const int room = std::max(th, caption_room_);
      // With h = 60, gh = 16, gap 2 and room 26, top is 8: glyph above gives gy 8, ty 26; glyph
      // below gives ty 21, gy 36, the caption sitting at the foot of its room.
      int top = (h - (gh + gap + room)) / 2;
      gx = place_x(gw);
      tx = place_x(tw);
      if (layout_ == TFlatButtonLayout::blBitmapTop) {
        gy = top;
        ty = top + gh + gap;
      } else {
        ty = top + room - th;
        gy = top + room + gap;
      }
      break;
    }
    default: {
      // The caption is narrowed so glyph, gap and caption fit in w - 4: with w = 50, gw = 16 and
      // gap 2, tw is at most 28.
      tw = std::max(0, std::min(tw, w - 4 - gw - gap));
      int left = place_x(gw + gap + tw);
      gy = (h - gh) / 2;
      ty = (h - th) / 2;
      if (layout_ == TFlatButtonLayout::blBitmapLeft) {
        gx = left;
        tx = left + gw + gap;
      } else {
        tx = left;
        gx = left + tw + gap;
      }
      break;
    }
  }
  // A wrapped caption keeps the width it was measured with, so it breaks
  // into the same lines when drawn.
  TRect text_rect = Bounds(tx, ty, tw, th);
  c.Brush().SetStyle(TBrushStyle::bsClear);
  auto caption_at = [&](int dx, TColor color) {
    if (!has_caption) return;
    c.Font().SetColor(color);
    TRect r = OffsetRect(text_rect, dx, dx);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.DrawText(caption_, r, flags | DT_END_ELLIPSIS);
  };
  // Two pixels right of the bitmap, centred on the glyph's height by the mark's 4 rows.
  int mark_x = gx + bitmap_.Width() + 2, mark_y = gy + (gh - 4) / 2;

  // A press counts only while the cursor is still inside; a Down button keeps this look whatever
  // the hover state, and the whole content shifts one pixel.
  if (enabled && ((pressed_ && mouse_inside_) || down_)) {
    if (options_ & boShowBevel) DrawBevel(c, true);
    DrawGlyph(c, bitmap_, gx + 1, gy + 1);
    caption_at(1, font_.Color());
    if (mark) DrawPopupMark(c, mark_x + 1, mark_y + 1, font_.Color());
  } else if (enabled) {
    if (mouse_inside_ && (options_ & boShowBevel)) DrawBevel(c, false);
    const TBitmap* glyph = &bitmap_;
    // The grey glyph is used only while the mouse is away.
    if (!mouse_inside_ && (options_ & boMonoDisplay))
      glyph = &grey_glyph_;
    DrawGlyph(c, *glyph, gx, gy);
    TColor color = mouse_inside_ ? font_.Color() : unselected_font_color_;
    caption_at(0, color);
    if (mark) DrawPopupMark(c, mark_x, mark_y, color);
  } else {
    // A disabled caption is embossed like the glyph: highlight one pixel off, shadow in place.
    if (down_ && (options_ & boShowBevel)) DrawBevel(c, true);
    DrawDisabledGlyph(c, gx, gy);
    caption_at(1, clBtnHighlight);
    caption_at(0, clBtnShadow);
  }
}

// ---- mouse and keyboard -----------------------------------------------------------

bool TFlatButton::CursorInside() const { return rect().contains(mapFromGlobal(QCursor::pos())); }

void TFlatButton::enterEvent(QEnterEvent*) {
  mouse_inside_ = true;
  // Down and disabled buttons look the same with or without hover, so no repaint is needed for
  // them.
  if (!down_ && isEnabled()) update();
  if (OnEnter) OnEnter();
}

void TFlatButton::leaveEvent(QEvent*) {
  mouse_inside_ = false;
  if (!down_ && isEnabled()) update();
  if (OnExit) OnExit();
}

void TFlatButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !isEnabled() || !isVisible()) {
    QWidget::mousePressEvent(e);
    return;
  }
  pressed_ = true;
  mouse_inside_ = true;
  // Repaint draws the pressed look at once, before the menu opens below the button's bottom-left
  // corner.
  repaint();
  if (drop_down_menu_) {
    QMenu* menu = drop_down_menu_;
    // UniqueConnection keeps repeated presses from connecting MenuClosed more than once.
    connect(menu, &QMenu::aboutToHide, this, &TFlatButton::MenuClosed, Qt::UniqueConnection);
    menu->popup(mapToGlobal(QPoint(0, height())));
  }
}

void TFlatButton::MenuClosed() {
  if (drop_down_menu_) disconnect(drop_down_menu_, &QMenu::aboutToHide, this, &TFlatButton::MenuClosed);
  // The hover state is taken from the real cursor, since the menu may have been closed anywhere.
  mouse_inside_ = CursorInside();
  pressed_ = false;
  update();
}

void TFlatButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    QWidget::mouseReleaseEvent(e);
    pressed_ = false;
    mouse_inside_ = rect().contains(e->position().toPoint());
    update();
    return;
  }
  // Releases without a preceding left press on this button are passed on untouched.
  if (e->button() != Qt::LeftButton || !isEnabled() || !isVisible() || !pressed_) {
    QWidget::mouseReleaseEvent(e);
    return;
  }
  pressed_ = false;
  bool inside = rect().contains(e->position().toPoint());
  // An up grouped button goes down and releases the others; a down one goes up only with
  // AllowAllUp.
  if (inside && group_index_ != 0) {
    if (!down_) {
      ReleaseGroup();
      down_ = true;
    } else if (allow_all_up_) {
      down_ = false;
    }
  }
  if (inside) {
    mouse_inside_ = true;
    update();
    // A button with a drop-down menu raises no click; its menu is its action.
    if (!drop_down_menu_) Click();
  } else {
    mouse_inside_ = false;
    update();
  }
}

void TFlatButton::Click() {
  if (OnClick) OnClick();
}

// The caption's accelerator (Alt + letter) presses the button as a click
// would: shown pressed, then released inside.
void TFlatButton::UpdateShortcut() {
  // The old shortcut is deleted first; a caption without an "&" mnemonic leaves none.
  delete shortcut_;
  shortcut_ = nullptr;
  QString text = AnsiToQString(caption_);
  QKeySequence key = QKeySequence::mnemonic(text);
  if (key.isEmpty()) return;
  shortcut_ = new QShortcut(key, this);
  shortcut_->setContext(Qt::WindowShortcut);
  connect(shortcut_, &QShortcut::activated, this, &TFlatButton::PressByAccelerator);
}

void TFlatButton::PressByAccelerator() {
  if (!isEnabled() || !isVisible()) return;
  pressed_ = true;
  mouse_inside_ = true;
  repaint();
  // Pending events are processed so the pressed look is shown before the release is simulated.
  ProcessMessages();
  QPointF centre(width() / 2.0, height() / 2.0);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // A synthetic release at the centre reuses the mouse path: group toggling and Click run as for a
  // real click.
  mouseReleaseEvent(&release);
  // The release set mouse_inside_; it is reset from where the cursor really is.
  mouse_inside_ = CursorInside();
  update();
}
