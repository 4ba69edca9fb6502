// TForm1: the viewer program's main window: the frame viewer that shows
// the pages, the toolbar with its tool buttons and logo, the status bar,
// the menus, the about box, the pop-up note, the timers and the windows it
// opens. The open publication is its session (TPublicationSession): the
// window shows it, asks the reader and hands the reader's acts to it; every
// page, picture and name the frame viewer asks for is the session's answer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QMainWindow>

#include "engine/markup/viewer_host.h"
#include "platform/core/stream.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/timer.h"
#include "viewer/forms/local_form_handler.h"
#include "viewer/links/link_dispatcher.h"
#include "viewer/media/background_sound.h"
#include "viewer/video/video_playback.h"
#include "viewer/media/meta_refresh.h"
#include "viewer/session/publication_session.h"
#include "viewer/printing/header_footer.h"

class QAction;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class TAnimated;
class TDocViewer;
class TFlatButton;
class TFontInstaller;
class TFrameSetViewer;
class TUrlLabel;
class TFFind;
struct TSearchSource;
class TLocalFormHandler;
class TStringList;

// Who asked for a print: the toolbar button, File > Print or the command
// word "print". Only File > Print shows the print dialog every time.
enum class TPrintSender { Button, Menu, Command };

class TForm1 : public QMainWindow, public TViewerHost, public ILinkHost {
 public:
  // program_dir: the folder of the program (splash, the publication beside
  // it, the open dialog's first folder); args: the command line without
  // the program name.
  TForm1(const std::string& program_dir, const std::vector<std::string>& args);
  ~TForm1() override;

  static constexpr const char* kVersion = "Version 2.65 for W9x/NT";
  static constexpr const char* kMakerMail = "mailto:readers@folivane.example.org";
  static constexpr const char* kMakerWeb = "https://folivane.example.org/";
  static constexpr int kLogoFrameWidth = 41;

  // ---- start-up and opening
  void abretimerTimer();
  void openbtnClick();
  void Openfile();
  void OpenPublication();
  void HomeButtonClick();
  void cargaLogo(bool from_publication);
  void cargastrings();
  void ajustabotones();
  void configura();
  void cargacolores();
  void ajustaMenus(bool visible);
  void ajustavGA();
  // The window with no publication open (the first open failed) stays one
  // to open another from: the menus and the toolbar in English, File >
  // Open on, the commands that need a page off.
  void ShowNothingOpen();

  // ---- requests of the viewers, answered by the session
  void viewerStreamRequest(TObject* sender, const std::string& src, std::unique_ptr<TStream>& stream);
  void viewerImageRequest(TObject* sender, const std::string& src, TMemoryStream*& stream);
  // The resolved name of the page the names being followed come from: the
  // page of a background sound tag, the page whose link is clicked, else
  // the active frame's page.
  std::string ActiveBase() const;

  // ---- handlers
  void ProcessingHandler(TObject* sender, bool processing);
  void ViewerHotSpotTargetCovered(TObject* sender, const std::string& target, const std::string& url);
  void ViewerHotSpotTargetClick(TObject* sender, const std::string& target, const std::string& url,
                                bool& handled);
  void ViewerMouseMove();
  // The status bar shows the title of what is shown; the text of a link
  // covered before is no longer held there.
  void ShowDocTitle();
  void popuptextMouseUp();
  void FormActivate();
  void FormResize();
  void File1Click();
  void Edit2Click();
  // The menu commands' enabled states from the active frame and the
  // selection as they are now (nothing while a page loads): brought up to
  // date when a menu opens and before a shortcut is looked up, since a
  // disabled command ignores its shortcut.
  void UpdateCommandStates();
  void LogoMouseUp();
  void BccloseClick();
  void About1Click();
  void viaboutclick(const std::string& url, bool& handled);
  void Exit1Click();
  void Find1Click();
  void FindDialogFind(const TFindOptions& options);
  void Findall1Click();
  void Print1Click(TPrintSender sender = TPrintSender::Button);
  void mainframe();
  void imprime();
  // Pages 1 to 9999 of the active frame with the header and footer.
  void PrintActiveFrame();
  void ViewerPrintHeader(TCanvas& canvas, int w, int h);
  void ViewerPrintFooter(TCanvas& canvas, int w, int h);
  // A form's submission: a local program of the publication answers it,
  // else the page goes to the print dialog.
  void SubmitEvent(const std::string& action, const std::string& method, const TStringList& results);
  // A link "program cgi=file k=v ...": program is the absolute path the
  // link dispatcher resolved under the root (and the reader allowed); it
  // answers into target.
  void SubmiteHREF(const std::string& program, const std::string& parameters, const std::string& target) override;
  TFFind* SearchWindow() const;
  bool FirstPrint() const { return first_print_; }
  TLocalFormHandler& FormHandler();
  void CopyItemClick();
  void SelectAllItemClick();
  void ShowImagesClick();
  void FontSize(const std::string& sender_name) override;
  void retrocede();
  void avanza();
  void statusTimerTimer();

  // ---- what the engine calls (TViewerHost): the window is the host of its
  // frame viewer alone; the about box has a host of its own and the search
  // window is its page's host, so their pages never reach this one. Pages,
  // pictures and names are the session's.
  bool DeliversDocuments() const override { return true; }
  void DocumentRequest(TObject* sender, const std::string& src, THostDocument& document) override;
  TPictureSource PictureSource() const override { return TPictureSource::Streams; }
  void ImageRequest(TObject* sender, const std::string& src, TMemoryStream*& stream) override;
  std::string ResolveName(TObject* sender, const std::string& src, const std::string& base,
                          bool picture) override;
  void HotSpotTargetCovered(TObject* sender, const std::string& target, const std::string& url) override;
  void HotSpotTargetClick(TObject* sender, const std::string& target, const std::string& url,
                          bool& handled) override;
  void MouseMove(TObject* sender, TShiftState shift, int x, int y) override;
  void MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) override;
  void FormSubmit(TObject* sender, const std::string& action, const std::string& method,
                  TStringList& results) override;
  void SoundRequest(TObject* sender, const std::string& src, int loop, bool terminate) override;
  bool TakesTagText() const override { return true; }
  void MetaTag(TObject* viewer, const std::string& text) override;
  void BackgroundSoundTag(TObject* viewer, const std::string& text) override;
  // Back and Forward, in the window or a frame, and a move to another place
  // of the page: the buttons follow, and the status bar shows the title.
  void HistoryChange(TObject* sender) override;
  void Processing(TObject* sender, bool processing_on) override;
  bool DecoratesPages() const override { return true; }
  void PrintHeader(TObject* viewer, TCanvas& canvas, int page, int w, int h, bool& stop) override;
  void PrintFooter(TObject* viewer, TCanvas& canvas, int page, int w, int h, bool& stop) override;
  void HorizontalScroll(TObject* viewer) override;
  void ActionFailed(TObject* viewer, const std::string& message) override;

  // ---- links, sound, META refresh and video (link_dispatch.cpp)
  void Helpindex1Click();
  void ApplicationActivate();
  void ApplicationDeActivate();
  TLinkDispatcher& Links() { return *links_; }
  TBackgroundSound& Sound() { return *sound_; }
  TMetaTimer& Meta() { return meta_; }
  TTimer& StatusTimer() { return statusTimer_; }
  // The sound file for a name (the session's), "" after telling the reader
  // it is not found or could not be written.
  std::string SoundFile(const std::string& name);
  // Plays the background sound through output from now on (tests put a
  // double here; the real output needs an audio device).
  void UseSoundOutput(std::unique_ptr<ISoundOutput> output);
  // Shows the zoom window modally (tests look at it instead).
  std::function<void(QDialog&)> RunModal;
  // Makes the video windows' players (tests put a double here).
  std::function<std::unique_ptr<IVideoPlayback>()> MakeVideoPlayer;
  // ILinkHost
  const TPublicationOptions& Options() const override { return session_.Options(); }
  std::string CurrentDir() const override;
  void EmptyImageCache() override;
  void ShowStatus(const std::string& text) override;
  void HidePopup() override;
  void ShowPopup(const std::string& text, int label_width) override;
  void ZoomPicture(const std::string& picture_name, bool fit) override;
  void PlaySound(const std::string& text) override;
  void StopSoundUnlessPersistent() override;
  void OpenPublicationFile(const std::string& archive_path) override;
  void ShowVideo(const std::string& parameters) override;
  void LoadPage(const std::string& name) override;
  void CloseApplication() override;
  void PrintPage() override { Print1Click(); }
  void OpenAnother() override { Openfile(); }
  void FindInPage() override { Find1Click(); }
  void FindAll() override { Findall1Click(); }
  void Back() override { retrocede(); }
  void Forward() override { avanza(); }
  void About() override { About1Click(); }

  // ---- state others read (tests too)
  TFrameSetViewer* Viewer() const { return viewer_; }
  TUntrustedPublication& Publication() override { return session_.Publication(); }
  TPublicationSession& Session() { return session_; }
  bool PublicationOpen() const { return session_.IsOpen(); }
  TFileDialogOptions& OpenDialog() { return open_dialog_; }
  TTimer& AbreTimer() { return abretimer_; }
  bool Terminated() const { return terminated_; }
  std::string StatusText() const;
  const std::string& ProgramDir() const { return program_dir_; }
  // The font installer of the process (a second open adds nothing).
  static TFontInstaller& Fonts();

  // Named components.
  QFrame* Panel1 = nullptr;  // status bar
  QLabel* StatusLabel = nullptr;
  QFrame* Panel2 = nullptr;  // toolbar
  TFlatButton *homebutton = nullptr, *backbutton = nullptr, *forwardbutton = nullptr, *findbtn = nullptr,
              *FindAllBtn = nullptr, *printbtn = nullptr, *FontMBtn = nullptr, *FontPbtn = nullptr;
  QFrame* Panel4 = nullptr;
  QFrame* Shape1 = nullptr;
  TAnimated* AnimImage1 = nullptr;
  QFrame* aboutbox = nullptr;
  QLabel *TitleLabel = nullptr, *VersionLabel = nullptr, *CreditLabel = nullptr;
  TUrlLabel *MailLabel = nullptr, *WebLabel = nullptr;
  QPushButton* Bcclose = nullptr;
  TDocViewer* aboutViewer = nullptr;
  QFrame* popup = nullptr;
  QLabel* popuptext = nullptr;
  QMenu *File1 = nullptr, *Edit2 = nullptr, *Navigate1 = nullptr, *options1 = nullptr, *Fontsize1 = nullptr,
        *help1 = nullptr;
  QAction *Open1 = nullptr, *Print1 = nullptr, *Exit1 = nullptr, *Find1 = nullptr, *Findall1 = nullptr,
          *CopyItem = nullptr, *SelectAllItem = nullptr, *N2 = nullptr, *GoHome1 = nullptr, *GoBack1 = nullptr,
          *GoForward1 = nullptr, *N3 = nullptr, *Bookmarks1 = nullptr, *ShowImages = nullptr, *FontP1 = nullptr,
          *FontM1 = nullptr, *Helpindex1 = nullptr, *About1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void FormCreate(const std::vector<std::string>& args);
  void makeVi();
  void MakeToolbar();
  void MakeMenus();
  void MakeAboutBox();
  void MakePopup();
  void buscapublicacion();
  // New flags hide a shown window; unchanged ones leave it alone.
  void SetWindowFlagsIfChanged(Qt::WindowFlags flags);
  void PlaceChildren();
  void ShowMessage(const std::string& text, TMsgDlgType type);
  // The message of a memory cap a request reached, in the status bar.
  void ShowNotice(const std::string& notice);

  std::string program_dir_;
  QWidget* client_ = nullptr;
  TColor client_color_ = clBlack;  // Form1's colour, painted behind the panels
  TFrameSetViewer* viewer_ = nullptr;
  TPublicationSession session_;
  TFileDialogOptions open_dialog_;
  void WireLinks();
  TMetaTimer meta_;
  TTimer abretimer_, statusTimer_, TSubmit_;
  TTimer& Tmeta_ = meta_.Tmeta;  // disarmed by Home, Back, Forward, opening, page requests
  std::unique_ptr<TLinkDispatcher> links_;
  std::unique_ptr<TBackgroundSound> sound_;
  // The about page's host: its links, pictures and names, and its failures
  // in a message box.
  std::unique_ptr<TViewerHost> about_host_;
  std::string name_base_;  // the page of a background sound tag, while it is played
  bool first_find_ = true;
  bool terminated_ = false;
  bool logo_from_publication_ = false;
  // Printing and searching (print_handlers.cpp, search_handlers.cpp).
  bool first_print_ = true;
  TBandPicture header_picture_, footer_picture_;
  QWidget* search_window_ = nullptr;  // the open search window, if any
  std::unique_ptr<TLocalFormHandler> form_handler_;
  std::string program_name_;  // the local program of the last exchange
  // Whether a publication's program may start: not a Windows program (the
  // reader is told), and the session's approval.
  bool MayStart(const TProgramCheck& program) override;
  void SetMainWindowEnabled(bool enabled);
  // The open publication as the search window reads it.
  TSearchSource SearchSource();
  // An open search window goes over the publication just opened.
  void SearchWindowFollows();
  void ShowAnswer(const std::string& file, const std::string& frame);
};
