// The connection messages and preferences dialogs.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "authoring/gui/small_dialogs.h"
#include "platform/gui/dialogs.h"

namespace {

TEST(ConnectionDialog, MemosTakeOneLineOfAtMost255Characters) {
  TConnectionDialog d;
  d.show();
  EXPECT_EQ(d.windowTitle(), " Internet Connection Messages");
  EXPECT_TRUE(d.BitBtn1->isDefault());
  TMessageMemo* memo = d.Mmenmail;
  memo->setFocus();
  QTest::keyClicks(memo, QString(254, 'a'));
  QTest::keyClicks(memo, "bc");  // the 256th character is refused
  EXPECT_EQ(memo->Text(), std::string(254, 'a') + "b");
  memo->SetText("");
  QTest::keyClicks(memo, "one");
  QTest::keyClick(memo, Qt::Key_Return);  // no line break
  QTest::keyClicks(memo, "two");
  EXPECT_EQ(memo->Text(), "onetwo");
  // Pasted or set text is made one line and cut.
  memo->SetText("first\nsecond");
  EXPECT_EQ(memo->Text(), "first second");
  memo->SetText(std::string(300, 'z'));
  EXPECT_EQ(memo->Text().size(), 255u);
  memo->SetText("");
  QApplication::clipboard()->setText("a\r\nb");
  memo->paste();
  EXPECT_EQ(memo->Text(), "a b");
  EXPECT_EQ(d.Mmenurl->Text(), "");
}

// Both dialogs have a dialog's fixed border: a window manager that draws
// a maximise button on every title bar cannot maximise them.
TEST(SmallDialogs, HaveAFixedSize) {
  TConnectionDialog connection;
  TPreferencesDialog preferences;
  for (QDialog* d : {static_cast<QDialog*>(&connection), static_cast<QDialog*>(&preferences)}) {
    d->show();
    EXPECT_EQ(d->minimumSize(), d->maximumSize()) << d->objectName().toStdString();
    EXPECT_EQ(d->size(), d->maximumSize()) << d->objectName().toStdString();
    // Its controls have the room they ask for.
    EXPECT_TRUE(d->size().expandedTo(d->minimumSizeHint()) == d->size()) << d->objectName().toStdString();
  }
}

TEST(PreferencesDialog, SelectKeepsTheChosenPathAsItIs) {
  TScriptedDialogs dialogs;
  TPreferencesDialog d;
  d.editor->setText("old");
  dialogs.file_answers.push_back("");  // cancelled: the edit keeps its text
  d.A->click();
  EXPECT_EQ(d.editor->text(), "old");
  dialogs.file_answers.push_back("/opt/Editors/HtmlEdit");
  d.A->click();
  EXPECT_EQ(d.editor->text(), "/opt/Editors/HtmlEdit");  // Linux paths keep their case
  dialogs.file_answers.push_back("/usr/bin/GIMP");
  d.B->click();
  EXPECT_EQ(d.bitmap->text(), "/usr/bin/GIMP");
  // The dialog starts in the folder of the program chosen before.
  dialogs.file_answers.push_back("");
  d.A->click();
  EXPECT_EQ(dialogs.file_dialogs.back().InitialDir, "/opt/Editors/");
  EXPECT_EQ(dialogs.file_dialogs.back().Filter, "Programs|*");
  EXPECT_EQ(d.filter->toolTip(), "Default type files: *.htm;*.gif;*.jpg;*.png;*.bmp;*.mid;*.wav");
  EXPECT_EQ(d.A->toolTip(), "Select your preferred HTML editor");
}

}  // namespace
