// The zoom window of picture links with the target "_zoom": one picture on
// a page of its own in a maximised window that stays on top; any key
// closes it. The picture comes through the main window's picture requests.
#pragma once

#include <string>

#include <QDialog>

#include "engine/markup/engine_events.h"
#include "platform/core/colors.h"

class TDocViewer;

class TFvisor : public QDialog {
 public:
  TFvisor(QWidget* owner, TColor background, TGetImageEvent image_request);

  // Loads the page of one picture (ZoomPage); the caller has set the
  // image-fit switch when the picture is to fit the screen.
  void ShowPicture(const std::string& picture_name);
  TDocViewer* Viewer = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;  // any key closes the window
};
