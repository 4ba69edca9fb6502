// The zoom window of picture links with the target "_zoom": one picture on
// a page of its own in a maximised window that stays on top; any key
// closes it. The picture comes through the main window's picture requests.
// The window is its viewer's host: the picture comes through the image
// request it is made with, it fits the picture to the screen when asked
// to, and shows a failed action in a message box.
#pragma once

#include <string>

#include <QDialog>

#include "engine/markup/engine_events.h"
#include "engine/view/message_box_host.h"
#include "platform/core/colors.h"

class TDocViewer;

// ajustaImagen's rule: the picture keeps its proportions and fills the
// screen less 25 x 30 pixels in the direction that limits it. A picture
// without height or width is left as it is.
void FitImageToScreen(int& width, int& height, int screen_width, int screen_height);

class TFvisor : public QDialog, public TMessageBoxHost {
 public:
  TFvisor(QWidget* owner, TColor background, TGetImageEvent image_request);
  ~TFvisor() override;

  // Loads the page of one picture (ZoomPage); with Fit the picture is
  // fitted to the screen (FitImageToScreen), only that one.
  void ShowPicture(const std::string& picture_name, bool fit);
  TDocViewer* Viewer = nullptr;

  // TViewerHost: the picture, and the image-fit switch, on while the
  // picture is sized.
  TPictureSource PictureSource() const override { return TPictureSource::Streams; }
  void ImageRequest(TObject* viewer, const std::string& src, TMemoryStream*& stream) override;
  bool ImageFitOn() const override { return fit_; }
  void ajustaImagen(int& width, int& height) override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;  // any key closes the window

 private:
  TGetImageEvent image_request_;
  bool fit_ = false;
};
