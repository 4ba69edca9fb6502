// The splash window shown while the viewer's main window is made: a
// borderless window centred on the screen with a built-in picture, which a
// "splash.bmp" beside the program replaces.
#pragma once

#include <string>

#include <QWidget>

class QFrame;
class QLabel;

class TSplashScreen : public QWidget {
 public:
  TSplashScreen();
  // Replaces the picture with dir + "/splash.bmp" when that file exists:
  // the client area becomes the picture's size + 9 with the picture at
  // (4, 4), and the window is centred again.
  void loadimage(const std::string& program_dir);
  QFrame* Panel1;
  QLabel* Image1;

 private:
  void Centre();
};
