/*
 * Builds a one-paragraph message memo and the connection and preferences dialogs from code. The
 * memo limits its text in three places: keyPressEvent blocks typing at the limit,
 * insertFromMimeData flattens and trims pastes, and Enforce fixes whatever still gets through
 * after each change. The preferences dialog's Select buttons open the platform file dialog and
 * write the chosen program back into the matching edit.
 */
#include "authoring/gui/small_dialogs.h"

#include <algorithm>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "authoring/gui/authoring_paths.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/file_names.h"

namespace {

// The memo's text is edited and saved back: every character is shown, none cut.
QString Q(const std::string& s) { return AnsiToQStringWhole(s); }

// The object name is set so that each button can be found by name, as the dialogs' other widgets
// can.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

// ------------------------------------------------------------------ memo

TMessageMemo::TMessageMemo(QWidget* parent) : QPlainTextEdit(parent) {
  // Tab moves focus instead of inserting a tab character, so the memo behaves like a field of the
  // dialog.
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  connect(this, &QPlainTextEdit::textChanged, this, &TMessageMemo::Enforce);
}

std::string TMessageMemo::Text() const { return QStringToAnsi(toPlainText()); }

void TMessageMemo::SetText(const std::string& text) { setPlainText(Q(text)); }

void TMessageMemo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Ignoring the event passes Enter up to the dialog, whose default button then fires; the memo
    // never gets a line break from the keyboard.
    e->ignore();  // the dialog's default button
    return;
  }
  // Only printable input counts as typing, so Backspace, Delete and arrows still work when the
  // memo is full; with a selection, the typed character replaces it and the length does not grow.
  bool typing = !e->text().isEmpty() && e->text().at(0).isPrint();
  if (typing && toPlainText().size() >= MaxLength && !textCursor().hasSelection()) return;
  QPlainTextEdit::keyPressEvent(e);
}

void TMessageMemo::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  QString text = source->text();
  // CRLF pairs are replaced before single CR and LF, so a Windows line break becomes one space,
  // not two.
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // The selected text is replaced by the paste, so it frees room; e.g. 250 characters with 10
  // selected give 255 - 250 + 10 = 15, and a 20-character paste keeps its first 15.
  int room = MaxLength - static_cast<int>(toPlainText().size()) + static_cast<int>(textCursor().selectedText().size());
  if (room <= 0) return;
  insertPlainText(text.left(room));
}

// Whatever reaches the memo (typing, pasting, SetText) ends up one line of
// at most MaxLength characters.
void TMessageMemo::Enforce() {
  // setPlainText below fires textChanged again; this flag stops that nested call from running
  // Enforce twice.
  if (enforcing_) return;
  QString text = toPlainText();
  QString fixed = text;
  fixed.replace(QLatin1Char('\n'), QLatin1Char(' '));
  fixed.replace(QChar(QChar::ParagraphSeparator), QLatin1Char(' '));
  // Paragraph separators are what a QTextCursor reports for line breaks, so both kinds become
  // spaces before the length is cut to MaxLength.
  if (fixed.size() > MaxLength) fixed.truncate(MaxLength);
  // Returning when nothing changed keeps ordinary edits from resetting the text and moving the
  // cursor.
  if (fixed == text) return;
  enforcing_ = true;
  // The cursor is clamped to the new length; e.g. a cursor at 300 after SetText of 300 characters
  // ends at 255.
  int pos = std::min(textCursor().position(), static_cast<int>(fixed.size()));
  setPlainText(fixed);
  QTextCursor c = textCursor();
  c.setPosition(pos);
  setTextCursor(c);
  enforcing_ = false;
}

// ------------------------------------------------------------ connection

TConnectionDialog::TConnectionDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("connection");
  setWindowTitle(QStringLiteral(" Internet Connection Messages"));
  // Only the title, system menu and close button are asked for, so no minimise or maximise button
  // is offered.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* l1 = new QLabel(QStringLiteral("Message showed before opening E-Mail client"), this);
  l1->setObjectName("Label1");
  Mmenmail = new TMessageMemo(this);
  Mmenmail->setObjectName("Mmenmail");
  auto* l2 = new QLabel(QStringLiteral("Message showed before opening Internet Browser client"), this);
  l2->setObjectName("Label2");
  Mmenurl = new TMessageMemo(this);
  Mmenurl->setObjectName("Mmenurl");
  layout->addWidget(l1);
  layout->addWidget(Mmenmail);
  layout->addWidget(l2);
  layout->addWidget(Mmenurl);
  auto* buttons = new QHBoxLayout();
  BitBtn1 = Button(this, "BitBtn1", "OK");
  BitBtn2 = Button(this, "BitBtn2", "Cancel");
  // Being the default, OK receives the Enter that the memos ignore.
  BitBtn1->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // A dialog's border: its size is fixed, so that window managers offer no
  // maximising.
  setFixedSize(QSize(343, 204).expandedTo(minimumSizeHint()));
}

// ----------------------------------------------------------- preferences

TPreferencesDialog::TPreferencesDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FPRefer");
  setWindowTitle(QStringLiteral("Preferences"));
  auto* layout = new QVBoxLayout(this);
  // Builds one group box per setting; when no button pointer is passed there is no Select button,
  // and the hint goes on the edit as its tooltip.
  auto group = [this, layout](const char* caption, QLineEdit*& edit, const char* edit_name, QPushButton** button,
                              const char* button_name, const char* hint) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), this);
    auto* row = new QHBoxLayout(box);
    edit = new QLineEdit(box);
    edit->setObjectName(edit_name);
    row->addWidget(edit);
    if (button) {
      *button = Button(box, button_name, "Select");
      (*button)->setToolTip(QString::fromLatin1(hint));
      row->addWidget(*button);
    } else {
      edit->setToolTip(QString::fromLatin1(hint));
    }
    layout->addWidget(box);
  };
  group("HTML Editor:", editor, "editor", &A, "A", "Select your preferred HTML editor");
  group("Bitmap Editor:", bitmap, "bitmap", &B, "B", "Select your preferred bitmap editor");
  group("Filter files:", filter, "filter", nullptr, nullptr,
        "Default type files: *.htm;*.gif;*.jpg;*.png;*.bmp;*.mid;*.wav");
  auto* buttons = new QHBoxLayout();
  OK = Button(this, "OK", "OK");
  Cancel = Button(this, "Cancel", "Cancel");
  OK->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(OK);
  buttons->addWidget(Cancel);
  layout->addLayout(buttons);
  connect(OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A and B are only set by the group calls above, so these connections must come after them.
  connect(A, &QPushButton::clicked, this, &TPreferencesDialog::AClick);
  connect(B, &QPushButton::clicked, this, &TPreferencesDialog::BClick);
  // A dialog's border, as the connection dialog's.
  setFixedSize(QSize(420, 240).expandedTo(minimumSizeHint()));
}

void TPreferencesDialog::AClick() { ChooseProgram(editor); }
void TPreferencesDialog::BClick() { ChooseProgram(bitmap); }

void TPreferencesDialog::ChooseProgram(QLineEdit* into) {
  TFileDialogOptions o;
  o.Filter = "Programs|*";
  // The edit's text is turned into a file-system name; e.g. "/usr/bin/gedit" gives the start
  // folder "/usr/bin/", while a name without a slash falls back to DialogStartFolder.
  std::string current = FileSystemName(into->text());
  // In the folder of the program chosen before, else in the user's home
  // folder (never the folder the program runs in).
  o.InitialDir = current.find('/') != std::string::npos ? current.substr(0, current.find_last_of('/') + 1)
                                                        : DialogStartFolder({});
  // Held until the method returns, so it spans the OpenFile call.
  TDialogOwner owner(this);
  // On cancel the edit keeps its previous text.
  if (!Dialogs().OpenFile(o)) return;
  into->setText(ShownName(o.FileName));
}
