// The publication window's handlers: the outline's buttons, the pictures,
// alignments, font and colours, the search options and the messages.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "authoring/core/project_names.h"
#include "authoring/core/string_table.h"
#include "authoring/gui/authoring_paths.h"
#include "authoring/gui/authoring_pictures.h"
#include "authoring/gui/modal_runner.h"
#include "authoring/gui/publication_form.h"
#include "authoring/gui/small_dialogs.h"
#include "authoring/project/authoring_project.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/file_names.h"
#include "platform/gui/font.h"
#include "platform/gui/system_services.h"
#include "platform/gui/controls/animated.h"

// ------------------------------------------------------------- outline

void TPublicationForm::HomeBtnClick() {
  // The selected item is 1-based (0 for none); when MakeHome refuses, the outline is left as it
  // is.
  if (!project_.MakeHome(SelectedItem(), *this)) return;
  RefreshOutline();
  // After the outline is redrawn, the first item is selected.
  SelectItem(1);
}

void TPublicationForm::editbtnClick() {
  std::string editor, file;
  // EditorFor fills in the editor program and the file; false means nothing is to be started.
  if (!project_.EditorFor(SelectedItem(), editor, file, *this)) return;
  // The editor gets the file as its one argument, never through a shell.
  if (!SystemServices().StartProgram(editor, {NativePath(file)}))
    MessageBox(loadResString(917) + editor, TMsgKind::Error, TMsgButtons::OK);
}

void TPublicationForm::refrescaRelocate(bool right_button) {
  // Declining the rebuild question stops both the relocate and the rebuild.
  if (!project_.ConfirmRebuild(*this)) return;
  std::string home;
  if (right_button) {
    // Right button: the author picks a home page and nuevaPub builds the publication from it,
    // which is then marked changed; this path does not call Rebuild.
    if (!main_.seleccionaHTM(loadResString(219), home)) return;
    main_.nuevaPub(home);
    cambia();
    return;
  }
  // Left button with the publication folder gone: the author is asked for a new place and a home
  // page, then the caption is refreshed because it contains the folder. Cancelling either step
  // stops before Rebuild.
  if (project_.FolderGone()) {
    if (!project_.AskForNewPlace(*this)) return;
    if (!main_.seleccionaHTM(loadResString(219), home)) return;
    project_.Relocate(home);
    SetCaption(project_.Caption());
  }
  project_.Rebuild(*this);
  RefreshOutline();
}

void TPublicationForm::DelBtnClick() {
  int n = SelectedItem();
  if (!project_.RemoveItem(n)) return;
  RefreshOutline();
  // Keeps the selection at the same position, or on the new last item when the last one was
  // removed: with 5 items, removing item 5 selects item 4. The value is 0 when the outline is now
  // empty.
  SelectItem(std::min(n, project_.Outline().Count()));
}

void TPublicationForm::ViewBtnClick() {
  try {
    // A failure to view arrives as an Exception and is shown in an error box.
    viewFile(project_.Outline(), project_.Dir(), SelectedItem(), *this);
  } catch (const Exception& e) {
    MessageBox(e.Message(), TMsgKind::Error, TMsgButtons::OK);
  }
}

void TPublicationForm::LockBtnClick() {
  std::vector<std::string> list = Exclusions();
  // The list is shown again whatever the result; the publication is marked changed only when
  // addSearchExclusions reports that it added something.
  if (addSearchExclusions(list, project_.Dir(), *this)) cambia();
  ShowExclusions(list);
}

void TPublicationForm::UnlockBtnClick() {
  std::vector<int> selected;
  // Row indexes are collected in ascending order; with nothing selected, the list and the changed
  // flag stay as they are.
  for (int i = 0; i < findlist->count(); ++i)
    if (findlist->item(i)->isSelected()) selected.push_back(i);
  if (selected.empty()) return;
  std::vector<std::string> list = Exclusions();
  removeSearchExclusions(list, selected);
  ShowExclusions(list);
  cambia();
}

// ------------------------------------------------------------ pictures

void TPublicationForm::logobClick(TPictureEdit which) {
  QLineEdit* edit = which == TPictureEdit::Logo     ? logo
                    : which == TPictureEdit::Header ? _header
                    : which == TPictureEdit::Footer ? _footer
                                                    : _splash;
  TFileDialogOptions o;
  o.Filter = loadResString(209);
  o.Title = loadResString(223);
  // The dialog starts in the folder of the picture named, else in the
  // publication's folder (not wherever the program was started).
  std::string current = FileSystemName(edit->text());
  // Candidate folders in order: the folder of the picture already named, then the publication
  // folder. An empty edit gives an empty first candidate.
  o.InitialDir =
      DialogStartFolder({current.empty() ? std::string() : ExtractFilePath(NativePath(current)), project_.Dir()});
  TDialogOwner owner(this);
  // A cancelled dialog, or a file that does not exist, leaves the edit unchanged.
  if (!Dialogs().OpenFile(o) || !FileExists(o.FileName)) return;
  std::string chosen = storedName(o.FileName);
  ShowPathIn(edit, chosen);
  cambia();
  // Only the logo is loaded into the preview; the other pictures are kept as names only.
  if (which == TPictureEdit::Logo) cargaLogo(chosen);
}

void TPublicationForm::cargaLogo(const std::string& file) {
  TBitmap strip;
  try {
    strip.LoadFromFile(file);
  } catch (const Exception&) {
    // On a failed load the logo view keeps its old picture, while the logo edit already holds the
    // new name set by logobClick.
    MessageBox(loadResString(919) + ShownPath(file), TMsgKind::Error, TMsgButtons::OK);
    return;
  }
  int width = strip.Width();
  // A strip whose width is a whole multiple of the frame width is split into that many frames:
  // three frames' width gives 3. Any other width, or 0, gives a single frame.
  int frames = width > 0 && width % kLogoFrameWidth == 0 ? width / kLogoFrameWidth : 1;
  anilogo->SetBitMap(strip);
  anilogo->SetFrameCount(frames);
  anilogo->SetFrame(0);
  anilogo->update();
}

void TPublicationForm::resetlogoClick() {
  // The built-in strip is shown with its own frame count.
  anilogo->SetBitMap(AuthoringBitmap("LOGOB"));
  anilogo->SetFrameCount(kBuiltInLogoFrames);
  anilogo->SetFrame(0);
  anilogo->update();
  // The compiler stores the file the logo setting names: the built-in logo
  // is the viewer's own, so the setting is cleared.
  logo->clear();
  cambia();
}

void TPublicationForm::iconbClick() {
  TFileDialogOptions o;
  o.Filter = loadResString(206);
  // In the folder of the icon named, else in the publication's folder.
  std::string current = FileSystemName(icofile->text());
  o.InitialDir =
      DialogStartFolder({current.empty() ? std::string() : ExtractFilePath(NativePath(current)), project_.Dir()});
  TDialogOwner owner(this);
  if (!Dialogs().OpenFile(o) || !FileExists(o.FileName)) return;
  std::string chosen = storedName(o.FileName);
  // The chosen file must load as a picture; otherwise an error is shown and the icon edit keeps
  // its old value.
  if (QPixmap(ShownName(NativePath(chosen))).isNull()) {
    MessageBox(ShownPath(chosen) + loadResString(207), TMsgKind::Error, TMsgButtons::OK);
    return;
  }
  ShowPathIn(icofile, chosen);
  cambia();
  // true asks ShowIcon to report problems.
  ShowIcon(chosen, true);
}

// ---------------------------------------------------------- alignments

void TPublicationForm::halClick() {
  // The project steps the header alignment itself; ajustaHal then reads the new value back from
  // the project's settings.
  project_.StepAlignment(true);
  ajustaHal();
}

void TPublicationForm::falClick() {
  project_.StepAlignment(false);
  ajustafal();
}

static void ShowAlignment(QPushButton* button, int alignment, QLabel* left, QLabel* center, QLabel* right) {
  // 1 is left, 2 centre and 3 right. Any other value keeps the previous icon, but the property
  // still records the value.
  QLabel* glyph = alignment == 1 ? left : alignment == 2 ? center : alignment == 3 ? right : nullptr;
  if (glyph) button->setIcon(QIcon(glyph->pixmap()));
  button->setProperty("alignment", alignment);
}

void TPublicationForm::ajustaHal() {
  ShowAlignment(hal, project_.PublicationSettings().Hal, _left, _center, _right);
}

void TPublicationForm::ajustafal() {
  ShowAlignment(fal, project_.PublicationSettings().Fal, _left, _center, _right);
}

// ------------------------------------------------------ font and colours

void TPublicationForm::fontbClick() {
  TFont font;
  // The font dialog starts from the viewer's current defaults; cancelling it leaves them and the
  // changed flag untouched.
  font.SetName(Viewer->DefFontName());
  font.SetSize(Viewer->DefFontSize());
  font.SetColor(Viewer->DefFontColor());
  TDialogOwner owner(this);
  if (!Dialogs().ChooseFont(font)) return;
  Viewer->SetDefFontColor(font.Color());
  Viewer->SetDefFontSize(font.Size());
  Viewer->SetDefFontName(font.Name());
  // Reloading the sample page makes the new default font visible in the preview.
  LoadSamplePage();
  cambia();
}

void TPublicationForm::colorclick(bool link) {
  TColor c = link ? Viewer->DefHotSpotColor() : Viewer->DefBackground();
  TDialogOwner owner(this);
  // A cancelled colour dialog returns before anything is marked changed.
  if (!Dialogs().ChooseColor(c)) return;
  cambia();
  if (link) Viewer->SetDefHotSpotColor(c);
  else Viewer->SetDefBackground(c);
  LoadSamplePage();
}

// ------------------------------------------------------ search, messages

void TPublicationForm::CFullSClick() {
  // The search-method buttons are brought in line with the chosen mode before the change is
  // recorded.
  UpdateSearchMethods();
  cambia();
}

void TPublicationForm::MessagesClick() {
  TConnectionDialog dialog(this);
  // The dialog starts from the texts the project's settings hold now.
  dialog.Mmenmail->SetText(project_.PublicationSettings().MenMail);
  dialog.Mmenurl->SetText(project_.PublicationSettings().MenUrl);
  if (RunModal(dialog) != QDialog::Accepted) return;
  // Both texts are kept as Windows-1252: characters it cannot hold are
  // named, and the texts stay as they were.
  for (const auto& [memo, label] : {std::pair{dialog.Mmenmail, "Label1"}, std::pair{dialog.Mmenurl, "Label2"}}) {
    std::string bytes;
    QString missing;
    if (StorableAnsi(memo->toPlainText(), bytes, missing)) continue;
    MessageBox(UnstorableMessage(missing, dialog.findChild<QLabel*>(label)->text()), TMsgKind::Error,
               TMsgButtons::OK);
    return;
  }
  // Reached only when both texts can be stored.
  project_.SetMessages(dialog.Mmenmail->Text(), dialog.Mmenurl->Text());
}

void TPublicationForm::helpbClick() {
  // The current tab's object name selects the help page; every one of the five tabs has an entry.
  std::string tab = PageControl1->currentWidget()->objectName().toStdString();
  const std::pair<const char*, const char*> pages[] = {
      {"Files", "_2.htm"}, {"Inter", "_3.htm"}, {"Font", "_4.htm"}, {"Search", "_6.htm"}, {"Setup", "_7.htm"}};
  for (const auto& [name, page] : pages)
    if (tab == name) main_.helpV(page);
}
