// A viewer on the off-screen platform with pages written to a temporary
// folder, and helpers that find where a piece of text is drawn.
#pragma once

#include <fstream>
#include <string>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include "engine/view/doc_viewer.h"
#include "engine/view/paint_panel.h"
#include "engine/document/section_list.h"
#include "platform/core/paths.h"
#include "tests/engine/event_host.h"
#include "tests/support/temp_dir.h"

class DocViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeViewer(events); }
  // Makes the viewer anew, with Host as its host.
  void MakeViewer(TViewerHost& host) {
    delete viewer;
    viewer = new TDocViewer(nullptr, host);
    viewer->resize(320, 200);
    viewer->show();
    viewer->activateWindow();
    (void)QTest::qWaitForWindowExposed(viewer);
    QApplication::processEvents();
  }
  void TearDown() override {
    delete viewer;
    QApplication::processEvents();
  }

  // Writes a page and returns its Linux path.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A page of N numbered paragraphs, each "Para <i>", black on white.
  static std::string Paragraphs(int n, const std::string& extra = "") {
    std::string s = "<body bgcolor=\"#FFFFFF\" text=\"#000000\">" + extra;
    for (int i = 0; i < n; ++i) s += "<p>Para " + std::to_string(i) + "</p>";
    return s;
  }
  // Panel coordinates of the first character of Text (found from the
  // document start), a few pixels into it; false when it is not there.
  bool PointOf(const std::string& text, QPoint& p, int dx = 3) {
    TSectionList& doc = viewer->Document();
    int pos = doc.FindString(0, text, true);
    if (pos < 0) return false;
    return PointOfPosition(pos, p, dx);
  }
  bool PointOfPosition(int pos, QPoint& p, int dx = 0) {
    TBitmap scratch(1, 1);
    int x = 0, y = 0;
    if (!viewer->Document().CursorToXY(scratch.Canvas(), pos, x, y)) return false;
    p = QPoint(x + dx, y - viewer->Document().YOff + 8);
    return true;
  }
  // The panel as it paints now.
  QImage Shot() { return viewer->PaintPanel()->grab().toImage(); }
  static bool Dark(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 200; }
  // Whether any dark pixel lies in the rectangle.
  static bool AnyDark(const QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (img.rect().contains(x, y) && Dark(img.pixel(x, y))) return true;
    return false;
  }
  void Focus() {
    viewer->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  QWidget* Panel() { return viewer->PaintPanel(); }

  TestTempDir dir;
  TEventHost events;  // the viewer's host unless a test makes it with another
  TDocViewer* viewer = nullptr;
};
