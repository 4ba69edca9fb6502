// The one rule for running a program that a publication names: a program
// link in the viewer or in the authoring program's page preview, and a
// form's local handler. A publication is untrusted, so its program runs
// only when it is a regular file below the publication's folder (by real
// paths, so a symbolic link cannot lead out) with its exec bit set. It is
// started by its real path with an argument vector: never through a shell,
// never found on PATH. A Windows program cannot run here; it is told apart
// so that the reader learns why. The reader is asked before a program first
// starts; whoever asks keeps the answers (TProgramApprovals).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

enum class TProgramVerdict {
  NotAProgram,     // no regular file below the folder, or one without its exec bit
  WindowsProgram,  // begins as a Windows program does ("MZ"), exec bit or not
  Runs,
};

struct TProgramCheck {
  TProgramVerdict Verdict = TProgramVerdict::NotAProgram;
  std::string Path;  // the real path, for Runs and WindowsProgram
};

// Decides whether the file at path (a Linux path) may run as a program of
// the publication whose folder is folder (a Linux path).
TProgramCheck CheckProgram(const std::string& path, const std::string& folder);

// A program link's parameter text as the program's arguments: split at
// blanks, tabs and line ends, empty words dropped. Nothing else is read
// into it: quotes, "$", ";" and the like reach the program as they stand.
std::vector<std::string> ProgramArguments(const std::string& parameters);

// The programs the reader agreed to start, by real path. The viewer keeps
// one for its run, the authoring program one per project.
class TProgramApprovals {
 public:
  // True when the program was agreed to before, or ask() agrees now (and
  // then is remembered); a refusal is not remembered.
  bool MayStart(const std::string& program, const std::function<bool()>& ask);
  bool Approved(const std::string& program) const { return approved_.count(program) != 0; }

 private:
  std::set<std::string> approved_;
};
