// The main window's side of links, sounds, the META refresh and video: the
// frame viewer's link events go to the link dispatcher, which calls back
// here for what only the window can do (pop-up note, zoom window, video
// windows, the background sound, loading pages, the command words).
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>

#include "engine/frames/frame_viewer.h"
#include "engine/frames/frameset.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/screen.h"
#include "viewer/app/main_form.h"
#include "platform/gui/controls/flat_button.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/utils/viewer_utils.h"
#include "viewer/links/zoom_window.h"
#include "viewer/media/background_sound.h"
#include "viewer/video/video_window.h"

void TForm1::WireLinks() {
  links_ = std::make_unique<TLinkDispatcher>(*this);
  UseFfmpegBackend();  // the sound's player is the first media player of the run
  sound_ = std::make_unique<TBackgroundSound>([this](const std::string& name) { return SoundFile(name); });
  connect(Helpindex1, &QAction::triggered, this, [this] { Helpindex1Click(); });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
      ApplicationActivate();
    else
      ApplicationDeActivate();
  });
}

void TForm1::UseSoundOutput(std::unique_ptr<ISoundOutput> output) {
  sound_ = std::make_unique<TBackgroundSound>([this](const std::string& name) { return SoundFile(name); },
                                              std::move(output));
}

// ----------------------------------------------------------------- frame viewer events

void TForm1::ViewerHotSpotTargetClick(TObject*, const std::string& target, const std::string& url,
                                      bool& handled) {
  // The image-fit switch belongs to one zoom window; the cache goes.
  handled = false;
  links_->Click(target, url, handled);
}

void TForm1::ViewerHotSpotTargetCovered(TObject*, const std::string&, const std::string& url) {
  if (!session_.Options().ShowUrl || url.empty()) return;
  StatusLabel->setText(AnsiToQString(CoveredLinkText(url)));
  // The link's text stays at least 5 s, whatever the mouse does meanwhile.
  statusTimer_.SetEnabled(false);
  statusTimer_.SetEnabled(true);
}

void TForm1::ViewerMouseMove() {
  if (!statusTimer_.Enabled()) ShowDocTitle();
}

void TForm1::Helpindex1Click() { links_->Helpindex1Click(); }

// ----------------------------------------------------------------- engine calls

// Only the pages of the window's own frame viewer reach these: the about
// box, the search window and the zoom window have hosts of their own.
void TForm1::MetaTag(TObject*, const std::string& text) { meta_.ProcesaMeta(text); }

void TForm1::BackgroundSoundTag(TObject* viewer, const std::string& text) {
  // The sound is named from the page that holds the tag.
  auto* page = dynamic_cast<TDocViewer*>(viewer);
  name_base_ = page ? page->DocName() : "";
  try {
    sound_->PlaySound(text);
  } catch (...) {
    name_base_.clear();
    throw;
  }
  name_base_.clear();
}

// ----------------------------------------------------------------- sound

std::string TForm1::SoundFile(const std::string& name) {
  std::string failure;
  std::string file = session_.SoundFile(name, CurrentDir(), failure);
  if (!failure.empty())
    ShowMessage(failure, TMsgDlgType::mtError);
  else if (file.empty())
    Dialogs().MessageDlg(loadLangString(64) + name + loadLangString(65), "", TMsgDlgType::mtWarning, mbOK);
  return file;
}

void TForm1::ApplicationActivate() { sound_->ApplicationActivate(); }

void TForm1::ApplicationDeActivate() { sound_->ApplicationDeActivate(); }

// ----------------------------------------------------------------- ILinkHost

std::string TForm1::CurrentDir() const { return session_.Publication().DirectoryOf(ActiveBase()); }

void TForm1::EmptyImageCache() {
  viewer_->ChangeSettings([](TViewerSettings& s) { s.ImageCacheCount = 0; });
}

void TForm1::ShowStatus(const std::string& text) { StatusLabel->setText(AnsiToQString(text)); }

void TForm1::HidePopup() { popup->hide(); }

void TForm1::ShowPopup(const std::string& text, int label_width) {
  popuptext->setMargin(0);
  popuptext->setText(AnsiToQString(text));
  // A word longer than the label is wide widens it, rather than being cut.
  int longest = 0;
  for (const QString& word : popuptext->text().split(' ', Qt::SkipEmptyParts))
    longest = std::max(longest, popuptext->fontMetrics().horizontalAdvance(word) + 2);
  label_width = std::max(label_width, std::min(longest, std::max(50, client_->width() - 20)));
  int label_height = std::max(popuptext->fontMetrics().height(), popuptext->heightForWidth(label_width));
  popuptext->setGeometry(3, 3, label_width, label_height);
  popup->resize(label_width + 6, label_height + 6);
  QPoint mouse = QCursor::pos() - pos();
  TPopupPlace place = PlacePopup(mouse.x(), mouse.y(), popup->width(), popup->height(), Panel2->isVisible(),
                                 client_->width(), client_->height());
  popup->move(place.X, place.Y);
  popup->show();
  popup->raise();
}

void TForm1::ZoomPicture(const std::string& picture_name, bool fit) {
  SetScreenCursor(crHourGlass);
  TFvisor visor(
      this, session_.Options().BackColor,
      [this](TObject* s, const std::string& src, TMemoryStream*& stream) { viewerImageRequest(s, src, stream); });
  // The picture of the page whose link asks for it.
  std::string resolved = session_.ResolveName(picture_name, ActiveBase(), true);
  visor.ShowPicture(resolved.empty() ? picture_name : resolved, fit);
  SetScreenCursor(crDefault);
  if (RunModal)
    RunModal(visor);
  else
    visor.exec();
}

void TForm1::PlaySound(const std::string& text) { sound_->PlaySound(text); }

void TForm1::StopSoundUnlessPersistent() { sound_->ssonido(); }

void TForm1::OpenPublicationFile(const std::string& archive_path) {
  open_dialog_.FileName = archive_path;
  OpenPublication();
}

void TForm1::ShowVideo(const std::string& parameters) {
  auto* window = new Tanima(this, MakeVideoPlayer ? MakeVideoPlayer() : nullptr);
  window->setWindowIcon(windowIcon());
  window->procesaParametros(parameters);
  window->show();
}

void TForm1::LoadPage(const std::string& name) {
  try {
    // A page named by the page shown (a META refresh, a command) is found
    // from that page's folder.
    std::string file, dest;
    SplitDestination(name, file, dest);
    viewer_->LoadFromFile(session_.PageToLoad(file, ActiveBase()) + dest);
  } catch (const std::exception& e) {
    ShowMessage(e.what(), TMsgDlgType::mtError);
  }
}

void TForm1::CloseApplication() {
  terminated_ = true;
  close();
  QApplication::quit();
}
