// fvviewer: the viewer program. "fvviewer PUBLICATION.htz" opens that
// compiled publication; without an argument it opens the only "*.htz" file
// beside the program, or asks for one (a first Cancel ends the program).
// With two arguments the open dialog starts in the first one's folder.
//
// Options for scripts (not for readers):
//   --screenshot FILE  saves a picture of the window once the home page
//                      shows, then ends;
//   --timing           prints the milliseconds from the start of the
//                      program to the main window shown and to the home
//                      page painted, then ends.
// SIGTERM, SIGHUP and SIGINT end the event loop (and long work), so the
// program's private folder is removed on those ends too; the other signals
// that end a process remove it before the process ends
// (platform/quit_signals/quit_signals.h).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "engine/frames/frame_viewer.h"
#include "engine/images/engine_startup.h"
#include "platform/quit_signals/quit_signals.h"
#include "platform/gui/screen.h"
#include "viewer/app/main_form.h"
#include "viewer/app/splash_screen.h"
#include "viewer/app/viewer_pictures.h"
#include "viewer/video/video_playback.h"

void RegisterEngineResources();  // generated with the engine

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  Clock::time_point start = Clock::now();
  UseFfmpegBackend();  // before any player is made
  QApplication app(argc, argv);
  // A screen whose windows cannot be drawn would show one black window.
  if (std::string reason = UnpaintableScreenReason(); !reason.empty()) {
    std::fprintf(stderr, "FVViewer: %s\n", reason.c_str());
    return 1;
  }
  std::vector<std::string> args;
  std::string screenshot;
  bool timing = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (a == "--timing") {
      timing = true;
    } else {
      args.push_back(a);
    }
  }
  QuitOnSignals(app);
  RegisterEngineResources();
  EngineInit();
  RegisterViewerPictures();
  std::string program_dir = QCoreApplication::applicationDirPath().toStdString();

  auto splash = std::make_unique<TSplashScreen>();
  splash->loadimage(program_dir);
  splash->show();
  splash->repaint();
  QApplication::processEvents();
  QApplication::setApplicationName(QStringLiteral("FVViewer"));
  std::unique_ptr<TForm1> form;
  try {
    form = std::make_unique<TForm1>(program_dir, args);
  } catch (...) {
    splash.reset();
    throw;
  }
  splash->hide();
  splash.reset();
  form->show();
  double shown_ms = MsSince(start);

  int status = 0;
  if (!screenshot.empty() || timing) {
    // Once the home page is open and the frame viewer idle, the window is
    // painted and recorded.
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [&, poll] {
      if (!form->PublicationOpen() || form->Viewer()->IsBusy()) return;
      poll->stop();
      form->repaint();
      QApplication::processEvents();
      if (timing) {
        std::printf("main window shown: %.1f ms\nhome page painted: %.1f ms\n", shown_ms, MsSince(start));
        std::fflush(stdout);
        QApplication::quit();
        return;
      }
      QTimer::singleShot(700, &app, [&] {
        if (!form->grab().save(QString::fromStdString(screenshot), "PNG")) status = 1;
        std::printf("%s\n", screenshot.c_str());
        QApplication::quit();
      });
    });
    poll->start(timing ? 5 : 100);
  }
  int code = app.exec();
  form.reset();
  return code != 0 ? code : status;
}
