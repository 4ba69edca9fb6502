// Timpre: the small notice shown while a page goes to the printer: a
// borderless box in the middle of the screen with a four-frame picture of a
// sheet leaving a printer. It beeps when it appears, plays its frames once
// (250 ms each) and closes itself after the last one, whatever the print
// job does meanwhile.
#pragma once

#include <QWidget>

class QFrame;
class TAnimated;

class Timpre : public QWidget {
 public:
  explicit Timpre(QWidget* owner);

  QFrame* Panel1 = nullptr;
  TAnimated* AnimImage1 = nullptr;

  void AnimImage1ChangeFrame();

 protected:
  void showEvent(QShowEvent* e) override;
};

// The notice's built-in frame strip: four 64 x 60 frames side by side.
class TBitmap;
TBitmap PrintNoticeStrip();
