/*
 * Shows one picture in a maximised, always-on-top dialog that both holds a TDocViewer and acts as
 * its host. ShowPicture loads a one-line page built by ZoomPage and raises fit_ only around
 * LoadStrings. While fit_ is on, ImageFitOn reports it, and ajustaImagen scales the size with
 * FitImageToScreen and lowers the flag. Picture bytes reach the viewer through ImageRequest, which
 * forwards to the callback given at construction.
 */
#include "viewer/links/zoom_window.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "engine/view/doc_viewer.h"
#include "platform/core/string_list.h"
#include "platform/gui/ansi.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/links/link_dispatcher.h"

void FitImageToScreen(int& width, int& height, int screen_width, int screen_height) {
  if (width <= 0 || height <= 0) return;  // no proportions to keep
  float ratio = static_cast<float>(width) / static_cast<float>(height);
  int avail_w = screen_width - 25, avail_h = screen_height - 30;
  // On a screen no larger than the margins, the size is left unchanged.
  if (avail_w <= 0 || avail_h <= 0) return;
  // Screen 1025 x 630 gives room for 1000 x 600 (ratio 1.67). A 400 x 300 picture (ratio 1.33) is
  // narrower, so height limits it: width = 400 * 600 / 300 = 800, height = 600.
  if (static_cast<float>(avail_w) / static_cast<float>(avail_h) > ratio) {
    width = static_cast<int>(std::lround(static_cast<double>(width) * avail_h / height));
    height = avail_h;
  } else {
    // A 1000 x 250 picture (ratio 4) is wider than the room, so width limits it: height = 250 *
    // 1000 / 1000 = 250, width = 1000.
    height = static_cast<int>(std::lround(static_cast<double>(height) * avail_w / width));
    width = avail_w;
  }
}

TFvisor::TFvisor(QWidget* owner, TColor background, TGetImageEvent image_request)
    : QDialog(owner), image_request_(std::move(image_request)) {
  setObjectName("Fvisor");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Viewer = new TDocViewer(this, *this);
  Viewer->setObjectName("Viewer");
  Viewer->SetCursor(crIBeam);
  Viewer->SetViewImages(true);
  Viewer->SetBorderStyle(THTMLBorderStyle::htFocused);
  Viewer->SetHistoryMaxCount(0);
  Viewer->SetDefFontName("Times New Roman");
  Viewer->SetDefPreFontName("Courier New");
  Viewer->SetImageCacheCount(0);
  Viewer->SetNoSelect(true);
  TViewerSettings margins = Viewer->Settings();
  margins.PrintMarginLeft = margins.PrintMarginRight = margins.PrintMarginTop = margins.PrintMarginBottom = 1.0;
  Viewer->SetSettings(margins);
  Viewer->SetDefBackground(background);
  layout->addWidget(Viewer);
  setWindowTitle(AnsiToQString(loadLangString(101)));
  // Maximised; the geometry too, for displays without a window manager.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(Qt::WindowMaximized);
}

// The viewer goes while its host, this window, is whole.
TFvisor::~TFvisor() { delete Viewer; }

void TFvisor::ShowPicture(const std::string& picture_name, bool fit) {
  TStringList page;
  page.Add(ZoomPage(picture_name));
  // The flag must be on before LoadStrings, because the picture is sized while the page loads. It
  // is cleared afterwards so that later loads are not fitted.
  fit_ = fit;
  Viewer->LoadStrings(page);
  fit_ = false;  // only this picture is fitted
}

void TFvisor::ImageRequest(TObject* viewer, const std::string& src, TMemoryStream*& stream) {
  // Without a callback the stream is left as the caller passed it.
  if (image_request_) image_request_(viewer, src, stream);
}

void TFvisor::ajustaImagen(int& width, int& height) {
  // Uses the whole screen size, not the available area, and falls back to 800 x 600 when there is
  // no screen.
  QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(800, 600);
  FitImageToScreen(width, height, screen.width(), screen.height());
  // Only the first picture sized during a load is fitted.
  fit_ = false;
}

void TFvisor::keyPressEvent(QKeyEvent*) { close(); }
