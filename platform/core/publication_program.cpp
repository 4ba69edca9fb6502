/*
 * Applies the rule for programs that a publication names: CheckProgram resolves the file and the
 * folder to real paths before the below-the-folder test, then looks at the file by its real path.
 * ProgramArguments turns parameter text into words, and TProgramApprovals remembers which programs
 * the reader agreed to.
 */
#include "platform/core/publication_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/file_info.h"
#include "platform/core/paths.h"

TProgramCheck CheckProgram(const std::string& path, const std::string& folder) {
  TProgramCheck check;
  const std::string real = RealPath(path);
  const std::string real_folder = RealPath(folder);
  struct stat st {};
  // Every failure returns NotAProgram with an empty Path; IsBelow also refuses the folder itself.
  if (real.empty() || real_folder.empty() || !IsBelow(real, real_folder) || ::stat(real.c_str(), &st) != 0 ||
      !S_ISREG(st.st_mode))
    return check;
  // Asked before the exec bit, so a Windows program is reported as one even when its exec bit is
  // set.
  if (IsWindowsProgram(real)) {
    check.Verdict = TProgramVerdict::WindowsProgram;
    check.Path = real;
  } else if (::access(real.c_str(), X_OK) == 0) {
    check.Verdict = TProgramVerdict::Runs;
    check.Path = real;
  }
  return check;
}

std::vector<std::string> ProgramArguments(const std::string& parameters) {
  static const char kSeparators[] = " \t\r\n\v\f";
  std::vector<std::string> words;
  size_t at = parameters.find_first_not_of(kSeparators);
  while (at != std::string::npos) {
    const size_t end = parameters.find_first_of(kSeparators, at);
    words.push_back(parameters.substr(at, end == std::string::npos ? std::string::npos : end - at));
    // " a\tb \n" gives ["a", "b"].
    at = end == std::string::npos ? end : parameters.find_first_not_of(kSeparators, end);
  }
  return words;
}

bool TProgramApprovals::MayStart(const std::string& program, const std::function<bool()>& ask) {
  if (Approved(program)) return true;
  if (!ask()) return false;
  approved_.insert(program);
  return true;
}
