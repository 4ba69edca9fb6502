#include "installer/fvsetup/setup_window.h"

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "installer/fvsetup/icon_png.h"
#include "installer/fvsetup/install_texts.h"
#include "platform/core/window_text.h"
#include "platform/qt_translations/qt_translations.h"

QString ListText(const std::string& ansi) { return QString::fromStdString(AnsiWindowText(ansi)); }

QString NameText(const std::string& name) { return QString::fromStdString(NameWindowText(name)); }

int PlainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, title, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  TranslateButtons(box);
  return box.exec();
}

namespace {

// A label of plain text that never widens the window: its text wraps at
// blanks, and what still does not fit (a long word, more than lines lines)
// is cut off at its edge.
QLabel* PlainLabel(const QString& text, QWidget* parent, int lines = 1, const QFont& font = QFont()) {
  auto* label = new QLabel(parent);
  if (font != QFont()) label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label->setText(text);
  label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * lines + 2 * label->margin() + 2);
  return label;
}

// Rows tall enough for what their text draws: the font's line height
// leaves the marks above capitals ("Ö", "Á") outside the row, and the
// first row's cut off at the top of the list.
void FitRows(QListWidget* list) {
  const QFontMetrics fm(list->font());
  const int height = std::max(fm.height(), fm.boundingRect(QStringLiteral(u"ÁÖÅÇÉÑÿgjq")).height()) + 4;
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    item->setSizeHint(QSize(fm.horizontalAdvance(item->text()) + 8, height));
  }
}

}  // namespace

TSetupWindow::TSetupWindow(const TSetupList& list, const std::string& setup_folder, const TXdgFolders& xdg,
                           QWidget* parent)
    : QDialog(parent), list_(list), setup_folder_(setup_folder), xdg_(xdg) {
  setObjectName("fvsetup");
  const std::string& lang = list_.language;
  // The publication's language is the installer's: Qt's own texts and its
  // message boxes' buttons follow it.
  const auto text = [&lang](TInstallText t) { return QString::fromUtf8(InstallText(lang, t)); };
  SetInterfaceLanguage(
      lang, {text(TInstallText::Yes), text(TInstallText::No), text(TInstallText::OK), text(TInstallText::Cancel)});
  setWindowTitle(ListText(list_.speech.empty() ? list_.title : list_.speech));
  auto* layout = new QVBoxLayout(this);
  QFont big = font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  auto* title = PlainLabel(ListText(list_.title), this, 3, big);
  title->setObjectName("title");
  layout->addWidget(title);
  layout->addWidget(PlainLabel(text(TInstallText::WillInstall), this));
  auto* books = new QListWidget(this);
  books->setObjectName("books");
  for (const auto& e : list_.entries) {
    const std::string name = NameWindowText(e.file_name);
    books->addItem(QString::fromStdString(
        Utf8WindowText((e.title.empty() ? name : AnsiWindowText(e.title)) + "  (" + name + ")")));
  }
  books->setSelectionMode(QAbstractItemView::NoSelection);
  FitRows(books);
  layout->addWidget(books, 1);
  layout->addWidget(PlainLabel(text(TInstallText::IntoFolder), this));
  // The folder the install's name gives, until the window has told (once
  // it shows, reading the publications when a book's folder of that name
  // is there) whether the books go beside another setup's.
  where_ = PlainLabel("", this, 2);
  where_->setObjectName("folder");
  where_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  SetFolder(FirstInstallFolderPath(list_, xdg_));
  layout->addWidget(where_);
  progress_ = PlainLabel("", this);
  progress_->setObjectName("progress");
  layout->addWidget(progress_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  install_ = new QPushButton(text(TInstallText::Install), this);
  install_->setObjectName("install");
  install_->setDefault(true);
  cancel_ = new QPushButton(text(TInstallText::Cancel), this);
  cancel_->setObjectName("cancel");
  buttons->addWidget(install_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(install_, &QPushButton::clicked, this, [this] { RunInstall(); });
  connect(cancel_, &QPushButton::clicked, this, &TSetupWindow::reject);
  resize(440, 340);
  install_->setEnabled(false);
  QTimer::singleShot(0, this, [this] { ShowFolder(); });
}

void TSetupWindow::SetFolder(const std::string& folder) {
  const QString text = NameText(folder);
  where_->setText(text);
  where_->setToolTip(text);
}

bool TSetupWindow::ShowFolder() {
  // Once, and not again from within (the window answers while it reads).
  if (folder_shown_) return true;
  folder_shown_ = true;
  installing_ = true;  // Cancel stops the reading
  stop_ = false;
  const std::string folder = InstallFolderPath(list_, setup_folder_, xdg_, [this] { return KeepGoing(); });
  installing_ = false;
  if (stop_) {
    QDialog::reject();
    return false;
  }
  SetFolder(folder);
  install_->setEnabled(true);
  return true;
}

void TSetupWindow::reject() {
  if (installing_)
    stop_ = true;
  else
    QDialog::reject();
}

bool TSetupWindow::KeepGoing() {
  // The window answers (Cancel among all) while a long file is copied.
  if (!answered_.isValid() || answered_.elapsed() >= 50) {
    QApplication::processEvents();
    answered_.restart();
  }
  return !stop_ && (!keep_going_ || keep_going_());
}

bool TSetupWindow::RunInstall() {
  const std::string& lang = list_.language;
  const auto text = [&lang](TInstallText t) { return QString::fromUtf8(InstallText(lang, t)); };
  TInstallRequest request;
  request.setup_folder = setup_folder_;
  request.xdg = xdg_;
  request.convert_icon = ConvertIconToPng;
  request.confirm_existing = [this, &text](const std::string& folder) {
    return PlainMessageBox(this, QMessageBox::Question, windowTitle(),
                           text(TInstallText::FolderNotEmpty) + "\n" + NameText(folder),
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  request.progress = [this, &text](const std::string& name) {
    progress_->setText(text(TInstallText::Installing) + " " + NameText(name));
    QApplication::processEvents();
  };
  request.keep_going = [this] { return KeepGoing(); };
  if (!ShowFolder()) return false;
  install_->setEnabled(false);
  installing_ = true;
  stop_ = false;
  TInstallResult result;
  bool done = false;
  try {
    done = InstallSetup(list_, request, result);
  } catch (const EInstallStopped&) {
    installing_ = false;
    progress_->clear();
    install_->setEnabled(true);
    // Asked to end, the program ends; stopped by Cancel, it says so.
    if (stop_) PlainMessageBox(this, QMessageBox::Information, windowTitle(), text(TInstallText::Stopped));
    return false;
  } catch (const std::exception& e) {
    installing_ = false;
    progress_->clear();
    PlainMessageBox(this, QMessageBox::Critical, windowTitle(), text(TInstallText::Failed) + NameText(e.what()));
    install_->setEnabled(true);
    return false;
  }
  installing_ = false;
  if (!done) {
    install_->setEnabled(true);
    progress_->clear();
    return false;
  }
  installed_ = true;
  progress_->setText(text(TInstallText::Complete));
  install_->hide();
  cancel_->setText(text(TInstallText::Close));
  PlainMessageBox(this, QMessageBox::Information, windowTitle(), text(TInstallText::Complete));
  return true;
}
