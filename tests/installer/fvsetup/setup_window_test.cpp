// The installer's window offscreen: every text of the setup folder (title,
// names, messages) is shown as plain text, so a title with an <img> tag
// naming a local picture shows its characters and draws nothing.
#include "installer/fvsetup/setup_window.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "installer/core/uninstaller.h"
#include "platform/core/window_text.h"
#include "tests/support/archive_bytes.h"
#include "tests/installer/core/installer_fixture.h"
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

// A setup folder in home whose publication of payload bytes takes many
// blocks to read; its folder.
std::string BigSetup(const authtest::TempDir& home, size_t payload) {
  using namespace insttest;
  const std::string setup = home.Path() + "setup";
  WriteFile(setup + "/fvviewer", PatternBytes(900, 1));
  const std::string pub = MakePub(setup + "/big.htz", {{"PATH", "c:\\books\\big"}}, PatternBytes(payload, 2));
  WriteFile(setup + "/Book.ini", "G\r\nBig\r\nc:\\books\\big\r\nSetup\r\nBig\r\nEN\r\nbig.htz\r\n" +
                                     std::to_string(std::filesystem::file_size(pub)) + "\r\nBig\r\n");
  return setup;
}

// A setup folder in home whose publication holds its settings, a page and
// then tiny members, members in all; its folder.
std::string ManyMembersSetup(const authtest::TempDir& home, int members) {
  using namespace insttest;
  const std::string setup = home.Path() + "setup";
  WriteFile(setup + "/fvviewer", PatternBytes(900, 1));
  const std::string bytes = ReadFile(MakePub(setup + "/many.htz", {{"PATH", "c:\\books\\many"}}, "<p>home</p>")) +
                            TinyMemberBytes(members - 2);
  WriteFile(setup + "/many.htz", bytes);
  WriteFile(setup + "/Book.ini", "G\r\nMany\r\nc:\\books\\many\r\nSetup\r\nMany\r\nEN\r\nmany.htz\r\n" +
                                     std::to_string(bytes.size()) + "\r\nMany\r\n");
  return setup;
}

// The reader presses the window's Cancel at the first time the window
// asks whether to go on and when() holds; each ask takes a while (a slow
// disk). asks counts them.
struct TCancelAt {
  int asks = 0;
  TCancelAt(TSetupWindow& window, const std::function<bool()>& when) {
    auto* cancel = window.findChild<QPushButton*>("cancel");
    EXPECT_NE(cancel, nullptr);
    window.SetKeepGoing([this, cancel, when, pressed = false]() mutable {
      ++asks;
      if (!pressed && when()) {
        pressed = true;
        QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
      }
      QThread::msleep(60);
      return true;
    });
  }
};

// Runs the install, reading and answering whatever box shows: whether it
// installed, and what the box showed.
bool RunInstallAnswering(TSetupWindow& window, SeenMessageBox& seen) {
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ReadMessageBox(*box, seen);
      box->buttons().first()->click();
    }
  });
  answer.start(10);
  return window.RunInstall();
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

// Texts of any length from the setup folder reach the window cut, as the
// viewer cuts them, with their Windows-1252 characters, and do not make
// the window larger than its place: Install and Cancel stay in view.
TEST(SetupWindow, LongTextsAreCutAndKeepTheButtonsInView) {
  authtest::TempDir home;
  TXdgFolders xdg{home.Path() + "share", home.Path() + "config"};
  TSetupList list = HostileList();
  list.speech = std::string(300000, '\xC9');
  list.title = "T" + std::string(300000, '\xE9');
  list.entries = {{"book.htz", 100, std::string(300000, 'P')}};
  TSetupWindow window(list, home.Path() + "no-setup-here", xdg);
  window.show();
  QApplication::processEvents();
  EXPECT_LE(static_cast<size_t>(window.windowTitle().size()), kMaxWindowTextLength);
  EXPECT_EQ(window.windowTitle().front(), QChar(0xC9));
  auto* title = window.findChild<QLabel*>("title");
  ASSERT_NE(title, nullptr);
  EXPECT_LE(static_cast<size_t>(title->text().size()), kMaxWindowTextLength);
  EXPECT_EQ(title->text().left(2), QString::fromUtf8("T\xC3\xA9"));
  auto* books = window.findChild<QListWidget*>("books");
  ASSERT_NE(books, nullptr);
  EXPECT_LE(static_cast<size_t>(books->item(0)->text().size()), kMaxWindowTextLength);
  EXPECT_LE(window.width(), 800);
  EXPECT_LE(window.height(), 600);
  for (const char* name : {"install", "cancel"}) {
    auto* button = window.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(window.rect().contains(button->geometry())) << name;
  }
  // A refused name of a million characters, as the message of a setup list
  // gives it: cut, with its characters.
  const QString refused =
      NameText("The setup list holds a name that is not a plain file name: " + std::string(1000000, '\xE9') + "/");
  EXPECT_LE(static_cast<size_t>(refused.size()), kMaxWindowTextLength);
  EXPECT_FALSE(refused.contains(QChar('?')) || refused.contains(QChar(0xFFFD)));
  EXPECT_EQ(refused.at(refused.size() - 2), QChar(0xE9));
}

// Every row of the list holds what its text draws, the marks above
// capitals included: the first row's "\xC3\x96" read "O".
TEST(SetupWindow, RowsHoldTheMarksAboveCapitals) {
  authtest::TempDir home;
  TXdgFolders xdg{home.Path() + "share", home.Path() + "config"};
  TSetupList list = HostileList();
  list.entries = {{"a.htz", 100, "\xD6sterreich \xC4pfel"},
                  {"b.htz", 100,
                   "\xC1rboles \xD1"
                   "and\xFA"}};
  TSetupWindow window(list, home.Path() + "no-setup-here", xdg);
  window.show();
  QApplication::processEvents();
  auto* books = window.findChild<QListWidget*>("books");
  ASSERT_NE(books, nullptr);
  const QFontMetrics fm(books->font());
  for (int i = 0; i < books->count(); ++i) {
    const QRect row = books->visualItemRect(books->item(i));
    const QRect drawn = fm.boundingRect(books->item(i)->text());
    EXPECT_GE(row.height(), drawn.height()) << i;
    EXPECT_GE(row.top(), 0) << i;
  }
}

// Cancel stops an install on its way: the window answers while a file is
// copied, the install stops between two blocks with no temporary file left
// and its manifest current, and the window says so and stays.
TEST(SetupWindow, CancelStopsAnInstallOnItsWay) {
  using namespace insttest;
  authtest::TempDir home;
  const std::string setup = BigSetup(home, 400000);
  TXdgFolders xdg{home.Path() + "share", home.Path() + "config"};
  TSetupWindow window(ReadSetupList(setup), setup, xdg);
  window.show();
  // The reader presses Cancel while the publication is copied (a slow
  // disk: each block takes a while), and the window answers it.
  auto* progress = window.findChild<QLabel*>("progress");
  ASSERT_NE(progress, nullptr);
  TCancelAt cancel(window, [progress] { return progress->text().contains("big.htz"); });
  // Whatever box shows is read and answered.
  SeenMessageBox seen;
  EXPECT_FALSE(RunInstallAnswering(window, seen));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(seen.found);
  EXPECT_TRUE(seen.text.contains("stopped")) << seen.text.toStdString();
  EXPECT_TRUE(seen.text.contains("Run the installer again")) << seen.text.toStdString();
  const std::string folder = home.Path() + "share/fvbooks/big";
  EXPECT_FALSE(std::filesystem::exists(folder + "/big.htz"));
  for (const auto& name : FilesBelow(home.Path())) EXPECT_NE(name.back(), '~') << name;
  TUninstallReport report = UninstallFolder(folder, xdg, kPublicationLaunchers);
  EXPECT_TRUE(report.had_manifest);
  EXPECT_EQ(report.failed, std::vector<std::string>{});
}

// Cancel while the install still reads the setup's publications, before
// it has written anything: the box says only that it stopped (there is
// nothing to finish), and nothing is there.
TEST(SetupWindow, CancelBeforeAnythingIsWrittenSaysOnlyThatItStopped) {
  authtest::TempDir home;
  const std::string setup = BigSetup(home, 2000000);
  TXdgFolders xdg{home.Path() + "share", home.Path() + "config"};
  TSetupWindow window(ReadSetupList(setup), setup, xdg);
  window.show();
  ASSERT_TRUE(window.ShowFolder());
  TCancelAt cancel(window, [] { return true; });
  SeenMessageBox seen;
  EXPECT_FALSE(RunInstallAnswering(window, seen));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(seen.text.toStdString(), "The installation was stopped.");
  EXPECT_FALSE(std::filesystem::exists(home.Path() + "share/fvbooks"));
}

// The window reads the setup's publications to tell where the books go:
// member by member, and whole when a book's folder of the install's name
// is there, to tell whose book it is. It answers as it reads: Cancel at
// any point stops the reading at the next ask and closes the window,
// however many members a publication holds.
TEST(SetupWindow, CancelStopsReadingThePublications) {
  using namespace insttest;
  const struct {
    const char* what;
    bool installed;  // a book's folder of the install's name is there
    int cancel_at;   // the ask at which Cancel is pressed
  } cases[] = {{"among many members", false, 1}, {"reading the publications whole", true, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    authtest::TempDir home;
    const std::string setup = c.installed ? BigSetup(home, 2000000) : ManyMembersSetup(home, 20000);
    TXdgFolders xdg{home.Path() + "share", home.Path() + "config"};
    if (c.installed) {
      TInstallRequest request;
      request.setup_folder = setup;
      request.xdg = xdg;
      TInstallResult installed;
      ASSERT_TRUE(InstallSetup(ReadSetupList(setup), request, installed));
    }
    TSetupWindow window(ReadSetupList(setup), setup, xdg);
    window.show();
    int asked = 0;
    TCancelAt cancel(window, [&asked, &c] { return ++asked >= c.cancel_at; });
    EXPECT_FALSE(window.ShowFolder());
    EXPECT_FALSE(window.isVisible());
    EXPECT_GE(cancel.asks, c.cancel_at);
    EXPECT_LE(cancel.asks, c.cancel_at + 2) << "read on after Cancel";
  }
}
