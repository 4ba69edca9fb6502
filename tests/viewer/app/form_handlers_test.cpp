// Forms and "cgi=" links answered by local programs of the publication,
// with real scripts beside the compiled publication, and a table of hostile
// names that must neither write outside the private folder nor start
// anything.
#include <sys/stat.h>

#include <fstream>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "engine/frames/frame_viewer.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/string_list.h"
#include "tests/viewer/app/form1_fixture.h"
#include "viewer/forms/local_form_handler.h"

namespace {

namespace fs = std::filesystem;

const char* kFrameset =
    "<html><title>Frames</title><frameset cols=\"30%,70%\"><frame name=\"left\" src=\"left.htm\">"
    "<frame name=\"main\" src=\"main.htm\"></frameset></html>";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteScript(const std::string& path, const std::string& body, bool executable = true) {
  std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), executable ? 0755 : 0644);
}

class FormHandlerTest : public Form1Test {
 protected:
  void SetUp() override {
    Form1Test::SetUp();
    // The handler keeps what it was given beside itself, then answers.
    WriteScript(books + "/handler.exe",
                "d=$(dirname \"$0\")\nprintf '%s' \"$1\" > \"$d/arg.txt\"\ncp \"$1\" \"$d/seen.txt\"\n"
                "printf '<html><title>Answer</title><p>Thanks</p></html>' > \"$1\"\n");
    WriteScript(books + "/silent.exe", "printf '%s' \"$1\" > \"$(dirname \"$0\")/arg.txt\"\n");
    WriteScript(books + "/noexec.exe", "touch \"$(dirname \"$0\")/ran.txt\"\n", false);
    // A program outside the publication's folder, and canaries.
    WriteScript(dir.Path() + "/h.exe", "touch \"$(dirname \"$0\")/ran.txt\"\n");
    for (const std::string& c : {dir.Path() + "/x", books + "/x", books + "/bashrc"})
      std::ofstream(c, std::ios::binary) << "canary";
    pub = Publication("forms.htz", {},
                      {{"\\pub\\index.htm", kFrameset},
                       {"\\pub\\left.htm", "<html><title>Left</title><p>Menu</p>"},
                       {"\\pub\\main.htm", "<html><title>Main</title><p>Body</p>"}});
  }
  // The reader lets the first program start.
  std::unique_ptr<TForm1> OpenAndAllow(const std::string& path) {
    auto f = Open(path);
    dialogs.message_answers = {mrYes};
    return f;
  }
  bool WaitDone(TForm1& f) {
    return QTest::qWaitFor([&] { return !f.FormHandler().Waiting(); }, 10000);
  }
  void Submit(TForm1& f, const std::string& action, const std::string& method,
              const std::vector<std::string>& fields) {
    TStringList results;
    for (const auto& l : fields) results.Add(l);
    // Through the frame's viewer's host, as a form's submission arrives.
    TDocViewer* v = f.Viewer()->ViewerOfFrame("main");
    if (!v) v = f.Viewer()->CurrentFrameViewer();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(&v->Host(), static_cast<TViewerHost*>(&f));
    v->Host().FormSubmit(v, action, method, results);
  }
  std::string pub;
};

TEST_F(FormHandlerTest, AFormsAnswerGoesToItsTargetFrame) {
  auto f = OpenAndAllow(pub);
  Submit(*f, "handler.exe", "answer.txt", {"a=1", "target=main", "b=2"});
  ASSERT_TRUE(WaitDone(*f));
  EXPECT_EQ(ReadFile(books + "/seen.txt"), "a=1\r\nb=2\r\n");
  const std::string arg = ReadFile(books + "/arg.txt");
  EXPECT_EQ(fs::path(arg).filename(), "answer.txt");
  EXPECT_EQ(arg.rfind(f->Publication().Private().Path() + "/", 0), 0u) << arg;
  // A ".txt" answer is shown as text, in the frame named main.
  TDocViewer* main = f->Viewer()->ViewerOfFrame("main");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->FindText("<title>Answer</title>", true));
  EXPECT_EQ(main->GetDocumentName(), "");
  EXPECT_EQ(f->Viewer()->ViewerOfFrame("left")->GetDocumentName(), "Left");
  // The reader was asked before the program started.
  ASSERT_EQ(Calls("message").size(), 1u);
  EXPECT_NE(Calls("message")[0].find("handler.exe"), std::string::npos);
  EXPECT_TRUE(Calls("print").empty());
}

TEST_F(FormHandlerTest, WithoutATargetTheWholeViewerShowsTheAnswer) {
  auto f = OpenAndAllow(pub);
  Submit(*f, "handler.exe", "answer.htm", {"a=1"});
  ASSERT_TRUE(WaitDone(*f));
  EXPECT_EQ(f->Viewer()->GetDocTitle(), "Answer");
  EXPECT_EQ(f->Viewer()->ViewerOfFrame("main"), nullptr);
}

TEST_F(FormHandlerTest, ACgiLinkWritesItsParameters) {
  auto f = OpenAndAllow(pub);
  // The link dispatcher hands over the program it resolved.
  f->SubmiteHREF(books + "/handler.exe", "cgi=out.htm x=5 y=7", "main");
  ASSERT_TRUE(WaitDone(*f));
  EXPECT_EQ(ReadFile(books + "/seen.txt"), "x=5\r\ny=7\r\n");
  EXPECT_EQ(fs::path(ReadFile(books + "/arg.txt")).filename(), "out.htm");
  EXPECT_EQ(f->Viewer()->ViewerOfFrame("main")->GetDocumentName(), "Answer");
}

TEST_F(FormHandlerTest, NoAnswerIsToldOnce) {
  auto f = OpenAndAllow(pub);
  Submit(*f, "silent.exe", "answer.txt", {"a=1"});
  ASSERT_TRUE(WaitDone(*f));
  QApplication::processEvents();
  ASSERT_EQ(Calls("message").size(), 2u);  // the question, then no answer
  EXPECT_NE(Calls("message")[1].find("silent.exe did not answer"), std::string::npos);
  EXPECT_EQ(f->Viewer()->ViewerOfFrame("main")->GetDocumentName(), "Main");
}

TEST_F(FormHandlerTest, AnActionThatIsNoProgramOpensThePrintDialog) {
  auto f = OpenAndAllow(pub);
  for (const char* action : {"mailto:orders@example.org", "thanks.htm", ""}) {
    dialogs.calls.clear();
    Submit(*f, action, "post", {"a=1"});
    EXPECT_EQ(Calls("print").size(), 1u) << action;
    EXPECT_FALSE(f->FormHandler().Waiting()) << action;
  }
}

// The print dialog is for an ACTION that names no program: a program that
// is missing is told so, and words after the program's name go to the
// program, before the exchange file; neither opens anything else.
TEST_F(FormHandlerTest, AFormsProgramMissingOrWithWordsOpensNoPrintDialog) {
  WriteScript(books + "/words.exe",
              "d=$(dirname \"$0\")\nprintf '%s|' \"$@\" > \"$d/args.txt\"\n"
              "eval last=\\${$#}\nprintf '<html><title>Words</title></html>' > \"$last\"\n");
  auto f = OpenAndAllow(pub);
  dialogs.calls.clear();
  Submit(*f, "nothere.exe", "answer.txt", {"a=1"});
  EXPECT_FALSE(f->FormHandler().Waiting());
  EXPECT_TRUE(Calls("print").empty());
  EXPECT_EQ(Calls("message"), std::vector<std::string>{"File nothere.exe is not found."});

  dialogs.calls.clear();
  dialogs.message_answers = {mrYes};
  Submit(*f, "words.exe cgi=x", "answer.htm", {"a=1"});
  ASSERT_TRUE(WaitDone(*f));
  EXPECT_TRUE(Calls("print").empty());
  const std::string args = ReadFile(books + "/args.txt");
  EXPECT_EQ(args.substr(0, 6), "cgi=x|") << args;
  EXPECT_NE(args.find("/answer.htm|"), std::string::npos) << args;
  EXPECT_EQ(f->Viewer()->GetDocTitle(), "Words");
}

TEST_F(FormHandlerTest, HostileNamesWriteOnlyIntoThePrivateFolderAndStartNothing) {
  auto f = OpenAndAllow(pub);
  const std::string private_dir = f->Publication().Private().Path() + "/";
  // METHOD names: the exchange file stays in the private folder.
  struct Method {
    const char* method;
    const char* file_name;
  };
  for (const Method& m : std::vector<Method>{{"../x", "x"}, {"..\\x", "x"}, {"/etc/x", "x"}, {".bashrc", "bashrc"}}) {
    SCOPED_TRACE(m.method);
    fs::remove(books + "/arg.txt");
    Submit(*f, "handler.exe", m.method, {"a=1"});
    ASSERT_TRUE(WaitDone(*f));
    const std::string arg = ReadFile(books + "/arg.txt");
    EXPECT_EQ(arg.rfind(private_dir, 0), 0u) << arg;
    EXPECT_EQ(fs::path(arg).filename(), m.file_name);
  }
  // The reader was asked once for the four exchanges.
  EXPECT_EQ(Calls("message").size(), 1u);
  // ACTION names: nothing outside the folder, on PATH or without its exec
  // bit is started. A program's name is told missing; any other name
  // gets the print dialog.
  for (const char* action : {"/bin/sh.exe", "../h.exe", "h.exe", "sh", "noexec.exe", "./handler.exe",
                             "c:handler.exe", "books\\handler.exe"}) {
    SCOPED_TRACE(action);
    dialogs.calls.clear();
    Submit(*f, action, "answer.txt", {"a=1"});
    EXPECT_FALSE(f->FormHandler().Waiting());
    const bool program = std::string(action) != "sh";
    EXPECT_EQ(Calls("print").size(), program ? 0u : 1u);
    EXPECT_EQ(Calls("message").size(), program ? 1u : 0u);
  }
  // A link whose program is not one of the publication's: told, not started.
  for (const std::string& program : {dir.Path() + "/h.exe", books + "/../h.exe", std::string("handler.exe"),
                                     books + "/noexec.exe", std::string("/bin/sh")}) {
    SCOPED_TRACE(program);
    dialogs.calls.clear();
    f->SubmiteHREF(program, "cgi=out.txt a=1", "");
    EXPECT_FALSE(f->FormHandler().Waiting());
    EXPECT_EQ(Calls("message").size(), 1u);
  }
  // "cgi=../x": the exchange file is the private folder's.
  fs::remove(books + "/arg.txt");
  f->SubmiteHREF(books + "/handler.exe", "cgi=../x k=v", "");
  ASSERT_TRUE(WaitDone(*f));
  const std::string arg = ReadFile(books + "/arg.txt");
  EXPECT_EQ(arg.rfind(private_dir, 0), 0u) << arg;
  // The canaries are unchanged and nothing ran.
  for (const std::string& c : {dir.Path() + "/x", books + "/x", books + "/bashrc"}) EXPECT_EQ(ReadFile(c), "canary") << c;
  EXPECT_FALSE(fs::exists(dir.Path() + "/ran.txt"));
  EXPECT_FALSE(fs::exists(books + "/ran.txt"));
  EXPECT_FALSE(fs::exists("/etc/x"));
}

TEST_F(FormHandlerTest, TheReaderDecidesAndWindowsProgramsDoNotRun) {
  std::ofstream(books + "/win.exe", std::ios::binary) << "MZ\x90" << std::string(60, '\0');
  ::chmod((books + "/win.exe").c_str(), 0755);
  auto f = Open(pub);
  // Refused: nothing starts, and the next submission asks again.
  dialogs.message_answers = {mrNo};
  Submit(*f, "handler.exe", "answer.htm", {"a=1"});
  EXPECT_FALSE(f->FormHandler().Waiting());
  EXPECT_FALSE(fs::exists(books + "/arg.txt"));
  dialogs.message_answers = {mrYes};
  Submit(*f, "handler.exe", "answer.htm", {"a=1"});
  ASSERT_TRUE(WaitDone(*f));
  EXPECT_TRUE(fs::exists(books + "/arg.txt"));
  EXPECT_EQ(Calls("message").size(), 2u);
  // A Windows program is told, not started, and gets no print dialog,
  // whether or not it has its exec bit.
  std::ofstream(books + "/plainwin.exe", std::ios::binary) << "MZ\x90" << std::string(60, '\0');
  ::chmod((books + "/plainwin.exe").c_str(), 0644);
  for (const char* action : {"win.exe", "plainwin.exe"}) {
    SCOPED_TRACE(action);
    dialogs.calls.clear();
    Submit(*f, action, "answer.htm", {"a=1"});
    EXPECT_FALSE(f->FormHandler().Waiting());
    ASSERT_EQ(Calls("message").size(), 1u);
    EXPECT_NE(Calls("message")[0].find("Windows program"), std::string::npos);
    EXPECT_TRUE(Calls("print").empty());
  }
}

// The sample's order form through the engine's own submission, answered
// by a handler script beside the compiled sample.
TEST_F(FormHandlerTest, TheSamplesOrderFormIsAnswered) {
  const std::string project = dir.Path() + "/garden.pub", target = books + "/garden.htz";
  std::string cmd = std::string("'") + FV_PUBTOOL + "' new '" + FV_SOURCE_DIR + "/samples/garden/index.htm' '" +
                    project + "' >/dev/null && '" + FV_PUBTOOL + "' compile '" + project + "' '" + target +
                    "' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  WriteScript(books + "/order.exe",
              "d=$(dirname \"$0\")\ncp \"$1\" \"$d/seen.txt\"\n"
              "printf '<html><title>Order received</title><p>Thank you</p></html>' > \"$1\"\n");
  auto f = OpenAndAllow(target);
  f->Viewer()->LoadFromFile("order.htm");
  TDocViewer* v = f->Viewer()->CurrentFrameViewer();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->GetDocumentName(), "Order seeds");
  // Submit the form as its Order button does.
  QPushButton* order = nullptr;
  for (QPushButton* b : v->findChildren<QPushButton*>())
    if (b->text() == "Order") order = b;
  ASSERT_NE(order, nullptr);
  order->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return f->Viewer()->GetDocTitle() == "Order received"; }, 10000));
  const std::string seen = ReadFile(books + "/seen.txt");
  EXPECT_NE(seen.find("seeds=peas\r\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("count=1\r\n"), std::string::npos) << seen;
}

}  // namespace
