/*
 * Tests for TTelefon::dial, run against recording system services and scripted dialogs, reading
 * back the serial log and the message texts. On success a dial opens the port, writes InitStr when
 * it is not empty, then the dial command with the number, and ends with ATH. A port that will not
 * open brings Retry or Abort questions and then a final report.
 */
#include "viewer/modem/telefon.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/dialogs.h"
#include "platform/gui/system_services.h"
#include "viewer/languages/lang_strings.h"

namespace {

// The recording services, with a port that cannot be opened a given number
// of times.
struct BusyPortServices : TRecordingSystemServices {
  // Number of opens still to refuse. Each refused open counts it down and logs "serial-busy" with
  // the port name instead of opening, so failures = 1 fails the first open and lets the second
  // through.
  int failures = 0;
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& name, int baud) override {
    if (failures > 0) {
      --failures;
      log.push_back("serial-busy " + name);
      return nullptr;
    }
    return TRecordingSystemServices::OpenSerialPort(name, baud);
  }
};

using Lines = std::vector<std::string>;

class Dialler : public ::testing::Test {
 protected:
  // Dialog texts are compared with English strings, so the language is fixed before each test.
  void SetUp() override { SetLanguageCode("EN"); }
  BusyPortServices services;
  TScriptedDialogs dialogs;
};

}  // namespace

TEST_F(Dialler, ToneAndPulseDialThenHangUp) {
  struct {
    TDMethod method;
    std::string init;
    Lines log;
  } cases[] = {
      {dmTone, "", {"serial COM2", "serial-write ATDT1234\r\n", "serial-write ATH\r\n"}},
      {dmPulse, "", {"serial COM2", "serial-write ATDP1234\r\n", "serial-write ATH\r\n"}},
      {dmTone, "ATZ", {"serial COM2", "serial-write ATZ\r\n", "serial-write ATDT1234\r\n", "serial-write ATH\r\n"}},
  };
  // The defaults here are port COM2 and number 1234. Tone dials with ATDT and pulse with ATDP.
  for (const auto& c : cases) {
    services.log.clear();
    dialogs.calls.clear();
    // One answer is scripted, and the only message shown is the request to pick up the receiver.
    dialogs.message_answers = {mrOk};
    TTelefon tel;
    tel.DMethod = c.method;
    tel.InitStr = c.init;
    tel.dial();
    EXPECT_EQ(services.log, c.log);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Pick up the receiver");
  }
}

TEST_F(Dialler, APortThatWillNotOpenAsksAbortOrRetryThenReports) {
  // Five failures are more than the opens tried: Retry gives a second attempt, Abort ends it, and
  // the last Ok closes the report, so "serial-busy" is logged twice.
  services.failures = 5;
  dialogs.message_answers = {mrRetry, mrAbort, mrOk};
  TTelefon tel;
  tel.CPort = COM3;
  tel.dial();
  EXPECT_EQ(services.log, (Lines{"serial-busy COM3", "serial-busy COM3"})) << "one retry, then Abort";
  ASSERT_EQ(dialogs.calls.size(), 3u);
  EXPECT_EQ(dialogs.calls[0].text, "Not able to dial number(COM3)");
  EXPECT_EQ(dialogs.calls[1].text, "Not able to dial number(COM3)");
  EXPECT_EQ(dialogs.calls[2].text, "Not able to dial number");
}

TEST_F(Dialler, RetryThatSucceedsDials) {
  services.failures = 1;
  dialogs.message_answers = {mrRetry, mrOk};
  TTelefon tel;
  tel.dial();
  EXPECT_EQ(services.log, (Lines{"serial-busy COM2", "serial COM2", "serial-write ATDT1234\r\n",
                                 "serial-write ATH\r\n"}));
}

TEST_F(Dialler, AWriteFailureReportsAndStops) {
  services.answer = false;  // the port opens (see below) but writes fail
  struct WritesFail : BusyPortServices {
    std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& name, int baud) override {
      // Answer is true only around the open, so the port opens while the writes after it see
      // false; no dial command follows the ATZ write.
      answer = true;
      auto port = BusyPortServices::OpenSerialPort(name, baud);
      answer = false;
      return port;
    }
  } failing;
  dialogs.message_answers = {mrOk};
  TTelefon tel;
  tel.InitStr = "ATZ";
  tel.dial();
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].text, "Not able to dial number");
  EXPECT_EQ(failing.log, (Lines{"serial COM2", "serial-write ATZ\r\n"})) << "nothing after the failed write";
}

TEST_F(Dialler, TwoLinksInARowBothReachTheModem) {
  dialogs.message_answers = {mrOk, mrOk};
  TTelefon tel;
  tel.dial();
  tel.TelNumber = "555";
  // The second dial opens the port again and sends the TelNumber set in between.
  tel.dial();
  EXPECT_EQ(services.log, (Lines{"serial COM2", "serial-write ATDT1234\r\n", "serial-write ATH\r\n", "serial COM2",
                                 "serial-write ATDT555\r\n", "serial-write ATH\r\n"}));
}

TEST_F(Dialler, OnlyDiallingCharactersReachTheModem) {
  dialogs.message_answers = {mrOk};
  TTelefon tel;
  // Traced: CR, LF, A, Z, the semicolon and the plus signs are dropped; digits, T, space, *, #,
  // comma and W are kept, giving "12T 3*#,W".
  tel.TelNumber = "12\r\nATZ;+++ 3*#,W";
  tel.dial();
  ASSERT_GE(services.log.size(), 2u);
  EXPECT_EQ(services.log[1], "serial-write ATDT12T 3*#,W\r\n");
}
