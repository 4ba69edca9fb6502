/*
 * Runs the video window as a small state machine over one player. procesaParametros must follow
 * construction: it takes the file, sizes and flags from the parameter text, places the window and
 * starts playback, and only then clears setting_up_. Timer1 moves the caption percentage and the
 * knob along with the position and handles the end. Timer2 is a one-shot that closes the window,
 * used both for a missing file and for "close". Dragging the TKnob calls KnobDown, KnobMove and
 * KnobUp, which seek the player and leave it paused.
 */
#include "viewer/video/video_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cctype>

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/color.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/owned_windows.h"
#include "platform/gui/screen.h"
#include "platform/gui/window_place.h"
#include "viewer/utils/viewer_utils.h"

namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;
// The window is the video's height plus this much.
constexpr int kPanelAllowance = 21;
constexpr int kButtonSize = 21;
constexpr int kSliderLeft = 2 * kButtonSize + 4;

// A size from the parameters; a word that is not a number keeps the default.
int SizeOr(const std::string& word, int fallback) {
  // More than nine digits is refused, so std::stoi never overflows an int.
  if (word.empty() || word.size() > 9) return fallback;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return fallback;
  return std::stoi(word);
}

// Button face for the bottom panel, the slider and the knob. Every colour is
// set, so none is taken from the white window around them (a palette equal
// to the application's sets none, and the knob showed as a white outline on
// a white slider whose edges could not be seen).
QPalette FacePalette() {
  QPalette pal;
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) pal.setColor(role, ToQColor(clBtnFace));
  pal.setColor(QPalette::Light, ToQColor(clBtnHighlight));
  pal.setColor(QPalette::Dark, ToQColor(clBtnShadow));
  pal.setColor(QPalette::Mid, ToQColor(clBtnShadow));
  pal.setColor(QPalette::Shadow, ToQColor(cl3DDkShadow));
  pal.setColor(QPalette::WindowText, ToQColor(clBtnText));
  pal.setColor(QPalette::ButtonText, ToQColor(clBtnText));
  return pal;
}

// The knob: a small raised button the mouse drags along the slider.
class TKnob : public QFrame {
 public:
  TKnob(QWidget* parent, Tanima* owner) : QFrame(parent), owner_(owner) {
    setObjectName("control");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setPalette(FacePalette());
    setAutoFillBackground(true);
    SetControlCursor(this, crHSplit);
  }

 protected:
  // Each press, move and release forwards the mouse x, in knob coordinates, to the owning Tanima.
  void mousePressEvent(QMouseEvent* e) override { owner_->KnobDown(e->position().toPoint().x()); }
  void mouseMoveEvent(QMouseEvent* e) override { owner_->KnobMove(e->position().toPoint().x()); }
  void mouseReleaseEvent(QMouseEvent*) override { owner_->KnobUp(); }

 private:
  Tanima* owner_;
};

}  // namespace

// With an owner the window is a tool window kept above it; without one it is a plain top-level
// window. A null player means the Qt playback is used.
Tanima::Tanima(QWidget* owner, std::unique_ptr<IVideoPlayback> player)
    : QWidget(owner, owner ? Qt::Tool | Qt::WindowStaysOnTopHint : Qt::Window),
      player_(player ? std::move(player) : MakeQtVideoPlayback()) {
  setObjectName("anima");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  // Opened by a click in the main window, it takes the keyboard from it:
  // Escape closes it at once.
  TakeKeyboardWhenShown(this);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  display_ = new QWidget(this);
  panel_ = new QFrame(this);
  panel_->setObjectName("Panel1");
  panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel_->setPalette(FacePalette());
  panel_->setAutoFillBackground(true);
  play_ = new QToolButton(panel_);
  play_->setObjectName("PlayVideo");
  play_->setToolTip("Play");
  play_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  play_->setAutoRaise(true);
  stop_ = new QToolButton(panel_);
  stop_->setObjectName("stopVideo");
  stop_->setToolTip("Stop");
  stop_->setAutoRaise(true);
  SetStopGlyph(false);
  slider_ = new QFrame(panel_);
  slider_->setObjectName("slider");
  slider_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  knob_ = new TKnob(slider_, this);
  knob_->setGeometry(1, 0, kKnobWidth, kKnobHeight);
  QObject::connect(play_, &QToolButton::clicked, [this] { PlayVideoClick(); });
  QObject::connect(stop_, &QToolButton::clicked, [this] { stopVideoClick(); });

  // Timer2 stays off until needed and turns itself off at its first tick, so it closes the window
  // only once.
  Timer1.SetInterval(300);
  Timer1.SetOnTimer([this] { Timer1Timer(); });
  Timer2.SetEnabled(false);
  Timer2.SetInterval(700);
  Timer2.SetOnTimer([this] {
    Timer2.SetEnabled(false);
    close();
  });
  // This works alongside Timer1Timer, which also checks whether the position has reached the
  // length.
  player_->OnEnd = [this] {
    // The end of the video: close when asked, otherwise it plays again.
    if (close_at_end_)
      Timer2.SetEnabled(true);
    else if (playing_)
      player_->Play();
  };
  // The default is 320×261: the 240-pixel video plus the panel allowance.
  resize(kDefaultWidth, kDefaultHeight + kPanelAllowance);
  LayoutPanel();
}

Tanima::~Tanima() {
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  // The player is destroyed after this body, so its end callback is cleared here to keep it from
  // reaching a half-destroyed window.
  if (player_) player_->OnEnd = nullptr;
}

void Tanima::procesaParametros(const std::string& parameters) {
  int width = kDefaultWidth, height = kDefaultHeight;
  const std::string lower = LowerCase(parameters);
  size_t avi = lower.find(".avi");
  file_ = trimSpaces(avi == std::string::npos ? parameters : parameters.substr(0, avi + 4));
  if (!FileExists(file_)) {
    Dialogs().MessageDlg(file_ + " not found.", "", TMsgDlgType::mtInformation, mbOK);
    // The return leaves setting_up_ true, so resizes until the close do not seek.
    Timer2.SetEnabled(true);
    return;
  }
  // Both words are searched for in the whole lowered text, the file name included.
  close_at_end_ = lower.find("close") != std::string::npos;
  rewind_ = lower.find("rewind") != std::string::npos;
  std::string rest = avi == std::string::npos ? "" : trimSpaces(parameters.substr(avi + 4));
  size_t blank = rest.find(' ');
  // "Clip.avi 400 300 close" gives rest "400 300 close", width 400, then rest "300 close" and
  // height 300. With "Clip.avi 400" rest holds no blank, so both sizes keep their defaults.
  if (!rest.empty() && blank != std::string::npos) {
    width = SizeOr(rest.substr(0, blank), kDefaultWidth);
    rest = trimSpaces(rest.substr(blank + 1));
    if (!rest.empty() && rest != "close") height = SizeOr(rest.substr(0, rest.find(' ')), kDefaultHeight);
  }
  // Centred on the screen; a size from a publication never makes a window
  // larger than the screen holds, its frame and control bar included.
  QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                : QRect(0, 0, 1024, 768);
  // The minimum width of 57 lets the knob fit its slider. The height becomes the video height, at
  // least 1, plus the 21-pixel allowance.
  width = std::max(width, kSliderLeft + kKnobWidth + 2);
  height = std::max(height, 1) + kPanelAllowance;
  // On a 1024×768 screen at 0,0, a 400×321 window asks for x 312 and y 223.
  PlaceWithinScreen(this, QRect(screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2,
                                width, height));
  LayoutPanel();
  playAVI(file_);
  // From here on, resizes re-seek the playing video.
  setting_up_ = false;
}

void Tanima::playAVI(const std::string& file) {
  try {
    if (!player_->Open(file, display_)) {
      playing_ = false;
      return;
    }
    player_->Play();
    // The length is read after Play. When it is still 0, Timer1Timer reads it again on later
    // ticks.
    length_ = player_->Length();
    playing_ = true;
  } catch (...) {
    playing_ = false;
  }
}

void Tanima::LayoutPanel() {
  const int w = width(), h = height();
  // The panel takes the bottom 23 pixels and the display everything above it.
  panel_->setGeometry(0, h - kPanelHeight, w, kPanelHeight);
  display_->setGeometry(0, 0, w, std::max(0, h - kPanelHeight));
  play_->setGeometry(1, 1, kButtonSize, kButtonSize);
  stop_->setGeometry(kButtonSize + 2, 1, kButtonSize, kButtonSize);
  // The slider starts at x 46, after the two 21-pixel buttons and their gaps, and is never
  // narrower than the knob plus 2.
  slider_->setGeometry(kSliderLeft, 2, std::max(kKnobWidth + 2, w - kSliderLeft - 1), kKnobHeight);
}

void Tanima::SetStopGlyph(bool pause) {
  pause_glyph_ = pause;
  stop_->setIcon(style()->standardIcon(pause ? QStyle::SP_MediaPause : QStyle::SP_MediaStop));
}

int Tanima::KnobLeft() const { return knob_->x(); }
int Tanima::SliderWidth() const { return slider_->width(); }
bool Tanima::SliderVisible() const { return !slider_->isHidden(); }

void Tanima::ShowPercent(int64_t position) {
  // 100/(length/position) is the share played: a length of 8000 and a position of 2000 give 25.
  int percent = position <= 0 || length_ <= 0 ? 0 : floatToText(100.0L / (double(length_) / double(position)));
  setWindowTitle(QString::number(std::min(100, percent)) + " %");
}

void Tanima::Timer1Timer() {
  if (!playing_ || dragging_) return;
  // A zero length, as before the media has loaded, hides the slider and is retried on the next
  // tick.
  if (length_ == 0) {
    length_ = player_->Length();
    if (length_ == 0) {
      slider_->hide();
      return;
    }
  }
  int64_t position = player_->Position();
  // The position is read a second time when the first read gives 0, before the slider is hidden.
  if (position == 0) position = player_->Position();
  if (position == 0) {
    slider_->hide();
    return;
  }
  slider_->show();
  int percent = floatToText(100.0L / (double(length_) / double(position)));
  if (percent <= 100) {
    setWindowTitle(QString::number(percent) + " %");
    // The knob's left edge is (slider width − knob width)·percent/100: a 200-pixel slider at 50%
    // gives 95.5, which rounds to 96.
    knob_->move(floatToText((SliderWidth() - kKnobWidth) * 0.01L * percent), 0);
  }
  if (position >= length_) {
    if (close_at_end_)
      Timer2.SetEnabled(true);
    else if (rewind_)
      player_->Play();
  }
}

void Tanima::PlayVideoClick() {
  SetStopGlyph(false);
  playing_ = true;
  player_->Play();
}

void Tanima::stopVideoClick() {
  SetStopGlyph(true);
  player_->Stop();
}

void Tanima::KnobDown(int x) {
  dragging_ = true;
  // grab_x_ is where the knob was pressed. KnobMove adds the offset from it and clamps the knob
  // between 1 and the slider width minus the knob width minus 1.
  grab_x_ = x;
}

void Tanima::KnobMove(int x) {
  if (!dragging_) return;
  const int right = SliderWidth() - kKnobWidth - 1;
  knob_->move(std::clamp(knob_->x() + (x - grab_x_), 1, std::max(1, right)), 0);
}

void Tanima::KnobUp() {
  if (!dragging_) return;
  player_->Stop();
  const int range = SliderWidth() - kKnobWidth;
  const int right = range - 1;
  // When the condition below fails, the seek goes to the end of the video.
  int64_t position = length_;
  // The knob's right end is the video's end; elsewhere the position follows
  // the knob's share of the slider, in steps of 10 ms.
  if (knob_->x() < right && range > 0 && knob_->x() > 0) {
    long double percent = 100.0L / (double(range) / double(knob_->x()));
    // With a range of 191, a knob at 95 and a length of 10000 ms, percent is about 49.74, and
    // 497.38 rounds to 497, giving a position of 4970 ms.
    position = std::min<int64_t>(length_, 10LL * floatToText(percent * length_ * 0.001L));
  }
  player_->Seek(position);
  // A drag always leaves the video paused, with the pause glyph on Stop, until Play is clicked.
  playing_ = false;
  ShowPercent(position);
  SetStopGlyph(true);
  dragging_ = false;
}

void Tanima::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPanel();
  if (setting_up_) return;
  // Timer1 is paused while the playing video seeks back to its current position, so the knob does
  // not jump during the re-seek.
  Timer1.SetEnabled(false);
  const int64_t position = player_->Position();
  if (playing_) {
    TBusyCursor busy;
    player_->Seek(position);
  }
  Timer1.SetEnabled(true);
}

void Tanima::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) close();
  else QWidget::keyReleaseEvent(event);
}

void Tanima::closeEvent(QCloseEvent* event) {
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  // Timers stop and the player closes before the WA_DeleteOnClose attribute deletes the window.
  player_->Close();
  playing_ = false;
  // A video window never ends the program: the reader goes on reading.
  event->accept();
}
