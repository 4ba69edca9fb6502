// Message boxes and the common dialogs behind one small interface, so that
// forms can be tested with a scripted double instead of modal windows.
// Texts are Windows-1252 and may carry file names; the names of the file
// dialogs are the file system's bytes (file_names.h). The Qt implementation
// is installed by default.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/gui/color.h"
#include "platform/gui/font.h"

class QPrinter;
class QWidget;

// Message box buttons (combine) and results.
enum TMsgDlgButton : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64 };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Title and Filter are texts; InitialDir, DefaultExt, FileName and Files
// are names as the file system holds them.
struct TFileDialogOptions {
  std::string Title;
  // "Description|*.a;*.b|All files|*.*", as the framework writes filters.
  std::string Filter;
  int FilterIndex = 1;
  std::string InitialDir;
  std::string DefaultExt;
  std::string FileName;  // in: proposed name; out: the chosen one (the first)
  // Open dialogs only: several existing files may be chosen; out: all of
  // them, in order.
  bool MultiSelect = false;
  std::vector<std::string> Files;
  // Save dialogs only: the dialog asks before an existing file is chosen.
  // Callers that ask themselves (after correcting the extension) turn it
  // off, so that the question is not asked twice.
  bool ConfirmOverwrite = true;
};

struct TPrintDialogOptions {
  int MinPage = 1, MaxPage = 1;
  int FromPage = 1, ToPage = 1;
  bool PageRange = false;  // out: the user chose a range
  int Copies = 1;
};

// The print dialog's choices for a page printed by the programs: pages 1 to
// 9999 may be chosen, the range offered runs from page 1 to to_page.
TPrintDialogOptions PagePrintOptions(int to_page = 1);

// The find dialog's choices; the hide and disable bits take the whole-word
// box and the direction away from the reader.
enum TFindOption : unsigned {
  frDown = 1, frWholeWord = 2, frMatchCase = 4,
  frHideWholeWord = 8, frHideUpDown = 16, frDisableWholeWord = 32, frDisableUpDown = 64,
};
struct TFindOptions {
  std::string FindText;
  unsigned Options = frDown;
};

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  virtual int MessageDlg(const std::string& text, const std::string& caption, TMsgDlgType type, unsigned buttons) = 0;
  virtual bool OpenFile(TFileDialogOptions& options) = 0;
  virtual bool SaveFile(TFileDialogOptions& options) = 0;
  virtual bool Print(TPrintDialogOptions& options) = 0;
  virtual bool PrinterSetup() = 0;
  // The font dialog (platform/gui/font_dialog.h): name, size, style and
  // colour come back in font.
  virtual bool ChooseFont(TFont& font) = 0;
  virtual bool ChooseColor(TColor& color) = 0;
  // Shows the (modeless) find dialog; on_find runs for each "Find Next".
  virtual void ShowFind(const TFindOptions& initial, std::function<void(const TFindOptions&)> on_find) = 0;
};

// The title of message boxes shown without a caption of their own: the
// program's title, which it may change as it runs. Empty (the start) gives
// the application's name.
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();

IDialogs& Dialogs();
// nullptr restores the Qt dialogs.
void SetDialogs(IDialogs* dialogs);

// The window that the dialogs opened while it lives belong to: they open
// over that window, not over whichever window happens to be active. Scopes
// nest; without one the application's active window owns them. Whoever
// owns a modal dialog, it stays above every window of the program that
// stays on top, so a window it blocks can never hide it.
class TDialogOwner {
 public:
  explicit TDialogOwner(QWidget* owner);
  ~TDialogOwner();
  TDialogOwner(const TDialogOwner&) = delete;
  TDialogOwner& operator=(const TDialogOwner&) = delete;

 private:
  QPointer<QWidget> previous_;
};
// Marks a window that stays above the other windows of its program and
// only of its program: a tool window of the window it belongs to, which
// window managers keep above that window, never above other programs'
// windows (as a window that stays on top of the whole desktop would be).
void StayAboveProgram(QWidget* window);
bool StaysAboveProgram(const QWidget* window);
// The innermost owner's window, or nullptr outside every TDialogOwner.
QWidget* DialogOwner();
// The parent a dialog opened now gets: DialogOwner(), else the active window.
QWidget* DialogParent();
// The width Window needs to show its whole title beside the buttons a
// window manager puts in its title bar (message boxes are made as wide).
int TitleRoom(const QWidget* window);
// For a modal dialog about to be shown: it asks the window manager for a
// title, the window menu and a close button only (a dialog that asks for
// less keeps that), never for minimise or maximise. While a window of the
// program that stays above others is shown (on top of the desktop, or
// above its own program), the dialog is given that window as its parent unless its own
// parent window is one (window managers keep a dialog above the window it
// belongs to), opens centred over its former parent, and stays on top of
// the desktop exactly when that window does. Every dialog opens within the
// screen's available area.
void PlaceDialog(QWidget* dialog);
// The printer the print dialogs and printing share.
QPrinter& GlobalQPrinter();
// "Text|*.txt|All|*.*" -> "Text (*.txt);;All (*.*)".
std::string QtFilterFromFramework(const std::string& filter);

// Test double: records every call and answers from queues (empty queue:
// cancel / mrCancel). Installs itself for its lifetime.
class TScriptedDialogs : public IDialogs {
 public:
  TScriptedDialogs();
  ~TScriptedDialogs() override;
  struct Call {
    std::string kind;  // "message", "open", "save", "print", "setup", "font", "color", "find"
    std::string text;  // message text, file dialog title, find text
    QWidget* owner = nullptr;  // DialogOwner() when the dialog was asked for
  };
  std::vector<Call> calls;
  std::deque<int> message_answers;
  std::deque<std::string> file_answers;  // chosen names ("\n" between several); "" cancels
  std::vector<TFileDialogOptions> file_dialogs;  // the options of each file dialog, as asked
  std::deque<bool> plain_answers;        // print, setup, font, colour
  std::deque<TFont> font_answers;        // fonts chosen (before plain_answers are used)
  TColor color_answer = clBlack;
  std::function<void(const TFindOptions&)> find_handler;  // the last ShowFind's
  TFindOptions find_initial;                              // the last ShowFind's

  int MessageDlg(const std::string& text, const std::string& caption, TMsgDlgType type, unsigned buttons) override;
  bool OpenFile(TFileDialogOptions& options) override;
  bool SaveFile(TFileDialogOptions& options) override;
  bool Print(TPrintDialogOptions& options) override;
  bool PrinterSetup() override;
  bool ChooseFont(TFont& font) override;
  bool ChooseColor(TColor& color) override;
  void ShowFind(const TFindOptions& initial, std::function<void(const TFindOptions&)> on_find) override;

 private:
  bool Plain();
  bool FileAnswer(const char* kind, TFileDialogOptions& options);
};
