// The Qt message box shows its text as plain text: a message that looks
// like HTML (a page title, a member name from a publication) shows its
// characters, tags included, and never renders them. It opens over the
// window that caused it and is never hidden by a window that stays on top.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "platform/gui/dialogs.h"
#include "tests/support/message_box_watch.h"
#include "tests/support/temp_dir.h"

namespace {

using Seen = SeenMessageBox;

// Shows the message with the program's own dialogs and reads the box.
Seen ShowAndRead(const std::string& text, const std::string& caption) {
  Seen seen;
  AnswerNextMessageBox(seen);
  Dialogs().MessageDlg(text, caption, TMsgDlgType::mtInformation, mbOK);
  return seen;
}

TEST(MessageBox, TextThatLooksLikeHtmlShowsItsCharacters) {
  SetDialogs(nullptr);
  for (const std::string& text : {std::string("<b>x</b>"), std::string("<img src=\"/etc/passwd\"> caf\xe9"),
                                  std::string("File <i>gone</i>.htm is not found.")}) {
    Seen seen = ShowAndRead(text, "<u>Title</u>");
    ASSERT_TRUE(seen.found) << text;
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.text.toLatin1().toStdString(), text);
    // Laid out as the whole string of characters, not as a bold "x".
    EXPECT_GE(seen.hint_width, seen.text_width) << text;
    EXPECT_EQ(seen.title, QStringLiteral("<u>Title</u>"));
  }
}

// A message joins a text of ours (Windows-1252) to names as the file
// system holds them (UTF-8): both show as their characters.
TEST(MessageBox, NamesInATextShowAsTheirCharacters) {
  SetDialogs(nullptr);
  const std::string text =
      "M\xf6\x63hten Sie /tmp/\xd0\xba\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0/\xce\x92.htz \x84\x64rucken\x93?";
  Seen seen = ShowAndRead(text, "");
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, QStringLiteral(u"Möchten Sie /tmp/книга/Β.htz „drucken“?"));
}

// Messages break their lines as the framework's boxes do: at CR LF, at a
// lone CR (the programs join message parts with "\r") and at LF.
TEST(MessageBox, LinesBreakAtCrAndLf) {
  SetDialogs(nullptr);
  for (const std::string& text : {std::string("one\rtwo"), std::string("one\r\ntwo"), std::string("one\ntwo")}) {
    Seen seen = ShowAndRead(text, "");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text, QStringLiteral("one\ntwo"));
  }
}

// A box asks the window manager for a title, the window menu and a close
// button, never for minimise or maximise, and is wide enough for its whole
// title beside the buttons a window manager puts there ("Not found." in a
// box of its own width cut "FVViewer" to "F... r").
TEST(MessageBox, AsksForNoMinimiseOrMaximiseAndKeepsItsTitleWhole) {
  SetDialogs(nullptr);
  for (const auto& [text, caption] : {std::pair{"Not found.", "FVViewer"},
                                      std::pair{"x", "Folivane HTML 2.65: a title longer than its text"}}) {
    Seen seen = ShowAndRead(text, caption);
    ASSERT_TRUE(seen.found) << caption;
    EXPECT_FALSE(seen.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << caption;
    EXPECT_TRUE(seen.flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(seen.flags.testFlag(Qt::WindowCloseButtonHint));
    QMessageBox same;
    same.setWindowTitle(QString::fromLatin1(caption));
    EXPECT_GE(seen.width, TitleRoom(&same)) << caption;
  }
}

// Every modal dialog asks for the same: a dialog that asked for a maximise
// button loses it, one that asks for less than a close button keeps that.
TEST(PlaceDialog, ModalDialogsAskForNoMinimiseOrMaximise) {
  struct Case {
    Qt::WindowFlags asked;
    bool close;
  };
  const Case cases[] = {
      {Qt::Dialog, true},
      {Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint,
       true},
      {Qt::Dialog | Qt::WindowMinMaxButtonsHint, true},
      {Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint, false},
  };
  for (const Case& c : cases) {
    QDialog dialog(nullptr, c.asked);
    PlaceDialog(&dialog);
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint))
        << c.asked;
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << c.asked;
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close) << c.asked;
  }
}

// A message opens over the window that caused it (its owner), whichever
// window is active. While a window of the program stays on top, the box
// stays on top and belongs to that window (window managers keep a dialog
// above the window it belongs to), still centred over its owner: a modal
// box hidden behind a stay-on-top window would block every button with
// nothing to show why.
TEST(MessageBox, OpensOverItsOwnerAndAboveWindowsThatStayOnTop) {
  SetDialogs(nullptr);
  QWidget main;
  main.setGeometry(0, 0, 800, 600);
  main.show();
  main.activateWindow();
  {
    // Nothing stays on top: an ordinary box over its owner.
    TDialogOwner owner(&main);
    Seen seen = ShowAndRead("plain", "");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.parent, &main);
    EXPECT_FALSE(seen.on_top);
  }
  QWidget tool(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
  tool.setGeometry(600, 400, 200, 150);
  tool.show();
  {
    // Caused by a window that stays on top (asked from one of its controls).
    TDialogOwner owner(&tool);
    QWidget child(&tool);
    TDialogOwner inner(&child);
    Seen seen = ShowAndRead("owned", "");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.parent, &tool);
    EXPECT_TRUE(seen.on_top);
  }
  {
    // Caused by the ordinary window while the other stays on top.
    TDialogOwner owner(&main);
    Seen seen = ShowAndRead("under a window on top", "");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.parent, &tool);
    EXPECT_TRUE(seen.on_top);
    EXPECT_LE((seen.centre - main.frameGeometry().center()).manhattanLength(), 40);
  }
  {
    // No owner at all.
    Seen seen = ShowAndRead("no owner", "");
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.on_top);
  }
  EXPECT_EQ(DialogOwner(), nullptr);
}

// A window that stays above the windows of its own program only (a tool
// window of the main window) takes the boxes asked while it is shown, so
// that none hides behind it, and no box stays on top of other programs.
TEST(MessageBox, BelongsToAWindowThatStaysAboveItsProgramOnly) {
  SetDialogs(nullptr);
  QWidget main;
  main.setGeometry(0, 0, 800, 600);
  main.show();
  QWidget tool(&main, Qt::Tool);
  StayAboveProgram(&tool);
  tool.setGeometry(600, 400, 200, 150);
  tool.show();
  main.activateWindow();
  for (QWidget* owner : {static_cast<QWidget*>(&main), &tool}) {
    TDialogOwner scope(owner);
    Seen seen = ShowAndRead("asked", "");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.parent, &tool);
    EXPECT_FALSE(seen.on_top);
    EXPECT_LE((seen.centre - owner->frameGeometry().center()).manhattanLength(), 40);
  }
}

// A save dialog asks before an existing file is chosen unless its caller
// asks itself: then the question comes once, not twice.
TEST(FileDialog, SaveAsksBeforeReplacingUnlessTheCallerAsks) {
  SetDialogs(nullptr);
  for (bool confirm : {true, false}) {
    bool found = false, dont_confirm = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      found = true;
      dont_confirm = dialog->testOption(QFileDialog::DontConfirmOverwrite);
      dialog->reject();
    });
    TFileDialogOptions o;
    o.Filter = "Compiled publications|*.htz";
    o.ConfirmOverwrite = confirm;
    EXPECT_FALSE(Dialogs().SaveFile(o));
    ASSERT_TRUE(found);
    EXPECT_EQ(dont_confirm, !confirm);
  }
}

// A filter shows its own pattern ("*.htz") and lists the files of that
// extension in any case, and no others.
TEST(FileDialog, FiltersMatchTheExtensionInAnyCase) {
  SetDialogs(nullptr);
  TestTempDir dir("fvfilter");
  for (const char* name : {"book.htz", "BOOK2.HTZ", "Mixed.Htz", "notes.txt", "book.htz.txt"})
    std::ofstream(dir.Path() + "/" + name) << "x";
  QStringList filters, listed;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    filters = dialog->nameFilters();
    auto* view = dialog->findChild<QTreeView*>("treeView");
    if (view) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 3; }, 5000));
      QTest::qWait(100);
      for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
        listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
    }
    dialog->reject();
  });
  TFileDialogOptions o;
  o.Filter = "Folivane Publications|*.htz";
  o.InitialDir = dir.Path();
  EXPECT_FALSE(Dialogs().OpenFile(o));
  EXPECT_EQ(filters, QStringList{"Folivane Publications (*.htz)"});
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"BOOK2.HTZ", "Mixed.Htz", "book.htz"}));
}

// The file dialogs take and give names as the file system holds them: a
// folder and a file with accents, Cyrillic and Greek letters are shown,
// picked and typed, and come back as the same UTF-8 bytes.
TEST(FileDialog, NamesComeBackAsTheFileSystemHoldsThem) {
  SetDialogs(nullptr);
  TestTempDir dir("fvnames");
  const std::string folder = dir.Path() + "/\xc3\x89t\xc3\xa9 2025/\xd0\xba\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0";
  std::filesystem::create_directories(folder);
  const std::string page = folder + "/caf\xc3\xa9 \xce\x92.htm";
  std::ofstream(page) << "x";
  struct Case {
    bool save;
    QString pick;  // as the user picks or types it
    std::string want;
  };
  const Case cases[] = {
      {false, QString::fromUtf8(page.c_str()), page},
      {true, QString::fromUtf8((folder + "/projet \xc3\xa9t\xc3\xa9.pub").c_str()),
       folder + "/projet \xc3\xa9t\xc3\xa9.pub"},
  };
  for (const Case& c : cases) {
    QString started_in;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      started_in = dialog->directory().absolutePath();
      dialog->selectFile(c.pick);
      static_cast<QDialog*>(dialog)->accept();
    });
    TFileDialogOptions o;
    o.InitialDir = folder;
    ASSERT_TRUE(c.save ? Dialogs().SaveFile(o) : Dialogs().OpenFile(o)) << c.want;
    EXPECT_EQ(started_in, QString::fromUtf8(folder.c_str()));
    EXPECT_EQ(o.FileName, c.want);
    EXPECT_EQ(o.Files, std::vector<std::string>{c.want});
  }
}

}  // namespace
