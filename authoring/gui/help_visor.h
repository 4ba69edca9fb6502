// THelpvisor: the authoring program's help window. It shows the pages of
// the program's own help file (a compiled publication, help.hhz) in two
// viewers: the index pane on the left, which holds the first page shown
// ("01.htm"), and the page pane on the right, with a grab bar between them
// and Back, Print and Close below. Pages and pictures are expanded from the
// help file into memory; nothing is written to disk. Links in either pane
// show their page in the page pane; web and mail links go to the system's
// programs. The window keeps its own history (the viewers keep none).
#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "archive/archiver.h"
#include "authoring/core/help_rules.h"
#include "engine/view/message_box_host.h"
#include "platform/core/stream.h"

class QAction;
class QFrame;
class QMenu;
class QToolButton;
class TDocViewer;
class TGrabBar;
class TObject;

// The window is the host of its two viewers: their links and pictures come
// to it, the busy state of the page viewer too, and a failure shows in a
// message box.
class THelpvisor : public QWidget, public TMessageBoxHost {
  Q_OBJECT

 public:
  // help_file: the Linux path of the help file.
  explicit THelpvisor(const std::string& help_file, QWidget* parent = nullptr);
  ~THelpvisor() override;

  // Shows a help page ("02.htm", "02.htm#anchor") or jumps to an anchor of
  // the page shown ("#anchor").
  void loadStream(const std::string& name);

  void backBtnClick();
  void printBtnClick();
  void closebtnClick();
  void Copy1Click();
  void ViewerHotSpotClick(TObject* sender, const std::string& src, bool& handled);
  void ViewerImageRequest(TObject* sender, const std::string& src, TMemoryStream*& stream);
  void viewerProcessing(TObject* sender, bool processing_on);
  // TViewerHost
  void HotSpotClick(TObject* viewer, const std::string& src, bool& handled) override {
    ViewerHotSpotClick(viewer, src, handled);
  }
  TPictureSource PictureSource() const override { return TPictureSource::Streams; }
  void ImageRequest(TObject* viewer, const std::string& src, TMemoryStream*& stream) override {
    ViewerImageRequest(viewer, src, stream);
  }
  void Processing(TObject* viewer, bool processing_on) override;

  // Raised when the window closes (the main window forgets it).
  std::function<void()> OnClosed;

  // ---- state seen by the tests
  const std::string& MemberPrefix() const { return prefix_; }
  const THelpHistory& History() const { return history_; }
  // The page in the page pane ("" before the first one).
  const std::string& PageShown() const { return pane_page_; }
  // How many picture streams were made (one, reused for every request).
  int ImageStreamsMade() const { return image_streams_made_; }
  int ImageRequests() const { return image_requests_; }

  // ---- controls (named as the form names them)
  QWidget* Panel2;
  TDocViewer* indice;
  TGrabBar* GrabBar1;
  TDocViewer* Viewer;
  QFrame* botones;
  QWidget* Panel1;
  QToolButton *backBtn, *printBtn, *closebtn;
  QMenu* PopupMenu1;
  QAction* Copy1;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetUpViewer(TDocViewer* v);
  // Expands a member of the help file into stream (emptied first); a
  // missing member or an unreadable file leaves it empty.
  void Expand(const std::string& member, TMemoryStream& stream);
  // Shows page (and scrolls to anchor) in the page pane, or in the index
  // pane while it has had no page yet.
  void ShowPage(const std::string& page, const std::string& anchor, const std::string& name, bool record);
  void FormResize();
  void AlignPanes();

  std::string help_file_;
  std::string prefix_;
  TArchiver Compri;
  THelpHistory history_;
  bool index_pending_ = true;  // the next page goes to the index pane
  std::string pane_page_;
  TMemoryStream* image_stream_ = nullptr;
  int image_streams_made_ = 0;
  int image_requests_ = 0;
};
