// TViewerHost: everything the engine asks of the program that hosts its
// viewer controls, in one interface: documents and pictures by name, the
// names themselves, links, images and form controls clicked, the mouse and
// the keys, forms submitted, scripts, include comments, sounds and the text
// of META and BGSOUND tags, the history and the busy state, the print
// target with the printed header and footer, the clipboard and failed
// actions. One host is handed to each TDocViewer and TFrameSetViewer when
// it is made (the viewers of a frame viewer's frames have their frame
// viewer's host), and a viewer asks it at the moment it needs it: whatever
// the host answers reaches every viewer it was given to, those made before
// and those made later.
//
// Each method does what the engine does when the program has nothing to
// say, so a host overrides only what it needs. Where the engine has a way
// of its own (reading the files names point to, skipping include comments,
// reading META and BGSOUND as tags, pointing at images, printing pages
// without decorations), a question tells whether the host takes that part
// over; a viewer asks it when it needs the answer (for pictures, at each
// load).
//
// Sender is the viewer that asks (a TDocViewer, also one inside a frame, or
// the frame viewer), for documents the frameset that asks, for a script of
// a frameset document the frameset level it stands in. Text is
// Windows-1252 bytes. The host stays the caller's and outlives the viewers
// it is given to. A host hears only from the viewers it was given to, so
// the main window's host never learns of the page of an about box or a
// search window.
#pragma once

#include <memory>
#include <string>

#include "engine/markup/engine_events.h"
#include "platform/core/stream.h"
#include "platform/core/string_list.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"

class TPrintTarget;

// A document the host gives for a name: the engine takes the first of these
// that is set.
struct THostDocument {
  TStringList* Strings = nullptr;   // HTML lines; they stay the host's
  std::unique_ptr<TStream> Stream;  // passes to the engine
  std::string Buffer;               // HTML text
  std::string FileName;             // a file the engine reads in its place
};

// Where the pictures of a viewer's documents come from.
enum class TPictureSource {
  Files,    // the engine reads the file a picture names
  Bitmaps,  // the host alone, as bitmaps (BitmapRequest)
  Streams,  // the host alone, as encoded pictures (ImageRequest)
};

class TViewerHost {
 public:
  virtual ~TViewerHost() = default;

  // ---- documents: what the frame viewer shows, by name
  // Whether the host delivers the documents. Then it is their only source:
  // names reach it as the documents give them, and a page or text file it
  // gives nothing for is not loaded. Otherwise the engine reads the file a
  // name expands to.
  virtual bool DeliversDocuments() const { return false; }
  // The document Src names; nothing set for none.
  virtual void DocumentRequest(TObject* /*sender*/, const std::string& /*src*/, THostDocument& /*document*/) {}

  // ---- pictures
  virtual TPictureSource PictureSource() const { return TPictureSource::Files; }
  // Fills Bitmap (left empty for none) and may name a transparent Color
  // (-1 for none). The document keeps a copy.
  virtual void BitmapRequest(TObject* /*viewer*/, const std::string& /*src*/, TBitmap& /*bitmap*/,
                             TColor& /*color*/) {}
  // Returns a memory stream, which stays the host's (nullptr for none).
  virtual void ImageRequest(TObject* /*viewer*/, const std::string& /*src*/, TMemoryStream*& /*stream*/) {}

  // ---- names
  // Resolving a name that a document gives (a link, a frame's SRC, a
  // picture's SRC) against the document it stands in: Base is that
  // document's own resolved name ("" for none), Picture tells a picture from
  // a page. The result is the name of the file or member the host will
  // deliver for it, the same for every document that means the same file
  // ("" when there is none). A resolved name resolves to itself. The engine
  // asks for pages and pictures by their resolved names and caches pictures
  // under them. Here names are passed on as the documents give them.
  virtual std::string ResolveName(TObject* /*sender*/, const std::string& src, const std::string& /*base*/,
                                  bool /*picture*/) {
    return src;
  }

  // ---- links
  // The link under the mouse changes (Src empty when it leaves a link).
  virtual void HotSpotCovered(TObject* /*viewer*/, const std::string& /*src*/) {}
  // A link is clicked, before the viewer follows it; Handled starts false.
  virtual void HotSpotClick(TObject* /*viewer*/, const std::string& /*src*/, bool& /*handled*/) {}
  // The frame viewer's: a link of any frame is covered (Sender that frame's
  // viewer) or clicked, with the link's target frame; a target that names
  // no frame.
  virtual void HotSpotTargetCovered(TObject* /*viewer*/, const std::string& /*target*/,
                                    const std::string& /*url*/) {}
  virtual void HotSpotTargetClick(TObject* /*sender*/, const std::string& /*target*/,
                                  const std::string& /*url*/, bool& /*handled*/) {}
  virtual void BlankWindowRequest(TObject* /*sender*/, const std::string& /*target*/,
                                  const std::string& /*url*/) {}

  // ---- images, form controls, the mouse and the keys
  // Whether the host follows the mouse over images: then the arrow shows
  // over them and ImageOver and ImageClick are raised (X and Y in the image).
  virtual bool WatchesImages() const { return false; }
  virtual void ImageOver(TObject* /*viewer*/, TObject* /*image*/, TShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void ImageClick(TObject* /*viewer*/, TObject* /*image*/, TMouseButton /*button*/,
                          TShiftState /*shift*/, int /*x*/, int /*y*/) {}
  // A form control with an ONCLICK was clicked.
  virtual void ObjectClick(TObject* /*viewer*/, TObject* /*control*/, const std::string& /*on_click*/) {}
  // The mouse over a viewer's page (Sender that viewer, or an empty frame
  // of the frame viewer, whose coordinates are its own).
  virtual void MouseDown(TObject* /*sender*/, TMouseButton /*button*/, TShiftState /*shift*/, int /*x*/,
                         int /*y*/) {}
  virtual void MouseMove(TObject* /*sender*/, TShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void MouseUp(TObject* /*sender*/, TMouseButton /*button*/, TShiftState /*shift*/, int /*x*/,
                       int /*y*/) {}
  // Keys pressed in a viewer; KeyPress has the character typed, after the
  // key-down of its key.
  virtual void KeyDown(TObject* /*viewer*/, int& /*key*/, TShiftState /*shift*/) {}
  virtual void KeyUp(TObject* /*viewer*/, int& /*key*/, TShiftState /*shift*/) {}
  virtual void KeyPress(TObject* /*viewer*/, char& /*key*/) {}
  // The keyboard focus came into a viewer (into one of the frame viewer's
  // frames from outside), or left the frame viewer's frames.
  virtual void Enter(TObject* /*viewer*/) {}
  virtual void Exit(TObject* /*viewer*/) {}
  // A viewer scrolled horizontally (the viewer program hides its pop-up
  // note). Vertical scrolling makes no call.
  virtual void HorizontalScroll(TObject* /*viewer*/) {}

  // ---- forms, scripts, include comments, sounds and tags
  // A form's submission, raised after the click from a posted message with
  // copies of the form's fields (Name=Value).
  virtual void FormSubmit(TObject* /*viewer*/, const std::string& /*action*/, const std::string& /*method*/,
                          TStringList& /*results*/) {}
  // The text of a SCRIPT element (read and dropped here).
  virtual void Script(TObject* /*sender*/, const std::string& /*language*/, const std::string& /*script*/) {}
  // Whether the host answers include comments ("<!--#command name=value
  // -->"): then Include gets the command and its NAME="value" lines and may
  // return text that is read in place of the comment. Otherwise they are
  // comments.
  virtual bool AnswersIncludes() const { return false; }
  virtual void Include(TObject* /*viewer*/, const std::string& /*command*/, std::unique_ptr<TStringList> /*params*/,
                       std::string& /*buffer*/) {}
  // A sound to play (a BGSOUND the engine reads itself, Loop times), or
  // ("", 0, true) to stop the one playing.
  virtual void SoundRequest(TObject* /*sender*/, const std::string& /*src*/, int /*loop*/, bool /*terminate*/) {}
  // Whether the host takes the raw text of META tags and of BGSOUND tags
  // from their 5th character, as the tokenizer reads them while the given
  // viewer parses its page (a frameset document's META tags come once all
  // its frames are loaded). Otherwise META is skipped and a BGSOUND tag
  // asks for its sound with SoundRequest.
  virtual bool TakesTagText() const { return false; }
  virtual void MetaTag(TObject* /*viewer*/, const std::string& /*text*/) {}
  virtual void BackgroundSoundTag(TObject* /*viewer*/, const std::string& /*text*/) {}

  // ---- the history and the busy state
  virtual void HistoryChange(TObject* /*sender*/) {}
  virtual void Processing(TObject* /*sender*/, bool /*processing_on*/) {}

  // ---- printing
  // Where the viewers print; nullptr for the framework's printer (the one
  // the print dialog sets up). A target stays the host's.
  virtual TPrintTarget* PrintTarget() { return nullptr; }
  // Whether the host draws a header and a footer on each printed page:
  // then what lies above and below the page's body is blanked and
  // PrintHeader and PrintFooter draw into the top and bottom margins (W the
  // page's width, H the margin's height, screen pixels; either may stop the
  // job after this page).
  virtual bool DecoratesPages() const { return false; }
  virtual void PrintHeader(TObject* /*viewer*/, TCanvas& /*canvas*/, int /*page*/, int /*w*/, int /*h*/,
                           bool& /*stop_printing*/) {}
  virtual void PrintFooter(TObject* /*viewer*/, TCanvas& /*canvas*/, int /*page*/, int /*w*/, int /*h*/,
                           bool& /*stop_printing*/) {}

  // ---- the clipboard, failures and fitted pictures
  // Copied text: here it goes to the system clipboard.
  virtual void CopyText(TObject* viewer, const std::string& text);
  // A failure that ended a user action inside a viewer (a link whose page
  // cannot be read, say): no exception may leave the window system's event
  // handlers, so the viewer hands its message here. Here it goes to the
  // warning log.
  virtual void ActionFailed(TObject* viewer, const std::string& message);
  // The image-fit switch: while it is on (the viewer program's zoom window
  // turns it on for the picture it opens) every image sized starts from its
  // natural size and ajustaImagen may reduce it to fit the screen.
  virtual bool ImageFitOn() const { return false; }
  virtual void ajustaImagen(int& /*width*/, int& /*height*/) {}
};
