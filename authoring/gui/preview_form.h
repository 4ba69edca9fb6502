// Tvisor: the preview of one file of a publication, a child window of the
// main window's multiple-document area. It shows an HTML page, a text file
// or a picture in a frame viewer, with a status line that shows the link
// under the mouse. Links are followed by the frame viewer itself, except
// web addresses (shown, not opened), sounds (played), programs and MIDI or
// video files (handed to the platform), which leave the page as it is.
#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "engine/view/message_box_host.h"
#include "platform/core/publication_program.h"

class QLabel;
class TFrameSetViewer;

// The form is its frame viewer's host: the link under the mouse and the
// links clicked come to it, and a failure shows in a message box.
class TPreviewForm : public QWidget, public TMessageBoxHost {
  Q_OBJECT

 public:
  // root: the publication folder (stored or Linux path); programs named by
  // links run only from inside it, once the user agreed to each (approvals:
  // the project's, so that a new project asks again).
  TPreviewForm(const std::string& root, std::shared_ptr<TProgramApprovals> approvals, QWidget* parent = nullptr);
  ~TPreviewForm() override;

  TFrameSetViewer* Viewer;
  QLabel* status;

  // Loads a page or text file (file_class 0 or 2) or a picture (1) named by
  // a stored path. A file that cannot be read raises (EInOutError "Can't
  // locate file: ").
  void LoadFile(const std::string& path, int file_class);

  void ViewerHotSpotTargetCovered(const std::string& target, const std::string& url);
  void ViewerHotSpotTargetClick(const std::string& target, const std::string& url, bool& handled);
  // TViewerHost
  void HotSpotTargetCovered(TObject*, const std::string& target, const std::string& url) override {
    ViewerHotSpotTargetCovered(target, url);
  }
  void HotSpotTargetClick(TObject*, const std::string& target, const std::string& url, bool& handled) override {
    ViewerHotSpotTargetClick(target, url, handled);
  }

  // Programs the user has agreed to start in this project.

 private:
  void RunProgram(const std::string& name, const std::string& params);
  std::string root_;  // canonical Linux path of the publication folder
  std::shared_ptr<TProgramApprovals> approvals_;
};

// LoadImageFile: loads file into the frame viewer only when it is a picture
// (IsPictureName).
void LoadImageFile(TFrameSetViewer& viewer, const std::string& file);
