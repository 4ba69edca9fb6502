/*
 * Builds the uninstaller window and turns an uninstall report into the closing message. The form
 * lays out its texts in a grid and then fixes its size. Uninstall runs UninstallFolder on the
 * program folder, then shows an error, a warning or a summary. UninstallReportText lists the
 * failed, kept and removed items, each list capped at kListedLines entries.
 */
#include "authoring/gui/uninstall_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "authoring/core/string_table.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/file_names.h"

namespace {

// Longest part of any one list shown in the report message; the remainder is only counted.
constexpr int kListedLines = 20;

// A navy dot in front of a removal item.
class TDot : public QWidget {
 public:
  explicit TDot(QWidget* parent) : QWidget(parent) {
    setFixedSize(6, 6);
    // A plain QWidget paints a style-sheet background only with WA_StyledBackground set, hence the
    // attribute below.
    setStyleSheet("background: #000080; border-radius: 3px;");
    setAttribute(Qt::WA_StyledBackground);
  }
};

// Each item goes on its own indented line; e.g. 25 items list the first 20, then one line with
// "... 5" followed by resource string 964.
void AppendList(std::string& text, const std::vector<std::string>& items) {
  for (size_t i = 0; i < items.size() && i < kListedLines; ++i) text += "\r\n  " + items[i];
  if (items.size() > kListedLines)
    text += "\r\n  ... " + std::to_string(items.size() - kListedLines) + loadResString(964);
}

}  // namespace

// The sections come in the order failures or success, kept, removed, separated by blank lines;
// empty kept and removed lists add nothing.
std::string UninstallReportText(const TUninstallReport& report) {
  std::string text;
  if (report.failed.empty()) {
    text = "Successful uninstall!";
  } else {
    text = loadResString(963);
    AppendList(text, report.failed);
  }
  if (!report.kept.empty()) {
    text += "\r\n\r\n" + loadResString(965);
    AppendList(text, report.kept);
  }
  if (!report.removed.empty()) {
    text += "\r\n\r\n" + loadResString(962);
    AppendList(text, report.removed);
  }
  return text;
}

TUninstallForm::TUninstallForm(const std::string& program_dir, const TXdgFolders& xdg, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), program_dir_(program_dir), xdg_(xdg) {
  setObjectName("Form2");
  setWindowTitle(QStringLiteral(" Folivane Uninstaller"));
  auto label = [this](const QString& text, const char* name) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
  };
  auto dot = [this](const char* name) {
    auto* d = new TDot(this);
    d->setObjectName(name);
    return d;
  };
  // Laid out, so that every text shows whole however wide it is; the
  // window is never smaller than the classic 313 x 207.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(16, 12, 16, 16);
  grid->setHorizontalSpacing(10);
  grid->setColumnMinimumWidth(0, 6);
  grid->addWidget(label(QStringLiteral("The \"Uninstall Folivane\" procedure will:"), "Label1"), 0, 0, 1, 2);
  grid->setRowMinimumHeight(1, 6);
  grid->addWidget(dot("Shape1"), 2, 0, Qt::AlignCenter);
  grid->addWidget(label(QStringLiteral("Remove the \"Drevalt Folivane\" program group."), "Label2"), 2, 1);
  grid->addWidget(dot("Shape2"), 3, 0, Qt::AlignCenter);
  grid->addWidget(label(QStringLiteral("Remove the \"Folivane\" files its setup placed in:"), "Label3"), 3, 1);
  // The folder is shown through WindowName, and its full text is also the tooltip, for when the
  // label is cut short.
  QLabel* where = label(WindowName(program_dir_), "Label4");
  where->setToolTip(where->text());
  grid->addWidget(where, 4, 1);
  grid->setRowMinimumHeight(5, 12);
  grid->addWidget(label(QStringLiteral("Do you want to continue?"), "Label5"), 6, 0, 1, 2);
  grid->setRowStretch(7, 1);
  Uninstall = new QPushButton(QStringLiteral("Uninstall"), this);
  Uninstall->setObjectName("Uninstall");
  Uninstall->setMinimumSize(89, 27);
  Uninstall->setDefault(true);
  babort = new QPushButton(QStringLiteral("Cancel"), this);
  babort->setObjectName("babort");
  babort->setMinimumSize(89, 27);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Uninstall);
  buttons->addWidget(babort);
  buttons->addStretch();
  grid->addLayout(buttons, 8, 0, 1, 2);
  // Polishing first applies the style's fonts and margins, so the size hint used next matches what
  // is drawn.
  ensurePolished();
  setFixedSize(grid->sizeHint().expandedTo(QSize(313, 207)));
  connect(Uninstall, &QPushButton::clicked, this, [this] { UninstallClick(); });
  connect(babort, &QPushButton::clicked, this, [this] { babortClick(); });
}

void TUninstallForm::UninstallClick() {
  TDialogOwner owner(this);
  // Only the menu entries of the program's own install, named after it.
  TUninstallReport report = UninstallFolder(program_dir_, xdg_, kProgramLaunchers);
  // An unreadable manifest is reported first and ends the dialog with reject, without the removal
  // report.
  if (!report.unreadable.empty()) {
    Dialogs().MessageDlg(UnreadableManifestText(program_dir_, report.unreadable), "Folivane Uninstaller",
                         TMsgDlgType::mtError, mbOK);
    reject();
    return;
  }
  // Without a manifest nothing was removed; the error names the folder between resource strings
  // 960 and 961.
  if (!report.had_manifest) {
    Dialogs().MessageDlg(loadResString(960) + program_dir_ + loadResString(961), "Folivane Uninstaller",
                         TMsgDlgType::mtError, mbOK);
    reject();
    return;
  }
  // The warning icon marks any failed item; the report is shown before accept closes the form.
  Dialogs().MessageDlg(UninstallReportText(report), "Folivane Uninstaller",
                       report.failed.empty() ? TMsgDlgType::mtInformation : TMsgDlgType::mtWarning, mbOK);
  accept();
}

void TUninstallForm::babortClick() {
  TDialogOwner owner(this);
  // Cancelling only confirms that nothing was done and rejects the dialog.
  Dialogs().MessageDlg("Uninstall of Folivane canceled", " ", TMsgDlgType::mtInformation, mbOK);
  reject();
}
