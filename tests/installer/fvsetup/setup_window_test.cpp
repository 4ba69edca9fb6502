// The installer's window offscreen: every text of the setup folder (title,
// names, messages) is shown as plain text, so a title with an <img> tag
// naming a local picture shows its characters and draws nothing.
#include "installer/fvsetup/setup_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "tests/authoring/core/test_support.h"
#include "tests/support/message_box_watch.h"

namespace {

const std::string kPicture = "<img src=\"/usr/share/pixmaps/debian-logo.png\">";

TSetupList HostileList() {
  TSetupList list;
  list.title = "Garden " + kPicture;
  list.speech = "<b>Setup</b>";
  list.path = "c:\\books\\garden";
  list.language = "EN";
  list.entries.push_back({"garden.htz", 100, "<i>Book</i> " + kPicture});
  return list;
}

}  // namespace

TEST(SetupWindow, TextsOfTheSetupFolderArePlainText) {
  authtest::TempDir home;
  TXdgFolders xdg{home.Path() + "share", home.Path() + "config"};
  TSetupWindow window(HostileList(), home.Path() + "no-setup-here", xdg);
  window.show();
  for (QLabel* label : window.findChildren<QLabel*>()) {
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_TRUE(label->pixmap().isNull());
  }
  auto* title = window.findChild<QLabel*>("title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text().toStdString(), "Garden " + kPicture);
  // Where the books go: the install folder of the installer's own.
  auto* folder = window.findChild<QLabel*>("folder");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->text().toStdString(), home.Path() + "share/fvbooks/garden");

  // The install fails (the folder holds no viewer): its message box names
  // the folder, as plain text too.
  SeenMessageBox seen;
  AnswerNextMessageBox(seen);
  EXPECT_FALSE(window.RunInstall());
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_TRUE(seen.text.contains("no-setup-here")) << seen.text.toStdString();
}

// A publication's file name is shown as the file system holds it (UTF-8),
// its title as the setup list keeps it (Windows-1252).
TEST(SetupWindow, FileNamesShowAsTheFileSystemHoldsThem) {
  authtest::TempDir home;
  TXdgFolders xdg{home.Path() + "share", home.Path() + "config"};
  TSetupList list = HostileList();
  list.entries = {{"livre \xc3\xa9t\xc3\xa9.htz", 100, ""},
                  {"\xd0\xba\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0.htz", 100, "Caf\xe9"}};
  TSetupWindow window(list, home.Path() + "no-setup-here", xdg);
  auto* books = window.findChild<QListWidget*>("books");
  ASSERT_NE(books, nullptr);
  ASSERT_EQ(books->count(), 2);
  EXPECT_EQ(books->item(0)->text(),
            QString::fromUtf8("livre \xc3\xa9t\xc3\xa9.htz  (livre \xc3\xa9t\xc3\xa9.htz)"));
  EXPECT_EQ(books->item(1)->text(),
            QString::fromUtf8("Caf\xc3\xa9  (\xd0\xba\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0.htz)"));
}

// The installer's message boxes answer in the publication's language, as
// its questions do: Qt's own translations where the system has them, the
// installer's texts where it has none (Portuguese of Portugal).
TEST(SetupWindow, MessageBoxButtonsSpeakThePublicationsLanguage) {
  struct Case {
    const char* code;
    QString yes, no, ok;
  };
  const Case cases[] = {
      {"GR", QStringLiteral(u"&Ja"), QStringLiteral(u"&Nein"), QStringLiteral(u"OK")},
      {"SP", QStringLiteral(u"&Sí"), QStringLiteral(u"&No"), QStringLiteral(u"Aceptar")},
      {"DU", QStringLiteral(u"&Ja"), QStringLiteral(u"&Nee"), QStringLiteral(u"OK")},
      {"FR", QStringLiteral(u"&Oui"), QStringLiteral(u"&Non"), QStringLiteral(u"OK")},
      {"CA", QStringLiteral(u"&Sí"), QStringLiteral(u"&No"), QStringLiteral(u"D'acord")},
      {"IT", QStringLiteral(u"&Sì"), QStringLiteral(u"&No"), QStringLiteral(u"OK")},
      {"PO", QStringLiteral(u"&Sim"), QStringLiteral(u"&Não"), QStringLiteral(u"OK")},
      {"EN", QStringLiteral(u"&Yes"), QStringLiteral(u"&No"), QStringLiteral(u"OK")},
  };
  authtest::TempDir home;
  TXdgFolders xdg{home.Path() + "share", home.Path() + "config"};
  for (const Case& c : cases) {
    TSetupList list = HostileList();
    list.language = c.code;
    TSetupWindow window(list, home.Path() + "no-setup-here", xdg);
    SeenMessageBox question, failure;
    AnswerNextMessageBox(question);
    PlainMessageBox(&window, QMessageBox::Question, "fvsetup", "?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.yes, c.yes) << c.code;
    EXPECT_EQ(question.no, c.no) << c.code;
    AnswerNextMessageBox(failure);
    EXPECT_FALSE(window.RunInstall());  // the folder holds no setup
    EXPECT_EQ(failure.ok, c.ok) << c.code;
  }
}
