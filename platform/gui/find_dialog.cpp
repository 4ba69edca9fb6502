/*
 * A modeless find dialog built from Qt widgets: the constructor lays them out and wires the
 * buttons, SetOptions loads a TFindOptions into them, and Options reads one back at each Find
 * Next, which is handed to OnFind.
 */
#include "platform/gui/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/gui/ansi.h"

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FindDialog");
  setWindowTitle("Find");
  text_ = new QLineEdit(this);
  text_->setObjectName("FindText");
  whole_word_ = new QCheckBox("Match &whole word only", this);
  whole_word_->setObjectName("WholeWord");
  match_case_ = new QCheckBox("Match &case", this);
  match_case_->setObjectName("MatchCase");
  direction_ = new QGroupBox("Direction", this);
  direction_->setObjectName("Direction");
  up_ = new QRadioButton("&Up", direction_);
  down_ = new QRadioButton("&Down", direction_);
  // Down starts checked, so an untouched dialog reports frDown, as a default TFindOptions does.
  down_->setChecked(true);
  auto* dl = new QHBoxLayout(direction_);
  dl->addWidget(up_);
  dl->addWidget(down_);
  find_next_ = new QPushButton("&Find Next", this);
  find_next_->setObjectName("FindNext");
  find_next_->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Cancel");

  auto* grid = new QGridLayout(this);
  auto* label = new QLabel("Fi&nd what:", this);
  label->setBuddy(text_);
  grid->addWidget(label, 0, 0);
  grid->addWidget(text_, 0, 1, 1, 2);
  grid->addWidget(find_next_, 0, 3);
  grid->addWidget(whole_word_, 1, 0, 1, 2);
  grid->addWidget(direction_, 1, 2, 2, 1);
  grid->addWidget(cancel, 1, 3);
  grid->addWidget(match_case_, 2, 0, 1, 2);

  // Enabled only while the text is non-empty; setText in SetOptions also emits textChanged, so a
  // non-empty FindText enables it.
  find_next_->setEnabled(false);
  connect(text_, &QLineEdit::textChanged, this, [this](const QString& t) { find_next_->setEnabled(!t.isEmpty()); });
  connect(find_next_, &QPushButton::clicked, this, [this] {
    // With no OnFind set the click does nothing; Cancel never raises it.
    if (OnFind) OnFind(Options());
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

TFindOptions TFindDialog::Options() const {
  TFindOptions o;
  o.FindText = QStringToAnsi(text_->text());
  // Only the direction, whole-word and case bits come back: options 8|1 given to SetOptions read
  // back as 1, so the caller keeps any hide and disable bits itself.
  o.Options = (down_->isChecked() ? frDown : 0u) | (whole_word_->isChecked() ? frWholeWord : 0u) |
              (match_case_->isChecked() ? frMatchCase : 0u);
  return o;
}

void TFindDialog::SetOptions(const TFindOptions& o) {
  text_->setText(AnsiToQString(o.FindText));
  whole_word_->setChecked(o.Options & frWholeWord);
  match_case_->setChecked(o.Options & frMatchCase);
  (o.Options & frDown ? down_ : up_)->setChecked(true);
  whole_word_->setVisible(!(o.Options & frHideWholeWord));
  whole_word_->setEnabled(!(o.Options & frDisableWholeWord));
  direction_->setVisible(!(o.Options & frHideUpDown));
  direction_->setEnabled(!(o.Options & frDisableUpDown));
}
