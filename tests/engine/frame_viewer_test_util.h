// The frame viewer on the off-screen platform with pages written to a
// temporary folder, and helpers that click links and look at frames.
#pragma once

#include <fstream>
#include <string>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "engine/document/section_list.h"
#include "engine/frames/frame_viewer.h"
#include "engine/frames/frameset.h"
#include "engine/view/paint_panel.h"
#include "tests/engine/text_point.h"
#include "tests/engine/event_host.h"
#include "tests/support/temp_dir.h"

class FrameViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeViewer(events); }
  // Makes the viewer anew, with Host as its host.
  void MakeViewer(TViewerHost& host) {
    delete viewer;
    viewer = new TFrameSetViewer(nullptr, host);
    viewer->resize(400, 400);
    viewer->show();
    (void)QTest::qWaitForWindowExposed(viewer);
    Settle();
  }
  void TearDown() override {
    delete viewer;
    Settle();
  }
  static void Settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Page(const std::string& title, const std::string& body = "") {
    return "<title>" + title + "</title><body><p>" + title + " text</p>" + body;
  }
  TFrameSet* Set() { return viewer->CurrentFrameSet(); }
  static bool Shows(TDocViewer* v, const std::string& text) {
    return v && v->Document().FindString(0, text, true) >= 0;
  }
  // Clicks the link whose text is Text in a frame's viewer.
  static void ClickText(TDocViewer* v, const std::string& text) {
    ASSERT_TRUE(ClickTextIn(v, text)) << text;
    Settle();
  }
  // A two-frame document: "nav" (links) on the left, "main" on the right.
  void LoadTwoFrames() {
    Write("p0.htm", Page("P0"));
    Write("p1.htm", Page("P1"));
    Write("p2.htm", Page("P2"));
    Write("top.htm", Page("Top page"));
    Write("nav.htm", Page("Nav",
                          "<p><a href=\"p1.htm\" target=\"main\">One</a></p>"
                          "<p><a href=\"p2.htm\" target=\"main\">Two</a></p>"
                          "<p><a href=\"top.htm\" target=\"_top\">Top</a></p>"
                          "<p><a href=\"p1.htm\" target=\"_parent\">Parent</a></p>"
                          "<p><a href=\"p2.htm\">Self</a></p>"
                          "<p><a href=\"x.htm\" target=\"elsewhere\">Away</a></p>"));
    frames = Write("frames.htm",
                   "<title>Two frames</title><frameset cols=\"40%,*\" border=4>"
                   "<frame src=\"nav.htm\" name=\"nav\"><frame src=\"p0.htm\" name=\"main\">"
                   "</frameset>");
    viewer->LoadFromFile(frames);
    Settle();
  }

  TestTempDir dir;
  TEventHost events;  // the viewer's host unless a test makes it with another
  TFrameSetViewer* viewer = nullptr;
  std::string frames;
};
