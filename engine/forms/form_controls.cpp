/*
 * Builds the Qt widgets behind HTML form controls and drives them. MakeFormControl picks a
 * subclass from the tag and TYPE and registers it with the form and the document; SetControl parks
 * the widget hidden and off the page until ShowAt moves and shows it during a paint. Reset
 * restores the page's initial state. GetSubmission is asked with rising indexes until it returns
 * false, and each true gives one NAME=VALUE line. DrawControl paints a still picture through a
 * CanvasState that restores the canvas when it goes out of scope.
 */
#include "engine/forms/form_controls.h"

#include <algorithm>

#include <QCheckBox>
#include <QFontMetrics>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>

#include "engine/base/engine_utils.h"
#include "engine/document/cell.h"
#include "engine/document/draw_utils.h"
#include "engine/document/section_list.h"
#include "engine/forms/html_form.h"
#include "engine/markup/attributes.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/canvas.h"

namespace {

// Password fields hide their letters behind "*", on screen and so in the
// printed picture of the field (which draws the field's display text).
class TPasswordStyle : public QProxyStyle {
 public:
  // Only the password-character hint is changed, returned as the int '*'; every other hint falls
  // through to the base style.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// One style for every password field of the process, freed with the
// application.
QStyle* PasswordStyle() {
  // A QPointer, so that once the application deletes the style with its children the next call
  // sees null and makes a new one.
  static QPointer<TPasswordStyle> style;
  if (!style) {
    style = new TPasswordStyle;
    style->setParent(QApplication::instance());
  }
  return style;
}

// The vertical position for widgets not yet placed; together with hide() it keeps them out of view
// until ShowAt.
constexpr int kOffPage = -400;

// Returns the attribute's Name text, or an empty string when the attribute is absent, so a missing
// VALUE or NAME reads as empty.
std::string AttrText(const TAttributeList& attributes, AttrCode code) {
  TAttribute* a = attributes.Find(code);
  return a ? a->Name : std::string();
}

// Restores the canvas pen, brush and font when a picture is done.
class CanvasState {
 public:
  explicit CanvasState(TCanvas& canvas)
      : canvas_(canvas),
        pen_(canvas.Pen()),
        brush_(canvas.Brush()),
        font_(canvas.Font()),
        align_(canvas.TextAlign()) {}
  // Restoring in the destructor means every early return in a DrawControl still leaves the canvas
  // as it was found.
  ~CanvasState() {
    canvas_.SetTextAlign(align_);
    canvas_.Pen() = pen_;
    canvas_.Brush() = brush_;
    canvas_.Font() = font_;
  }
  CanvasState(const CanvasState&) = delete;
  CanvasState& operator=(const CanvasState&) = delete;

 private:
  TCanvas& canvas_;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  unsigned align_;
};

TFont WidgetFont(const QWidget* w) {
  TFont f;
  QFont q = w->font();
  f.SetName(q.family().toStdString());
  // Qt reports -1 for a font sized in pixels, and 9 points is used in that case.
  f.SetSize(q.pointSize() > 0 ? q.pointSize() : 9);
  return f;
}

}  // namespace

// ------------------------------------------------------------------ base

TFormControlObj::TFormControlObj(TSectionList* master, ThtmlForm* form,
                                 const TAttributeList& attributes)
    : MasterList(master), MyForm(form) {
  Value = AttrText(attributes, AttrCode::Value);
  Name = AttrText(attributes, AttrCode::Name);
}

// Deletes through the guard: if the window already destroyed the widget as its child, data() is
// null and the delete does nothing.
TFormControlObj::~TFormControlObj() { delete control_.data(); }

void TFormControlObj::SetControl(QWidget* control) {
  // PPanel becomes the parent only when it really is a QWidget; otherwise the widget stays without
  // a parent and ShowAt never shows it.
  auto* window = dynamic_cast<QWidget*>(MasterList ? MasterList->PPanel : nullptr);
  if (window) control->setParent(window);
  control->move(0, kOffPage);
  control->hide();
  control_ = control;
}

TFont TFormControlObj::ControlFont() const {
  TFont f;
  // Without a document list the font falls back to Courier New; the size is always 10 points.
  f.SetName(MasterList ? MasterList->PreFontName : std::string("Courier New"));
  f.SetSize(10);
  return f;
}

// Returning false at index 0 means the base control adds no lines to a submission.
bool TFormControlObj::GetSubmission(int, std::string&) { return false; }

// Sizes are read from the widget, so they follow any resize made by SizeFromFont; a control
// without a widget measures 0.
int TFormControlObj::Width() const {
  QWidget* w = GetControl();
  return w ? w->width() : 0;
}

int TFormControlObj::Height() const {
  QWidget* w = GetControl();
  return w ? w->height() : 0;
}

void TFormControlObj::HideWindowControl() {
  if (QWidget* w = GetControl()) w->hide();
}

void TFormControlObj::ShowAt(int x, int y, TColor) {
  ShowIt = true;
  QWidget* w = GetControl();
  if (!w) return;
  // Moves and shows the widget only when that is needed, so repeated paints make no redundant
  // calls.
  if (w->pos() != QPoint(x, y)) w->move(x, y);
  // A widget without a parent would become a top-level window, so it is shown only when it has a
  // parent.
  if (w->parentWidget() && w->isHidden()) w->show();
}

// Nothing happens when the document has no ObjectClick; the handler gets the owner, this control
// and the ONCLICK text.
void TFormControlObj::RaiseObjectClick(const std::string& on_click) {
  if (MasterList && MasterList->ObjectClick) MasterList->ObjectClick(MasterList->TheOwner, this, on_click);
}

void TFormControlObj::DrawBox(TCanvas& canvas, int x, int y, bool raised) const {
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  // The box spans the widget's current size at X, Y; raised picks which frame FormControlRect
  // draws.
  FormControlRect(canvas, TRect{x, y, x + Width(), y + Height()}, raised);
}

// ------------------------------------------------------- hidden and image

bool THiddenFormControlObj::GetSubmission(int index, std::string& s) {
  // A hidden input gives exactly one line, NAME=VALUE, at index 0.
  if (index != 0) return false;
  s = Name + "=" + Value;
  return true;
}

// This only records where the mouse went down; ImageClick commits the point, so a press without a
// click leaves the submitted point unchanged.
void TImageFormControlObj::SetClickPoint(int x, int y) {
  XPending = x;
  YPending = y;
}

void TImageFormControlObj::ImageClick() {
  // The point is committed before the submission starts so that GetSubmission sees it; the empty
  // argument adds no button pair.
  XPos = XPending;
  YPos = YPending;
  MyForm->SubmitTheForm(std::string());
}

bool TImageFormControlObj::GetSubmission(int index, std::string& s) {
  // Gives two lines, x then y, and none when no click is pending (XPos -1). With NAME "map" and a
  // click at 10,20, index 0 gives map.x=10 and index 1 gives map.y=20 and clears XPos.
  if (index > 1 || XPos < 0) return false;
  std::string prefix = Name.empty() ? std::string() : Name + ".";
  if (index == 0) {
    s = prefix + "x=" + std::to_string(XPos);
  } else {
    s = prefix + "y=" + std::to_string(YPos);
    XPos = -1;  // the click is used once
  }
  return true;
}

// ------------------------------------------------------------------ edit

TEditFormControlObj::TEditFormControlObj(TSectionList* master, ThtmlForm* form,
                                         const TAttributeList& attributes, const std::string& type)
    : TFormControlObj(master, form, attributes) {
  // A SIZE above 0 is capped at MaxSize (500); a missing or non-positive SIZE keeps 20.
  if (TAttribute* a = attributes.Find(AttrCode::Size); a && a->Value > 0)
    EditSize = std::min(a->Value, MaxSize);
  auto* edit = new QLineEdit;
  edit->setObjectName("TEdit");
  // This size is provisional; SizeFromFont later sets the width from the font.
  edit->resize(120, 20);
  edit->setFont(ControlFont().ToWidgetFont());
  // MaxChars stays 0 when MAXLENGTH is absent or not positive, and FitLimit then leaves the
  // widget's own limit alone.
  if (TAttribute* a = attributes.Find(AttrCode::MaxLength); a && a->Value > 0)
    MaxChars = std::min(a->Value, MaxLength);
  // MAXLENGTH limits what the reader types, never the page's own value:
  // the field's limit is the larger of the two, and follows the text down
  // as the reader shortens it.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& text) { FitLimit(text.size()); });
  // The field gets the shared asterisk style as well as Password echo, so displayText, which
  // DrawControl prints, shows asterisks.
  if (type == "password") {
    edit->setStyle(PasswordStyle());
    edit->setEchoMode(QLineEdit::Password);
  }
  QObject::connect(edit, &QLineEdit::returnPressed, edit, [this] { MyForm->EnterPressed(); });
  // SetControl must come before Reset, because Reset reaches the widget through control_ and
  // returns early without one.
  SetControl(edit);
  Reset();
}

QLineEdit* TEditFormControlObj::Edit() const { return static_cast<QLineEdit*>(control_.data()); }

// Example: with MAXLENGTH 5 and a value of 8 characters, the limit is 8; as the reader deletes
// down to 6 it falls to 6, and at 4 it is 5.
void TEditFormControlObj::FitLimit(int length) {
  QLineEdit* e = Edit();
  if (!e || MaxChars <= 0) return;
  int limit = std::max(MaxChars, length);
  if (e->maxLength() != limit) e->setMaxLength(limit);
}

void TEditFormControlObj::Reset() {
  QLineEdit* e = Edit();
  if (!e) return;
  QString text = AnsiToQStringWhole(Value);
  // The limit is fitted before setText, since QLineEdit truncates new text to its maxLength and a
  // smaller limit left from typing would cut the page's value.
  FitLimit(text.size());
  e->setText(text);
  // A value longer than the field shows its start, as the page wrote it.
  e->setCursorPosition(0);
}

bool TEditFormControlObj::GetSubmission(int index, std::string& s) {
  if (index != 0) return false;
  // Sends the live text converted back to the ANSI code page; the page's VALUE is used only when
  // the widget is gone.
  s = Name + "=" + (Edit() ? QStringToAnsi(Edit()->text()) : Value);
  return true;
}

void TEditFormControlObj::SizeFromFont(TCanvas&) {
  // The width is EditSize times the width of "A" in the control font, plus 5: with 20 and an
  // 8-pixel "A", 165 pixels. The height is left as it is.
  if (QLineEdit* e = Edit()) e->resize(ControlFont().TextWidth("A") * EditSize + 5, e->height());
}

void TEditFormControlObj::DrawControl(TCanvas& canvas, int x, int y) {
  CanvasState state(canvas);
  DrawBox(canvas, x, y, false);
  QLineEdit* e = Edit();
  if (!e) return;
  std::string text = QStringToAnsi(e->displayText());
  canvas.Font() = ControlFont();
  canvas.Font().SetColor(clBlack);
  canvas.SetTextAlign(taTop);
  int th = canvas.TextHeight("A");
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  // The text is clipped to the box inset by 4 and centred vertically: a 20-pixel box with 14-pixel
  // text starts 3 pixels below the top.
  canvas.TextRect(TRect{x + 4, y + 4, x + Width() - 4, y + Height() - 4}, x + 4,
                  y + (Height() - th) / 2, text);
}

// ---------------------------------------------------------------- button

TButtonFormControlObj::TButtonFormControlObj(TSectionList* master, ThtmlForm* form,
                                             const TAttributeList& attributes,
                                             const std::string& type)
    : TFormControlObj(master, form, attributes) {
  std::string caption;
  // TYPE picks Which and the default caption; a VALUE given by the page replaces the caption.
  if (type == "submit") {
    Which = 0;
    caption = "Submit";
  } else if (type == "reset") {
    Which = 1;
    caption = "Reset";
  } else {
    Which = 2;
    caption = "Button";
  }
  if (Value.empty()) Value = caption;
  OnClick = AttrText(attributes, AttrCode::OnClick);
  auto* button = new QPushButton(AnsiToQString(Value));
  button->setObjectName("TButton");
  button->setAutoDefault(false);
  button->resize(75, 25);
  // The click is handled from the event loop: what it starts (a reset, a
  // submission, the host's handler) may replace the document and with it
  // this very button.
  QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); },
                   Qt::QueuedConnection);
  SetControl(button);
}

void TButtonFormControlObj::Click() {
  // Taken before the host's handler runs, so that a deletion of the widget by that handler can be
  // noticed afterwards.
  QPointer<QWidget> alive = control_;
  RaiseObjectClick(OnClick);
  if (!alive) return;  // the handler replaced the document
  if (Which == 1) {
    MyForm->ResetControls();
  } else if (Which == 0) {
    // A named submit button adds its own NAME=VALUE to the submission and an unnamed one adds
    // nothing; Which 2 does nothing beyond the handler.
    MyForm->SubmitTheForm(Name.empty() ? std::string() : Name + "=" + Value);
  }
}

void TButtonFormControlObj::SizeFromFont(TCanvas&) {
  QWidget* b = GetControl();
  if (!b) return;
  TFont f = WidgetFont(b);
  // Uses the widget's own font, not the document's: the height is the line height plus 8 and the
  // width is the caption plus 20.
  int h = f.Metrics().Height + 8;
  b->resize(f.TextWidth(Value) + 20, h);
}

void TButtonFormControlObj::DrawControl(TCanvas& canvas, int x, int y) {
  CanvasState state(canvas);
  DrawBox(canvas, x, y, true);
  if (!GetControl()) return;
  canvas.Font() = WidgetFont(GetControl());
  canvas.Font().SetColor(clBlack);
  canvas.SetTextAlign(taTop);
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  int tw = canvas.TextWidth(Value), th = canvas.TextHeight(Value);
  // The caption is centred both ways: a 75-pixel button with 35-pixel text puts it 20 pixels in.
  canvas.TextRect(TRect{x + 2, y + 2, x + Width() - 2, y + Height() - 2}, x + (Width() - tw) / 2,
                  y + (Height() - th) / 2, Value);
}

// ------------------------------------------------------------- check box

TCheckBoxFormControlObj::TCheckBoxFormControlObj(TSectionList* master, ThtmlForm* form,
                                                 const TAttributeList& attributes)
    : TFormControlObj(master, form, attributes) {
  // A checkbox without VALUE submits NAME=On.
  if (Value.empty()) Value = "On";
  OnBaseline = true;
  // IsChecked keeps the page's CHECKED for Reset, while the widget holds the live state.
  IsChecked = attributes.Find(AttrCode::Checked) != nullptr;
  OnClick = AttrText(attributes, AttrCode::OnClick);
  auto* box = new QCheckBox;
  box->setObjectName("TCheckBox");
  box->resize(13, 13);
  box->setChecked(IsChecked);
  // Queued like the button's handler, so it runs from the event loop after the click has finished.
  QObject::connect(box, &QCheckBox::clicked, box, [this] { RaiseObjectClick(OnClick); },
                   Qt::QueuedConnection);
  SetControl(box);
}

QCheckBox* TCheckBoxFormControlObj::Box() const { return static_cast<QCheckBox*>(control_.data()); }

void TCheckBoxFormControlObj::Reset() {
  if (Box()) Box()->setChecked(IsChecked);
}

bool TCheckBoxFormControlObj::GetSubmission(int index, std::string& s) {
  if (index != 0) return false;
  // Returns true even when the box is unchecked, leaving S as it came in; each checkbox takes
  // exactly one index.
  if (Box() && Box()->isChecked()) s = Name + "=" + Value;
  return true;
}

void TCheckBoxFormControlObj::DrawControl(TCanvas& canvas, int x, int y) {
  CanvasState state(canvas);
  DrawBox(canvas, x, y, false);
  // The box is always drawn; the tick, two strokes centred vertically, only when the box is
  // checked.
  if (!Box() || !Box()->isChecked()) return;
  int middle = y + Height() / 2;
  canvas.Pen().SetColor(clBlack);
  canvas.Pen().SetWidth(2);
  canvas.Pen().SetStyle(TPenStyle::psSolid);
  canvas.Polyline({TPoint{x + 3, middle}, TPoint{x + 5, middle + 2}, TPoint{x + 9, middle - 2}});
}

// ---------------------------------------------------------- radio button

TRadioButtonFormControlObj::TRadioButtonFormControlObj(TSectionList* master, ThtmlForm* form,
                                                       const TAttributeList& attributes,
                                                       TCell* cell)
    : TFormControlObj(master, form, attributes), MyCell(cell) {
  OnBaseline = true;
  IsChecked = attributes.Find(AttrCode::Checked) != nullptr;
  OnClick = AttrText(attributes, AttrCode::OnClick);
  // The radio button sits on a panel whose Window colour, set in ShowAt, fills the space around
  // the round button.
  auto* panel = new QWidget;
  panel->setObjectName("TPanel");
  panel->resize(13, 14);
  panel->setAutoFillBackground(true);
  radio_ = new QRadioButton(panel);
  radio_->setObjectName("TRadioButton");
  radio_->setAutoExclusive(false);  // groups are by form and NAME
  radio_->setGeometry(0, 0, 13, 14);
  radio_->setChecked(IsChecked);
  // Not queued: Click sets the group at once and queues only the host's handler.
  QObject::connect(radio_, &QRadioButton::clicked, panel, [this] { Click(); });
  SetControl(panel);
}

void TRadioButtonFormControlObj::Click() {
  // Checks this button even when the click turned it off, since a non-exclusive checked radio
  // button is unchecked by a click.
  if (radio_) radio_->setChecked(true);
  if (!Name.empty()) {
    // Walks every control of the form; with an empty NAME no other button is touched.
    for (const auto& other : MyForm->ControlList) {
      auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(other.get());
      if (radio && radio != this && SameText(radio->Name, Name) && radio->radio_)
        radio->radio_->setChecked(false);
    }
  }
  QPointer<QWidget> alive = control_;
  // The host's handler runs from the event loop, after the group is set.
  QMetaObject::invokeMethod(
      control_.data(), [this, alive] { if (alive) RaiseObjectClick(OnClick); },
      Qt::QueuedConnection);
}

void TRadioButtonFormControlObj::Reset() {
  if (radio_) radio_->setChecked(IsChecked);
}

bool TRadioButtonFormControlObj::GetSubmission(int index, std::string& s) {
  if (index != 0) return false;
  if (radio_ && radio_->isChecked()) s = Name + "=" + Value;
  return true;
}

void TRadioButtonFormControlObj::ShowAt(int x, int y, TColor background) {
  if (QWidget* panel = GetControl()) {
    QPalette p = panel->palette();
    // The cell's background is used when the cell has one, else the colour given by the paint; the
    // palette is set only when the colour changes.
    QColor c = ToQColor(MyCell && MyCell->BkGnd ? MyCell->BkColor : background);
    if (p.color(QPalette::Window) != c) {
      p.setColor(QPalette::Window, c);
      panel->setPalette(p);
    }
  }
  TFormControlObj::ShowAt(x, y, background);
}

void TRadioButtonFormControlObj::DrawControl(TCanvas& canvas, int x, int y) {
  CanvasState state(canvas);
  canvas.Brush().SetColor(clWhite);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(TPenStyle::psSolid);
  canvas.Pen().SetColor(clBtnShadow);
  // A 14-pixel circle, white inside with a shadow-coloured edge; the black dot inside is drawn
  // only when the button is checked.
  canvas.Ellipse(x, y, x + 14, y + 14);
  // The lower right of the edge lighter, as a sunken circle is shaded.
  canvas.Pen().SetColor(clSilver);
  canvas.Polyline({TPoint{x + 12, y + 3}, TPoint{x + 13, y + 7}, TPoint{x + 12, y + 11},
                   TPoint{x + 10, y + 12}, TPoint{x + 7, y + 13}, TPoint{x + 3, y + 12}});
  if (!radio_ || !radio_->isChecked()) return;
  canvas.Pen().SetColor(clBlack);
  canvas.Brush().SetColor(clBlack);
  canvas.Ellipse(x + 5, y + 5, x + 9, y + 9);
}

// --------------------------------------------------------------- factory

TFormControlObj* MakeFormControl(TSectionList* master, ThtmlForm* form, Symbol symbol,
                                 const TAttributeList& attributes, TCell* cell) {
  TFormControlObj* control = nullptr;
  if (symbol == TagCode::Input) {
    // TYPE is cut to 20 characters and lowercased; anything unmatched, an empty TYPE included,
    // becomes an edit, and "password" gives a masked one.
    std::string type = LowerCase(AttrText(attributes, AttrCode::Type).substr(0, 20));
    if (type == "submit" || type == "reset" || type == "button")
      control = new TButtonFormControlObj(master, form, attributes, type);
    else if (type == "radio")
      control = new TRadioButtonFormControlObj(master, form, attributes, cell);
    else if (type == "checkbox")
      control = new TCheckBoxFormControlObj(master, form, attributes);
    else if (type == "hidden")
      control = new THiddenFormControlObj(master, form, attributes);
    else if (type == "image")
      control = new TImageFormControlObj(master, form, attributes);
    else
      control = new TEditFormControlObj(master, form, attributes, type);
  } else if (symbol == TagCode::TextArea) {
    control = new TTextAreaFormControlObj(master, form, attributes);
  } else if (symbol == TagCode::Select) {
    TAttribute* size = attributes.Find(AttrCode::Size);
    // MULTIPLE, or a SIZE above 1, gives a list box; otherwise the control is a drop-down list.
    if (attributes.Find(AttrCode::Multiple) || (size && size->Value > 1))
      control = new TListBoxFormControlObj(master, form, attributes);
    else
      control = new TComboFormControlObj(master, form, attributes);
  } else {
    // Any other tag makes no control and touches neither list.
    return nullptr;
  }
  // The form takes ownership; the document's list holds the same pointer.
  form->InsertControl(control);
  master->FormControlList.push_back(control);
  return control;
}
