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

#include "test_support.h"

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

  // The install fails (the folder holds no viewer): its message box names
  // the folder, as plain text too.
  struct Seen {
    bool found = false;
    Qt::TextFormat format = Qt::AutoText;
    std::string text;
  } seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      seen.found = true;
      seen.format = label->textFormat();
      seen.text = label->text().toStdString();
    }
    box->buttons().first()->click();
  });
  EXPECT_FALSE(window.RunInstall());
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_NE(seen.text.find("no-setup-here"), std::string::npos) << seen.text;
}
