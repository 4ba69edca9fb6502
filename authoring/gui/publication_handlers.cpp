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

#include "authoring/core/general.h"
#include "authoring/core/project_names.h"
#include "authoring/core/string_table.h"
#include "authoring/gui/authoring_paths.h"
#include "authoring/gui/authoring_pictures.h"
#include "authoring/gui/main_form.h"
#include "authoring/gui/modal_runner.h"
#include "authoring/gui/publication_form.h"
#include "authoring/gui/small_dialogs.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/file_names.h"
#include "platform/gui/font.h"
#include "platform/gui/system_services.h"
#include "platform/gui/controls/animated.h"

namespace {

// A name from a file dialog in the stored form.
std::string Stored(const std::string& chosen) {
  return chosen.size() >= 2 && chosen[1] == ':' ? LowerCase(chosen) : StoredPath(chosen);
}

}  // namespace

// ------------------------------------------------------------- outline

void TPublicationForm::HomeBtnClick() {
  int n = SelectedItem();
  std::string file = obtienePath(outline_, dir_, n);
  if (!isHtmlFile(file)) {
    MessageBox(loadResString(22), TMsgKind::Information, TMsgButtons::OK);
    return;
  }
  if (ExtractFilePath(file) != dir_) {
    MessageBox(loadResString(19), TMsgKind::Information, TMsgButtons::OK);
    return;
  }
  if (n == 1) return;
  cambia();
  outline_edited_ = true;
  auto& lines = outline_.Lines;
  if (outline_.HasChildren(1)) {
    // Item 1 is a folder with its files under it: swapping would hand them
    // to the page, so the page moves to the top instead.
    std::string page = lines[static_cast<size_t>(n - 1)];
    lines.erase(lines.begin() + (n - 1));
    lines.insert(lines.begin(), page);
  } else {
    std::swap(lines[0], lines[static_cast<size_t>(n - 1)]);
  }
  RefreshOutline();
  SelectItem(1);
}

void TPublicationForm::editbtnClick() {
  std::string file = obtienePath(outline_, dir_, SelectedItem());
  if (file.empty() || !FileExists(file)) return;
  std::string editor;
  if (isHtmlFile(file)) editor = main_->Settings().HtmlEditor;
  else if (IsPictureName(file)) editor = main_->Settings().BitmapEditor;
  else return;
  if (editor.empty()) {
    MessageBox(loadResString(21), TMsgKind::Information, TMsgButtons::OK);
    return;
  }
  // The editor gets the file as its one argument, never through a shell.
  if (!SystemServices().StartProgram(editor, {NativePath(file)}))
    MessageBox(loadResString(917) + editor, TMsgKind::Error, TMsgButtons::OK);
}

// Rebuilding or relocating reads the folder again and so loses removals
// and home page moves made by hand: asked first.
bool TPublicationForm::ConfirmRebuild() {
  return !outline_edited_ || MessageBox(loadResString(913), TMsgKind::Confirmation, TMsgButtons::YesNo) == TMsgAnswer::Yes;
}

void TPublicationForm::refrescaRelocate(bool right_button) {
  if (!ConfirmRebuild()) return;
  std::string home;
  if (right_button) {
    if (!main_->seleccionaHTM(loadResString(219), home)) return;
    main_->nuevaPub(home);
    cambia();
    return;
  }
  if (!DirectoryExists(dir_)) {
    std::string q = loadResString(183) + ShownPath(dir_) + loadResString(2) + "\r" + loadResString(184);
    if (MessageBox(q, TMsgKind::Error, TMsgButtons::YesNo) != TMsgAnswer::Yes) return;
    if (!main_->seleccionaHTM(loadResString(219), home)) return;
    dir_ = corrigepath(LowerCase(home));
    main_->SetHomePageDir(dir_);
    size_t bar = caption_.find(" | ");
    if (!caption_.empty() && bar != std::string::npos) SetCaption(caption_.substr(0, bar + 3) + dir_);
  }
  Rebuild();
}

void TPublicationForm::Rebuild() {
  std::string home = outline_.Count() > 0 ? outline_.Text(1) : std::string();
  listaDirectorio(outline_, dir_, main_->Settings().Filter, *this);
  if (isHtmlFile(home)) ajustaHome(outline_, home);
  outline_edited_ = false;
  cambia();
  RefreshOutline();
}

void TPublicationForm::DelBtnClick() {
  int n = SelectedItem();
  if (outline_.Count() == 0 || n < 1) return;
  cambia();
  outline_edited_ = true;
  outline_.DeleteItem(n);
  RefreshOutline();
  SelectItem(std::min(n, outline_.Count()));
}

void TPublicationForm::ViewBtnClick() {
  try {
    viewFile(outline_, dir_, SelectedItem(), *this);
  } catch (const Exception& e) {
    MessageBox(e.Message(), TMsgKind::Error, TMsgButtons::OK);
  }
}

void TPublicationForm::LockBtnClick() {
  std::vector<std::string> list = Exclusions();
  if (addSearchExclusions(list, dir_, *this)) cambia();
  ShowExclusions(list);
}

void TPublicationForm::UnlockBtnClick() {
  std::vector<int> selected;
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
  o.InitialDir = DialogStartFolder({current.empty() ? std::string() : ExtractFilePath(NativePath(current)), dir_});
  TDialogOwner owner(this);
  if (!Dialogs().OpenFile(o) || !FileExists(o.FileName)) return;
  std::string chosen = Stored(o.FileName);
  ShowPathIn(edit, chosen);
  cambia();
  if (which == TPictureEdit::Logo) cargaLogo(chosen);
}

void TPublicationForm::cargaLogo(const std::string& file) {
  TBitmap strip;
  try {
    strip.LoadFromFile(file);
  } catch (const Exception&) {
    MessageBox(loadResString(919) + ShownPath(file), TMsgKind::Error, TMsgButtons::OK);
    return;
  }
  int width = strip.Width();
  int frames = width > 0 && width % kLogoFrameWidth == 0 ? width / kLogoFrameWidth : 1;
  anilogo->SetBitMap(strip);
  anilogo->SetFrameCount(frames);
  anilogo->SetFrame(0);
  anilogo->update();
}

void TPublicationForm::resetlogoClick() {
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
  o.InitialDir = DialogStartFolder({current.empty() ? std::string() : ExtractFilePath(NativePath(current)), dir_});
  TDialogOwner owner(this);
  if (!Dialogs().OpenFile(o) || !FileExists(o.FileName)) return;
  std::string chosen = Stored(o.FileName);
  if (QPixmap(ShownName(NativePath(chosen))).isNull()) {
    MessageBox(ShownPath(chosen) + loadResString(207), TMsgKind::Error, TMsgButtons::OK);
    return;
  }
  ShowPathIn(icofile, chosen);
  cambia();
  ShowIcon(chosen, true);
}

// ---------------------------------------------------------- alignments

namespace {
int NextAlignment(int a) { return a >= 1 && a < 3 ? a + 1 : 1; }
}  // namespace

void TPublicationForm::halClick() {
  hal_ = NextAlignment(hal_);
  ajustaHal();
  cambia();
}

void TPublicationForm::falClick() {
  fal_ = NextAlignment(fal_);
  ajustafal();
  cambia();
}

static void ShowAlignment(QPushButton* button, int alignment, QLabel* left, QLabel* center, QLabel* right) {
  QLabel* glyph = alignment == 1 ? left : alignment == 2 ? center : alignment == 3 ? right : nullptr;
  if (glyph) button->setIcon(QIcon(glyph->pixmap()));
  button->setProperty("alignment", alignment);
}

void TPublicationForm::ajustaHal() { ShowAlignment(hal, hal_, _left, _center, _right); }
void TPublicationForm::ajustafal() { ShowAlignment(fal, fal_, _left, _center, _right); }

// ------------------------------------------------------ font and colours

void TPublicationForm::fontbClick() {
  TFont font;
  font.SetName(Viewer->DefFontName());
  font.SetSize(Viewer->DefFontSize());
  font.SetColor(Viewer->DefFontColor());
  TDialogOwner owner(this);
  if (!Dialogs().ChooseFont(font)) return;
  Viewer->SetDefFontColor(font.Color());
  Viewer->SetDefFontSize(font.Size());
  Viewer->SetDefFontName(font.Name());
  LoadSamplePage();
  cambia();
}

void TPublicationForm::colorclick(bool link) {
  TColor c = link ? Viewer->DefHotSpotColor() : Viewer->DefBackground();
  TDialogOwner owner(this);
  if (!Dialogs().ChooseColor(c)) return;
  cambia();
  if (link) Viewer->SetDefHotSpotColor(c);
  else Viewer->SetDefBackground(c);
  LoadSamplePage();
}

// ------------------------------------------------------ search, messages

void TPublicationForm::CFullSClick() {
  UpdateSearchMethods();
  cambia();
}

void TPublicationForm::MessagesClick() {
  TConnectionDialog dialog(this);
  dialog.Mmenmail->SetText(menmail_);
  dialog.Mmenurl->SetText(menurl_);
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
  std::string mail = trimSpaces(dialog.Mmenmail->Text());
  std::string url = trimSpaces(dialog.Mmenurl->Text());
  if (mail != menmail_ || url != menurl_) cambia();
  menmail_ = mail;
  menurl_ = url;
}

void TPublicationForm::helpbClick() {
  std::string tab = PageControl1->currentWidget()->objectName().toStdString();
  const std::pair<const char*, const char*> pages[] = {
      {"Files", "_2.htm"}, {"Inter", "_3.htm"}, {"Font", "_4.htm"}, {"Search", "_6.htm"}, {"Setup", "_7.htm"}};
  for (const auto& [name, page] : pages)
    if (tab == name) main_->helpV(page);
}
