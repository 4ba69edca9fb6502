// The authoring program's windows under test: a main window over a copy of
// the sample publication in a temporary folder, its settings file there
// too, scripted dialogs and modal forms, and the recording system services.
#pragma once

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include "authoring/gui/main_form.h"
#include "authoring/gui/publication_form.h"
#include "engine/images/engine_startup.h"
#include "platform/core/paths.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/system_services.h"
#include "tests/support/message_box_watch.h"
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

// The texts of a shown window's labels and buttons that do not show whole:
// a label narrower or lower than its text (a word-wrapped one: lower than
// its text needs at its width), a radio button or check box narrower than
// its mark and text, a push button narrower than its text.
inline std::vector<std::string> ClippedTexts(QWidget* window) {
  std::vector<std::string> clipped;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || l->textFormat() == Qt::RichText) continue;
      QRect room = l->contentsRect();
      bool whole = l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                                 : fm.horizontalAdvance(l->text()) <= room.width() && fm.height() <= room.height();
      if (!whole) clipped.push_back(l->text().toStdString());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      QString text = b->text();
      text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
      if (text.isEmpty()) continue;
      bool whole = qobject_cast<QPushButton*>(b) ? fm.horizontalAdvance(text) + 6 <= b->width()
                                                 : b->sizeHint().width() <= b->width();
      if (!whole || fm.height() > b->height()) clipped.push_back(text.toStdString());
    }
  }
  return clipped;
}

// While it lives, the dialogs it overrides are the program's real Qt
// dialogs, each answered by Answer() as soon as it is up (polled while the
// real dialog runs); every other dialog still comes from the scripted ones.
class TRealDialogs : public IDialogs {
 public:
  explicit TRealDialogs(TScriptedDialogs& scripted) : scripted_(scripted) {
    SetDialogs(this);
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
  }
  ~TRealDialogs() override { SetDialogs(&scripted_); }

  int MessageDlg(const std::string& t, const std::string& c, TMsgDlgType k, unsigned b) override {
    return scripted_.MessageDlg(t, c, k, b);
  }
  bool OpenFile(TFileDialogOptions& o) override { return scripted_.OpenFile(o); }
  bool SaveFile(TFileDialogOptions& o) override { return scripted_.SaveFile(o); }
  bool Print(TPrintDialogOptions& o) override { return scripted_.Print(o); }
  bool PrinterSetup() override { return scripted_.PrinterSetup(); }
  bool ChooseFont(TFont& f) override { return scripted_.ChooseFont(f); }
  bool ChooseColor(TColor& c) override { return scripted_.ChooseColor(c); }
  void ShowFind(const TFindOptions& i, std::function<void(const TFindOptions&)> f) override {
    scripted_.ShowFind(i, f);
  }

 protected:
  // Runs the real dialog that show opens, answering it.
  template <typename Show>
  auto Real(Show show) {
    SetDialogs(nullptr);
    poll_.start();
    auto result = show(Dialogs());
    poll_.stop();
    SetDialogs(this);
    return result;
  }
  virtual void Answer() = 0;

 private:
  TScriptedDialogs& scripted_;
  QTimer poll_;
};

// Message boxes are the real Qt boxes, each read and answered with its
// first button.
class TRealMessageBoxes : public TRealDialogs {
 public:
  struct Box {
    std::string text;
    QWidget* parent = nullptr;
    bool on_top = false;
    QPoint centre;  // of the box's frame
  };
  std::vector<Box> boxes;

  using TRealDialogs::TRealDialogs;
  int MessageDlg(const std::string& t, const std::string& c, TMsgDlgType k, unsigned b) override {
    return Real([&](IDialogs& real) { return real.MessageDlg(t, c, k, b); });
  }

 private:
  void Answer() override {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->buttons().isEmpty()) return;
    SeenMessageBox seen;
    ReadMessageBox(*box, seen);
    boxes.push_back({seen.text.toStdString(), seen.parent, seen.on_top, seen.centre});
    box->buttons().first()->click();
  }
};

// The open and save dialogs are the real Qt file dialogs, each answered
// with the next name of `answers` (a QString, as a person picks or types
// it: the file is chosen and the dialog accepted; an empty one cancels).
class TRealFileDialogs : public TRealDialogs {
 public:
  std::deque<QString> answers;

  using TRealDialogs::TRealDialogs;
  bool OpenFile(TFileDialogOptions& o) override {
    return Real([&](IDialogs& real) { return real.OpenFile(o); });
  }
  bool SaveFile(TFileDialogOptions& o) override {
    return Real([&](IDialogs& real) { return real.SaveFile(o); });
  }

 private:
  void Answer() override {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    QString answer = answers.empty() ? QString() : answers.front();
    if (!answers.empty()) answers.pop_front();
    if (answer.isEmpty()) {
      dialog->reject();
      return;
    }
    dialog->selectFile(answer);
    static_cast<QDialog*>(dialog)->accept();  // as its Open or Save button does
  }
};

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
