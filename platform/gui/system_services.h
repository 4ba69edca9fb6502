// What the programs ask of the operating system besides drawing: opening
// addresses and documents with their associated programs, starting a
// program with an argument vector (never through a shell), playing a sound
// file, installing a font file for this process, opening a help file, and
// talking to a serial port (the modem dialler). Behind one interface so
// tests can use the recording double. Names are the file system's bytes and
// texts Windows-1252 (file_names.h); stored "c:\..." paths are turned into
// Linux paths here.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ISerialPort {
 public:
  virtual ~ISerialPort() = default;
  virtual bool Write(const std::string& bytes) = 0;
  // What arrives within timeout_ms (possibly nothing).
  virtual std::string Read(int timeout_ms) = 0;
};

class ISystemServices {
 public:
  virtual ~ISystemServices() = default;
  // A web or mail address: only what IsOpenableAddress takes
  // (platform/core/web_address.h) reaches the desktop, as the URL written
  // (nothing is guessed from a bare name).
  virtual bool OpenAddress(const std::string& url) = 0;
  // A local file (Linux path or stored "c:\..." path) opened by the
  // desktop's program for its type, as a file:// URL. Refused (false) when
  // the file is something that runs (see IsRunnableFile).
  virtual bool OpenDocument(const std::string& file) = 0;
  // For the programs' own link labels and help pages: an address when the
  // target has one of the three schemes (or begins with "www.", taken as a
  // web address), otherwise a document named by its absolute or stored
  // path; anything else is refused. False when nothing could open it.
  virtual bool ShellOpen(const std::string& target);
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;
  virtual bool PlaySound(const std::string& file, bool loop) = 0;
  virtual void StopSound() = 0;
  virtual bool InstallFont(const std::string& file) = 0;
  virtual bool OpenHelp(const std::string& file, const std::string& topic) = 0;
  // nullptr when the port cannot be opened or another program holds it.
  // Ports are "COM1".."COM9" or device paths of terminals; "COMn" means
  // /dev/ttySn-1. A baud rate of 0 keeps the settings the port has.
  virtual std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& name, int baud) = 0;
};

// Whether a file would run rather than be read when the desktop opens it:
// its exec bit, a program, shared library, script, desktop launcher,
// Windows program or Java archive by its type (content and name).
bool IsRunnableFile(const std::string& linux_path);

// Whether a file is a document a reader opens to look at: not runnable
// (above), and of one of the look-at kinds by its name with that kind's
// signature in its content (platform/documents/look_at_kinds.h). A list of what
// runs will always miss one, so everything else is refused, a name of no
// listed kind included.
bool IsLookAtDocument(const std::string& linux_path);

ISystemServices& SystemServices();
// nullptr restores the real services.
void SetSystemServices(ISystemServices* services);

// Test double: records each request as one line ("open <target>" for
// addresses and documents alike,
// "start <program> <arg>|<arg>", "sound <file>", "stopsound", "font <file>",
// "help <file> <topic>", "serial <name>", "serial-write <bytes>") and answers
// with `answer`. Installs itself for its lifetime.
class TRecordingSystemServices : public ISystemServices {
 public:
  TRecordingSystemServices();
  ~TRecordingSystemServices() override;
  std::vector<std::string> log;
  bool answer = true;
  std::string serial_reply;  // what a serial port's Read returns

  bool ShellOpen(const std::string& target) override;
  bool OpenAddress(const std::string& url) override;
  bool OpenDocument(const std::string& file) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
  bool PlaySound(const std::string& file, bool loop) override;
  void StopSound() override;
  bool InstallFont(const std::string& file) override;
  bool OpenHelp(const std::string& file, const std::string& topic) override;
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& name, int baud) override;
};
