#include "installer/fvsetup/setup_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "installer/fvsetup/icon_png.h"
#include "installer/fvsetup/install_texts.h"
#include "platform/qt_translations/qt_translations.h"
#include "platform/core/windows1252.h"

QString ListText(const std::string& ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }

QString NameText(const std::string& name) { return QString::fromStdString(NameBytesToUtf8(name)); }

int PlainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, title, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  TranslateButtons(box);
  return box.exec();
}

namespace {

QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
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
  auto* title = PlainLabel(ListText(list_.title), this);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  title->setFont(big);
  title->setObjectName("title");
  layout->addWidget(title);
  layout->addWidget(PlainLabel(QString::fromUtf8(InstallText(lang, TInstallText::WillInstall)), this));
  auto* books = new QListWidget(this);
  books->setObjectName("books");
  for (const auto& e : list_.entries)
    books->addItem((e.title.empty() ? NameText(e.file_name) : ListText(e.title)) + "  (" + NameText(e.file_name) +
                   ")");
  books->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(books);
  layout->addWidget(PlainLabel(QString::fromUtf8(InstallText(lang, TInstallText::IntoFolder)), this));
  auto* where = PlainLabel(NameText(InstallFolderPath(list_, setup_folder_, xdg_)), this);
  where->setObjectName("folder");
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(where);
  progress_ = PlainLabel("", this);
  progress_->setObjectName("progress");
  layout->addWidget(progress_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  install_ = new QPushButton(QString::fromUtf8(InstallText(lang, TInstallText::Install)), this);
  install_->setObjectName("install");
  install_->setDefault(true);
  cancel_ = new QPushButton(QString::fromUtf8(InstallText(lang, TInstallText::Cancel)), this);
  cancel_->setObjectName("cancel");
  buttons->addWidget(install_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(install_, &QPushButton::clicked, this, [this] { RunInstall(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  resize(440, 340);
}

bool TSetupWindow::RunInstall() {
  const std::string& lang = list_.language;
  TInstallRequest request;
  request.setup_folder = setup_folder_;
  request.xdg = xdg_;
  request.convert_icon = ConvertIconToPng;
  request.confirm_existing = [this, &lang](const std::string& folder) {
    return PlainMessageBox(this, QMessageBox::Question, windowTitle(),
                           QString::fromUtf8(InstallText(lang, TInstallText::FolderNotEmpty)) + "\n" +
                               QString::fromStdString(folder),
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  request.progress = [this, &lang](const std::string& name) {
    progress_->setText(QString::fromUtf8(InstallText(lang, TInstallText::Installing)) + " " + NameText(name));
    QApplication::processEvents();
  };
  install_->setEnabled(false);
  cancel_->setEnabled(false);
  TInstallResult result;
  bool done = false;
  try {
    done = InstallSetup(list_, request, result);
  } catch (const std::exception& e) {
    progress_->clear();
    PlainMessageBox(this, QMessageBox::Critical, windowTitle(),
                    QString::fromUtf8(InstallText(lang, TInstallText::Failed)) + QString::fromUtf8(e.what()));
    install_->setEnabled(true);
    cancel_->setEnabled(true);
    return false;
  }
  cancel_->setEnabled(true);
  if (!done) {
    install_->setEnabled(true);
    progress_->clear();
    return false;
  }
  installed_ = true;
  progress_->setText(QString::fromUtf8(InstallText(lang, TInstallText::Complete)));
  install_->hide();
  cancel_->setText(QString::fromUtf8(InstallText(lang, TInstallText::Close)));
  PlainMessageBox(this, QMessageBox::Information, windowTitle(),
                  QString::fromUtf8(InstallText(lang, TInstallText::Complete)));
  return true;
}
