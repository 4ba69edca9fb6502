#include "viewer/video/video_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QMediaPlayer>
#include <QTest>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <fstream>

#include "platform/gui/color.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/timer.h"
#include "tests/support/temp_dir.h"

namespace {

// A player whose length and position the test sets.
struct FakePlayback : IVideoPlayback {
  struct State {
    std::string opened;
    int64_t length = 10000;
    int64_t position = 0;
    int plays = 0, stops = 0, closes = 0;
    std::vector<int64_t> seeks;
  };
  explicit FakePlayback(State& s) : s(s) {}
  bool Open(const std::string& file, QWidget*) override {
    s.opened = file;
    return true;
  }
  void Play() override { ++s.plays; }
  void Stop() override { ++s.stops; }
  void Close() override { ++s.closes; }
  int64_t Length() const override { return s.length; }
  int64_t Position() const override { return s.position; }
  void Seek(int64_t ms) override {
    s.seeks.push_back(ms);
    s.position = ms;
  }
  State& s;
};

class VideoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    video_ = dir_.Path() + "/intro.avi";
    std::ofstream(video_) << "RIFF";
  }
  Tanima* Open(const std::string& parameters) {
    auto* w = new Tanima(nullptr, std::make_unique<FakePlayback>(state_));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    windows_.emplace_back(w);
    w->procesaParametros(parameters);
    return w;
  }
  TestTempDir dir_;
  std::string video_;
  FakePlayback::State state_;
  ManualTimerClock clock_;
  TScriptedDialogs dialogs_;
  std::vector<std::unique_ptr<Tanima>> windows_;
};

}  // namespace

TEST_F(VideoWindow, ParametersGiveSizeAndEndRules) {
  const int screen_h = QApplication::primaryScreen()->availableGeometry().height();
  struct {
    std::string rest;
    int width, height;
    bool close, rewind;
  } cases[] = {
      {"", 320, 240, false, false},
      {" 640 480 close", 640, 480, true, false},
      {" 400 300 rewind", 400, 300, false, true},
      {" 640", 320, 240, false, false},           // a lone width is not read
      {" 500 close", 500, 240, true, false},      // "close" is not a height
      {" wide 300", 320, 300, false, false},      // not a number: the default
      {" 640 99999", 640, screen_h - 21, false, false},  // never taller than the screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    Tanima* w = Open(video_ + c.rest);
    EXPECT_EQ(w->width(), c.width);
    EXPECT_EQ(w->height(), c.height + 21);
    EXPECT_EQ(w->CloseAtEnd(), c.close);
    EXPECT_EQ(w->Rewind(), c.rewind);
    EXPECT_EQ(w->FileName(), video_);
    EXPECT_TRUE(w->Playing());
    EXPECT_EQ(state_.opened, video_);
  }
}

// A video as large as the screen or larger: its window, the frame the
// window manager gives the program's windows and the control bar included,
// lies within the screen's available area.
TEST_F(VideoWindow, ALargeVideosWindowLiesWithinTheScreen) {
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  QWidget main;  // a framed window of the program, shown
  main.setGeometry(area.adjusted(10, 30, -10, -10));
  main.show();
  QApplication::processEvents();
  ASSERT_NE(main.frameGeometry(), main.geometry()) << "the platform frames its windows";
  for (const char* size : {" 99999 99999", " 640 99999", " 99999 300"}) {
    SCOPED_TRACE(size);
    auto* w = new Tanima(&main, std::make_unique<FakePlayback>(state_));  // freed with main
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->procesaParametros(video_ + size);
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(w->frameGeometry()));
    EXPECT_EQ(w->findChild<QWidget*>("Panel1")->geometry().bottom(), w->height() - 1) << "the bar stays whole";
    w->close();
  }
}

TEST_F(VideoWindow, AMissingFileIsNamedAndTheWindowClosesByItself) {
  Tanima* w = Open(dir_.Path() + "/gone.AVI 640 480");
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].text, dir_.Path() + "/gone.AVI not found.");
  EXPECT_FALSE(w->Playing());
  EXPECT_TRUE(w->ClosingSoon());
  w->show();
  clock_.Advance(700);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(VideoWindow, TheTickShowsThePercentageAndMovesTheKnob) {
  Tanima* w = Open(video_);
  state_.position = 2500;
  clock_.Advance(300);
  EXPECT_EQ(w->windowTitle().toStdString(), "25 %");
  EXPECT_TRUE(w->SliderVisible());
  EXPECT_EQ(w->KnobLeft(), static_cast<int>((w->SliderWidth() - Tanima::kKnobWidth) * 0.25 + 0.5));
  state_.position = 0;
  clock_.Advance(300);
  EXPECT_FALSE(w->SliderVisible()) << "no position yet: the slider hides";
}

// The bottom panel as the reader sees it: the knob a raised button-face
// button, and the slider's edges, the right one too, standing out from its
// face inside the window (white on white, the knob showed as an outline
// and the slider seemed to run on past the window's edge).
TEST_F(VideoWindow, TheKnobAndTheSliderEdgesShow) {
  Tanima* w = Open(video_ + " 320 240");
  w->show();
  state_.position = 5000;
  clock_.Advance(300);
  const QImage shown = w->grab().toImage();
  const int panel_top = shown.height() - Tanima::kPanelHeight;
  const int slider_left = w->width() - 1 - w->SliderWidth();
  const int slider_right = slider_left + w->SliderWidth() - 1;
  const int mid = panel_top + 2 + Tanima::kKnobHeight / 2;
  ASSERT_LT(slider_right, shown.width() - 1) << "inside the panel's edge";
  const QRgb face = ToQColor(clBtnFace).rgb();
  const QRgb knob_centre = shown.pixel(slider_left + w->KnobLeft() + Tanima::kKnobWidth / 2, mid);
  EXPECT_EQ(knob_centre, face) << "the knob is filled";
  const QRgb track = shown.pixel(slider_left + w->SliderWidth() / 4, mid);
  EXPECT_EQ(track, face);
  EXPECT_NE(shown.pixel(slider_right, mid), track) << "the slider's right edge";
  EXPECT_NE(shown.pixel(slider_left, mid), track) << "the slider's left edge";
}

TEST_F(VideoWindow, TheEndClosesAfter700msOrRewinds) {
  Tanima* closing = Open(video_ + " 320 240 close");
  closing->show();
  state_.position = state_.length;
  clock_.Advance(300);
  EXPECT_TRUE(closing->isVisible());
  clock_.Advance(700);
  EXPECT_FALSE(closing->isVisible());

  Open(video_ + " 320 240 rewind");
  int plays = state_.plays;
  clock_.Advance(300);
  EXPECT_EQ(state_.plays, plays + 1);
}

TEST_F(VideoWindow, DraggingTheKnobSeeksAndStops) {
  Tanima* w = Open(video_);
  state_.position = 1000;
  w->KnobDown(4);
  w->KnobMove(10000);  // far past the right end
  EXPECT_EQ(w->KnobLeft(), w->SliderWidth() - Tanima::kKnobWidth - 1);
  w->KnobUp();
  ASSERT_FALSE(state_.seeks.empty());
  EXPECT_EQ(state_.seeks.back(), state_.length) << "the right end is the video's end";
  EXPECT_FALSE(w->Playing());
  EXPECT_TRUE(w->ShowsPauseGlyph());
  EXPECT_EQ(w->windowTitle().toStdString(), "100 %");

  w->KnobDown(4);
  w->KnobMove(-10000);  // back to the left end
  EXPECT_EQ(w->KnobLeft(), 1);
  w->KnobUp();
  const int range = w->SliderWidth() - Tanima::kKnobWidth;
  EXPECT_EQ(state_.seeks.back(), 10 * static_cast<int64_t>(100.0 / range * 10000 * 0.001 + 0.5));
  w->PlayVideoClick();
  EXPECT_TRUE(w->Playing());
  EXPECT_FALSE(w->ShowsPauseGlyph());
}

TEST_F(VideoWindow, EscapeClosesWithoutEndingTheProgram) {
  Tanima* w = Open(video_);
  w->show();
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(state_.closes, 1);
  EXPECT_FALSE(w->Playing());
}

// The sample's uncompressed AVI through the real player: the ffmpeg back end
// finds its length and plays it to the end.
TEST(VideoPlayback, TheSampleVideoPlaysToItsEnd) {
  UseFfmpegBackend();
  auto player = MakeQtVideoPlayback();
  bool ended = false;
  player->OnEnd = [&] { ended = true; };
  QWidget display;
  display.resize(32, 24);
  ASSERT_TRUE(player->Open(std::string(FV_SOURCE_DIR) + "/samples/video/seedling.avi", &display));
  player->Play();
  EXPECT_TRUE(QTest::qWaitFor([&] { return player->Length() > 0; }, 5000));
  EXPECT_EQ(player->Length(), 2000);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000));
  player->Close();
}

// The picture fills the display rectangle the window gives it, whatever its
// proportions (the panel overlaps the video's height by 2 pixels): no black
// bars beside it.
TEST(VideoPlayback, ThePictureFillsTheDisplay) {
  UseFfmpegBackend();
  auto player = MakeQtVideoPlayback();
  QWidget display;
  display.resize(320, 238);
  ASSERT_TRUE(player->Open(std::string(FV_SOURCE_DIR) + "/samples/video/seedling.avi", &display));
  auto* picture = display.findChild<QVideoWidget*>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->aspectRatioMode(), Qt::IgnoreAspectRatio);
  player->Close();
}

// The sample video's first frame as the media back end decodes it: sky at
// the top, soil at the bottom (24-bit frames came out as coloured stripes).
TEST(VideoPlayback, TheSampleVideoShowsItsColours) {
  UseFfmpegBackend();
  QMediaPlayer player;
  QVideoSink sink;
  player.setVideoSink(&sink);
  QImage first;
  QObject::connect(&sink, &QVideoSink::videoFrameChanged, [&](const QVideoFrame& frame) {
    if (first.isNull()) first = frame.toImage();
  });
  player.setSource(QUrl::fromLocalFile(QString(FV_SOURCE_DIR) + "/samples/video/seedling.avi"));
  player.play();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !first.isNull(); }, 5000));
  player.stop();
  ASSERT_EQ(first.size(), QSize(32, 24));
  EXPECT_EQ(first.pixel(2, 2) & 0xFFFFFF, 0xC8E6FFu) << "sky";
  EXPECT_EQ(first.pixel(2, 22) & 0xFFFFFF, 0x78481Eu) << "soil";
}
