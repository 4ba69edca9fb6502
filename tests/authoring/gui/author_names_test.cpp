// An author's own names: folders and files named with accents, German,
// Cyrillic and Greek letters reach the file system through the windows as
// the UTF-8 names they are, show as their characters wherever the program
// names them, and a setting kept as Windows-1252 text says which characters
// it cannot hold instead of storing "?".
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "archive/archiver.h"
#include "authoring/core/string_table.h"
#include "authoring/gui/modal_runner.h"
#include "authoring/gui/small_dialogs.h"
#include "authoring_gui_support.h"
#include "platform/core/text.h"
#include "tests/support/archive_reading.h"

using namespace authgui;

namespace {

std::string S(int id) { return loadResString(id); }
QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

QStringList OutlineTexts(TPublicationForm* pub) {
  QStringList texts;
  for (QTreeWidgetItemIterator it(pub->Out1); *it; ++it) texts << (*it)->text(0);
  return texts;
}

class AuthorNamesTest : public AuthoringGuiTest {
 protected:
  // A publication folder as an author has one: a home page, a page with an
  // accent, a German, a Cyrillic and a Greek name.
  static void MakePages(const std::string& dir) {
    WriteFile(dir + "index.htm", "<html><body><a href=\"page été.htm\">été</a></body></html>");
    WriteFile(dir + "page été.htm", "<p>été</p>");
    WriteFile(dir + "Ökonomie/wachstum.htm", "<p>Wachstum</p>");
    WriteFile(dir + "книга/глава.htm", "<p>глава</p>");
    WriteFile(dir + "Βιβλίο.htm", "<p>Βιβλίο</p>");
  }
};

// File > New, Save as, Compile and Open through Qt's own file dialogs, as
// a person picks and types the names: each file is made and found under
// its UTF-8 name, and the viewer is offered that same name.
TEST_F(AuthorNamesTest, NewSaveCompileAndOpenThroughTheFileDialogs) {
  const std::string dir = root + "Été 2025/café/";
  MakePages(dir);
  fs::create_directories(root + "out");
  paths.Viewer = root + "prog/fvviewer";
  WriteFile(paths.Viewer, "#!/bin/sh\n");
  MakeMain();
  TRealFileDialogs real(dialogs);

  real.answers.push_back(U(dir + "index.htm"));
  main->New1Click();
  TPublicationForm* pub = main->Publication();
  ASSERT_NE(pub, nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(main->Project().Dir(), StoredPath(dir));
  EXPECT_EQ(main->Project().Outline().Text(1), "index.htm");
  const QStringList shown = OutlineTexts(pub);
  for (const char* name : {"page été.htm", "Ökonomie", "wachstum.htm", "книга", "глава.htm", "Βιβλίο.htm"})
    EXPECT_TRUE(shown.contains(U(name))) << name << " in " << shown.join(" ").toStdString();

  real.answers.push_back(U(dir + "projet été"));
  ASSERT_TRUE(main->Saveas1Click());
  EXPECT_TRUE(fs::exists(dir + "projet été.pub"));
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"index.htm", "page été.htm", "projet été.pub", "Ökonomie",
                                                        "Βιβλίο.htm", "книга"}));
  EXPECT_NE(ReadFile(dir + "projet été.pub").find("[DIR]\r\n" + StoredPath(dir) + "\r\n"), std::string::npos);
  EXPECT_EQ(pub->windowTitle(), U("projet été.pub | " + dir));
  EXPECT_EQ(main->f[0]->text(), U(dir + "projet été.pub"));
  main->Save1Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  // Compiled as typed (its blank becomes "_"), and offered to the viewer.
  real.answers.push_back(U(root + "out/livre été"));
  dialogs.message_answers.push_back(mrYes);
  main->Compile1Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{S(16)});
  EXPECT_EQ(FolderNames(root + "out"), std::vector<std::string>{"livre_été.htz"});
  EXPECT_EQ(services.log, std::vector<std::string>{"start " + paths.Viewer + " " + root + "out/livre_été.htz|FV"});
  const std::vector<std::string> members = ArchiveMemberNames(root + "out/livre_été.htz");
  const std::string page = StoredPath(dir + "page été.htm").substr(2);
  EXPECT_NE(std::find(members.begin(), members.end(), page), members.end()) << page;

  // The project's own dialog lists it and opens it again.
  const std::vector<std::string> lines = main->Project().Outline().Lines;
  ASSERT_TRUE(main->ClosePublication());
  real.answers.push_back(U(dir + "projet été.pub"));
  main->Open1Click();
  ASSERT_NE(main->Publication(), nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(main->Project().ProjectFile(), StoredPath(dir + "projet été.pub"));
  EXPECT_EQ(main->Project().Outline().Lines, lines);
  EXPECT_TRUE(OutlineTexts(main->Publication()).contains(U("глава.htm")));
}

// Save as and Compile write their files under the names the author typed:
// letters beyond ASCII kept, and capitals too ("Café Été.pub" was written
// as "café Été.pub", "T.htz" as "t.htz"); a compiled name's blanks become
// "_", as pubtool names it.
TEST_F(AuthorNamesTest, FilesAreWrittenUnderTheNamesTyped) {
  ASSERT_NE(NewGarden(), nullptr);
  fs::create_directories(root + "Out");
  const std::pair<const char*, const char*> saved[] = {{"Café Été.pub", "Café Été.pub"}, {"Guide", "Guide.pub"}};
  for (const auto& [typed, written] : saved) {
    dialogs.file_answers.push_back(root + "Out/" + typed);
    ASSERT_TRUE(main->Saveas1Click()) << typed;
    EXPECT_TRUE(fs::exists(root + "Out/" + written)) << typed;
  }
  const std::pair<const char*, const char*> compiled[] = {{"T.htz", "T.htz"}, {"Mon Livre", "Mon_Livre.htz"}};
  for (const auto& [typed, written] : compiled) {
    dialogs.file_answers.push_back(root + "Out/" + typed);
    main->Compile1Click();
    EXPECT_TRUE(fs::exists(root + "Out/" + written)) << typed;
  }
  EXPECT_EQ(FolderNames(root + "Out"),
            (std::vector<std::string>{"Café Été.pub", "Guide.pub", "Mon_Livre.htz", "T.htz"}));
}

// A project whose names are UTF-8 (as pubtool writes them, and as the
// windows now do) shows them as their characters: the caption, the
// outline, the reopen menu, a preview's title and the messages that name
// a file.
TEST_F(AuthorNamesTest, NamesOfAProjectShowAsTheirCharacters) {
  const std::string dir = root + "книга/Βιβλίο/";
  MakePages(dir);
  dialogs.file_answers.push_back(dir + "index.htm");
  main->New1Click();
  TPublicationForm* pub = main->Publication();
  ASSERT_NE(pub, nullptr);
  dialogs.file_answers.push_back(dir + "проект");
  ASSERT_TRUE(main->Saveas1Click());
  EXPECT_EQ(pub->windowTitle(), U("проект.pub | " + dir));
  EXPECT_EQ(main->f[0]->text(), U(dir + "проект.pub"));
  EXPECT_TRUE(OutlineTexts(pub).contains(U("глава.htm")));
  EXPECT_TRUE(OutlineTexts(pub).contains(U("Βιβλίο.htm")));

  for (int n = 1; n <= main->Project().Outline().Count(); ++n)
    if (main->Project().Outline().Text(n) == "Βιβλίο.htm") pub->SelectItem(n);
  pub->ViewBtnClick();
  Settle();
  ASSERT_EQ(main->Previews().size(), 1u);
  EXPECT_EQ(main->Previews()[0]->windowTitle(), U("Βιβλίο.htm | " + dir));

  // A message that joins a text of ours to a name.
  ASSERT_TRUE(main->ClosePublication());
  fs::remove(dir + "проект.pub");
  TRealMessageBoxes boxes(dialogs);
  main->reabrir(0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, dir + "проект.pub" + S(2));
}

// Rows of names leave room for the marks above accented capitals: in a
// row of the font's own height "Ökonomie" lost its dots and read
// "Okonomie".
TEST_F(AuthorNamesTest, RowsShowTheMarksOfAccentedCapitals) {
  const std::string dir = root + "Été/";
  MakePages(dir);
  dialogs.file_answers.push_back(dir + "index.htm");
  main->New1Click();
  TPublicationForm* pub = main->Publication();
  ASSERT_NE(pub, nullptr);
  pub->findlist->addItem(QStringLiteral(u"Ökonomie/wachstum.htm"));
  pub->show();
  pub->PageControl1->setCurrentWidget(pub->Files);
  Settle();
  QTreeWidgetItem* item = nullptr;
  for (QTreeWidgetItemIterator it(pub->Out1); *it; ++it)
    if ((*it)->text(0) == QStringLiteral(u"Ökonomie")) item = *it;
  ASSERT_NE(item, nullptr);
  const QRect rows[] = {pub->Out1->visualItemRect(item), pub->findlist->visualItemRect(pub->findlist->item(0))};
  const QFontMetrics fm(pub->Out1->font());
  const int above = -fm.tightBoundingRect(QStringLiteral(u"Ö")).top();  // the dots' top above the baseline
  for (const QRect& row : rows) {
    // The text is centred in its row.
    const int baseline = (row.height() - fm.height()) / 2 + fm.ascent();
    EXPECT_GE(baseline, above) << row.height();
  }
}

// The external editors are programs the author names: kept, written to the
// settings file and started under the names typed.
TEST_F(AuthorNamesTest, EditorsKeepTheirNames) {
  const std::string editor = "/opt/Éditeurs/éditeur HTML";
  {
    TScriptedModal ok([&](QDialog& d) {
      auto& p = dynamic_cast<TPreferencesDialog&>(d);
      p.editor->setText(U(editor));
      p.bitmap->setText(U("/opt/Графика/рисовать"));
      return int(QDialog::Accepted);
    });
    main->Preferences1Click();
  }
  EXPECT_EQ(main->Project().Settings().HtmlEditor, editor);
  EXPECT_EQ(main->Project().Settings().BitmapEditor, "/opt/Графика/рисовать");
  EXPECT_NE(ReadFile(paths.IniFile).find("HTMLEDITOR=" + editor + "\r\n"), std::string::npos);
  {
    TScriptedModal look([&](QDialog& d) {
      auto& p = dynamic_cast<TPreferencesDialog&>(d);
      EXPECT_EQ(p.editor->text(), U(editor));
      return int(QDialog::Rejected);
    });
    main->Preferences1Click();
  }
  TPublicationForm* pub = NewGarden();
  ASSERT_NE(pub, nullptr);
  pub->SelectItem(1);
  pub->editbtnClick();
  EXPECT_EQ(services.log, std::vector<std::string>{"start " + editor + " " + garden + "index.htm"});
}

// The settings a publication keeps as Windows-1252 text take accents and
// the other letters of that encoding; a character it has no byte for is
// named, its field shown, and nothing is saved or compiled.
TEST_F(AuthorNamesTest, SettingsSayWhichCharactersTheyCannotHold) {
  TPublicationForm* pub = NewGarden();
  ASSERT_NE(pub, nullptr);
  fs::create_directories(root + "out");
  struct Case {
    QLineEdit* edit;
    QWidget* tab;
    QString text;
    std::string missing;  // as the message names them
    const char* field;    // the field's caption
  };
  const Case cases[] = {
      {pub->nombre, pub->Inter, QStringLiteral(u"Книги о саде"), "К н и г о с а д е", "Title"},
      {pub->group, pub->Setup, QStringLiteral(u"Κ ή π ο ς"), "Κ ή π ο ς", "Group"},
      {pub->icon, pub->Setup, QStringLiteral(u"Сад 🌻"), "С а д 🌻", "Shortcut"},
      {pub->path, pub->Setup, QStringLiteral(u"Gärten/Κήποι"), "Κ ή π ο ι", "Path"},
      {pub->Speech, pub->Setup, QStringLiteral(u"Установка"), "У с т а н о в к", "Title"},
      {pub->_mainframe, pub->Inter, QStringLiteral(u"κ ύ ρ ι ο"), "κ ύ ρ ι ο", "Main frame"},
  };
  for (const Case& c : cases) {
    pub->PageControl1->setCurrentWidget(pub->Files);
    c.edit->setText(c.text);
    Messages();
    dialogs.file_answers.push_back(root + "out/project");
    EXPECT_FALSE(main->Saveas1Click()) << c.missing;
    const std::string told = S(975) + c.missing + "\r" + S(976) + c.field;
    EXPECT_EQ(Messages(), std::vector<std::string>{told}) << c.missing;
    EXPECT_EQ(pub->PageControl1->currentWidget(), c.tab) << c.missing;
    EXPECT_FALSE(fs::exists(root + "out/project.pub")) << c.missing;
    // Compiling is refused the same way, before anything is written.
    dialogs.file_answers.push_back(root + "out/book");
    main->Compile1Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{told}) << c.missing;
    EXPECT_FALSE(fs::exists(root + "out/book.htz")) << c.missing;
    c.edit->setText(QString());
  }
  // What Windows-1252 holds is stored as its bytes.
  pub->nombre->setText(QStringLiteral(u"Été à Paris – „Gärten“"));
  dialogs.file_answers.push_back(root + "out/project");
  ASSERT_TRUE(main->Saveas1Click());
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_NE(ReadFile(root + "out/project.pub").find("[TITLE]\r\n\xc9t\xe9 \xe0 Paris \x96 \x84G\xe4rten\x93\r\n"),
            std::string::npos);

  // The two link confirmations are refused in their dialog: the texts stay.
  main->Project().SetChanged(false);
  {
    TScriptedModal ok([](QDialog& d) {
      auto& m = dynamic_cast<TConnectionDialog&>(d);
      m.Mmenmail->setPlainText(QStringLiteral(u"Открыть почту?"));
      return int(QDialog::Accepted);
    });
    pub->MessagesClick();
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{S(975) + "О т к р ы ь п о ч у\r" + S(976) +
                                                 "Message showed before opening E-Mail client"});
  EXPECT_EQ(main->Project().PublicationSettings().MenMail, "");
  EXPECT_FALSE(main->Project().Changed());
}

}  // namespace
