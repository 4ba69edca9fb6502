// The page preview: the status line while the mouse is over a link, and
// what a click does by the kind of link, with the recording services.
#include <sys/stat.h>

#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>

#include "authoring/core/string_table.h"
#include "authoring/gui/preview_form.h"
#include "authoring_gui_support.h"
#include "engine/document/section_list.h"
#include "engine/frames/frame_viewer.h"
#include "engine/view/paint_panel.h"
#include "platform/gui/canvas.h"
#include "tests/engine/text_point.h"

using namespace authgui;

namespace {

std::string S(int id) { return loadResString(id); }

class PreviewFormTest : public AuthoringGuiTest {
 protected:
  void SetUp() override {
    AuthoringGuiTest::SetUp();
    WriteFile(garden + "links.htm",
              "<title>Links</title><body><p><a href=\"sounds/birds.wav\">Birdsong</a></p>"
              "<p><a href=\"about.htm\">About us</a></p></body>");
    WriteFile(garden + "tool.exe", "#!/bin/sh\nexit 0\n");
    ::chmod((garden + "tool.exe").c_str(), 0755);
    WriteFile(garden + "win.exe", std::string("MZ") + std::string(100, '\0'));
    ::chmod((garden + "win.exe").c_str(), 0755);
    WriteFile(garden + "plain.exe", "data");
    WriteFile(root + "outside.exe", "#!/bin/sh\n");
    ::chmod((root + "outside.exe").c_str(), 0755);
    preview = new TPreviewForm(StoredGarden(), nullptr);
    preview->resize(435, 300);
    preview->show();
    (void)QTest::qWaitForWindowExposed(preview);
    preview->LoadFile(StoredGarden("links.htm"), 0);
    Settle();
  }
  void TearDown() override {
    delete preview;
    AuthoringGuiTest::TearDown();
  }
  std::string Status() const { return preview->status->text().toStdString(); }
  TPreviewForm* preview = nullptr;
};

TEST_F(PreviewFormTest, StatusWhileOverALink) {
  struct Case {
    const char* target;
    const char* url;
    const char* want;
  };
  const Case cases[] = {
      {"", "about.htm", "URL about.htm"},
      {"main", "pages/spring.htm", "URL pages/spring.htm Target main"},
      {"main", "", ""},  // the mouse left the link
      {"", "", ""},
  };
  for (const Case& c : cases) {
    preview->ViewerHotSpotTargetCovered(c.target, c.url);
    EXPECT_EQ(Status(), c.want) << c.url;
  }
}

TEST_F(PreviewFormTest, ClicksByKind) {
  const std::string g = garden;
  const std::string canon_tool = fs::canonical(garden + "tool.exe").string();
  struct Case {
    const char* url;
    bool handled;
    std::vector<std::string> log;
    std::vector<std::string> messages;
    std::vector<int> answers;
  };
  const std::vector<Case> cases = {
      {"http://example.org/a.htm", true, {}, {}, {}},  // a scheme: shown, not opened
      {"mailto:reader@example.org", true, {}, {}, {}},
      {"about.htm", false, {}, {}, {}},  // a page: the viewer follows it
      {"pages/spring.htm#top", false, {}, {}, {}},
      {"file:///nowhere/x.htm", false, {}, {}, {}},
      {"sounds/birds.wav", true, {"sound " + g + "sounds/birds.wav"}, {}, {}},
      {"sounds/BIRDS.WAV", true, {"sound " + g + "sounds/birds.wav"}, {}, {}},
      {"music/song.mid", true, {"open " + g + "music/song.mid"}, {}, {}},
      {"film.avi", true, {"open " + g + "film.avi"}, {}, {}},
      {"tool.exe one two", true, {}, {S(915) + StoredGarden("tool.exe")}, {mrNo}},
      {"tool.exe one  two",
       true,
       {"start " + canon_tool + " one|two"},
       {S(915) + StoredGarden("tool.exe")},
       {mrYes}},
      {"tool.exe?x=1", true, {"start " + canon_tool + " x=1"}, {}, {}},  // asked once
      // A tab separates arguments, as in the viewer.
      {"tool.exe one\ttwo", true, {"start " + canon_tool + " one|two"}, {}, {}},
      {"win.exe", true, {}, {S(914) + StoredGarden("win.exe")}, {}},
      {"plain.exe", true, {}, {S(916) + StoredGarden("plain.exe")}, {}},
      {"../outside.exe", true, {}, {S(916) + StoredPath(root + "outside.exe")}, {}},
  };
  for (const auto& c : cases) {
    services.log.clear();
    Messages();
    for (int a : c.answers) dialogs.message_answers.push_back(a);
    bool handled = !c.handled;
    preview->ViewerHotSpotTargetClick("", c.url, handled);
    EXPECT_EQ(handled, c.handled) << c.url;
    EXPECT_EQ(services.log, c.log) << c.url;
    EXPECT_EQ(Messages(), c.messages) << c.url;
    // Links that are shown, not acted on, leave their text in the status.
    bool shown = !c.handled || std::string(c.url).find(':') >= 2;
    if (shown && c.log.empty() && c.messages.empty()) {
      EXPECT_EQ(Status(), c.url);
    }
  }
}

// The programs the user agreed to start belong to the project: its other
// previews start them without asking, a new project asks again.
TEST_F(PreviewFormTest, ProgramsAreAgreedToPerProject) {
  const std::string canon_tool = fs::canonical(garden + "tool.exe").string();
  auto run_tool = [&](TPreviewForm* p) {
    bool handled = false;
    p->ViewerHotSpotTargetClick("", "tool.exe go", handled);
    EXPECT_TRUE(handled);
  };
  ASSERT_NE(NewGarden(), nullptr);
  Messages();
  services.log.clear();
  dialogs.message_answers.push_back(mrYes);
  run_tool(main->ShowPreview(StoredGarden("links.htm"), 0));
  EXPECT_EQ(Messages(), std::vector<std::string>{S(915) + StoredGarden("tool.exe")});
  run_tool(main->ShowPreview(StoredGarden("links.htm"), 0));
  EXPECT_TRUE(Messages().empty()) << "the project's other preview asked again";
  EXPECT_EQ(services.log,
            (std::vector<std::string>{"start " + canon_tool + " go", "start " + canon_tool + " go"}));
  // Another project, and a project started anew in the same window.
  ASSERT_NE(NewGarden(), nullptr);
  dialogs.message_answers.push_back(mrNo);
  run_tool(main->ShowPreview(StoredGarden("links.htm"), 0));
  EXPECT_EQ(Messages(), std::vector<std::string>{S(915) + StoredGarden("tool.exe")});
  dialogs.message_answers.push_back(mrYes);
  run_tool(main->ShowPreview(StoredGarden("links.htm"), 0));
  EXPECT_EQ(Messages().size(), 1u);
  main->Publication()->ResetToDefaults();
  dialogs.message_answers.push_back(mrNo);
  run_tool(main->ShowPreview(StoredGarden("links.htm"), 0));
  EXPECT_EQ(Messages().size(), 1u) << "a reset project asks again";
  EXPECT_EQ(services.log.size(), 3u);
}

// A real click on a sound link plays it and stays on the page; a click on
// a page link is followed by the viewer.
TEST_F(PreviewFormTest, ClicksThroughTheViewer) {
  auto click = [&](const std::string& text) {
    TDocViewer* v = preview->Viewer->CurrentFrameViewer();
    QPoint p;
    ASSERT_TRUE(TextPoint(v, text, p)) << text;
    QTest::mouseMove(v->PaintPanel(), p);
    Settle();
    EXPECT_EQ(Status().rfind("URL ", 0), 0u) << Status();
    QTest::mouseClick(v->PaintPanel(), Qt::LeftButton, {}, p);
    Settle();
  };
  click("Birdsong");
  EXPECT_EQ(services.log, std::vector<std::string>{"sound " + garden + "sounds/birds.wav"});
  EXPECT_EQ(preview->Viewer->CurrentFrameViewer()->CurrentFile(), StoredGarden("links.htm"));
  click("About us");
  EXPECT_EQ(preview->Viewer->CurrentFrameViewer()->CurrentFile(), StoredGarden("about.htm"));
}

TEST_F(PreviewFormTest, PicturesAndMissingFiles) {
  auto* image = new TPreviewForm(StoredGarden(), nullptr);
  LoadImageFile(*image->Viewer, StoredGarden("images/sun.gif"));
  EXPECT_EQ(image->Viewer->CurrentFrameViewer()->DocumentKind(), dkImage);
  LoadImageFile(*image->Viewer, StoredGarden("about.htm"));  // not a picture: nothing
  EXPECT_EQ(image->Viewer->CurrentFrameViewer()->CurrentFile(), StoredGarden("images/sun.gif"));
  EXPECT_THROW(image->LoadFile(StoredGarden("gone.htm"), 0), EInOutError);
  WriteFile(garden + "notes.txt", "Plain <b>text</b>\r\n");
  image->LoadFile(StoredGarden("notes.txt"), 2);
  EXPECT_EQ(image->Viewer->CurrentFrameViewer()->DocumentKind(), dkText);
  delete image;
  // Through the main window: the preview's caption is the file's name and
  // its folder; a file that vanished is reported.
  TPublicationForm* pub = NewGarden();
  pub->SelectItem(1);
  pub->ViewBtnClick();
  ASSERT_EQ(main->Previews().size(), 1u);
  EXPECT_EQ(main->Previews()[0]->windowTitle().toStdString(), "index.htm | " + garden);
  fs::remove(garden + "about.htm");
  for (int n = 1; n <= main->Project().Outline().Count(); ++n)
    if (main->Project().Outline().Text(n) == "about.htm") pub->SelectItem(n);
  Messages();
  pub->ViewBtnClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{S(1) + garden + "about.htm" + S(2)});
  EXPECT_EQ(main->Previews().size(), 1u);
  // A sound has no preview.
  for (int n = 1; n <= main->Project().Outline().Count(); ++n)
    if (main->Project().Outline().Text(n) == "birds.wav") pub->SelectItem(n);
  pub->ViewBtnClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{S(17)});
}

}  // namespace
