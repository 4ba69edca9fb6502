/*
 * Tests the pure parts of local form handling (turning form fields and link parameters into
 * exchange lines, splitting an ACTION into program and words), then runs real shell scripts
 * through TLocalFormHandler. The fixture builds the handler from three callbacks: one writes the
 * exchange bytes to a numbered file in the temporary folder and returns its path, one records each
 * answer file with its frame, and one counts the times no answer came. Each fixture test submits,
 * waits until the handler stops waiting, then checks the recorded answers and the files the script
 * left beside the exchange file.
 */
#include "viewer/forms/local_form_handler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

// A "target=" field in any case leaves the lines and becomes the result frame; a field without "="
// gets one; only the value is cut to 255 characters, so the 300-'v' line comes back 260 long
// ("long=" plus 255).
TEST(FormExchange, FieldsTargetAndLengths) {
  const std::string long_value(300, 'v');
  struct {
    std::vector<std::string> results;
    std::vector<std::string> lines;
    std::string frame;
  } cases[] = {
      {{"a=1", "target=main", "b=2"}, {"a=1", "b=2"}, "main"},
      {{"a=1", "b=2"}, {"a=1", "b=2"}, ""},
      {{"TARGET=side", "x=a=b"}, {"x=a=b"}, "side"},
      {{"flag"}, {"flag="}, ""},
      {{"long=" + long_value}, {"long=" + long_value.substr(0, 255)}, ""},
  };
  for (const auto& c : cases) {
    TExchange e = FormExchange(c.results);
    EXPECT_EQ(e.Lines, c.lines);
    EXPECT_EQ(e.ResultFrame, c.frame);
  }
  // Each line is ended by CR LF, the last one too.
  EXPECT_EQ(ExchangeText({"a=1", "b=2"}), "a=1\r\nb=2\r\n");
}

// The first word "cgi=" in any case names the answer file and later words become lines; a word
// without "=" is kept between others but dropped at the end, and with no "cgi=" word there is
// neither file nor lines.
TEST(FormExchange, LinkParameters) {
  struct {
    const char* parameters;
    const char* file;
    std::vector<std::string> lines;
  } cases[] = {
      {"cgi=out.txt x=5 y=7", "out.txt", {"x=5", "y=7"}},
      {"cgi=out.txt", "out.txt", {}},
      {"CGI=answer.htm q=a b=", "answer.htm", {"q=a", "b="}},
      {"cgi=o.txt x=5 plain y=7", "o.txt", {"x=5", "plain", "y=7"}},
      {"cgi=o.txt x=5 plain", "o.txt", {"x=5"}},
      {"nothing here", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    TLinkExchange e = LinkExchange(c.parameters);
    EXPECT_EQ(e.FileName, c.file);
    EXPECT_EQ(e.Lines, c.lines);
  }
}

// An ACTION names a program by ".exe" in any case; its first word is the
// program, the words after it go to the program.
TEST(FormAction, TheProgramAndTheWordsAfterIt) {
  // Spaces and tabs both split the words, and leading and trailing blanks are ignored; an action
  // without ".exe" is still split, only NamesProgram stays false.
  struct {
    const char* action;
    bool names_program;
    const char* program;
    std::vector<std::string> arguments;
  } cases[] = {
      {"handler.exe", true, "handler.exe", {}},
      {"nothere.EXE", true, "nothere.EXE", {}},
      {"handler.exe cgi=x", true, "handler.exe", {"cgi=x"}},
      {"  handler.exe\tone  two ", true, "handler.exe", {"one", "two"}},
      {"mailto:orders@example.org", false, "mailto:orders@example.org", {}},
      {"order.sh plain", false, "order.sh", {"plain"}},
      {"", false, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    const TFormAction form = ReadFormAction(c.action);
    EXPECT_EQ(form.NamesProgram, c.names_program);
    EXPECT_EQ(form.Program, c.program);
    EXPECT_EQ(form.Arguments, c.arguments);
  }
}

namespace {

// Real programs: small shell scripts with their exec bit, in a temporary
// folder that also serves as the private folder.
class LocalProgram : public ::testing::Test {
 protected:
  LocalProgram()
      : handler({[this](const std::string& name, const std::string& bytes) {
                   // The prefix increment makes every written file unique (x1-, x2-, ...), so
                   // repeated submissions with the same name in one test never overwrite each
                   // other.
                   std::string path = dir.Path() + "/x" + std::to_string(++files) + "-" + name;
                   std::ofstream(path, std::ios::binary) << bytes;
                   return path;
                 },
                 [this](const std::string& file, const std::string& frame) {
                   answers.push_back({file, frame});
                 },
                 [this] { ++no_answers; }}) {}
  std::string Script(const std::string& name, const std::string& body) {
    std::string path = dir.Path() + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    // The exec bit is what lets the handler start the script; AProgramThatCannotStartIsNoAnswer
    // relies on a file without it.
    chmod(path.c_str(), 0755);
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool WaitDone() {
    // qWaitFor keeps processing events, so the handler's callbacks can run meanwhile; false means
    // it was still waiting after 10 seconds.
    return QTest::qWaitFor([this] { return !handler.Waiting(); }, 10000);
  }
  TestTempDir dir;
  int files = 0;
  struct Answer {
    std::string file, frame;
  };
  std::vector<Answer> answers;
  int no_answers = 0;
  // Declared after dir, files and answers, so the callbacks' targets are built before the handler
  // and outlive it.
  TLocalFormHandler handler;
};

}  // namespace

TEST_F(LocalProgram, AFormsFieldsGoToTheProgramAndItsAnswerToTheTargetFrame) {
  // The script copies its first argument (the exchange file) to ".in", writes its argument count
  // to ".argc", then overwrites the exchange file with the answer, so the answer file is the
  // exchange file itself.
  std::string program = Script("handler", "cp \"$1\" \"$1.in\"; echo $# > \"$1.argc\"; printf '<p>thanks' > \"$1\"");
  ASSERT_TRUE(handler.SubmitForm(program, "answer.txt", {"a=1", "target=main", "b=2"}));
  ASSERT_TRUE(WaitDone());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].frame, "main");
  EXPECT_NE(answers[0].file.find("answer.txt"), std::string::npos);
  EXPECT_EQ(Read(answers[0].file), "<p>thanks");
  // The "target=main" field is gone and each line ends with CR LF.
  EXPECT_EQ(Read(answers[0].file + ".in"), "a=1\r\nb=2\r\n");
  EXPECT_EQ(Read(answers[0].file + ".argc"), "1\n") << "the exchange file is the only argument";
  EXPECT_EQ(no_answers, 0);
}

TEST_F(LocalProgram, TheWordsAfterTheProgramComeBeforeTheExchangeFile) {
  // With two words before it the exchange file is the third argument, hence "$3".
  std::string program = Script("words", "printf '%s|' \"$@\" > \"$3.args\"; printf 'ok' > \"$3\"");
  ASSERT_TRUE(handler.SubmitForm(program, "w.txt", {"a=1"}, {"cgi=x", "two"}));
  ASSERT_TRUE(WaitDone());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(Read(answers[0].file + ".args"), "cgi=x|two|" + answers[0].file + "|");
}

TEST_F(LocalProgram, ALinkWritesItsParametersAndAnswersTheWholeViewer) {
  std::string program = Script("tool", "cp \"$1\" \"$1.in\"; printf 'done' > \"$1\"");
  // An empty frame here comes back as the answer's frame, which the test name takes to mean the
  // whole viewer.
  ASSERT_TRUE(handler.SubmitLink(program, "cgi=out.txt x=5 y=7", ""));
  ASSERT_TRUE(WaitDone());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].frame, "");
  EXPECT_EQ(Read(answers[0].file + ".in"), "x=5\r\ny=7\r\n");
}

TEST_F(LocalProgram, AnAnswerOfTheSameSizeCounts) {
  // "a=1\r\n" is five bytes; so is the answer.
  std::string program = Script("same", "printf 'hello' > \"$1\"");
  // Shows that an answer is taken even when its size equals the exchange file's.
  ASSERT_TRUE(handler.SubmitForm(program, "a.txt", {"a=1"}));
  ASSERT_TRUE(WaitDone());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(Read(answers[0].file), "hello");
}

TEST_F(LocalProgram, AnAnswerOfAnySizeOrKindIsTakenWithoutWaiting) {
  struct {
    const char* name;
    const char* body;
  } cases[] = {
      // Longer than the five bytes written.
      {"long", "head -c 3000000 /dev/zero | tr '\\0' x > \"$1\""},
      // A pipe in the file's place, which no program writes: opening it to
      // read would wait for ever.
      {"pipe", "rm \"$1\"; mkfifo \"$1\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only answers is cleared per case; no_answers keeps counting, so a no-answer from any case
    // fails the check below.
    answers.clear();
    ASSERT_TRUE(handler.SubmitForm(Script(c.name, c.body), "a.txt", {"a=1"}));
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(no_answers, 0);
  }
}

TEST_F(LocalProgram, NoAnswerIsToldOnce) {
  struct {
    const char* name;
    const char* body;
  } cases[] = {
      {"silent", "exit 0"},
      {"slow", "sleep 5; printf late > \"$1\""},
  };
  // Shorter than the "slow" script's 5-second sleep, yet far inside WaitDone's 10 seconds.
  handler.AnswerTimeoutMs = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    no_answers = 0;
    answers.clear();
    ASSERT_TRUE(handler.SubmitForm(Script(c.name, c.body), "a.txt", {"a=1"}));
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(no_answers, 1);
    EXPECT_TRUE(answers.empty());
  }
}

TEST_F(LocalProgram, AProgramThatCannotStartIsNoAnswer) {
  std::string not_executable = dir.Path() + "/plain";
  std::ofstream(not_executable) << "text";
  ASSERT_TRUE(handler.SubmitForm(not_executable, "a.txt", {"a=1"}));
  // A program that cannot start still reports through the no-answer callback.
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(no_answers, 1);
  // An empty program path is refused at once, and no_answers stays 1.
  EXPECT_FALSE(handler.SubmitForm("", "a.txt", {"a=1"})) << "no program, nothing started";
}
