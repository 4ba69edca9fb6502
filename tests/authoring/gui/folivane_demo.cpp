// The authoring program's main window with the sample publication open and
// a preview of its home page, for looking at in a real X window (see
// tests/platform/gui/xvfb_screenshot.sh). The publication is made as New
// makes it, with the home page dialog answered by the sample's index page;
// the settings file lives in a temporary folder. It closes itself after a
// while so a forgotten run ends.
#include <QApplication>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>

#include "authoring/gui/authoring_pictures.h"
#include "authoring/gui/main_form.h"
#include "authoring/gui/publication_form.h"
#include "engine/images/engine_startup.h"
#include "platform/gui/dialogs.h"
#include "tests/support/temp_dir.h"

void RegisterEngineResources();

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  RegisterEngineResources();
  EngineInit();
  RegisterAuthoringPictures();
  TestTempDir config;
  TAuthoringPaths paths;
  paths.ProgramDir = QCoreApplication::applicationDirPath().toStdString() + "/";
  paths.IniFile = config.Path() + "/folivane.ini";
  TMainForm main_form(paths);
  main_form.setGeometry(0, 0, 1024, 768);
  main_form.show();
  main_form.EnableCommands();  // as when the start-up chooser has closed
  {
    TScriptedDialogs dialogs;
    dialogs.file_answers.push_back(std::string(FV_SOURCE_DIR) + "/samples/garden/index.htm");
    main_form.New1Click();
  }
  TPublicationForm* pub = main_form.Publication();
  if (!pub) return 1;
  pub->SelectItem(1);
  pub->ViewBtnClick();
  pub->move(600, 60);
  pub->resize(410, 470);
  if (!main_form.Previews().empty()) main_form.Previews()[0]->setGeometry(0, 0, 540, 600);
  // An argument names the tab of the publication window to show (0..4).
  if (argc > 1) pub->PageControl1->setCurrentIndex(std::atoi(argv[1]));
  pub->raise();
  QTimer::singleShot(20000, &app, &QApplication::quit);
  return app.exec();
}
