// TAuthoringProject: the authoring program's open project without its
// windows. It keeps the program's own settings (the reopen list, the
// editors, the file filter), the names the commands work with (the project
// file, the folders its dialogs start in, the last compile target and the
// setup folder offered) and, while the publication window is open, the
// publication it edits: its folder, settings and outline, whether it
// changed since it was read or saved, the caption it was saved under and
// the programs its previews may start. It takes the decisions the commands
// take on it that need no window: reading, saving and compiling it, a new
// one from the folder of its home page, the outline's home page and
// removals, a rebuild and a relocation, the names of Save as and Compile,
// the question before it closes. What it tells or asks goes through the
// host; the windows show, ask and hand the author's acts over, and nothing
// here needs a display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "authoring/core/authoring_host.h"
#include "authoring/core/authoring_settings.h"
#include "authoring/core/compiler.h"
#include "authoring/core/outline.h"
#include "authoring/core/settings_list.h"
#include "platform/core/publication_program.h"

class TAuthoringProject {
 public:
  // settings: the program's own, as its settings file gave them; viewer:
  // the viewer program offered after a compile ("" when there is none).
  explicit TAuthoringProject(TAuthoringSettings settings = TAuthoringSettings(),
                             std::string viewer = std::string());

  // ---- the program's settings
  TAuthoringSettings& Settings() { return settings_; }
  const TAuthoringSettings& Settings() const { return settings_; }
  const std::string& ViewerProgram() const { return viewer_; }
  // The project file of reopen entry index ("" for a free entry). A file
  // that is gone leaves the list: "" then, and missing names it.
  std::string ReopenFile(int index, std::string& missing);

  // ---- names and folders
  // The open project's file (lower case when it was opened), "Untitled"
  // for a new one.
  const std::string& ProjectFile() const { return project_file_; }
  // Where the home page dialog starts.
  const std::string& HomePageDir() const { return home_page_dir_; }
  // Where the project open and save dialogs start.
  const std::string& ProjectDir() const { return project_dir_; }
  // The last compiled publication (stored form), "" before the first.
  const std::string& CompileTarget() const { return compile_target_; }
  // The folders a dialog of the project may start in, the first that
  // exists to be taken: first, the project's folder, the publication's.
  std::vector<std::string> DialogFolders(const std::string& first) const;
  // The compile's save dialog, and the dialog that adds compiled
  // publications to a setup: the last target's folder first.
  std::vector<std::string> CompileFolders() const { return DialogFolders(compile_dir_); }
  // The setup folder offered: the last one a setup was made in first.
  std::vector<std::string> SetupFolders() const { return DialogFolders(setup_folder_); }
  // A setup that finished in folder (a Linux path) makes it the one offered
  // next.
  void SetupMadeIn(const std::string& folder) { setup_folder_ = folder; }
  // The file name Save as proposes: the project file as a Linux path.
  std::string SaveAsProposal() const;
  // The file name the compile's save dialog proposes when it starts in
  // folder (a Linux path): the last target with its folder when it lies
  // there, else by its name alone; "" before the first compile.
  std::string CompileProposal(const std::string& folder) const;
  // The project file Save as writes for a name chosen in its dialog:
  // ".pub" made its extension, its own letters as typed.
  static std::string SaveAsName(const std::string& chosen);
  // The compiled publication a name chosen in the compile's dialog names.
  static std::string CompileTargetName(const std::string& chosen);

  // ---- the publication window's publication
  // Whether the publication window is open.
  bool IsOpen() const { return open_; }
  // The publication window opened on a publication of its own in folder
  // (the current one, stored form): the settings of a new publication, an
  // empty outline, never saved, unchanged.
  void Start(const std::string& folder);
  // The publication window went.
  void Close() { open_ = false; }
  // A new publication from the folder of its home page (nuevaPub): the
  // outline read from that folder with the home page first, the project
  // "Untitled", never saved; the dialogs start in that folder.
  void NewFromHomePage(const std::string& home, IAuthoringHost& host);
  // Every setting back to those of a new publication in the same folder;
  // never saved, unchanged.
  void ResetToDefaults();

  // The publication's folder (stored form, ends "\").
  const std::string& Dir() const { return publication_.Dir; }
  TOutline& Outline() { return outline_; }
  const TOutline& Outline() const { return outline_; }
  // The settings as they were last shown or handed over. The folder, the
  // alignments and the two confirmation texts, which no control of the
  // window holds, are always the current ones; the window's controls hold
  // the others while the author edits them and hand them over when the
  // publication is saved or compiled.
  const TPublicationSettings& PublicationSettings() const { return publication_; }
  void SetPublicationSettings(const TPublicationSettings& s) { publication_ = s; }
  bool Changed() const { return changed_; }
  void SetChanged(bool on) { changed_ = on; }
  void cambia() { changed_ = true; }
  // "" for a publication never saved, else the project file's name, " | "
  // and the publication's folder.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  // The programs of the publication the author agreed to start from its
  // previews; every new project (read, made from a folder or reset)
  // starts with none.
  std::shared_ptr<TProgramApprovals> ProgramApprovals() const { return approvals_; }

  // ---- the project file
  // The project dialog chose file: the project dialogs start in its folder
  // from now on, whether it opens or not.
  void WillOpen(const std::string& file);
  // Reads the project file (abrepub) into this publication: it joins the
  // reopen list and becomes the project file, unchanged. False, with an
  // error box, when it is not one; nothing changes then.
  bool Open(const std::string& file, IAuthoringHost& host);
  // Saves settings with the outline to file (grabar): the trimmed settings
  // are kept, the caption names the file, the publication is unchanged and
  // the file joins the reopen list. False, with the reason shown, when
  // nothing was saved.
  bool Save(const std::string& file, TPublicationSettings settings, IAuthoringHost& host);
  // Save as wrote file: it is the project file, and its folder is where the
  // project and compile dialogs start.
  void SavedAs(const std::string& file);
  // What closing the publication window does with its changes, after the
  // question when it changed: close, stay open, or save (to the project
  // file, or with Save as for a publication never saved).
  enum class TCloseStep { Close, Stay, Save, SaveAs };
  TCloseStep CloseStep(IAuthoringHost& host) const;

  // ---- compiling
  // Whether the outline holds any file (a folder alone is no publication).
  bool HasFiles() const;
  bool Compiling() const { return compiling_; }
  // Compiles settings with the outline into target (stored form); a
  // compile that is done makes target the last one. Refused while a
  // compile runs.
  TCompileResult Compile(const std::string& target, TPublicationSettings settings, IAuthoringHost& host);
  // The Cancel button of the compile's progress.
  void Cancel() { cancel_ = true; }
  bool CancelAsked() const { return cancel_; }
  // Setup Disk closes the previews when the publication has not been
  // compiled to a file that is there.
  bool SetupClosesPreviews() const;

  // ---- the outline (items numbered from 1)
  // Makes item n the home page (HomeBtnClick): only a page in the
  // publication's own folder (else strings 22 and 19). True when the
  // outline changed.
  bool MakeHome(int n, IAuthoringHost& host);
  // Removes item n with what lies below it (DelBtnClick). True when it did.
  bool RemoveItem(int n);
  // The editor for item n and the item's file (editbtnClick): the HTML
  // editor for a page, the bitmap editor for a picture. False when there
  // is nothing to start: no such file, a file no editor takes, or no editor
  // chosen yet (string 21).
  bool EditorFor(int n, std::string& editor, std::string& file, IAuthoringHost& host) const;
  // A rebuild reads the folder again and loses the removals and home page
  // moves made by hand: asked first when there are any.
  bool ConfirmRebuild(IAuthoringHost& host) const;
  // Whether the publication's folder is gone, and asking whether to look
  // for the home page's new place then (strings 183, 2 and 184).
  bool FolderGone() const;
  bool AskForNewPlace(IAuthoringHost& host) const;
  // The publication's folder is that of home now (the home page dialog
  // follows), and so is the caption of a saved one.
  void Relocate(const std::string& home);
  // The outline read again from the folder, the home page kept first.
  void Rebuild(IAuthoringHost& host);

  // ---- settings without a control of their own
  // The header's or the footer's alignment steps left, centre, right.
  void StepAlignment(bool header);
  // The two confirmation texts as edited, trimmed; changed when either
  // differs.
  void SetMessages(const std::string& mail, const std::string& url);

 private:
  TAuthoringSettings settings_;
  std::string viewer_;
  std::string project_file_;
  std::string home_page_dir_;
  std::string project_dir_;
  std::string compile_target_;  // stored form
  std::string compile_dir_;
  std::string setup_folder_;  // a Linux path

  bool open_ = false;
  TPublicationSettings publication_;
  TOutline outline_;
  std::shared_ptr<TProgramApprovals> approvals_ = std::make_shared<TProgramApprovals>();
  bool changed_ = false;
  bool outline_edited_ = false;  // items removed or the home page moved since the folder was read
  std::string caption_;
  bool compiling_ = false;
  bool cancel_ = false;
};
