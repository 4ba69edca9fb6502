// Where the programs' windows lie: inside the available area of their
// screen (the screen less its panels and docks), the window manager's frame
// included, whatever the screen's size. A window that would be larger is
// made as large as the area allows, its smallest size too, so that its
// controls stand on the screen, squeezed rather than beyond its edge.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The client rectangle a window with the frame Frame gets for Wanted (in
// screen coordinates) in Area: its size cut to what the area holds with the
// frame around it, then moved the least that brings the frame inside.
QRect FitWithin(const QRect& wanted, const QMargins& frame, const QRect& area);

// Gives Window (a top-level widget) the client rectangle Wanted, or what
// FitWithin keeps of it on the screen under Wanted's centre. A Wanted
// smaller than the window's smallest size counts as that size. A window
// whose layout sets its smallest size is placed when it is shown: until
// its controls are, the layout does not know that size.
void PlaceWithinScreen(QWidget* window, const QRect& wanted);

// For a shown window the user may have placed (dragged partly off the
// screen, say) whose controls may now ask for more room: it stays where it
// is while any part of its frame lies on a screen, growing to its smallest
// size as far as its screen holds it; a window wholly off every screen is
// placed within the screen as PlaceWithinScreen does.
void KeepPlacedWithinReach(QWidget* window);

// When Window is first shown it is placed within its screen as it stands
// then, its place taken as where its frame's corner goes (for windows whose
// size and place are known only when shown: dialogs, which are centred over
// their parents then).
void PlaceWithinScreenWhenShown(QWidget* window);

// The frame the window manager puts around Window: its own once it has
// been shown with one, else that of a shown window of the program (its
// parent's first); none for a window without a frame, or when no window
// shows one yet.
QMargins WindowFrame(const QWidget* window);
