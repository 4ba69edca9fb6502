// The one tie of the viewer controls to the program that hosts them. The
// viewer program's main form installs a host for the whole process; with no
// host installed (the authoring program, tests) the calls go nowhere.
#pragma once

#include <string>

class TObject;

class TViewerHost {
 public:
  virtual ~TViewerHost() = default;
  // A viewer scrolled horizontally (the viewer program hides its pop-up
  // note). Vertical scrolling makes no call.
  virtual void HorizontalScroll(TObject* viewer) { (void)viewer; }
  // The raw text of a META tag, and the text of a BGSOUND tag from its
  // 5th character, as the tokenizer reads them while the given viewer (the
  // TDocViewer that loads the page, also one inside a frame) parses it. The
  // host acts only on the viewers it means to: a page in an about box or a
  // search window must not arm the main window's refresh timer or sound.
  virtual void MetaTag(TObject* viewer, const std::string& text) { (void)viewer, (void)text; }
  virtual void BackgroundSoundTag(TObject* viewer, const std::string& text) { (void)viewer, (void)text; }
  // A failure that ended a user action inside a viewer (a link whose page
  // cannot be read, say): no exception may leave the window system's event
  // handlers, so the viewer hands its message here (the program shows it).
  virtual void ActionFailed(TObject* viewer, const std::string& message) {
    (void)viewer, (void)message;
  }
  // The image-fit switch: while it is on (the viewer sets it when it opens
  // a picture in its zoom window) every image sized starts from its natural
  // size and ajustaImagen may reduce it to fit the screen.
  virtual bool ImageFitOn() const { return false; }
  virtual void ajustaImagen(int& width, int& height) { (void)width, (void)height; }
};

// The host of this process (nullptr: none). The host stays the caller's.
TViewerHost* ViewerHost();
void SetViewerHost(TViewerHost* host);
