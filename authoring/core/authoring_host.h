// IAuthoringHost: what the authoring core needs from the authoring program's
// windows. The core never shows anything itself: message boxes, questions,
// file dialogs, the compile progress panel, previews and starting other
// programs all go through this interface, which the windows implement and
// tests script.
#pragma once

#include <string>
#include <vector>

enum class TMsgKind { Error, Information, Warning, Confirmation };
enum class TMsgButtons { OK, YesNo, YesNoCancel };
enum class TMsgAnswer { OK, Yes, No, Cancel };

class IAuthoringHost {
 public:
  virtual ~IAuthoringHost() = default;

  // A modal message box; returns the button pressed.
  virtual TMsgAnswer MessageBox(const std::string& text, TMsgKind kind, TMsgButtons buttons) = 0;

  // The hourglass cursor on (true) or off.
  virtual void SetBusy(bool busy) { (void)busy; }

  // The compile progress panel: shown or hidden, and the text of its label.
  virtual void ShowProgress(bool visible) { (void)visible; }
  virtual void SetProgressText(const std::string& text) { (void)text; }
  // Processes pending window messages (so that the Cancel button can run) and
  // returns true when the user has asked to cancel the work in progress.
  virtual bool ProcessMessagesAndCheckCancel() { return false; }

  // The open dialog with multiple selection of existing files; false when the
  // user cancelled it. files receives the chosen files in order.
  virtual bool OpenFilesDialog(const std::string& filter, const std::string& initial_dir,
                               const std::string& file_name, std::vector<std::string>& files) {
    (void)filter, (void)initial_dir, (void)file_name, (void)files;
    return false;
  }

  // Brings the external image directory setting forward and focuses it
  // (the Setup page of the publication window).
  virtual void FocusExternalSetting() {}

  // Opens a preview window for a file; file_class is that of tipoExt
  // (0 page, 1 image, 2 text).
  virtual void PreviewFile(const std::string& path, int file_class) { (void)path, (void)file_class; }

  // Starts a program with an argument vector (never through a shell); the
  // result is not waited for.
  virtual void StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;
};

// A host with no one to ask (benchmarks, fuzzing): every question is
// answered No (OK where OK is the only button), nothing is started, and the
// texts of errors and warnings are kept in order.
class TQuietHost : public IAuthoringHost {
 public:
  std::vector<std::string> Errors;

  TMsgAnswer MessageBox(const std::string& text, TMsgKind kind, TMsgButtons buttons) override {
    if (kind == TMsgKind::Error || kind == TMsgKind::Warning) Errors.push_back(text);
    return buttons == TMsgButtons::OK ? TMsgAnswer::OK : TMsgAnswer::No;
  }
  void StartProgram(const std::string&, const std::vector<std::string>&) override {}
};
