#include "platform/gui/dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpacerItem>

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/file_names.h"
#include "platform/gui/find_dialog.h"
#include "platform/gui/font_dialog.h"
#include "platform/gui/window_place.h"
#include "platform/qt_translations/qt_translations.h"

namespace {

QString Q(const std::string& s) { return AnsiToQString(s); }

// Message text with its line breaks as Qt draws them: CR LF and a lone CR
// (the framework's boxes break at both) become LF. The names it carries
// show as the file system holds them, and the whole is cut for the window
// system.
QString MessageLines(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') {
      out += s[i];
    } else {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    }
  }
  return WindowName(out);
}

// A message box takes the width of its text: the title is made to fit
// too, by a row of that width under the box's own rows.
void KeepTitleWhole(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(TitleRoom(&box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                1, grid->columnCount());
}

class QtDialogs : public IDialogs {
 public:
  int MessageDlg(const std::string& text, const std::string& caption, TMsgDlgType type, unsigned buttons) override {
    QMessageBox box(DialogParent());
    PlaceDialog(&box);
    // Always plain text: messages carry names and titles from publications
    // and projects, and Qt would otherwise guess rich text from a "<" and
    // render tags (pictures of local files among them).
    box.setTextFormat(Qt::PlainText);
    box.setText(MessageLines(text));
    QString title = Q(caption.empty() ? ApplicationTitle() : caption);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    switch (type) {
      case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
      case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
      case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
      case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
      default: break;
    }
    struct Map { unsigned bit; QMessageBox::StandardButton qt; int result; } maps[] = {
        {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
        {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
        {mbIgnore, QMessageBox::Ignore, mrIgnore},
    };
    QMessageBox::StandardButtons set;
    for (const Map& m : maps)
      if (buttons & m.bit) set |= m.qt;
    if (!set) set = QMessageBox::Ok;
    box.setStandardButtons(set);
    TranslateButtons(box);
    KeepTitleWhole(box);
    int answer = box.exec();
    for (const Map& m : maps)
      if (answer == m.qt) return m.result;
    return mrCancel;
  }

  bool FileDialog(TFileDialogOptions& o, bool save) {
    QFileDialog dlg(DialogParent(), Q(o.Title));
    PlaceDialog(&dlg);
    // Qt's own dialog on every desktop: it matches a filter's extension in
    // any case ("*.htz" lists BOOK.HTZ), where a desktop's dialog may not.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save) dlg.setFileMode(o.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (save && !o.ConfirmOverwrite) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters = Q(QtFilterFromFramework(o.Filter)).split(";;", Qt::SkipEmptyParts);
    dlg.setNameFilters(filters);
    if (o.FilterIndex >= 1 && o.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[o.FilterIndex - 1]);
    if (!o.InitialDir.empty()) dlg.setDirectory(ShownName(NativePath(o.InitialDir)));
    if (!o.DefaultExt.empty()) dlg.setDefaultSuffix(ShownName(o.DefaultExt));
    if (!o.FileName.empty()) dlg.selectFile(ShownName(o.FileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    o.FileName = FileSystemName(dlg.selectedFiles().first());
    o.Files.clear();
    for (const QString& f : dlg.selectedFiles()) o.Files.push_back(FileSystemName(f));
    o.FilterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return true;
  }
  bool OpenFile(TFileDialogOptions& o) override { return FileDialog(o, false); }
  bool SaveFile(TFileDialogOptions& o) override { return FileDialog(o, true); }

  bool Print(TPrintDialogOptions& o) override {
    QPrintDialog dlg(&GlobalQPrinter(), DialogParent());
    PlaceDialog(&dlg);
    dlg.setMinMax(o.MinPage, o.MaxPage);
    dlg.setFromTo(o.FromPage, o.ToPage);
    if (dlg.exec() != QDialog::Accepted) return false;
    o.PageRange = GlobalQPrinter().printRange() == QPrinter::PageRange;
    if (o.PageRange) {
      o.FromPage = GlobalQPrinter().fromPage();
      o.ToPage = GlobalQPrinter().toPage();
    }
    o.Copies = GlobalQPrinter().copyCount();
    return true;
  }

  bool PrinterSetup() override {
    QPageSetupDialog dlg(&GlobalQPrinter(), DialogParent());
    PlaceDialog(&dlg);
    return dlg.exec() == QDialog::Accepted;
  }

  bool ChooseFont(TFont& font) override {
    TFontDialog dlg(DialogParent());
    PlaceDialog(&dlg);
    dlg.SetFont(font);
    if (dlg.exec() != QDialog::Accepted) return false;
    dlg.ApplyTo(font);
    return true;
  }

  bool ChooseColor(TColor& color) override {
    QColorDialog dlg(ToQColor(color), DialogParent());
    PlaceDialog(&dlg);
    if (dlg.exec() != QDialog::Accepted || !dlg.selectedColor().isValid()) return false;
    color = FromQColor(dlg.selectedColor());
    return true;
  }

  void ShowFind(const TFindOptions& initial, std::function<void(const TFindOptions&)> on_find) override {
    if (!find_) {
      find_ = new TFindDialog(DialogParent());
      find_->setAttribute(Qt::WA_DeleteOnClose);
      PlaceWithinScreenWhenShown(find_);
    }
    find_->SetOptions(initial);
    find_->OnFind = std::move(on_find);
    find_->show();
    find_->raise();
  }

 private:
  QPointer<TFindDialog> find_;
};

IDialogs* g_dialogs = nullptr;
QPointer<QWidget> g_owner;
std::string g_application_title;

}  // namespace

TDialogOwner::TDialogOwner(QWidget* owner) : previous_(g_owner) { g_owner = owner; }
TDialogOwner::~TDialogOwner() { g_owner = previous_; }

QWidget* DialogOwner() { return g_owner ? g_owner->window() : nullptr; }

namespace {

constexpr const char* kAboveProgram = "fvStaysAboveProgram";

bool StaysOnTop(const QWidget* w) { return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// On top of the whole desktop, or above the windows of its own program.
bool StaysAbove(const QWidget* w) { return StaysOnTop(w) || StaysAboveProgram(w); }

// A shown window of the program that stays above others, other than
// except: the active window when it is one, else the last one found.
QWidget* ShownTopWindow(const QWidget* except) {
  QWidget* active = QApplication::activeWindow();
  if (active != except && StaysAbove(active) && active->isVisible()) return active;
  QWidget* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != except && w->isVisible() && StaysAbove(w)) found = w;
  return found;
}

// Centres a dialog over a window when the dialog is shown.
class TCentreOver : public QObject {
 public:
  TCentreOver(QWidget* dialog, QWidget* over) : QObject(dialog), over_(over) { dialog->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && over_) {
      auto* dialog = static_cast<QWidget*>(watched);
      QSize size = dialog->size().expandedTo(dialog->sizeHint());
      dialog->move(over_->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    return false;
  }

 private:
  QPointer<QWidget> over_;
};

}  // namespace

QWidget* DialogParent() {
  QWidget* owner = DialogOwner();
  return owner ? owner : QApplication::activeWindow();
}

void StayAboveProgram(QWidget* window) { window->setProperty(kAboveProgram, true); }

bool StaysAboveProgram(const QWidget* window) { return window && window->property(kAboveProgram).toBool(); }

int TitleRoom(const QWidget* window) {
  QFont bold = window->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int bar = std::max(WindowFrame(window).top(), metrics.height() + 6);
  // The window's icon and three buttons beside the title, and a button's
  // width around it.
  return metrics.horizontalAdvance(window->windowTitle()) + 6 * bar;
}

void PlaceDialog(QWidget* dialog) {
  // The window manager is asked for a title, the window menu and a close
  // button, never for minimise or maximise: a modal dialog minimised or
  // maximised on its own leaves its program unusable behind it. A dialog
  // that asks for less (no close button) keeps its choice.
  Qt::WindowFlags flags = dialog->windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowFullscreenButtonHint);
  if (!flags.testFlag(Qt::CustomizeWindowHint))
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (flags != dialog->windowFlags()) dialog->setWindowFlags(flags);
  // Before the centring over the former parent below: it is done first.
  PlaceWithinScreenWhenShown(dialog);
  QWidget* over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  QWidget* top = StaysAbove(over) ? over : ShownTopWindow(dialog);
  if (!top) return;
  if (top != over) {
    dialog->setParent(top, dialog->windowFlags());
    if (over && over->isVisible()) new TCentreOver(dialog, over);
  }
  if (StaysOnTop(top)) dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

TPrintDialogOptions PagePrintOptions(int to_page) {
  TPrintDialogOptions o;
  o.MinPage = 1;
  o.MaxPage = 9999;
  o.FromPage = 1;
  o.ToPage = to_page;
  return o;
}

IDialogs& Dialogs() {
  static QtDialogs qt;
  return g_dialogs ? *g_dialogs : qt;
}

void SetDialogs(IDialogs* dialogs) { g_dialogs = dialogs; }

void SetApplicationTitle(const std::string& title) { g_application_title = title; }

const std::string& ApplicationTitle() { return g_application_title; }

QPrinter& GlobalQPrinter() {
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

std::string QtFilterFromFramework(const std::string& filter) {
  std::string out;
  size_t pos = 0;
  while (pos < filter.size()) {
    size_t bar = filter.find('|', pos);
    std::string name = filter.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
    std::string masks;
    if (bar != std::string::npos) {
      size_t next = filter.find('|', bar + 1);
      masks = filter.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
      pos = next == std::string::npos ? filter.size() : next + 1;
    } else {
      pos = filter.size();
    }
    std::string spaced = StringReplaceAll(masks, ";", " ");
    if (!out.empty()) out += ";;";
    // Qt reads the patterns from the last parentheses: keep the name's own
    // parentheses out of the way.
    out += StringReplaceAll(StringReplaceAll(name, "(", "["), ")", "]") + " (" + spaced + ")";
  }
  return out;
}

// ---- scripted double ----------------------------------------------------------

TScriptedDialogs::TScriptedDialogs() { SetDialogs(this); }
TScriptedDialogs::~TScriptedDialogs() {
  if (g_dialogs == this) SetDialogs(nullptr);
}

int TScriptedDialogs::MessageDlg(const std::string& text, const std::string&, TMsgDlgType, unsigned) {
  calls.push_back({"message", text, DialogOwner()});
  if (message_answers.empty()) return mrCancel;
  int a = message_answers.front();
  message_answers.pop_front();
  return a;
}

// The next scripted file name; none left, or "", answers Cancel.
bool TScriptedDialogs::FileAnswer(const char* kind, TFileDialogOptions& o) {
  calls.push_back({kind, o.Title, DialogOwner()});
  file_dialogs.push_back(o);
  if (file_answers.empty()) return false;
  std::string a = file_answers.front();
  file_answers.pop_front();
  if (a.empty()) return false;
  o.Files.clear();
  for (size_t start = 0;;) {
    size_t nl = a.find('\n', start);
    o.Files.push_back(a.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  o.FileName = o.Files.front();
  return true;
}

bool TScriptedDialogs::OpenFile(TFileDialogOptions& o) { return FileAnswer("open", o); }

bool TScriptedDialogs::SaveFile(TFileDialogOptions& o) { return FileAnswer("save", o); }

bool TScriptedDialogs::Plain() {
  if (plain_answers.empty()) return false;
  bool a = plain_answers.front();
  plain_answers.pop_front();
  return a;
}

bool TScriptedDialogs::Print(TPrintDialogOptions&) {
  calls.push_back({"print", "", DialogOwner()});
  return Plain();
}

bool TScriptedDialogs::PrinterSetup() {
  calls.push_back({"setup", "", DialogOwner()});
  return Plain();
}

bool TScriptedDialogs::ChooseFont(TFont& font) {
  calls.push_back({"font", font.Name(), DialogOwner()});
  if (!font_answers.empty()) {
    font = font_answers.front();
    font_answers.pop_front();
    return true;
  }
  return Plain();
}

bool TScriptedDialogs::ChooseColor(TColor& color) {
  calls.push_back({"color", "", DialogOwner()});
  if (!Plain()) return false;
  color = color_answer;
  return true;
}

void TScriptedDialogs::ShowFind(const TFindOptions& initial, std::function<void(const TFindOptions&)> on_find) {
  calls.push_back({"find", initial.FindText, DialogOwner()});
  find_initial = initial;
  find_handler = std::move(on_find);
}
