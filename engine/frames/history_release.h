// Freeing a frameset that a history held: the frame viewer's framesets and a
// frame's nested ones stay while one of their history entries holds them,
// and go once neither the history nor the window shows them.
#pragma once

#include "engine/base/history_list.h"

// Hides SET and frees it once control is back in the event loop (it may
// hold the viewer whose link is being followed), unless it is the SHOWN one
// or the member HELD of an entry of HISTORY still names it.
template <class Set, class Visit>
void ReleaseUnlessHeld(Set* set, const Set* shown, const THistoryList<Visit>& history, Set* Visit::*held) {
  if (!set || set == shown || history.Any([&](const Visit& v) { return v.*held == set; })) return;
  set->hide();
  set->deleteLater();
}
