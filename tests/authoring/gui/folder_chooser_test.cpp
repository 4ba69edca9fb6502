// The folder chooser: its captions, the folder list from the root down with
// the sub-folders, moving by activation, Make Dir with its refusals, the
// places box, the layout on resize and its modal result.
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "authoring/core/string_table.h"
#include "authoring/gui/folder_chooser.h"
#include "authoring/gui/modal_runner.h"
#include "authoring_gui_support.h"

using namespace authgui;

namespace {

class FolderChooserTest : public AuthoringGuiTest {
 protected:
  void SetUp() override {
    AuthoringGuiTest::SetUp();
    base = root + "pick";
    for (const char* d : {"pick/beta", "pick/Alpha", "pick/.hidden", "pick/gamma/inner"}) fs::create_directories(root + d);
    WriteFile(root + "pick/file.txt", "x");
  }
  static std::vector<std::string> Rows(TDirectoryListBox* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
    return rows;
  }
  std::string base;
};

TEST_F(FolderChooserTest, CaptionsAndTheFolderList) {
  TFseldir d;
  EXPECT_EQ(d.POK->text(), "OK");
  EXPECT_EQ(d.PCancel->text(), "Cancel");
  EXPECT_EQ(d.makedirbtn->text(), "Make Dir");
  EXPECT_EQ(d.makedirbtn->toolTip(), "Create a directory and select it as target directory");
  EXPECT_TRUE(d.POK->isDefault());
  EXPECT_EQ(d.Panel1->height(), 56);
  EXPECT_GE(d.DriveComboBox1->findText("/"), 0);
  EXPECT_GE(d.DriveComboBox1->findText(QDir::homePath()), 0);

  ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(base + "/"));
  EXPECT_EQ(d.Directory(), base);
  std::vector<std::string> rows = Rows(d.DirectoryListBox1);
  // The chain from the root, then the sub-folders (no hidden ones, no files)
  // sorted without regard to case, one level deeper.
  size_t depth = std::count(base.begin(), base.end(), '/');
  ASSERT_EQ(rows.size(), depth + 1 + 3);
  EXPECT_EQ(rows[0], "/");
  EXPECT_EQ(rows[depth], std::string(depth * 3, ' ') + "pick");
  EXPECT_EQ(d.DirectoryListBox1->currentRow(), static_cast<int>(depth));
  EXPECT_EQ(rows[depth + 1], std::string((depth + 1) * 3, ' ') + "Alpha");
  EXPECT_EQ(rows[depth + 2], std::string((depth + 1) * 3, ' ') + "beta");
  EXPECT_EQ(rows[depth + 3], std::string((depth + 1) * 3, ' ') + "gamma");

  // Activating a sub-folder moves into it; Enter on an upper folder goes up.
  d.DirectoryListBox1->itemActivated(d.DirectoryListBox1->item(static_cast<int>(depth + 3)));
  EXPECT_EQ(d.Directory(), base + "/gamma");
  EXPECT_EQ(Rows(d.DirectoryListBox1).back(), std::string((depth + 2) * 3, ' ') + "inner");
  d.DirectoryListBox1->setCurrentRow(static_cast<int>(depth));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(d.DirectoryListBox1, &enter);
  EXPECT_EQ(d.Directory(), base);
  // A folder that does not exist changes nothing.
  EXPECT_FALSE(d.DirectoryListBox1->SetDirectory(base + "/none"));
  EXPECT_FALSE(d.DirectoryListBox1->SetDirectory(base + "/file.txt"));
  EXPECT_EQ(d.Directory(), base);
  // The places box: the root.
  d.DriveComboBox1->setCurrentIndex(d.DriveComboBox1->findText("/"));
  d.DriveComboBox1Change();
  EXPECT_EQ(d.Directory(), "/");
  EXPECT_EQ(d.DirectoryListBox1->count() > 1, true);
}

TEST_F(FolderChooserTest, MakeDirTable) {
  struct Case {
    const char* what;
    bool answered;
    std::string name;
    std::string dir_after;  // relative to base ("" for base itself)
    bool message;
  };
  const Case cases[] = {
      {"cancelled", false, "new", "", false},
      {"empty name", true, "", "", false},
      {"a new folder", true, "new one", "/new one", false},
      {"an existing folder", true, "beta", "", true},
      {"up and out", true, "..", "", true},
      {"a path", true, "a/b", "", true},
  };
  for (const Case& c : cases) {
    TFseldir d;
    ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(base));
    d.AskName = [&](std::string& name) {
      name = c.name;
      return c.answered;
    };
    Messages();
    d.makedirbtn->click();
    EXPECT_EQ(d.Directory(), base + c.dir_after) << c.what;
    EXPECT_EQ(!Messages().empty(), c.message) << c.what;
  }
  EXPECT_TRUE(fs::is_directory(base + "/new one"));
  EXPECT_FALSE(fs::exists(root + "a"));
  // In the root the name follows its "/" directly.
  EXPECT_EQ(JoinFolder("/", "books"), "/books");
  EXPECT_EQ(JoinFolder("/home/ann", "books"), "/home/ann/books");
}

TEST_F(FolderChooserTest, LayoutAndModalResult) {
  TFseldir d;
  d.setWindowTitle("Select your Setup Folder");
  d.resize(500, 300);
  d.show();
  Settle();
  EXPECT_EQ(d.DriveComboBox1->width(), d.width() - 2);
  EXPECT_EQ(d.Panel2->x(), (d.width() - d.Panel2->width()) / 2);
  ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(base + "/beta"));
  {
    TScriptedModal runner([](QDialog& dialog) {
      static_cast<TFseldir&>(dialog).POK->click();
      return dialog.result();
    });
    EXPECT_EQ(RunModal(d), QDialog::Accepted);
  }
  EXPECT_EQ(d.Directory(), base + "/beta");
  {
    TScriptedModal runner([](QDialog& dialog) {
      static_cast<TFseldir&>(dialog).PCancel->click();
      return dialog.result();
    });
    EXPECT_EQ(RunModal(d), QDialog::Rejected);
  }
}

// The highlighted folder is the one chosen: a folder picked with one click
// and OK is the target, not the folder above it that the list shows it in.
TEST_F(FolderChooserTest, OkTakesTheHighlightedFolder) {
  struct Case {
    const char* highlighted;  // "" = nothing highlighted
    const char* expected;
  };
  for (const Case& c : {Case{"gamma", "/gamma"}, Case{"pick", ""}, Case{"", ""}}) {
    TFseldir d;
    ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(base));
    if (*c.highlighted == 0) {
      d.DirectoryListBox1->setCurrentRow(-1);
    } else {
      auto found = d.DirectoryListBox1->findItems(QString::fromUtf8(c.highlighted), Qt::MatchEndsWith);
      ASSERT_FALSE(found.isEmpty()) << c.highlighted;
      d.DirectoryListBox1->setCurrentItem(found.back());
    }
    TScriptedModal runner([](QDialog& dialog) {
      static_cast<TFseldir&>(dialog).POK->click();
      return dialog.result();
    });
    EXPECT_EQ(RunModal(d), QDialog::Accepted);
    EXPECT_EQ(d.Directory(), base + c.expected) << c.highlighted;
  }
}

// Typing a folder's first letters highlights it, although the entries are
// indented with blanks; letters that match no folder change nothing.
TEST_F(FolderChooserTest, TypingHighlightsAFolder) {
  struct Case {
    const char* typed;
    const char* highlighted;
  };
  for (const Case& c : {Case{"g", "gamma"}, Case{"AL", "Alpha"}, Case{"be", "beta"}, Case{"pi", "pick"},
                        Case{"z", "pick"}}) {
    TDirectoryListBox list;
    ASSERT_TRUE(list.SetDirectory(base));
    list.show();
    QTest::keyClicks(&list, QString::fromUtf8(c.typed));
    ASSERT_NE(list.currentItem(), nullptr) << c.typed;
    EXPECT_EQ(list.currentItem()->text().trimmed().toStdString(), c.highlighted) << c.typed;
  }
}

}  // namespace
