// The new-publication wizard and the start-up chooser: the nine steps with
// their pages, pictures and tabs, Back and Next, the links, the timer, a
// new publication in an open window, a wizard closed while its link is
// handled; the chooser's buttons and its close.
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include "authoring/core/string_table.h"
#include "authoring/core/wizard_steps.h"
#include "authoring/gui/wizard_form.h"
#include "authoring_gui_support.h"
#include "engine/view/doc_viewer.h"

using namespace authgui;

namespace {

std::string S(int id) { return loadResString(id); }

// Whether the wizard's page shows one of its button pictures: a few hundred
// pixels of button face, which neither the page (a light cream with black
// text) nor the engine's sign for a missing picture has.
bool ShowsPicture(TFWizard* w) {
  QImage shot = w->vie->grab().toImage();
  int face = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) == qRgb(192, 192, 192)) ++face;
  return face >= 250;
}

// Forwards to the scripted dialogs and runs a hook when a file is asked for.
class THookedDialogs : public IDialogs {
 public:
  THookedDialogs(TScriptedDialogs& inner, std::function<void()> hook) : inner_(inner), hook_(std::move(hook)) {
    SetDialogs(this);
  }
  ~THookedDialogs() override { SetDialogs(&inner_); }
  int MessageDlg(const std::string& t, const std::string& c, TMsgDlgType k, unsigned b) override {
    return inner_.MessageDlg(t, c, k, b);
  }
  bool OpenFile(TFileDialogOptions& o) override {
    hook_();
    return inner_.OpenFile(o);
  }
  bool SaveFile(TFileDialogOptions& o) override { return inner_.SaveFile(o); }
  bool Print(TPrintDialogOptions& o) override { return inner_.Print(o); }
  bool PrinterSetup() override { return inner_.PrinterSetup(); }
  bool ChooseFont(TFont& f) override { return inner_.ChooseFont(f); }
  bool ChooseColor(TColor& c) override { return inner_.ChooseColor(c); }
  void ShowFind(const TFindOptions& i, std::function<void(const TFindOptions&)> f) override { inner_.ShowFind(i, f); }

 private:
  TScriptedDialogs& inner_;
  std::function<void()> hook_;
};

class WizardTest : public AuthoringGuiTest {
 protected:
  TFWizard* Start() {
    main->NewWizard1Click();
    return main->Wizard();
  }
  static void Link(TFWizard* w, const std::string& name) {
    bool handled = true;
    w->vieHotSpotClick(w->vie, name, handled);
    EXPECT_FALSE(handled) << name;  // the viewer itself does nothing with these names
  }
  std::string Tab() const {
    TPublicationForm* pub = main->Publication();
    return pub ? pub->PageControl1->currentWidget()->objectName().toStdString() : std::string();
  }
};

TEST_F(WizardTest, StepTable) {
  TFWizard* w = Start();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Publication Wizard");
  EXPECT_EQ(w->size(), QSize(300, 400));
  // A tool window of the main window, above the program's windows only
  // (the viewer it offers to start comes up over it): a caption and a close
  // button, neither minimise nor maximise.
  EXPECT_EQ(w->parentWidget(), main.get());
  EXPECT_EQ(w->windowType(), Qt::Tool);
  EXPECT_TRUE(StaysAboveProgram(w));
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(w->backbtn->text(), "  Back");
  EXPECT_EQ(w->Nextbtn->text(), "Next  ");
  EXPECT_EQ(w->cancelBtn->text(), "Close");
  EXPECT_EQ(w->vie->DefFontName(), "Arial");
  EXPECT_EQ(w->vie->DefFontSize(), 9);
  EXPECT_EQ(w->Step(), 1);
  EXPECT_FALSE(w->backbtn->isEnabled());
  EXPECT_FALSE(w->Nextbtn->isEnabled());
  // Next before a home page was chosen does nothing.
  w->NextBtnClick();
  EXPECT_EQ(w->Step(), 1);

  struct Step {
    int step;
    const char* tab;
    const char* topic;                   // words of the heading
    std::vector<std::string> in_page;    // links and pictures
    bool picture;
  };
  const Step steps[] = {
      {1, "Files", "home page", {"href=\"new\"", "src=\"new.bmp\""}, true},
      {2, "Files", "Leave out", {"href=\"error\"", "src=\"excbtn.bmp\""}, true},
      {3, "Inter", "interface", {"src=\"albut.bmp\""}, true},
      {4, "Font", "Font and colours", {}, false},
      {5, "Search", "Searching", {}, false},
      {6, "Setup", "Setup options", {}, false},
      {7, "Setup", "Compile", {"href=\"compile\"", "src=\"compile.bmp\""}, true},
      {8, "Setup", "Save the project", {}, false},
      {9, "Setup", "Distribute", {"href=\"setup\"", "src=\"setup.bmp\""}, true},
  };
  for (const Step& s : steps) {
    std::string page = TFWizard::StepPage(s.step);
    EXPECT_NE(page.find("Step " + std::to_string(s.step) + " of 9: "), std::string::npos) << s.step;
    EXPECT_NE(page.find(s.topic), std::string::npos) << s.step;
    for (const std::string& bit : s.in_page) EXPECT_NE(page.find(bit), std::string::npos) << s.step << " " << bit;
    if (s.in_page.empty()) {
      EXPECT_EQ(page.find("<a "), std::string::npos) << s.step;
    }
  }
  EXPECT_TRUE(ShowsPicture(w));

  // The "new" link: the home page, the publication window, step 2.
  dialogs.file_answers.push_back(garden + "index.htm");
  Link(w, "new");
  ASSERT_NE(main->Publication(), nullptr);
  EXPECT_EQ(dialogs.file_dialogs.back().Title, S(63));
  EXPECT_EQ(main->Project().ProjectFile(), S(186));
  EXPECT_EQ(main->Project().Outline().Text(1), "index.htm");
  EXPECT_EQ(main->Publication()->pos(), QPoint(w->x() + 300, w->y()));
  EXPECT_EQ(w->Step(), 2);
  EXPECT_TRUE(w->backbtn->isEnabled());
  EXPECT_TRUE(w->Nextbtn->isEnabled());
  for (int step = 2; step <= 9; ++step) {
    if (step > 2) w->Nextbtn->click();
    const Step& s = steps[step - 1];
    EXPECT_EQ(w->Step(), step);
    EXPECT_EQ(Tab(), s.tab) << step;
    EXPECT_EQ(w->vie->DocumentHeight() > 0, true) << step;
    EXPECT_EQ(ShowsPicture(w), s.picture) << step;
    EXPECT_TRUE(w->backbtn->isEnabled()) << step;
    EXPECT_EQ(w->Nextbtn->isEnabled(), step < 9) << step;
  }
  w->NextBtnClick();  // at most 9
  EXPECT_EQ(w->Step(), 9);
  // Back to the first step: Next comes on at 8 and stays on.
  for (int step = 8; step >= 1; --step) {
    w->backbtn->click();
    EXPECT_EQ(w->Step(), step);
    EXPECT_EQ(Tab(), steps[step - 1].tab) << step;
    EXPECT_TRUE(w->Nextbtn->isEnabled()) << step;
    EXPECT_EQ(w->backbtn->isEnabled(), step > 1) << step;
  }
  w->backBtnClick();  // at least 1
  EXPECT_EQ(w->Step(), 1);
  // Closing puts the step back to 1 and frees the wizard.
  w->Nextbtn->click();
  w->Nextbtn->click();
  EXPECT_EQ(w->Step(), 3);
  w->cancelBtn->click();
  EXPECT_EQ(w->Step(), 1);
  Settle();
  EXPECT_EQ(main->Wizard(), nullptr);
}

TEST_F(WizardTest, LinksOfThePages) {
  TFWizard* w = Start();
  ASSERT_NE(w, nullptr);
  Messages();
  Link(w, "error");
  EXPECT_EQ(Messages(), std::vector<std::string>{S(171)});
  // Compile without a publication: the main window's message.
  Link(w, "compile");
  EXPECT_EQ(Messages(), std::vector<std::string>{S(4)});
  dialogs.file_answers.push_back(garden + "index.htm");
  Link(w, "new");
  ASSERT_NE(main->Publication(), nullptr);
  // Compile with one: the compile dialog (cancelled here).
  size_t asked = dialogs.file_dialogs.size();
  Link(w, "compile");
  ASSERT_EQ(dialogs.file_dialogs.size(), asked + 1);
  EXPECT_EQ(dialogs.file_dialogs.back().Filter, "Compiled publications|*.htz");
  // Setup: the main window's Make Setup Disk command runs; it shows its
  // window or a message.
  Messages();
  std::vector<QWidget*> before;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible()) before.push_back(t);
  Link(w, "setup");
  bool shown = !Messages().empty();
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible() && std::find(before.begin(), before.end(), t) == before.end()) shown = true;
  EXPECT_TRUE(shown);
  // Links that are none of these do nothing.
  Link(w, "other");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(main->Wizard(), w);
}

// The wizard stays above the program's windows: the messages of its links
// and of the compile they start belong to it, so none waits unseen behind
// it, and none stays on top of the whole desktop; each opens over the
// window that asks it.
TEST_F(WizardTest, MessagesOfItsLinksOpenAboveIt) {
  main->show();
  TFWizard* w = Start();
  ASSERT_NE(w, nullptr);
  dialogs.file_answers.push_back(garden + "index.htm");
  Link(w, "new");
  TPublicationForm* pub = main->Publication();
  ASSERT_NE(pub, nullptr);
  main->activateWindow();
  TRealMessageBoxes real(dialogs);
  Link(w, "error");
  // The compile asks about the viewer (none here, so it says so).
  dialogs.file_answers.push_back(root + "garden.htz");
  Link(w, "compile");
  ASSERT_TRUE(fs::exists(root + "garden.htz"));
  ASSERT_EQ(real.boxes.size(), 2u);
  EXPECT_EQ(real.boxes[0].text, S(171));
  EXPECT_EQ(real.boxes[0].parent, w);
  EXPECT_EQ(real.boxes[1].text, S(912));
  EXPECT_EQ(real.boxes[1].parent, w);
  EXPECT_LE((real.boxes[1].centre - pub->frameGeometry().center()).manhattanLength(), 40);
  for (const auto& box : real.boxes) EXPECT_FALSE(box.on_top) << box.text;
}

TEST_F(WizardTest, TimerClosesTheWizardWhenThePublicationWindowGoesAfterStepOne) {
  TFWizard* w = Start();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Timer1->interval(), 500);
  EXPECT_TRUE(w->Timer1->isActive());
  // Step 1 without a publication window: it stays.
  w->Timer1Timer();
  Settle();
  ASSERT_EQ(main->Wizard(), w);
  dialogs.file_answers.push_back(garden + "index.htm");
  Link(w, "new");
  w->Nextbtn->click();
  ASSERT_EQ(w->Step(), 3);
  // With the publication window it stays; without it, it closes.
  w->Timer1Timer();
  Settle();
  ASSERT_EQ(main->Wizard(), w);
  ASSERT_TRUE(main->ClosePublication());
  w->Timer1Timer();
  EXPECT_EQ(w->Step(), 1);
  Settle();
  EXPECT_EQ(main->Wizard(), nullptr);
}

TEST_F(WizardTest, NewInAnOpenChangedPublicationAsksToSaveAndStartsFromNewSettings) {
  TFWizard* w = Start();
  ASSERT_NE(w, nullptr);
  TPublicationForm* pub = NewGarden();
  ASSERT_NE(pub, nullptr);
  pub->nombre->setText("My garden");
  pub->CKS->click();
  pub->_vga->setChecked(true);
  ASSERT_TRUE(main->Project().Changed());
  Messages();
  // The save question cancelled: nothing changes.
  dialogs.file_answers.push_back(garden + "about.htm");
  dialogs.message_answers.push_back(mrCancel);
  Link(w, "new");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(pub->nombre->text(), "My garden");
  EXPECT_TRUE(main->Project().Changed());
  EXPECT_EQ(w->Step(), 1);
  // Not saved: the same window, with a new publication's settings.
  dialogs.file_answers.push_back(garden + "about.htm");
  dialogs.message_answers.push_back(mrNo);
  Link(w, "new");
  EXPECT_EQ(Messages().size(), 1u);
  ASSERT_EQ(main->Publication(), pub);
  EXPECT_EQ(pub->nombre->text(), "");
  EXPECT_TRUE(pub->CFullS->isChecked());
  EXPECT_FALSE(pub->_vga->isChecked());
  EXPECT_FALSE(main->Project().Changed());
  EXPECT_EQ(main->Project().Caption(), "");
  EXPECT_EQ(main->Project().Outline().Text(1), "about.htm");
  EXPECT_EQ(main->Project().ProjectFile(), S(186));
  EXPECT_EQ(w->Step(), 2);
  // Saved first: the project file holds the old settings.
  pub->nombre->setText("Second");
  pub->CKS->click();
  dialogs.file_answers.push_back(garden + "index.htm");
  dialogs.message_answers.push_back(mrYes);
  dialogs.file_answers.push_back(root + "second.pub");  // Save as
  w->backBtnClick();
  Link(w, "new");
  EXPECT_NE(ReadFile(root + "second.pub").find("[TITLE]\r\nSecond\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(root + "second.pub").find("[SEARCH]\r\nKEYWORD\r\n"), std::string::npos);
  EXPECT_TRUE(pub->CFullS->isChecked());
  EXPECT_EQ(pub->nombre->text(), "");
  EXPECT_EQ(main->Project().Outline().Text(1), "index.htm");
}

TEST_F(WizardTest, AWizardClosedWhileItsLinkIsHandledGoesOnlyAfterTheClick) {
  QPointer<TFWizard> w = Start();
  ASSERT_NE(w, nullptr);
  {
    // The file dialog lets the timer run; here the wizard is closed in it.
    THookedDialogs hooked(dialogs, [&] { w->close(); });
    dialogs.file_answers.push_back(garden + "index.htm");
    bool handled = false;
    w->vieHotSpotClick(w->vie, "new", handled);
    ASSERT_FALSE(w.isNull());  // still there when the click ends
    EXPECT_FALSE(w->isVisible());
  }
  EXPECT_EQ(main->Publication(), nullptr);  // the closed wizard went no further
  EXPECT_EQ(w->Step(), 1);
  Settle();
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(main->Wizard(), nullptr);
}

class ChooserTest : public AuthoringGuiTest {};

TEST_F(ChooserTest, ShownOnceAfterStartThenTheCommandsCanBeUsed) {
  main->StartUp();
  TFWiz1* c = main->Chooser();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(main->ChooserFlag());
  EXPECT_TRUE(main->wizard->isActive());
  EXPECT_EQ(main->wizard->interval(), 200);
  EXPECT_FALSE(c->isVisible());
  main->wizardTimer();
  EXPECT_TRUE(c->isVisible());
  EXPECT_FALSE(main->wizard->isActive());
  EXPECT_EQ(c->size(), QSize(437, 185));
  // A tool window of the main window, above the program's windows only,
  // without a caption and so without a title bar's minimise and maximise
  // buttons.
  EXPECT_EQ(c->windowType(), Qt::Tool);
  EXPECT_EQ(c->parentWidget(), main.get());
  EXPECT_TRUE(StaysAboveProgram(c));
  EXPECT_FALSE(c->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(c->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_FALSE(c->windowFlags().testFlag(Qt::WindowTitleHint));
  EXPECT_EQ(c->windowTitle(), "");
  EXPECT_EQ(c->readmebtn->text(), "&Help Contents");
  EXPECT_EQ(c->newpwbtn->text(), "&New publication Wizard");
  EXPECT_EQ(c->openpbtn->text(), "&Open a publication");
  EXPECT_EQ(c->closeb->toolTip(), "Click me for close this Window");
  EXPECT_EQ(c->readmebtn->y(), 17);
  EXPECT_EQ(c->newpwbtn->y(), 80);
  EXPECT_EQ(c->openpbtn->y(), 143);
  EXPECT_FALSE(main->File1->isEnabled());
  EXPECT_TRUE(main->butbar->isHidden());
  c->closeb->click();
  Settle();
  EXPECT_EQ(main->Chooser(), nullptr);
  EXPECT_TRUE(main->File1->isEnabled());
  EXPECT_TRUE(main->Window1->isEnabled());
  EXPECT_TRUE(main->Help1->isEnabled());
  EXPECT_FALSE(main->butbar->isHidden());
}

// Each button hides the chooser, runs its command and closes the chooser;
// Escape closes it.
TEST_F(ChooserTest, ButtonsTable) {
  struct Case {
    const char* what;
    std::function<void(TFWiz1*)> press;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"help contents", [](TFWiz1* c) { c->readmebtn->click(); },
       [&] { EXPECT_EQ(Messages(), std::vector<std::string>{S(210)}); }},  // no help file here
      {"wizard", [](TFWiz1* c) { c->newpwbtn->click(); }, [&] { EXPECT_NE(main->Wizard(), nullptr); }},
      {"open", [](TFWiz1* c) { c->openpbtn->click(); },
       [&] { EXPECT_EQ(dialogs.file_dialogs.back().Title, S(222)); }},
      {"escape",
       [](TFWiz1* c) {
         QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(c, &up);
       },
       [&] { EXPECT_TRUE(Messages().empty()); }},
  };
  for (const Case& c : cases) {
    MakeMain();
    Messages();
    main->StartUp();
    main->wizardTimer();
    QPointer<TFWiz1> chooser = main->Chooser();
    ASSERT_FALSE(chooser.isNull()) << c.what;
    c.press(chooser);
    c.check();
    Settle();
    EXPECT_TRUE(chooser.isNull()) << c.what;
    EXPECT_TRUE(main->File1->isEnabled()) << c.what;
    EXPECT_FALSE(main->butbar->isHidden()) << c.what;
  }
}

}  // namespace
