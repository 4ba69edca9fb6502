// The authoring program's guiding windows in a real X window, for looking
// at (see tests/platform/gui/xvfb_screenshot.sh): the argument chooses the
// start-up chooser ("chooser"), the wizard at its second step beside the
// publication window of the sample publication ("wizard"), or the help
// window on the program's own help file ("help"). It closes itself after a
// while so a forgotten run ends.
#include <QApplication>
#include <QTimer>

#include <string>

#include "authoring/gui/authoring_pictures.h"
#include "authoring/gui/help_visor.h"
#include "authoring/gui/main_form.h"
#include "authoring/gui/publication_form.h"
#include "authoring/gui/wizard_form.h"
#include "engine/images/engine_startup.h"
#include "engine/view/doc_viewer.h"
#include "platform/gui/dialogs.h"
#include "tests/support/temp_dir.h"

void RegisterEngineResources();

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  RegisterEngineResources();
  EngineInit();
  RegisterAuthoringPictures();
  std::string mode = argc > 1 ? argv[1] : "chooser";
  TestTempDir config;
  TAuthoringPaths paths;
  paths.ProgramDir = QCoreApplication::applicationDirPath().toStdString() + "/";
  paths.IniFile = config.Path() + "/folivane.ini";
  paths.HelpFile = FV_HELP_FILE;
  TMainForm main_form(paths);
  main_form.setGeometry(0, 0, 1024, 768);
  main_form.show();
  if (mode == "chooser") {
    main_form.StartUp();
  } else if (mode == "wizard") {
    main_form.EnableCommands();
    main_form.NewWizard1Click();
    TFWizard* wizard = main_form.Wizard();
    if (!wizard) return 1;
    wizard->move(60, 120);
    TScriptedDialogs dialogs;
    dialogs.file_answers.push_back(std::string(FV_SOURCE_DIR) + "/samples/garden/index.htm");
    bool handled = false;
    wizard->vieHotSpotClick(wizard->vie, "new", handled);
    if (!main_form.Publication()) return 1;
    main_form.Publication()->resize(410, 470);
  } else if (mode == "help") {
    main_form.EnableCommands();
    main_form.helpV("_3.htm");
    if (!main_form.HelpWindow()) return 1;
  } else {
    return 2;
  }
  QTimer::singleShot(20000, &app, &QApplication::quit);
  return app.exec();
}
