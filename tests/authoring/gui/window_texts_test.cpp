// Every window of the authoring program shows its captions whole: no label,
// radio button, check box or button is cut short, on every page of the
// publication window too.
#include <QTabWidget>

#include "authoring/gui/folder_chooser.h"
#include "authoring/gui/small_dialogs.h"
#include "authoring/gui/splash_about.h"
#include "authoring/gui/setup_disk_form.h"
#include "authoring/gui/uninstall_form.h"
#include "authoring/gui/wizard_form.h"
#include "authoring_gui_support.h"

using namespace authgui;

namespace {

class WindowTextsTest : public AuthoringGuiTest {
 protected:
  // The clipped texts of a window, shown, each with the window's name.
  void Check(QWidget* window, std::vector<std::string>& clipped) {
    window->show();
    Settle();
    for (const std::string& text : ClippedTexts(window))
      clipped.push_back(window->objectName().toStdString() + ": " + text);
  }
};

}  // namespace

TEST_F(WindowTextsTest, NoTextIsCutShort) {
  std::vector<std::string> clipped;
  main->show();
  Check(main.get(), clipped);
  TPublicationForm* pub = NewGarden();
  ASSERT_NE(pub, nullptr);
  for (int i = 0; i < pub->PageControl1->count(); ++i) {
    pub->PageControl1->setCurrentIndex(i);
    Check(pub, clipped);
  }
  TSetupDiskForm setup(main.get(), root + "prog/fvviewer", root + "prog/fvsetup");
  Check(&setup, clipped);
  TUninstallForm uninstall(root + "a folder/with a rather long name/for the programs/", TXdgFolders{});
  Check(&uninstall, clipped);
  TConnectionDialog connection;
  Check(&connection, clipped);
  TPreferencesDialog preferences;
  Check(&preferences, clipped);
  TFseldir folders;
  Check(&folders, clipped);
  TAboutBox about(nullptr, TMainForm::kVersion);
  Check(&about, clipped);
  TSplashScreen splash;
  Check(&splash, clipped);
  main->NewWizard1Click();
  ASSERT_NE(main->Wizard(), nullptr);
  Check(main->Wizard(), clipped);
  auto* chooser = new TFWiz1(*main, main.get());
  Check(chooser, clipped);
  chooser->close();
  EXPECT_TRUE(clipped.empty()) << testing::PrintToString(clipped);
}
