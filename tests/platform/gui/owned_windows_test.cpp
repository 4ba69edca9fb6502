// Windows that belong to another window of their program: a window opened
// for the user takes the keyboard, and a minimise that reaches it (window
// managers minimise a window with the window it belongs to) is undone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "platform/gui/owned_windows.h"

namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A window manager that minimises a window minimises the window it
// belongs to first, then the window itself.
void MinimiseAsAGroup(QWidget& main, QWidget& owned) {
  for (QWidget* w : {&main, &owned}) w->setWindowState(w->windowState() | Qt::WindowMinimized);
  Settle();
}

// A tool window given the keyboard is the one the user works in from then
// on, even before the window manager has made it active: a minimise that
// comes first (a pager, a window manager's key) is undone, and the program
// stays on the screen. One that comes later, with the main window active,
// takes both.
TEST(OwnedWindows, AWindowGivenTheKeyboardIsNotMinimisedWithItsProgram) {
  KeepOwnedWindowsWithTheirProgram();
  for (const bool shown_by_itself : {false, true}) {
    SCOPED_TRACE(shown_by_itself ? "shown by itself" : "shown with the keyboard");
    QWidget main;
    main.setGeometry(0, 0, 800, 600);
    main.show();
    main.activateWindow();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), &main);
    QWidget tool(&main, Qt::Tool);
    tool.setGeometry(100, 100, 300, 200);
    if (shown_by_itself) {
      TakeKeyboardWhenShown(&tool);
      tool.show();
    } else {
      ShowWithKeyboard(&tool);
    }
    // The minimise reaches the program before the activation does.
    MinimiseAsAGroup(main, tool);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_FALSE(tool.isMinimized());
    EXPECT_EQ(QApplication::activeWindow(), &tool);

    main.activateWindow();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), &main);
    MinimiseAsAGroup(main, tool);
    EXPECT_TRUE(main.isMinimized());
    EXPECT_TRUE(tool.isMinimized());
  }
}

}  // namespace
