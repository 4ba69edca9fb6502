// The setup window over the setup builder, and the uninstaller window.
#include "authoring/gui/setup_disk_form.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "authoring/core/general.h"
#include "authoring/core/project_names.h"
#include "authoring/gui/setup_folder_choice.h"
#include "authoring/gui/uninstall_form.h"
#include "authoring_gui_support.h"
#include "platform/core/text.h"
#include "publication/scramble.h"

using namespace authgui;

namespace {

// A compiled publication with the settings the setup needs.
std::string MakePub(const std::string& path, const std::string& title, size_t payload) {
  std::string text = "[GROUP]\r\nBooks\r\n[ICON]\r\n" + title + "\r\n[SPEECH]\r\nSetup\r\n[TITLE]\r\n" + title + "\r\n";
  TMemoryStream config(text);
  scrambleStream(config);
  fs::create_directories(fs::path(path).parent_path());
  TArchiver ar;
  ar.Key = kSystemKey;
  ar.CompressStreamToArchive(path, config, cmNone, "config.ttt");
  TMemoryStream page(std::string(payload, 'p'));
  ar.CompressStreamToArchive(path, page, cmNone, "\\index.htm");
  return path;
}

class SetupDiskFormTest : public AuthoringGuiTest {
 protected:
  void SetUp() override {
    AuthoringGuiTest::SetUp();
    WriteFile(root + "prog/fvviewer", std::string(1900, 'v'));
    WriteFile(root + "prog/fvsetup", std::string(300, 's'));
    form = new TSetupDiskForm(main.get(), root + "prog/fvviewer", root + "prog/fvsetup");
    chosen = root + "setup";
    SetFolderChooser([this](QWidget*, const std::string& caption, std::string& folder) {
      chooser_caption = caption;
      folder = chosen;
      return !chosen.empty();
    });
  }
  void TearDown() override {
    SetFolderChooser(nullptr);
    delete form;
    AuthoringGuiTest::TearDown();
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> l;
    for (int i = 0; i < form->pubList->count(); ++i) l.push_back(form->pubList->item(i)->text().toStdString());
    return l;
  }

  TSetupDiskForm* form = nullptr;
  std::string chosen, chooser_caption;
};

}  // namespace

TEST_F(SetupDiskFormTest, ListOptionsAndEstimates) {
  EXPECT_EQ(form->objectName(), "fsetupd");
  EXPECT_EQ(form->windowTitle(), "Make Setup Disk");
  // At least the classic size, larger where the captions need it.
  EXPECT_GE(form->width(), 400);
  EXPECT_GE(form->height(), 417);
  ASSERT_EQ(form->disco->count(), 2);
  EXPECT_EQ(form->disco->currentText(), "1457664 bytes 3.5\"");
  EXPECT_EQ(form->disco->itemText(1), "1213952 bytes 5 1/4\"");
  EXPECT_FALSE(form->mensaje->isVisibleTo(form));

  std::string a = MakePub(root + "Pubs/A.htz", "Alpha", 3000);
  std::string b = MakePub(root + "pubs2/b.htz", "", 100);
  dialogs.file_answers.push_back(a + "\n" + b);
  form->openbtnClick();
  // Taken from last to first, shown as Linux paths and kept in the stored
  // form, the file's name as it is on disk; the untitled one is reported.
  EXPECT_EQ(Listed(), (std::vector<std::string>{b, a}));
  EXPECT_EQ(form->Publications(), (std::vector<std::string>{StoredPath(b), storedAsTyped(a)}));
  EXPECT_EQ(dialogs.file_dialogs.back().Title, "Select compiled publication");
  EXPECT_EQ(dialogs.file_dialogs.back().Filter, "Compiled publications|*.htz");
  EXPECT_TRUE(dialogs.file_dialogs.back().MultiSelect);
  std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("The publication file b.htz doesn't have the necessary Interface or Setup", 0), 0u);
  int64_t pubs = fs::file_size(a) + fs::file_size(b);
  EXPECT_EQ(form->tamanio->text().toStdString(), "Size of your publication/s: " + formatThousands(pubs));
  EXPECT_EQ(form->tamanio2->text().toStdString(), "Total size: " + formatThousands(pubs + 300 + 900));

  // Moving and removing.
  form->pubList->setCurrentRow(0);
  form->movedownClick(true);
  EXPECT_EQ(form->Publications()[1], StoredPath(b));
  EXPECT_TRUE(form->pubList->item(1)->isSelected());
  form->movedownClick(true);  // already last
  EXPECT_EQ(Listed()[1], b);
  form->eraseBtClick();
  EXPECT_EQ(form->Publications(), std::vector<std::string>{storedAsTyped(a)});

  // The option rules.
  form->coponlyhm->click();
  EXPECT_TRUE(form->mediaOther->isChecked());
  EXPECT_TRUE(form->hmun->isChecked());
  EXPECT_FALSE(form->Panel1->isEnabled());
  EXPECT_EQ(form->tamanio2->text().toStdString(), "Total size: " + formatThousands(fs::file_size(a) + 1900));
  form->mediaFloppy->click();
  EXPECT_TRUE(form->hmcom->isChecked());
  EXPECT_TRUE(form->copall->isChecked());
  EXPECT_FALSE(form->Panel1->isEnabled());
  form->disco->setEditText("2000 bytes");
  form->recalcula->click();
  int64_t total = fs::file_size(a) + 1200;
  EXPECT_EQ(form->tamanio2->text().toStdString(),
            "Total size: " + formatThousands(total) + ". Disquettes: " + std::to_string((total + 999) / 1000));
  form->mediaOther->click();
  EXPECT_TRUE(form->Panel1->isEnabled());
}

// With several disks the window says, before Make Setup, the smallest
// disk size that works and why (the sizes it offers may be too small for
// the setup program and the viewer).
TEST_F(SetupDiskFormTest, SeveralDisksSayTheSmallestSizeThatWorks) {
  form->show();
  form->AddPublication(MakePub(root + "pubs/a.htz", "Alpha", 3000));
  const QSize size = form->size();
  EXPECT_FALSE(form->minimo->isVisible());
  form->mediaFloppy->click();
  EXPECT_TRUE(form->minimo->isVisible());
  // Fixed: the installer (300) and 9/19 of the viewer (1900).
  EXPECT_EQ(form->minimo->text().toStdString(),
            "Choose disks of at least 21200 bytes: the first disk holds the setup program and FVViewer.");
  EXPECT_EQ(form->size(), size);
  EXPECT_GE(form->minimo->height(), form->minimo->heightForWidth(form->minimo->width()));
  form->mediaOther->click();
  EXPECT_FALSE(form->minimo->isVisible());
}

// A listed publication that has gone (its folder moved away) leaves the
// list when the window is brought up again.
TEST_F(SetupDiskFormTest, APublicationThatIsGoneLeavesTheList) {
  main->setupbtnClick();
  auto* opened = main->findChild<TSetupDiskForm*>("fsetupd");
  ASSERT_NE(opened, nullptr);
  const std::string a = MakePub(root + "pubs/a.htz", "Alpha", 3000);
  const std::string b = MakePub(root + "moved/b.htz", "Beta", 5000);
  opened->AddPublication(a);
  opened->AddPublication(b);
  opened->computasize();
  fs::rename(root + "moved", root + "elsewhere");
  main->setupbtnClick();
  EXPECT_EQ(opened->Publications(), std::vector<std::string>{storedAsTyped(a)});
  EXPECT_EQ(opened->tamanio->text().toStdString(), "Size of your publication/s: " + formatThousands(fs::file_size(a)));
  opened->close();
}

// The setup folder gets a publication under its own name, capitals kept,
// as pubtool's setup does it ("T.htz" was copied as "t.htz").
TEST_F(SetupDiskFormTest, PublicationsKeepTheirNamesInTheSetupFolder) {
  form->AddPublication(MakePub(root + "Pubs/T.htz", "Alpha", 3000));
  form->savebtnClick();
  EXPECT_EQ(Messages().back(), "The process successfully completed!");
  EXPECT_TRUE(fs::exists(chosen + "/T.htz"));
  EXPECT_FALSE(fs::exists(chosen + "/t.htz"));
  EXPECT_NE(ReadFile(chosen + "/Book.ini").find("\r\nT.htz\r\n"), std::string::npos);
}

TEST_F(SetupDiskFormTest, BuildsAndCancels) {
  form->AddPublication(MakePub(root + "pubs/a.htz", "Alpha", 3000));
  form->savebtnClick();
  EXPECT_EQ(chooser_caption, "Select your Setup Folder");
  EXPECT_EQ(Messages(), std::vector<std::string>{"The process successfully completed!"});
  EXPECT_TRUE(fs::exists(chosen + "/Book.ini"));
  EXPECT_TRUE(fs::exists(chosen + "/a.htz"));
  EXPECT_TRUE(fs::exists(chosen + "/fvviewer.dat"));
  EXPECT_FALSE(form->mensaje->isVisibleTo(form));

  // Cancel pressed while the files are copied: the progress loop sees it.
  chosen = root + "setup2";
  QTimer::singleShot(0, form->CancelBtn, [this] { form->CancelBtn->click(); });
  form->savebtnClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cancelled process!"});
  EXPECT_FALSE(fs::exists(chosen));  // the folder the build made goes too
  // A cancelled folder dialog stops silently.
  chosen.clear();
  form->savebtnClick();
  EXPECT_TRUE(Messages().empty());
}

// The folder chooser offers the folder of the last setup made, and until
// then the project's folder; a build that did not finish (here one whose
// folder cannot be made) leaves the folder offered as it was.
TEST_F(SetupDiskFormTest, TheFolderChooserOffersTheLastSetupFolder) {
  std::vector<std::string> offered;
  SetFolderChooser([&](QWidget*, const std::string&, std::string& folder) {
    offered.push_back(folder);
    folder = chosen;
    return true;
  });
  ASSERT_NE(NewGarden(), nullptr);
  form->AddPublication(MakePub(root + "pubs/a.htz", "Alpha", 3000));
  WriteFile(root + "file.txt", "not a folder");
  for (const std::string& target : {root + "made", root + "file.txt/setup", root + "again"}) {
    chosen = target;
    form->savebtnClick();
  }
  EXPECT_EQ(offered, (std::vector<std::string>{garden, root + "made", root + "made"}));
  EXPECT_TRUE(fs::exists(root + "made/Book.ini"));
  EXPECT_TRUE(fs::exists(root + "again/Book.ini"));
}

// The setup window is a tool window of the main window: above the
// program's windows and only above them, so that a program started from
// the folder it made comes up over it. Its messages belong to it (window
// managers keep them above it), whichever window is active, so none hides
// behind it; nothing stays on top of the whole desktop.
TEST_F(SetupDiskFormTest, MessagesOpenOverTheSetupWindow) {
  main->setupbtnClick();
  auto* opened = main->findChild<TSetupDiskForm*>("fsetupd");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->parentWidget(), main.get());
  EXPECT_EQ(opened->windowType(), Qt::Tool);
  EXPECT_TRUE(StaysAboveProgram(opened));
  const Qt::WindowFlags flags = opened->windowFlags();
  EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));
  // A caption and a close button, neither minimise nor maximise, fixed.
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(opened->minimumSize(), opened->maximumSize());
  opened->close();
  main->show();
  form->show();
  main->activateWindow();
  TRealMessageBoxes real(dialogs);
  form->savebtnClick();  // the list is empty
  form->AddPublication(MakePub(root + "pubs/a.htz", "", 100));
  form->savebtnClick();  // the publication lacks its setup settings
  ASSERT_EQ(real.boxes.size(), 2u);
  EXPECT_EQ(real.boxes[0].text, "Your publication list is empty.");
  EXPECT_EQ(real.boxes[1].text.rfind("The publication file a.htz doesn't have", 0), 0u);
  for (const auto& box : real.boxes) {
    EXPECT_EQ(box.parent, form);
    EXPECT_FALSE(box.on_top);
  }
}

TEST_F(SetupDiskFormTest, MainWindowOpensOneSetupWindowWithTheCompileTarget) {
  main->setupbtnClick();
  auto* opened = main->findChild<TSetupDiskForm*>("fsetupd");
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->isVisible());
  EXPECT_EQ(opened->pubList->count(), 0);
  main->setupbtnClick();
  EXPECT_EQ(main->findChildren<TSetupDiskForm*>().size(), 1u);
  opened->close();
  Settle();
  EXPECT_EQ(main->findChild<TSetupDiskForm*>("fsetupd"), nullptr);
}

// After a compile the setup window starts with the compiled publication
// and says what it lacks for a setup.
TEST_F(SetupDiskFormTest, OpensWithTheLastCompileTarget) {
  ASSERT_NE(NewGarden(), nullptr);
  dialogs.file_answers.push_back(root + "garden.htz");
  Messages();
  main->Compile1Click();
  Settle();
  Messages();
  main->setupbtnClick();
  auto* opened = main->findChild<TSetupDiskForm*>("fsetupd");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Publications(), std::vector<std::string>{LowerCase(StoredPath(root + "garden.htz"))});
  std::vector<std::string> m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].rfind("The publication file garden.htz doesn't have the necessary Interface or Setup information", 0),
            0u);
  EXPECT_NE(opened->tamanio->text().toStdString().find(formatThousands(fs::file_size(root + "garden.htz"))),
            std::string::npos);

  // Another compile while the window is open: bringing it up again adds
  // the new publication after the listed ones, once.
  dialogs.file_answers.push_back(root + "second.htz");
  main->Compile1Click();
  Settle();
  Messages();
  for (int i = 0; i < 2; ++i) main->setupbtnClick();
  EXPECT_EQ(main->findChildren<TSetupDiskForm*>().size(), 1u);
  EXPECT_EQ(opened->Publications(), (std::vector<std::string>{LowerCase(StoredPath(root + "garden.htz")),
                                                              LowerCase(StoredPath(root + "second.htz"))}));
  EXPECT_NE(opened->tamanio->text().toStdString().find(
                formatThousands(fs::file_size(root + "garden.htz") + fs::file_size(root + "second.htz"))),
            std::string::npos);
}

TEST_F(AuthoringGuiTest, UninstallerRemovesWhatTheManifestNames) {
  const std::string dir = root + "installed";
  TXdgFolders xdg{root + "share", root + "config"};
  WriteFile(dir + "/folivane", "program");
  WriteFile(dir + "/help.hhz", "help");
  WriteFile(dir + "/mine.txt", "the user's");
  WriteFile(xdg.Applications() + "/folivane.desktop", "[Desktop Entry]\n");
  WriteFile(dir + "/" + kInstallManifestFile, std::string(kManifestHeader) + "\nfile folivane\nfile help.hhz\nfile ../x\n" +
                                           "launcher " + xdg.Applications() + "/folivane.desktop\n");
  {
    TUninstallForm form(dir + "/", xdg);
    EXPECT_EQ(form.objectName(), "Form2");
    EXPECT_EQ(form.windowTitle(), " Folivane Uninstaller");
    EXPECT_GE(form.width(), 313);
    EXPECT_GE(form.height(), 207);
    EXPECT_EQ(form.findChild<QLabel*>("Label4")->text().toStdString(), dir + "/");
    EXPECT_EQ(form.babort->text(), "Cancel");
    form.babortClick();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Uninstall of Folivane canceled"});
    EXPECT_TRUE(fs::exists(dir + "/folivane"));
  }
  {
    TUninstallForm form(dir + "/", xdg);
    form.UninstallClick();
    std::vector<std::string> m = Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], "These could not be removed:\r\n  ../x\r\n\r\nRemoved:\r\n  " + dir + "/folivane\r\n  " + dir +
                        "/help.hhz\r\n  " + xdg.Applications() + "/folivane.desktop\r\n  " + dir + "/" + kInstallManifestFile);
    EXPECT_EQ(ReadFile(dir + "/mine.txt"), "the user's");
    EXPECT_FALSE(fs::exists(dir + "/folivane"));
  }
  {
    // No manifest now: nothing at all is removed.
    TUninstallForm form(dir + "/", xdg);
    form.UninstallClick();
    std::vector<std::string> m = Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], "There is no install manifest in " + dir + "/: this copy of Folivane was not installed with "
                    "\"cmake --install\", and nothing is removed. A copy installed by the package manager is removed "
                    "with the package manager.");
    EXPECT_EQ(ReadFile(dir + "/mine.txt"), "the user's");
  }
  TUninstallReport many;
  for (int i = 0; i < 25; ++i) many.removed.push_back("f" + std::to_string(i));
  std::string text = UninstallReportText(many);
  EXPECT_EQ(text.rfind("Successful uninstall!\r\n\r\nRemoved:\r\n  f0\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\n  f19\r\n  ... 5 more"), std::string::npos);
}

// A manifest that cannot be read (here a folder where the file should be)
// is named with why, as fvsetup --remove names it, instead of being called
// missing; nothing is removed.
TEST_F(AuthoringGuiTest, UninstallerNamesAManifestItCannotRead) {
  const std::string dir = root + "installed";
  TXdgFolders xdg{root + "share", root + "config"};
  WriteFile(dir + "/folivane", "program");
  fs::create_directories(dir + "/" + kInstallManifestFile);
  TUninstallForm form(dir + "/", xdg);
  form.UninstallClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{"The install manifest " + dir + "/" + kInstallManifestFile +
                                                 " cannot be read: it is a folder. Nothing is removed."});
  EXPECT_TRUE(fs::exists(dir + "/folivane"));
}

// A program file or menu entry the user changed after the install is
// theirs: the uninstaller keeps it and says so plainly, and the rest goes.
TEST_F(AuthoringGuiTest, UninstallerKeepsWhatTheUserChanged) {
  const std::string dir = root + "installed";
  TXdgFolders xdg{root + "share", root + "config"};
  const std::string entry = xdg.Applications() + "/fvviewer.desktop";
  WriteFile(dir + "/folivane", "program");
  WriteFile(dir + "/fvviewer", "my own viewer");
  WriteFile(entry, "[Desktop Entry]\nExec=mine\n");
  WriteFile(dir + "/" + kInstallManifestFile, std::string(kManifestHeader) + "\nfile " + ContentDigest("program") +
                                                  " folivane\nfile " + ContentDigest("viewer") +
                                                  " fvviewer\nlauncher " + ContentDigest("[Desktop Entry]\n") +
                                                  " " + entry + "\n");
  TUninstallForm form(dir + "/", xdg);
  form.UninstallClick();
  std::vector<std::string> m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0],
            "Successful uninstall!\r\n\r\nThese were changed after Folivane installed them, so they are yours "
            "and are kept:\r\n  " +
                dir + "/fvviewer\r\n  " + entry + "\r\n\r\nRemoved:\r\n  " + dir + "/folivane\r\n  " + dir + "/" +
                kInstallManifestFile);
  EXPECT_EQ(ReadFile(dir + "/fvviewer"), "my own viewer");
  EXPECT_EQ(ReadFile(entry), "[Desktop Entry]\nExec=mine\n");
}
