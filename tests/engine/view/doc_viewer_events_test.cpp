// The viewer control and its host's handlers: key events in the order the
// host expects, and handlers that raise, whose failures must end in the
// host's ActionFailed instead of crossing the window system's event loop.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/markup/viewer_host.h"
#include "platform/gui/messages.h"
#include "tests/engine/doc_viewer_test_util.h"

namespace {

// A host that records every ActionFailed message rather than failing the test; setting
// raise_on_scroll makes its HorizontalScroll override throw, because scrolling reaches the host
// through this virtual method rather than through an assignable handler.
struct FailureHost : TEventHost {
  std::vector<std::string> failures;
  bool raise_on_scroll = false;
  void ActionFailed(TObject*, const std::string& message) override { failures.push_back(message); }
  void HorizontalScroll(TObject*) override {
    if (raise_on_scroll) throw std::runtime_error("scroll handler broke");
  }
};

TEST_F(DocViewerTest, KeyDownPressAndUpReachTheHostInOrder) {
  Focus();
  std::vector<std::string> seen;
  // The modifier keys' own events are left out.
  auto named = [](int key) {
    return key == Qt::Key_B ? std::string("B") : key == Qt::Key_Down ? std::string("Down") : "";
  };
  // Only B and Down are recorded, so both the down and up handlers drop any other key through the
  // empty name.
  events.OnKeyDown = [&](TObject* s, int& key, TShiftState shift) {
    EXPECT_EQ(s, viewer);
    if (!named(key).empty()) seen.push_back("down " + named(key) + (shift & ssCtrl ? " ctrl" : ""));
  };
  events.OnKeyPress = [&](TObject* s, char& key) {
    EXPECT_EQ(s, viewer);
    seen.push_back(std::string("press ") + key);
  };
  events.OnKeyUp = [&](TObject* s, int& key, TShiftState) {
    EXPECT_EQ(s, viewer);
    if (!named(key).empty()) seen.push_back("up " + named(key));
  };
  // A plain 'b' gives down, press and up in that order; the press carries the character, while the
  // down and up carry the key name.
  QTest::keyClick(viewer, 'b');
  QTest::keyClick(viewer, Qt::Key_Down, Qt::ControlModifier);  // no character: no press
  EXPECT_EQ(seen, (std::vector<std::string>{"down B", "press b", "up B", "down Down ctrl", "up Down"}));
}

TEST_F(DocViewerTest, RaisingHostHandlersAreReportedNotThrown) {
  FailureHost host;
  MakeViewer(host);
  viewer->LoadFromFile(Write("wide.htm", "<body><pre>" + std::string(200, 'W') + "</pre>" +
                                             Paragraphs(40)));
  // A generic lambda taking any arguments, so the one thrower can be assigned to handlers with
  // different signatures.
  auto raise_std = [](auto&&...) { throw std::runtime_error("handler broke"); };
  struct Case {
    const char* what;
    std::function<void()> arm;
    std::function<void()> act;
  } cases[] = {
      {"form submission from its posted message",
       [&] { host.OnFormSubmit = raise_std; },
       [&] {
         TStringList fields;
         viewer->SubmitForm("prog", "answer.txt", fields);
         ProcessMessages();
       }},
      {"relayout from a resize", [&] { host.OnProcessing = raise_std; },
       [&] {
         viewer->resize(viewer->width() + 37, viewer->height());
         QApplication::processEvents();
       }},
      {"key handler", [&] { host.OnKeyDown = raise_std; },
       [&] { QTest::keyClick(viewer, Qt::Key_Down); }},
      {"focus entering", [&] { host.OnEnter = raise_std; },
       [&] {
         viewer->clearFocus();
         QApplication::processEvents();
         Focus();
       }},
      {"horizontal scrolling", [&] { host.raise_on_scroll = true; },
       [&] { viewer->HScrollBar()->setValue(30); }},
  };
  // Each case arms one handler, then acts; the act must not throw, and the first reported failure
  // must carry the thrown message, which contains "broke" in both throwers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Focus comes first in every case so the key case reaches the viewer after the focus case
    // cleared it.
    Focus();
    host.failures.clear();
    c.arm();
    EXPECT_NO_THROW(c.act());
    ASSERT_FALSE(host.failures.empty());
    EXPECT_NE(host.failures[0].find("broke"), std::string::npos) << host.failures[0];
    // Every handler is disarmed after each case so a later case's action cannot set off an earlier
    // thrower.
    host.OnFormSubmit = nullptr;
    host.OnProcessing = nullptr;
    host.OnKeyDown = nullptr;
    host.OnEnter = nullptr;
    host.raise_on_scroll = false;
    // The viewer is not left busy by a handler that raised.
    EXPECT_FALSE(viewer->Processing());
  }
  // The viewer is rebuilt on the fixture's events host before the local host goes out of scope.
  MakeViewer(events);
}

}  // namespace
