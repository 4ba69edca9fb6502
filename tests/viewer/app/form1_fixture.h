// A main window offscreen on small compiled publications written by the
// test, with a manual clock and scripted message boxes and dialogs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QMenuBar>
#include <gtest/gtest.h>

#include "engine/images/engine_startup.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/timer.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/publication/publication_fixture.h"
#include "viewer/app/main_form.h"
#include "viewer/app/viewer_pictures.h"
#include "viewer/languages/lang_strings.h"

void RegisterEngineResources();

// The main window with what a test watches of its frame viewer's requests
// (each is answered as the window answers it, after the test's function),
// printing on the test's target when it names one.
class TTestForm1 : public TForm1 {
 public:
  using TForm1::TForm1;
  std::function<void(const std::string& src)> OnDocumentAsked, OnImageAsked;
  TPrintTarget* Target = nullptr;
  TPrintTarget* PrintTarget() override { return Target; }
  void DocumentRequest(TObject* sender, const std::string& src, THostDocument& document) override {
    if (OnDocumentAsked) OnDocumentAsked(src);
    TForm1::DocumentRequest(sender, src, document);
  }
  void ImageRequest(TObject* sender, const std::string& src, TMemoryStream*& stream) override {
    if (OnImageAsked) OnImageAsked(src);
    TForm1::ImageRequest(sender, src, stream);
  }
};

// The engine's resources and start-up and the viewer's pictures, once per
// test program.
inline void StartViewerOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterEngineResources();
  EngineInit();
  RegisterViewerPictures();
}

// The viewer started once, a program folder and a folder of publications
// under a temporary folder, a manual clock and scripted dialogs.
class ViewerProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartViewerOnce(); }
  void SetUp() override {
    program = dir.Path() + "/program";
    books = dir.Path() + "/books";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(books);
  }
  std::vector<std::string> Calls(const char* kind) const {
    std::vector<std::string> out;
    for (const auto& c : dialogs.calls)
      if (c.kind == kind) out.push_back(c.text);
    return out;
  }
  TestTempDir dir{"fvform1"};
  std::string program, books;
  ManualTimerClock clock;
  TScriptedDialogs dialogs;
};

class Form1Test : public ViewerProgramTest {
 protected:
  void TearDown() override { SetLanguageCode("EN"); }
  // A publication of the given members after its settings (the extra
  // settings first: the first line of a key wins).
  std::string Publication(const std::string& name, std::vector<std::string> settings,
                          std::vector<std::pair<std::string, std::string>> members) {
    std::vector<std::string> base = {"[DIR]", "c:\\pub\\", "[HOME]", "c:\\pub\\index.htm", "[PRINTBUT]", "ON"};
    settings.insert(settings.end(), base.begin(), base.end());
    members.insert(members.begin(), {"config.ttt", SettingsText(settings)});
    std::string path = books + "/" + name;
    WritePublication(path, members);
    return path;
  }
  std::unique_ptr<TTestForm1> Open(const std::string& pub) {
    auto f = std::make_unique<TTestForm1>(program, std::vector<std::string>{pub});
    clock.Advance(1000);
    EXPECT_TRUE(f->PublicationOpen());
    return f;
  }
};
