// A serial port written to with plain bytes, behind a small interface so
// that what a program sends to a modem can be recorded in tests.
//
// The ports are named as the programs have always named them, "COM1" to
// "COM4"; on Linux they are the devices /dev/ttyS0 to /dev/ttyS3.
#pragma once

#include <memory>
#include <string>

class ISerialPort {
 public:
  virtual ~ISerialPort() = default;
  // Opens the named port ("COM1".."COM4") for writing, not shared with any
  // other program; false when it cannot be opened.
  virtual bool Open(const std::string& port_name) = 0;
  // Writes every byte; false when the port is not open or a byte could not
  // be written.
  virtual bool Write(const std::string& bytes) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
};

// "COM1".."COM4" -> "/dev/ttyS0".."/dev/ttyS3"; any other name -> "".
std::string SerialDevicePath(const std::string& port_name);

// The real ports, through termios: opened exclusively (TIOCEXCL), keeping the
// serial settings the port already has.
class TPosixSerialPort : public ISerialPort {
 public:
  TPosixSerialPort() = default;
  ~TPosixSerialPort() override;
  TPosixSerialPort(const TPosixSerialPort&) = delete;
  TPosixSerialPort& operator=(const TPosixSerialPort&) = delete;

  bool Open(const std::string& port_name) override;
  bool Write(const std::string& bytes) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }

  // Opens a device by its path (tests use a pseudo-terminal).
  bool OpenDevice(const std::string& path);

 private:
  int fd_ = -1;
};
