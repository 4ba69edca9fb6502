// TTerminalHost: the authoring core's host for a terminal. Message boxes
// are printed on stdout, questions get one fixed answer, progress is printed
// only when asked for, a stop signal is the Cancel button, and no program is
// ever started.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "authoring/core/authoring_host.h"

class TTerminalHost : public IAuthoringHost {
 public:
  TMsgAnswer Answer = TMsgAnswer::No;  // the answer to every Yes/No question
  bool Verbose = false;                // print the progress texts

  TMsgAnswer MessageBox(const std::string& text, TMsgKind kind, TMsgButtons buttons) override;
  void SetProgressText(const std::string& text) override;
  // The work in progress stops on a quit request (a stop signal).
  bool ProcessMessagesAndCheckCancel() override;
  void StartProgram(const std::string& program, const std::vector<std::string>& args) override;
};

// The text with every line break (CR LF, CR or LF) shown as one "\n" and the
// lines after the first indented, as a message is printed.
std::string TerminalText(const std::string& text);
