/*
 * Drives a modem through an ISerialPort from the system services. dial opens the port, retrying
 * for as long as the reader picks Retry. It then sends the optional init string and an ATD
 * command, each ended with CR LF, and waits on a message box for the reader to pick up. Finally it
 * sends ATH and closes the port. Any failed step shows the not-able-to-dial message and closes the
 * port.
 */
#include "viewer/modem/telefon.h"

#include "platform/gui/dialogs.h"
#include "viewer/languages/lang_strings.h"

namespace {
constexpr int kNotAbleToDial = 107;
constexpr int kPickUpReceiver = 108;
const char* const kCrLf = "\r\n";
}  // namespace

TTelefon::~TTelefon() { closePort(); }

// The enum counts from 0, so COM2 (value 1) gives "COM2".
std::string TTelefon::PortName() const { return "COM" + std::to_string(int(CPort) + 1); }

std::string TTelefon::DiallableNumber(const std::string& number) {
  static const std::string kAllowed = "0123456789*#,TPW!@ ";
  std::string out;
  for (char c : number)
    if (kAllowed.find(c) != std::string::npos) out += c;
  return out;
}

bool TTelefon::openPort() {
  // A port left open is released first, so port_ holds at most one port.
  closePort();
  const std::string name = PortName();
  // A baud rate of 0: the port keeps the serial settings it has.
  while (!(port_ = SystemServices().OpenSerialPort(name, 0))) {
    const std::string text = loadLangString(kNotAbleToDial) + "(" + name + ")";
    if (Dialogs().MessageDlg(text, "", TMsgDlgType::mtWarning, mbAbort | mbRetry) != mrRetry)
      return false;
  }
  return true;
}

bool TTelefon::sendCommand(const std::string& text) {
  return port_ && port_->Write(text);
}

void TTelefon::closePort() {
  port_.reset();
}

void TTelefon::dial() {
  auto fail = [this] {
    Dialogs().MessageDlg(loadLangString(kNotAbleToDial), "", TMsgDlgType::mtError, mbOK);
    closePort();
  };
  if (!openPort()) {
    fail();
    return;
  }
  if (!InitStr.empty() && !sendCommand(InitStr + kCrLf)) {
    fail();
    return;
  }
  std::string command = "ATDP" + DiallableNumber(TelNumber) + kCrLf;
  // Index 3 is the 'P' of "ATDP", so tone dialling sends "ATDT".
  if (DMethod == dmTone) command[3] = 'T';
  if (!sendCommand(command)) {
    fail();
    return;
  }
  Dialogs().MessageDlg(loadLangString(kPickUpReceiver), "", TMsgDlgType::mtInformation, mbOK);
  // The hang-up result is ignored; the port is closed either way.
  sendCommand(std::string("ATH") + kCrLf);
  closePort();
}
