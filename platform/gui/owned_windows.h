// The windows of a program that belong to another of its windows (tool
// windows, dialogs) go with it: they are not minimised on their own.
#pragma once

// Some window managers give every title bar a minimise button whatever a
// window asks for, and minimising a window that belongs to another
// minimises that one and all of its windows with it: the whole program
// would be gone, with no way back without a task bar. Once this is called,
// a minimising that starts while such a window is the active one (of that
// window, or of a window it belongs to) is undone at once; minimising the
// program's main window from the main window still takes them all. Calls
// after the first change nothing.
void KeepOwnedWindowsWithTheirProgram();
