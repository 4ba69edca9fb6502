// The page commands as a reader meets them: the find dialog's choices, the
// copy of a long selection and the menus' shortcuts.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>

#include "engine/frames/frame_viewer.h"
#include "engine/view/doc_viewer.h"
#include "platform/gui/find_dialog.h"
#include "tests/viewer/app/form1_fixture.h"

namespace {

using PageCommandsTest = Form1Test;

// Find searches down only: the dialog shows neither the whole-word box nor
// the direction, and they cannot be set.
TEST_F(PageCommandsTest, TheFindDialogOffersOnlyWhatTheSearchDoes) {
  auto f = Open(Publication("find.htz", {}, {{"\\pub\\index.htm", "<title>Find</title><p>Some words</p>"}}));
  f->Find1Click();
  const unsigned hidden = frHideWholeWord | frHideUpDown | frDisableWholeWord | frDisableUpDown;
  EXPECT_EQ(dialogs.find_initial.Options, frDown | hidden);
  // The real dialog, as the window shows it.
  SetDialogs(nullptr);
  f->Find1Click();
  TFindDialog* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TFindDialog*>(w); d && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  auto* whole_word = dialog->findChild<QCheckBox*>("WholeWord");
  auto* direction = dialog->findChild<QGroupBox*>("Direction");
  ASSERT_TRUE(whole_word && direction);
  EXPECT_FALSE(whole_word->isVisible());
  EXPECT_FALSE(whole_word->isEnabled());
  EXPECT_FALSE(direction->isVisible());
  EXPECT_FALSE(direction->isEnabled());
  EXPECT_EQ(dialog->Options().Options & (frWholeWord | frDown), unsigned(frDown));
  dialog->close();
  SetDialogs(&dialogs);
}

}  // namespace
