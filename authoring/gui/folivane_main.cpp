// folivane: the authoring program. "folivane uninstall" (that one argument,
// exactly) runs the uninstaller (authoring/gui/uninstall_form.h); otherwise the splash window shows while
// the main window is made, and the program runs until the main window
// closes. SIGTERM, SIGHUP and SIGINT stop a compile (no temporary file is
// left beside its target) and end every event loop, a dialog's too, without
// asking (platform/quit_signals/quit_signals.h).
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>

#include "authoring/core/string_table.h"
#include "authoring/gui/authoring_pictures.h"
#include "authoring/gui/main_form.h"
#include "authoring/gui/splash_about.h"
#include "authoring/gui/uninstall_form.h"
#include "engine/images/engine_startup.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/file_names.h"
#include "platform/quit_signals/quit_signals.h"

void RegisterEngineResources();  // generated with the engine

namespace {

// The uninstaller takes away what the install manifest in the program's
// folder names; it refuses when there is none.
int RunUninstaller() {
  QApplication::setApplicationName(QStringLiteral("Folivane Uninstaller"));
  // Only the program's folder (the real one, also when started through a
  // link on PATH): uninstalling makes no settings folder.
  TUninstallForm form(FileSystemName(QCoreApplication::applicationDirPath()) + "/",
                      TXdgFolders::FromEnvironment());
  form.exec();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A compile in progress stops on its own; no window is asked whether it
  // may close (one that is compiling would refuse).
  QuitOnSignals(app, TQuitSignalEnd::EndLoops);
  RegisterEngineResources();
  EngineInit();
  RegisterAuthoringPictures();
  if (argc == 2 && std::string(argv[1]) == "uninstall") return RunUninstaller();

  auto splash = std::make_unique<TSplashScreen>();
  splash->show();
  splash->repaint();
  QApplication::processEvents();
  QApplication::setApplicationName(QStringLiteral("Folivane "));
  // The program works in the folder it was started from: its own folder,
  // an install's included, is no place for an author's files, and a
  // dialog with no folder of its own would start there.
  TAuthoringPaths paths = DefaultAuthoringPaths();
  std::unique_ptr<TMainForm> main_form;
  try {
    main_form = std::make_unique<TMainForm>(paths);
  } catch (...) {
    splash.reset();
    throw;
  }
  splash->hide();
  splash.reset();
  main_form->show();
  main_form->StartUp();
  return app.exec();
}
