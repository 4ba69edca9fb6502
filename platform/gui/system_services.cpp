/*
 * Implements the operating-system services on Linux with Qt and POSIX calls, plus a recording
 * double for tests. SystemServices hands out whichever object SetSystemServices last installed, or
 * else a real one built on first use. TRecordingSystemServices installs itself on construction.
 * Opening a document goes through IsRunnableFile, which treats a file as runnable by its exec
 * bits, extension, leading bytes or MIME type, and also when it cannot be statted. Serial ports
 * are opened non-blocking and held exclusively, and their reads keep gathering bytes until the
 * line falls quiet.
 */
#include "platform/gui/system_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cstdio>
#include <unistd.h>

#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

#include "platform/documents/look_at_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/core/web_address.h"
#include "platform/gui/ansi.h"
#include "platform/gui/file_names.h"

#ifdef FV_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

namespace {

// A stored Windows path becomes the Linux file it names; addresses with a
// scheme are left alone.
QString LocalName(const std::string& name) {
  // A ':' as second character marks a drive path such as "c:\x", which NativePath turns into a
  // Linux path first. Everything else goes straight to ShownName.
  if (name.size() > 2 && name[1] == ':') return ShownName(NativePath(name));
  return ShownName(name);
}

class PosixSerialPort : public ISerialPort {
 public:
  explicit PosixSerialPort(int fd) : fd_(fd) {}
  // Releases the exclusive hold taken in OpenSerialPort, then closes the descriptor, which this
  // object owns.
  ~PosixSerialPort() override {
    ioctl(fd_, TIOCNXCL);
    close(fd_);
  }
  bool Write(const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
      // The descriptor is non-blocking, so a full output buffer gives EAGAIN: the loop waits up to
      // a second for room and retries. A second with no room, or any other error, returns false,
      // and part of the bytes may already have gone out.
      if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) {
          pollfd p{fd_, POLLOUT, 0};
          if (poll(&p, 1, 1000) <= 0) return false;
          continue;
        }
        return false;
      }
      done += static_cast<size_t>(n);
    }
    return true;
  }
  std::string Read(int timeout_ms) override {
    std::string out;
    pollfd p{fd_, POLLIN, 0};
    // The first wait uses the caller's timeout; after each arrival the wait drops to 50 ms, so a
    // reply is collected until the line is quiet that long. A read of 0 or an error ends the loop,
    // returning what was gathered.
    while (poll(&p, 1, timeout_ms) > 0) {
      char buf[256];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
      timeout_ms = 50;  // gather what follows closely
    }
    return out;
  }

 private:
  int fd_;
};

// Rates not listed, 9600 among them, give B9600.
speed_t BaudConstant(int baud) {
  switch (baud) {
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

class RealSystemServices : public ISystemServices {
 public:
  bool OpenAddress(const std::string& target) override {
    // Only what IsOpenableAddress accepts reaches QUrl; a URL that QUrl still finds invalid gives
    // false.
    std::string t = Trim(target);
    if (!IsOpenableAddress(t)) return false;
    QUrl url(AnsiToQStringWhole(t), QUrl::TolerantMode);
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
  }
  bool OpenDocument(const std::string& file) override {
    std::string t = Trim(file);
    if (t.empty()) return false;
    QString path = LocalName(t);
    if (!path.startsWith('/')) return false;  // only a path we resolved ourselves
    std::string native = QFile::encodeName(path).toStdString();
    struct stat st {};
    // The stat uses the file system's bytes from encodeName. A missing file, one that is not
    // regular, or one IsRunnableFile flags is refused before the desktop sees it.
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || IsRunnableFile(native)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  }
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override {
    QStringList list;
    // An argument is a name (a file to open, as the file system holds it)
    // or a text of a page: each reaches the program as the characters it
    // stands for.
    for (const std::string& a : args) list << ShownName(a);
    // startDetached runs the program directly with the argument list, without a shell, and does
    // not wait for it.
    return QProcess::startDetached(LocalName(program), list);
  }
  bool PlaySound(const std::string& file, bool loop) override {
#ifdef FV_HAVE_MULTIMEDIA
    // One effect is created on first use and reused, so a new sound stops the one playing. With
    // loop it repeats until StopSound or the next PlaySound.
    if (!sound_) sound_ = std::make_unique<QSoundEffect>();
    sound_->stop();
    sound_->setSource(QUrl::fromLocalFile(LocalName(file)));
    sound_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    sound_->play();
    return true;
#else
    (void)file;
    (void)loop;
    return false;
#endif
  }
  void StopSound() override {
#ifdef FV_HAVE_MULTIMEDIA
    if (sound_) sound_->stop();
#endif
  }
  bool InstallFont(const std::string& file) override {
    // -1 is Qt's failure value. The font is added for this process only.
    return QFontDatabase::addApplicationFont(LocalName(file)) != -1;
  }
  // There is no engine here for the help files publications name (".hlp"):
  // the caller tells the reader they cannot be opened.
  bool OpenHelp(const std::string&, const std::string&) override { return false; }
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& name, int baud) override {
    std::string path = name;
    // COM1..COM9 become /dev/ttyS0../dev/ttyS8; for example "com3" gives /dev/ttyS2, since the
    // prefix is compared upper-cased. Any other name is used as a device path unchanged.
    if (name.size() == 4 && UpperCase(name.substr(0, 3)) == "COM" && name[3] >= '1' && name[3] <= '9')
      path = "/dev/ttyS" + std::to_string(name[3] - '1');
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK is why Write and
    // Read wait through poll.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // Only a terminal, and only while no other program holds it: the port
    // is not shared.
    if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0) {
      close(fd);
      return nullptr;
    }
    termios tio{};
    // A baud of 0, or settings that cannot be read, leave the port as it is. Otherwise it goes to
    // raw mode, with the same speed both ways and CLOCAL so modem control lines are ignored.
    if (baud > 0 && tcgetattr(fd, &tio) == 0) {
      cfmakeraw(&tio);
      cfsetispeed(&tio, BaudConstant(baud));
      cfsetospeed(&tio, BaudConstant(baud));
      tio.c_cflag |= CLOCAL | CREAD;
      tcsetattr(fd, TCSANOW, &tio);
    }
    return std::make_unique<PosixSerialPort>(fd);
  }

 private:
#ifdef FV_HAVE_MULTIMEDIA
  std::unique_ptr<QSoundEffect> sound_;
#endif
};

// Not owned; null means the real services are used.
ISystemServices* g_services = nullptr;

class RecordingPort : public ISerialPort {
 public:
  // Reads its owner's answer and serial_reply at each call, so a test may change them after
  // opening the port; the port must not outlive the owner.
  RecordingPort(TRecordingSystemServices* owner) : owner_(owner) {}
  bool Write(const std::string& bytes) override {
    owner_->log.push_back("serial-write " + bytes);
    return owner_->answer;
  }
  std::string Read(int) override { return owner_->serial_reply; }

 private:
  TRecordingSystemServices* owner_;
};

}  // namespace

bool ISystemServices::ShellOpen(const std::string& target) {
  std::string t = Trim(target);
  if (IsOpenableAddress(t)) return OpenAddress(t);
  if (LowerCase(t).rfind("www.", 0) == 0 && t.size() > 4) return OpenAddress("http://" + t);
  if (!t.empty() && (t[0] == '/' || (t.size() > 2 && t[1] == ':' && t[2] == '\\'))) return OpenDocument(t);
  return false;
}

bool IsRunnableFile(const std::string& linux_path) {
  struct stat st {};
  if (::stat(linux_path.c_str(), &st) != 0) return true;  // unknown: not handed on
  // An exec bit for owner, group or others is enough.
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
  // By extension first: the desktop goes by it too.
  static const char* const kExtensions[] = {".desktop", ".sh",  ".bash", ".csh", ".exe", ".com", ".bat", ".cmd",
                                            ".pif",     ".scr", ".msi",  ".jar", ".py",  ".pl",  ".rb",  ".run",
                                            ".bin",     ".appimage", ".so", ".vbs", ".js", ".lnk", ".ps1"};
  // Compared lower-cased, so ".SH" matches ".sh".
  std::string ext = LowerCase(ExtractFileExt(linux_path));
  for (const char* e : kExtensions)
    if (ext == e) return true;
  // Then by content: an ELF or Windows program, or a script's "#!".
  char head[4] = {};
  // A file that cannot be opened skips the content test and goes on to the MIME test. "MZ" and
  // "#!" need two bytes read, the ELF mark all four.
  if (FILE* f = std::fopen(linux_path.c_str(), "rb")) {
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n >= 2 && ((head[0] == 'M' && head[1] == 'Z') || (head[0] == '#' && head[1] == '!'))) return true;
    if (n == 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') return true;
  }
  // Last comes the MIME type from name and content; inherits also catches subtypes of each listed
  // type.
  QMimeDatabase db;
  QMimeType type = db.mimeTypeForFile(QFile::decodeName(linux_path.c_str()));
  static const char* const kRunnable[] = {
      "application/x-executable", "application/x-sharedlib", "application/x-pie-executable",
      "application/x-shellscript", "application/x-desktop", "application/x-ms-dos-executable",
      "application/x-msdownload", "application/x-msi", "application/java-archive", "application/x-java-archive",
      "text/x-python", "text/x-python3", "application/x-perl", "text/x-perl", "application/x-ruby",
      "application/x-executable-script", "application/vnd.microsoft.portable-executable"};
  for (const char* r : kRunnable)
    if (type.inherits(QString::fromLatin1(r))) return true;
  return false;
}

bool IsLookAtDocument(const std::string& linux_path) {
  // IsRunnableFile runs first, so a runnable file is refused whatever its kind.
  return !IsRunnableFile(linux_path) && IsLookAtFile(linux_path);
}

ISystemServices& SystemServices() {
  static RealSystemServices real;
  // An installed double takes precedence; the real services live until the process ends.
  return g_services ? *g_services : real;
}

void SetSystemServices(ISystemServices* services) { g_services = services; }

// The destructor resets only while this double is still the installed one, so a double installed
// later stays in place.
TRecordingSystemServices::TRecordingSystemServices() { SetSystemServices(this); }
TRecordingSystemServices::~TRecordingSystemServices() {
  if (g_services == this) SetSystemServices(nullptr);
}

// Logs the target as given, without the address or document dispatch of the base version.
bool TRecordingSystemServices::ShellOpen(const std::string& target) {
  log.push_back("open " + target);
  return answer;
}

bool TRecordingSystemServices::OpenAddress(const std::string& url) {
  log.push_back("open " + url);
  return answer;
}

bool TRecordingSystemServices::OpenDocument(const std::string& file) {
  log.push_back("open " + file);
  return answer;
}

bool TRecordingSystemServices::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  std::string line = "start " + program;
  // Arguments follow one blank and are joined by "|": ("p", {"a","b"}) logs "start p a|b".
  for (size_t i = 0; i < args.size(); ++i) line += (i == 0 ? " " : "|") + args[i];
  log.push_back(line);
  return answer;
}

bool TRecordingSystemServices::PlaySound(const std::string& file, bool) {
  log.push_back("sound " + file);
  return answer;
}

void TRecordingSystemServices::StopSound() { log.push_back("stopsound"); }

bool TRecordingSystemServices::InstallFont(const std::string& file) {
  log.push_back("font " + file);
  return answer;
}

bool TRecordingSystemServices::OpenHelp(const std::string& file, const std::string& topic) {
  log.push_back("help " + file + " " + topic);
  return answer;
}

// The baud rate is ignored. With answer false no port is given, as when a real port cannot be
// opened.
std::unique_ptr<ISerialPort> TRecordingSystemServices::OpenSerialPort(const std::string& name, int) {
  log.push_back("serial " + name);
  if (!answer) return nullptr;
  return std::make_unique<RecordingPort>(this);
}
