/*
 * Builds and drives a font dialog. The constructor lays the widgets out in a grid and wires each
 * control's change signal to UpdateSample, which fills a fresh TFont through ApplyTo and shows it
 * on the sample label. SetFont fills the controls from a font and keeps its name and size, which
 * ChosenName and ChosenSize fall back on when the name is blank or the size text is not a positive
 * number. The name edit and the family list follow each other: picking in the list writes the
 * name, and typing selects the matching family with the list's signals blocked so that what was
 * typed stays.
 */
#include "platform/gui/font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "platform/gui/ansi.h"
#include "platform/gui/color.h"

namespace {

// One entry of the colour box: the name it shows and the colour it keeps as item data.
struct TNamedColor {
  const char* name;
  TColor color;
};

// The sixteen basic colours, in the order the classic font dialog lists them.
const TNamedColor kColors[] = {
    {"Black", clBlack}, {"Maroon", clMaroon}, {"Green", clGreen},     {"Olive", clOlive},
    {"Navy", clNavy},   {"Purple", clPurple}, {"Teal", clTeal},       {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed},     {"Lime", clLime},       {"Yellow", clYellow},
    {"Blue", clBlue},   {"Fuchsia", clFuchsia}, {"Aqua", clAqua},     {"White", clWhite},
};

// The sizes offered in the size box; any whole number from 1 to 999 can also be typed.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The styles in list order: regular, italic, bold, bold italic.
const TFontStyles kStyles[] = {0u, fsItalic, fsBold, fsBold | fsItalic};
// Runs parallel to kStyles: entry i of the style box means kStyles[i].
const char* const kStyleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};

// A 24 by 12 pixel block of the colour framed in black, the icon of a colour entry.
QIcon Swatch(TColor color) {
  QPixmap pixmap(24, 12);
  pixmap.fill(ToQColor(color));
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.drawRect(0, 0, 23, 11);
  return QIcon(pixmap);
}

}  // namespace

TFontDialog::TFontDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FontDialog");
  setWindowTitle(QStringLiteral("Font"));

  name_ = new QLineEdit(this);
  name_->setObjectName("FontName");
  names_ = new QListWidget(this);
  names_->setObjectName("FontNames");
  // Only families installed on this machine are listed; the name edit may hold a name that is not
  // among them.
  names_->addItems(QFontDatabase::families());
  style_ = new QComboBox(this);
  style_->setObjectName("FontStyle");
  for (const char* s : kStyleNames) style_->addItem(QString::fromLatin1(s));
  size_ = new QComboBox(this);
  size_->setObjectName("FontSize");
  size_->setEditable(true);
  // The validator still lets the text be empty, in which case ChosenSize falls back to the given
  // size.
  size_->setValidator(new QIntValidator(1, 999, size_));
  for (int s : kSizes) size_->addItem(QString::number(s));

  auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
  strike_ = new QCheckBox(QStringLiteral("Stri&keout"), effects);
  strike_->setObjectName("StrikeOut");
  underline_ = new QCheckBox(QStringLiteral("&Underline"), effects);
  underline_->setObjectName("Underline");
  color_ = new QComboBox(effects);
  color_->setObjectName("FontColor");
  // The item data is the TColor itself, which ChosenColor and SelectColor read back with toInt.
  for (const TNamedColor& c : kColors) color_->addItem(Swatch(c.color), QString::fromLatin1(c.name), c.color);
  auto* color_label = new QLabel(QStringLiteral("&Color:"), effects);
  color_label->setBuddy(color_);
  auto* el = new QVBoxLayout(effects);
  el->addWidget(strike_);
  el->addWidget(underline_);
  el->addWidget(color_label);
  el->addWidget(color_);
  el->addStretch();

  auto* sample_box = new QGroupBox(QStringLiteral("Sample"), this);
  sample_ = new QLabel(QStringLiteral("AaBbYyZz"), sample_box);
  sample_->setObjectName("Sample");
  sample_->setAlignment(Qt::AlignCenter);
  // A fixed box: a large size is clipped, not a reason for the dialog to grow.
  sample_->setFixedSize(200, 64);
  auto* sl = new QVBoxLayout(sample_box);
  sl->addWidget(sample_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  // Each label gets a buddy, so its & mnemonic moves the focus to that control.
  auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setBuddy(buddy);
    return l;
  };
  grid->addWidget(label("&Font:", name_), 0, 0);
  grid->addWidget(label("Font st&yle:", style_), 0, 1);
  grid->addWidget(label("&Size:", size_), 0, 2);
  grid->addWidget(name_, 1, 0);
  grid->addWidget(style_, 1, 1);
  grid->addWidget(size_, 1, 2);
  // The family list spans rows 2 and 3, beside the effects box and the sample box.
  grid->addWidget(names_, 2, 0, 2, 1);
  grid->addWidget(effects, 2, 1, 1, 2);
  grid->addWidget(sample_box, 3, 1, 1, 2);
  grid->addWidget(buttons, 4, 0, 1, 3);
  grid->setColumnStretch(0, 1);

  // Picking a family in the list names it; typing a name selects the family
  // of that name in the list without touching what was typed.
  connect(names_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { name_->setText(item->text()); });
  connect(names_, &QListWidget::currentTextChanged, this, [this](const QString& family) {
    // Only while the list has the focus, that is while the user moves through it with the keys; an
    // item selected from NameTyped must not overwrite the typed name.
    if (names_->hasFocus() && !family.isEmpty()) name_->setText(family);
  });
  // textEdited comes only from the user's typing, not from setText, so a name written from the
  // list does not search the list again.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { NameTyped(text); });
  // textChanged comes from typing and from setText alike, so every way a name arrives refreshes
  // the sample.
  connect(name_, &QLineEdit::textChanged, this, [this] { UpdateSample(); });
  connect(style_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
  connect(size_, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
  connect(strike_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
  connect(underline_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
  connect(color_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
}

void TFontDialog::NameTyped(const QString& text) {
  // A case-insensitive match of the whole trimmed text: " arial " finds the listed "Arial".
  QList<QListWidgetItem*> found = names_->findItems(text.trimmed(), Qt::MatchFixedString);
  if (found.isEmpty()) {
    // With no match, no family shows as selected, so the list never suggests a family the name
    // does not have.
    names_->clearSelection();
    return;
  }
  // Blocks currentTextChanged while the current item moves, so "arial" as typed is not replaced by
  // the list's "Arial".
  QSignalBlocker block(names_);
  names_->setCurrentItem(found.first());
  names_->scrollToItem(found.first());
}

void TFontDialog::SetFont(const TFont& font) {
  given_name_ = font.Name();
  given_size_ = font.Size();
  name_->setText(AnsiToQString(given_name_));
  // Selects the family of the given name in the list, as typing it would.
  NameTyped(name_->text());
  size_->setCurrentText(QString::number(given_size_));
  // Underline and strike-out go to the check boxes; the two remaining bits give one of four
  // values, all of them in kStyles, so exactly one entry is picked.
  TFontStyles style = font.Style() & (fsBold | fsItalic);
  for (int i = 0; i < 4; ++i)
    if (kStyles[i] == style) style_->setCurrentIndex(i);
  strike_->setChecked(font.Style() & fsStrikeOut);
  underline_->setChecked(font.Style() & fsUnderline);
  SelectColor(font.Color());
  UpdateSample();
}

void TFontDialog::SelectColor(TColor color) {
  TColor plain = ColorToRGB(color);
  // A Custom entry left by an earlier call is removed first, so the box has at most one.
  int custom = color_->findText(QStringLiteral("Custom"));
  if (custom >= 0) color_->removeItem(custom);
  for (int i = 0; i < color_->count(); ++i) {
    if (color_->itemData(i).toInt() == plain) {
      color_->setCurrentIndex(i);
      return;
    }
  }
  // A colour outside the list is appended as Custom with its own swatch and selected.
  color_->addItem(Swatch(plain), QStringLiteral("Custom"), plain);
  color_->setCurrentIndex(color_->count() - 1);
}

std::string TFontDialog::ChosenName() const {
  std::string name = QStringToAnsi(name_->text().trimmed());
  // A name that is blank after trimming keeps the given one.
  return name.empty() ? given_name_ : name;
}

int TFontDialog::ChosenSize() const {
  bool ok = false;
  int size = size_->currentText().trimmed().toInt(&ok);
  // "12" gives 12, while "0" or an empty text gives the given size.
  return ok && size > 0 ? size : given_size_;
}

TFontStyles TFontDialog::ChosenStyle() const {
  int i = style_->currentIndex();
  // An index outside the four entries (-1 for no selection) counts as regular.
  TFontStyles style = i >= 0 && i < 4 ? kStyles[i] : 0u;
  if (strike_->isChecked()) style |= fsStrikeOut;
  if (underline_->isChecked()) style |= fsUnderline;
  return style;
}

TColor TFontDialog::ChosenColor() const { return static_cast<TColor>(color_->currentData().toInt()); }

void TFontDialog::ApplyTo(TFont& font) const {
  font.SetName(ChosenName());
  font.SetSize(ChosenSize());
  font.SetStyle(ChosenStyle());
  font.SetColor(ChosenColor());
}

void TFontDialog::UpdateSample() {
  // A new TFont each time, so the sample shows only what the dialog holds.
  TFont font;
  ApplyTo(font);
  // The label draws its own text, so it takes the widget font, which is antialiased on a 16-bit
  // screen.
  QFont shown = font.ToWidgetFont();
  sample_->setFont(shown);
  QPalette palette = sample_->palette();
  // The label draws its text in the WindowText role, so the chosen colour goes there.
  palette.setColor(QPalette::WindowText, ToQColor(font.Color()));
  sample_->setPalette(palette);
}
