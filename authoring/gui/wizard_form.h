// TFWizard: the new-publication wizard ("Publication Wizard"), a small tool
// window of the main window that walks through the making of a publication
// in nine steps. Each step shows a page in its own viewer and brings the
// matching tab of the publication window to the front; links in the pages
// choose the home page ("new"), compile ("compile"), open the setup window
// ("setup") or point at the publication window's button ("error").
//
// TFWiz1: the start-up chooser, shown once after the program starts:
// Help Contents, New publication Wizard, Open a publication, Close. The
// main window's commands wait until it closes.
#pragma once

#include <string>

#include <QWidget>

#include "authoring/gui/authoring_commands.h"
#include "engine/view/message_box_host.h"

class QLabel;
class QPushButton;
class QTimer;
class TDocViewer;
class TObject;

// The wizard is the host of its viewer: the step pages' links come to it,
// their pictures are the program's own and a failure shows in a message
// box.
class TFWizard : public QWidget, public TMessageBoxHost {
  Q_OBJECT

 public:
  // main: the main window (parent), whose commands the links start and
  // whose publication window the steps show; tool_bar_width: the width of
  // its tool bar, which the wizard keeps clear of.
  TFWizard(IAuthoringCommands& main, QWidget* parent, int tool_bar_width);
  ~TFWizard() override;

  void botones();
  void NextBtnClick();
  void backBtnClick();
  void cancelBtnClick();
  void Timer1Timer();
  void vieHotSpotClick(TObject* sender, const std::string& src, bool& handled);
  // TViewerHost
  void HotSpotClick(TObject* viewer, const std::string& src, bool& handled) override {
    vieHotSpotClick(viewer, src, handled);
  }
  TPictureSource PictureSource() const override { return TPictureSource::Bitmaps; }
  void BitmapRequest(TObject* viewer, const std::string& src, TBitmap& bitmap, TColor& colour) override;
  void newbtnClick();

  // The step page's HTML text (1..9).
  static std::string StepPage(int step);
  // The step shown (1..9): 1 at start and again when the wizard closes.
  int Step() const { return step_; }

  TDocViewer* vie;
  QPushButton* cancelBtn;
  QPushButton* backbtn;
  QPushButton* Nextbtn;
  QTimer* Timer1;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  IAuthoringCommands& main_;
  int step_ = 1;
  int in_click_ = 0;            // link clicks being handled
  bool free_after_click_ = false;  // closed during one: freed when it ends
};

class TFWiz1 : public QWidget {
  Q_OBJECT

 public:
  // main: the main window (parent), whose commands the buttons start.
  TFWiz1(IAuthoringCommands& main, QWidget* parent);

  void readmebtnClick();
  void newpwbtnClick();
  void openpbtnClick();
  void closebClick();

  QWidget* Panel1;
  QPushButton* readmebtn;
  QPushButton* newpwbtn;
  QPushButton* openpbtn;
  QPushButton* closeb;
  QLabel* Image1;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  // Hides the chooser, runs one of the main window's commands, then closes.
  template <typename Command>
  void RunAndClose(Command command);

  IAuthoringCommands& main_;
  bool closed_ = false;
};
