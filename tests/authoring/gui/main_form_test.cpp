// The main window: its commands and their messages, the name rules of Save
// as and Compile, the reopen list, the settings file, compiling with its
// progress and Cancel, and the preview windows' tiling.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "archive/archiver.h"
#include "authoring/core/string_table.h"
#include "authoring/gui/modal_runner.h"
#include "authoring/gui/preview_form.h"
#include "authoring/gui/setup_disk_form.h"
#include "authoring/gui/small_dialogs.h"
#include "authoring/gui/wizard_form.h"
#include "authoring_gui_support.h"
#include "platform/core/text.h"
#include "platform/gui/file_names.h"
#include "platform/gui/ini_file.h"
#include "tests/support/archive_reading.h"

using namespace authgui;

namespace {

std::string S(int id) { return loadResString(id); }

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class MainFormTest : public AuthoringGuiTest {};

TEST_F(MainFormTest, StartsWithItsCaptionsCommandsAndDefaults) {
  EXPECT_EQ(main->windowTitle(), "Folivane HTML 2.65");
  // Until the start-up chooser has closed only it can be used.
  EXPECT_FALSE(main->File1->isEnabled());
  EXPECT_FALSE(main->Window1->isEnabled());
  EXPECT_FALSE(main->Help1->isEnabled());
  EXPECT_TRUE(main->butbar->isHidden());
  main->EnableCommands();
  EXPECT_TRUE(main->File1->isEnabled());
  EXPECT_TRUE(main->Window1->isEnabled());
  EXPECT_TRUE(main->Help1->isEnabled());
  EXPECT_FALSE(main->butbar->isHidden());
  EXPECT_EQ(main->File1->title(), "&File");
  EXPECT_EQ(main->Compile1->text(), "&Compile...");
  EXPECT_EQ(main->New1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(main->npwbtn->toolTip(), "New Publication Wizard...");
  EXPECT_EQ(main->saveBtn->toolTip(), "Save the publication");
  EXPECT_EQ(main->readmbtn->toolTip(), "Help index...");
  for (QAction* a : main->f) EXPECT_FALSE(a->isVisible());
  // No settings file yet: the defaults.
  EXPECT_EQ(main->Project().Settings().Filter, "*.htm;*.html;*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.mid;*.wav;*.ttf");
  EXPECT_EQ(main->Project().Settings().HtmlEditor, "");
  EXPECT_FALSE(main->Save1->isEnabled());
  EXPECT_FALSE(main->Saveas1->isEnabled());
}

// Each command's messages, as a table of what is set up, what is done and
// the message boxes it shows.
TEST_F(MainFormTest, MessagesOfTheCommands) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::function<void()> action;
    std::vector<std::string> want;
  };
  std::string missing_project = StoredPath(root + "gone.pub");
  const std::vector<Case> cases = {
      {"save button without a publication", nullptr, [&] { main->saveBtnClick(); }, {S(176)}},
      {"compile without a publication", nullptr, [&] { main->Compile1Click(); }, {S(4)}},
      {"help without its file", nullptr, [&] { main->helpin1Click(); }, {S(210)}},
      {"help with its file", [&] { WriteFile(paths.ProgramDir + "help.hhz", "x"); },
       [&] { main->helpin1Click(); }, {}},
      {"the wizard", nullptr, [&] { main->NewWizard1Click(); }, {}},
      {"setup disk opens its window", nullptr, [&] { main->setupbtnClick(); }, {}},
      {"new with a page that is no HTML file", [&] { dialogs.file_answers.push_back(garden + "images/sun.gif"); },
       [&] { main->New1Click(); }, {S(178)}},
      {"new, dialog cancelled", [&] { dialogs.file_answers.push_back(""); }, [&] { main->New1Click(); }, {}},
      {"open, dialog cancelled", [&] { dialogs.file_answers.push_back(""); }, [&] { main->Open1Click(); }, {}},
      {"reopen of a missing project", [&] { main->Project().Settings().Reopen.Add(missing_project); },
       [&] { main->reabrir(0); }, {root + "gone.pub not found."}},
  };
  for (const auto& c : cases) {
    MakeMain();
    Messages();
    if (c.setup) c.setup();
    c.action();
    EXPECT_EQ(Messages(), c.want) << c.what;
    EXPECT_EQ(main->Publication(), nullptr) << c.what;
    EXPECT_TRUE(dialogs.file_answers.empty()) << c.what;
  }
  // The missing project left the reopen list.
  EXPECT_TRUE(main->Project().Settings().Reopen.Shown().empty());
}

TEST_F(MainFormTest, NewReadsTheHomePageFolder) {
  TPublicationForm* pub = NewGarden("about.htm");
  ASSERT_NE(pub, nullptr);
  const TFileDialogOptions& asked = dialogs.file_dialogs.back();
  EXPECT_EQ(asked.Title, S(63));
  EXPECT_EQ(asked.Filter, "Enabled file types|*.htm;*.html");
  EXPECT_EQ(asked.FileName, "*.htm;*.html");
  EXPECT_EQ(main->Project().Dir(), StoredGarden());
  EXPECT_EQ(main->Project().Outline().Text(1), "about.htm");
  EXPECT_EQ(main->Project().ProjectFile(), "Untitled");
  EXPECT_EQ(main->Project().HomePageDir(), main->Project().Dir());
  EXPECT_EQ(main->Project().Caption(), "");
  EXPECT_FALSE(main->Project().Changed());
  EXPECT_FALSE(main->Save1->isEnabled());
  EXPECT_TRUE(main->Saveas1->isEnabled());
  // The next home page dialog starts in that folder.
  const std::string dir = main->Project().Dir();
  dialogs.file_answers.push_back("");
  main->New1Click();  // closes the unchanged publication, then cancels
  EXPECT_EQ(dialogs.file_dialogs.back().InitialDir, NativePath(dir));
  EXPECT_EQ(main->Publication(), nullptr);
}

TEST_F(MainFormTest, SaveAsNamesTheProjectAndAsksBeforeReplacing) {
  TPublicationForm* pub = NewGarden();
  fs::create_directories(root + "Out");
  // The save button of a publication never saved runs Save as; a name
  // without extension gets ".pub", the name keeping its letters.
  dialogs.file_answers.push_back(root + "Out/My Guide");
  main->saveBtnClick();
  const std::string saved = StoredPath(root + "Out") + "\\My Guide.pub";
  EXPECT_EQ(main->Project().ProjectFile(), saved);
  EXPECT_TRUE(fs::exists(root + "Out/My Guide.pub"));
  EXPECT_EQ(main->Project().Caption(), "My Guide.pub | " + main->Project().Dir());
  EXPECT_EQ(main->Project().Settings().Reopen.Shown(), std::vector<std::string>{LowerCase(saved)});
  EXPECT_TRUE(main->f[0]->isVisible());
  // Menus and questions show the Linux path; the list keeps the stored form.
  EXPECT_EQ(main->f[0]->text().toStdString(), root + "Out/My Guide.pub");
  EXPECT_TRUE(main->Save1->isEnabled());
  EXPECT_TRUE(Messages().empty());

  // Again onto the same file: asked; No keeps the file as it is.
  // The same name in other letters is the same file.
  pub->nombre->setText("Changed title");
  const std::string before = ReadFile(root + "Out/My Guide.pub");
  dialogs.file_answers.push_back(root + "Out/my guide.old.txt");  // cut at the first dot
  dialogs.message_answers.push_back(mrNo);
  EXPECT_FALSE(main->Saveas1Click());
  EXPECT_EQ(Messages(), std::vector<std::string>{root + "Out/My Guide.pub\r\n" + S(23) + "\r" + S(24)});
  EXPECT_EQ(ReadFile(root + "Out/My Guide.pub"), before);
  dialogs.file_answers.push_back(root + "Out/MY GUIDE.PUB");
  dialogs.message_answers.push_back(mrYes);
  EXPECT_TRUE(main->Saveas1Click());
  EXPECT_NE(ReadFile(root + "Out/My Guide.pub").find("[TITLE]\r\nChanged title\r\n"), std::string::npos);
  // Save (the menu) writes the same file.
  pub->nombre->setText("Third");
  main->Save1Click();
  EXPECT_NE(ReadFile(root + "Out/My Guide.pub").find("[TITLE]\r\nThird\r\n"), std::string::npos);
  EXPECT_EQ(FolderNames(root + "Out"), std::vector<std::string>{"My Guide.pub"});
}

// A step that gives something a new name and writes under it takes the
// name only once the write succeeded: a Save as that fails leaves Save
// writing to the project's own file, a compile that fails leaves the last
// target as it was, and preferences that cannot be written change nothing.
TEST_F(MainFormTest, ANewNameIsTakenOnlyOnceItsFileIsWritten) {
  TPublicationForm* pub = NewGarden();
  dialogs.file_answers.push_back(root + "a.pub");
  ASSERT_TRUE(main->Saveas1Click());
  const std::string a = StoredPath(root) + "a.pub";
  ASSERT_EQ(main->Project().ProjectFile(), a);

  // Save as into a folder that does not exist: refused, the project keeps
  // its file, and Save writes the edits there, not to the other name once
  // that folder exists.
  pub->nombre->setText("Edited");
  Messages();
  dialogs.file_answers.push_back(root + "backup/b.pub");
  EXPECT_FALSE(main->Saveas1Click());
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Cannot create file \"" + root + "backup/b.pub\": " + std::strerror(ENOENT)});
  EXPECT_EQ(main->Project().ProjectFile(), a);
  EXPECT_EQ(main->Project().Caption(), "a.pub | " + main->Project().Dir());
  EXPECT_EQ(main->Project().Settings().Reopen.Shown(), std::vector<std::string>{a});
  fs::create_directories(root + "backup");
  main->Save1Click();
  EXPECT_NE(ReadFile(root + "a.pub").find("[TITLE]\r\nEdited\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(root + "backup/b.pub"));
  EXPECT_FALSE(main->Project().Changed());

  // A compile that fails leaves the last target the one proposed and
  // offered to the setup.
  fs::create_directories(root + "out");
  dialogs.file_answers.push_back(root + "out/guide.htz");
  main->Compile1Click();
  const std::string guide = StoredPath(root + "out") + "\\guide.htz";
  ASSERT_EQ(main->Project().CompileTarget(), guide);
  Messages();
  dialogs.file_answers.push_back(root + "nowhere/other.htz");
  main->Compile1Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{S(907) + "Cannot create file \"" + root +
                                                 "nowhere/other.htz\": " + std::strerror(ENOENT)});
  EXPECT_EQ(main->Project().CompileTarget(), guide);
  dialogs.file_answers.push_back("");
  main->Compile1Click();
  EXPECT_EQ(dialogs.file_dialogs.back().FileName, root + "out/guide.htz");

  // Preferences that cannot be written are named with the reason and
  // change nothing.
  paths.IniFile = root + "config/gone/folivane.ini";
  MakeMain();
  Messages();
  {
    TScriptedModal ok([](QDialog& d) {
      dynamic_cast<TPreferencesDialog&>(d).editor->setText("/opt/ed");
      return int(QDialog::Accepted);
    });
    main->Preferences1Click();
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{S(918) + "Cannot create file \"" + paths.IniFile +
                                                 "\": " + std::strerror(ENOENT)});
  EXPECT_EQ(main->Project().Settings().HtmlEditor, "");
}

// Dialogs never start in the program's folder: the project's folder, the
// home page's folder for a new project, else the user's home folder.
TEST_F(MainFormTest, DialogsStartInTheProjectsFolder) {
  const std::string home = FileSystemName(QDir::homePath());
  auto started = [&](std::function<void()> command) {
    dialogs.file_answers.push_back("");  // cancelled
    command();
    return WithSlash(dialogs.file_dialogs.back().InitialDir);
  };
  EXPECT_EQ(started([&] { main->New1Click(); }), WithSlash(home));
  EXPECT_EQ(started([&] { main->Open1Click(); }), WithSlash(home));
  {
    TScriptedModal look([&](QDialog& d) {
      dynamic_cast<TPreferencesDialog&>(d).A->click();
      return int(QDialog::Rejected);
    });
    EXPECT_EQ(started([&] { main->Preferences1Click(); }), WithSlash(home));
  }

  // A new project: its home page's folder.
  NewGarden();
  EXPECT_EQ(started([&] { main->Saveas1Click(); }), garden);
  EXPECT_EQ(started([&] { main->Compile1Click(); }), garden);
  EXPECT_EQ(WithSlash(DialogStartFolder(main->Project().SetupFolders())), garden);
  // Saved elsewhere: the project's folder.
  fs::create_directories(root + "proj");
  dialogs.file_answers.push_back(root + "proj/guide.pub");
  ASSERT_TRUE(main->Saveas1Click());
  EXPECT_EQ(started([&] { main->Saveas1Click(); }), root + "proj/");
  EXPECT_EQ(started([&] { main->Compile1Click(); }), root + "proj/");
  EXPECT_EQ(started([&] { main->Open1Click(); }), root + "proj/");
  // Another new project: its own folder again, not the last project's.
  fs::copy(garden, root + "second", fs::copy_options::recursive);
  ASSERT_TRUE(main->ClosePublication());
  dialogs.file_answers.push_back(root + "second/index.htm");
  main->New1Click();
  ASSERT_NE(main->Publication(), nullptr);
  EXPECT_EQ(started([&] { main->Saveas1Click(); }), root + "second/");
  EXPECT_EQ(started([&] { main->Compile1Click(); }), root + "second/");
}

TEST_F(MainFormTest, OpenReopenAndTheReopenList) {
  NewGarden();
  std::vector<std::string> projects;
  for (const char* name : {"one", "two"}) {
    dialogs.file_answers.push_back(root + name);
    ASSERT_TRUE(main->Saveas1Click());
    EXPECT_FALSE(dialogs.file_dialogs.back().ConfirmOverwrite);
    projects.push_back(StoredPath(root) + name + ".pub");
  }
  ASSERT_TRUE(main->ClosePublication());
  // Open: the dialog's options, the project read, the caption lower-cased.
  dialogs.file_answers.push_back(root + "one.pub");
  main->Open1Click();
  const TFileDialogOptions& asked = dialogs.file_dialogs.back();
  EXPECT_EQ(asked.Title, S(222));
  EXPECT_EQ(asked.Filter, "Folivane Publications|*.pub");
  EXPECT_EQ(asked.FileName, "*.pub");
  ASSERT_NE(main->Publication(), nullptr);
  EXPECT_EQ(main->Project().Caption(), "one.pub | " + StoredGarden());
  EXPECT_EQ(main->Project().ProjectFile(), projects[0]);
  EXPECT_EQ(main->Project().Outline().Text(1), "index.htm");
  // Opening the same project twice keeps one entry, at the top.
  EXPECT_EQ(main->Project().Settings().Reopen.Shown(), (std::vector<std::string>{projects[0], projects[1]}));
  main->reabrir(1);
  EXPECT_EQ(main->Project().ProjectFile(), projects[1]);
  EXPECT_EQ(main->Project().Settings().Reopen.Shown(), (std::vector<std::string>{projects[1], projects[0]}));
  // A file that is not a project opens nothing and joins no list.
  WriteFile(root + "notes.pub", "just some text\r\n");
  dialogs.file_answers.push_back(root + "notes.pub");
  Messages();
  main->Open1Click();
  EXPECT_EQ(main->Publication(), nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{S(906) + root + "notes.pub"});
  EXPECT_EQ(main->Project().Settings().Reopen.Shown().size(), 2u);
  // A missing project is dropped from the list (the menu follows).
  fs::remove(root + "two.pub");
  main->reabrir(0);
  EXPECT_EQ(Messages(), std::vector<std::string>{root + "two.pub not found."});
  EXPECT_EQ(main->Project().Settings().Reopen.Shown(), std::vector<std::string>{projects[0]});
  EXPECT_FALSE(main->f[1]->isVisible());
}

TEST_F(MainFormTest, SettingsFileOnPreferencesOkAndOnClose) {
  // Cancel changes nothing and writes nothing.
  {
    TScriptedModal cancel([](QDialog&) { return int(QDialog::Rejected); });
    main->Preferences1Click();
    EXPECT_EQ(cancel.runs, 1);
    EXPECT_FALSE(fs::exists(paths.IniFile));
  }
  {
    TScriptedModal ok([](QDialog& d) {
      auto& p = dynamic_cast<TPreferencesDialog&>(d);
      EXPECT_EQ(p.filter->text().toStdString(), "*.htm;*.html;*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.mid;*.wav;*.ttf");
      p.editor->setText("/opt/Editors/My Editor");
      p.bitmap->setText("gimp");
      p.filter->setText("*.HTM;*.GIF");
      return int(QDialog::Accepted);
    });
    main->Preferences1Click();
  }
  EXPECT_EQ(ReadFile(paths.IniFile),
            "[Reopen]\r\nFile0=\r\nFile1=\r\nFile2=\r\nFile3=\r\nFile4=\r\n"
            "[ExternalProg]\r\nHTMLEDITOR=/opt/Editors/My Editor\r\nBITMAPEDITOR=gimp\r\n"
            "[Files]\r\nFiltro=*.htm;*.gif\r\n");
  // The reopen list reaches the file when the main window closes.
  main->Project().Settings().Reopen.Add("c:\\books\\a.pub");
  EXPECT_TRUE(main->close());
  TIniFile ini(paths.IniFile);
  EXPECT_EQ(ini.ReadString("Reopen", "File0", "?"), "c:\\books\\a.pub");
  EXPECT_EQ(ini.ReadString("Reopen", "File1", "?"), "");
  // A new main window reads it all back.
  MakeMain();
  EXPECT_EQ(main->Project().Settings().HtmlEditor, "/opt/Editors/My Editor");
  EXPECT_EQ(main->Project().Settings().Filter, "*.htm;*.gif");
  EXPECT_EQ(main->Project().Settings().Reopen.Shown(), std::vector<std::string>{"c:\\books\\a.pub"});
  EXPECT_EQ(main->f[0]->text().toStdString(), "/books/a.pub");
}

// The main window stays open while the publication's save question is
// cancelled; the settings file is written either way.
TEST_F(MainFormTest, ClosingAsksThePublicationFirst) {
  TPublicationForm* pub = NewGarden();
  pub->cambia();
  dialogs.message_answers.push_back(mrCancel);
  EXPECT_FALSE(main->close());
  EXPECT_EQ(main->Publication(), pub);
  EXPECT_TRUE(fs::exists(paths.IniFile));
  dialogs.message_answers.push_back(mrNo);
  EXPECT_TRUE(main->close());
  Settle();
  EXPECT_EQ(main->Publication(), nullptr);
}

TEST_F(MainFormTest, EmptyPublicationIsNotCompiled) {
  ASSERT_NE(NewGarden(), nullptr);
  main->Project().Outline().Lines = {"pics"};  // a folder, no file
  Messages();
  main->Compile1Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{S(149)});
  EXPECT_TRUE(dialogs.file_answers.empty());
}

// The compile target's name, the question before replacing an old
// publication (which stays as it was until the new one replaces it), the
// viewer offered only when it can be started, with an argument vector.
TEST_F(MainFormTest, CompileTargetsAndTheViewer) {
  ASSERT_NE(NewGarden(), nullptr);
  fs::create_directories(root + "out");
  const std::string target = root + "out/guide_book.htz";
  WriteFile(target, "OLD PUBLICATION");

  // "Guide Book.HTZ": its blank becomes "_", its letters stay, and the
  // file of that name in other letters is the same file.
  dialogs.file_answers.push_back(root + "out/Guide Book.HTZ");
  dialogs.message_answers.push_back(mrNo);
  Messages();
  main->Compile1Click();
  const std::string stored = StoredPath(root + "out") + "\\Guide_Book.HTZ";
  // The question names the target by its Linux path.
  EXPECT_EQ(Messages(), std::vector<std::string>{target + "\r\n" + S(23) + "\r\n" + S(24)});
  EXPECT_EQ(ReadFile(target), "OLD PUBLICATION");
  EXPECT_EQ(dialogs.file_dialogs.back().Filter, "Compiled publications|*.htz");
  // The program asks about the corrected name itself, so the dialog does not.
  EXPECT_FALSE(dialogs.file_dialogs.back().ConfirmOverwrite);

  // Yes: compiled; no viewer to be found, so none is offered.
  dialogs.file_answers.push_back(root + "out/Guide Book.HTZ");
  dialogs.message_answers.push_back(mrYes);
  main->Compile1Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{target + "\r\n" + S(23) + "\r\n" + S(24), S(912)}));
  std::vector<std::string> members = ArchiveMemberNames(target);
  ASSERT_FALSE(members.empty());
  EXPECT_EQ(members.back(), "filelist.ttt");
  EXPECT_EQ(main->Project().CompileTarget(), stored);
  EXPECT_TRUE(services.log.empty());
  // The dialog proposes the last target next time.
  dialogs.file_answers.push_back("");
  main->Compile1Click();
  EXPECT_EQ(dialogs.file_dialogs.back().FileName, target);

  // With a viewer: offered, and started with the target and "FV".
  paths.Viewer = root + "prog/fvviewer";
  WriteFile(paths.Viewer, "#!/bin/sh\n");
  MakeMain();
  ASSERT_NE(NewGarden(), nullptr);
  dialogs.file_answers.push_back(root + "out/help.hhz");
  dialogs.message_answers.push_back(mrYes);
  main->Compile1Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{S(16)});
  EXPECT_EQ(services.log, std::vector<std::string>{"start " + paths.Viewer + " " + root + "out/help.hhz|FV"});
  EXPECT_EQ(FolderNames(root + "out"), (std::vector<std::string>{"guide_book.htz", "help.hhz"}));
}

// While a compile runs, events are processed but nothing except Cancel
// can be used: the publication cannot be closed, another opened, or a
// second compile started. Cancel leaves the old target byte for byte.
TEST_F(MainFormTest, CompileProgressAndCancel) {
  TPublicationForm* pub = NewGarden();
  fs::create_directories(root + "out");
  const std::string target = root + "out/garden.htz";
  std::string old(5000, '\0');
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 31 + 7);
  WriteFile(target, old);
  dialogs.file_answers.push_back(target);
  dialogs.message_answers.push_back(mrYes);  // replace it
  bool checked = false;
  QTimer::singleShot(0, [&] {
    checked = true;
    EXPECT_TRUE(main->Project().Compiling());
    EXPECT_TRUE(pub->mensaje->isVisible());
    EXPECT_EQ(pub->mensaje->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(pub->mensaje->Label7->text(), "Compiling publication...");
    EXPECT_EQ(pub->mensaje->aviso->text().toStdString(),
              "File 1 of " + std::to_string(filesPub(main->Project().Outline())) + "\r\nPlease wait");
    size_t asked = dialogs.calls.size();
    EXPECT_FALSE(pub->close());
    main->Compile1Click();
    main->Open1Click();
    main->New1Click();
    EXPECT_FALSE(main->close());
    EXPECT_EQ(main->Publication(), pub);
    EXPECT_EQ(dialogs.calls.size(), asked) << "a dialog was shown during the compile";
    pub->mensaje->CancelBtn->click();
  });
  Messages();
  main->Compile1Click();
  EXPECT_TRUE(checked);
  EXPECT_FALSE(main->Project().Compiling());
  EXPECT_FALSE(pub->mensaje->isVisible());
  EXPECT_EQ(Messages(), (std::vector<std::string>{root + "out/garden.htz\r\n" + S(23) + "\r\n" + S(24), S(7)}));
  EXPECT_EQ(ReadFile(target), old);
  EXPECT_EQ(FolderNames(root + "out"), std::vector<std::string>{"garden.htz"});
  EXPECT_TRUE(services.log.empty());
}

TEST_F(MainFormTest, PreviewWindowsTileCascadeAndClose) {
  TPublicationForm* pub = NewGarden();
  main->resize(900, 700);
  main->show();
  Settle();
  for (const char* page : {"index.htm", "about.htm", "order.htm"}) {
    pub->SelectItem(0);
    for (int n = 1; n <= main->Project().Outline().Count(); ++n)
      if (main->Project().Outline().Text(n) == page) pub->SelectItem(n);
    pub->ViewBtnClick();
  }
  Settle();
  std::vector<QMdiSubWindow*> previews = main->Previews();
  ASSERT_EQ(previews.size(), 3u);
  // Each title begins with the file's name, then its folder: narrow tiles
  // still tell the previews apart.
  EXPECT_EQ(previews[0]->windowTitle().toStdString(), "index.htm | " + garden);
  EXPECT_EQ(previews[1]->windowTitle().toStdString(), "about.htm | " + garden);
  EXPECT_EQ(previews[2]->windowTitle().toStdString(), "order.htm | " + garden);
  main->Window1Click();
  EXPECT_TRUE(main->TileVertical1->isEnabled());
  main->TileVertical1Click();
  QRect area = main->ClientArea()->viewport()->rect();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(previews[static_cast<size_t>(i)]->geometry(),
              QRect(area.width() * i / 3, 0, area.width() * (i + 1) / 3 - area.width() * i / 3, area.height()));
  }
  main->TileHorizontal1Click();
  EXPECT_EQ(previews[1]->geometry().top(), area.height() / 3);
  EXPECT_EQ(previews[1]->geometry().width(), area.width());
  main->Cascade1Click();
  EXPECT_LT(previews[0]->geometry().top(), previews[2]->geometry().top());
  // Setup Disk with nothing compiled yet closes the previews first.
  main->setupbtnClick();
  Settle();
  EXPECT_TRUE(main->Previews().empty());
  main->Window1Click();
  EXPECT_FALSE(main->Cascade1->isEnabled());
}

// Where the program finds its files: the settings file in the user's
// configuration folder (made when missing), the help file and the viewer
// beside the program first, else in the installed data folders and on
// PATH.
TEST_F(MainFormTest, ProgramFiles) {
  auto set = [](const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    std::string kept = old ? old : "";
    ::setenv(name, value.c_str(), 1);
    return std::make_pair(std::string(name), old ? kept : std::string("\x01"));
  };
  std::vector<std::pair<std::string, std::string>> saved;
  saved.push_back(set("XDG_CONFIG_HOME", root + "xdg"));
  saved.push_back(set("XDG_DATA_DIRS", root + "share"));
  saved.push_back(set("XDG_DATA_HOME", root + "home-share"));
  saved.push_back(set("PATH", root + "bin"));
  EXPECT_EQ(AuthoringIniPath(), root + "xdg/folivane/folivane.ini");
  EXPECT_TRUE(fs::is_directory(root + "xdg/folivane"));

  EXPECT_EQ(FindHelpFile(paths.ProgramDir), "");
  WriteFile(root + "share/folivane/help.hhz", "installed");
  EXPECT_EQ(FindHelpFile(paths.ProgramDir), root + "share/folivane/help.hhz");
  WriteFile(paths.ProgramDir + "help.hhz", "beside");
  EXPECT_EQ(FindHelpFile(paths.ProgramDir), paths.ProgramDir + "help.hhz");

  EXPECT_EQ(FindViewerProgram(paths.ProgramDir), "");
  WriteFile(root + "bin/fvviewer", "#!/bin/sh\n");
  ::chmod((root + "bin/fvviewer").c_str(), 0755);
  EXPECT_EQ(FindViewerProgram(paths.ProgramDir), root + "bin/fvviewer");
  WriteFile(paths.ProgramDir + "fvviewer", "#!/bin/sh\n");  // not executable: passed over
  EXPECT_EQ(FindViewerProgram(paths.ProgramDir), root + "bin/fvviewer");
  ::chmod((paths.ProgramDir + "fvviewer").c_str(), 0755);
  EXPECT_EQ(FindViewerProgram(paths.ProgramDir), paths.ProgramDir + "fvviewer");
  for (const auto& [name, value] : saved) {
    if (value == "\x01") ::unsetenv(name.c_str());
    else ::setenv(name.c_str(), value.c_str(), 1);
  }
}

// The publication window, the wizard and the setup window are not
// minimised on their own: a window manager that minimises one of them
// minimises the main window with it, and the program would be gone with no
// way back without a task bar. That is undone at once; minimising the main
// window itself still works.
TEST_F(MainFormTest, OwnedWindowsAreNotMinimisedOnTheirOwn) {
  main->show();
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
      {"publication", [&] { return static_cast<QWidget*>(NewGarden()); }},
      {"wizard",
       [&] {
         main->NewWizard1Click();
         return static_cast<QWidget*>(main->Wizard());
       }},
      {"setup",
       [&] {
         main->setupbtnClick();
         return static_cast<QWidget*>(main->findChild<TSetupDiskForm*>("fsetupd"));
       }},
  };
  auto minimise_all = [&](QWidget* tool) {
    // As a window manager does it: the window it belongs to first.
    for (QWidget* w : {static_cast<QWidget*>(main.get()), tool})
      w->setWindowState(w->windowState() | Qt::WindowMinimized);
    for (int i = 0; i < 5; ++i) Settle();
  };
  for (const auto& [name, open] : windows) {
    QWidget* tool = open();
    ASSERT_NE(tool, nullptr) << name;
    Settle();
    tool->activateWindow();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), tool) << name;
    minimise_all(tool);
    EXPECT_FALSE(main->isMinimized()) << name;
    EXPECT_FALSE(tool->isMinimized()) << name;
    EXPECT_TRUE(tool->isVisible()) << name;
    // From the main window: all of the program goes.
    main->activateWindow();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), main.get()) << name;
    minimise_all(tool);
    EXPECT_TRUE(main->isMinimized()) << name;
    main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    tool->setWindowState(tool->windowState() & ~Qt::WindowMinimized);
    tool->close();
    Settle();
  }
}

TEST_F(MainFormTest, AboutBox) {
  main->About1Click();
  Settle();
  auto* box = main->findChild<QDialog*>("AboutBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), "About");
  EXPECT_EQ(box->findChild<QLabel*>("version")->text(), "Version 2.65");
  EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose));
  box->findChild<QPushButton*>("OKButton")->click();
  Settle();
  EXPECT_EQ(main->findChild<QDialog*>("AboutBox"), nullptr);
}

}  // namespace
