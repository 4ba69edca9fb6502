// List boxes, drop-down lists and text areas of HTML forms.
#include <algorithm>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>

#include "engine/document/draw_utils.h"
#include "engine/document/section_list.h"
#include "engine/forms/form_controls.h"
#include "engine/forms/html_form.h"
#include "engine/markup/attributes.h"
#include "platform/gui/ansi.h"
#include "platform/gui/canvas.h"

namespace {

// What a widget adds around its client area (frame, and scroll bars when
// they are always shown).
int FrameExtra(const QWidget* w) { return 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w); }

// Draws lines[first..] one under another from inside's top, each
// line_height apart (0: the font's height on the canvas), clipped to
// inside.
void DrawTextLines(TCanvas& canvas, const TFont& font, const TRect& inside,
                   const std::vector<std::string>& lines, int first, int count, int line_height = 0) {
  TPen pen = canvas.Pen();
  TBrush brush = canvas.Brush();
  TFont saved = canvas.Font();
  unsigned align = canvas.TextAlign();
  canvas.Font() = font;
  canvas.Font().SetColor(clBlack);
  canvas.SetTextAlign(taTop);
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  if (line_height <= 0) line_height = canvas.TextHeight("A");
  int n = static_cast<int>(lines.size());
  for (int i = 0; i < count && first + i < n; ++i) {
    int y = inside.Top + i * line_height;
    if (y >= inside.Bottom) break;
    canvas.TextRect(inside, inside.Left, y, lines[static_cast<size_t>(first + i)]);
  }
  canvas.Pen() = pen;
  canvas.Brush() = brush;
  canvas.Font() = saved;
  canvas.SetTextAlign(align);
}

}  // namespace

// -------------------------------------------------------------- list box

TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* master, ThtmlForm* form,
                                               const TAttributeList& attributes)
    : TListBoxFormControlObj(master, form, attributes, true) {}

TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* master, ThtmlForm* form,
                                               const TAttributeList& attributes, bool make_list)
    : TFormControlObj(master, form, attributes) {
  Multiple = attributes.Find(AttrCode::Multiple) != nullptr;
  if (TAttribute* a = attributes.Find(AttrCode::Size); a && a->Value > 0)
    LBSize = std::min(a->Value, MaxRows);
  if (!make_list) return;
  auto* list = new QListWidget;
  list->setObjectName("TListBox");
  list->setFont(ControlFont().ToWidgetFont());
  list->setSelectionMode(Multiple ? QAbstractItemView::ExtendedSelection
                                  : QAbstractItemView::SingleSelection);
  // The list is made wide enough for its longest option (SizeFromFont):
  // it never needs a horizontal bar.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->resize(100, 60);
  SetControl(list);
}

QListWidget* TListBoxFormControlObj::List() const { return static_cast<QListWidget*>(control_.data()); }

void TListBoxFormControlObj::AddOption(const std::string& text, const std::string* value,
                                       bool selected) {
  Texts.push_back(text);
  TOptionObj option;
  option.HasValue = value != nullptr;
  if (value) option.Value = *value;
  option.Selected = selected;
  Options.push_back(option);
  Longest = std::max(Longest, static_cast<int>(text.size()));
}

std::string TListBoxFormControlObj::OptionValue(int i) const {
  const TOptionObj& o = Options[static_cast<size_t>(i)];
  return o.HasValue ? o.Value : Texts[static_cast<size_t>(i)];
}

void TListBoxFormControlObj::Reset() {
  QListWidget* list = List();
  if (!list) return;
  list->clear();
  int last_selected = -1;
  for (size_t i = 0; i < Texts.size(); ++i) {
    list->addItem(AnsiToQString(Texts[i]));
    if (Options[i].Selected) last_selected = static_cast<int>(i);
  }
  if (Multiple) {
    for (int i = 0; i < list->count(); ++i)
      list->item(i)->setSelected(Options[static_cast<size_t>(i)].Selected);
    // The keyboard's place is the first option: a list of several choices
    // opens at its top, and a list scrolls to its current row when shown.
    if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  } else if (list->count() > 0) {
    list->setCurrentRow(std::max(last_selected, 0));
  }
  ShowFirstRows();
}

bool TListBoxFormControlObj::GetSubmission(int index, std::string& s) {
  QListWidget* list = List();
  if (!list || index >= list->count()) return false;
  bool chosen = Multiple ? list->item(index)->isSelected() : index == list->currentRow();
  if (chosen && index < static_cast<int>(Options.size())) s = Name + "=" + OptionValue(index);
  return true;
}

int TListBoxFormControlObj::Rows() const {
  return LBSize > 0 ? LBSize : std::max(1, std::min(8, static_cast<int>(Texts.size())));
}

void TListBoxFormControlObj::SizeFromFont(TCanvas&) {
  QListWidget* list = List();
  if (!list) return;
  int rows = Rows();
  TFont f = ControlFont();
  list->ensurePolished();  // item sizes as the list will draw them
  // The client area holds the rows as the list draws them (an item is a
  // little taller than the font) and the longest option beside the
  // vertical bar, so no row is cut and no horizontal bar is needed.
  int row_h = std::max(f.Metrics().Height, list->count() > 0 ? list->sizeHintForRow(0) : 0);
  int text_w = std::max(f.TextWidth("A") * Longest + 15, list->count() > 0 ? list->sizeHintForColumn(0) : 0);
  int bar_w = list->count() > rows ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
  int extra = FrameExtra(list);
  list->resize(text_w + bar_w + extra, row_h * rows + extra);
  ShowFirstRows();
}

void TListBoxFormControlObj::ShowFirstRows() {
  QListWidget* list = List();
  if (!list || list->count() == 0) return;
  // The top of the list, unless the one chosen option of a single-choice
  // list lies below the first rows: then that option at the top. A list of
  // several choices opens at its top, whatever is chosen.
  int current = list->currentRow();
  if (!Multiple && current >= Rows())
    list->scrollToItem(list->item(current), QAbstractItemView::PositionAtTop);
  else
    list->scrollToTop();
}

void TListBoxFormControlObj::DrawControl(TCanvas& canvas, int x, int y) {
  TBrush brush = canvas.Brush();
  DrawBox(canvas, x, y, false);
  canvas.Brush() = brush;
  QListWidget* list = List();
  if (!list) return;
  int rows = Rows();
  int top = 0;
  if (QListWidgetItem* item = list->itemAt(0, 0)) top = list->row(item);
  // The rows as the list shows them: inside its frame, each a row's share
  // of the client height, so the last one is as whole as the first (a
  // 4-pixel inset cut it).
  int frame = FrameExtra(list) / 2;
  int pitch = std::max(1, (Height() - 2 * frame) / rows);
  DrawTextLines(canvas, ControlFont(), TRect{x + 4, y + frame, x + Width() - 4, y + Height() - frame}, Texts,
                top, rows, pitch);
}

// -------------------------------------------------------- drop-down list

TComboFormControlObj::TComboFormControlObj(TSectionList* master, ThtmlForm* form,
                                           const TAttributeList& attributes)
    : TListBoxFormControlObj(master, form, attributes, false) {
  auto* combo = new QComboBox;
  combo->setObjectName("TComboBox");
  combo->setFont(ControlFont().ToWidgetFont());
  combo->setEditable(false);
  combo->resize(100, 22);
  SetControl(combo);
}

QComboBox* TComboFormControlObj::Combo() const { return static_cast<QComboBox*>(control_.data()); }

void TComboFormControlObj::Reset() {
  QComboBox* combo = Combo();
  if (!combo) return;
  combo->clear();
  int last_selected = -1;
  for (size_t i = 0; i < Texts.size(); ++i) {
    combo->addItem(AnsiToQString(Texts[i]));
    if (Options[i].Selected) last_selected = static_cast<int>(i);
  }
  if (combo->count() > 0) combo->setCurrentIndex(std::max(last_selected, 0));
}

bool TComboFormControlObj::GetSubmission(int index, std::string& s) {
  QComboBox* combo = Combo();
  if (!combo || index >= combo->count()) return false;
  if (index == combo->currentIndex() && index < static_cast<int>(Options.size()))
    s = Name + "=" + OptionValue(index);
  return true;
}

void TComboFormControlObj::SizeFromFont(TCanvas&) {
  QComboBox* combo = Combo();
  if (!combo) return;
  TFont f = ControlFont();
  int height = std::max(combo->sizeHint().height(), f.Metrics().Height + 8);
  combo->resize(f.TextWidth("A") * Longest + 30, height);
}

void TComboFormControlObj::DrawControl(TCanvas& canvas, int x, int y) {
  TBrush brush = canvas.Brush();
  DrawBox(canvas, x, y, false);
  canvas.Brush() = brush;
  QComboBox* combo = Combo();
  if (!combo || combo->currentIndex() < 0) return;
  DrawTextLines(canvas, ControlFont(), TRect{x + 4, y + 4, x + Width() - 4, y + Height() - 2},
                {QStringToAnsi(combo->currentText())}, 0, 1);
}

// ------------------------------------------------------------- text area

static_assert(TTextAreaFormControlObj::MaxTextBytes == 1 << 20, "the notice names the bound");
const char* const TTextAreaFormControlObj::ContentCutNotice =
    "[A text area of this page holds more than 1 MB: only its first 1 MB is kept.]";

TTextAreaFormControlObj::TTextAreaFormControlObj(TSectionList* master, ThtmlForm* form,
                                                 const TAttributeList& attributes)
    : TFormControlObj(master, form, attributes) {
  if (TAttribute* a = attributes.Find(AttrCode::Rows); a && a->Value > 0)
    Rows = std::min(a->Value, MaxRows);
  if (TAttribute* a = attributes.Find(AttrCode::Cols); a && a->Value > 0)
    Cols = std::min(a->Value, MaxSize);
  auto* memo = new QPlainTextEdit;
  memo->setObjectName("TMemo");
  memo->setFont(ControlFont().ToWidgetFont());
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab and Shift+Tab move between the form's fields, as in every other
  // field; the text gets no tab from the keyboard.
  memo->setTabChangesFocus(true);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->resize(200, 100);
  SetControl(memo);
}

QPlainTextEdit* TTextAreaFormControlObj::Memo() const {
  return static_cast<QPlainTextEdit*>(control_.data());
}

void TTextAreaFormControlObj::AddLine(const std::string& line) {
  // Lines beyond what any page needs are dropped rather than kept.
  if (TheText.size() < 100000) TheText.push_back(line);
}

void TTextAreaFormControlObj::Reset() {
  QPlainTextEdit* memo = Memo();
  if (!memo) return;
  QString text;
  for (size_t i = 0; i < TheText.size(); ++i) {
    if (i > 0) text += '\n';
    text += AnsiToQStringWhole(TheText[i]);
  }
  memo->setPlainText(text);
  memo->moveCursor(QTextCursor::Start);
}

std::vector<std::string> TTextAreaFormControlObj::Lines() const {
  std::vector<std::string> lines;
  QPlainTextEdit* memo = Memo();
  if (!memo) return lines;
  QString text = memo->toPlainText();
  if (text.isEmpty()) return lines;
  const QStringList pieces = text.split('\n');
  for (const QString& piece : pieces) lines.push_back(QStringToAnsi(piece));
  // A last line end starts no line of its own.
  if (text.endsWith('\n')) lines.pop_back();
  return lines;
}

bool TTextAreaFormControlObj::GetSubmission(int index, std::string& s) {
  // The lines are read once per submission, at its first line.
  if (index == 0) submitted_ = Lines();
  if (index >= static_cast<int>(submitted_.size())) return false;
  s = Name + "=" + submitted_[static_cast<size_t>(index)];
  return true;
}

void TTextAreaFormControlObj::SizeFromFont(TCanvas&) {
  QPlainTextEdit* memo = Memo();
  if (!memo) return;
  TFont f = ControlFont();
  int bar = memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo);
  int extra = FrameExtra(memo) + bar;
  memo->resize(f.TextWidth("A") * Cols + 5 + extra, f.Metrics().Height * Rows + 5 + extra);
}

void TTextAreaFormControlObj::DrawControl(TCanvas& canvas, int x, int y) {
  TBrush brush = canvas.Brush();
  DrawBox(canvas, x, y, false);
  canvas.Brush() = brush;
  DrawTextLines(canvas, ControlFont(), TRect{x + 4, y + 4, x + Width() - 4, y + Height() - 4},
                Lines(), 0, Rows);
}
