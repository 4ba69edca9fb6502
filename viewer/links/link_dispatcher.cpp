/*
 * Decides what happens to a clicked link. Pure helpers split a link into name, parameters and
 * extension, and work out status-bar text, the zoom page, the pop-up position and telephone parts.
 * TLinkDispatcher::Click runs a fixed sequence of tests, and the first test that claims the link
 * hands it to a private handler; every side effect goes through ILinkHost, the system services or
 * the dialogs. The only state is question_armed_, which mensajeConexion clears after the first
 * Yes, so the connection question is asked only until then, for any address.
 */
#include "viewer/links/link_dispatcher.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/base/engine_utils.h"
#include "platform/core/file_info.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/publication_program.h"
#include "platform/core/text.h"
#include "platform/core/web_address.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/system_services.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/utils/viewer_utils.h"
#include "viewer/modem/telefon.h"

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// rfind from position 0 can only match at the start, so this is a prefix test without scanning the
// rest.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// ----------------------------------------------------------------- pure parts

TPreparedLink PrepareLink(const std::string& url) {
  TPreparedLink link;
  // The working copy is trimmed, lower-cased and cut to 255 characters before any split.
  std::string s = LowerCase(trimSpaces(url)).substr(0, 255);
  // The extension test looks anywhere in the whole untrimmed link, so the parameters are split off
  // only when one of these extensions appears.
  const std::string lower = LowerCase(url);
  size_t sep = std::string::npos;
  if (Contains(lower, ".exe") || Contains(lower, ".bat") || Contains(lower, ".avi") || Contains(lower, ".mid") ||
      Contains(lower, ".wav")) {
    // The first blank splits off the parameters, or else the first "?". Without one of the
    // extensions, a blank or "?" stays part of the name.
    sep = s.find(' ');
    if (sep == std::string::npos) sep = s.find('?');
  }
  if (sep != std::string::npos) {
    // Only the escapes are decoded: a program's parameters keep their slashes.
    std::string parameters = s.substr(sep + 1);
    // Example: "setup.exe /s%20x" leaves the name "setup.exe" and the decoded, trimmed parameters
    // "/s x".
    DecodePercentEscapes(parameters, TPercentRule::EachOnce);
    link.Parameters = trimSpaces(parameters);
    s.resize(sep);
  }
  link.Name = normalizeLinkName(s, false);
  if (StartsWith(link.Name, "file://")) link.Name.erase(0, 7);
  // The extension is upper-cased and cut to 5 characters, so "page.html" gives ".HTML", the form
  // Click compares against, such as ".EXE".
  link.Extension = UpperCase(ExtractFileExt(link.Name)).substr(0, 5);
  return link;
}

bool IsExternalLink(const std::string& url) {
  const std::string scheme = UrlScheme(url);
  // A link with no scheme, or the file scheme, stays inside the viewer.
  return !scheme.empty() && scheme != "file";
}

std::string CoveredLinkText(const std::string& url) {
  std::string t = normalizeLinkName(url, true);
  size_t hash = t.find('#');
  // A "#" gives the text after the first "#" unless "#*" appears anywhere. Example:
  // "page.htm#intro" gives "intro".
  if (hash != std::string::npos && !Contains(t, "#*")) return t.substr(hash + 1);
  size_t exe = LowerCase(t).find(".exe ");
  // Cutting at the ".exe " position plus 4 keeps ".exe" and drops the parameters. Example:
  // "dir/prog.exe -x" goes on as "dir/prog.exe" and ends as "prog".
  if (exe != std::string::npos) t.resize(exe + 4);
  std::string s = ExtractFileName(t);
  // Only the last extension is removed, at the last dot.
  if (!ExtractFileExt(s).empty()) s.resize(s.rfind('.'));
  return s;
}

std::string ZoomPage(const std::string& picture_name) {
  std::string escaped;
  // Characters are escaped one at a time, so an "&amp;" already in the name becomes "&amp;amp;"
  // rather than being kept.
  for (char c : picture_name) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '"')
      escaped += "&quot;";
    else if (c == '<')
      escaped += "&lt;";
    else
      escaped += c;
  }
  return "<center><IMG SRC=\"" + escaped + "\"></center>";
}

TPopupPlace PlacePopup(int mouse_x, int mouse_y, int panel_width, int panel_height, bool toolbar_shown,
                       int client_width, int client_height) {
  // The note starts 10 to the left of the mouse, and 25 higher when the toolbar is shown.
  int x = mouse_x - 10, y = mouse_y;
  if (toolbar_shown) y -= 25;
  // The right edge is clamped with a 9-pixel margin. Example: mouse_x 500, width 300, client 700
  // gives 490, whose right edge 790 is past 691, so x becomes 391. A bottom overflow only moves
  // the note 90 up, without a clamp.
  if (x + panel_width > client_width - 9) x = client_width - panel_width - 9;
  if (y + panel_height > client_height - 5) y -= 90;
  return {x, y};
}

bool ParseTelephoneLink(const std::string& name, std::string& number, int& port) {
  size_t dot = name.rfind('.');
  // A dot at position 0 leaves no character for the port digit.
  if (dot == std::string::npos || dot == 0) return false;
  char digit = name[dot - 1];
  if (!std::isdigit(static_cast<unsigned char>(digit))) return false;
  // The character before the dot is removed from the number even when it maps to port 0.
  // "55512342.tel" gives number "5551234" with port 2, and "5551230.tel" gives "555123" with port
  // 0.
  port = digit >= '1' && digit <= '4' ? digit - '0' : 0;
  number = name.substr(0, dot - 1);
  return true;
}

std::string TLinkMessages::NotFound(const std::string& name) {
  // The table holds the text before and after the name as ids 64 and 65.
  return loadLangString(64) + name + loadLangString(65);
}
namespace {

// The dispatcher's own messages in the viewer's languages (EN SP DU FR CA GR
// IT PO); each %s is a name or number.
constexpr TLanguageTexts kNotAProgram = {
    "%s is not a program in the publication's folder and is not run.",
    "%s no es un programa de la carpeta de la publicaci\xF3n y no se ejecuta.",
    "%s is geen programma in de map van de publicatie en wordt niet gestart.",
    "%s n'est pas un programme du dossier de la publication et n'est pas lanc\xE9.",
    "%s no \xE9s un programa de la carpeta de la publicaci\xF3 i no s'executa.",
    "%s ist kein Programm im Ordner der Publikation und wird nicht gestartet.",
    "%s non \xE8 un programma della cartella della pubblicazione e non viene eseguito.",
    "%s n\xE3o \xE9 um programa da pasta da publica\xE7\xE3o e n\xE3o \xE9 executado."};
constexpr TLanguageTexts kDocumentRefused = {
    "%s is a program or script, not a document, and is not opened.",
    "%s es un programa o un script, no un documento, y no se abre.",
    "%s is een programma of script, geen document, en wordt niet geopend.",
    "%s est un programme ou un script, pas un document, et n'est pas ouvert.",
    "%s \xE9s un programa o un script, no un document, i no s'obre.",
    "%s ist ein Programm oder Skript, kein Dokument, und wird nicht ge\xF6\x66\x66net.",
    "%s \xE8 un programma o uno script, non un documento, e non viene aperto.",
    "%s \xE9 um programa ou script, n\xE3o um documento, e n\xE3o \xE9 aberto."};
constexpr TLanguageTexts kHelpFileKind = {
    "Help files of this kind cannot be opened: %s",
    "Los archivos de ayuda de este tipo no se pueden abrir: %s",
    "Helpbestanden van dit soort kunnen niet worden geopend: %s",
    "Les fichiers d'aide de ce type ne peuvent pas \xEAtre ouverts : %s",
    "Els fitxers d'ajuda d'aquest tipus no es poden obrir: %s",
    "Hilfedateien dieser Art k\xF6nnen nicht ge\xF6\x66\x66net werden: %s",
    "I file di guida di questo tipo non possono essere aperti: %s",
    "Os arquivos de ajuda deste tipo n\xE3o podem ser abertos: %s"};
// The first "%s" takes the number and the second takes the port name, in the order DialQuestion
// passes them.
constexpr TLanguageTexts kDialQuestion = {
    "Dial the number %s on %s?",
    "\xBFMarcar el n\xFAmero %s en %s?",
    "Het nummer %s kiezen op %s?",
    "Composer le num\xE9ro %s sur %s ?",
    "Marcar el n\xFAmero %s a %s?",
    "Die Nummer %s \xFC\x62\x65r %s w\xE4hlen?",
    "Comporre il numero %s su %s?",
    "Marcar o n\xFAmero %s em %s?"};
constexpr TLanguageTexts kNotATelephoneLink = {
    "%s is not a telephone number.",
    "%s no es un n\xFAmero de tel\xE9\x66ono.",
    "%s is geen telefoonnummer.",
    "%s n'est pas un num\xE9ro de t\xE9l\xE9phone.",
    "%s no \xE9s un n\xFAmero de tel\xE8\x66on.",
    "%s ist keine Telefonnummer.",
    "%s non \xE8 un numero di telefono.",
    "%s n\xE3o \xE9 um n\xFAmero de telefone."};

}  // namespace

std::string TLinkMessages::NotAProgram(const std::string& name) { return LanguageText(kNotAProgram, {name}); }
std::string TLinkMessages::DocumentRefused(const std::string& name) {
  return LanguageText(kDocumentRefused, {name});
}
std::string TLinkMessages::HelpFileKind(const std::string& name) { return LanguageText(kHelpFileKind, {name}); }
// The argument order matches the slot order in kDialQuestion.
std::string TLinkMessages::DialQuestion(const std::string& number, const std::string& port) {
  return LanguageText(kDialQuestion, {number, port});
}
std::string TLinkMessages::NotATelephoneLink(const std::string& name) {
  return LanguageText(kNotATelephoneLink, {name});
}

// ----------------------------------------------------------------- dispatch

void TLinkDispatcher::Click(const std::string& target, const std::string& url, bool& handled) {
  // The tests go in a fixed order and the first that claims the link ends
  // the dispatch. Pictures of the page left go from the cache first.
  host_.EmptyImageCache();
  // An address with a scheme leaves the viewer or is only shown.
  if (IsExternalLink(url)) {
    // An address returns before the pop-up is hidden and before the link is split.
    handled = true;
    OpenAddress(url);
    return;
  }
  const TPreparedLink link = PrepareLink(url);
  const std::string& ext = link.Extension;
  // A command word is carried out; the pop-up note goes whatever the link.
  bool command = procesaMacros(url);
  host_.HidePopup();
  if (command || LowerCase(url) == "close") {
    handled = true;
    return;
  }
  // Then by the extension: a picture to zoom, a sound, a help file, a
  // number to dial, another publication, a pop-up note, a document for its
  // program, a video, and last a program or a local form handler. A page
  // (or a name with "#") is left to the frame viewer.
  if (IsPictureName(link.Name)) {
    // Only a "_zoom" target claims a picture; any other target leaves the picture link to the
    // frame viewer. After "_zoom", the next three characters "100" mean full size, so "_zoom"
    // alone or "_zoomfit" scales to the screen.
    std::string t = LowerCase(target);
    if (StartsWith(t, "_zoom")) {
      handled = true;
      // The picture as the link names it, so that it is found from the
      // link's page as the page's own pictures are.
      host_.ZoomPicture(link.Name, t.substr(5, 3) != "100");
    }
  } else if (ext == ".WAV" || ext == ".MID") {
    handled = true;
    // The sound gets the whole link normalised, parameters included, not the split name.
    host_.PlaySound(normalizeLinkName(url, true));
  } else if (ext == ".HLP") {
    handled = true;
    OpenHelpFile(link.Name);
  } else if (ext == ".TEL") {
    handled = true;
    Discar(link.Name);
  } else if (ext == ".HTZ") {
    handled = true;
    // An empty result means no such publication under the root from the current page's directory.
    std::string file = host_.Publication().FileUnderRootFrom(link.Name, host_.CurrentDir());
    if (file.empty())
      Tell(TLinkMessages::NotFound(link.Name), TMsgDlgType::mtWarning);
    else
      host_.OpenPublicationFile(file);
  } else if (ext != ".EXE" && ext != ".BAT" && ext != ".COM") {
    // ".POP" is tested on the raw link's last four characters. The note text is the link without
    // them, and the label is 50 wide for links of at most 30 characters, otherwise 170.
    if (url.size() >= 4 && UpperCase(url.substr(url.size() - 4)) == ".POP") {
      handled = true;
      host_.ShowPopup(normalizeLinkName(url.substr(0, url.size() - 4), true), url.size() <= 30 ? 50 : 170);
    } else if (ext != ".AVI") {
      // A page name, or any link with "#", keeps handled false so the frame viewer loads it.
      if (!IsPageName(link.Name) && !Contains(url, "#")) {
        handled = true;
        OpenDocument(link.Name);
      }
    } else {
      handled = true;
      ShowVideo(link);
    }
  } else {
    // Only .EXE, .BAT and .COM extensions reach this branch.
    handled = true;
    RunProgram(link, url, target);
  }
  // The frame viewer follows the link to another page: a sound that is not
  // persistent stops.
  if (!handled) host_.StopSoundUnlessPersistent();
}

void TLinkDispatcher::OpenAddress(const std::string& url) {
  // A No to the publication's question opens nothing and shows nothing.
  if (!mensajeConexion(url)) return;
  // A mail address loses the parameters that would attach files.
  const std::string address = TUntrustedPublication::AddressToOpen(Trim(url));
  // An empty answer from AddressToOpen means the address is not opened, and it is only shown in
  // the status bar.
  if (!address.empty())
    SystemServices().OpenAddress(address);
  else
    host_.ShowStatus(url);
}

bool TLinkDispatcher::mensajeConexion(const std::string& url) {
  if (!question_armed_) return true;
  // The "htt" prefix covers both http and https. Any other scheme, or an empty MENURL or MENMAIL
  // text, passes without a question.
  std::string s = LowerCase(Trim(url));
  std::string question;
  if (StartsWith(s, "htt"))
    question = host_.Options().MenUrl;
  else if (StartsWith(s, "mailto"))
    question = host_.Options().MenMail;
  if (question.empty()) return true;
  bool yes = Dialogs().MessageDlg(question, "", TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
  // Once the reader says Yes, no address is asked about again. A No keeps the question armed.
  if (yes) question_armed_ = false;
  return yes;
}

bool TLinkDispatcher::procesaMacros(const std::string& url) {
  const std::string w = LowerCase(url);
  // The whole lower-cased link must equal the word, so "print.htm" is not a command.
  if (w == "close") {
    host_.CloseApplication();
    // Answering false while closing is what makes Click test "close" itself.
    return false;
  }
  if (w == "print")
    host_.PrintPage();
  else if (w == "open")
    host_.OpenAnother();
  else if (w == "fontp")
    host_.FontSize("FontPBtn");
  else if (w == "fontm")
    host_.FontSize("FontMBtn");
  else if (w == "find")
    host_.FindInPage();
  else if (w == "findall")
    host_.FindAll();
  else if (w == "back")
    host_.Back();
  else if (w == "forward")
    host_.Forward();
  else if (w == "about")
    host_.About();
  else
    return false;
  return true;
}

void TLinkDispatcher::MetaTarget(const std::string& target) {
  // A page that moves on by itself loads a page or moves in the history;
  // it never closes the program, prints, asks for files, opens windows or
  // changes the reader's font size.
  static const char* const kCommandWords[] = {"close", "print", "open",    "fontp", "fontm",
                                              "find",  "findall", "back", "forward", "about"};
  // The target's original case is kept for LoadPage; only the comparison uses the lower-cased
  // copy.
  const std::string w = LowerCase(target);
  if (w == "back") {
    host_.Back();
  } else if (w == "forward") {
    host_.Forward();
  } else if (std::find(std::begin(kCommandWords), std::end(kCommandWords), w) == std::end(kCommandWords)) {
    host_.LoadPage(target);
  }
}

void TLinkDispatcher::Helpindex1Click() {
  // The help is looked up for the publication's Home option.
  const TUntrustedPublication::THelp help = host_.Publication().Help(host_.Options().Home);
  if (!help.File.empty()) {
    // A help file the desktop cannot open gives way to the help page; with
    // none, the reader is told.
    if (help.Page.empty()) {
      // Without a help page, a failed open is reported to the reader by OpenHelp.
      OpenHelp(help.File, help.File);
      return;
    }
    // With a help page to fall back on, a failed desktop open is silent and the page is loaded
    // instead.
    if (SystemServices().OpenHelp(help.File, "contents")) return;
  }
  // When there is neither a help file nor a help page, nothing happens.
  if (!help.Page.empty()) {
    host_.StopSoundUnlessPersistent();
    host_.LoadPage(help.Page);
  }
}

// ----------------------------------------------------------------- kinds

std::string TLinkDispatcher::ResolveFile(const std::string& name) {
  TUntrustedPublication& pub = host_.Publication();
  try {
    // Any exception from resolving or mapping the name is shown as an error. Callers treat the
    // empty result as not found.
    return pub.FileOf(pub.ResolveFrom(name, host_.CurrentDir()));
  } catch (const std::exception& e) {
    Tell(e.what(), TMsgDlgType::mtError);
    return "";
  }
}

void TLinkDispatcher::OpenHelpFile(const std::string& name) {
  std::string file = ResolveFile(name);
  if (file.empty()) {
    Tell(TLinkMessages::NotFound(name), TMsgDlgType::mtWarning);
    return;
  }
  OpenHelp(file, name);
}

void TLinkDispatcher::OpenHelp(const std::string& file, const std::string& name) {
  // Only the file-name part of name is shown in the message.
  if (!SystemServices().OpenHelp(file, "contents"))
    Tell(TLinkMessages::HelpFileKind(ExtractFileName(name)), TMsgDlgType::mtInformation);
}

void TLinkDispatcher::OpenDocument(const std::string& name) {
  std::string file = ResolveFile(name);
  if (file.empty()) {
    Tell(TLinkMessages::NotFound(name), TMsgDlgType::mtWarning);
    return;
  }
  // Only documents a reader looks at reach the desktop: whatever else the
  // desktop would hand to a program that may run it.
  if (!IsLookAtDocument(file)) {
    Tell(TLinkMessages::DocumentRefused(ExtractFileName(name)), TMsgDlgType::mtWarning);
    return;
  }
  SystemServices().OpenDocument(file);
}

void TLinkDispatcher::ShowVideo(const TPreparedLink& link) {
  std::string file = ResolveFile(link.Name);
  if (file.empty()) {
    Tell(link.Name + " not found.", TMsgDlgType::mtWarning);
    return;
  }
  // The video's parameters follow the resolved path after one blank.
  host_.ShowVideo(link.Parameters.empty() ? file : file + " " + link.Parameters);
}

std::string TLinkDispatcher::ProgramFile(const std::string& name) {
  const TProgramCheck program = host_.Publication().Program(name, host_.CurrentDir());
  // Every verdict other than NotAProgram goes to the host, and MayStart decides whether the path
  // is used.
  if (program.Verdict == TProgramVerdict::NotAProgram) {
    Tell(TLinkMessages::NotAProgram(name), TMsgDlgType::mtWarning);
    return "";
  }
  return host_.MayStart(program) ? program.Path : "";
}

void TLinkDispatcher::RunProgram(const TPreparedLink& link, const std::string& url, const std::string& target) {
  std::string program = ProgramFile(link.Name);
  if (program.empty()) return;
  // "cgi=" anywhere in the link sends the parameters to the local program through the host, with
  // its answer going to target. Otherwise the parameters are split into program arguments.
  if (Contains(LowerCase(url), "cgi="))
    host_.SubmiteHREF(program, link.Parameters, target);
  else
    SystemServices().StartProgram(program, ProgramArguments(link.Parameters));
}

void TLinkDispatcher::Discar(const std::string& name) {
  // Only the file name is parsed, so the directories of the link never reach the number.
  std::string file = ExtractFileName(name);
  std::string number;
  int port = 0;
  if (!ParseTelephoneLink(file, number, port)) {
    Tell(TLinkMessages::NotATelephoneLink(file), TMsgDlgType::mtError);
    return;
  }
  TTelefon telefon;
  // Ports 1 to 4 map to CPort values 0 to 3. Port 0 leaves the dialler's default.
  if (port >= 1 && port <= 4) telefon.CPort = static_cast<TCPort>(port - 1);
  telefon.TelNumber = TTelefon::DiallableNumber(UpperCase(number));
  // A number with nothing diallable left is refused like a malformed link.
  if (Trim(telefon.TelNumber).empty()) {
    Tell(TLinkMessages::NotATelephoneLink(file), TMsgDlgType::mtError);
    return;
  }
  // The number is dialled only after a Yes; any other answer returns without dialling.
  if (Dialogs().MessageDlg(TLinkMessages::DialQuestion(telefon.TelNumber, telefon.PortName()), "",
                           TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  telefon.dial();
}

void TLinkDispatcher::Tell(const std::string& text, TMsgDlgType type) {
  // Every message uses an OK-only dialog with an empty caption.
  Dialogs().MessageDlg(text, "", type, mbOK);
}
