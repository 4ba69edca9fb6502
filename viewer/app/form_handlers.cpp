// The main window's local form handlers: a form or "cgi=" link hands its
// fields to a program of the publication, whose answer is then shown.
#include <QApplication>

#include "engine/frames/frame_viewer.h"
#include "platform/core/publication_program.h"
#include "platform/core/string_list.h"
#include "platform/gui/dialogs.h"
#include "viewer/app/main_form.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/forms/local_form_handler.h"

namespace {

// Texts about a publication's program, in the viewer's languages (EN SP DU
// FR CA GR IT PO); %s is the program's name.
constexpr TLanguageTexts kNoAnswer = {
    "The program %s did not answer.",          "El programa %s no ha respondido.",
    "Het programma %s heeft niet geantwoord.", "Le programme %s n'a pas r\xE9pondu.",
    "El programa %s no ha respost.",           "Das Programm %s hat nicht geantwortet.",
    "Il programma %s non ha risposto.",        "O programa %s n\xE3o respondeu."};
// The question that MayStart hands to the session for a program's first start; %s is filled from
// BareName of the program's path.
constexpr TLanguageTexts kAskStart = {
    "This publication wants to start its program %s. Start it?",
    "Esta publicaci\xF3n quiere iniciar su programa %s. \xBFIniciarlo?",
    "Deze publicatie wil haar programma %s starten. Starten?",
    "Cette publication veut lancer son programme %s. Le lancer ?",
    "Aquesta publicaci\xF3 vol iniciar el seu programa %s. Iniciar-lo?",
    "Diese Publikation m\xF6\x63hte ihr Programm %s starten. Starten?",
    "Questa pubblicazione vuole avviare il suo programma %s. Avviarlo?",
    "Esta publica\xE7\xE3o quer iniciar o seu programa %s. Inici\xE1-lo?"};
// Shown instead of a start when the session judges the file a Windows program, by both the form
// path and the link path.
constexpr TLanguageTexts kCannotRun = {
    "The program %s is a Windows program and cannot run here.",
    "El programa %s es un programa de Windows y no puede ejecutarse aqu\xED.",
    "Het programma %s is een Windows-programma en kan hier niet draaien.",
    "Le programme %s est un programme Windows et ne peut pas s'ex\xE9\x63uter ici.",
    "El programa %s \xE9s un programa de Windows i no es pot executar aqu\xED.",
    "Das Programm %s ist ein Windows-Programm und kann hier nicht laufen.",
    "Il programma %s \xE8 un programma Windows e non pu\xF2 essere eseguito qui.",
    "O programa %s \xE9 um programa do Windows e n\xE3o pode ser executado aqui."};

// Keeps what follows the last '/', or the whole path when there is none: "pub/cgi/calc.exe" gives
// "calc.exe", "calc" stays "calc", and a path ending in '/' gives an empty name.
std::string BareName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The handler is made on first use and then reused; its services capture this window, so every
// answer or failure comes back to these members.
TLocalFormHandler& TForm1::FormHandler() {
  if (!form_handler_) {
    TLocalFormHandler::TServices services;
    services.NewFile = [this](const std::string& name, const std::string& bytes) {
      return session_.Publication().Private().NewFile(name, bytes);
    };
    services.ShowAnswer = [this](const std::string& file, const std::string& frame) { ShowAnswer(file, frame); };
    // Pops the wait cursor that a successful submit pushed and names the program from
    // program_name_, so that field has to be set before each submit.
    services.NoAnswer = [this] {
      QApplication::restoreOverrideCursor();
      ShowMessage(LanguageText(kNoAnswer, {program_name_}), TMsgDlgType::mtInformation);
    };
    form_handler_ = std::make_unique<TLocalFormHandler>(std::move(services));
  }
  return *form_handler_;
}

void TForm1::SubmitEvent(const std::string& action, const std::string& method, const TStringList& results) {
  const TFormAction form = ReadFormAction(action);
  const TProgramCheck program = session_.LocalProgram(form.Program);
  // A name that is no program gives the not-found message only when the ACTION itself names a
  // program; otherwise the form falls through to printing.
  if (program.Verdict == TProgramVerdict::NotAProgram && form.NamesProgram) {
    ShowMessage(loadLangString(64) + form.Program + loadLangString(65), TMsgDlgType::mtInformation);
    return;
  }
  if (program.Verdict == TProgramVerdict::NotAProgram) {
    // An ACTION that names no program: the reader may print the page.
    TPrintDialogOptions o = PagePrintOptions();
    if (Dialogs().Print(o)) PrintActiveFrame();
    return;
  }
  // Windows programs and programs the reader refuses stop here, before any field is read or the
  // cursor changes.
  if (!MayStart(program)) return;
  std::vector<std::string> lines;
  // The form's fields keep their order in the list the handler takes.
  for (int i = 0; i < results.Count(); ++i) lines.push_back(results[i]);
  // Set before the submit, because NoAnswer may run later and reads it.
  program_name_ = BareName(program.Path);
  // The wait cursor is pushed only when the handler accepts the submit; ShowAnswer or NoAnswer
  // pops it.
  if (FormHandler().SubmitForm(program.Path, method, lines, form.Arguments))
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

bool TForm1::MayStart(const TProgramCheck& program) {
  const std::string name = BareName(program.Path);
  if (program.Verdict == TProgramVerdict::WindowsProgram) {
    ShowMessage(LanguageText(kCannotRun, {name}), TMsgDlgType::mtInformation);
    return false;
  }
  // The reader is asked once per program and run before it first starts.
  return session_.MayStart(program, [&name] {
    return Dialogs().MessageDlg(LanguageText(kAskStart, {name}), "", TMsgDlgType::mtConfirmation, mbYes | mbNo) ==
           mrYes;
  });
}

void TForm1::SubmiteHREF(const std::string& program, const std::string& parameters, const std::string& target) {
  // The link dispatcher resolved the program and the reader allowed it;
  // it is checked again here, as the one place that starts it.
  const TProgramCheck check = session_.LinkProgram(program);
  // Unlike a form's ACTION, a link that names no program has no print fallback.
  if (check.Verdict == TProgramVerdict::NotAProgram) {
    ShowMessage(loadLangString(64) + program + loadLangString(65), TMsgDlgType::mtInformation);
    return;
  }
  if (check.Verdict == TProgramVerdict::WindowsProgram) {
    ShowMessage(LanguageText(kCannotRun, {BareName(check.Path)}), TMsgDlgType::mtInformation);
    return;
  }
  // Set before the submit, because NoAnswer may run later and reads it.
  program_name_ = BareName(check.Path);
  if (FormHandler().SubmitLink(check.Path, parameters, target)) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TForm1::ShowAnswer(const std::string& file, const std::string& frame) {
  // The cursor is popped first, so a load that throws still leaves the normal cursor.
  QApplication::restoreOverrideCursor();
  try {
    // An empty frame name loads the answer as the viewer's page; any other name loads it into that
    // frame.
    if (frame.empty())
      viewer_->LoadFromFile(file);
    else
      viewer_->LoadIntoFrame(frame, file);
  } catch (const std::exception& e) {
    // Load failures are shown to the reader and not passed back to the form handler.
    ShowMessage(e.what(), TMsgDlgType::mtError);
  }
}
