// The splash window shown while the authoring program starts and its about
// box.
#pragma once

#include <QDialog>
#include <QWidget>

class QLabel;
class QPushButton;
class TAnimated;
class TUrlLabel;

// SplashScreen: caption "Loading...", a tool window without border icons,
// 210 x 77, centred; a still frame-strip animation and "Please wait a
// moment".
class TSplashScreen : public QWidget {
  Q_OBJECT

 public:
  TSplashScreen();
  TAnimated* Animated1;
  QLabel* Label1;
};

// TAboutBox: caption "About", 450 x 212: a picture, the version, and two
// link labels (the program's home page and a mail message to its makers).
// Not modal; it frees itself when closed.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  TAboutBox(QWidget* parent, const std::string& version);
  QLabel* ProgramIcon;
  QLabel* version;
  TUrlLabel* HomePage;
  TUrlLabel* MailTo;
  QPushButton* OKButton;

  static constexpr const char* kHomePage = "https://folivane.example.org/";
  static constexpr const char* kMail = "mailto:authors@folivane.example.org";
};
