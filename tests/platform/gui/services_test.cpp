// Timers, posted messages, INI files, string tables, cursors, clipboard and
// the dialog and system-service doubles.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <QCoreApplication>
#include <QThread>

#include "platform/core/paths.h"
#include "tests/support/document_bytes.h"
#include "tests/support/temp_dir.h"
#include "platform/core/stream.h"
#include <QCheckBox>
#include <QPushButton>

#include "platform/gui/dialogs.h"
#include "platform/gui/find_dialog.h"
#include "platform/gui/ini_file.h"
#include "platform/gui/messages.h"
#include "platform/gui/screen.h"
#include "platform/gui/system_services.h"
#include "platform/gui/timer.h"

TEST(Timer, FiresEveryIntervalWhileEnabled) {
  // While this clock exists, the timers are driven by its Advance calls rather than by the Qt
  // event loop, so each tick counted here follows only from the simulated milliseconds.
  ManualTimerClock clock;
  TTimer t;
  int ticks = 0;
  t.SetInterval(100);
  t.SetOnTimer([&] { ++ticks; });
  clock.Advance(99);
  EXPECT_EQ(ticks, 0);
  clock.Advance(1);
  EXPECT_EQ(ticks, 1);
  // Time goes from 100 to 450 ms, which gives ticks at 200, 300 and 400: three more, four in all.
  // The 50 ms left over brings no tick.
  clock.Advance(350);
  EXPECT_EQ(ticks, 4);
  t.SetEnabled(false);
  clock.Advance(1000);
  EXPECT_EQ(ticks, 4) << "disabling stops it";
  // The 50 ms left over from before the timer was disabled is not kept. After re-enabling, the
  // first tick comes a full interval later, here at 50 + 50 ms.
  t.SetEnabled(true);
  clock.Advance(50);
  EXPECT_EQ(ticks, 4) << "re-enabling starts the count again";
  clock.Advance(50);
  EXPECT_EQ(ticks, 5);
}

TEST(Timer, IntervalZeroNeverFiresAndOneShotStopsItself) {
  ManualTimerClock clock;
  TTimer zero;
  int zero_ticks = 0;
  // An interval of zero leaves the timer stopped even once a handler is set, so no amount of
  // simulated time makes it fire.
  zero.SetInterval(0);
  zero.SetOnTimer([&] { ++zero_ticks; });
  EXPECT_FALSE(zero.Running());
  clock.Advance(100000);
  EXPECT_EQ(zero_ticks, 0);

  TTimer once;
  int once_ticks = 0;
  once.SetInterval(1000);
  once.SetOnTimer([&] {
    ++once_ticks;
    // The handler turns off its own timer while it is running. Without that, the 5000 ms advanced
    // below would give five ticks at this 1000 ms interval.
    once.SetEnabled(false);
  });
  clock.Advance(5000);
  EXPECT_EQ(once_ticks, 1);
}

TEST(Timer, OutlivingItsManualClockIsSafe) {
  TTimer t;
  t.SetOnTimer([] {});
  {
    ManualTimerClock clock;
    t.SetInterval(10);
    EXPECT_TRUE(t.Running());
  }
  // Once the manual clock is destroyed, the timers it drove stop running, until a new interval
  // starts them again.
  EXPECT_FALSE(t.Running());
  t.SetInterval(20);  // restarts on the Qt clock
  EXPECT_TRUE(t.Running());
}

TEST(Timer, RunsOnTheQtEventLoop) {
  TTimer t;
  int ticks = 0;
  t.SetInterval(10);
  t.SetOnTimer([&] { ++ticks; });
  // Each round lets Qt run events for at most 5 ms and then sleeps 2 ms, for at most 200 rounds. A
  // timer that never fires fails the test instead of hanging it, and the loop ends at the first
  // tick.
  for (int i = 0; i < 200 && ticks == 0; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    usleep(2000);
  }
  EXPECT_GT(ticks, 0);
}

TEST(Timer, HandlerMayDestroyItsOwnTimerOnTheQtLoop) {
  auto t = std::make_unique<TTimer>();
  int ticks = 0;
  t->SetInterval(5);
  t->SetOnTimer([&] {
    ++ticks;
    // Resetting the pointer destroys the TTimer from inside its own callback, while the Qt loop is
    // still delivering that tick.
    t.reset();
  });
  for (int i = 0; i < 200 && ticks == 0; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    usleep(2000);
  }
  // A further pass of the event loop runs whatever was still pending. A second tick, or any use of
  // the destroyed timer, would show up here.
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(t, nullptr);
}

namespace {
// Records each posted private message as its number and its payload. AsPrivateMessage gives null
// for other custom events, and those are ignored. The any_cast assumes that every payload posted
// to it is a std::string.
class Receiver : public QObject {
 public:
  std::vector<std::pair<int, std::string>> got;
  void customEvent(QEvent* e) override {
    if (const TMessage* m = AsPrivateMessage(e)) got.push_back({m->Msg, std::any_cast<std::string>(m->Payload)});
  }
};
}  // namespace

TEST(Messages, PostedMessagesArriveLaterWithTheirPayload) {
  Receiver r;
  PostPrivateMessage(&r, WM_USER + 100, std::string("submit"));
  PostPrivateMessage(&r, WM_USER + 101, std::string("border"));
  // Posting delivers nothing at once. Only ProcessMessages hands the messages over, in the order
  // they were posted.
  EXPECT_TRUE(r.got.empty());
  ProcessMessages();
  ASSERT_EQ(r.got.size(), 2u);
  // WM_USER + 100 is the same number as 0x464, because 0x400 + 0x64 = 0x464.
  EXPECT_EQ(r.got[0], (std::pair<int, std::string>{0x464, "submit"}));
  EXPECT_EQ(r.got[1].second, "border");

  // The receiver is made on the heap so that it can be deleted while its message is still queued.
  auto* gone = new Receiver;
  PostPrivateMessage(gone, WM_USER + 100, std::string("x"));
  delete gone;
  ProcessMessages();  // dropped, nothing touches freed memory
}

TEST(IniFile, RoundTripKeepsOddValuesAndIgnoresCase) {
  TestTempDir dir;
  std::string path = dir.Path() + "/folivane.ini";
  {
    TIniFile ini(path);
    ini.WriteString("Reopen", "File1", "c:\\books\\a;b,c.pub");
    ini.WriteString("ExternalProg", "HTMLEDITOR", "  \"c:\\prog files\\ed.exe\" %1 ; x=y ");
    ini.WriteString("Files", "Filtro", "");
    ini.WriteInteger("Files", "Count", -42);
    ini.WriteBool("Files", "On", true);
    ini.WriteString("Reopen", "File1", "c:\\books\\\xe9t\xe9.pub");  // replaces
  }
  TIniFile ini(path);
  // Section and key names match whatever their case. The high bytes of the value come back byte
  // for byte, and the second write replaced the first.
  EXPECT_EQ(ini.ReadString("REOPEN", "file1", "?"), "c:\\books\\\xe9t\xe9.pub");
  // Semicolons, quotes, an equals sign, and leading and trailing spaces in a value all survive the
  // round trip untouched.
  EXPECT_EQ(ini.ReadString("externalprog", "HtmlEditor", "?"), "  \"c:\\prog files\\ed.exe\" %1 ; x=y ");
  EXPECT_EQ(ini.ReadString("Files", "Filtro", "?"), "");
  EXPECT_EQ(ini.ReadString("Files", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("Files", "Count", 0), -42);
  // A value that is not a number gives the caller's default, 7, instead of failing.
  EXPECT_EQ(ini.ReadInteger("Reopen", "File1", 7), 7);
  EXPECT_TRUE(ini.ReadBool("Files", "On", false));
  TStringList keys;
  ini.ReadSection("files", keys);
  // Keys come back in the order they were written and with their written case, each one followed
  // by CRLF.
  EXPECT_EQ(keys.Text(), "Filtro\r\nCount\r\nOn\r\n");
  ini.DeleteKey("Files", "COUNT");
  ini.EraseSection("reopen");
  // The key and the section are deleted under names in another case. A new object reading the file
  // no longer finds them, so the changes reached the file.
  TIniFile again(path);
  EXPECT_FALSE(again.ValueExists("Files", "Count"));
  EXPECT_FALSE(again.SectionExists("Reopen"));
  EXPECT_TRUE(again.SectionExists("ExternalProg"));
  // A key holding '=' is refused with an exception, since reading it back would split the line at
  // that sign.
  EXPECT_THROW(again.WriteString("Files", "a=b", "x"), EIniFileException);
}

TEST(IniFile, ReadsHandWrittenFilesWithCommentsAndKeepsThem) {
  TestTempDir dir;
  std::string path = dir.Path() + "/x.ini";
  // The file mixes LF and CRLF line ends and holds comment lines and a line with no '='.
  TMemoryStream("; top comment\n[Sec]\n key = value with = sign\r\n;note\nnoequals\n").SaveToFile(path);
  TIniFile ini(path);
  // The key is trimmed and only the first '=' splits the line. The value keeps the space that
  // follows the sign and its own later '='.
  EXPECT_EQ(ini.ReadString("sec", "KEY", "?"), " value with = sign");
  ini.WriteString("Sec", "new", "1");
  TMemoryStream m;
  m.LoadFromFile(path);
  // Rewriting keeps the comments and the stray line and turns every line end into CRLF. It writes
  // the key without its spaces and adds the new key at the end of its section.
  EXPECT_EQ(m.ToString(), "; top comment\r\n[Sec]\r\nkey= value with = sign\r\n;note\r\nnoequals\r\nnew=1\r\n");
}

TEST(Screen, BusyCursorRestoresAndSlotOneIsTheHand) {
  EXPECT_EQ(CursorFor(1).shape(), Qt::PointingHandCursor);
  EXPECT_EQ(CursorFor(crVSplit).shape(), Qt::SplitVCursor);
  SetScreenCursor(crDefault);
  {
    TBusyCursor busy;
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    {
      // A nested busy cursor leaves the hourglass in place when it ends. Only the outermost one
      // puts back the cursor from before.
      TBusyCursor nested;
    }
    EXPECT_EQ(ScreenCursor(), crHourGlass);
  }
  EXPECT_EQ(ScreenCursor(), crDefault);
  // Clipboard text with bytes that are not UTF-8 comes back byte for byte.
  SetClipboardText("caf\xe9 \x80");
  EXPECT_EQ(ClipboardText(), "caf\xe9 \x80");
}

TEST(Dialogs, ScriptedDoubleAnswersAndRecords) {
  // While the double exists, Dialogs() answers from it and records each call: the five checked
  // below are two messages, open, save and find.
  TScriptedDialogs d;
  d.message_answers = {mrYes};
  d.file_answers = {"/tmp/a.htz", ""};
  EXPECT_EQ(Dialogs().MessageDlg("Sure?", "", TMsgDlgType::mtConfirmation, mbYes | mbNo), mrYes);
  // With the scripted answers used up, a message dialog answers mrCancel.
  EXPECT_EQ(Dialogs().MessageDlg("Again?", "", TMsgDlgType::mtConfirmation, mbYes | mbNo), mrCancel);
  TFileDialogOptions o;
  EXPECT_TRUE(Dialogs().OpenFile(o));
  EXPECT_EQ(o.FileName, "/tmp/a.htz");
  // An empty scripted file name counts as a cancelled dialog.
  EXPECT_FALSE(Dialogs().SaveFile(o));
  std::string found;
  Dialogs().ShowFind({"word", frDown}, [&](const TFindOptions& f) { found = f.FindText; });
  // find_handler is the callback given to ShowFind, so calling it stands for the user pressing
  // Find.
  d.find_handler({"next", frDown | frMatchCase});
  EXPECT_EQ(found, "next");
  ASSERT_EQ(d.calls.size(), 5u);
  EXPECT_EQ(d.calls[4].kind, "find");
  // Each name|pattern pair becomes one Qt filter, the pairs joined by ";;". Parentheses in a name
  // become brackets and ';' between patterns becomes a space, so "Publications (*.htz)" gives
  // "Publications [*.htz] (*.htz)".
  EXPECT_EQ(QtFilterFromFramework("Publications (*.htz)|*.htz|All|*.*;*.x"),
            "Publications [*.htz] (*.htz);;All (*.* *.x)");
}

TEST(SystemServices, RecordingDoubleKeepsArgumentVectors) {
  TRecordingSystemServices s;
  // Arguments holding spaces and shell characters stay separate elements. The log joins them with
  // '|', so a space inside an argument stays visible.
  EXPECT_TRUE(SystemServices().StartProgram("c:\\prog\\fvviewer.exe", {"a b.htz", "; rm -rf"}));
  SystemServices().ShellOpen("http://example.invalid/");
  auto port = SystemServices().OpenSerialPort("COM2", 9600);
  ASSERT_TRUE(port);
  port->Write("ATDP123\r");
  EXPECT_EQ(s.log, (std::vector<std::string>{"start c:\\prog\\fvviewer.exe a b.htz|; rm -rf",
                                             "open http://example.invalid/", "serial COM2",
                                             "serial-write ATDP123\r"}));
}

// A pseudo-terminal stands in for a modem: what the real port writes is
// read back from its other end, and the port is free again once let go.
TEST(SystemServices, SerialPortsAreTerminalsHeldByOneCallerAtATime) {
  // The master end of a pseudo-terminal. grantpt and unlockpt have to succeed before the slave
  // path from ptsname can be opened as the port.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string device = ptsname(master);
  {
    auto port = SystemServices().OpenSerialPort(device, 0);
    ASSERT_TRUE(port);
    EXPECT_TRUE(port->Write("ATDT1234\r\n"));
    std::string got;
    char buf[64];
    // The written text may arrive in several reads, so reading goes on until "1234" shows up or
    // the master reports an end or an error.
    while (got.find("1234") == std::string::npos) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    EXPECT_NE(got.find("ATDT1234"), std::string::npos);
    // The superuser may open an exclusive terminal all the same.
    if (geteuid() != 0) {
      // While the first port is held, a second open of the same terminal fails.
      EXPECT_FALSE(SystemServices().OpenSerialPort(device, 0));
    }
  }
  // Letting go of the first port at the end of the scope frees the terminal for the next caller.
  EXPECT_TRUE(SystemServices().OpenSerialPort(device, 0));
  EXPECT_FALSE(SystemServices().OpenSerialPort("/dev/null", 0)) << "not a terminal";
  EXPECT_FALSE(SystemServices().OpenSerialPort("/nonexistent/ttyS9", 0));
  close(master);
}

TEST(Dialogs, FindDialogRaisesOnFindWithItsOptions) {
  TFindDialog dialog;
  std::vector<TFindOptions> found;
  dialog.OnFind = [&](const TFindOptions& o) { found.push_back(o); };
  // The controls are found by object name. Renaming "FindNext", "WholeWord" or "Direction" in the
  // dialog breaks these tests.
  auto* next = dialog.findChild<QPushButton*>("FindNext");
  ASSERT_NE(next, nullptr);
  // Find Next stays disabled while the search text is empty.
  EXPECT_FALSE(next->isEnabled()) << "nothing to find yet";
  dialog.SetOptions({"caf\xe9", frMatchCase});
  EXPECT_TRUE(next->isEnabled());
  next->click();
  // Ticking the box adds frWholeWord to the options given with the next OnFind.
  dialog.findChild<QCheckBox*>("WholeWord")->setChecked(true);
  next->click();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].FindText, "caf\xe9");
  EXPECT_EQ(found[0].Options, unsigned(frMatchCase)) << "searching up";
  EXPECT_EQ(found[1].Options, unsigned(frMatchCase | frWholeWord));
}

// A document reaches the desktop only when it is of a kind a reader opens
// to look at, by its name and by its content: everything the desktop might
// hand to a program that runs it (a Windows compatibility layer, a Java
// launcher, an interpreter) is refused, named kinds and unknown ones alike.
TEST(SystemServices, OnlyDocumentsForLookingAtAreOpened) {
  TestTempDir dir("fvlookat");
  auto file = [&](const std::string& name, const std::string& bytes) {
    std::string path = dir.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  // The letter.doc case is opened while macros.xla and patch.msp are refused. So among compound
  // files, the name decides.
  const std::string ole = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0');
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29);
  const std::string wav = std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24) + std::string(20, '\0');
  struct Case {
    std::string name, bytes;
    bool opened;
  } cases[] = {
      {"notes.txt", "plain words\n", true},
      {"picture.png", png, true},
      {"report.pdf", "%PDF-1.4\n%\xe2\xe3\n1 0 obj\n<<>>\nendobj\n", true},
      {"letter.doc", document_bytes::CompoundFile("WordDocument"), true},
      {"table.csv", "a,b\n1,2\n", true},
      {"song.wav", wav, true},
      // A page is shown by the viewer itself, never handed to a browser.
      {"page.htm", "<p>page</p>", false},
      // Named kinds whose programs run what they hold, and a Java archive
      // under a document's name.
      {"pic.eps", "%!PS-Adobe-3.0 EPSF-3.0\n", false},
      {"tool.docx", "PK\3\4\x14\0\0\0\0\0META-INF/MANIFEST.MF", false},
      {"macros.xla", ole, false},
      // Documents that run with the right program installed.
      {"app.hta", "<html><hta:application id=x><script>new ActiveXObject('WScript.Shell')</script>", false},
      {"run.vbe", "#@~^AAAAAA==", false},
      {"job.wsf", "<job><script language=\"JScript\">WScript.Echo(1)</script></job>", false},
      {"run.jse", "#@~^AAAAAA==", false},
      {"patch.msp", ole, false},
      {"keys.reg", "Windows Registry Editor Version 5.00\r\n", false},
      {"panel.cpl", std::string(64, '\0'), false},
      {"start.jnlp", "<?xml version=\"1.0\"?><jnlp codebase=\".\"></jnlp>", false},
      {"link.url", "[InternetShortcut]\r\nURL=file:///bin/sh\r\n", false},
      {"code.pyc", std::string("\x55\x0d\x0d\x0a", 4) + std::string(12, '\0'), false},
      // Kinds that are no document to look at, a name of no kind, and a
      // name that does not tell the truth about the content.
      {"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>x</script></svg>", false},
      {"macro.docm", "PK\3\4", false},
      {"readme", "plain words\n", false},
      {"notes.xyz", "plain words\n", false},
      {"report.txt", "<?xml version=\"1.0\"?><jnlp codebase=\".\"></jnlp>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLookAtDocument(file(c.name, c.bytes)), c.opened) << c.name;
  // A path with no file behind it is never taken for a document.
  EXPECT_FALSE(IsLookAtDocument(dir.Path() + "/missing.txt"));
}

// The options may take the whole-word box and the direction away; a dialog
// used again with other options shows them again.
TEST(Dialogs, FindDialogHidesAndDisablesWhatItIsTold) {
  TFindDialog dialog;
  auto* whole_word = dialog.findChild<QCheckBox*>("WholeWord");
  auto* direction = dialog.findChild<QWidget*>("Direction");
  ASSERT_TRUE(whole_word && direction);
  struct Case {
    unsigned options;
    bool word_shown, word_enabled, direction_shown, direction_enabled;
  } cases[] = {
      {frDown | frHideWholeWord | frHideUpDown | frDisableWholeWord | frDisableUpDown, false, false, false, false},
      {frDown | frDisableUpDown, true, true, true, false},
      {frDown | frHideWholeWord, false, true, true, true},
      {frDown, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // The same dialog is used for every case, so each SetOptions sets visibility and enabled state
    // anew. Hiding and disabling are separate: the third case hides the box but leaves it enabled.
    dialog.SetOptions({"word", c.options});
    EXPECT_EQ(!whole_word->isHidden(), c.word_shown);
    EXPECT_EQ(whole_word->isEnabled(), c.word_enabled);
    EXPECT_EQ(!direction->isHidden(), c.direction_shown);
    EXPECT_EQ(direction->isEnabled(), c.direction_enabled);
  }
}

// A program started by the real services gets each argument as the
// characters it stands for: a file name as the file system holds it
// (UTF-8), a text of a page (Windows-1252) in the system's encoding.
TEST(SystemServices, StartedProgramsGetTheNamesTheyAreGiven) {
  TestTempDir dir("fvstart");
  const std::string out = dir.Path() + "/args";
  const std::string name = dir.Path() + "/livre_\xc3\xa9t\xc3\xa9 \xd0\xba\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0.htz";
  // The shell script gets out as $0, the file name as $1 and the page text as $2, and printf
  // writes $1 and $2 to out with a '|' between them.
  ASSERT_TRUE(SystemServices().StartProgram(
      "/bin/sh", {"-c", "printf '%s|%s' \"$1\" \"$2\" > \"$0\"", out, name, "caf\xe9"}));
  std::string got;
  // The program runs on its own, so the file is read again every 10 ms, up to 500 times, until the
  // '|' appears.
  for (int i = 0; i < 500 && got.find('|') == std::string::npos; ++i) {
    QThread::msleep(10);
    std::ifstream f(out, std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(f), {});
  }
  // The UTF-8 name arrives unchanged, while the page text's single byte 0xE9 arrives as the two
  // bytes 0xC3 0xA9.
  EXPECT_EQ(got, name + "|caf\xc3\xa9");
}

// What the desktop may be handed: a file that would run is never a
// document, and only the three address schemes are addresses. The real
// services refuse these without reaching the desktop.
TEST(SystemServices, DocumentsThatWouldRunAndAddressesThatAreNot) {
  TestTempDir dir("fvdocs");
  auto file = [&](const std::string& name, const std::string& bytes, bool exec = false) {
    std::string path = dir.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    // An executable file gets owner read, write and execute. Any other gets only read and write,
    // so the execute bit alone marks the cases below.
    std::filesystem::permissions(path, exec ? std::filesystem::perms::owner_all
                                            : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return path;
  };
  // A copy of the bytes of /bin/true gives a real executable, later written under a .doc name.
  std::ifstream elf("/bin/true", std::ios::binary);
  std::string elf_bytes((std::istreambuf_iterator<char>(elf)), {});
  struct Case {
    std::string path;
    bool runnable;
  } cases[] = {
      {file("notes.txt", "plain words\n"), false},
      {file("page.htm", "<p>page</p>"), false},
      {file("ran.txt", "plain words\n", true), true},
      {file("launcher.desktop", "[Desktop Entry]\nType=Application\nExec=touch x\n"), true},
      {file("script.txt", "#!/bin/sh\ntouch x\n"), true},
      {file("setup.dat", std::string("MZ\x90\0", 4) + std::string(60, '\0')), true},
      {file("report.doc", elf_bytes), true},
      {file("tool.jar", "PK\3\4"), true},
      {file("run.sh", "echo\n"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRunnableFile(c.path), c.runnable) << c.path;
  EXPECT_TRUE(IsRunnableFile(dir.Path() + "/missing.txt")) << "what cannot be looked at is not handed on";

  // From here the real services are used, not a recording double.
  ISystemServices& real = SystemServices();
  EXPECT_FALSE(real.OpenAddress("report.doc"));
  // Only the accepted address schemes pass, and a file address is refused.
  EXPECT_FALSE(real.OpenAddress("file:///etc/passwd"));
  EXPECT_FALSE(real.ShellOpen("report.doc")) << "a bare name is not guessed into an address";
  // A desktop launcher and an executable text file are both refused as documents, though each was
  // written with no execute bit or with plain words respectively.
  EXPECT_FALSE(real.OpenDocument(dir.Path() + "/launcher.desktop"));
  EXPECT_FALSE(real.OpenDocument(dir.Path() + "/ran.txt"));
  // A relative name is refused, whatever the working directory holds.
  EXPECT_FALSE(real.OpenDocument("notes.txt")) << "only an absolute path";
  EXPECT_FALSE(real.OpenHelp(dir.Path() + "/notes.txt", "contents")) << "no help engine for .hlp files";
}
