// The main window's side of an open publication: opening it through the
// session, applying its settings, captions and colours, and handing the
// viewers' page and picture requests to the session.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "engine/frames/frame_viewer.h"
#include "engine/view/doc_viewer.h"
#include "engine/view/message_box_host.h"
#include "platform/core/paths.h"
#include "platform/core/quit_request.h"
#include "platform/core/text.h"
#include "platform/core/web_address.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/qt_translations/qt_translations.h"
#include "platform/gui/screen.h"
#include "viewer/app/main_form.h"
#include "viewer/app/viewer_pictures.h"
#include "platform/gui/controls/animated.h"
#include "platform/gui/controls/flat_button.h"
#include "viewer/publication/font_installer.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/utils/viewer_utils.h"

namespace {

// The about page's host: its links are the about box's, its pictures and
// the names it gives are the publication's; a failure shows in a message
// box. Nothing of the page reaches the main window's frame viewer.
class TAboutHost : public TMessageBoxHost {
 public:
  explicit TAboutHost(TForm1& form) : form_(form) {}
  void HotSpotClick(TObject*, const std::string& url, bool& handled) override { form_.viaboutclick(url, handled); }
  TPictureSource PictureSource() const override { return TPictureSource::Streams; }
  void ImageRequest(TObject* sender, const std::string& src, TMemoryStream*& stream) override {
    form_.viewerImageRequest(sender, src, stream);
  }
  std::string ResolveName(TObject*, const std::string& src, const std::string& base, bool picture) override {
    return form_.Session().ResolveName(src, base, picture);
  }

 private:
  TForm1& form_;
};

}  // namespace

void TForm1::OpenPublication() {
  // What the page shown before started stops: its META refresh and sound.
  Tmeta_.SetEnabled(false);
  sound_->cierraMP1();
  SetScreenCursor(crHourGlass);
  open_dialog_.InitialDir = ExtractFileDir(open_dialog_.FileName);
  viewer_->show();
  // Everything is read before anything of the shown publication changes:
  // an archive that cannot be read leaves the open one as it was.
  try {
    session_.Open(open_dialog_.FileName);
  } catch (const std::exception& e) {
    SetScreenCursor(crDefault);
    // Asked to end meanwhile: the program is on its way out, nothing to tell.
    if (!QuitRequested()) ShowMessage(OpenFailure(open_dialog_.FileName, e.what()), TMsgDlgType::mtError);
    if (!session_.IsOpen()) ShowNothingOpen();
    return;
  }
  const TPublicationContents& contents = session_.Contents();
  viewer_->ChangeSettings([&contents](TViewerSettings& s) {
    s.PrintMarginTop = contents.PrintMarginTop;
    s.PrintMarginBottom = contents.PrintMarginBottom;
    s.ImageCacheCount = 0;  // empties the image cache
  });
  viewer_->ChangeSettings([](TViewerSettings& s) { s.ImageCacheCount = 5; });
  if (!session_.InstallFonts(Fonts())) ShowMessage(TFontInstaller::kFailedMessage, TMsgDlgType::mtInformation);
  cargaLogo(contents.Logo);
  const TPublicationOptions& o = contents.Options;
  // The title names the window and the message boxes. It is no display
  // name of the application: the platform would add that to the title of
  // every other window, and keep an old one on a window whose title is
  // emptied.
  setWindowTitle(AnsiToQString(o.Title));
  SetApplicationTitle(o.Title);
  Panel1->setVisible(o.Status);
  Panel2->setVisible(o.Toolbar);
  ajustaMenus(o.Menu);
  ajustavGA();
  SetLanguageCode(session_.Language());
  cargacolores();
  cargastrings();
  configura();
  PlaceChildren();
  SearchWindowFollows();
  // Then its home page. The history names pages of the archive they came from: another
  // publication starts with only its home page, so Back never shows a page
  // of the same name from the wrong publication.
  if (session_.AnotherPublication()) viewer_->ClearHistory();
  try {
    viewer_->LoadFromFile(session_.HomePage());
  } catch (const std::exception& e) {
    // A home page that is missing is named by the frame viewer's message;
    // a publication that names none is told as such.
    ShowMessage(session_.HomePage().empty()
                    ? OpenFailure(session_.ArchiveFileName(), "The publication names no home page.")
                    : std::string(e.what()),
                TMsgDlgType::mtError);
  }
  viewer_->show();
  SetScreenCursor(crDefault);
  // A publication that asked for more than opening spends is told once.
  if (!contents.BudgetNotice.empty() && !QuitRequested())
    ShowMessage(contents.BudgetNotice, TMsgDlgType::mtWarning);
}

void TForm1::ShowNothingOpen() {
  cargastrings();
  ajustaMenus(true);
  Panel2->show();
  Open1->setVisible(true);
  Open1->setEnabled(true);
  for (QAction* a :
       {Print1, Find1, Findall1, CopyItem, SelectAllItem, GoHome1, GoBack1, GoForward1, FontP1, FontM1})
    a->setEnabled(false);
  for (TFlatButton* b : {homebutton, backbutton, forwardbutton, findbtn, FindAllBtn, printbtn, FontMBtn, FontPbtn})
    b->SetEnabled(false);
  PlaceChildren();
}

void TForm1::cargaLogo(bool from_publication) {
  logo_from_publication_ = from_publication;
  TBitmap logo;
  int frames = kBuiltInLogoFrames;
  if (from_publication) {
    try {
      TMemoryStream s(session_.Contents().LogoBytes);
      logo.LoadFromStream(s);
    } catch (const std::exception&) {
      logo = TBitmap();
    }
    if (logo.Empty()) return cargaLogo(false);
    frames = logo.Width() % kLogoFrameWidth == 0 ? logo.Width() / kLogoFrameWidth : 1;
  } else {
    logo = ViewerBitmap("LOGOB");
  }
  AnimImage1->SetBitMap(logo);
  AnimImage1->SetFrameCount(frames);
  AnimImage1->SetFrame(0);
  AnimImage1->SetPlay(true);
  AnimImage1->update();
}

void TForm1::ajustabotones() {
  const std::string language = session_.Language();
  int w = LanguageButtonWidth(language);
  TToolbarLefts l = ToolbarButtonLefts(language, homebutton->x());
  homebutton->setGeometry(l.home, 2, w, 42);
  backbutton->setGeometry(l.back, 2, w, 42);
  forwardbutton->setGeometry(l.forward, 2, w, 42);
  findbtn->setGeometry(l.find, 2, w, 42);
  FindAllBtn->setGeometry(l.find_all, 2, w, 42);
  printbtn->setGeometry(l.print, 2, w, 42);
  FontMBtn->setGeometry(l.font_minus, 2, kFontButtonWidth, 42);
  FontPbtn->setGeometry(l.font_plus, 2, kFontButtonWidth, 42);
}

void TForm1::cargastrings() {
  ajustabotones();
  auto text = [](int id) { return AnsiToQString(loadLangString(id)); };
  File1->setTitle(text(8));
  Open1->setText(text(9));
  Print1->setText(text(10));
  Exit1->setText(text(11));
  Edit2->setTitle(text(12));
  Find1->setText(text(13));
  Findall1->setText(text(14));
  CopyItem->setText(text(15));
  SelectAllItem->setText(text(16));
  Navigate1->setTitle(text(17));
  GoHome1->setText(text(18));
  GoBack1->setText(text(19));
  options1->setTitle(text(20));
  ShowImages->setText(text(21));
  Fontsize1->setTitle(text(22));
  FontP1->setText(text(23));
  FontM1->setText(text(24));
  help1->setTitle(text(27));
  Helpindex1->setText(text(28));
  About1->setText(text(29));
  homebutton->SetCaption(loadLangString(30));
  backbutton->SetCaption(loadLangString(31));
  findbtn->SetCaption(loadLangString(32));
  FindAllBtn->SetCaption(loadLangString(33));
  printbtn->SetCaption(loadLangString(34));
  FontMBtn->SetCaption(loadLangString(35));
  FontPbtn->SetCaption(loadLangString(36));
  homebutton->SetHint(loadLangString(39));
  backbutton->SetHint(loadLangString(40));
  findbtn->SetHint(loadLangString(41));
  FindAllBtn->SetHint(loadLangString(42));
  printbtn->SetHint(loadLangString(43));
  FontMBtn->SetHint(loadLangString(44));
  FontPbtn->SetHint(loadLangString(45));
  popuptext->setToolTip(text(103));
  GoForward1->setText(text(104));
  forwardbutton->SetHint(loadLangString(105));
  forwardbutton->SetCaption(loadLangString(106));
  // Qt's own texts (its dialogs, the buttons of message boxes) follow.
  SetInterfaceLanguage(LanguageCode(), {text(109), text(110), text(111), text(112)});
  // A caption that takes two lines ("Chercher tout") moves no glyph out
  // of the toolbar's line.
  LineUpGlyphs({homebutton, backbutton, forwardbutton, findbtn, FindAllBtn, printbtn});
}

void TForm1::configura() {
  const TPublicationOptions& o = session_.Options();
  // The help entry: a help page in the publication, or a help file
  // beside it named after the home page (looked up under the root only).
  Helpindex1->setVisible(session_.HasHelp());
  // The open, print and copy commands as the publication allows them.
  Open1->setVisible(o.OpenBut);
  Open1->setEnabled(o.OpenBut);
  Print1->setVisible(o.PrintBut);
  Print1->setEnabled(o.PrintBut);
  printbtn->setVisible(o.PrintBut);
  CopyItem->setVisible(o.CopyBtn);
  CopyItem->setEnabled(o.CopyBtn);
  SelectAllItem->setVisible(o.CopyBtn);
  SelectAllItem->setEnabled(o.CopyBtn);
  N2->setVisible(o.CopyBtn);
  viewer_->ChangeSettings([&o](TViewerSettings& s) { s.NoSelect = !o.CopyBtn; });
  // The font buttons follow the print button, or take its place.
  FontMBtn->move(o.PrintBut ? printbtn->x() + printbtn->width() : printbtn->x(), FontMBtn->y());
  FontPbtn->move(FontMBtn->x() + FontMBtn->width(), FontPbtn->y());
  // The about box's close button in the publication's language.
  Bcclose->setText(AnsiToQString(loadLangString(47)));
  FormResize();
  // The about box shows the publication's own about page when it has one.
  delete aboutViewer;
  aboutViewer = nullptr;
  if (!session_.AboutPage().empty()) {
    if (!about_host_) about_host_ = std::make_unique<TAboutHost>(*this);
    aboutViewer = new TDocViewer(aboutbox, *about_host_);
    aboutViewer->setObjectName("aboutViewer");
    aboutViewer->SetViewImages(true);
    aboutViewer->SetHistoryMaxCount(0);
    aboutViewer->setGeometry(aboutbox->contentsRect());
    aboutViewer->SetDefFontSize(12);
    aboutViewer->SetDefFontName("Times New Roman");
    aboutViewer->SetNoSelect(true);
    aboutViewer->show();
    Bcclose->raise();
  }
}

void TForm1::cargacolores() {
  const TPublicationOptions& o = session_.Options();
  viewer_->hide();
  viewer_->ChangeSettings([&o](TViewerSettings& s) {
    s.DefFontColor = o.FontColor;
    s.DefHotSpotColor = o.LinkColor;
    s.DefBackground = o.BackColor;
    s.DefFontSize = o.FontSize;
    s.DefFontName = o.FontName.empty() ? "Times New Roman" : o.FontName;
  });
  client_color_ = o.BackColor;
  client_->update();
}

void TForm1::ajustaMenus(bool visible) {
  for (QMenu* m : {File1, Edit2, Navigate1, options1, help1}) m->menuAction()->setVisible(visible);
  menuBar()->setVisible(visible);
}

void TForm1::SetWindowFlagsIfChanged(Qt::WindowFlags flags) {
  if (flags != windowFlags()) setWindowFlags(flags);
}

void TForm1::ajustavGA() {
  // New window flags take the window off the screen: a window that was
  // shown is shown again once its flags and size are set.
  const bool shown = isVisible();
  QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(800, 600);
  if (session_.Options().Vga) {
    // A fixed border with the window menu and close button only.
    SetWindowFlagsIfChanged((windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowFullscreenButtonHint)) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (screen.width() <= 640) {
      setWindowState(Qt::WindowMaximized);
      setGeometry(0, 0, screen.width(), screen.height());
    } else {
      setWindowState(Qt::WindowNoState);
      setFixedSize(640, 480);
      move((screen.width() - 640) / 2, (screen.height() - 480) / 2);
    }
  } else {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    SetWindowFlagsIfChanged((windowFlags() & ~(Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint)) |
                            Qt::WindowMinMaxButtonsHint);
  }
  if (shown && !isVisible()) show();
}

// ----------------------------------------------------------------- requests

void TForm1::ShowNotice(const std::string& notice) {
  if (!notice.empty()) StatusLabel->setText(AnsiToQString(notice));
}

std::string TForm1::ActiveBase() const {
  if (!name_base_.empty()) return name_base_;
  if (!viewer_) return "";
  if (!viewer_->LinkBase().empty()) return viewer_->LinkBase();
  if (TDocViewer* v = viewer_->CurrentFrameViewer()) return v->DocName();
  return "";
}

void TForm1::viewerStreamRequest(TObject*, const std::string& src, std::unique_ptr<TStream>& stream) {
  Tmeta_.SetEnabled(false);
  SetScreenCursor(crHourGlass);
  std::string notice;
  if (std::unique_ptr<TMemoryStream> page = session_.Document(src, notice)) stream = std::move(page);
  ShowNotice(notice);
}

void TForm1::viewerImageRequest(TObject*, const std::string& src, TMemoryStream*& stream) {
  std::string notice;
  stream = session_.Picture(src, notice);
  ShowNotice(notice);
}

void TForm1::HomeButtonClick() {
  popup->hide();
  Tmeta_.SetEnabled(false);
  try {
    viewer_->LoadFromFile(session_.HomePage());
  } catch (const std::exception& e) {
    ShowMessage(e.what(), TMsgDlgType::mtError);
  }
}

void TForm1::About1Click() {
  std::string about = session_.AboutPage();
  if (!about.empty() && aboutViewer) {
    TMemoryStream s;
    try {
      if (session_.Publication().ExpandMember(about, s)) {
        s.SetPosition(0);
        aboutViewer->SetDocName(about);  // its pictures are named from its folder
        aboutViewer->LoadFromStream(s);
      }
    } catch (const std::exception& e) {
      ShowMessage(e.what(), TMsgDlgType::mtError);
    }
  } else if (session_.Language() == "FR") {
    CreditLabel->show();
    Bcclose->move(Bcclose->x(), 197);
    aboutbox->resize(aboutbox->width(), 229);
  } else {
    CreditLabel->hide();
    Bcclose->move(Bcclose->x(), 177);
    aboutbox->resize(aboutbox->width(), 212);
  }
  FormResize();
  aboutbox->show();
  aboutbox->raise();
}

void TForm1::viaboutclick(const std::string& url, bool& handled) {
  handled = true;
  // Only web and mail addresses leave the about box, by the road of every
  // address a page shows: the publication's question, then the system
  // services with the address as written. A telephone link is dialled as
  // from a page, after the reader agrees.
  if (IsOpenableAddress(url)) {
    links_->OpenAddress(url);
    return;
  }
  const std::string name = normalizeLinkName(url, false);
  if (UpperCase(ExtractFileExt(name)) == ".TEL") links_->Discar(name);
}
