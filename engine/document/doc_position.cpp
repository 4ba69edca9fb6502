/*
 * Converts between document Y and a position made of a section index and an offset, by adding up
 * each SectionHeight, in the same way TCell::FindSectionAtPosition does.
 */
#include "engine/document/doc_position.h"

#include "engine/document/section_list.h"

TDocPosition PositionAtY(const TSectionList& list, int y) {
  if (list.Count() == 0) return {};
  int top = 0, index = 0;
  // A negative Y is treated as 0. With heights 20 and 30, Y 35 gives section 1, offset 15.
  if (list.FindSectionAtPosition(y < 0 ? 0 : y, top, index)) return {index, (y < 0 ? 0 : y) - top};
  // Below the end: the last section, as far down as it goes.
  int last = list.Count() - 1;
  return {last, list.Items(last)->SectionHeight};
}

int YOfPosition(const TSectionList& list, const TDocPosition& position) {
  if (position.Section < 0 || position.Section >= list.Count()) return -1;
  int top = 0;
  // The reverse of PositionAtY: section 1, offset 15 over heights 20 and 30 gives back 35.
  for (int i = 0; i < position.Section; ++i) top += list.Items(i)->SectionHeight;
  return top + position.Offset;
}
