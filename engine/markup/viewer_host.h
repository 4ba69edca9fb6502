// The one tie of the viewer controls to the program that hosts them: a
// context object handed to each viewer control when it is made
// (TDocViewer, TFrameSetViewer, which hands its own to the viewers of its
// frames). A host hears only from the viewers it was given to, so the main
// window's host never learns of the page of an about box or a search
// window. Without a host (nullptr) the calls go nowhere. The host stays the
// caller's and outlives the viewers it is given to.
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
  // TDocViewer that loads the page, also one inside a frame) parses it.
  virtual void MetaTag(TObject* viewer, const std::string& text) { (void)viewer, (void)text; }
  virtual void BackgroundSoundTag(TObject* viewer, const std::string& text) { (void)viewer, (void)text; }
  // A failure that ended a user action inside a viewer (a link whose page
  // cannot be read, say): no exception may leave the window system's event
  // handlers, so the viewer hands its message here (the program shows it).
  virtual void ActionFailed(TObject* viewer, const std::string& message) {
    (void)viewer, (void)message;
  }
  // The image-fit switch: while it is on (the viewer program's zoom window
  // turns it on for the picture it opens) every image sized starts from its
  // natural size and ajustaImagen may reduce it to fit the screen.
  virtual bool ImageFitOn() const { return false; }
  virtual void ajustaImagen(int& width, int& height) { (void)width, (void)height; }
};
