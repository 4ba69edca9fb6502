#include "viewer/links/zoom_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "engine/view/doc_viewer.h"
#include "platform/core/string_list.h"
#include "platform/gui/ansi.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/links/link_dispatcher.h"

TFvisor::TFvisor(QWidget* owner, TColor background, TGetImageEvent image_request) : QDialog(owner) {
  setObjectName("Fvisor");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Viewer = new TDocViewer(this);
  Viewer->setObjectName("Viewer");
  Viewer->SetCursor(crIBeam);
  Viewer->SetViewImages(true);
  Viewer->SetBorderStyle(THTMLBorderStyle::htFocused);
  Viewer->SetHistoryMaxCount(0);
  Viewer->SetDefFontName("Times New Roman");
  Viewer->SetDefPreFontName("Courier New");
  Viewer->SetImageCacheCount(0);
  Viewer->SetNoSelect(true);
  Viewer->PrintMarginLeft = Viewer->PrintMarginRight = Viewer->PrintMarginTop = Viewer->PrintMarginBottom = 1.0;
  Viewer->SetDefBackground(background);
  Viewer->SetOnImageRequest(std::move(image_request));
  layout->addWidget(Viewer);
  setWindowTitle(AnsiToQString(loadLangString(101)));
  // Maximised; the geometry too, for displays without a window manager.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(Qt::WindowMaximized);
}

void TFvisor::ShowPicture(const std::string& picture_name) {
  TStringList page;
  page.Add(ZoomPage(picture_name));
  Viewer->LoadStrings(page);
}

void TFvisor::keyPressEvent(QKeyEvent*) { close(); }
