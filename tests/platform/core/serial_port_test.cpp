/*
 * Tests the serial port against a pseudo-terminal, because no real modem is needed.
 * SerialDevicePath turns a port name into a device path. TPosixSerialPort opens the device and
 * writes to it, and the test reads those bytes back from the terminal's master end. The tests also
 * check that a closed port refuses to write and that a second open is refused while the port is
 * held.
 */
#include "platform/core/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// Only COM1 to COM4 map, each to ttyS one lower. Lowercase names, numbers out of range and device
// paths all give "".
TEST(SerialPort, PortNamesMapToTheLinuxDevices) {
  struct {
    const char* name;
    const char* path;
  } cases[] = {{"COM1", "/dev/ttyS0"}, {"COM4", "/dev/ttyS3"}, {"COM0", ""}, {"COM5", ""},
               {"com1", ""},           {"COM12", ""},        {"", ""},         {"/dev/sda", ""}};
  for (const auto& c : cases) EXPECT_EQ(SerialDevicePath(c.name), c.path) << c.name;
}

// A pseudo-terminal stands in for the modem: what the port writes is read
// back from its other end.
class PseudoModem : public ::testing::Test {
 protected:
  void SetUp() override {
    // The terminal's other end can be opened only after grantpt and unlockpt. ptsname names that
    // end for OpenDevice.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    device_ = ptsname(master_);
  }
  void TearDown() override {
    if (master_ >= 0) close(master_);
  }
  std::string ReadBack(size_t n) {
    std::string got;
    char buf[256];
    // The loop stops early when a read returns zero or fails, so the result may be shorter than n.
    while (got.size() < n) {
      ssize_t r = read(master_, buf, sizeof buf);
      if (r <= 0) break;
      got.append(buf, static_cast<size_t>(r));
    }
    return got;
  }
  int master_ = -1;
  std::string device_;
};

TEST_F(PseudoModem, WritesEveryByteAndClosesAgain) {
  TPosixSerialPort port;
  EXPECT_FALSE(port.Write("AT\r\n")) << "a closed port writes nothing";
  ASSERT_TRUE(port.OpenDevice(device_));
  EXPECT_TRUE(port.IsOpen());
  EXPECT_TRUE(port.Write("ATDT1234\r\n"));
  // The terminal turns CR LF into what its line settings say; the digits
  // arrive unchanged.
  EXPECT_NE(ReadBack(8).find("ATDT1234"), std::string::npos);
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.Write("ATH\r\n"));
  // The port is free again for the next caller.
  TPosixSerialPort again;
  EXPECT_TRUE(again.OpenDevice(device_));
}

TEST_F(PseudoModem, ASecondOpenIsRefusedWhileTheFirstHoldsThePort) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may open exclusive terminals";
  TPosixSerialPort first, second;
  ASSERT_TRUE(first.OpenDevice(device_));
  EXPECT_FALSE(second.OpenDevice(device_));
  first.Close();
  EXPECT_TRUE(second.OpenDevice(device_));
}

// /dev/null exists but is not a terminal, and the missing path cannot be opened. Neither one
// leaves the port open.
TEST(SerialPort, WhatIsNotATerminalIsNotOpened) {
  TPosixSerialPort port;
  EXPECT_FALSE(port.OpenDevice("/dev/null"));
  EXPECT_FALSE(port.OpenDevice("/nonexistent/ttyS9"));
  EXPECT_FALSE(port.IsOpen());
}
