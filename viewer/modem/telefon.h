// Dials a telephone number through a modem on a serial port with plain AT
// commands, so that the reader can pick up the receiver and talk. The link
// dispatcher makes one for a telephone link, sets the port and the number,
// calls dial and lets it go. The modem's answers are not read.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/system_services.h"

enum TCPort { COM1, COM2, COM3, COM4 };
enum TDMethod { dmTone, dmPulse };

class TTelefon {
 public:
  // Ports are opened through the system services (tests install the
  // recording double).
  TTelefon() = default;
  ~TTelefon();
  TTelefon(const TTelefon&) = delete;
  TTelefon& operator=(const TTelefon&) = delete;

  TCPort CPort = COM2;
  std::string InitStr;
  TDMethod DMethod = dmTone;
  std::string TelNumber = "1234";

  // Opens the port, asking Abort/Retry while it cannot be opened.
  bool openPort();
  bool sendCommand(const std::string& text);
  void closePort();
  // Sends the init string and the dial command, asks the reader to pick up
  // the receiver, then hangs up and frees the port. Failures are shown.
  void dial();

  // "COM1".."COM4" for the port set.
  std::string PortName() const;
  // The number as it reaches the modem: only digits, "*#,TPW!@" and blanks
  // (a number from a publication must not smuggle other commands in).
  static std::string DiallableNumber(const std::string& number);

 private:
  std::unique_ptr<ISerialPort> port_;  // null while closed
};
