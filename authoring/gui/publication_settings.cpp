// The publication window: its settings to and from the controls, the
// outline view, the project file and the compile.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "authoring/core/string_table.h"
#include "authoring/gui/authoring_pictures.h"
#include "authoring/gui/host_message.h"
#include "authoring/gui/publication_form.h"
#include "authoring/project/authoring_project.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/file_names.h"
#include "platform/gui/screen.h"
#include "platform/gui/system_services.h"
#include "platform/gui/controls/animated.h"

namespace {

// The settings are edited and saved back: every character is shown, none cut.
QString Q(const std::string& s) { return AnsiToQStringWhole(s); }
// A is Q's counterpart. It turns a control's QString back into the ANSI string the settings hold,
// and every free-text field collected below goes through it.
std::string A(const QString& s) { return QStringToAnsi(s); }

}  // namespace

// ------------------------------------------------------------ settings

TPublicationSettings TPublicationForm::CollectSettings() const {
  // The folder, the alignments and the confirmation texts are the
  // project's; the rest is in the controls.
  TPublicationSettings s = project_.PublicationSettings();
  // Exclusions are read from each list item's UserRole data, not its shown text, so the stored
  // form with its original separators is what goes back into the settings.
  s.FindExclusions = Exclusions();
  s.OpenBut = _open->isChecked();
  s.PrintBut = _print->isChecked();
  s.CopyBtn = _COPY->isChecked();
  s.ShowUrl = _URL->isChecked();
  s.Status = _status->isChecked();
  s.Menu = _menu->isChecked();
  s.Vga = _vga->isChecked();
  s.Toolbar = toolbar->isChecked();
  s.Title = A(nombre->text());
  s.Welcome = A(ewelcome->text());
  s.Group = A(group->text());
  s.Icon = A(icon->text());
  s.Path = A(path->text());
  s.IniFile = FileSystemName(inifile->text());
  s.Speech = A(Speech->text());
  s.IconFile = PathIn(icofile);
  // currentIndex() is -1 when the combo has no current item; that case is stored as language 0.
  s.Language = CLan->currentIndex() < 0 ? 0 : CLan->currentIndex();
  // Full is tested first, then Both. If neither button is checked the mode falls to Keyword, so
  // the result is always one of the three modes.
  s.Search = CFullS->isChecked() ? TSearchMode::Full : CBS->isChecked() ? TSearchMode::Both : TSearchMode::Keyword;
  // Only two values come out: 'K' when CKM is checked, 'T' in every other case, including when CKM
  // is disabled.
  s.SearchMethod = CKM->isChecked() ? 'K' : 'T';
  // Colours and font are not held in controls. They are read back from the viewer's defaults,
  // which ShowSettings sets, so the sample viewer is where these five values live while the window
  // is open.
  s.FontColor = Viewer->DefFontColor();
  s.LinkColor = Viewer->DefHotSpotColor();
  s.BackColor = Viewer->DefBackground();
  s.FontSize = Viewer->DefFontSize();
  s.FontName = Viewer->DefFontName();
  // Image fields go through PathIn, so an absolute path typed or shown here is turned into its
  // stored form before saving.
  s.Logo = PathIn(logo);
  s.Header = PathIn(_header);
  s.Footer = PathIn(_footer);
  s.Splash = PathIn(_splash);
  s.MainFrame = A(_mainframe->text());
  s.External = FileSystemName(externo->text());
  return s;
}

// The settings are handed to the project first. CollectSettings starts from
// project_.PublicationSettings() for the fields no control holds (folder, alignments, confirmation
// texts), so those fields must come from these same settings.
void TPublicationForm::ShowSettings(const TPublicationSettings& s) {
  project_.SetPublicationSettings(s);
  ShowExclusions(s.FindExclusions);
  _open->setChecked(s.OpenBut);
  _print->setChecked(s.PrintBut);
  _COPY->setChecked(s.CopyBtn);
  _URL->setChecked(s.ShowUrl);
  _status->setChecked(s.Status);
  _menu->setChecked(s.Menu);
  _vga->setChecked(s.Vga);
  toolbar->setChecked(s.Toolbar);
  nombre->setText(Q(s.Title));
  ewelcome->setText(Q(s.Welcome));
  group->setText(Q(s.Group));
  icon->setText(Q(s.Icon));
  path->setText(Q(s.Path));
  inifile->setText(ShownName(s.IniFile));
  Speech->setText(Q(s.Speech));
  ShowPathIn(icofile, s.IconFile);
  // An out-of-range language index leaves the combo's current choice unchanged rather than
  // clearing it.
  if (s.Language >= 0 && s.Language < CLan->count()) CLan->setCurrentIndex(s.Language);
  (s.Search == TSearchMode::Full ? CFullS : s.Search == TSearchMode::Both ? CBS : CKS)->setChecked(true);
  (s.SearchMethod == 'K' ? CKM : CFM)->setChecked(true);
  // Called after the search radio buttons are set, so CKM and CFM are enabled or disabled to match
  // the mode just shown.
  UpdateSearchMethods();
  Viewer->SetDefFontColor(s.FontColor);
  Viewer->SetDefHotSpotColor(s.LinkColor);
  Viewer->SetDefBackground(s.BackColor);
  Viewer->SetDefFontSize(s.FontSize);
  Viewer->SetDefFontName(s.FontName);
  // Called only after all five viewer defaults are set, so the sample page is loaded with the new
  // colours and font.
  LoadSamplePage();
  ShowPathIn(logo, s.Logo);
  ShowPathIn(_header, s.Header);
  // ajustaHal follows the header field's update and ajustafal the footer's; each must stay after
  // its ShowPathIn.
  ajustaHal();
  ShowPathIn(_footer, s.Footer);
  ajustafal();
  ShowPathIn(_splash, s.Splash);
  _mainframe->setText(Q(s.MainFrame));
  externo->setText(ShownName(s.External));
  // The logo preview: the named bitmap when it exists, else the built-in one.
  if (!s.Logo.empty() && FileExists(s.Logo)) {
    // The file is used only when the name is non-empty and the file exists; otherwise the else
    // branch below runs.
    cargaLogo(s.Logo);
  } else {
    // The built-in bitmap is shown with kBuiltInLogoFrames frames, starting from frame 0.
    anilogo->SetBitMap(AuthoringBitmap("LOGOB"));
    anilogo->SetFrameCount(kBuiltInLogoFrames);
    anilogo->SetFrame(0);
  }
  // report is false here, so a missing or unloadable icon only leaves the preview empty, with no
  // message.
  ShowIcon(s.IconFile, false);
}

// The seven single-line texts are checked in table order. At the first one that cannot be stored
// as ANSI, its tab is brought forward, the field is focused, the failing characters are shown, and
// false is returned. Save and Compile call this before collecting settings, so no text is written
// with characters lost.
bool TPublicationForm::TextsStorable() {
  const std::pair<QLineEdit*, QWidget*> texts[] = {{nombre, Inter}, {ewelcome, Inter}, {_mainframe, Inter},
                                                   {group, Setup},  {icon, Setup},     {path, Setup},
                                                   {Speech, Setup}};
  for (const auto& [edit, tab] : texts) {
    std::string bytes;
    QString missing;
    if (StorableAnsi(edit->text(), bytes, missing)) continue;
    PageControl1->setCurrentWidget(tab);
    edit->setFocus();
    MessageBox(UnstorableMessage(missing, FieldCaption(edit)), TMsgKind::Error, TMsgButtons::OK);
    return false;
  }
  return true;
}

// The caption is the text of the label whose buddy is the field. When no label has it as buddy the
// result is empty, and the message then names no field.
QString TPublicationForm::FieldCaption(const QWidget* field) const {
  for (const QLabel* label : findChildren<QLabel*>())
    if (label->buddy() == field) return label->text();
  return QString();
}

// Each unstorable character becomes its own string, and they are joined with spaces: missing "ab"
// gives "a b". A "\r" separates the two resource texts, and the field's cleaned caption comes
// last.
std::string TPublicationForm::UnstorableMessage(const QString& missing, const QString& field) {
  QStringList characters;
  for (uint c : missing.toUcs4()) {
    const char32_t code = c;
    characters << QString::fromUcs4(&code, 1);
  }
  // The field by its caption, without its shortcut mark and colon.
  QString name = field;
  // Shortcut marks are removed anywhere in the caption: "&Title:" becomes "Title:" here and
  // "Title" after the loop below.
  name.remove(QLatin1Char('&'));
  while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
  return loadResString(975) + FileSystemName(characters.join(QLatin1Char(' '))) + "\r" + loadResString(976) +
         FileSystemName(name);
}

void TPublicationForm::ShowPathIn(QLineEdit* edit, const std::string& path) {
  // The cursor is put at 0 so a long path shows its start rather than its end.
  edit->setText(ShownName(ShownPath(path)));
  edit->setCursorPosition(0);
}

// PathIn is the reverse of ShowPathIn. Only text starting with '/' is turned into the stored form;
// empty or relative text is returned as typed.
std::string TPublicationForm::PathIn(const QLineEdit* edit) {
  std::string text = FileSystemName(edit->text());
  return !text.empty() && text[0] == '/' ? StoredPath(text) : text;
}

// insertaOpciones gives the trimmed texts back to their edits.
void TPublicationForm::ApplyTrimmed(const TPublicationSettings& s) {
  // Only these three fields are written back. Every other control keeps what the user typed.
  _mainframe->setText(Q(s.MainFrame));
  externo->setText(ShownName(s.External));
  inifile->setText(ShownName(s.IniFile));
}

void TPublicationForm::ShowExclusions(const std::vector<std::string>& list) {
  // Pages inside the publication's folder: shown with "/", kept as stored.
  findlist->clear();
  // Each item shows the entry with backslashes turned into '/' and keeps the untouched string in
  // UserRole, which is what Exclusions returns.
  for (const auto& e : list) {
    std::string shown = e;
    ReplaceChar(shown, '\\', '/');
    auto* item = new QListWidgetItem(WindowName(shown), findlist);
    item->setData(Qt::UserRole, QByteArray::fromStdString(e));
  }
}

std::vector<std::string> TPublicationForm::Exclusions() const {
  std::vector<std::string> list;
  for (int i = 0; i < findlist->count(); ++i)
    list.push_back(findlist->item(i)->data(Qt::UserRole).toByteArray().toStdString());
  return list;
}

// The two method buttons can be used only in Both mode. Their checked state is kept while they are
// disabled.
void TPublicationForm::UpdateSearchMethods() {
  CKM->setEnabled(CBS->isChecked());
  CFM->setEnabled(CBS->isChecked());
}

// report decides only whether an existing file that fails to load as a picture gives an error. An
// empty name or a missing file just leaves the preview cleared. A loaded picture is scaled to fit
// 32×32, keeping its aspect ratio.
void TPublicationForm::ShowIcon(const std::string& file, bool report) {
  customico->clear();
  if (file.empty() || !FileExists(file)) return;
  QPixmap pixmap(ShownName(NativePath(file)));
  if (pixmap.isNull()) {
    if (report) MessageBox(ShownPath(file) + loadResString(207), TMsgKind::Error, TMsgButtons::OK);
    return;
  }
  customico->setPixmap(pixmap.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ------------------------------------------------------------- outline

void TPublicationForm::RefreshOutline() {
  // The tree is rebuilt from outline entries 1 to Count. parents holds the last item at each open
  // depth, and a depth deeper than one level below the previous entry is clamped. For depths 0, 2,
  // 1: entry 2 is clamped to depth 1 under entry 1, and entry 3 also goes under entry 1, after
  // parents is cut back to one item.
  const TOutline& outline = project_.Outline();
  // The selection is saved as an outline number before the clear. It is restored after the
  // rebuild, clamped to Count, so a shorter outline selects its last entry. A value of 0 selects
  // nothing.
  int selected = SelectedItem();
  Out1->clear();
  std::vector<QTreeWidgetItem*> parents;
  for (int n = 1; n <= outline.Count(); ++n) {
    int depth = outline.Depth(n);
    if (depth > static_cast<int>(parents.size())) depth = static_cast<int>(parents.size());
    parents.resize(static_cast<size_t>(depth));
    auto* item = depth == 0 ? new QTreeWidgetItem(Out1) : new QTreeWidgetItem(parents.back());
    item->setText(0, WindowName(outline.Text(n)));
    // Each item carries its outline number in UserRole; SelectedItem and SelectItem rely on it.
    item->setData(0, Qt::UserRole, n);
    parents.push_back(item);
  }
  Out1->expandAll();
  SelectItem(std::min(selected, outline.Count()));
}

int TPublicationForm::SelectedItem() const {
  QTreeWidgetItem* item = Out1->currentItem();
  // 0 stands for no current item, and SelectItem(0) matches no entry.
  return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TPublicationForm::SelectItem(int n) {
  // This is a linear search over every item in the tree. When no item carries n, for example when
  // n is 0, the current item is cleared.
  for (QTreeWidgetItemIterator it(Out1); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toInt() == n) {
      Out1->setCurrentItem(*it);
      return;
    }
  }
  Out1->setCurrentItem(nullptr);
}

void TPublicationForm::ShowNewPublication() {
  RefreshOutline();
  // The first entry is selected when the outline has any entries; otherwise nothing is selected.
  SelectItem(project_.Outline().Count() > 0 ? 1 : 0);
  SetCaption(project_.Caption());
}

// -------------------------------------------------------------- project

bool TPublicationForm::Save(const std::string& file) {
  // The order matters. Texts are checked first, then settings are collected and saved by the
  // project with this form as host. Only after a successful save are the trimmed texts, the
  // caption and the main window's reopen list updated. On failure the window is left as it was.
  if (!TextsStorable()) return false;
  if (!project_.Save(file, CollectSettings(), *this)) return false;
  ApplyTrimmed(project_.PublicationSettings());
  SetCaption(project_.Caption());
  main_.ajustaReopen();
  return true;
}

bool TPublicationForm::Open(const std::string& file) {
  if (!project_.Open(file, *this)) return false;
  ShowSettings(project_.PublicationSettings());
  RefreshOutline();
  SetCaption(project_.Caption());
  return true;
}

TCompileResult TPublicationForm::Compile(const std::string& target) {
  // Refused is returned without starting when a compile is already running or a text cannot be
  // stored. After a compile, the trimmed values are shown whatever the result.
  if (project_.Compiling() || !TextsStorable()) return TCompileResult::Refused;
  TCompileResult result = project_.Compile(target, CollectSettings(), *this);
  ApplyTrimmed(project_.PublicationSettings());
  return result;
}

// ------------------------------------------------------ the core's host

TMsgAnswer TPublicationForm::MessageBox(const std::string& text, TMsgKind kind, TMsgButtons buttons) {
  // The viewer is offered after a compile only when it can be started.
  if (buttons == TMsgButtons::YesNo && text == loadResString(16) && project_.ViewerProgram().empty()) {
    // In place of the yes/no question, an information message is shown and No is returned, as if
    // the user had declined.
    MessageBox(loadResString(912), TMsgKind::Information, TMsgButtons::OK);
    return TMsgAnswer::No;
  }
  return ShowHostMessage(this, text, kind, buttons);
}

void TPublicationForm::SetBusy(bool busy) { SetScreenCursor(busy ? crHourGlass : crDefault); }

// Hiding needs nothing else. When shown, the panel's old text is cleared and its size refitted
// before it is centred, shown and raised.
void TPublicationForm::ShowProgress(bool visible) {
  if (!visible) {
    mensaje->hide();
    return;
  }
  mensaje->aviso->clear();
  mensaje->adjustSize();
  // The form's centre is taken in screen coordinates and the panel's own centre subtracted, so the
  // panel's middle lies over the form's middle.
  QPoint centre = mapToGlobal(rect().center());
  mensaje->move(centre - mensaje->rect().center());
  mensaje->show();
  mensaje->raise();
}

void TPublicationForm::SetProgressText(const std::string& text) {
  mensaje->aviso->setText(WindowName(text));
  // repaint() draws the text at once, so it shows during long work that does not return to the
  // event loop.
  mensaje->aviso->repaint();
}

bool TPublicationForm::ProcessMessagesAndCheckCancel() {
  // Processing events lets a Cancel click reach CancelBtnClick, which asks the project to cancel;
  // the project's flag is read right after.
  QApplication::processEvents();
  return project_.CancelAsked();
}

void TPublicationForm::CancelBtnClick() { project_.Cancel(); }

bool TPublicationForm::OpenFilesDialog(const std::string& filter, const std::string& initial_dir,
                                       const std::string& file_name, std::vector<std::string>& files) {
  TFileDialogOptions o;
  o.Filter = filter;
  o.InitialDir = initial_dir;
  o.FileName = file_name;
  o.MultiSelect = true;
  TDialogOwner owner(this);
  if (!Dialogs().OpenFile(o)) return false;
  // When the dialog returns no list, the single FileName is used, so files always holds at least
  // one name after a true result.
  files = o.Files.empty() ? std::vector<std::string>{o.FileName} : o.Files;
  return true;
}

void TPublicationForm::FocusExternalSetting() {
  PageControl1->setCurrentWidget(Setup);
  externo->setFocus();
}

void TPublicationForm::PreviewFile(const std::string& file, int file_class) {
  // A maximized form is returned to normal size before the main window shows the preview.
  if (isMaximized()) showNormal();
  main_.ShowPreview(file, file_class);
}

void TPublicationForm::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  SystemServices().StartProgram(program, args);
}

// ---------------------------------------------------------------- close

void TPublicationForm::ResetToDefaults() {
  // The project is reset first, then ShowSettings puts its defaults into the controls and hands
  // them back to the project.
  project_.ResetToDefaults();
  ShowSettings(project_.PublicationSettings());
  SetCaption(project_.Caption());
}

// The save question when a changed publication closes: false keeps the
// window open (Cancel, or a save that did not happen).
bool TPublicationForm::SaveBeforeClose() {
  // The project decides the step from its own state and the user's answer. Save writes to the
  // existing project file; SaveAs leaves the switch and the main window's save-as gives the
  // result.
  switch (project_.CloseStep(*this)) {
    case TAuthoringProject::TCloseStep::Close: return true;
    case TAuthoringProject::TCloseStep::Stay: return false;
    case TAuthoringProject::TCloseStep::Save: return Save(project_.ProjectFile());
    case TAuthoringProject::TCloseStep::SaveAs: break;
  }
  return main_.Saveas1Click();
}

void TPublicationForm::closeEvent(QCloseEvent* e) {
  // The window never closes during a compile, and stays open when the save question is cancelled
  // or the save fails.
  if (project_.Compiling() || !SaveBeforeClose()) {
    e->ignore();
    return;
  }
  e->accept();
  // The main window is told only after the close has been accepted.
  main_.PublicationClosed(this);
}
