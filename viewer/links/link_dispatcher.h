// What the viewer does with a clicked link. The main window hands every
// click of its frame viewer here first; a fixed order of tests decides
// whether the link is an address, a command word, a picture to zoom, a
// sound, a help file, a number to dial, another publication, a pop-up
// note, a document, a video or a program, and only what none of them
// claims is left to the frame viewer.
//
// A link is publication text: every file it names is resolved through the
// untrusted-publication component (a member, or a file under the
// publication's folder), addresses leave only as http, https or mailto,
// programs run only from the publication's folder after the reader agrees,
// and a number is dialled only after the reader confirms it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/gui/dialogs.h"
#include "publication/publication_settings.h"
#include "viewer/publication/untrusted_publication.h"

// What the dispatcher asks of the window that hosts it.
class ILinkHost {
 public:
  virtual ~ILinkHost() = default;
  virtual TUntrustedPublication& Publication() = 0;
  virtual const TPublicationOptions& Options() const = 0;
  // The directory (below the publication's base directory) of the page
  // whose names are being followed.
  virtual std::string CurrentDir() const = 0;

  virtual void EmptyImageCache() = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void HidePopup() = 0;
  // The pop-up note with this text, its label this wide (50 or 170).
  virtual void ShowPopup(const std::string& text, int label_width) = 0;
  // The zoom window on this picture; fit: scaled to the screen.
  virtual void ZoomPicture(const std::string& picture_name, bool fit) = 0;
  // The background sound (a link's normalised text).
  virtual void PlaySound(const std::string& text) = 0;
  // Before a page is followed: a sound that is not persistent stops.
  virtual void StopSoundUnlessPersistent() = 0;
  virtual void OpenPublicationFile(const std::string& archive_path) = 0;
  // A video window on "FILE.avi [WIDTH [HEIGHT]] [close] [rewind]" with
  // FILE an absolute path the dispatcher resolved.
  virtual void ShowVideo(const std::string& parameters) = 0;
  // A "cgi=" link: the local program (an absolute path under the root)
  // with the link's parameters; its answer goes to target.
  virtual void SubmiteHREF(const std::string& program, const std::string& parameters,
                           const std::string& target) = 0;
  // Whether a program of the publication (TUntrustedPublication::Program)
  // may start: a Windows program is told it cannot run; otherwise the
  // reader is asked once per program and run.
  virtual bool MayStart(const TProgramCheck& program) = 0;
  // A page loaded into the frame viewer by its name.
  virtual void LoadPage(const std::string& name) = 0;

  // The command words.
  virtual void CloseApplication() = 0;
  virtual void PrintPage() = 0;
  virtual void OpenAnother() = 0;
  virtual void FontSize(const std::string& sender_name) = 0;
  virtual void FindInPage() = 0;
  virtual void FindAll() = 0;
  virtual void Back() = 0;
  virtual void Forward() = 0;
  virtual void About() = 0;
};

// The parts of a link the dispatch goes by.
struct TPreparedLink {
  std::string Name;        // normalised, lower-cased, without its parameters
  std::string Parameters;  // after the first blank (or "?"), for programs, videos and sounds
  std::string Extension;   // upper-cased, at most 5 characters
};
TPreparedLink PrepareLink(const std::string& url);

// Whether the link is an address with a scheme (UrlScheme) other than
// "file" (a file URL names a page).
bool IsExternalLink(const std::string& url);

// The status-bar text for a link under the mouse: the bare page name
// without extension, or the text after "#".
std::string CoveredLinkText(const std::string& url);

// The zoom window's one-line page for a picture name: quotes and "<" in
// the name are written as entities, so a name cannot end the attribute.
std::string ZoomPage(const std::string& picture_name);

// Where the pop-up note goes inside the main window's client area, from
// the mouse's position relative to the window.
struct TPopupPlace {
  int X, Y;
};
TPopupPlace PlacePopup(int mouse_x, int mouse_y, int panel_width, int panel_height, bool toolbar_shown,
                       int client_width, int client_height);

// The telephone link "NUMBERd.tel" (d the port digit 1..4): the number and
// port (0 = the dialler's default). False when the character before the
// extension is no digit.
bool ParseTelephoneLink(const std::string& name, std::string& number, int& port);

// Texts of the viewer's own for what the untrusted-publication rules refuse.
struct TLinkMessages {
  static std::string NotFound(const std::string& name);
  static std::string NotAProgram(const std::string& name);
  static std::string DocumentRefused(const std::string& name);
  static std::string HelpFileKind(const std::string& name);
  static std::string DialQuestion(const std::string& number, const std::string& port);
  static std::string NotATelephoneLink(const std::string& name);
};

class TLinkDispatcher {
 public:
  explicit TLinkDispatcher(ILinkHost& host) : host_(host) {}

  // ViewerHotSpotTargetClick: handled true when the frame viewer must do
  // nothing more.
  void Click(const std::string& target, const std::string& url, bool& handled);
  // An address a page shows (a link with a scheme), from a page or the
  // about page: the publication's question first (mensajeConexion); a web
  // or mail address (IsOpenableAddress) then goes to the system services as
  // written, a mail address without the parameters that would attach files
  // (TUntrustedPublication::AddressToOpen); any other is only shown in the
  // status bar.
  void OpenAddress(const std::string& url);
  // mensajeConexion: whether an address may be opened (MENURL / MENMAIL
  // asked until the first Yes).
  bool mensajeConexion(const std::string& url);
  // procesaMacros: whether the text was a command word (and carries it
  // out). "close" ends the program and answers false.
  bool procesaMacros(const std::string& url);
  // The META refresh's target: "back" and "forward" move in the history,
  // another command word does nothing, anything else is loaded as a page.
  // A refresh never closes, prints, opens, starts or dials.
  void MetaTarget(const std::string& target);
  // Help > Help index: the publication's help file, else (or when the
  // desktop cannot open it) its help page (TUntrustedPublication::Help).
  void Helpindex1Click();
  // A telephone link ("NUMBERd.tel"): the number is dialled once the reader
  // agrees.
  void Discar(const std::string& name);

  // The target frame of the last click (local program answers go there).
  bool QuestionArmed() const { return question_armed_; }

 private:
  // The help file a link names, resolved from the link's page.
  void OpenHelpFile(const std::string& name);
  // A help file by its path; name is what the reader is told of it.
  void OpenHelp(const std::string& file, const std::string& name);
  void OpenDocument(const std::string& name);
  void ShowVideo(const TPreparedLink& link);
  void RunProgram(const TPreparedLink& link, const std::string& url, const std::string& target);
  // The program a link names (TUntrustedPublication::Program) once the
  // host allowed it; "" after telling the reader why not.
  std::string ProgramFile(const std::string& name);
  // A file a link names: a member as its file in the private folder, else
  // a file under the root; "" when there is none.
  std::string ResolveFile(const std::string& name);
  void Tell(const std::string& text, TMsgDlgType type);

  ILinkHost& host_;
  bool question_armed_ = true;
};
