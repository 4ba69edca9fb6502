#include "authoring/gui/uninstall_form.h"

#include <QLabel>
#include <QPushButton>

#include "authoring/core/string_table.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"

namespace {

constexpr int kListedLines = 20;

// A navy dot in front of a removal item.
class TDot : public QWidget {
 public:
  explicit TDot(QWidget* parent) : QWidget(parent) {
    setFixedSize(6, 6);
    setStyleSheet("background: #000080; border-radius: 3px;");
    setAttribute(Qt::WA_StyledBackground);
  }
};

void AppendList(std::string& text, const std::vector<std::string>& items) {
  for (size_t i = 0; i < items.size() && i < kListedLines; ++i) text += "\r\n  " + items[i];
  if (items.size() > kListedLines)
    text += "\r\n  ... " + std::to_string(items.size() - kListedLines) + loadResString(964);
}

}  // namespace

std::string UninstallReportText(const TUninstallReport& report) {
  std::string text;
  if (report.failed.empty()) {
    text = "Successful uninstall!";
  } else {
    text = loadResString(963);
    AppendList(text, report.failed);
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
  setFixedSize(313, 207);
  auto label = [this](const QString& text, int x, int y, const char* name) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->move(x, y);
    l->resize(313 - x - 8, 18);
    return l;
  };
  label(QStringLiteral("The \"Uninstall Folivane\" procedure will:"), 16, 12, "Label1");
  label(QStringLiteral("Remove the \"Drevalt Folivane\" program group."), 32, 40, "Label2");
  label(QStringLiteral("Remove the \"Folivane\" files its setup placed in:"), 32, 64, "Label3");
  QLabel* where = label(QString::fromStdString(program_dir_), 32, 84, "Label4");
  where->setToolTip(where->text());
  label(QStringLiteral("Do you want to continue?"), 16, 120, "Label5");
  auto* dot1 = new TDot(this);
  dot1->setObjectName("Shape1");
  dot1->move(20, 46);
  auto* dot2 = new TDot(this);
  dot2->setObjectName("Shape2");
  dot2->move(20, 70);
  Uninstall = new QPushButton(QStringLiteral("Uninstall"), this);
  Uninstall->setObjectName("Uninstall");
  Uninstall->setGeometry(64, 160, 89, 27);
  Uninstall->setDefault(true);
  babort = new QPushButton(QStringLiteral("Cancel"), this);
  babort->setObjectName("babort");
  babort->setGeometry(164, 160, 89, 27);
  connect(Uninstall, &QPushButton::clicked, this, [this] { UninstallClick(); });
  connect(babort, &QPushButton::clicked, this, [this] { babortClick(); });
}

void TUninstallForm::UninstallClick() {
  TDialogOwner owner(this);
  TUninstallReport report = UninstallFolder(program_dir_, xdg_);
  if (!report.had_manifest) {
    Dialogs().MessageDlg(loadResString(960) + program_dir_ + loadResString(961), "Folivane Uninstaller",
                         TMsgDlgType::mtError, mbOK);
    reject();
    return;
  }
  Dialogs().MessageDlg(UninstallReportText(report), "Folivane Uninstaller",
                       report.failed.empty() ? TMsgDlgType::mtInformation : TMsgDlgType::mtWarning, mbOK);
  accept();
}

void TUninstallForm::babortClick() {
  TDialogOwner owner(this);
  Dialogs().MessageDlg("Uninstall of Folivane canceled", " ", TMsgDlgType::mtInformation, mbOK);
  reject();
}
