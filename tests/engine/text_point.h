// Test helper: where a text of a viewer's page stands on its paint panel,
// and a click there, as a reader hovers and clicks a link.
#pragma once

#include <string>

#include <QApplication>
#include <QPoint>
#include <QTest>

#include "engine/document/section_list.h"
#include "engine/view/doc_viewer.h"
#include "engine/view/paint_panel.h"
#include "platform/gui/bitmap.h"

// The panel point a few pixels into the first character of Text (found
// from the page's start); false when the page does not hold it.
inline bool TextPoint(TDocViewer* v, const std::string& text, QPoint& at) {
  if (!v) return false;
  const int pos = v->Document().FindString(0, text, true);
  if (pos < 0) return false;
  TBitmap scratch(1, 1);
  int x = 0, y = 0;
  if (!v->Document().CursorToXY(scratch.Canvas(), pos, x, y)) return false;
  at = QPoint(x + 3, y - v->Document().YOff + 8);
  return true;
}

// A left click there, its events handled; false when the text is not there.
inline bool ClickTextIn(TDocViewer* v, const std::string& text) {
  QPoint at;
  if (!TextPoint(v, text, at)) return false;
  QTest::mouseClick(v->PaintPanel(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
  return true;
}
