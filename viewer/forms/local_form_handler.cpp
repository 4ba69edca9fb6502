/*
 * Turns form results and link parameters into exchange-file lines and runs a publication program
 * on them, one exchange at a time. Start writes the file through the NewFile service, starts a
 * QProcess with the file's path as its last argument and arms a single-shot deadline. The process
 * finishing, failing to start or the deadline firing all lead to Finished, which tears the process
 * down and, by comparing the file with what was written, calls ShowAnswer or NoAnswer.
 */
#include "viewer/forms/local_form_handler.h"

#include <QProcess>
#include <QTimer>

#include "platform/core/publication_program.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"

namespace {

constexpr size_t kMaxValue = 255;


}  // namespace

TExchange FormExchange(const std::vector<std::string>& results) {
  TExchange exchange;
  for (const std::string& line : results) {
    const size_t eq = line.find('=');
    const std::string name = line.substr(0, eq);
    // A line without "=" becomes a name with an empty value; "target" is matched in any case, and
    // a later one overrides an earlier one.
    const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1, kMaxValue);
    if (LowerCase(name) == "target")
      exchange.ResultFrame = value;
    else
      exchange.Lines.push_back(name + "=" + value);
  }
  return exchange;
}

TLinkExchange LinkExchange(const std::string& parameters) {
  TLinkExchange exchange;
  std::string rest = parameters;
  // Splits off the next blank-separated parameter; nothing when the rest
  // holds no "=".
  auto next = [&rest]() -> std::string {
    if (rest.find('=') == std::string::npos) return "";
    const size_t blank = rest.find(' ');
    std::string token = rest.substr(0, blank);
    rest = blank == std::string::npos ? "" : rest.substr(blank + 1);
    return token;
  };
  const std::string first = next();
  // Example: "cgi=ans.txt k=v x" gives FileName "ans.txt" and Lines {"k=v"}; "x" ends the list,
  // since the rest then holds no "=".
  exchange.FileName = first.size() > 4 ? first.substr(4) : "";
  for (std::string token = next(); !token.empty(); token = next()) exchange.Lines.push_back(token);
  return exchange;
}

TFormAction ReadFormAction(const std::string& action) {
  TFormAction form;
  form.NamesProgram = LowerCase(action).find(".exe") != std::string::npos;
  std::vector<std::string> words = ProgramArguments(action);
  if (words.empty()) return form;
  form.Program = words.front();
  form.Arguments.assign(words.begin() + 1, words.end());
  return form;
}

std::string ExchangeText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TLocalFormHandler::TLocalFormHandler(TServices services) : services_(std::move(services)) {}

TLocalFormHandler::~TLocalFormHandler() {
  if (process_) {
    // Disconnecting first keeps the kill from calling Finished, and so the services, from the
    // destructor.
    process_->disconnect();
    process_->kill();
    process_->waitForFinished(1000);
  }
}

bool TLocalFormHandler::SubmitForm(const std::string& program_path, const std::string& method,
                                   const std::vector<std::string>& results, const std::vector<std::string>& arguments) {
  const TExchange exchange = FormExchange(results);
  return Start(program_path, arguments, method, exchange.Lines, exchange.ResultFrame);
}

bool TLocalFormHandler::SubmitLink(const std::string& program_path, const std::string& parameters,
                                   const std::string& target_frame) {
  const TLinkExchange exchange = LinkExchange(parameters);
  return Start(program_path, {}, exchange.FileName, exchange.Lines, target_frame);
}

bool TLocalFormHandler::Start(const std::string& program_path, const std::vector<std::string>& arguments,
                              const std::string& name, const std::vector<std::string>& lines,
                              const std::string& frame) {
  if (program_path.empty()) return false;
  // One exchange at a time: a new one replaces a program still running.
  if (process_) {
    // Disconnecting keeps the old program's end from reaching Finished and being taken as the
    // answer to the new exchange.
    process_->disconnect();
    process_->kill();
    process_->waitForFinished(1000);
    process_.reset();
  }
  written_ = ExchangeText(lines);
  file_ = services_.NewFile(name, written_);
  // When the file cannot be made, process_ is already null, so Waiting reports false and no
  // service is called.
  if (file_.empty()) return false;
  frame_ = frame;
  process_ = std::make_unique<QProcess>();
  process_->setProgram(QString::fromLocal8Bit(program_path.c_str()));
  QStringList words;
  for (const std::string& word : arguments) words << QString::fromLocal8Bit(word.c_str());
  process_->setArguments(words << QString::fromLocal8Bit(file_.c_str()));
  process_->setStandardInputFile(QProcess::nullDevice());
  // A finished process counts as in time whatever its exit code; among errors only FailedToStart
  // ends the exchange here, otherwise the finished signal or the deadline does.
  QObject::connect(process_.get(), &QProcess::finished, [this] { Finished(true); });
  QObject::connect(process_.get(), &QProcess::errorOccurred, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) Finished(false);
  });
  deadline_ = std::make_unique<QTimer>();
  deadline_->setSingleShot(true);
  QObject::connect(deadline_.get(), &QTimer::timeout, [this] { Finished(false); });
  deadline_->start(AnswerTimeoutMs);
  process_->start();
  return true;
}

void TLocalFormHandler::Finished(bool ended_in_time) {
  // Once process_ is released, any later trigger, such as a queued timeout, returns here, so each
  // exchange reports once.
  if (!process_) return;
  deadline_->stop();
  process_->disconnect();
  // A program that failed to start is not running, so only one still running at the deadline is
  // killed.
  if (!ended_in_time && process_->state() != QProcess::NotRunning) {
    process_->kill();
    process_->waitForFinished(1000);
  }
  // Free the process outside its own signal.
  QProcess* done = process_.release();
  done->deleteLater();
  // The answer is whatever the program left in the file, when it changed
  // what the viewer wrote (a same-sized answer counts too). A file longer
  // than that has changed and is not read to tell.
  std::string answer;
  // Example: with 8 bytes written, a 3-byte file or any changed 8 bytes count as an answer, a
  // longer file is TooLarge and counts too, and an unchanged file does not; after a timeout or
  // failed start nothing is read.
  const bool answered = ended_in_time && (ReadWholeFile(file_, static_cast<int64_t>(written_.size()), answer) ==
                                              TWholeFile::TooLarge ||
                                          answer != written_);
  if (answered) {
    if (services_.ShowAnswer) services_.ShowAnswer(file_, frame_);
  } else if (services_.NoAnswer) {
    services_.NoAnswer();
  }
}
