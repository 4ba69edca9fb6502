// The authoring program's windows under test: a main window over a copy of
// the sample publication in a temporary folder, its settings file there
// too, scripted dialogs and modal forms, and the recording system services.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "authoring/gui/main_form.h"
#include "authoring/gui/publication_form.h"
#include "engine/images/engine_startup.h"
#include "platform/core/paths.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/system_services.h"
#include "tests/support/temp_dir.h"

void RegisterEngineResources();

namespace authgui {

namespace fs = std::filesystem;

inline void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void Settle() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class AuthoringGuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineResources();
    EngineInit();
  }

  void SetUp() override {
    root = tmp_.Path() + "/";
    garden = root + "garden/";
    fs::copy(std::string(FV_SOURCE_DIR) + "/samples/garden", garden, fs::copy_options::recursive);
    saved_cwd = QDir::currentPath();
    paths.ProgramDir = root + "prog/";
    paths.IniFile = root + "config/folivane.ini";
    fs::create_directories(root + "prog");
    fs::create_directories(root + "config");
    MakeMain();
  }

  void TearDown() override {
    main.reset();
    Settle();
    QDir::setCurrent(saved_cwd);
  }

  void MakeMain() {
    main.reset();
    main = std::make_unique<TMainForm>(paths);
  }

  // The stored form of a file of the copy of the sample publication.
  std::string StoredGarden(const std::string& rel = "") const { return StoredPath(garden + rel); }

  // New, answering the home page dialog with a page of the sample.
  TPublicationForm* NewGarden(const std::string& home = "index.htm") {
    dialogs.file_answers.push_back(garden + home);
    main->New1Click();
    return main->Publication();
  }

  // The texts of the message boxes shown since the last call.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (size_t i = seen_; i < dialogs.calls.size(); ++i)
      if (dialogs.calls[i].kind == "message") out.push_back(dialogs.calls[i].text);
    seen_ = dialogs.calls.size();
    return out;
  }

  TestTempDir tmp_{"fvauthgui"};
  TScriptedDialogs dialogs;
  TRecordingSystemServices services;
  TAuthoringPaths paths;
  std::unique_ptr<TMainForm> main;
  std::string root, garden;
  QString saved_cwd;

 private:
  size_t seen_ = 0;
};

}  // namespace authgui
