/*
 * Maps "COM1".."COM4" to /dev/ttyS devices and writes raw bytes to them. Open resolves the name
 * and passes it to OpenDevice, which claims the device exclusively. Write keeps writing until
 * every byte is out, and Close gives up the claim before closing; the destructor calls Close.
 */
#include "platform/core/serial_port.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

std::string SerialDevicePath(const std::string& port_name) {
  if (port_name.size() == 4 && port_name.compare(0, 3, "COM") == 0 && port_name[3] >= '1' &&
      port_name[3] <= '4')
    return std::string("/dev/ttyS") + char(port_name[3] - 1);
  return "";
}

TPosixSerialPort::~TPosixSerialPort() { Close(); }

bool TPosixSerialPort::Open(const std::string& port_name) {
  const std::string path = SerialDevicePath(port_name);
  return !path.empty() && OpenDevice(path);
}

bool TPosixSerialPort::OpenDevice(const std::string& path) {
  // A port that is already open is closed first, so the object holds at most one device.
  Close();
  // Non-blocking so that a modem line without carrier cannot hang the open;
  // writes block again afterwards.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // A device that is no terminal, or whose exclusive claim is refused, is closed again and
  // reported as not opened.
  if (!::isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    return false;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

bool TPosixSerialPort::Write(const std::string& bytes) {
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    // An interrupted write is retried; a partial write continues from done.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  ::tcdrain(fd_);
  return true;
}

void TPosixSerialPort::Close() {
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}
