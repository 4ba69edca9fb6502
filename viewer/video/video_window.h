// The small window a video link opens: the video above a bottom panel with
// Play, Stop and a position slider whose knob can be dragged; the caption
// shows the percentage played. It is given the link's parameter text:
//   FILE.avi [WIDTH [HEIGHT]] [close] [rewind]
// and the file must already be a file on disk (the link dispatcher resolves
// and expands it).
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "platform/gui/timer.h"
#include "viewer/video/video_playback.h"

class QToolButton;
class QFrame;

class Tanima : public QWidget {
 public:
  static constexpr int kPanelHeight = 23;
  static constexpr int kKnobWidth = 9;
  static constexpr int kKnobHeight = 19;

  // owner: the main window the video stays on top of (may be null).
  explicit Tanima(QWidget* owner = nullptr, std::unique_ptr<IVideoPlayback> player = nullptr);
  ~Tanima() override;

  // Reads the parameter text, sizes and centres the window and starts the
  // video; a missing file is reported and the window closes 700 ms later.
  void procesaParametros(const std::string& parameters);

  // The 300 ms tick: caption and knob follow the position; the end closes
  // the window or rewinds as the parameters asked.
  void Timer1Timer();
  void PlayVideoClick();
  void stopVideoClick();
  // The knob's drag, in slider coordinates.
  void KnobDown(int x);
  void KnobMove(int x);
  void KnobUp();

  // State, for the owner and for tests.
  bool Playing() const { return playing_; }
  bool CloseAtEnd() const { return close_at_end_; }
  bool Rewind() const { return rewind_; }
  std::string FileName() const { return file_; }
  int KnobLeft() const;
  int SliderWidth() const;
  bool SliderVisible() const;
  bool ClosingSoon() const { return Timer2.Enabled(); }
  bool ShowsPauseGlyph() const { return pause_glyph_; }

  TTimer Timer1;
  TTimer Timer2;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void playAVI(const std::string& file);
  void LayoutPanel();
  void SetStopGlyph(bool pause);
  void ShowPercent(int64_t position);

  std::unique_ptr<IVideoPlayback> player_;
  QWidget* display_ = nullptr;
  QFrame* panel_ = nullptr;
  QToolButton* play_ = nullptr;
  QToolButton* stop_ = nullptr;
  QFrame* slider_ = nullptr;
  QWidget* knob_ = nullptr;

  std::string file_;
  bool playing_ = false;
  bool dragging_ = false;
  bool close_at_end_ = false;
  bool rewind_ = false;
  bool setting_up_ = true;
  bool pause_glyph_ = false;
  int64_t length_ = 0;
  int grab_x_ = 0;
};
