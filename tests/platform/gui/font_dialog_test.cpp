// The font dialog as the programs open it (Dialogs().ChooseFont): the name
// the font had stays unless another family is picked, and the colour can be
// chosen from its list.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "platform/gui/dialogs.h"
#include "platform/gui/font.h"

namespace {

// One dialog run: the font handed in, what the user does before OK, and the name, size and colour
// expected back.
struct Case {
  const char* what;
  TFont given;
  std::function<void(QDialog&)> act;  // what the user does before OK
  std::string name;                   // "" : the first family of the list
  int size;
  TColor color;
};

TFont MakeFont(const std::string& name, int size, TColor color) {
  TFont f;
  f.SetName(name);
  f.SetSize(size);
  f.SetColor(color);
  return f;
}

// Selects the FontColor entry by its shown text. A failed ASSERT here leaves only this helper, not
// the test.
void PickColor(QDialog& d, const char* name) {
  auto* box = d.findChild<QComboBox*>(QStringLiteral("FontColor"));
  ASSERT_NE(box, nullptr);
  int i = box->findText(QString::fromLatin1(name));
  ASSERT_GE(i, 0) << name;
  box->setCurrentIndex(i);
}

TEST(FontDialog, KeepsTheNameUnlessAnotherIsChosenAndBringsBackTheColour) {
  SetDialogs(nullptr);
  const Case cases[] = {
      {"OK without a change", MakeFont("Times New Roman", 12, clBlack), [](QDialog&) {}, "Times New Roman", 12,
       clBlack},
      {"a name installed nowhere", MakeFont("Garamond Old", 9, clNavy), [](QDialog&) {}, "Garamond Old", 9, clNavy},
      {"colour and size",
       MakeFont("Arial", 10, clBlack),
       [](QDialog& d) {
         PickColor(d, "Red");
         d.findChild<QComboBox*>(QStringLiteral("FontSize"))->setCurrentText(QStringLiteral("14"));
       },
       "Arial", 14, clRed},
      {"another family picked",
       MakeFont("Times New Roman", 12, clBlack),
       [](QDialog& d) {
         // Emits itemClicked directly rather than simulating a mouse click on the list.
         auto* list = d.findChild<QListWidget*>(QStringLiteral("FontNames"));
         ASSERT_GT(list->count(), 0);
         list->itemClicked(list->item(0));
       },
       "", 12, clBlack},
      {"the name emptied", MakeFont("Courier New", 11, clGreen),
       [](QDialog& d) { d.findChild<QLineEdit*>(QStringLiteral("FontName"))->clear(); }, "Courier New", 11,
       clGreen},
      {"a colour outside the list", MakeFont("Arial", 10, 0x123456), [](QDialog&) {}, "Arial", 10, 0x123456},
  };
  // Cases cover: OK alone keeps even an uninstalled name; an emptied name field keeps the old
  // name; a colour outside the list comes back unchanged. An empty expected name means the list's
  // first family.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string first_family;
    bool seen = false;
    // ChooseFont blocks in a modal loop, and this zero-delay timer runs inside that loop against
    // the active dialog. seen proves the dialog was actually reached, and first_family is recorded
    // before the action runs.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      seen = true;
      if (auto* list = d->findChild<QListWidget*>(QStringLiteral("FontNames")); list && list->count() > 0)
        first_family = list->item(0)->text().toStdString();
      c.act(*d);
      d->accept();
    });
    TFont font = c.given;
    ASSERT_TRUE(Dialogs().ChooseFont(font));
    ASSERT_TRUE(seen);
    EXPECT_EQ(font.Name(), c.name.empty() ? first_family : c.name);
    EXPECT_EQ(font.Size(), c.size);
    EXPECT_EQ(font.Color(), c.color);
  }
}

// Cancel changes nothing.
TEST(FontDialog, CancelLeavesTheFont) {
  SetDialogs(nullptr);
  // Picks a colour and then cancels. ChooseFont must return false and leave the font's name and
  // colour as they were.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    PickColor(*d, "Blue");
    d->reject();
  });
  TFont font = MakeFont("Times New Roman", 12, clBlack);
  EXPECT_FALSE(Dialogs().ChooseFont(font));
  EXPECT_EQ(font.Name(), "Times New Roman");
  EXPECT_EQ(font.Color(), clBlack);
}

}  // namespace
