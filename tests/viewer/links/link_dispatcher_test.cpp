// The link dispatcher's pure parts (link preparation, status text, zoom
// page, pop-up placement, telephone links) and its questions, on a host
// double that records what the dispatcher asked of the window.
#include "viewer/links/link_dispatcher.h"

#include <gtest/gtest.h>

#include "platform/gui/dialogs.h"
#include "platform/gui/system_services.h"
#include "viewer/languages/lang_strings.h"

namespace {

// Slashes become backslashes, "%20" becomes a space and outer blanks go; names with "/" are
// lower-cased; programs, videos and sounds split off their parameters at the first space or "?";
// the extension comes back upper-cased.
TEST(PrepareLink, NameParametersAndExtension) {
  struct Case {
    std::string url, name, parameters, extension;
  } cases[] = {
      {"Setup.EXE /s", "setup.exe", "/s", ".EXE"},
      {"tool.exe cgi=out.txt a=1", "tool.exe", "cgi=out.txt a=1", ".EXE"},
      {"prog.bat?x=1", "prog.bat", "x=1", ".BAT"},
      {"video/intro.avi 640 480 close", "video\\intro.avi", "640 480 close", ".AVI"},
      // Only programs, videos and sounds take parameters.
      {"my page.htm", "my page.htm", "", ".HTM"},
      {"sub/Page.HTML#top", "sub\\page.html#top", "", ".HTML"},
      {"report.doc#p2", "report.doc#p2", "", ".DOC#"},
      {"file:///x/a.txt", "x\\a.txt", "", ".TXT"},
      {"  notes%20one.txt ", "notes one.txt", "", ".TXT"},
      {"noext", "noext", "", ""},
  };
  for (const Case& c : cases) {
    TPreparedLink l = PrepareLink(c.url);
    EXPECT_EQ(l.Name, c.name) << c.url;
    EXPECT_EQ(l.Parameters, c.parameters) << c.url;
    EXPECT_EQ(l.Extension, c.extension) << c.url;
  }
  // A 404-character link gives a name cut to 255 characters.
  EXPECT_EQ(PrepareLink(std::string(400, 'a') + ".htm").Name.size(), 255u);
}

TEST(LinkDispatch, ExternalLinksAndCoveredText) {
  // A scheme counts as external only when it is not "file:" (in any case) and is not a drive
  // letter or a ":" inside an anchor.
  EXPECT_TRUE(IsExternalLink("http://a"));
  EXPECT_TRUE(IsExternalLink("news:x"));
  EXPECT_FALSE(IsExternalLink("c:\\x.htm"));  // a drive is no scheme
  EXPECT_FALSE(IsExternalLink("file:///c|/x.htm"));
  EXPECT_FALSE(IsExternalLink("page.htm"));
  EXPECT_FALSE(IsExternalLink("options.html#:set"));  // an anchor with ":" is no scheme
  EXPECT_FALSE(IsExternalLink("FILE:///c|/x.htm"));
  struct Case {
    std::string url, text;
  } cases[] = {{"sub/page.htm", "page"},          {"page.htm#top", "top"},
               {"setup.exe /s", "setup"},         {"a/b/c", "c"},
               {"x.htm#*", "x"},                  {"Notes/Tip.POP", "tip"}};
  // (A name with "/" is lower-cased by the file-URL rule.)
  for (const Case& c : cases) EXPECT_EQ(CoveredLinkText(c.url), c.text) << c.url;
}

TEST(LinkDispatch, ZoomPageEscapesTheName) {
  // The double quote, "<" and "&" are escaped, ">" is left as it is, so a name cannot leave the
  // SRC attribute.
  EXPECT_EQ(ZoomPage("sun.gif"), "<center><IMG SRC=\"sun.gif\"></center>");
  EXPECT_EQ(ZoomPage("a\" onload=\"x<b>&.gif"),
            "<center><IMG SRC=\"a&quot; onload=&quot;x&lt;b>&amp;.gif\"></center>");
}

TEST(LinkDispatch, PopupPlacement) {
  // Room enough: 10 left of the mouse, the toolbar's 25 taken off.
  EXPECT_EQ(PlacePopup(100, 100, 56, 30, true, 800, 600).X, 90);
  EXPECT_EQ(PlacePopup(100, 100, 56, 30, true, 800, 600).Y, 75);
  EXPECT_EQ(PlacePopup(100, 100, 56, 30, false, 800, 600).Y, 100);
  // Near the right edge it keeps 9 pixels off; near the bottom it goes up 90.
  EXPECT_EQ(PlacePopup(790, 100, 176, 30, false, 800, 600).X, 800 - 176 - 9);
  EXPECT_EQ(PlacePopup(100, 590, 56, 30, false, 800, 600).Y, 500);
}

TEST(LinkDispatch, TelephoneLinks) {
  // The last digit before ".tel" is the port and the digits before it the number: "55501232" gives
  // 5550123 on port 2.
  std::string number;
  int port = -1;
  ASSERT_TRUE(ParseTelephoneLink("55501232.tel", number, port));
  EXPECT_EQ(number, "5550123");
  EXPECT_EQ(port, 2);
  ASSERT_TRUE(ParseTelephoneLink("12349.tel", number, port));
  EXPECT_EQ(port, 0);  // not 1..4: the dialler's default port
  // A non-digit in the number or nothing before ".tel" is refused.
  EXPECT_FALSE(ParseTelephoneLink("5550123x.tel", number, port));
  EXPECT_FALSE(ParseTelephoneLink(".tel", number, port));
}

// Records what the dispatcher asks of the window.
class FakeHost : public ILinkHost {
 public:
  TUntrustedPublication pub;
  TPublicationOptions options;
  std::vector<std::string> calls;
  TUntrustedPublication& Publication() override { return pub; }
  const TPublicationOptions& Options() const override { return options; }
  std::string CurrentDir() const override { return ""; }
  void EmptyImageCache() override { calls.push_back("cache"); }
  void ShowStatus(const std::string& t) override { calls.push_back("status " + t); }
  void HidePopup() override {}
  void ShowPopup(const std::string& t, int w) override { calls.push_back("popup " + t + " " + std::to_string(w)); }
  void ZoomPicture(const std::string& p, bool fit) override { calls.push_back("zoom " + p + (fit ? " fit" : "")); }
  void PlaySound(const std::string& t) override { calls.push_back("sound " + t); }
  // Recorded under this word; the tables below expect "ssonido" as the last call when a click
  // falls through.
  void StopSoundUnlessPersistent() override { calls.push_back("ssonido"); }
  void OpenPublicationFile(const std::string& p) override { calls.push_back("publication " + p); }
  void ShowVideo(const std::string& p) override { calls.push_back("video " + p); }
  void SubmiteHREF(const std::string& p, const std::string& a, const std::string& t) override {
    calls.push_back("cgi " + p + " " + a + " " + t);
  }
  // Always allows the program, recording its path so a test can see the check was asked.
  bool MayStart(const TProgramCheck& p) override {
    calls.push_back("may " + p.Path);
    return true;
  }
  void LoadPage(const std::string& n) override { calls.push_back("load " + n); }
  void CloseApplication() override { calls.push_back("close"); }
  void PrintPage() override { calls.push_back("print"); }
  void OpenAnother() override { calls.push_back("open"); }
  void FontSize(const std::string& n) override { calls.push_back("font " + n); }
  void FindInPage() override { calls.push_back("find"); }
  void FindAll() override { calls.push_back("findall"); }
  void Back() override { calls.push_back("back"); }
  void Forward() override { calls.push_back("forward"); }
  void About() override { calls.push_back("about"); }
};

using Lines = std::vector<std::string>;

TEST(LinkDispatch, AddressQuestionIsAskedUntilTheFirstYes) {
  TRecordingSystemServices services;
  TScriptedDialogs dialogs;
  FakeHost host;
  host.options.MenUrl = "Connect to the Internet?";
  host.options.MenMail = "Write a mail?";
  TLinkDispatcher d(host);
  bool handled = false;
  // The first question is answered No and the second Yes.
  dialogs.message_answers = {mrNo, mrYes};
  d.Click("", "http://example.org/a", handled);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(services.log.empty()) << "a No opens nothing";
  // After a No the question is still asked on the next external link.
  EXPECT_TRUE(d.QuestionArmed());
  d.Click("", "MAILTO:x@example.org", handled);
  EXPECT_EQ(services.log, Lines{"open MAILTO:x@example.org"});
  ASSERT_EQ(dialogs.calls.size(), 2u);
  // The question for a mail address comes from MenMail, the one for a web address from MenUrl.
  EXPECT_EQ(dialogs.calls[1].text, "Write a mail?");
  // After the Yes nothing more is asked.
  d.Click("", " https://example.org/b ", handled);
  d.Click("", "news:comp.x", handled);
  EXPECT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(services.log, (Lines{"open MAILTO:x@example.org", "open https://example.org/b"}));
  // A scheme other than web and mail addresses is neither asked about nor opened, only put in the
  // status bar.
  EXPECT_EQ(host.calls.back(), "status news:comp.x") << "another scheme is only shown";
  // An address that only looks like one is not guessed into a web address.
  services.log.clear();
  d.Click("", "httpx://evil", handled);
  d.Click("", "javascript:alert(1)", handled);
  EXPECT_TRUE(services.log.empty());
}

TEST(LinkDispatch, CommandWordsAndWhatRefreshMayDo) {
  TScriptedDialogs dialogs;
  FakeHost host;
  TLinkDispatcher d(host);
  struct Case {
    std::string url;
    bool handled;
    std::string call;
  } cases[] = {{"print", true, "print"},     {"PRINT", true, "print"},        {"open", true, "open"},
               {"fontp", true, "font FontPBtn"}, {"fontm", true, "font FontMBtn"}, {"find", true, "find"},
               {"findall", true, "findall"}, {"back", true, "back"},          {"forward", true, "forward"},
               {"about", true, "about"},     {"close", true, "close"},        {"print.htm", false, "ssonido"}};
  for (const Case& c : cases) {
    host.calls.clear();
    bool handled = false;
    d.Click("", c.url, handled);
    EXPECT_EQ(handled, c.handled) << c.url;
    EXPECT_EQ(host.calls.back(), c.call) << c.url;
  }
  // A META refresh loads a page or moves back or forward; every other
  // command word does nothing.
  struct Meta {
    std::string target, call;
  } metas[] = {{"back", "back"},   {"Forward", "forward"}, {"print", ""},   {"open", ""},
               {"close", ""},      {"fontp", ""},          {"FONTM", ""},   {"find", ""},
               {"findall", ""},    {"about", ""},          {"next.htm", "load next.htm"}};
  for (const Meta& m : metas) {
    host.calls.clear();
    // Of the command words only "back" and "forward" (in any case) act here; any other target is
    // loaded as a page.
    d.MetaTarget(m.target);
    EXPECT_EQ(host.calls, m.call.empty() ? Lines{} : Lines{m.call}) << m.target;
  }
}

// The dispatcher's own refusals and questions speak the publication's
// language, with the names and numbers in them.
TEST(LinkDispatch, RefusalsAndQuestionsInEveryLanguage) {
  // A lambda so the messages are built again after every SetLanguageCode call.
  const auto texts = [] {
    return std::vector<std::string>{TLinkMessages::NotAProgram("tool.exe"), TLinkMessages::DocumentRefused("run.sh"),
                                    TLinkMessages::HelpFileKind("manual.hlp"),
                                    TLinkMessages::DialQuestion("5550123", "COM2"),
                                    TLinkMessages::NotATelephoneLink("x.tel")};
  };
  const std::vector<std::string> names = {"tool.exe", "run.sh", "manual.hlp", "5550123", "x.tel"};
  SetLanguageCode("EN");
  const std::vector<std::string> english = texts();
  EXPECT_EQ(english[3], "Dial the number 5550123 on COM2?");
  for (const char* code : {"SP", "DU", "FR", "CA", "GR", "IT", "PO"}) {
    SCOPED_TRACE(code);
    SetLanguageCode(code);
    const std::vector<std::string> translated = texts();
    for (size_t i = 0; i < translated.size(); ++i) {
      // Each language's message must differ from the English one and still carry its name or
      // number.
      EXPECT_NE(translated[i], english[i]);
      EXPECT_NE(translated[i].find(names[i]), std::string::npos) << translated[i];
    }
    EXPECT_NE(translated[3].find("COM2"), std::string::npos);
  }
  SetLanguageCode("FR");
  EXPECT_EQ(TLinkMessages::DialQuestion("5550123", "COM2"), "Composer le num\xE9ro 5550123 sur COM2 ?");
  SetLanguageCode("GR");
  EXPECT_EQ(TLinkMessages::HelpFileKind("a.hlp"), "Hilfedateien dieser Art k\xF6nnen nicht ge\xF6\x66\x66net werden: a.hlp");
  // Puts the program language back to English for the tests that follow.
  SetLanguageCode("EN");
}

TEST(LinkDispatch, PopupsSoundsAndPictureTargets) {
  TScriptedDialogs dialogs;
  FakeHost host;
  TLinkDispatcher d(host);
  struct Case {
    std::string target, url;
    bool handled;
    std::string call;
  } cases[] = {
      {"", "notes/tip.pop", true, "popup notes\\tip 50"},
      {"", "notes/a-rather-long-note-name-here.pop", true, "popup notes\\a-rather-long-note-name-here 170"},
      // The picture is named as the link names it, from the page's folder.
      {"_zoom", "images/Sun.GIF", true, "zoom images\\sun.gif fit"},
      {"_ZOOM100", "images/sun.gif", true, "zoom images\\sun.gif"},
      {"", "images/sun.gif", false, "ssonido"},
      {"", "Sounds/Chime.WAV", true, "sound sounds\\chime.wav"},
      {"", "page.htm", false, "ssonido"},
      {"", "Page.HTML", false, "ssonido"},
      // Only exact extensions: a name that merely begins like a picture's
      // is no picture to zoom but a document (not found here).
      {"_zoom", "images/sun.jpegs", true, "cache"},
  };
  // Only the last host call is compared, since a click may make several calls before it.
  for (const Case& c : cases) {
    host.calls.clear();
    bool handled = false;
    d.Click(c.target, c.url, handled);
    EXPECT_EQ(handled, c.handled) << c.url;
    EXPECT_EQ(host.calls.back(), c.call) << c.url;
  }
}

}  // namespace
