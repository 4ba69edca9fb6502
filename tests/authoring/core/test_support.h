// Helpers for the authoring core tests: a temporary folder that removes
// itself, file helpers, and a scripted host that records everything the
// core asks and answers from a script.
#pragma once

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/core/authoring_host.h"
#include "platform/core/paths.h"
#include "tests/support/temp_dir.h"

namespace authtest {

// A folder of tests/support's TestTempDir, with the paths in the two forms
// the authoring core takes.
class TempDir {
 public:
  TempDir() : dir_("fvauth") {}

  // Linux path of the folder, ending in "/".
  std::string Path() const { return dir_.Path() + "/"; }
  // Stored form of the folder ("c:\...\"), as the publication directory.
  std::string Stored() const { return StoredPath(dir_.Path()) + "\\"; }

 private:
  TestTempDir dir_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

struct Message {
  std::string text;
  TMsgKind kind;
  TMsgButtons buttons;
};

class ScriptedHost : public IAuthoringHost {
 public:
  // Answers for questions (Yes/No boxes), in order; Yes when the script is empty.
  std::deque<TMsgAnswer> answers;
  // Cancel is reported on this call of ProcessMessagesAndCheckCancel (1-based; 0 = never).
  int cancel_on_poll = 0;
  // Files the open dialog answers with (empty = the dialog is cancelled).
  std::vector<std::string> dialog_files;

  std::vector<Message> messages;
  std::vector<std::string> progress_texts;
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  std::vector<std::pair<std::string, int>> previews;
  int polls = 0;
  int focus_external = 0;
  std::string dialog_filter, dialog_dir, dialog_name;

  TMsgAnswer MessageBox(const std::string& text, TMsgKind kind, TMsgButtons buttons) override {
    messages.push_back({text, kind, buttons});
    if (buttons == TMsgButtons::OK) return TMsgAnswer::OK;
    if (answers.empty()) return TMsgAnswer::Yes;
    TMsgAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  void SetProgressText(const std::string& text) override { progress_texts.push_back(text); }
  bool ProcessMessagesAndCheckCancel() override { return ++polls == cancel_on_poll; }
  bool OpenFilesDialog(const std::string& filter, const std::string& initial_dir, const std::string& file_name,
                       std::vector<std::string>& files) override {
    dialog_filter = filter;
    dialog_dir = initial_dir;
    dialog_name = file_name;
    files = dialog_files;
    return !files.empty();
  }
  void FocusExternalSetting() override { ++focus_external; }
  void PreviewFile(const std::string& path, int file_class) override { previews.emplace_back(path, file_class); }
  void StartProgram(const std::string& program, const std::vector<std::string>& args) override {
    started.emplace_back(program, args);
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : messages) t.push_back(m.text);
    return t;
  }
};

}  // namespace authtest
