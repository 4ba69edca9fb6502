// Hands a form's fields, or a "cgi=" link's parameters, to a local program
// of the publication and shows its answer. A publication has no server: the
// fields are written one "name=value" line each (CR LF) into an exchange
// file in the viewer's private folder, the program is started with that
// file's absolute path as its last argument, and when it ends (within 15 s)
// the file holds its answer, which is shown in the frame the form's "target"
// field (or the link's target) names, or in the whole viewer.
//
// The program must be a file under the publication's folder with its exec
// bit set (the caller's resolver decides); it is never looked up on PATH and
// never run through a shell.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QProcess;
class QTimer;

// The lines of the exchange file for a form's results ("name=value" each):
// "target" fields leave the list and name the frame; values are cut at 255
// characters.
struct TExchange {
  std::vector<std::string> Lines;
  std::string ResultFrame;
};
TExchange FormExchange(const std::vector<std::string>& results);

// A "cgi=" link's parameters: the exchange file name (the first parameter
// without its first four characters) and the field lines that follow, up to
// the first parameter without "=".
struct TLinkExchange {
  std::string FileName;
  std::vector<std::string> Lines;
};
TLinkExchange LinkExchange(const std::string& parameters);

// A form's ACTION. It names a program when it holds ".exe" (in any case);
// the program is the ACTION's first word, and the words after it are the
// program's first arguments, before the exchange file. An ACTION that
// names no program (a mail address, a page) asks for the page's printing,
// unless its first word is a program of the publication all the same.
struct TFormAction {
  bool NamesProgram = false;
  std::string Program;
  std::vector<std::string> Arguments;
};
TFormAction ReadFormAction(const std::string& action);

// The exchange file's bytes: the lines with CR LF after each.
std::string ExchangeText(const std::vector<std::string>& lines);

class TLocalFormHandler {
 public:
  static constexpr int kAnswerTimeoutMs = 15000;
  // How long the program may take before it is stopped unanswered.
  int AnswerTimeoutMs = kAnswerTimeoutMs;

  struct TServices {
    // Creates a new file with these bytes in the private folder (the name
    // restricted there) and returns its absolute path, "" on failure.
    std::function<std::string(const std::string& name, const std::string& bytes)> NewFile;
    // Shows the answer file in the named frame ("" = the whole viewer).
    std::function<void(const std::string& file, const std::string& frame)> ShowAnswer;
    // The program ended (or was stopped) without answering.
    std::function<void()> NoAnswer;
  };

  explicit TLocalFormHandler(TServices services);
  ~TLocalFormHandler();

  // A form: method names the exchange file, which the program gets after
  // the arguments. False when nothing was started.
  bool SubmitForm(const std::string& program_path, const std::string& method,
                  const std::vector<std::string>& results, const std::vector<std::string>& arguments = {});
  // A link "program cgi=file k=v ...": the answer goes to target_frame.
  bool SubmitLink(const std::string& program_path, const std::string& parameters,
                  const std::string& target_frame);

  bool Waiting() const { return process_ != nullptr; }

 private:
  bool Start(const std::string& program_path, const std::vector<std::string>& arguments, const std::string& name,
             const std::vector<std::string>& lines, const std::string& frame);
  void Finished(bool ended_in_time);

  TServices services_;
  std::unique_ptr<QProcess> process_;
  std::unique_ptr<QTimer> deadline_;
  std::string file_, frame_, written_;
};
