// The viewer's main window offscreen: the command line, opening a
// publication (settings, captions, logo, fonts, pages and pictures through
// the resolver), the enabling table, the image-fit rule and the splash.
#include "viewer/app/main_form.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QAudioDevice>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMediaDevices>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/gui/ansi.h"

#include "engine/document/image_obj.h"
#include "engine/document/paragraph_section.h"
#include "engine/document/section_list.h"
#include "engine/frames/frame_viewer.h"
#include "engine/images/engine_startup.h"
#include "engine/view/doc_viewer.h"
#include "engine/view/paint_panel.h"
#include "platform/core/paths.h"
#include "platform/gui/ansi.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/file_names.h"
#include "platform/gui/system_services.h"
#include "platform/gui/timer.h"
#include "tests/engine/text_point.h"
#include "tests/engine/shown_picture.h"
#include "tests/support/font_bytes.h"
#include "tests/support/message_box_watch.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/app/form1_fixture.h"
#include "tests/viewer/publication/publication_fixture.h"
#include "viewer/app/splash_screen.h"
#include "viewer/links/zoom_window.h"
#include "viewer/app/viewer_pictures.h"
#include "platform/gui/controls/animated.h"
#include "platform/gui/controls/flat_button.h"
#include "platform/gui/controls/url_label.h"
#include "viewer/publication/font_installer.h"
#include "viewer/languages/lang_strings.h"


namespace {

std::string Bmp(int w, int h, QColor colour = Qt::red) { return BmpBytes(w, h, colour); }

// The extra settings come first: the first line of a key wins.
std::string Settings(std::vector<std::string> extra) {
  std::vector<std::string> lines = extra;
  std::vector<std::string> base = {"[DIR]",     "c:\\pub\\", "[HOME]",   "c:\\pub\\index.htm", "[STATUS]",
                                    "ON",        "[TOOLBAR]", "ON",       "[PRINTBUT]",         "ON",
                                    "[COPYBTN]", "ON",        "[OPENBUT]", "ON"};
  lines.insert(lines.end(), base.begin(), base.end());
  return SettingsText(lines);
}

class MainFormTest : public ViewerProgramTest {
 protected:
  std::string Publication(const std::string& name, const std::vector<std::string>& settings,
                          std::vector<std::pair<std::string, std::string>> more = {}) {
    std::string path = books + "/" + name;
    std::vector<std::pair<std::string, std::string>> members = {
        {"config.ttt", Settings(settings)},
        {"\\pub\\index.htm", "<title>Home page</title><p>Hello <img src=\"pics/flower.bmp\"></p>"},
        {"\\pub\\pics\\flower.bmp", Bmp(8, 8)},
        {"\\pub\\sub\\page.htm", "<title>Sub page</title><p>Deeper <img src=\"../pics/flower.bmp\"></p>"}};
    members.insert(members.end(), more.begin(), more.end());
    WritePublication(path, members);
    return path;
  }
  std::unique_ptr<TTestForm1> Form(std::vector<std::string> args) {
    return std::make_unique<TTestForm1>(program, args);
  }
};

TEST_F(MainFormTest, CommandLineCases) {
  std::string pub = Publication("one.htz", {});
  {
    // One argument: opened by the one-shot timer.
    auto f = Form({pub});
    EXPECT_TRUE(f->AbreTimer().Enabled());
    EXPECT_EQ(f->OpenDialog().FileName, pub);
    clock.Advance(1000);
    EXPECT_FALSE(f->AbreTimer().Enabled());
    EXPECT_TRUE(f->PublicationOpen());
    EXPECT_EQ(f->Session().PublicationsOpened(), 1);
    EXPECT_TRUE(dialogs.file_dialogs.empty());
  }
  {
    // Two arguments: the dialog starts in the first one's folder; a
    // missing file leads to the dialog, whose answer is opened.
    auto f = Form({books + "/missing.htz", "FV"});
    EXPECT_EQ(f->OpenDialog().InitialDir, books);
    dialogs.file_answers.push_back(pub);
    clock.Advance(1000);
    ASSERT_EQ(dialogs.file_dialogs.size(), 1u);
    EXPECT_EQ(dialogs.file_dialogs[0].InitialDir, books);
    EXPECT_EQ(dialogs.file_dialogs[0].DefaultExt, "htz");
    EXPECT_TRUE(f->PublicationOpen());
    EXPECT_FALSE(f->Terminated());
  }
  dialogs.file_dialogs.clear();
  {
    // No argument and no publication beside the program: the dialog;
    // Cancel ends the program.
    auto f = Form({});
    EXPECT_EQ(f->OpenDialog().FileName, "");
    clock.Advance(1000);
    EXPECT_EQ(dialogs.file_dialogs.size(), 1u);
    EXPECT_EQ(dialogs.file_dialogs[0].InitialDir, program);
    EXPECT_TRUE(f->Terminated());
  }
  // The only publication beside the program (any case of the extension).
  std::filesystem::copy_file(pub, program + "/Book.HTZ");
  EXPECT_EQ(Form({})->OpenDialog().FileName, program + "/Book.HTZ");
  // A Cancel after a publication was open leaves it shown.
  auto f = Form({pub});
  clock.Advance(1000);
  f->OpenDialog().FileName = books + "/gone.htz";
  f->openbtnClick();
  EXPECT_FALSE(f->Terminated());
  EXPECT_TRUE(f->PublicationOpen());
}

// The filter reads as the extension; the dialog matches it in any case
// (the dialogs' own test shows BOOK.HTZ and Book.Htz listed).
TEST_F(MainFormTest, TheOpenDialogFiltersHtz) {
  auto f = Form({"x"});
  EXPECT_EQ(f->OpenDialog().Filter, "Folivane Publications|*.htz");
  EXPECT_EQ(QtFilterFromFramework(f->OpenDialog().Filter), "Folivane Publications (*.htz)");
}

// A title of millions of characters reaches the window system cut (the
// window system ends the program for a title that long).
TEST_F(MainFormTest, ALongTitleIsCutForTheWindowSystem) {
  const std::string title(3000000, '\x80');
  std::string pub = Publication("long.htz", {"[TITLE]", title});
  auto f = Form({pub});
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  EXPECT_EQ(static_cast<size_t>(f->windowTitle().size()), kMaxWindowTextLength);
  EXPECT_TRUE(f->windowTitle().startsWith(QChar(0x20AC)));
}

TEST_F(MainFormTest, OpeningAppliesSettingsAndShowsTheHomePageWithItsPicture) {
  std::string pub = Publication("garden.htz", {"[TITLE]", "My <b>Garden</b>", "[LANGUAGE]", "GR"},
                                {{"\\pub\\about.htm", "<p>About us</p>"}});
  auto f = Form({pub});
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  EXPECT_EQ(f->windowTitle().toStdString(), "My <b>Garden</b>");
  EXPECT_EQ(f->StatusText(), "Home page");
  EXPECT_EQ(f->StatusLabel->textFormat(), Qt::PlainText);
  EXPECT_TRUE(f->Panel1->isVisibleTo(f.get()));
  EXPECT_TRUE(f->Panel2->isVisibleTo(f.get()));
  // German captions and 60-wide buttons.
  EXPECT_EQ(f->homebutton->x(), 1);
  EXPECT_EQ(f->backbutton->x(), 61);
  EXPECT_EQ(f->homebutton->width(), 60);
  EXPECT_EQ(f->homebutton->Caption(), loadLangString(30));
  EXPECT_EQ(LanguageCode(), "GR");
  // Font buttons after print.
  EXPECT_EQ(f->FontMBtn->x(), f->printbtn->x() + f->printbtn->width());
  // The home page's picture, answered by the session, is shown.
  int shown_width = 0;
  for (const auto& section : f->Viewer()->CurrentFrameViewer()->Document())
    if (auto* s = dynamic_cast<TSection*>(section.get()); s && s->Images.Count() > 0)
      shown_width = s->Images[0]->Substitute() || !s->Images[0]->Picture ? 0 : s->Images[0]->Picture->Width();
  EXPECT_EQ(shown_width, 8);
  // A page in a subfolder.
  f->Viewer()->LoadFromFile("sub/page.htm");
  EXPECT_EQ(f->StatusText(), "Sub page");
  // Home goes back to the start page.
  f->HomeButtonClick();
  EXPECT_EQ(f->StatusText(), "Home page");
  EXPECT_TRUE(f->homebutton->Enabled());
  EXPECT_TRUE(f->backbutton->Enabled());
  // The about box shows the publication's about page.
  ASSERT_NE(f->aboutViewer, nullptr);
  f->About1Click();
  EXPECT_TRUE(f->aboutbox->isVisibleTo(f.get()));
}

// The publication's title names the window and titles the message boxes;
// one without a title leaves neither the window nor the boxes with the
// title of the publication before it.
TEST_F(MainFormTest, TheTitleNamesTheWindowAndTheMessageBoxes) {
  const std::string titled = Publication("titled.htz", {"[TITLE]", "Garden Book"});
  const std::string untitled = Publication("untitled.htz", {});
  // The box the window shows for a word not found, read and closed by a timer.
  auto box_title = [](TForm1& f) {
    SeenMessageBox seen;
    AnswerNextMessageBox(seen);
    f.FindDialogFind({"absent", frDown});
    return seen.title.toStdString();
  };
  auto f = Form({titled});
  clock.Advance(1000);
  EXPECT_EQ(f->windowTitle().toStdString(), "Garden Book");
  SetDialogs(nullptr);
  EXPECT_EQ(box_title(*f), "Garden Book");
  // Other windows keep their own titles: no display name is added to them.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  dialogs.file_answers = {untitled};
  SetDialogs(&dialogs);
  f->Openfile();
  EXPECT_EQ(f->Session().ArchiveFileName(), untitled);
  EXPECT_EQ(f->windowTitle().toStdString(), "");
  SetDialogs(nullptr);
  EXPECT_EQ(box_title(*f), QCoreApplication::applicationName().toStdString());
  SetDialogs(&dialogs);
}

// The about page's links take the one road of addresses: the publication's
// question (MENURL, MENMAIL) until the first Yes, then the system services
// with the address as written; no other scheme leaves the viewer.
TEST_F(MainFormTest, AboutPageAddressesAskFirstAndGoThroughTheServices) {
  std::string pub = Publication("about.htz", {"[MENURL]", "Go on line?", "[MENMAIL]", "Write a mail?"},
                                {{"\\pub\\about.htm", "<p><a href=\"http://Example.org/A%20b\">us</a></p>"}});
  auto f = Form({pub});
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  ASSERT_NE(f->aboutViewer, nullptr);
  TRecordingSystemServices services;
  bool handled = false;
  dialogs.message_answers = {mrNo};
  f->viaboutclick("http://Example.org/A%20b", handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(Calls("message"), std::vector<std::string>{"Go on line?"});
  EXPECT_TRUE(services.log.empty());
  dialogs.message_answers = {mrYes};
  f->viaboutclick(" http://Example.org/A%20b ", handled);
  EXPECT_EQ(services.log, std::vector<std::string>{"open http://Example.org/A%20b"});
  // After the first Yes nothing is asked again, mail included.
  f->viaboutclick("MAILTO:someone@example.org", handled);
  f->viaboutclick("file:///etc/passwd", handled);
  f->viaboutclick("javascript:alert(1)", handled);
  EXPECT_EQ(Calls("message").size(), 2u);
  EXPECT_EQ(services.log,
            (std::vector<std::string>{"open http://Example.org/A%20b", "open MAILTO:someone@example.org"}));
  // A telephone link is offered for dialling, as from a page.
  dialogs.message_answers = {mrNo};
  f->viaboutclick("55501232.TEL", handled);
  EXPECT_TRUE(handled);
  ASSERT_EQ(Calls("message").size(), 3u);
  EXPECT_EQ(Calls("message")[2], TLinkMessages::DialQuestion("5550123", "COM2"));
}

// The Help entry shows when the publication has help, and opens that
// help: the help file beside it named after the home page, whatever the
// home page's folder is called, else (or when the desktop cannot open the
// file) its help page wherever it lies.
TEST_F(MainFormTest, TheHelpEntryOpensTheHelpItOffers) {
  const std::string beside = std::filesystem::weakly_canonical(books).string() + "/index.hlp";
  const struct {
    const char* name;
    std::vector<std::string> settings;
    std::vector<std::pair<std::string, std::string>> more;
    bool file_beside, file_opens;
    std::vector<std::string> opened;  // what the services were asked
    const char* shown;                // the page shown after, "" for the home page
  } cases[] = {
      {"dotted.htz",
       {"[DIR]", "c:\\my.book\\", "[HOME]", "c:\\my.book\\index.htm"},
       {{"\\my.book\\index.htm", "<title>Home page</title><p>Dotted</p>"}},
       true,
       true,
       {"help " + beside + " contents"},
       ""},
      {"page.htz", {}, {{"\\pub\\doc\\help.html", "<title>Help</title><p>How to read</p>"}}, false, true, {}, "Help"},
      {"both.htz",
       {},
       {{"\\pub\\doc\\help.html", "<title>Help</title><p>How to read</p>"}},
       true,
       false,
       {"help " + beside + " contents"},
       "Help"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pub = Publication(c.name, c.settings, c.more);
    if (c.file_beside) std::ofstream(beside) << "help";
    auto f = Form({pub});
    clock.Advance(1000);
    ASSERT_TRUE(f->PublicationOpen());
    EXPECT_TRUE(f->Helpindex1->isVisible());
    TRecordingSystemServices services;
    services.answer = c.file_opens;
    f->Helpindex1Click();
    EXPECT_EQ(services.log, c.opened);
    EXPECT_EQ(f->StatusText(), *c.shown ? c.shown : "Home page");
    EXPECT_TRUE(Calls("message").empty()) << Calls("message").front();
    std::filesystem::remove(beside);
  }
}

// A file that is no publication is told, and the open one stays shown
// (what the session keeps of it: publication_session_test).
TEST_F(MainFormTest, AnUnreadableArchiveKeepsTheOpenPublication) {
  std::string pub = Publication("good.htz", {});
  auto f = Form({pub});
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  // Not an archive at all; an archive whose member list names more files
  // than the viewer takes (its directory reads, the open stops there).
  std::ofstream(books + "/junk.htz", std::ios::binary) << std::string(300, 'x');
  std::string many;
  for (int i = 0; i <= kMaxPublicationMembers; ++i) many += "a\r\n";
  WritePublication(books + "/damaged.htz", {{"config.ttt", Settings({})}, {"filelist.ttt", many}});
  for (const char* bad : {"junk.htz", "damaged.htz"}) {
    dialogs.calls.clear();
    f->OpenDialog().FileName = books + "/" + bad;
    f->OpenPublication();
    ASSERT_FALSE(dialogs.calls.empty()) << bad;
    EXPECT_EQ(dialogs.calls.back().kind, "message") << bad;
    EXPECT_EQ(f->Session().ArchiveFileName(), pub) << bad;
    EXPECT_EQ(f->StatusText(), "Home page") << bad;
  }
}

// A file that is no publication, opened first, is told by its name and the
// reason, and leaves a window to open another from: the menus and the
// toolbar shown, File > Open on, nothing that needs a page.
TEST_F(MainFormTest, AFailedFirstOpenNamesTheFileAndKeepsTheWindowUsable) {
  std::ofstream(books + "/empty.htz", std::ios::binary) << "";
  std::ofstream(books + "/short.htz", std::ios::binary) << "this is not a publication...\n";
  std::ofstream(books + "/junk.htz", std::ios::binary) << std::string(300, 'x');
  WritePublication(books + "/nohome.htz", {{"config.ttt", SettingsText({"[TOOLBAR]", "ON", "[OPENBUT]", "ON"})},
                                           {"\\pub\\index.htm", "<p>Home</p>"}});
  const struct {
    const char* file;
    std::string reason;
    bool opens;
  } cases[] = {
      {"empty.htz", "The file is empty.", false},
      {"short.htz", "The file is not a compiled publication: it holds no settings.", false},
      {"junk.htz", "Can't recognize compressed file header", false},
      {"nohome.htz", "The publication names no home page.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    dialogs.calls.clear();
    const std::string path = books + "/" + c.file;
    auto f = Form({path});
    clock.Advance(1000);
    EXPECT_EQ(Calls("message"), std::vector<std::string>{"Can't load: " + path + "\n" + c.reason});
    EXPECT_EQ(f->PublicationOpen(), c.opens);
    EXPECT_TRUE(f->menuBar()->isVisibleTo(f.get()));
    EXPECT_TRUE(f->File1->menuAction()->isVisible());
    EXPECT_TRUE(f->Panel2->isVisibleTo(f.get()));
    EXPECT_TRUE(f->Open1->isVisible() && f->Open1->isEnabled());
    EXPECT_FALSE(f->Open1->text().isEmpty());
    // File > Open opens a publication from here.
    dialogs.file_answers.push_back(Publication(std::string("good_") + c.file, {}));
    f->Open1->trigger();
    EXPECT_TRUE(f->PublicationOpen());
    EXPECT_EQ(f->Viewer()->GetDocTitle(), "Home page");
  }
}

// Every toolbar caption of every language stands whole in its button as
// the language places it: no line wider than the button leaves for it (a
// wider one would end in "..."), at most two lines, and the last line's
// letters inside the button.
TEST_F(MainFormTest, ToolbarCaptionsOfEveryLanguageFitTheirButtons) {
  for (const char* code : {"EN", "SP", "DU", "FR", "CA", "GR", "IT", "PO"}) {
    SCOPED_TRACE(code);
    auto f = Form({Publication(std::string("tb") + code + ".htz", {"[LANGUAGE]", code})});
    clock.Advance(1000);
    ASSERT_EQ(LanguageCode(), code);
    for (TFlatButton* b : {f->homebutton, f->backbutton, f->forwardbutton, f->findbtn, f->FindAllBtn, f->printbtn}) {
      SCOPED_TRACE(b->Caption());
      ASSERT_FALSE(b->Caption().empty());
      TBitmap measure(1, 1);
      TCanvas& c = measure.Canvas();
      c.Font() = b->Font();
      const unsigned flags = DT_CENTER | (b->WordWrap() ? DT_WORDBREAK : DT_SINGLELINE);
      TRect r = Rect(0, 0, b->width() - 4, 0);
      c.DrawText(b->Caption(), r, flags | DT_CALCRECT);
      const TTextMetric m = c.TextMetrics();
      EXPECT_LE(r.Width(), b->width() - 4);
      EXPECT_LE(r.Height(), 2 * m.Height);
      const TBitmap& picture = b->Bitmap();
      const int top = (b->height() - (picture.Height() + 2 + r.Height())) / 2;
      EXPECT_LE(top + picture.Height() + 2 + r.Height() - m.Descent, b->height()) << "the last baseline";
      int first_row = 0;  // the picture's first row that is not its see-through colour
      auto blank_row = [&](int y) {
        for (int x = 0; x < picture.Width(); ++x)
          if (picture.Pixel(x, y) != picture.Pixel(0, 0)) return false;
        return true;
      };
      while (first_row < picture.Height() && blank_row(first_row)) ++first_row;
      EXPECT_GE(top + first_row, 0) << "the picture's top";
    }
  }
}

// The toolbar's pictures stand on one line in every language, also where
// a caption takes two lines ("Chercher tout"): each picture's first drawn
// row, less the blank rows it starts with, is the same in every button.
TEST_F(MainFormTest, ToolbarPicturesStandOnOneLineInEveryLanguage) {
  for (const char* code : {"EN", "SP", "DU", "FR", "CA", "GR", "IT", "PO"}) {
    SCOPED_TRACE(code);
    auto f = Form({Publication(std::string("line") + code + ".htz", {"[LANGUAGE]", code, "[TOOLBAR]", "ON"})});
    clock.Advance(1000);
    f->show();
    std::vector<int> tops;
    for (TFlatButton* b :
         {f->homebutton, f->backbutton, f->forwardbutton, f->findbtn, f->FindAllBtn, f->printbtn}) {
      b->SetEnabled(true);  // the grey picture, drawn whole
      const QImage shown = b->grab().toImage();
      const TBitmap& picture = b->Bitmap();
      auto first_drawn_row = [](int height, auto drawn) {
        int y = 0;
        while (y < height && !drawn(y)) ++y;
        return y;
      };
      const int blank = first_drawn_row(picture.Height(), [&](int y) {
        for (int x = 0; x < picture.Width(); ++x)
          if (picture.Pixel(x, y) != picture.Pixel(0, 0)) return true;
        return false;
      });
      const int drawn = first_drawn_row(shown.height(), [&](int y) {
        for (int x = 0; x < shown.width(); ++x)
          if (shown.pixel(x, y) != shown.pixel(0, shown.height() / 2)) return true;
        return false;
      });
      tops.push_back(drawn - blank);
    }
    EXPECT_EQ(std::count(tops.begin(), tops.end(), tops[0]), 6) << testing::PrintToString(tops);
  }
}

// Whether the media back end's plugin is loaded into this process.
bool MediaBackEndLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("/multimedia/lib") != std::string::npos) return true;
  return false;
}

// The media back end starts with the first sound played, not with the
// program: a publication without sound never starts it.
TEST_F(MainFormTest, TheMediaBackEndStartsWithTheFirstSound) {
  if (MediaBackEndLoaded()) GTEST_SKIP() << "an earlier test of this process started it";
  auto f = Form({Publication("quiet.htz", {}, {{"\\pub\\sounds\\chime.wav", std::string(64, '\0')}})});
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  f->Viewer()->LoadFromFile("sub/page.htm");
  EXPECT_FALSE(MediaBackEndLoaded());
  f->PlaySound("sounds/chime.wav");
  EXPECT_TRUE(f->Sound().Playing());
  // Without an audio device the sound is followed silently and nothing starts.
  if (!QMediaDevices::defaultAudioOutput().isNull()) {
    EXPECT_TRUE(MediaBackEndLoaded());
  }
}

// The about box's link labels stand in for labels of the box: they take
// the box's label font, the version line's, underlined.
TEST_F(MainFormTest, TheAboutBoxLinksTakeTheFontOfItsLabels) {
  auto f = Form({"x"});
  const QFontInfo version(f->VersionLabel->font());
  for (TUrlLabel* link : {f->MailLabel, f->WebLabel}) {
    const QFontInfo shown(link->font());
    EXPECT_EQ(shown.pixelSize(), version.pixelSize()) << link->Caption();
    EXPECT_EQ(shown.family(), version.family()) << link->Caption();
    EXPECT_TRUE(link->font().underline());
    EXPECT_GE(link->height(), QFontMetrics(f->VersionLabel->font()).height() - 1);
  }
}

// The buttons of the viewer's message boxes speak the publication's
// language, as its questions do: Qt's own translations where the system has
// them, the viewer's texts where it has none (Portuguese of Portugal).
TEST_F(MainFormTest, MessageBoxButtonsSpeakThePublicationsLanguage) {
  struct Case {
    const char* code;
    QString yes, no, ok, cancel;
  };
  const Case cases[] = {
      {"GR", QStringLiteral(u"&Ja"), QStringLiteral(u"&Nein"), QStringLiteral(u"OK"),
       QStringLiteral(u"Abbrechen")},
      {"SP", QStringLiteral(u"&Sí"), QStringLiteral(u"&No"), QStringLiteral(u"Aceptar"),
       QStringLiteral(u"Cancelar")},
      {"DU", QStringLiteral(u"&Ja"), QStringLiteral(u"&Nee"), QStringLiteral(u"OK"), QStringLiteral(u"Annuleren")},
      {"FR", QStringLiteral(u"&Oui"), QStringLiteral(u"&Non"), QStringLiteral(u"OK"), QStringLiteral(u"Annuler")},
      {"CA", QStringLiteral(u"&Sí"), QStringLiteral(u"&No"), QStringLiteral(u"D'acord"),
       QStringLiteral(u"Cancel·la")},
      {"IT", QStringLiteral(u"&Sì"), QStringLiteral(u"&No"), QStringLiteral(u"OK"), QStringLiteral(u"Annulla")},
      {"PO", QStringLiteral(u"&Sim"), QStringLiteral(u"&Não"), QStringLiteral(u"OK"), QStringLiteral(u"Cancelar")},
      {"EN", QStringLiteral(u"&Yes"), QStringLiteral(u"&No"), QStringLiteral(u"OK"), QStringLiteral(u"Cancel")},
  };
  for (const Case& c : cases) {
    auto f = Form({Publication(std::string("buttons") + c.code + ".htz", {"[LANGUAGE]", c.code})});
    clock.Advance(1000);
    ASSERT_TRUE(f->PublicationOpen()) << c.code;
    SetDialogs(nullptr);
    SeenMessageBox seen;
    AnswerNextMessageBox(seen);
    Dialogs().MessageDlg(loadLangString(2) + "?", "", TMsgDlgType::mtConfirmation, mbYes | mbNo | mbOK | mbCancel);
    SetDialogs(&dialogs);
    ASSERT_TRUE(seen.found) << c.code;
    EXPECT_EQ(seen.yes, c.yes) << c.code;
    EXPECT_EQ(seen.no, c.no) << c.code;
    EXPECT_EQ(seen.ok, c.ok) << c.code;
    EXPECT_EQ(seen.cancel, c.cancel) << c.code;
  }
}

// Message boxes show names as UTF-8 among the Windows-1252 texts of the
// string table: no text of the table holds bytes that would read as UTF-8,
// so each shows as it is written.
TEST(ViewerStringTableShown, TextsShowInMessagesAsWritten) {
  TLangStrings table(ViewerStringTableText());
  for (const auto& [number, text] : table.Entries()) EXPECT_EQ(ShownName(text), AnsiToQString(text)) << number;
}

TEST_F(MainFormTest, AnUnknownLanguageGivesEnglishCaptionsAndButtons) {
  for (const char* code : {"XX", ""}) {
    auto f = Form({Publication(std::string("lang") + code + ".htz", {"[LANGUAGE]", code})});
    clock.Advance(1000);
    EXPECT_EQ(f->homebutton->width(), 45) << code;
    EXPECT_EQ(f->backbutton->x(), 46) << code;
    EXPECT_EQ(f->homebutton->Caption(), "Home") << code;
    EXPECT_EQ(f->GoForward1->text().toStdString(), "Go Forward") << code;
  }
}

TEST_F(MainFormTest, ProcessingHandlerEnablingTable) {
  auto f = Form({Publication("p.htz", {})});
  f->ProcessingHandler(nullptr, true);
  for (QAction* a : {f->Print1, f->Find1, f->Findall1, f->SelectAllItem, f->Open1})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  for (TFlatButton* b : {f->forwardbutton, f->backbutton, f->printbtn, f->findbtn, f->FindAllBtn, f->FontPbtn,
                         f->FontMBtn})
    EXPECT_FALSE(b->Enabled()) << b->objectName().toStdString();
  // Loading ends without a publication open: home and font buttons stay off.
  f->ProcessingHandler(nullptr, false);
  EXPECT_FALSE(f->homebutton->Enabled());
  EXPECT_FALSE(f->FontPbtn->Enabled());
  EXPECT_FALSE(f->Print1->isEnabled());
  EXPECT_TRUE(f->Findall1->isEnabled());
  EXPECT_TRUE(f->FindAllBtn->Enabled());
  EXPECT_TRUE(f->Open1->isEnabled());
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  f->ProcessingHandler(nullptr, false);
  EXPECT_TRUE(f->homebutton->Enabled());
  EXPECT_TRUE(f->FontMBtn->Enabled());
  EXPECT_TRUE(f->Print1->isEnabled());
  EXPECT_TRUE(f->SelectAllItem->isEnabled());
  EXPECT_FALSE(f->forwardbutton->Enabled());
}

TEST_F(MainFormTest, SettingsShapeTheWindow) {
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    bool toolbar, status, menus, print;
  };
  const std::vector<Case> cases = {
      {"blind", {"[BLIND]", "ON", "[MENU]", "ON"}, false, true, false, true},
      {"menu off, no print", {"[MENU]", "OFF", "[PRINTBUT]", "OFF"}, true, true, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = Form({Publication("s" + std::to_string(n++) + ".htz", c.settings)});
    clock.Advance(1000);
    EXPECT_EQ(f->Panel2->isVisibleTo(f.get()), c.toolbar);
    EXPECT_EQ(f->Panel1->isVisibleTo(f.get()), c.status);
    EXPECT_EQ(f->File1->menuAction()->isVisible(), c.menus);
    EXPECT_EQ(f->Print1->isVisible(), c.print);
    if (!c.print) {
      EXPECT_EQ(f->FontMBtn->x(), f->printbtn->x());
    }
  }
}

TEST_F(MainFormTest, LogoFramesFollowTheStripWidth) {
  struct Case {
    int width, frames;
  };
  for (const Case& c : std::vector<Case>{{123, 3}, {100, 1}, {41, 1}}) {
    auto f = Form({Publication("logo" + std::to_string(c.width) + ".htz", {}, {{"logodrevalt", Bmp(c.width, 41)}})});
    clock.Advance(1000);
    EXPECT_EQ(f->AnimImage1->FrameCount(), c.frames) << c.width;
  }
  auto f = Form({Publication("nologo.htz", {})});
  EXPECT_EQ(f->AnimImage1->FrameCount(), kBuiltInLogoFrames);
  EXPECT_EQ(f->AnimImage1->BitMap().Width(), kBuiltInLogoFrames * 41);
  EXPECT_EQ(f->AnimImage1->BitMap().Height(), 41);
}

// A publication's font is added for this process before its home page is
// requested; opening it again adds nothing.
TEST_F(MainFormTest, FontsAreAddedOnceBeforeTheHomePage) {
  std::ifstream in(FV_TEST_SANS_TTF, std::ios::binary);
  if (!in) GTEST_SKIP() << "no TrueType font to add";
  std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string pub = Publication("fonts.htz", {}, {{"\\pub\\fonts\\deco.ttf", font}});
  size_t before = TForm1::Fonts().AddedCount();
  auto f = Form({pub});
  size_t at_home = 0;
  f->OnDocumentAsked = [&](const std::string&) { at_home = TForm1::Fonts().AddedCount(); };
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  EXPECT_EQ(at_home, before + 1);
  EXPECT_GE(TForm1::Fonts().FontId("\\pub\\fonts\\deco.ttf"), 0);
  f->OpenDialog().FileName = pub;
  f->OpenPublication();
  EXPECT_EQ(TForm1::Fonts().AddedCount(), before + 1);
  EXPECT_EQ(f->Session().Contents().Members.size(), 3u);  // the font is no page
}

// A member that is no font, listed a thousand times beside two more: one
// box tells that fonts could not be added (it names none), and the
// publication opens.
TEST_F(MainFormTest, FontsThatCannotBeAddedAreToldOnce) {
  std::string filelist = "\\pub\\index.htm\r\n\\pub\\pics\\flower.bmp\r\n\\pub\\a.ttf\r\n\\pub\\b.ttf\r\n";
  for (int i = 0; i < 1000; ++i) filelist += "\\pub\\bad.ttf\r\n";
  std::string pub = Publication("badfonts.htz", {},
                                {{"\\pub\\bad.ttf", "not a font file."},
                                 {"\\pub\\a.ttf", "no font either"},
                                 {"\\pub\\b.ttf", "nor this"},
                                 {"filelist.ttt", filelist}});
  auto f = Form({pub});
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  EXPECT_EQ(Calls("message"), (std::vector<std::string>{TFontInstaller::kFailedMessage}));
  EXPECT_EQ(f->Session().Contents().Members, (std::vector<std::string>{"\\pub\\index.htm", "\\pub\\pics\\flower.bmp"}));
}

// More fonts than opening takes: the home page shows all the same, and one
// box tells that the rest was left out.
TEST_F(MainFormTest, AnOpeningBeyondItsBudgetIsToldOnce) {
  std::vector<std::pair<std::string, std::string>> fonts;
  std::string filelist = "\\pub\\index.htm\r\n\\pub\\pics\\flower.bmp\r\n";
  for (int64_t i = 0; i <= TOpeningBudget().Fonts; ++i) {
    fonts.push_back({"\\pub\\f" + std::to_string(i) + ".ttf", "no font " + std::to_string(i)});
    filelist += fonts.back().first + "\r\n";
  }
  fonts.push_back({"filelist.ttt", filelist});
  auto f = Form({Publication("manyfonts.htz", {}, fonts)});
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  EXPECT_EQ(f->Viewer()->GetDocTitle(), "Home page");
  std::vector<std::string> messages = Calls("message");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], TFontInstaller::kFailedMessage);
  EXPECT_NE(messages[1].find("at most " + std::to_string(TOpeningBudget().Fonts) + " font faces"), std::string::npos)
      << messages[1];
}

// Faces count as the font engine loads them, whatever the font file is: a
// ".ttf" member that is a resource-fork suitcase of more faces than opening
// takes is left out with the one notice, and adds no face; one of fewer
// faces is added whole.
TEST_F(MainFormTest, AFontFileCountsEveryFaceTheFontEngineLoads) {
  const int64_t budget = TOpeningBudget().Fonts;
  struct Case {
    const char* name;
    int faces;
    bool added;
  } cases[] = {{"over.htz", static_cast<int>(budget) + 1, false}, {"within.htz", static_cast<int>(budget), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string suitcase = font_bytes::Suitcase(font_bytes::Families(std::string("FvCase") + c.name, c.faces));
    const size_t before = TForm1::Fonts().AddedCount();
    auto f = Form({Publication(c.name, {}, {{"\\pub\\deco.ttf", suitcase}})});
    clock.Advance(1000);
    ASSERT_TRUE(f->PublicationOpen());
    EXPECT_EQ(f->Viewer()->GetDocTitle(), "Home page");
    EXPECT_EQ(TForm1::Fonts().AddedCount(), before + (c.added ? 1 : 0));
    const std::vector<std::string> messages = Calls("message");
    if (c.added) {
      EXPECT_TRUE(messages.empty()) << messages[0];
      EXPECT_EQ(QFontDatabase::applicationFontFamilies(TForm1::Fonts().FontId("\\pub\\deco.ttf")).size(), c.faces);
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("at most " + std::to_string(budget) + " font faces"), std::string::npos)
          << messages[0];
    }
    dialogs.calls.clear();
  }
}

// The window is on the screen when the publication opens (from the
// command line, or File > Open in a window showing another one): with VGA
// it stays there, 640 x 480 and centred; without, it is sizeable again.
TEST_F(MainFormTest, VgaMakesASmallFixedWindowThatStaysShown) {
  const std::string vga = Publication("vga.htz", {"[VGA]", "ON"});
  const std::string plain = Publication("novga.htz", {});
  QSize screen = QGuiApplication::primaryScreen()->size();
  ASSERT_GT(screen.width(), 640);
  auto small = [&](TForm1& f) {
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.size(), QSize(640, 480));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.pos(), QPoint((screen.width() - 640) / 2, (screen.height() - 480) / 2));
  };
  auto f = Form({vga});
  f->show();
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  small(*f);
  // File > Open: a plain one, then the VGA one again.
  dialogs.file_answers = {plain, vga};
  f->Openfile();
  EXPECT_EQ(f->Session().ArchiveFileName(), plain);
  EXPECT_TRUE(f->isVisible());
  EXPECT_NE(f->minimumSize(), f->maximumSize());
  f->Openfile();
  EXPECT_EQ(f->Session().ArchiveFileName(), vga);
  small(*f);
  // A window not shown yet is not shown by opening.
  auto g = Form({vga});
  clock.Advance(1000);
  EXPECT_FALSE(g->isVisible());
  EXPECT_EQ(g->size(), QSize(640, 480));
}

TEST_F(MainFormTest, ComponentsCarryTheirNames) {
  auto f = Form({"x"});
  for (const char* name : {"Panel1", "Panel2", "homebutton", "backbutton", "forwardbutton", "findbtn", "FindAllBtn",
                           "printbtn", "FontMBtn", "FontPbtn", "Panel4", "Shape1", "AnimImage1", "aboutbox",
                           "Bcclose", "popup", "popuptext", "Viewer"})
    EXPECT_NE(f->findChild<QWidget*>(name), nullptr) << name;
  for (const char* name : {"Open1", "Print1", "Exit1", "Find1", "Findall1", "CopyItem", "SelectAllItem", "GoHome1",
                           "GoBack1", "GoForward1", "Bookmarks1", "ShowImages", "FontP1", "FontM1", "Helpindex1",
                           "About1"})
    EXPECT_NE(f->findChild<QAction*>(name), nullptr) << name;
  EXPECT_EQ(f->objectName(), "Form1");
  EXPECT_EQ(f->popuptext->textFormat(), Qt::PlainText);
}

TEST(ImageFit, KeepsProportionsAndNeverDividesByZero) {
  struct Case {
    int w, h, sw, sh, ew, eh;
  };
  const std::vector<Case> cases = {
      {1000, 400, 800, 600, 775, 310},  // width limits
      {400, 1000, 800, 600, 228, 570},  // height limits
      {0, 0, 800, 600, 0, 0},           // nothing to keep
      {300, 0, 800, 600, 300, 0},
      {0, 300, 800, 600, 0, 300},
  };
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    FitImageToScreen(w, h, c.sw, c.sh);
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
  }
}

TEST_F(MainFormTest, SplashTakesThePictureBesideTheProgram) {
  TSplashScreen splash;
  EXPECT_EQ(splash.size(), QSize(212, 80));
  EXPECT_EQ(splash.Image1->geometry(), QRect(2, 2, 206, 73));
  splash.loadimage(program);  // no splash.bmp: unchanged
  EXPECT_EQ(splash.size(), QSize(212, 80));
  TBitmap b(QImage(300, 200, QImage::Format_RGB32));
  b.SaveToFile(program + "/splash.bmp");
  splash.loadimage(program);
  EXPECT_EQ(splash.size(), QSize(309, 209));
  EXPECT_EQ(splash.Image1->geometry(), QRect(4, 4, 300, 200));
}

}  // namespace

// Back and Forward inside one frame of a frameset: the buttons follow the
// frame's history as they follow the page history.
TEST_F(MainFormTest, BackAndForwardInAFrameEnableTheOtherButton) {
  std::string pub = Publication(
      "frames.htz", {"[HOME]", "c:\\pub\\frames.htm"},
      {{"\\pub\\frames.htm",
        "<title>Framed</title><frameset cols=\"100,*\"><frame name=\"nav\" src=\"nav.htm\">"
        "<frame name=\"main\" src=\"one.htm\"></frameset>"},
       {"\\pub\\nav.htm", "<p><a href=\"two.htm\" target=\"main\">Two</a></p>"},
       {"\\pub\\one.htm", "<title>One</title><p>One</p>"},
       {"\\pub\\two.htm", "<title>Two</title><p>Two</p>"}});
  auto f = Form({pub});
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  TDocViewer* nav = f->Viewer()->ViewerOfFrame("nav");
  ASSERT_NE(nav, nullptr);
  EXPECT_FALSE(f->backbutton->Enabled());
  // A click on the nav frame's link loads the main frame.
  f->resize(600, 400);
  QApplication::processEvents();
  ASSERT_TRUE(ClickTextIn(nav, "Two"));
  ASSERT_EQ(f->Viewer()->ViewerOfFrame("main")->GetDocumentName(), "Two");
  EXPECT_TRUE(f->backbutton->Enabled());
  EXPECT_FALSE(f->forwardbutton->Enabled());
  f->retrocede();
  EXPECT_FALSE(f->backbutton->Enabled());
  EXPECT_TRUE(f->forwardbutton->Enabled());
  f->avanza();
  EXPECT_TRUE(f->backbutton->Enabled());
  EXPECT_FALSE(f->forwardbutton->Enabled());
}

// The history holds page names of the publication they came from: another
// publication opened in the window starts a history of its own, so Back
// never shows a page of the same name from the wrong publication.
TEST_F(MainFormTest, AnotherPublicationStartsAFreshHistory) {
  std::string first = Publication("first.htz", {});
  std::string second = Publication("second.htz", {"[TITLE]", "Second"});
  auto f = Form({first});
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  f->Viewer()->LoadFromFile("sub/page.htm");
  ASSERT_TRUE(f->backbutton->Enabled());
  for (const std::string& pub : {second, first}) {
    SCOPED_TRACE(pub);
    f->OpenDialog().FileName = pub;
    f->OpenPublication();
    EXPECT_EQ(f->Session().ArchiveFileName(), pub);
    EXPECT_EQ(f->StatusText(), "Home page");
    EXPECT_EQ(f->Viewer()->History().Count(), 1);  // its home page alone
    EXPECT_FALSE(f->backbutton->Enabled());
    EXPECT_FALSE(f->forwardbutton->Enabled());
    // Pages followed in the new publication are remembered as before.
    f->Viewer()->LoadFromFile("sub/page.htm");
    EXPECT_TRUE(f->backbutton->Enabled());
  }
}

// Pictures of one name in two folders: each page shows its own, in two
// frames at once and in pages shown one after the other. The frameset's
// rendering is saved for a person to look at when FV_SHOT_DIR is set.
TEST_F(MainFormTest, EachPageShowsThePictureOfItsOwnFolder) {
  const std::string page = "<body bgcolor=\"#FFFFFF\"><p><img src=\"pic.gif\" width=40 height=40></p>";
  std::string pub = Publication(
      "two.htz", {"[HOME]", "c:\\pub\\frames.htm"},
      {{"\\pub\\frames.htm", "<title>Two folders</title><frameset cols=\"50%,50%\">"
                             "<frame src=\"a/left.htm\" name=\"left\"><frame src=\"b/right.htm\" name=\"right\">"
                             "</frameset>"},
       {"\\pub\\a\\left.htm", page + "<p><a href=\"../b/right.htm\">Over</a></p>"},
       {"\\pub\\b\\right.htm", page},
       {"\\pub\\a\\pic.gif", Bmp(40, 40, Qt::red)},
       {"\\pub\\b\\pic.gif", Bmp(30, 30, Qt::blue)},
       {"\\pub\\b\\zoom.htm", "<body bgcolor=\"#FFFFFF\"><a href=\"pic.gif\" target=\"_zoom100\">ZoomZoomZoom</a>"},
       {"\\pub\\one.htm", "<title>One</title><p><a href=\"a/left.htm\">left</a>"}});
  auto f = Form({pub});
  f->resize(800, 600);
  f->show();
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  QApplication::processEvents();
  TDocViewer* left = f->Viewer()->ViewerOfFrame("left");
  TDocViewer* right = f->Viewer()->ViewerOfFrame("right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(PictureColour(left), clRed);
  EXPECT_EQ(PictureColour(right), clBlue);
  if (const char* shots = std::getenv("FV_SHOT_DIR"))
    f->Viewer()->grab().save(QString::fromLocal8Bit(shots) + "/two_folders.png");
  // One page after the other: the left folder's page, then the right's.
  f->Viewer()->LoadFromFile("b/right.htm");
  EXPECT_EQ(PictureColour(f->Viewer()->CurrentFrameViewer()), clBlue);
  f->Viewer()->LoadFromFile("a/left.htm");
  EXPECT_EQ(PictureColour(f->Viewer()->CurrentFrameViewer()), clRed);
  f->Viewer()->HistoryBack();
  QApplication::processEvents();
  EXPECT_EQ(PictureColour(f->Viewer()->CurrentFrameViewer()), clBlue);
  // A zoom link shows the picture of its own page's folder.
  std::vector<int> zoomed_widths;
  f->RunModal = [&](QDialog& d) {
    if (auto* visor = dynamic_cast<TFvisor*>(&d))
      for (const auto& section : visor->Viewer->Document())
        if (auto* s = dynamic_cast<TSection*>(section.get()); s && s->Images.Count() > 0)
          zoomed_widths.push_back(s->Images[0]->Picture ? s->Images[0]->Picture->Width() : 0);
  };
  f->Viewer()->LoadFromFile("b/zoom.htm");
  QApplication::processEvents();
  QTest::mouseClick(f->Viewer()->CurrentFrameViewer()->PaintPanel(), Qt::LeftButton, {}, QPoint(14, 14));
  QApplication::processEvents();
  EXPECT_EQ(zoomed_widths, std::vector<int>{30});
}

// A zoom link to a picture in a folder below its page's folder shows that
// picture, not the broken-picture symbol, in both zoom kinds: from a page in
// a frame, and from that page again after Back.
TEST_F(MainFormTest, ZoomedPicturesInAFolderBelowThePageAreShown) {
  std::string pub =
      Publication("zoom.htz", {"[HOME]", "c:\\pub\\book.htm"},
                  {{"\\pub\\book.htm",
                    "<frameset cols=\"50%,50%\"><frame src=\"a/links.htm\" name=\"left\">"
                    "<frame src=\"start.htm\" name=\"right\"></frameset>"},
                   {"\\pub\\start.htm", "<p>Start page"},
                   {"\\pub\\a\\links.htm",
                    "<body bgcolor=\"#FFFFFF\"><p><a href=\"images/sun.gif\" target=\"_zoom\">Fitted</a></p>"
                    "<p><a href=\"images/sun.gif\" target=\"_zoom100\">Natural</a></p>"
                    "<p><a href=\"../start.htm\">Away</a></p>"},
                   {"\\pub\\a\\images\\sun.gif", Bmp(30, 20, Qt::yellow)}});
  auto f = Form({pub});
  f->resize(800, 600);
  f->show();
  clock.Advance(1000);
  ASSERT_TRUE(f->PublicationOpen());
  QApplication::processEvents();
  // Each zoom: the width of the picture it shows, 0 for a stand-in.
  std::vector<int> zoomed;
  f->RunModal = [&](QDialog& d) {
    if (auto* visor = dynamic_cast<TFvisor*>(&d))
      for (const auto& section : visor->Viewer->Document())
        if (auto* s = dynamic_cast<TSection*>(section.get()); s && s->Images.Count() > 0)
          zoomed.push_back(s->Images[0]->Substitute() || !s->Images[0]->Picture ? 0
                                                                                : s->Images[0]->Picture->Width());
  };
  auto click = [&](const std::string& text) {
    ASSERT_TRUE(ClickTextIn(f->Viewer()->ViewerOfFrame("left"), text)) << text;
  };
  click("Fitted");
  click("Natural");
  EXPECT_EQ(zoomed, (std::vector<int>{30, 30})) << "in a frame";
  click("Away");
  ASSERT_EQ(f->Viewer()->ViewerOfFrame("left")->Document().FindString(0, "Start page", true), 0);
  f->Viewer()->HistoryBack();
  QApplication::processEvents();
  zoomed.clear();
  click("Fitted");
  click("Natural");
  EXPECT_EQ(zoomed, (std::vector<int>{30, 30})) << "after Back";
}
