/*
 * Stands in for the authoring core's user interface on a terminal, turning message boxes, progress
 * text and program launches into lines on standard output. Questions get the fixed Answer,
 * progress shows only when Verbose is set, and cancel checks return QuitRequested().
 */
#include "terminal_host.h"

#include "platform/core/quit_request.h"

namespace {

const char* KindName(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Error: return "Error";
    case TMsgKind::Information: return "Information";
    case TMsgKind::Warning: return "Warning";
    case TMsgKind::Confirmation: return "Question";
  }
  return "Message";
}

}  // namespace

// Each CR LF pair, lone CR or lone LF becomes a newline and two spaces, so "a\r\nb" prints as "a"
// and then "  b" under the label.
std::string TerminalText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\n  ";
    } else {
      out += c;
    }
  }
  return out;
}

TMsgAnswer TTerminalHost::MessageBox(const std::string& text, TMsgKind kind, TMsgButtons buttons) {
  // A box with only OK has nothing to choose, so it returns OK whatever Answer holds.
  TMsgAnswer answer = buttons == TMsgButtons::OK ? TMsgAnswer::OK : Answer;
  if (buttons == TMsgButtons::OK) {
    std::printf("%s: %s\n", KindName(kind), TerminalText(text).c_str());
  } else {
    std::printf("%s: %s [%s]\n", KindName(kind), TerminalText(text).c_str(),
                answer == TMsgAnswer::Yes ? "Yes" : "No");
  }
  std::fflush(stdout);
  return answer;
}

void TTerminalHost::SetProgressText(const std::string& text) {
  if (!Verbose) return;
  std::printf("%s\n", TerminalText(text).c_str());
}

bool TTerminalHost::ProcessMessagesAndCheckCancel() { return QuitRequested(); }

void TTerminalHost::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  std::string line = program;
  for (const auto& a : args) line += " " + a;
  std::printf("(not started: %s)\n", line.c_str());
}
