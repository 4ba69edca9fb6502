/*
 * Tests the dialler TTelefon through a fake serial port that logs what reaches the modem, with
 * scripted message-box answers standing in for the user. Each dial() opens the port, which is
 * "COM2" unless CPort is set, and writes InitStr if one is set. It then writes the tone or pulse
 * dial command for TelNumber, which is "1234" unless set, asks the user to pick up the receiver,
 * hangs up and closes the port. When the port will not open, the user is offered Retry or Abort,
 * and a final notice reports the failure.
 */
#include "viewer/modem/telefon.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/dialogs.h"
#include "viewer/core/lang_strings.h"

namespace {

// Records what reaches the modem; fails to open a given number of times.
struct RecordingPort : ISerialPort {
  // The log lives in the fixture, not in the port, so a test can still read it after the TTelefon
  // that owns the port is gone.
  struct Log {
    std::vector<std::string> opened;
    std::vector<std::string> written;
    int closes = 0;
  };
  // The first `failures` calls to Open fail, and each later call succeeds; with write_ok false,
  // every Write fails.
  RecordingPort(Log& log, int failures, bool write_ok = true)
      : log(log), failures(failures), write_ok(write_ok) {}
  bool Open(const std::string& name) override {
    log.opened.push_back(name);
    if (failures > 0) {
      --failures;
      return false;
    }
    open = true;
    return true;
  }
  bool Write(const std::string& bytes) override {
    if (!open || !write_ok) return false;
    log.written.push_back(bytes);
    return true;
  }
  // Close counts only a port that is open, so `closes` is the number of opened sessions that were
  // ended.
  void Close() override {
    if (open) ++log.closes;
    open = false;
  }
  bool IsOpen() const override { return open; }
  Log& log;
  int failures;
  bool write_ok;
  bool open = false;
};

class Dialler : public ::testing::Test {
 protected:
  void SetUp() override { SetLanguageCode("EN"); }
  // The new port is owned by the TTelefon and writes into the fixture's shared log.
  TTelefon Make(int failures = 0, bool write_ok = true) {
    return TTelefon(std::make_unique<RecordingPort>(log, failures, write_ok));
  }
  RecordingPort::Log log;
  TScriptedDialogs dialogs;
};

}  // namespace

TEST_F(Dialler, ToneAndPulseDialThenHangUp) {
  struct {
    TDMethod method;
    std::string init;
    std::vector<std::string> written;
  } cases[] = {
      {dmTone, "", {"ATDT1234\r\n", "ATH\r\n"}},
      {dmPulse, "", {"ATDP1234\r\n", "ATH\r\n"}},
      {dmTone, "ATZ", {"ATZ\r\n", "ATDT1234\r\n", "ATH\r\n"}},
  };
  for (const auto& c : cases) {
    // The log and the dialog calls are shared across loop passes, so both are reset for each case.
    log = {};
    dialogs.calls.clear();
    dialogs.message_answers = {mrOk};
    TTelefon tel = Make();
    tel.DMethod = c.method;
    tel.InitStr = c.init;
    tel.dial();
    EXPECT_EQ(log.written, c.written);
    EXPECT_EQ(log.opened, std::vector<std::string>{"COM2"});
    EXPECT_EQ(log.closes, 1);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Pick up the receiver");
  }
}

TEST_F(Dialler, APortThatWillNotOpenAsksAbortOrRetryThenReports) {
  // Answers are used in order: Retry leads to a second failed open, Abort stops the attempts, and
  // mrOk dismisses the final report; with five failures the port never opens.
  dialogs.message_answers = {mrRetry, mrAbort, mrOk};
  TTelefon tel = Make(/*failures=*/5);
  tel.CPort = COM3;
  tel.dial();
  EXPECT_EQ(log.opened.size(), 2u) << "one retry, then Abort";
  ASSERT_EQ(dialogs.calls.size(), 3u);
  EXPECT_EQ(dialogs.calls[0].text, "Not able to dial number(COM3)");
  EXPECT_EQ(dialogs.calls[1].text, "Not able to dial number(COM3)");
  EXPECT_EQ(dialogs.calls[2].text, "Not able to dial number");
  EXPECT_TRUE(log.written.empty());
}

TEST_F(Dialler, RetryThatSucceedsDials) {
  dialogs.message_answers = {mrRetry, mrOk};
  TTelefon tel = Make(/*failures=*/1);
  tel.dial();
  EXPECT_EQ(log.written, (std::vector<std::string>{"ATDT1234\r\n", "ATH\r\n"}));
}

// With write_ok false, the first write ("ATZ") fails; the failure is reported and the port is
// still closed once.
TEST_F(Dialler, AWriteFailureReportsAndFreesThePort) {
  dialogs.message_answers = {mrOk};
  TTelefon tel = Make(0, /*write_ok=*/false);
  tel.InitStr = "ATZ";
  tel.dial();
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].text, "Not able to dial number");
  EXPECT_EQ(log.closes, 1);
}

TEST_F(Dialler, TwoLinksInARowBothReachTheModem) {
  dialogs.message_answers = {mrOk, mrOk};
  TTelefon tel = Make();
  tel.dial();
  tel.TelNumber = "555";
  tel.dial();
  EXPECT_EQ(log.written, (std::vector<std::string>{"ATDT1234\r\n", "ATH\r\n", "ATDT555\r\n", "ATH\r\n"}));
  EXPECT_EQ(log.closes, 2);
}

TEST_F(Dialler, OnlyDiallingCharactersReachTheModem) {
  dialogs.message_answers = {mrOk};
  TTelefon tel = Make();
  tel.TelNumber = "12\r\nATZ;+++ 3*#,W";
  tel.dial();
  ASSERT_FALSE(log.written.empty());
  // Traced: "12\r\nATZ;+++ 3*#,W" loses the CR, LF, "A", "Z", ";" and every "+", which leaves "12T
  // 3*#,W".
  EXPECT_EQ(log.written[0], "ATDT12T 3*#,W\r\n");
}
