/*
 * Provides a folder chooser dialog. TDirectoryListBox shows the chain of folders from the root
 * down to the current one, each indented one level deeper, followed by the current folder's
 * subfolders. Activating a row, or pressing Enter on it, makes that row's folder current and
 * refills the list. Each row keeps its full path as item data, so a choice never depends on its
 * indented text. TFseldir puts this list above a combo of places, with OK, Cancel and a
 * make-folder button.
 */
#include "authoring/gui/folder_chooser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "authoring/core/string_table.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/file_names.h"
#include "platform/gui/name_rows.h"

namespace fs = std::filesystem;

namespace {

// For "/home/user/docs" the chain rows get 0, 3, 6 and 9 blanks, and the subfolders of docs get
// 12.
constexpr int kIndent = 3;  // blanks per level in the list

std::string Clean(const std::string& dir) {
  std::error_code ec;
  // Makes the path absolute against the working folder and removes "." and ".." lexically, without
  // resolving links. Trailing slashes then go, except for "/" itself, so "/tmp/x/../" becomes
  // "/tmp". If absolute fails the result is empty, which SetDirectory refuses.
  fs::path p = fs::absolute(fs::path(dir), ec).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

// ------------------------------------------------------------ folder list

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  ShowNamesWhole(this);
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    SetDirectory(EntryPath(row(item)));
  });
}

bool TDirectoryListBox::SetDirectory(const std::string& dir) {
  std::string clean = Clean(dir);
  QDir d(ShownName(clean));
  // The current folder changes only to an existing, readable folder; otherwise the list stays as
  // it was, and false lets the caller try another.
  if (clean.empty() || !d.exists() || !d.isReadable()) return false;
  dir_ = clean;
  Fill();
  return true;
}

std::string TDirectoryListBox::EntryPath(int row) const {
  QListWidgetItem* it = item(row);
  // Rows hold their path in displayed form, converted back to the file-system name here; a row out
  // of range gives "".
  return it ? FileSystemName(it->data(Qt::UserRole).toString()) : std::string();
}

void TDirectoryListBox::Fill() {
  clear();
  std::vector<std::string> chain;  // the root down to the current folder
  // Climbs parent_path until a path equals its own parent (the root), inserting each at the front,
  // so the chain runs from "/" down to the current folder.
  for (fs::path p(dir_); ; p = p.parent_path()) {
    chain.insert(chain.begin(), p.string());
    if (p == p.parent_path()) break;
  }
  int depth = 0;
  auto add = [this](const std::string& path, const std::string& name, int level) {
    auto* it = new QListWidgetItem(QString(level * kIndent, QLatin1Char(' ')) + WindowName(name), this);
    it->setData(Qt::UserRole, ShownName(path));
    return it;
  };
  for (const std::string& p : chain) {
    // The root's filename is empty, so "/" is shown as itself.
    std::string name = p == "/" ? p : fs::path(p).filename().string();
    QListWidgetItem* it = add(p, name, depth++);
    // The current folder, the last row of the chain, is highlighted.
    if (p == dir_) setCurrentItem(it);
  }
  QDir d(ShownName(dir_));
  // Hidden folders are not listed, since QDir::Hidden is not requested; the rest are sorted
  // ignoring case.
  for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
    add((fs::path(dir_) / FileSystemName(sub)).string(), FileSystemName(sub), depth);
}

void TDirectoryListBox::keyboardSearch(const QString& search) {
  if (search.isEmpty()) return;
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  const qint64 now = clock.elapsed();
  // A keystroke within the platform's keyboard input interval after the last one continues the
  // search; a negative typed_at_ means there was no earlier keystroke.
  const bool continues = typed_at_ >= 0 && now - typed_at_ <= QApplication::keyboardInputInterval();
  typed_at_ = now;
  // Typing the same letter again steps to the next folder beginning with
  // it; other letters extend the name typed so far.
  const bool repeat = continues && typed_.size() == 1 && search == typed_;
  typed_ = continues && !repeat ? typed_ + search : search;
  // A repeated letter, or a fresh search, starts one row below the current one, so pressing "d"
  // twice moves to the next folder beginning with d. A longer name searches from the current row,
  // so a row that still matches stays current; the modulo wraps round the list.
  const int start = std::max(currentRow(), 0) + ((repeat || !continues) ? 1 : 0);
  for (int i = 0; i < count(); ++i) {
    int row = (start + i) % count();
    // The indent blanks are trimmed before matching, and case is ignored.
    if (item(row)->text().trimmed().startsWith(typed_, Qt::CaseInsensitive)) {
      setCurrentRow(row);
      scrollToItem(item(row));
      return;
    }
  }
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* e) {
  // Enter makes the highlighted row current and the key goes no further; without a current item
  // the base handler gets it.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
    SetDirectory(EntryPath(currentRow()));
    return;
  }
  QListWidget::keyPressEvent(e);
}

std::string JoinFolder(const std::string& dir, const std::string& name) {
  // A slash is added only when dir lacks one, so "/" and "tmp" give "/tmp", not "//tmp".
  return dir + (!dir.empty() && dir.back() == '/' ? "" : "/") + name;
}

// ------------------------------------------------------------ the chooser

TFseldir::TFseldir(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName("Fseldir");
  resize(360, 320);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  DirectoryListBox1 = new TDirectoryListBox(this);
  DirectoryListBox1->setObjectName("DirectoryListBox1");
  layout->addWidget(DirectoryListBox1, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(56);
  layout->addWidget(Panel1);
  DriveComboBox1 = new QComboBox(Panel1);
  DriveComboBox1->setObjectName("DriveComboBox1");
  DriveComboBox1->move(1, 2);
  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName("Panel2");
  Panel2->setGeometry(0, 28, 246, 26);
  auto button = [this](const char* name, int left) {
    auto* b = new QPushButton(Panel2);
    b->setObjectName(name);
    b->setGeometry(left, 0, 78, 25);
    return b;
  };
  // Three 78-pixel buttons 84 pixels apart exactly fill the 246-pixel Panel2 (168 + 78).
  POK = button("POK", 0);
  PCancel = button("PCancel", 84);
  makedirbtn = button("makedirbtn", 168);
  // FormCreate: the button texts of the string table.
  PCancel->setText(AnsiToQString(loadResString(970)));
  POK->setText(AnsiToQString(loadResString(971)));
  makedirbtn->setText(AnsiToQString(loadResString(972)));
  makedirbtn->setToolTip(AnsiToQString(loadResString(973)));
  POK->setDefault(true);
  // OK takes the highlighted folder: one click on a folder shows it as the
  // choice, so it must not leave the target at the folder above it.
  connect(POK, &QPushButton::clicked, this, [this] {
    int row = DirectoryListBox1->currentRow();
    // A row that is only current but not selected is ignored, so OK keeps the folder already
    // shown.
    if (row >= 0 && DirectoryListBox1->item(row)->isSelected())
      DirectoryListBox1->SetDirectory(DirectoryListBox1->EntryPath(row));
    accept();
  });
  connect(PCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(makedirbtn, &QPushButton::clicked, this, [this] { makedirbtnClick(); });

  // makedirbtnClick asks for the name through this member, and does nothing when it is unset or
  // returns false.
  AskName = [this](std::string& name) {
    bool ok = false;
    QString text = QInputDialog::getText(this, QStringLiteral("Make Directory"),
                                         QStringLiteral("Please write the name of the new directory"),
                                         QLineEdit::Normal, QString(), &ok);
    name = FileSystemName(text);
    return ok;
  };

  FillDrives();
  // Starts in the working folder, or at the root when that cannot be shown.
  if (!DirectoryListBox1->SetDirectory(FileSystemName(QDir::currentPath()))) DirectoryListBox1->SetDirectory("/");
  connect(DriveComboBox1, &QComboBox::activated, this, [this] { DriveComboBox1Change(); });
}

void TFseldir::FillDrives() {
  QStringList places{QStringLiteral("/"), QDir::homePath()};
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    QString root = v.rootPath();
    // Beyond root and home, only ready volumes mounted under /media, /mnt or /run/media are
    // offered.
    if (v.isValid() && v.isReady() && (root.startsWith("/media/") || root.startsWith("/mnt/") ||
                                       root.startsWith("/run/media/")))
      places << root;
  }
  // Home may equal the root or a listed volume, so repeated entries are dropped.
  places.removeDuplicates();
  DriveComboBox1->addItems(places);
}

void TFseldir::DriveComboBox1Change() {
  // A place that cannot be opened leaves the list unchanged, because SetDirectory refuses it.
  DirectoryListBox1->SetDirectory(FileSystemName(DriveComboBox1->currentText()));
}

void TFseldir::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  DriveComboBox1->resize(width() - 2, DriveComboBox1->sizeHint().height());
  // Keeps the button row centred: in a 360-pixel window it sits at (360 - 246) / 2 = 57.
  Panel2->move((width() - Panel2->width()) / 2, Panel2->y());
}

void TFseldir::makedirbtnClick() {
  std::string name;
  // A cancelled prompt or an empty name is dropped without a message.
  if (!AskName || !AskName(name) || name.empty()) return;
  TDialogOwner owner(this);
  // One new folder inside the current one: a name that would lead elsewhere
  // is refused.
  if (name == "." || name == ".." || name.find('/') != std::string::npos) {
    Dialogs().MessageDlg(loadResString(974) + name, "", TMsgDlgType::mtError, mbOK);
    return;
  }
  std::string path = JoinFolder(DirectoryListBox1->Directory(), name);
  std::error_code ec;
  // create_directory returns false with no error code when the folder already exists, which is why
  // that reason is given when ec is clear.
  if (!fs::create_directory(path, ec) || ec) {
    std::string reason = ec ? ec.message() : std::string("it exists already");
    Dialogs().MessageDlg(loadResString(974) + path + " (" + reason + ")", "", TMsgDlgType::mtError, mbOK);
    return;
  }
  // The new folder becomes the current one, so the list opens inside it.
  DirectoryListBox1->SetDirectory(path);
}
