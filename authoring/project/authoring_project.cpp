/*
 * Implements the authoring project's decisions that need no window: it keeps the program's
 * settings, the names and folders the dialogs start in, and the open publication with its outline,
 * settings, caption and changed flags. Reading goes through abrepub, saving through grabar and
 * compiling through TPublicationCompiler, and every message or question goes through the host. The
 * changed_, outline_edited_ and caption_ fields tie the steps together, because CloseStep,
 * ConfirmRebuild and Relocate read what Open, Save, NewFromHomePage, MakeHome and RemoveItem leave
 * in them. WillOpen is called before Open, and SavedAs after a Save as has written its file.
 */
#include "authoring/project/authoring_project.h"

#include <utility>

#include "archive/archiver.h"
#include "authoring/core/general.h"
#include "authoring/core/project_file.h"
#include "authoring/core/project_names.h"
#include "authoring/core/string_table.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

// Gives a folder the one trailing slash that ExtractFilePath results are compared with. For
// example "/home/a" becomes "/home/a/", and an empty string becomes "/".
std::string WithTrailingSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// Cycles 1 to 2 to 3 and back to 1. Any value outside 1..3, such as 0, restarts at 1.
int NextAlignment(int a) { return a >= 1 && a < 3 ? a + 1 : 1; }

}  // namespace

TAuthoringProject::TAuthoringProject(TAuthoringSettings settings, std::string viewer)
    : settings_(std::move(settings)), viewer_(std::move(viewer)) {}

// A free entry is returned as "" with missing untouched. A file that no longer exists is dropped
// from the reopen list and named in missing, and the result is "".
std::string TAuthoringProject::ReopenFile(int index, std::string& missing) {
  std::string file = settings_.Reopen.Entry(index);
  if (file.empty() || FileExists(file)) return file;
  settings_.Reopen.Remove(file);
  missing = file;
  return std::string();
}

// ------------------------------------------------------ names and folders

std::vector<std::string> TAuthoringProject::DialogFolders(const std::string& first) const {
  // Always three entries, the third empty while no publication is open; the caller skips those
  // that do not exist.
  return {first, project_dir_, open_ ? Dir() : std::string()};
}

std::string TAuthoringProject::SaveAsProposal() const {
  // A name whose second character is ':' is converted with NativePath, and any other name is
  // proposed as stored.
  return project_file_.size() > 2 && project_file_[1] == ':' ? NativePath(project_file_) : project_file_;
}

std::string TAuthoringProject::CompileProposal(const std::string& folder) const {
  if (compile_target_.empty()) return std::string();
  const std::string target = NativePath(compile_target_);
  // With target "/home/a/book.htz", folder "/home/a" gives "/home/a/", which matches, so the full
  // path is proposed. With folder "/tmp", only "book.htz" is proposed.
  return ExtractFilePath(target) == WithTrailingSlash(folder) ? target : ExtractFileName(target);
}

std::string TAuthoringProject::SaveAsName(const std::string& chosen) {
  return correctExt(storedAsTyped(chosen), ".pub");
}

std::string TAuthoringProject::CompileTargetName(const std::string& chosen) {
  // Named as pubtool names a compile's target, the letters as typed.
  return compileTargetName(storedAsTyped(chosen));
}

// ------------------------------------------------------ the publication

void TAuthoringProject::Start(const std::string& folder) {
  // The project file and the dialog folders are left alone, while the caption is cleared so that
  // closing asks for Save as.
  open_ = true;
  publication_ = TPublicationSettings();
  publication_.Dir = folder;
  outline_ = TOutline();
  approvals_ = std::make_shared<TProgramApprovals>();
  changed_ = false;
  outline_edited_ = false;
  caption_.clear();
  compiling_ = false;
  cancel_ = false;
}

void TAuthoringProject::NewFromHomePage(const std::string& home, IAuthoringHost& host) {
  // The home page's folder, in lower case, becomes the publication's folder and the start of every
  // dialog.
  std::string dir = LowerCase(corrigepath(home));
  home_page_dir_ = dir;
  // A new project's dialogs start in its home page's folder, not in the
  // folder of the project open before.
  project_dir_ = dir;
  compile_dir_ = dir;
  publication_.Dir = dir;
  approvals_ = std::make_shared<TProgramApprovals>();
  // The outline is replaced by the folder's listing, and ajustaHome puts the home page's file
  // first.
  listaDirectorio(outline_, dir, settings_.Filter, host);
  ajustaHome(outline_, ExtractFileName(home));
  outline_edited_ = false;
  // Resource string 186 names the project, and the empty caption makes CloseStep choose Save as.
  project_file_ = loadResString(186);
  caption_.clear();
}

void TAuthoringProject::ResetToDefaults() {
  TPublicationSettings defaults;
  defaults.Dir = Dir();
  publication_ = defaults;
  approvals_ = std::make_shared<TProgramApprovals>();
  caption_.clear();
  cancel_ = false;
  outline_edited_ = false;
  changed_ = false;
}

// ------------------------------------------------------ the project file

void TAuthoringProject::WillOpen(const std::string& file) {
  project_dir_ = corrigepath(file);
  compile_dir_ = project_dir_;
}

bool TAuthoringProject::Open(const std::string& file, IAuthoringHost& host) {
  // Reads into copies so that a failed abrepub leaves the current publication and outline
  // untouched.
  TPublicationSettings s = publication_;
  TOutline outline;
  if (!abrepub(file, s, outline, host)) return false;
  publication_ = s;
  approvals_ = std::make_shared<TProgramApprovals>();
  outline_ = outline;
  outline_edited_ = false;
  caption_ = ProjectCaption(file, Dir(), true);
  home_page_dir_ = Dir();
  settings_.Reopen.Add(file);
  project_file_ = LowerCase(file);
  changed_ = false;
  return true;
}

bool TAuthoringProject::Save(const std::string& file, TPublicationSettings settings, IAuthoringHost& host) {
  bool saved = false;
  try {
    // A thrown error clears the busy state and is shown here, while a plain false from grabar
    // returns without a box from this method; in both cases nothing is updated.
    saved = grabar(file, settings, outline_, host);
  } catch (const Exception& e) {
    host.SetBusy(false);
    host.MessageBox(e.Message(), TMsgKind::Error, TMsgButtons::OK);
    return false;
  }
  if (!saved) return false;
  publication_ = settings;
  // Unlike Open, this passes false to ProjectCaption.
  caption_ = ProjectCaption(file, Dir(), false);
  changed_ = false;
  settings_.Reopen.Add(file);
  return true;
}

void TAuthoringProject::SavedAs(const std::string& file) {
  // The project takes the new name only once it is written there: after a
  // failed Save as, Save still writes the project's own file.
  compile_dir_ = ExtractFilePath(file);
  project_dir_ = corrigepath(file);
  project_file_ = file;
}

TAuthoringProject::TCloseStep TAuthoringProject::CloseStep(IAuthoringHost& host) const {
  // An unchanged publication closes without a question. An answer other than Cancel or No saves,
  // to Save as when the publication was never saved (empty caption).
  if (!changed_) return TCloseStep::Close;
  switch (askSaveChanges(host, project_file_)) {
    case TMsgAnswer::Cancel: return TCloseStep::Stay;
    case TMsgAnswer::No: return TCloseStep::Close;
    default: break;
  }
  return caption_.empty() ? TCloseStep::SaveAs : TCloseStep::Save;
}

// ------------------------------------------------------------- compiling

bool TAuthoringProject::HasFiles() const {
  // Items count from 1, and an item whose path is empty does not make the publication worth
  // compiling.
  for (int i = 1; i <= outline_.Count(); ++i)
    if (!obtienePath(outline_, Dir(), i).empty()) return true;
  return false;
}

TCompileResult TAuthoringProject::Compile(const std::string& target, TPublicationSettings settings,
                                          IAuthoringHost& host) {
  // Guards against a second compile starting while one runs, for example from a click during the
  // progress display.
  if (compiling_) return TCompileResult::Refused;
  TArchiver archiver;
  archiver.Key = kSystemKey;
  TPublicationCompiler compiler(archiver, host);
  compiler.ViewerProgram = viewer_;
  compiling_ = true;
  cancel_ = false;
  TCompileResult result;
  try {
    result = compiler.Compile(settings, outline_, NativePath(target));
  } catch (...) {
    compiling_ = false;
    host.ShowProgress(false);
    host.SetBusy(false);
    throw;
  }
  compiling_ = false;
  // The handed settings are kept whatever the result; only a Done moves the last target and the
  // compile dialog's folder.
  publication_ = settings;
  // The target is the last one only once the publication is written there.
  if (result == TCompileResult::Done) {
    compile_target_ = target;
    compile_dir_ = ExtractFilePath(target);
  }
  return result;
}

bool TAuthoringProject::SetupClosesPreviews() const {
  return open_ && (compile_target_.empty() || !FileExists(compile_target_));
}

// --------------------------------------------------------------- outline

bool TAuthoringProject::MakeHome(int n, IAuthoringHost& host) {
  std::string file = obtienePath(outline_, Dir(), n);
  // The checks run in order: an HTML file first (string 22), then a file in the publication's own
  // folder (string 19). Item 1 is already the home page, so it yields false without a change.
  if (!isHtmlFile(file)) {
    host.MessageBox(loadResString(22), TMsgKind::Information, TMsgButtons::OK);
    return false;
  }
  if (ExtractFilePath(file) != Dir()) {
    host.MessageBox(loadResString(19), TMsgKind::Information, TMsgButtons::OK);
    return false;
  }
  if (n == 1) return false;
  cambia();
  outline_edited_ = true;
  auto& lines = outline_.Lines;
  // With A (a folder with files below it), B and C, n = 3 gives C, A, its files, B. Without
  // children, a swap gives C, B, A.
  if (outline_.HasChildren(1)) {
    // Item 1 is a folder with its files under it: swapping would hand them
    // to the page, so the page moves to the top instead.
    std::string page = lines[static_cast<size_t>(n - 1)];
    lines.erase(lines.begin() + (n - 1));
    lines.insert(lines.begin(), page);
  } else {
    std::swap(lines[0], lines[static_cast<size_t>(n - 1)]);
  }
  return true;
}

bool TAuthoringProject::RemoveItem(int n) {
  // Only an empty outline or n below 1 is refused here; the value of n is passed to DeleteItem
  // unchecked against Count.
  if (outline_.Count() == 0 || n < 1) return false;
  cambia();
  outline_edited_ = true;
  outline_.DeleteItem(n);
  return true;
}

bool TAuthoringProject::EditorFor(int n, std::string& editor, std::string& file, IAuthoringHost& host) const {
  file = obtienePath(outline_, Dir(), n);
  if (file.empty() || !FileExists(file)) return false;
  if (isHtmlFile(file)) editor = settings_.HtmlEditor;
  else if (IsPictureName(file)) editor = settings_.BitmapEditor;
  else return false;
  // A file of a known kind with no editor set shows string 21 and starts nothing.
  if (editor.empty()) {
    host.MessageBox(loadResString(21), TMsgKind::Information, TMsgButtons::OK);
    return false;
  }
  return true;
}

bool TAuthoringProject::ConfirmRebuild(IAuthoringHost& host) const {
  // Asks only when items were removed or the home page was moved since the folder was read.
  return !outline_edited_ ||
         host.MessageBox(loadResString(913), TMsgKind::Confirmation, TMsgButtons::YesNo) == TMsgAnswer::Yes;
}

bool TAuthoringProject::FolderGone() const { return !DirectoryExists(Dir()); }

bool TAuthoringProject::AskForNewPlace(IAuthoringHost& host) const {
  std::string q = loadResString(183) + ShownPath(Dir()) + loadResString(2) + "\r" + loadResString(184);
  return host.MessageBox(q, TMsgKind::Error, TMsgButtons::YesNo) == TMsgAnswer::Yes;
}

void TAuthoringProject::Relocate(const std::string& home) {
  // Here the path is lowercased before corrigepath, whereas NewFromHomePage applies them in the
  // other order.
  publication_.Dir = corrigepath(LowerCase(home));
  home_page_dir_ = Dir();
  size_t bar = caption_.find(" | ");
  // "book.pub | old" becomes "book.pub | " followed by the new Dir(). An empty caption, which
  // belongs to a publication never saved, stays empty.
  if (!caption_.empty() && bar != std::string::npos) caption_ = caption_.substr(0, bar + 3) + Dir();
}

void TAuthoringProject::Rebuild(IAuthoringHost& host) {
  // Item 1's text is taken before the listing replaces the outline, and it is put first again only
  // when it is an HTML file.
  std::string home = outline_.Count() > 0 ? outline_.Text(1) : std::string();
  listaDirectorio(outline_, Dir(), settings_.Filter, host);
  if (isHtmlFile(home)) ajustaHome(outline_, home);
  outline_edited_ = false;
  cambia();
}

// ------------------------------------------------------------ settings

void TAuthoringProject::StepAlignment(bool header) {
  // A reference, so the header's or the footer's field is stepped in place.
  int& alignment = header ? publication_.Hal : publication_.Fal;
  alignment = NextAlignment(alignment);
  cambia();
}

void TAuthoringProject::SetMessages(const std::string& mail, const std::string& url) {
  std::string m = trimSpaces(mail);
  std::string u = trimSpaces(url);
  // Marks the publication changed only when a trimmed text differs; the trimmed texts are stored
  // either way.
  if (m != publication_.MenMail || u != publication_.MenUrl) cambia();
  publication_.MenMail = m;
  publication_.MenUrl = u;
}
