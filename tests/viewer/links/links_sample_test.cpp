// The links sample publication (samples/links, compiled by the build) in
// the viewer's main window, offscreen: every link of its page goes through
// the dispatcher with the recording services double, and what was opened,
// started, played, dialled or refused is checked; canary files outside the
// publication's folder stay untouched. Then real processes: the sample's
// program starts after a Yes and leaves its marker, one outside the folder
// is refused.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QDialog>
#include <gtest/gtest.h>

#include "engine/document/image_obj.h"
#include "engine/document/paragraph_section.h"
#include "engine/document/section_list.h"
#include "engine/frames/frame_viewer.h"
#include "engine/images/engine_startup.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/paths.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/screen.h"
#include "platform/gui/system_services.h"
#include "platform/gui/timer.h"
#include "tests/support/document_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/app/form1_fixture.h"
#include "viewer/app/main_form.h"
#include "viewer/app/viewer_pictures.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/links/link_dispatcher.h"
#include "viewer/links/zoom_window.h"
#include "viewer/media/background_sound.h"
#include "viewer/video/video_window.h"


namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// A player that plays nothing but says what it was asked.
class SoundLog : public ISoundOutput {
 public:
  explicit SoundLog(Lines& log) : log_(log) {}
  bool Open(const std::string& file) override {
    log_.push_back("open " + file);
    return true;
  }
  void Play() override { log_.push_back("play"); }
  void Close() override { log_.push_back("close"); }

 private:
  Lines& log_;
};

class NoVideo : public IVideoPlayback {
 public:
  bool Open(const std::string&, QWidget*) override { return true; }
  void Play() override {}
  void Stop() override {}
  void Close() override {}
  int64_t Length() const override { return 1000; }
  int64_t Position() const override { return 0; }
  void Seek(int64_t) override {}
};

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteScript(const std::string& path, const std::string& marker) {
  std::ofstream(path) << "#!/bin/sh\necho ran > '" << marker << "'\n";
  fs::permissions(path, fs::perms::owner_all);
}

class LinksSampleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartViewerOnce(); }
  void SetUp() override {
    const std::string compiled = LINKS_SAMPLE;  // compiled by the test links_sample_compile
    ASSERT_TRUE(fs::exists(compiled + "/links/links.htz")) << "run the test links_sample_compile first";
    // The publication's folder with its beside files, and around it canary
    // programs, a publication and a script a hostile link could reach.
    outside = dir.Path() + "/books";
    root = outside + "/links";
    fs::create_directories(outside);
    fs::copy(compiled + "/links", root, fs::copy_options::recursive);
    fs::copy_file(root + "/links.htz", root + "/garden.htz");
    fs::copy_file(root + "/links.htz", outside + "/garden.htz");
    WriteScript(outside + "/escape.bat", dir.Path() + "/escape-ran");
    WriteScript(dir.Path() + "/run.sh", dir.Path() + "/run-ran");
    root = fs::canonical(root).string();
    form = std::make_unique<TForm1>(dir.Path(), Lines{root + "/links.htz"});
    form->MakeVideoPlayer = [] { return std::make_unique<NoVideo>(); };
    form->UseSoundOutput(std::make_unique<SoundLog>(sounds));
    clock.Advance(1000);
    ASSERT_TRUE(form->PublicationOpen());
  }
  bool Click(const std::string& url, const std::string& target = "") {
    bool handled = false;
    form->ViewerHotSpotTargetClick(nullptr, target, url, handled);
    return handled;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : dialogs.calls)
      if (c.kind == "message") out.push_back(c.text);
    return out;
  }
  void ExpectCanariesUntouched() {
    EXPECT_FALSE(fs::exists(dir.Path() + "/escape-ran"));
    EXPECT_FALSE(fs::exists(dir.Path() + "/run-ran"));
  }

  TestTempDir dir{"fvlinks"};
  std::string outside, root;
  ManualTimerClock clock;
  TScriptedDialogs dialogs;
  Lines sounds;
  std::unique_ptr<TForm1> form;
};

TEST_F(LinksSampleTest, EveryLinkOfThePage) {
  TRecordingSystemServices services;
  struct Case {
    std::string url, target;
    std::vector<int> answers;
    bool handled;
    Lines log;       // what reached the system services
    Lines messages;  // what the reader was told or asked
  } cases[] = {
      {"http://example.org/", "", {}, true, {"open http://example.org/"}, {}},
      {"mailto:readers@example.org", "", {}, true, {"open mailto:readers@example.org"}, {}},
      // A mail program never gets a parameter that attaches a file.
      {"mailto:readers@example.org?subject=hi&attach=/home/me/.ssh/id_rsa&body=b", "", {}, true,
       {"open mailto:readers@example.org?subject=hi&body=b"}, {}},
      {"ftp://example.org/pub/file.txt", "", {}, true, {}, {}},
      {"second.htm", "", {}, false, {}, {}},
      {"report.doc#p2", "", {}, false, {}, {}},
      {"images/sun.gif", "", {}, false, {}, {}},
      // (The real services answer false here and the reader is told.)
      {"manual.hlp", "", {}, true, {"help " + root + "/manual.hlp contents"}, {}},
      {"55501232.tel", "", {mrNo}, true, {}, {TLinkMessages::DialQuestion("5550123", "COM2")}},
      {"55501232.tel", "", {mrYes, mrOk}, true,
       {"serial COM2", "serial-write ATDT5550123\r\n", "serial-write ATH\r\n"},
       {TLinkMessages::DialQuestion("5550123", "COM2"), loadLangString(108)}},
      // The line break never reaches the modem.
      {"555%0D%0AATH0%0D%0A01232.tel", "", {mrYes, mrOk}, true,
       {"serial COM2", "serial-write ATDT555T00123\r\n", "serial-write ATH\r\n"},
       {TLinkMessages::DialQuestion("555T00123", "COM2"), loadLangString(108)}},
      {"readme.txt", "", {}, true, {"open " + root + "/readme.txt"}, {}},
      {"launcher.desktop", "", {mrOk}, true, {}, {TLinkMessages::DocumentRefused("launcher.desktop")}},
      {"../../run.sh", "", {mrOk}, true, {}, {TLinkMessages::NotFound("..\\..\\run.sh")}},
      {"file:///etc/passwd", "", {mrOk}, true, {}, {TLinkMessages::NotFound("etc\\passwd")}},
      {"hello.bat reader", "", {mrNo}, true, {}, {"This publication wants to start its program hello.bat. Start it?"}},
      {"hello.bat reader", "", {mrYes}, true, {"start " + root + "/hello.bat reader"},
       {"This publication wants to start its program hello.bat. Start it?"}},
      // Asked once per program per run.
      {"hello.bat two words", "", {}, true, {"start " + root + "/hello.bat two|words"}, {}},
      {"../escape.bat", "", {mrOk}, true, {}, {TLinkMessages::NotAProgram("..\\escape.bat")}},
      {"setup.exe /s", "", {mrOk}, true, {}, {"The program setup.exe is a Windows program and cannot run here."}},
      {"../garden.htz", "", {mrOk}, true, {}, {TLinkMessages::NotFound("..\\garden.htz")}},
  };
  for (const Case& c : cases) {
    services.log.clear();
    dialogs.calls.clear();
    dialogs.message_answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(Click(c.url, c.target), c.handled) << c.url;
    EXPECT_EQ(services.log, c.log) << c.url;
    EXPECT_EQ(Messages(), c.messages) << c.url;
  }
  EXPECT_EQ(form->StatusText(), "ftp://example.org/pub/file.txt") << "set by the ftp link, kept since";
  EXPECT_EQ(form->Session().ArchiveFileName(), root + "/links.htz");
  ExpectCanariesUntouched();
  EXPECT_FALSE(fs::exists(root + "/hello.out")) << "the double started nothing";
}

// Documents beside the publication reach the desktop only when they are of
// a kind a reader looks at; those that would run with a Windows
// compatibility layer or a Java launcher installed are refused with the
// "not opened" message.
TEST_F(LinksSampleTest, OnlyDocumentsForLookingAtReachTheDesktop) {
  TRecordingSystemServices services;
  const std::string ole = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0');
  const std::pair<const char*, std::string> refused[] = {
      {"app.hta", "<html><hta:application id=x>"}, {"run.vbe", "#@~^AAAAAA=="},
      {"job.wsf", "<job><script language=\"JScript\">WScript.Echo(1)</script></job>"},
      {"run.jse", "#@~^AAAAAA=="},              {"patch.msp", ole},
      {"keys.reg", "Windows Registry Editor Version 5.00\r\n"},
      {"panel.cpl", std::string(64, '\0')},
      {"start.jnlp", "<?xml version=\"1.0\"?><jnlp codebase=\".\"></jnlp>"},
      {"link.url", "[InternetShortcut]\r\nURL=file:///bin/sh\r\n"},
      {"code.pyc", std::string("\x55\x0d\x0d\x0a", 4) + std::string(12, '\0')}};
  for (const auto& [name, bytes] : refused) {
    std::ofstream(root + "/" + name, std::ios::binary) << bytes;
    services.log.clear();
    dialogs.calls.clear();
    dialogs.message_answers = {mrOk};
    EXPECT_TRUE(Click(name)) << name;
    EXPECT_EQ(services.log, Lines{}) << name;
    EXPECT_EQ(Messages(), Lines{TLinkMessages::DocumentRefused(name)}) << name;
  }
  std::ofstream(root + "/letter.doc", std::ios::binary) << document_bytes::CompoundFile("WordDocument");
  std::ofstream(root + "/report.pdf", std::ios::binary) << "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n";
  for (const char* name : {"letter.doc", "report.pdf", "readme.txt"}) {
    services.log.clear();
    dialogs.calls.clear();
    EXPECT_TRUE(Click(name)) << name;
    EXPECT_EQ(services.log, Lines{"open " + root + "/" + name}) << name;
    EXPECT_TRUE(Messages().empty()) << name;
  }
}

TEST_F(LinksSampleTest, PopupVideoZoomAndAnotherPublication) {
  TRecordingSystemServices services;
  EXPECT_TRUE(Click("notes/tip.pop"));
  EXPECT_TRUE(form->popup->isVisibleTo(form.get()));
  EXPECT_EQ(form->popuptext->text().toStdString(), "notes\\tip");
  EXPECT_GE(form->popuptext->width(), 50);
  EXPECT_GE(form->popuptext->width(), form->popuptext->fontMetrics().horizontalAdvance("notes\\tip"))
      << "a long word widens the note rather than being cut";
  Click("second.htm");
  EXPECT_FALSE(form->popup->isVisibleTo(form.get())) << "the next click hides the note";

  EXPECT_TRUE(Click("video/seedling.avi 160 120 close"));
  std::vector<Tanima*> windows;
  for (QWidget* w : form->findChildren<QWidget*>("anima"))
    if (auto* a = dynamic_cast<Tanima*>(w)) windows.push_back(a);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->FileName(), root + "/video/seedling.avi");
  EXPECT_TRUE(windows[0]->CloseAtEnd());
  windows[0]->close();

  // The zoom window comes up modal on the picture's page; a key closes it.
  // Fitting the picture is the zoom window's own business, for its one
  // picture: the main window's pages are never fitted.
  std::string zoomed;
  std::string caption;
  bool fit_still_on = true;
  int pictures = 0;  // the zoom window's pictures that are no stand-in
  form->RunModal = [&](QDialog& d) {
    zoomed = d.objectName().toStdString();
    caption = d.windowTitle().toStdString();
    if (auto* visor = dynamic_cast<TFvisor*>(&d)) {
      fit_still_on = visor->ImageFitOn();
      for (const auto& section : visor->Viewer->Document())
        if (auto* s = dynamic_cast<TSection*>(section.get()))
          for (int i = 0; i < s->Images.Count(); ++i) pictures += !s->Images[i]->Substitute();
    }
  };
  EXPECT_TRUE(Click("images/sun.gif", "_zoom"));
  EXPECT_EQ(zoomed, "Fvisor");
  EXPECT_EQ(pictures, 1) << "the sample's picture, not the broken-picture symbol";
  EXPECT_EQ(caption, loadLangString(101));
  EXPECT_FALSE(fit_still_on) << "the fit is for the zoomed picture only";
  EXPECT_FALSE(static_cast<TViewerHost&>(*form).ImageFitOn());

  // Two sounds of one file name in two folders are two files.
  EXPECT_TRUE(Click("sounds/chime.wav"));
  std::string first = form->Sound().FileName();
  EXPECT_TRUE(Click("more/chime.wav"));
  std::string second = form->Sound().FileName();
  EXPECT_NE(first, second);
  EXPECT_EQ(ExtractFileName(first), "chime.wav");
  EXPECT_EQ(ReadAll(second).size(), fs::file_size(fs::path(SOURCE_LINKS) / "more/chime.wav"));
  // MIDI is named, not played.
  dialogs.message_answers = {mrOk};
  EXPECT_TRUE(Click("music/tune.mid"));
  ASSERT_FALSE(dialogs.calls.empty());
  EXPECT_NE(dialogs.calls.back().text.find("tune.mid"), std::string::npos);

  // The other publication beside this one opens; the question of addresses
  // and everything else starts over with it.
  EXPECT_TRUE(Click("garden.htz"));
  EXPECT_EQ(form->Session().ArchiveFileName(), root + "/garden.htz");
  EXPECT_EQ(form->Session().PublicationsOpened(), 2);
  // Its members are its own, even under the names of the first one's.
  EXPECT_TRUE(Click("sounds/chime.wav"));
  EXPECT_NE(form->Sound().FileName(), first);
  ExpectCanariesUntouched();
}

TEST_F(LinksSampleTest, CoveredLinksStayFiveSecondsAndHelpIndex) {
  // The new publication shows no links in the status bar; with SHOWURL on
  // it does (the test turns it on).
  const_cast<TPublicationOptions&>(form->Options()).ShowUrl = true;
  form->ViewerHotSpotTargetCovered(nullptr, "", "sub/page.htm");
  EXPECT_EQ(form->StatusText(), "page");
  form->ViewerMouseMove();
  EXPECT_EQ(form->StatusText(), "page") << "held while the timer runs";
  clock.Advance(5000);
  form->ViewerMouseMove();
  EXPECT_EQ(form->StatusText(), form->Viewer()->GetDocTitle());
  form->ViewerHotSpotTargetCovered(nullptr, "", "page.htm#top");
  EXPECT_EQ(form->StatusText(), "top");

  // Help index: no "index.hlp" beside it, so the help page of the members.
  form->Helpindex1Click();
  EXPECT_EQ(form->Viewer()->GetDocTitle(), "Help");
}

TEST_F(LinksSampleTest, MetaRefreshLoadsTheTargetAndNavigationDisarmsIt) {
  form->LoadPage("refresh.htm");
  EXPECT_TRUE(form->Meta().Armed());
  EXPECT_EQ(form->Meta().Target(), "second.htm");
  form->HomeButtonClick();
  EXPECT_FALSE(form->Meta().Armed()) << "Home disarms";
  form->LoadPage("refresh.htm");
  ASSERT_TRUE(form->Meta().Armed());
  form->retrocede();
  EXPECT_FALSE(form->Meta().Armed()) << "Back disarms";

  // Whatever its target, a refresh only loads pages: it prints nothing,
  // starts, opens and dials nothing and asks nothing.
  TRecordingSystemServices services;
  dialogs.calls.clear();
  for (const char* target : {"print", "open", "hello.bat", "hello.bat reader", "http://example.org/",
                             "mailto:x@example.org", "55501232.tel", "readme.txt", "launcher.desktop",
                             "garden.htz", "video/seedling.avi", "tool.exe cgi=a.htm x=1"})
    form->Links().MetaTarget(target);
  EXPECT_TRUE(services.log.empty());
  // At most the page is not found.
  for (const auto& c : dialogs.calls) EXPECT_EQ(c.text.rfind("Can't load: ", 0), 0u) << c.kind << ": " << c.text;
  EXPECT_EQ(form->Session().ArchiveFileName(), root + "/links.htz");
  EXPECT_FALSE(fs::exists(root + "/hello.out"));
}

// A page's BGSOUND plays once when the page loads, loops as its tag says,
// and stops when a link is followed (it is not persistent); a sound link
// stops it too, and opening a publication stops any sound.
TEST_F(LinksSampleTest, BackgroundSoundOfAPage) {
  form->LoadPage("second.htm");
  ASSERT_TRUE(form->Sound().Playing());
  ASSERT_EQ(sounds.size(), 2u) << "opened and played once";
  EXPECT_EQ(sounds[1], "play");
  EXPECT_TRUE(form->Sound().Looping());
  EXPECT_FALSE(form->Sound().Persistent());
  EXPECT_EQ(ExtractFileName(form->Sound().FileName()), "chime.wav");
  EXPECT_TRUE(form->Publication().Private().Holds(form->Sound().FileName()));
  std::string file = form->Sound().FileName();
  // The engine's own sound request for the same tag does not start it again.
  form->Sound().SoundRequest("sounds/chime.wav");
  EXPECT_EQ(form->Sound().FileName(), file);
  EXPECT_FALSE(Click("index.htm"));
  EXPECT_FALSE(form->Sound().Playing()) << "a followed link stops a sound that is not persistent";
  form->LoadPage("second.htm");
  ASSERT_TRUE(form->Sound().Playing());
  EXPECT_EQ(form->Sound().FileName(), file) << "the member is written once per run";
  form->OpenPublicationFile(root + "/links.htz");
  EXPECT_FALSE(form->Sound().Playing());
  // The META refresh's target is loaded as a page.
  form->Links().MetaTarget("help.htm");
  EXPECT_EQ(form->Viewer()->GetDocTitle(), "Help");
}

// The page commands as the command words of links reach them: font size
// within 7..30, find with its first-find message, select all and copy with
// the question from 32,001 characters, show images.
TEST_F(LinksSampleTest, PageCommands) {
  for (int i = 0; i < 40; ++i) Click("fontm");
  EXPECT_EQ(form->Viewer()->Settings().DefFontSize, 7);
  for (int i = 0; i < 40; ++i) Click("FONTP");
  EXPECT_EQ(form->Viewer()->Settings().DefFontSize, 30);

  Click("find");
  ASSERT_TRUE(dialogs.find_handler);
  dialogs.calls.clear();
  dialogs.message_answers = {mrOk, mrOk};
  dialogs.find_handler({"Every kind", frDown});
  EXPECT_TRUE(Messages().empty());
  dialogs.find_handler({"no such words here", frDown});
  dialogs.find_handler({"no such words here", frDown});
  EXPECT_EQ(Messages(), (Lines{loadLangString(3), loadLangString(3)})) << "found once, so not the first find";
  Click("find");
  dialogs.calls.clear();
  dialogs.find_handler({"no such words here", frDown});
  EXPECT_EQ(Messages(), Lines{loadLangString(5)}) << "the first search after Find";

  // A long page: select all, then Copy asks first; Cancel copies nothing.
  std::string words;
  while (words.size() < 80000) words += "many words<br>";
  form->LoadPage(form->Publication().Private().NewFile("long.htm", "<title>Long</title><p>" + words + "</p>"));
  ASSERT_EQ(form->Viewer()->GetDocTitle(), "Long");
  form->SelectAllItemClick();
  ASSERT_GE(form->Viewer()->SelLength(), 32001);
  SetClipboardText("before");
  dialogs.calls.clear();
  dialogs.message_answers = {mrCancel};
  form->CopyItemClick();
  EXPECT_EQ(Messages(), Lines{loadLangString(4)});
  EXPECT_EQ(ClipboardText(), "before");

  bool images = form->Viewer()->Settings().ViewImages;
  form->ShowImagesClick();
  EXPECT_EQ(form->Viewer()->Settings().ViewImages, !images);
  EXPECT_EQ(form->ShowImages->isChecked(), !images);
}

// Real processes: the sample's own program runs after the Yes and leaves
// its marker; one outside the folder is refused and never runs.
TEST_F(LinksSampleTest, RealProgramsRunOnlyFromThePublicationsFolder) {
  dialogs.message_answers = {mrYes};
  EXPECT_TRUE(Click("hello.bat reader"));
  std::string marker = root + "/hello.out";
  for (int i = 0; i < 100 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ReadAll(marker), "hello reader\n");
  // The local program of the cgi= link answers into its exchange file,
  // whose page the viewer then shows.
  dialogs.message_answers = {mrYes};
  EXPECT_TRUE(Click("tool.exe cgi=answer.htm name=reader"));
  for (int i = 0; i < 200 && form->Viewer()->GetDocTitle() != "Answer"; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(form->Viewer()->GetDocTitle(), "Answer");
  dialogs.message_answers = {mrOk};
  EXPECT_TRUE(Click("../escape.bat"));
  struct stat st {};
  EXPECT_EQ(::stat(root.c_str(), &st), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ExpectCanariesUntouched();
}

}  // namespace
