#include "platform/gui/controls/url_label.h"

#include <algorithm>

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/canvas.h"
#include "platform/gui/screen.h"
#include "platform/gui/system_services.h"

namespace {
// The screen slot the label puts its hand cursor in.
constexpr int kHandSlot = 5;
}  // namespace

TUrlLabel::TUrlLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  SetCursorSlot(kHandSlot, HandCursor());
  SetControlCursor(this, kHandSlot);
  font_.OnChange = [this] { ApplyFont(); };
  font_.SetColor(0xFF0000);
  font_.SetStyle(fsUnderline);
  ApplyFont();
  popup_ = new QMenu(this);
  popup_->setObjectName("CopyMenu");
  QAction* copy = popup_->addAction("Copy");
  copy->setObjectName("Copy");
  connect(copy, &QAction::triggered, this, &TUrlLabel::CopyCaption);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(mapToGlobal(at)); });
}

// A colour change only repaints; a change of face or size refits the label.
void TUrlLabel::ApplyFont() {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ToQColor(font_.Color()));
  setPalette(p);
  const QFont& f = font_.ToQFont();
  if (f != font()) {
    setFont(f);
    FitText();
  }
}

void TUrlLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  setText(AnsiToQString(caption));
  FitText();
}

void TUrlLabel::SetAutoSize(bool on) {
  auto_size_ = on;
  FitText();
}

void TUrlLabel::FitText() {
  if (!auto_size_) return;
  resize(std::max(1, font_.TextWidth(caption_)), font_.Metrics().Height);
}

// The caption is drawn by the canvas, as the programs draw every caption
// of their own: one-bit glyphs fitted to the pixels, the same on screens of
// every depth (the canvas knows the surfaces that need a layer for them).
void TUrlLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TCanvas canvas(&painter);
  canvas.Font() = font_;
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  const QRect r = contentsRect();
  const int w = font_.TextWidth(caption_), h = font_.Metrics().Height;
  const Qt::Alignment a = alignment();
  int x = r.x(), y = r.y() + (r.height() - h) / 2;
  if (a & Qt::AlignRight) x = r.x() + r.width() - w;
  if (a & Qt::AlignHCenter) x = r.x() + (r.width() - w) / 2;
  if (a & Qt::AlignTop) y = r.y();
  if (a & Qt::AlignBottom) y = r.y() + r.height() - h;
  canvas.TextOut(x, y, caption_);
}

void TUrlLabel::Click() {
  if (OnClick) OnClick();
  const std::string& target = !Trim(url_).empty() ? url_ : caption_;
  if (!Trim(target).empty()) SystemServices().ShellOpen(target);
}

void TUrlLabel::CopyCaption() { SetClipboardText(caption_); }

void TUrlLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    saved_color_ = font_.Color();
    font_.SetColor(active_color_);
    left_down_ = true;
  }
  QLabel::mousePressEvent(e);
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && left_down_) {
    left_down_ = false;
    bool inside = rect().contains(e->position().toPoint());
    font_.SetColor(saved_color_);
    QLabel::mouseReleaseEvent(e);
    if (inside) Click();
    return;
  }
  QLabel::mouseReleaseEvent(e);
}
