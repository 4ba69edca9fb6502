// The windows of a program that belong to another of its windows (tool
// windows, dialogs) go with it: they are not minimised on their own, and a
// window opened for the user takes the keyboard.
#pragma once

class QWidget;

// Some window managers give every title bar a minimise button whatever a
// window asks for, and minimising a window that belongs to another
// minimises that one and all of its windows with it: the whole program
// would be gone, with no way back without a task bar. Once this is called,
// a minimising that starts while such a window is the active one (of that
// window, or of a window it belongs to) is undone at once; minimising the
// program's main window from the main window still takes them all. A
// window shown by ShowWithKeyboard counts as the active one from then on,
// until the window manager has made a window active. Calls after the first
// change nothing.
void KeepOwnedWindowsWithTheirProgram();

// Shows Window, a window opened for the user, in front of the program's
// other windows with the keyboard. Window managers may leave a new tool
// window without the focus: keys would still go to the window it was
// opened from, and Escape would not close it.
void ShowWithKeyboard(QWidget* window);
// The same each time Window is shown, however it is shown.
void TakeKeyboardWhenShown(QWidget* window);
