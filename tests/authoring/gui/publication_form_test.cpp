// The publication window: every setting through its control and back,
// every control marking the publication changed, the outline's buttons
// (home, remove, rebuild, relocate, edit, view), the pictures and their
// frame counts, the search options, the messages and the close question.
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "authoring/core/project_file.h"
#include "authoring/core/string_table.h"
#include "authoring/gui/help_visor.h"
#include "authoring/gui/modal_runner.h"
#include "authoring/gui/small_dialogs.h"
#include "authoring/gui/wizard_form.h"
#include "authoring_gui_support.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/string_list.h"
#include "platform/core/window_text.h"
#include "platform/gui/controls/animated.h"

using namespace authgui;

namespace {

// Messages are compared with strings from the resource table, so the expectations follow the
// table's wording rather than a copy of it.
std::string S(int id) { return loadResString(id); }
// Converts a Qt string so that it can be compared with std::string values in EXPECT_EQ.
std::string A(const QString& s) { return s.toStdString(); }

// The settings list a set of settings writes: two settings are the same
// exactly when their lists are.
std::string ListOf(TPublicationSettings s) {
  // The host answers every message box with OK and starts no program, so writing the list never
  // waits on a dialog. The outline is empty, so only the settings shape the text.
  TStringList list;
  struct Quiet : IAuthoringHost {
    TMsgAnswer MessageBox(const std::string&, TMsgKind, TMsgButtons) override { return TMsgAnswer::OK; }
    void StartProgram(const std::string&, const std::vector<std::string>&) override {}
  } quiet;
  // A failed write is reported at this line, but the text written so far is still returned. The
  // comparison at the caller then fails as well.
  EXPECT_TRUE(insertaOpciones(s, TOutline(), quiet, list));
  return list.Text();
}

// A bitmap strip of the given width, 41 high, as a BMP file.
std::string Strip(const std::string& path, int width) {
  // The pixel data is never set; only the size matters. The logo test expects 410 wide to give 10
  // frames, 82 to give 2 and 41 to give 1, while 400, which is not a multiple of 41, gives 1.
  TBitmap b(width, 41);
  b.SaveToFile(path);
  return path;
}

// Each test starts from the harness's main window. NewGarden opens the sample publication whose
// outline the tests search with ItemOf.
class PublicationFormTest : public AuthoringGuiTest {
 protected:
  // The item of the outline with that line, 0 for none.
  int ItemOf(const std::string& line) {
    const TOutline& outline = main->Project().Outline();
    // Items are numbered from 1, as SelectItem takes them, while Lines is indexed from 0, hence n
    // - 1. Lines under a folder keep their leading tab, so "\tspring.htm" matches where
    // "spring.htm" would not.
    for (int n = 1; n <= outline.Count(); ++n)
      if (outline.Lines[static_cast<size_t>(n - 1)] == line) return n;
    // Returning 0 lets a test assert that a line is present, as HomeButtonRules does, or gone, as
    // RemoveRebuildAndRelocate does.
    return 0;
  }
  // The settings of the publication shown, as the project holds them.
  const TPublicationSettings& Shown() { return main->Project().PublicationSettings(); }
};

// Every field of the settings: shown by its control, and read back from it.
TEST_F(PublicationFormTest, EverySettingThroughItsControl) {
  // Every case below edits this one form, and each case puts the defaults back on the form before
  // the next one starts.
  TPublicationForm* pub = NewGarden();
  ASSERT_NE(pub, nullptr);
  // set changes one field of a copy of the defaults, and shown checks the control that should
  // display the new value.
  struct Field {
    const char* name;
    std::function<void(TPublicationSettings&)> set;
    std::function<bool()> shown;
  };
  // Some checks go through the project's settings (Shown) rather than a widget. MenMail and MenUrl
  // have no control of their own on the form.
  const std::vector<Field> fields = {
      {"Dir", [](auto& s) { s.Dir = "c:\\other\\"; }, [&] { return main->Project().Dir() == "c:\\other\\"; }},
      {"FindExclusions", [](auto& s) { s.FindExclusions = {"a.htm", "pages\\b.htm"}; },
       [&] { return pub->findlist->count() == 2 && pub->findlist->item(1)->text() == "pages/b.htm"; }},
      {"OpenBut", [](auto& s) { s.OpenBut = false; }, [&] { return !pub->_open->isChecked(); }},
      {"PrintBut", [](auto& s) { s.PrintBut = false; }, [&] { return !pub->_print->isChecked(); }},
      {"CopyBtn", [](auto& s) { s.CopyBtn = false; }, [&] { return !pub->_COPY->isChecked(); }},
      {"ShowUrl", [](auto& s) { s.ShowUrl = false; }, [&] { return !pub->_URL->isChecked(); }},
      {"Status", [](auto& s) { s.Status = false; }, [&] { return !pub->_status->isChecked(); }},
      {"Menu", [](auto& s) { s.Menu = false; }, [&] { return !pub->_menu->isChecked(); }},
      {"Vga", [](auto& s) { s.Vga = true; }, [&] { return pub->_vga->isChecked(); }},
      {"Toolbar", [](auto& s) { s.Toolbar = false; }, [&] { return !pub->toolbar->isChecked(); }},
      {"Title", [](auto& s) { s.Title = "Jardin \xE9t\xE9"; },
       [&] { return pub->nombre->text() == QString::fromUtf8("Jardin \xC3\xA9t\xC3\xA9"); }},
      {"Welcome", [](auto& s) { s.Welcome = "Hello"; }, [&] { return pub->ewelcome->text() == "Hello"; }},
      {"Group", [](auto& s) { s.Group = "Books"; }, [&] { return pub->group->text() == "Books"; }},
      {"Icon", [](auto& s) { s.Icon = "Garden"; }, [&] { return pub->icon->text() == "Garden"; }},
      {"Path", [](auto& s) { s.Path = "c:\\garden"; }, [&] { return pub->path->text() == "c:\\garden"; }},
      {"IniFile", [](auto& s) { s.IniFile = "garden.ini"; }, [&] { return pub->inifile->text() == "garden.ini"; }},
      {"Speech", [](auto& s) { s.Speech = "Install"; }, [&] { return pub->Speech->text() == "Install"; }},
      // Files are shown as Linux paths, from their start, and stored back as
      // they were; a name that is no stored path is kept as typed.
      {"IconFile", [](auto& s) { s.IconFile = "c:\\x\\g.ico"; }, [&] { return pub->icofile->text() == "/x/g.ico"; }},
      {"Language", [](auto& s) { s.Language = 5; }, [&] { return pub->CLan->currentText() == "German"; }},
      {"Search", [](auto& s) { s.Search = TSearchMode::Both; },
       [&] { return pub->CBS->isChecked() && pub->CKM->isEnabled(); }},
      {"Search keyword", [](auto& s) { s.Search = TSearchMode::Keyword; }, [&] { return pub->CKS->isChecked(); }},
      {"SearchMethod", [](auto& s) { s.SearchMethod = 'K'; }, [&] { return pub->CKM->isChecked(); }},
      {"FontColor", [](auto& s) { s.FontColor = clRed; }, [&] { return pub->Viewer->DefFontColor() == clRed; }},
      {"LinkColor", [](auto& s) { s.LinkColor = 0x0080FF; }, [&] { return pub->Viewer->DefHotSpotColor() == 0x0080FF; }},
      {"BackColor", [](auto& s) { s.BackColor = clWhite; }, [&] { return pub->Viewer->DefBackground() == clWhite; }},
      {"FontSize", [](auto& s) { s.FontSize = 16; }, [&] { return pub->Viewer->DefFontSize() == 16; }},
      {"FontName", [](auto& s) { s.FontName = "Arial"; }, [&] { return pub->Viewer->DefFontName() == "Arial"; }},
      {"Logo", [](auto& s) { s.Logo = "c:\\art\\some\\deep\\folder\\of\\pictures\\for\\the\\toolbar\\logo.bmp"; },
       [&] {
         // A cursor position of 0 keeps the start of a long path in view instead of its end.
         return pub->logo->text() == "/art/some/deep/folder/of/pictures/for/the/toolbar/logo.bmp" &&
                pub->logo->cursorPosition() == 0;
       }},
      {"MenMail", [](auto& s) { s.MenMail = "Mail?"; }, [&] { return Shown().MenMail == "Mail?"; }},
      {"MenUrl", [](auto& s) { s.MenUrl = "Web?"; }, [&] { return Shown().MenUrl == "Web?"; }},
      {"Header", [](auto& s) { s.Header = "c:\\art\\h.bmp"; }, [&] { return pub->_header->text() == "/art/h.bmp"; }},
      {"Hal", [](auto& s) { s.Header = "h.bmp", s.Hal = 3; },
       [&] { return Shown().Hal == 3 && pub->hal->property("alignment").toInt() == 3; }},
      {"Footer", [](auto& s) { s.Footer = "f.bmp"; }, [&] { return pub->_footer->text() == "f.bmp"; }},
      {"Fal", [](auto& s) { s.Footer = "f.bmp", s.Fal = 1; },
       [&] { return Shown().Fal == 1 && pub->fal->property("alignment").toInt() == 1; }},
      {"Splash", [](auto& s) { s.Splash = "s.bmp"; }, [&] { return pub->_splash->text() == "s.bmp"; }},
      {"MainFrame", [](auto& s) { s.MainFrame = "main"; }, [&] { return pub->_mainframe->text() == "main"; }},
      {"External", [](auto& s) { s.External = "images"; }, [&] { return pub->externo->text() == "images"; }},
  };
  // The baseline is whatever a fresh form collects, so the round trip does not depend on
  // hard-coded defaults.
  const TPublicationSettings defaults = pub->CollectSettings();
  for (const Field& f : fields) {
    // Each field starts from a fresh copy of the defaults, so no case inherits another case's
    // change.
    TPublicationSettings s = defaults;
    f.set(s);
    // A case that leaves the written list unchanged would prove nothing about its control, so it
    // stops the test.
    ASSERT_NE(ListOf(s), ListOf(defaults)) << f.name << ": the case changes nothing";
    pub->ShowSettings(s);
    EXPECT_TRUE(f.shown()) << f.name;
    // The collected settings must write the same list as the ones shown, which is the equality
    // that ListOf defines.
    EXPECT_EQ(ListOf(pub->CollectSettings()), ListOf(s)) << f.name;
    EXPECT_EQ(pub->CollectSettings().Dir, s.Dir) << f.name;
    // Putting the defaults back and checking them shows that the control can also return to its
    // default, not only leave it.
    pub->ShowSettings(defaults);
    EXPECT_EQ(ListOf(pub->CollectSettings()), ListOf(defaults)) << f.name;
  }
}

// Every control that holds a setting marks the publication changed when
// the user changes it; the window's own handlers do too.
TEST_F(PublicationFormTest, EveryControlMarksTheWindowChanged) {
  // An empty file is written first, then overwritten by an 82-pixel strip, which the browse-button
  // cases choose.
  WriteFile(root + "art/logo.bmp", "");
  Strip(root + "art/logo.bmp", 82);
  // The icon is stored as PNG data under an .ico name.
  QImage ico(16, 16, QImage::Format_ARGB32);
  ico.fill(Qt::red);
  ASSERT_TRUE(ico.save(QString::fromStdString(root + "art/g.ico"), "PNG"));
  struct Case {
    const char* control;
    std::function<void(TPublicationForm*)> act;
  };
  // A key click is a user edit that goes through the widget's input handling, unlike setText.
  auto type = [](QLineEdit* e) { QTest::keyClicks(e, "x"); };
  // Combined cases such as CFullS, CKM and CFM first put the radio buttons into a state in which
  // the clicked control is enabled and the click changes something.
  const std::vector<Case> cases = {
      {"nombre", [&](auto* p) { type(p->nombre); }},
      {"ewelcome", [&](auto* p) { type(p->ewelcome); }},
      {"logo", [&](auto* p) { type(p->logo); }},
      {"_header", [&](auto* p) { type(p->_header); }},
      {"_footer", [&](auto* p) { type(p->_footer); }},
      {"_splash", [&](auto* p) { type(p->_splash); }},
      {"_mainframe", [&](auto* p) { type(p->_mainframe); }},
      {"group", [&](auto* p) { type(p->group); }},
      {"icon", [&](auto* p) { type(p->icon); }},
      {"path", [&](auto* p) { type(p->path); }},
      {"Speech", [&](auto* p) { type(p->Speech); }},
      {"icofile", [&](auto* p) { type(p->icofile); }},
      {"inifile", [&](auto* p) { type(p->inifile); }},
      {"externo", [&](auto* p) { type(p->externo); }},
      {"_open", [](auto* p) { p->_open->click(); }},
      {"_print", [](auto* p) { p->_print->click(); }},
      {"_COPY", [](auto* p) { p->_COPY->click(); }},
      {"_vga", [](auto* p) { p->_vga->click(); }},
      {"_status", [](auto* p) { p->_status->click(); }},
      {"_URL", [](auto* p) { p->_URL->click(); }},
      {"_menu", [](auto* p) { p->_menu->click(); }},
      {"toolbar", [](auto* p) { p->toolbar->click(); }},
      {"CLan", [](auto* p) { emit p->CLan->activated(2); }},
      {"CKS", [](auto* p) { p->CKS->click(); }},
      {"CBS", [](auto* p) { p->CBS->click(); }},
      {"CFullS", [](auto* p) { p->CKS->setChecked(true), p->CFullS->click(); }},
      {"CKM", [](auto* p) { p->CBS->setChecked(true), p->CKM->setEnabled(true), p->CKM->click(); }},
      {"CFM", [](auto* p) { p->CKM->setChecked(true), p->CFM->setEnabled(true), p->CFM->click(); }},
      {"hal", [](auto* p) { p->hal->click(); }},
      {"fal", [](auto* p) { p->fal->click(); }},
      {"resetlogo", [](auto* p) { p->resetlogo->click(); }},
      {"logob", [&](auto* p) { dialogs.file_answers.push_back(root + "art/logo.bmp"), p->logob->click(); }},
      {"bheader", [&](auto* p) { dialogs.file_answers.push_back(root + "art/logo.bmp"), p->bheader->click(); }},
      {"bfooter", [&](auto* p) { dialogs.file_answers.push_back(root + "art/logo.bmp"), p->bfooter->click(); }},
      {"bsplash", [&](auto* p) { dialogs.file_answers.push_back(root + "art/logo.bmp"), p->bsplash->click(); }},
      {"iconB", [&](auto* p) { dialogs.file_answers.push_back(root + "art/g.ico"), p->iconB->click(); }},
      {"fontb", [&](auto* p) {
         TFont font;
         font.SetName("Arial");
         font.SetSize(14);
         dialogs.font_answers.push_back(font);
         p->fontb->click();
       }},
      {"linkb", [&](auto* p) { dialogs.plain_answers.push_back(true), p->linkb->click(); }},
      {"backgroundb", [&](auto* p) { dialogs.plain_answers.push_back(true), p->backgroundb->click(); }},
      {"Messages", [&](auto* p) {
         // The next modal dialog is handed to this function instead of waiting for the user. It
         // edits the URL question and accepts.
         TScriptedModal edit([](QDialog& d) {
           dynamic_cast<TConnectionDialog&>(d).Mmenurl->SetText("Open the browser?");
           return int(QDialog::Accepted);
         });
         p->Messages->click();
       }},
      {"FindexcBtn", [&](auto* p) { dialogs.file_answers.push_back(garden + "about.htm"), p->FindexcBtn->click(); }},
      {"FindincBtn", [&](auto* p) {
         // Removing an exclusion needs one first. The changed flag is cleared after showing it, so
         // only the click on FindincBtn can set it again.
         p->ShowSettings([&] { auto s = p->CollectSettings(); s.FindExclusions = {"about.htm"}; return s; }());
         main->Project().SetChanged(false);
         p->findlist->item(0)->setSelected(true);
         p->FindincBtn->click();
       }},
      {"DelBtn", [](auto* p) { p->SelectItem(2), p->DelBtn->click(); }},
      {"HomeBtn", [&](auto* p) { p->SelectItem(ItemOf("order.htm")), p->HomeBtn->click(); }},
      {"addbtn", [](auto* p) { p->addbtn->click(); }},
  };
  // Each case runs on a new main window and publication, so a change or a leftover answer from one
  // case cannot pass for another.
  for (const Case& c : cases) {
    MakeMain();
    TPublicationForm* pub = NewGarden();
    ASSERT_NE(pub, nullptr);
    pub->show();
    // NewGarden itself may mark the project changed, so the flag is cleared and only the action
    // under test can set it.
    main->Project().SetChanged(false);
    c.act(pub);
    EXPECT_TRUE(main->Project().Changed()) << c.control;
    // An empty queue proves that the queued file answer was used, that is, that the button really
    // opened its file dialog.
    EXPECT_TRUE(dialogs.file_answers.empty()) << c.control;
  }
  // Likewise every queued colour answer and font answer must have been taken by its button.
  EXPECT_TRUE(dialogs.plain_answers.empty());
  EXPECT_TRUE(dialogs.font_answers.empty());
}

// Font... with the program's own font dialog: OK without a change keeps
// the font's name (not the family that stands in for it here), the colour
// list sets the text colour, and the dialog opens over the publication
// window and above the Wizard, which stays above the program's windows (it
// belongs to the Wizard for that), without staying on top of the whole
// desktop.
TEST_F(PublicationFormTest, FontDialogKeepsTheNameAndSetsTheColour) {
  // The main window is shown so that the dialog has real windows whose position and stacking it
  // can take from.
  main->show();
  main->NewWizard1Click();
  ASSERT_NE(main->Wizard(), nullptr);
  TPublicationForm* pub = NewGarden();
  ASSERT_NE(pub, nullptr);
  pub->Viewer->SetDefFontName("Times New Roman");
  pub->Viewer->SetDefFontSize(12);
  pub->Viewer->SetDefFontColor(clBlack);
  main->Project().SetChanged(false);
  // Without the recording dialogs the program's own font dialog opens. They are restored once both
  // rounds are done.
  SetDialogs(nullptr);
  struct Seen {
    QWidget* parent = nullptr;
    bool on_top = false;
    QPoint centre;
  } seen;
  // In the first round OK is pressed with no change, and in the second round the colour list is
  // set to Maroon first.
  for (const char* colour : {"", "Maroon"}) {
    // A zero-delay timer fires inside the modal dialog's event loop, while fontbClick is still
    // blocked on it.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      // The parent, the stays-on-top flag and the centre are recorded for the checks made after
      // the loop.
      seen = {d->parentWidget(), d->windowFlags().testFlag(Qt::WindowStaysOnTopHint), d->frameGeometry().center()};
      // An empty colour name makes the condition false, so the first round accepts the dialog
      // untouched.
      if (auto* box = d->findChild<QComboBox*>(QStringLiteral("FontColor")); box && *colour)
        box->setCurrentIndex(box->findText(QString::fromLatin1(colour)));
      d->accept();
    });
    pub->fontbClick();
  }
  SetDialogs(&dialogs);
  EXPECT_EQ(pub->Viewer->DefFontName(), "Times New Roman");
  EXPECT_EQ(pub->Viewer->DefFontSize(), 12);
  EXPECT_EQ(pub->Viewer->DefFontColor(), clMaroon);
  EXPECT_TRUE(main->Project().Changed());
  EXPECT_EQ(seen.parent, main->Wizard());
  EXPECT_FALSE(seen.on_top);
  // The dialog's centre must lie within 60 pixels, measured in Manhattan length, of the
  // publication window's centre.
  EXPECT_LE((seen.centre - pub->frameGeometry().center()).manhattanLength(), 60);
}

TEST_F(PublicationFormTest, HomeButtonRules) {
  TPublicationForm* pub = NewGarden();
  // The changed flag is cleared before each click, so Changed() afterwards shows whether that
  // click alone changed the project.
  auto home = [&](const std::string& line) {
    pub->SelectItem(ItemOf(line));
    main->Project().SetChanged(false);
    pub->HomeBtnClick();
  };
  // If the sub-folder page were missing, ItemOf would give 0 and the first refusal would be tested
  // on no item.
  ASSERT_NE(ItemOf("\tspring.htm"), 0);
  home("\tspring.htm");  // a page of a sub-folder
  EXPECT_EQ(Messages(), std::vector<std::string>{S(19)});
  home("frames.htm");
  EXPECT_TRUE(Messages().empty());
  // The chosen page moves to the first line and the selection follows it to item 1.
  EXPECT_EQ(main->Project().Outline().Lines[0], "frames.htm");
  EXPECT_EQ(pub->SelectedItem(), 1);
  EXPECT_TRUE(main->Project().Changed());
  home("\tsun.gif");
  EXPECT_EQ(Messages(), std::vector<std::string>{S(22)});
  // A refused home page leaves the project unchanged.
  EXPECT_FALSE(main->Project().Changed());
  home("images");  // a folder
  EXPECT_EQ(Messages(), std::vector<std::string>{S(22)});
  // A root-level file that is no page.
  WriteFile(garden + "readme.txt", "x");
  // The line is pushed straight into the outline, so RefreshOutline must rebuild the tree before
  // the line can be selected.
  main->Project().Outline().Lines.push_back("readme.txt");
  pub->RefreshOutline();
  home("readme.txt");
  EXPECT_EQ(Messages(), std::vector<std::string>{S(22)});
  // With a folder as item 1 the page moves to the top and the folder keeps
  // its files.
  main->Project().Outline().Lines = {"pics", "\ta.gif", "index.htm", "about.htm"};
  // From {"pics", "\ta.gif", "index.htm", "about.htm"}, about.htm goes to the top while "\ta.gif"
  // stays under its folder.
  pub->RefreshOutline();
  home("about.htm");
  EXPECT_EQ(main->Project().Outline().Lines,
            (std::vector<std::string>{"about.htm", "pics", "\ta.gif", "index.htm"}));
}

TEST_F(PublicationFormTest, LogoFrameCountsAndReset) {
  TPublicationForm* pub = NewGarden();
  // The built-in strip has 17 frames.
  EXPECT_EQ(pub->anilogo->FrameCount(), 17);
  struct Case {
    int width;
    int frames;
  };
  // 410 / 41 gives 10 frames and 82 / 41 gives 2, while a 400-wide strip, which does not divide by
  // 41, and a single 41-wide frame both give 1.
  for (const Case& c : {Case{410, 10}, Case{400, 1}, Case{41, 1}, Case{82, 2}}) {
    std::string file = Strip(root + "strip" + std::to_string(c.width) + ".bmp", c.width);
    dialogs.file_answers.push_back(file);
    pub->logob->click();
    EXPECT_EQ(pub->anilogo->FrameCount(), c.frames) << c.width;
    // Every new logo restarts its animation at frame 0.
    EXPECT_EQ(pub->anilogo->Frame(), 0);
    EXPECT_EQ(A(pub->logo->text()), file) << c.width;
    // The field shows the native path and the settings hold it in stored form.
    EXPECT_EQ(pub->CollectSettings().Logo, StoredPath(file)) << c.width;
  }
  // The logo dialog: its filter and title, starting in the current logo's
  // folder.
  const TFileDialogOptions& asked = dialogs.file_dialogs.back();
  // This is the dialog of the last loop round, the 82-wide strip. The logo before it was also in
  // root, which is why InitialDir is root.
  EXPECT_EQ(asked.Filter, S(209));
  EXPECT_EQ(asked.Title, S(223));
  EXPECT_EQ(asked.InitialDir, root);
  // With no picture named yet, the header dialog starts in the
  // publication's folder.
  ASSERT_EQ(pub->_header->text(), "");
  pub->bheader->click();
  // With no header named, the dialog starts in the native form of the project's folder.
  EXPECT_EQ(dialogs.file_dialogs.back().InitialDir, NativePath(main->Project().Dir()));
  // An invalid bitmap is reported and leaves the preview.
  WriteFile(root + "bad.bmp", "not a bitmap");
  dialogs.file_answers.push_back(root + "bad.bmp");
  Messages();
  pub->logob->click();
  EXPECT_EQ(Messages(), std::vector<std::string>{S(919) + root + "bad.bmp"});
  // The failed load keeps the previous 82-wide strip and its 2 frames.
  EXPECT_EQ(pub->anilogo->FrameCount(), 2);
  // Reset: the built-in strip, and the custom logo no longer named, so the
  // compile does not store it.
  pub->resetlogo->click();
  EXPECT_EQ(pub->anilogo->FrameCount(), 17);
  EXPECT_EQ(pub->logo->text(), "");
  EXPECT_EQ(pub->CollectSettings().Logo, "");
}

TEST_F(PublicationFormTest, SearchOptionsEnableTheDefaultMethod) {
  TPublicationForm* pub = NewGarden();
  // Full-text search is the default, and the default method can then not be chosen.
  EXPECT_TRUE(pub->CFullS->isChecked());
  EXPECT_FALSE(pub->CKM->isEnabled());
  pub->CBS->click();
  EXPECT_TRUE(pub->CKM->isEnabled());
  EXPECT_TRUE(pub->CFM->isEnabled());
  pub->CKS->click();  // leaves them as they were
  EXPECT_TRUE(pub->CKM->isEnabled());
  pub->CFullS->click();
  EXPECT_FALSE(pub->CKM->isEnabled());
  pub->CKS->click();
  EXPECT_FALSE(pub->CFM->isEnabled());
  // The CFullS click disabled the methods, and CKS leaves them disabled while the mode becomes
  // keyword search.
  EXPECT_EQ(pub->CollectSettings().Search, TSearchMode::Keyword);
}

TEST_F(PublicationFormTest, AlignmentsCycle) {
  TPublicationForm* pub = NewGarden();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    pub->hal->click();
    seen.push_back(Shown().Hal);
  }
  // Each click steps the alignment and wraps round among 1, 2 and 3, so four clicks give 3, 1, 2,
  // 3.
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2, 3}));
  EXPECT_EQ(Shown().Fal, 2);
  pub->fal->click();
  EXPECT_EQ(Shown().Fal, 3);
  EXPECT_EQ(pub->fal->property("alignment").toInt(), 3);
}

TEST_F(PublicationFormTest, MessagesDialog) {
  TPublicationForm* pub = NewGarden();
  // Each run scripts the connection dialog: it checks the title, fills in both texts and closes
  // with the given result, starting from an unchanged project.
  auto run = [&](const std::string& mail, const std::string& url, int result) {
    TScriptedModal modal([&](QDialog& d) {
      auto& c = dynamic_cast<TConnectionDialog&>(d);
      EXPECT_EQ(c.windowTitle(), " Internet Connection Messages");
      c.Mmenmail->SetText(mail);
      c.Mmenurl->SetText(url);
      return result;
    });
    main->Project().SetChanged(false);
    pub->MessagesClick();
  };
  // Spaces around the mail question are trimmed before it is stored.
  run("  Send mail?  ", "Open the web?", QDialog::Accepted);
  EXPECT_EQ(Shown().MenMail, "Send mail?");
  EXPECT_EQ(Shown().MenUrl, "Open the web?");
  EXPECT_TRUE(main->Project().Changed());
  // OK with texts equal to the stored ones does not mark the project changed.
  run("Send mail?", "Open the web?", QDialog::Accepted);  // OK with the texts unchanged
  EXPECT_FALSE(main->Project().Changed());
  // Rejected keeps the stored texts, even though the dialog was given new ones.
  run("Other", "Other", QDialog::Rejected);
  EXPECT_EQ(Shown().MenMail, "Send mail?");
  EXPECT_FALSE(main->Project().Changed());
}

TEST_F(PublicationFormTest, EditButtonStartsTheEditorWithTheFile) {
  TPublicationForm* pub = NewGarden();
  pub->SelectItem(1);
  pub->editbtnClick();
  // With no HTML editor set, the click reports S(21) and starts nothing.
  EXPECT_EQ(Messages(), std::vector<std::string>{S(21)});
  main->Project().Settings().HtmlEditor = "/opt/My Editor/edit";
  main->Project().Settings().BitmapEditor = "gimp";
  pub->editbtnClick();
  pub->SelectItem(ItemOf("\tsun.gif"));
  pub->editbtnClick();
  pub->SelectItem(ItemOf("\tbirds.wav"));  // no editor for sounds
  pub->editbtnClick();
  // Both starts are logged with the editor's path kept whole although it contains a space. The
  // sound click added nothing.
  EXPECT_EQ(services.log, (std::vector<std::string>{"start /opt/My Editor/edit " + garden + "index.htm",
                                                    "start gimp " + garden + "images/sun.gif"}));
  // With the services answering false, starting the editor fails and the message names the editor.
  services.answer = false;
  pub->SelectItem(1);
  pub->editbtnClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{S(917) + "/opt/My Editor/edit"});
}

TEST_F(PublicationFormTest, RemoveRebuildAndRelocate) {
  TPublicationForm* pub = NewGarden();
  const std::vector<std::string> fresh = main->Project().Outline().Lines;
  // Remove a folder with its files.
  int images = ItemOf("images");
  pub->SelectItem(images);
  pub->DelBtnClick();
  EXPECT_EQ(ItemOf("\tsun.gif"), 0);
  // Five lines go: the folder's own line and those of the files under it.
  EXPECT_EQ(main->Project().Outline().Count(), static_cast<int>(fresh.size()) - 5);
  // Rebuild of an edited outline asks first; No keeps it.
  dialogs.message_answers.push_back(mrNo);
  pub->addbtn->click();
  // An outline changed by the removal makes a rebuild ask S(913) first, and No keeps the outline
  // as it is.
  EXPECT_EQ(Messages(), std::vector<std::string>{S(913)});
  EXPECT_EQ(ItemOf("images"), 0);
  dialogs.message_answers.push_back(mrYes);
  pub->addbtn->click();
  EXPECT_EQ(Messages(), std::vector<std::string>{S(913)});
  // Yes rebuilds the outline exactly as it was when the publication was new.
  EXPECT_EQ(main->Project().Outline().Lines, fresh);
  // A rebuild keeps the home page chosen.
  pub->SelectItem(ItemOf("about.htm"));
  pub->HomeBtnClick();
  dialogs.message_answers.push_back(mrYes);
  pub->addbtn->click();
  EXPECT_EQ(main->Project().Outline().Lines[0], "about.htm");
  Messages();

  // The folder moved away: asked for the new place of the home page.
  fs::rename(root + "garden", root + "Moved");
  // The caption still names the old folder, which no longer exists after the rename.
  pub->SetCaption("garden.pub | " + main->Project().Dir());
  main->Project().SetChanged(false);
  dialogs.message_answers.push_back(mrYes);
  dialogs.file_answers.push_back(root + "Moved/index.htm");
  Messages();
  pub->refrescaRelocate(false);
  // The project keeps folders in stored form with a trailing backslash.
  const std::string moved = StoredPath(root + "Moved") + "\\";
  std::vector<std::string> asked = Messages();
  ASSERT_EQ(asked.size(), 1u);
  // The question names the old folder between S(183) and S(2), then S(184) on a new line.
  EXPECT_EQ(asked[0], S(183) + root + "garden/" + S(2) + "\r" + S(184));
  EXPECT_EQ(dialogs.file_dialogs.back().Title, S(219));
  EXPECT_EQ(main->Project().Dir(), moved);
  EXPECT_EQ(main->Project().Caption(), "garden.pub | " + moved);
  // The window title shows the native path with a slash, while the project's caption holds the
  // stored form.
  EXPECT_EQ(pub->windowTitle().toStdString(), "garden.pub | " + root + "Moved/");
  EXPECT_EQ(main->Project().HomePageDir(), moved);
  EXPECT_EQ(main->Project().Outline().Lines[0], "about.htm");
  EXPECT_TRUE(main->Project().Changed());

  // Right button: relocated to another home page, read afresh.
  dialogs.file_answers.push_back(root + "Moved/pages/spring.htm");
  main->Project().SetChanged(false);
  // A right click relocates to another home page: the project's folder becomes that page's folder
  // and the outline is read again.
  QTest::mouseClick(pub->addbtn, Qt::RightButton);
  EXPECT_EQ(main->Project().Dir(), moved + "pages\\");
  EXPECT_EQ(main->Project().Outline().Lines[0], "spring.htm");
  EXPECT_EQ(main->Project().Caption(), "");
  EXPECT_TRUE(main->Project().Changed());
}

// The close question's three answers, and saves that do not happen keeping
// the window open.
TEST_F(PublicationFormTest, CloseQuestion) {
  struct Case {
    const char* what;
    bool saved_before;
    std::vector<int> answers;
    std::vector<std::string> files;  // save dialog answers
    bool closes;
    bool written;
  };
  // These cover Cancel, No, Yes on a saved project, Yes going through Save As, and Save As
  // cancelled by an empty file answer.
  const std::vector<Case> cases = {
      {"cancel", true, {mrCancel}, {}, false, false},
      {"no", true, {mrNo}, {}, true, false},
      {"yes, saved to its file", true, {mrYes}, {}, true, true},
      {"yes, never saved: save as", false, {mrYes}, {"p.pub"}, true, true},
      {"yes, save as cancelled", false, {mrYes}, {""}, false, false},
  };
  for (const Case& c : cases) {
    // The file is removed first, so a case that never saves reads it as empty both before and
    // after closing.
    fs::remove(root + "p.pub");
    MakeMain();
    TPublicationForm* pub = NewGarden();
    if (c.saved_before) {
      dialogs.file_answers.push_back(root + "p.pub");
      ASSERT_TRUE(main->Saveas1Click());
    }
    const std::string before = ReadFile(root + "p.pub");
    pub->nombre->setText("Edited");
    pub->cambia();
    for (int a : c.answers) dialogs.message_answers.push_back(a);
    // An empty answer stays empty and cancels the save dialog. Any other answer is taken relative
    // to root.
    for (const auto& f : c.files) dialogs.file_answers.push_back(f.empty() ? f : root + f);
    Messages();
    // A project never saved is named in the question by its ProjectFile value.
    const std::string project = c.saved_before ? root + "p.pub" : main->Project().ProjectFile();  // "Untitled"
    bool closed = pub->close();
    std::vector<std::string> asked = Messages();
    ASSERT_FALSE(asked.empty()) << c.what;
    EXPECT_EQ(asked[0], S(185) + project + "?") << c.what;
    EXPECT_EQ(closed, c.closes) << c.what;
    // The main window drops the publication exactly when the form closes.
    EXPECT_EQ(main->Publication() == nullptr, c.closes) << c.what;
    // The edited title shows in the file only when a save really happened.
    EXPECT_EQ(ReadFile(root + "p.pub").find("[TITLE]\r\nEdited") != std::string::npos, c.written) << c.what;
    if (!c.written) {
      EXPECT_EQ(ReadFile(root + "p.pub"), before) << c.what;
    }
    // Deferred events are handled before the next case builds a new main window.
    Settle();
  }
  // A value that cannot be saved keeps the window open too.
  MakeMain();
  TPublicationForm* pub = NewGarden();
  dialogs.file_answers.push_back(root + "p.pub");
  ASSERT_TRUE(main->Saveas1Click());
  // This value cannot be saved. The close is refused with S(221) and the Setup tab is shown.
  pub->externo->setText("images/big");
  pub->cambia();
  dialogs.message_answers.push_back(mrYes);
  Messages();
  EXPECT_FALSE(pub->close());
  EXPECT_EQ(Messages(), (std::vector<std::string>{S(185) + root + "p.pub?", S(221)}));
  EXPECT_EQ(pub->PageControl1->currentWidget(), pub->Setup);
  EXPECT_EQ(main->Publication(), pub);
}

TEST_F(PublicationFormTest, SearchExclusionsAndHelpPages) {
  TPublicationForm* pub = NewGarden();
  // Several chosen files come back as one answer, separated by a newline.
  dialogs.file_answers.push_back(garden + "about.htm\n" + garden + "pages/Spring.htm");
  pub->FindexcBtn->click();
  const TFileDialogOptions& asked = dialogs.file_dialogs.back();
  EXPECT_TRUE(asked.MultiSelect);
  EXPECT_EQ(asked.Filter, S(65));
  EXPECT_EQ(asked.InitialDir, main->Project().Dir());
  // Exclusions are stored relative to the project's folder with backslashes, and the capital S
  // given does not survive in the stored name.
  EXPECT_EQ(pub->CollectSettings().FindExclusions, (std::vector<std::string>{"about.htm", "pages\\spring.htm"}));
  dialogs.file_answers.push_back(garden + "about.htm");
  pub->FindexcBtn->click();
  // Adding a page that is already excluded is reported with its name between S(14) and S(173).
  EXPECT_EQ(Messages(), std::vector<std::string>{S(14) + "about.htm" + S(173)});
  pub->findlist->item(0)->setSelected(true);
  pub->findlist->item(1)->setSelected(true);
  pub->FindincBtn->click();
  // Both selected rows are removed together.
  EXPECT_TRUE(pub->CollectSettings().FindExclusions.empty());
  // Help by the page shown: every tab shows its page of the program's help
  // file in the help window; without the file, the message that it is
  // missing.
  pub->helpb->click();
  // Before the help file exists, the help button reports S(210).
  EXPECT_EQ(Messages(), std::vector<std::string>{S(210)});
  fs::copy_file(FV_HELP_FILE, paths.ProgramDir + "help.hhz");
  // Each tab index has its help page, and the loop expects at most five tabs.
  const char* const pages[] = {"_2.htm", "_3.htm", "_4.htm", "_6.htm", "_7.htm"};
  for (int i = 0; i < pub->PageControl1->count(); ++i) {
    pub->PageControl1->setCurrentIndex(i);
    pub->helpb->click();
    ASSERT_NE(main->HelpWindow(), nullptr);
    EXPECT_EQ(main->HelpWindow()->PageShown(), pages[i]);
    EXPECT_NE(main->HelpWindow()->Viewer->GetDocumentName(), "") << pages[i];
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PublicationFormTest, SaveGivesTrimmedTextsBackAndOpenShowsThem) {
  TPublicationForm* pub = NewGarden();
  pub->_mainframe->setText("  main  ");
  pub->inifile->setText("   ");
  pub->externo->setText(" images ");
  pub->CBS->click();
  pub->CKM->click();
  dialogs.file_answers.push_back(root + "g.pub");
  ASSERT_TRUE(main->Saveas1Click());
  EXPECT_EQ(pub->_mainframe->text(), "main");
  EXPECT_EQ(pub->externo->text(), "images");
  // A name of spaces only is saved as empty, and on opening the form shows fvviewer.ini in its
  // place.
  EXPECT_EQ(pub->inifile->text(), "");
  EXPECT_FALSE(main->Project().Changed());
  ASSERT_TRUE(main->ClosePublication());
  dialogs.file_answers.push_back(root + "g.pub");
  main->Open1Click();
  pub = main->Publication();
  ASSERT_NE(pub, nullptr);
  EXPECT_EQ(pub->_mainframe->text(), "main");
  EXPECT_EQ(pub->inifile->text(), "fvviewer.ini");
  // The search mode and method survive the save and the reopening, and the method control is
  // enabled again.
  EXPECT_TRUE(pub->CBS->isChecked());
  EXPECT_TRUE(pub->CKM->isChecked());
  EXPECT_TRUE(pub->CKM->isEnabled());
  EXPECT_FALSE(main->Project().Changed());
}

// The window cuts text from a publication before it reaches the window
// system; the settings an author edits are not cut, or saving would lose
// the rest of them.
TEST_F(PublicationFormTest, LongSettingsAreKeptWhole) {
  TPublicationForm* pub = NewGarden();
  // The text is far longer than any window-text limit, and it must come back whole after the save
  // and the reopening.
  const QString welcome(10000, QChar('w'));
  pub->ewelcome->setText(welcome);
  dialogs.file_answers.push_back(root + "long.pub");
  ASSERT_TRUE(main->Saveas1Click());
  ASSERT_TRUE(main->ClosePublication());
  dialogs.file_answers.push_back(root + "long.pub");
  main->Open1Click();
  pub = main->Publication();
  ASSERT_NE(pub, nullptr);
  EXPECT_EQ(pub->ewelcome->text(), welcome);
  EXPECT_FALSE(main->Project().Changed());
}

// Names from a project file reach the window cut as every window text is
// (by the rule of platform/core/window_text.h), with their characters: an
// outline item or an excluded page of a million characters.
TEST_F(PublicationFormTest, LongNamesReachTheWindowCut) {
  TPublicationForm* pub = NewGarden();
  dialogs.file_answers.push_back(root + "long.pub");
  ASSERT_TRUE(main->Saveas1Click());
  ASSERT_TRUE(main->ClosePublication());
  // One million bytes of 0xE9, used for both the excluded page and the outline item.
  const std::string huge(1000000, '\xE9');
  std::string text = ReadFile(root + "long.pub");
  const size_t files = text.find("[FILES]\r\n");
  ASSERT_NE(files, std::string::npos);
  // The exclusion section goes in just before [FILES], so the project file stays in order.
  text.insert(files, "[FIND_EXCLUSION]\r\n" + huge + ".htm\r\n");
  // The long item is appended at the end of the file as a tab-indented line.
  WriteFile(root + "long.pub", text + "\t" + huge + ".htm\r\n");
  dialogs.file_answers.push_back(root + "long.pub");
  main->Open1Click();
  pub = main->Publication();
  ASSERT_NE(pub, nullptr);
  int long_items = 0;
  for (QTreeWidgetItemIterator it(pub->Out1); *it; ++it) {
    const QString shown = (*it)->text(0);
    // Every item is cut to at most kMaxWindowTextLength characters.
    EXPECT_LE(static_cast<size_t>(shown.size()), kMaxWindowTextLength);
    // Only the long item has more than 1000 characters, and its first character must still be é.
    if (shown.size() > 1000) {
      ++long_items;
      EXPECT_EQ(shown.front(), QChar(0xE9));
    }
  }
  EXPECT_EQ(long_items, 1);
  ASSERT_GE(pub->findlist->count(), 1);
  // The inserted exclusion is the last row of the list.
  const QString excluded = pub->findlist->item(pub->findlist->count() - 1)->text();
  EXPECT_LE(static_cast<size_t>(excluded.size()), kMaxWindowTextLength);
  EXPECT_EQ(excluded.front(), QChar(0xE9));
}

}  // namespace
