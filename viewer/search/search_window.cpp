#include "viewer/search/search_window.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/view/doc_viewer.h"
#include "platform/core/quit_request.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/owned_windows.h"
#include "platform/gui/screen.h"
#include "platform/gui/window_place.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/search/keyword_list_model.h"
#include "viewer/search_scan/full_text_scan.h"

namespace {

QString Q(const std::string& ansi) { return AnsiToQString(ansi); }

QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  return b;
}

QLabel* Label(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  return l;
}

// The hourglass for the length of a scope.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TFFind::TFFind(const TSearchSource& source, const QRect& owner_geometry, QWidget* owner)
    : QWidget(owner, Qt::Window), source_(source) {
  setObjectName("FFind");
  setAttribute(Qt::WA_DeleteOnClose);
  // A window that belongs to the main window, as a dialog does: window
  // managers keep it above the main window, so that a click on the page
  // never buries it. It comes with the keyboard whenever it is shown.
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  TakeKeyboardWhenShown(this);
  OpenSource();

  TNot = new QTabWidget(this);
  TNot->setObjectName("TNot");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(TNot);
  fulltext_page_ = MakeFullTextPage();
  TNot->addTab(fulltext_page_, "");
  QObject::connect(TNot, &QTabWidget::currentChanged, [this] {
    if (keyword_page_ && TNot->currentWidget() == fulltext_page_) setWindowTitle("");
  });

  mensaje = new QFrame(this);
  mensaje->setObjectName("mensaje");
  mensaje->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  mensaje->setLineWidth(2);
  mensaje->resize(185, 41);
  CancelBtn = Button(mensaje, "CancelBtn");
  CancelBtn->setGeometry(55, 8, 75, 25);
  QObject::connect(CancelBtn, &QPushButton::clicked, [this] { CancelBtnClick(); });
  mensaje->hide();

  ShowSource();
  setWindowTitle("");
  // Escape closes the window, as the Close buttons do.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  QObject::connect(escape, &QShortcut::activated, this, [this] { close(); });
  // Over the main window, smaller by 100 and 150; when shown, as far as
  // the screen holds it.
  int w = std::max(owner_geometry.width() - 100, 300), h = std::max(owner_geometry.height() - 150, 240);
  setGeometry(owner_geometry.x() + 50, owner_geometry.y() + 100, w, h);
}

// The viewer goes while its host, this window, is whole.
TFFind::~TFFind() { delete Viewer; }

void TFFind::OpenSource() {
  // The window's own reader: a walk over the pages reads it while the main
  // window may open another publication.
  pub_.Open(source_.Archive);
  pub_.Lookup.SetMembers(source_.Members);
  pub_.Lookup.BaseDir = source_.BaseDir;
  pages_ = SearchedPages(source_.Members, source_.BaseDir, source_.Exclusions);
}

void TFFind::ShowSource() {
  if (source_.Search != "FULL") {
    keyword_page_ = MakeKeywordPage();
    TNot->insertTab(0, keyword_page_, "");
  }
  TNot->setCurrentWidget(keyword_page_ && source_.SearchMethod == "K" ? keyword_page_ : fulltext_page_);
  SetTexts();
  PrintBtn->setVisible(source_.PrintBut);
}

void TFFind::DropKeywordPage() {
  if (!keyword_page_) return;
  TNot->removeTab(TNot->indexOf(keyword_page_));
  delete keyword_page_;
  keyword_page_ = nullptr;
  Tkey = nullptr;
  ListBox1 = nullptr;
  displayBtn = close1 = nullptr;
  keyword_model_ = nullptr;  // a child of the list, gone with the page
}

void TFFind::Follow(const TSearchSource& source) {
  if (searching_) {
    // The walk reads the snapshot until it stops, at its next page.
    follow_ = source;
    cancel_ = true;
    return;
  }
  source_ = source;
  try {
    OpenSource();
  } catch (const std::exception& e) {
    Dialogs().MessageDlg(e.what(), "", TMsgDlgType::mtError, mbOK);
    close();
    return;
  }
  // What was found belongs to the publication shown before.
  Viewer->Clear();
  shown_dir_.clear();
  next_document_ = 0;
  damaged_.clear();
  nextbtn->setEnabled(false);
  PrintBtn->setEnabled(false);
  setWindowTitle("");
  DropKeywordPage();
  ShowSource();
  // Captions of another language may ask for more room; the window stays
  // where the reader put it.
  if (isVisible()) KeepPlacedWithinReach(this);
}

QWidget* TFFind::MakeKeywordPage() {
  auto* page = new QWidget;
  auto* Panel3 = new QWidget(page);
  Panel3->setObjectName("Panel3");
  auto* v = new QVBoxLayout(Panel3);
  v->addWidget(Label(Panel3, "Label1"));
  Tkey = new QLineEdit(Panel3);
  Tkey->setObjectName("Tkey");
  v->addWidget(Tkey);
  v->addWidget(Label(Panel3, "Label2"));
  ListBox1 = new QListView(Panel3);
  ListBox1->setObjectName("ListBox1");
  v->addWidget(ListBox1, 1);
  // The list is sorted without regard to case, as the keyword list is. Its
  // rows are read from the shared keyword list as they are shown: a list
  // box item per keyword would cost many times the list's bytes.
  keyword_model_ = new TKeywordListModel(TKeywordOrder(source_.Keywords), ListBox1);
  ListBox1->setUniformItemSizes(true);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListBox1->setModel(keyword_model_);

  auto* Panel4 = new QWidget(page);
  Panel4->setObjectName("Panel4");
  auto* h = new QHBoxLayout(Panel4);
  displayBtn = Button(Panel4, "displayBtn");
  displayBtn->setEnabled(false);
  close1 = Button(Panel4, "close1");
  h->addStretch(1);
  h->addWidget(displayBtn);
  h->addWidget(close1);
  auto* outer = new QVBoxLayout(page);
  outer->addWidget(Panel3, 1);
  outer->addWidget(Panel4);

  QObject::connect(Tkey, &QLineEdit::textEdited, [this] { TkeyChange(); });
  QObject::connect(ListBox1, &QListView::clicked, [this] { ListBox1Click(); });
  QObject::connect(ListBox1->selectionModel(), &QItemSelectionModel::currentRowChanged, [this] {
    if (!setting_row_) ListBox1Click();
  });
  QObject::connect(ListBox1, &QListView::doubleClicked, [this] { displayBtnClick(); });
  QObject::connect(displayBtn, &QPushButton::clicked, [this] { displayBtnClick(); });
  QObject::connect(close1, &QPushButton::clicked, [this] { close(); });
  return page;
}

QWidget* TFFind::MakeFullTextPage() {
  auto* page = new QWidget;
  auto* Panel2 = new QWidget(page);
  Panel2->setObjectName("Panel2");
  auto* top = new QHBoxLayout(Panel2);
  top->addWidget(Label(Panel2, "Label3"));
  tfind = new QLineEdit(Panel2);
  tfind->setObjectName("tfind");
  top->addWidget(tfind, 1);
  CCase = new QCheckBox(Panel2);
  CCase->setObjectName("CCase");
  top->addWidget(CCase);
  Cimages = new QCheckBox(Panel2);
  Cimages->setObjectName("Cimages");
  Cimages->setChecked(true);
  Cimages->hide();

  Viewer = new TDocViewer(page, *this);
  Viewer->setObjectName("Viewer");
  Viewer->SetCursor(crIBeam);
  Viewer->SetViewImages(true);
  Viewer->SetBorderStyle(THTMLBorderStyle::htSingle);
  Viewer->SetHistoryMaxCount(0);
  Viewer->SetDefFontName("Times New Roman");
  Viewer->SetDefPreFontName("Courier New");
  Viewer->SetImageCacheCount(0);
  Viewer->SetNoSelect(false);
  TViewerSettings margins = Viewer->Settings();
  margins.PrintMarginLeft = margins.PrintMarginRight = margins.PrintMarginTop = margins.PrintMarginBottom = 1.0;
  Viewer->SetSettings(margins);

  auto* Panel1 = new QWidget(page);
  Panel1->setObjectName("Panel1");
  auto* bottom = new QHBoxLayout(Panel1);
  findbtn = Button(Panel1, "findbtn");
  nextbtn = Button(Panel1, "nextbtn");
  nextbtn->setEnabled(false);
  PrintBtn = Button(Panel1, "PrintBtn");
  PrintBtn->setEnabled(false);
  PrintBtn->hide();
  close2 = Button(Panel1, "close2");
  bottom->addWidget(findbtn);
  bottom->addWidget(nextbtn);
  bottom->addWidget(PrintBtn);
  bottom->addStretch(1);
  bottom->addWidget(close2);
  findbtn->setDefault(true);

  auto* outer = new QVBoxLayout(page);
  outer->addWidget(Panel2);
  outer->addWidget(Viewer, 1);
  outer->addWidget(Panel1);

  QObject::connect(tfind, &QLineEdit::returnPressed, [this] { findbtnClick(); });
  QObject::connect(findbtn, &QPushButton::clicked, [this] { findbtnClick(); });
  QObject::connect(nextbtn, &QPushButton::clicked, [this] { nextbtnClick(); });
  QObject::connect(PrintBtn, &QPushButton::clicked, [this] { PrintBtnClick(); });
  QObject::connect(Cimages, &QCheckBox::toggled, [this] { CimagesClick(); });
  QObject::connect(close2, &QPushButton::clicked, [this] { close(); });
  return page;
}

void TFFind::SetTexts() {
  for (const TTextSlot& slot : SearchWindowTexts()) {
    const QString text = Q(loadLangString(slot.id));
    if (slot.kind == TTextKind::KeywordTab || slot.kind == TTextKind::FullTextTab) {
      QWidget* page = slot.kind == TTextKind::KeywordTab ? keyword_page_ : fulltext_page_;
      if (page) TNot->setTabText(TNot->indexOf(page), text);
      continue;
    }
    QWidget* w = findChild<QWidget*>(slot.component);
    if (!w) continue;  // the keyword page's controls when it was left out
    if (slot.kind == TTextKind::Hint) {
      w->setToolTip(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setText(text);
    }
  }
}

void TFFind::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Its controls are shown now: their layout gives the window's smallest
  // size.
  if (!e->spontaneous()) PlaceWithinScreen(this, geometry());
  if (keyword_page_ && source_.SearchMethod == "K")
    Tkey->setFocus();
  else
    tfind->setFocus();
}

void TFFind::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  mensaje->move((width() - mensaje->width()) / 2, (height() - mensaje->height()) / 2);
}

void TFFind::closeEvent(QCloseEvent* e) {
  // Closing during a walk cancels it; the window goes once the walk ended.
  if (searching_) {
    cancel_ = true;
    e->ignore();
    return;
  }
  e->accept();
}

std::string TFFind::Words() const { return QStringToAnsi(tfind->text()); }

void TFFind::Message(int id, const std::string& middle, int tail) {
  std::string text = loadLangString(id) + middle + (tail ? loadLangString(tail) : "");
  Dialogs().MessageDlg(text, "", TMsgDlgType::mtInformation, mbOK);
}

// ------------------------------------------------------------ keyword page

void TFFind::TkeyChange() {
  const long found = keyword_model_->Order().FirstWithPrefix(Trim(QStringToAnsi(Tkey->text())));
  // The row follows the letters typed; the key box keeps them.
  setting_row_ = true;
  if (found < 0) {
    ListBox1->selectionModel()->clearCurrentIndex();
    ListBox1->clearSelection();
  } else {
    ListBox1->setCurrentIndex(keyword_model_->index(static_cast<int>(found)));
  }
  setting_row_ = false;
  displayBtn->setEnabled(found >= 0);
}

int TFFind::SelectedKeywordRow() const {
  if (!ListBox1) return -1;
  const QModelIndex current = ListBox1->currentIndex();
  return current.isValid() && ListBox1->selectionModel()->isSelected(current) ? current.row() : -1;
}

void TFFind::ListBox1Click() {
  const int row = SelectedKeywordRow();
  if (row < 0) {
    displayBtn->setEnabled(false);
    return;
  }
  Tkey->setText(Q(std::string(keyword_model_->Order()[static_cast<size_t>(row)])));
  displayBtn->setEnabled(true);
}

void TFFind::displayBtnClick() {
  const int row = SelectedKeywordRow();
  if (row < 0) return;
  const std::string k(keyword_model_->Order()[static_cast<size_t>(row)]);
  const std::string path = source_.Index ? KeywordPagePath(*source_.Index, k) : std::string();
  if (path.empty()) return;
  std::string member = pub_.Lookup.Holds(path) ? path : pub_.Lookup.HoldsCaseBlind(path);
  if (member.empty()) member = pub_.Lookup.Find(path, "", "");
  if (member.empty()) return;
  TMemoryStream stream;
  try {
    if (!pub_.ExpandMember(member, stream)) return;
  } catch (const std::exception& e) {
    Dialogs().MessageDlg(e.what(), "", TMsgDlgType::mtError, mbOK);
    return;
  }
  stream.SetPosition(0);
  cargaFIle(stream, member);
  tfind->setText(Q(k));
  TNot->setCurrentWidget(fulltext_page_);
}

// ---------------------------------------------------------- full-text page

void TFFind::cargaFIle(TMemoryStream& stream, const std::string& member) {
  // The page's pictures are looked up from its own folder.
  shown_dir_ = member.substr(0, member.rfind('\\') + 1);
  if (!source_.BaseDir.empty() && shown_dir_.rfind(source_.BaseDir, 0) == 0)
    shown_dir_ = shown_dir_.substr(source_.BaseDir.size());
  Viewer->LoadFromStream(stream);
  setWindowTitle(Q(Viewer->GetDocumentName()));
  Viewer->FindText(Words(), CCase->isChecked());
}

int TFFind::buscaStream(const std::string& words, bool match_case, size_t i) {
  const std::string& member = source_.Members[i];
  TMemoryStream stream;
  try {
    if (!pub_.ExpandMember(member, stream)) return 0;
  } catch (const std::exception&) {
    return 0;  // a member that cannot be read is not searched
  }
  const std::string_view bytes(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  switch (ScanPage(bytes, words, match_case)) {
    case TScanResult::Found:
      next_document_ = i + 1;
      stream.SetPosition(0);
      cargaFIle(stream, member);
      return 1;
    case TScanResult::UnclosedTag:
      damaged_.push_back(member);
      return 0;
    case TScanResult::NotFound:
      return 0;
  }
  return 0;
}

void TFFind::LockForSearch(bool locked) {
  searching_ = locked;
  TNot->setEnabled(!locked);
  if (source_.SetMainWindowEnabled) source_.SetMainWindowEnabled(!locked);
  mensaje->setVisible(locked);
  if (locked) mensaje->raise();
}

bool TFFind::SearchFrom(size_t from) {
  // The words and the case are read once: nothing else in the window can
  // change while the pages are walked.
  const std::string words = Words();
  const bool match_case = CCase->isChecked();
  for (auto it = std::lower_bound(pages_.begin(), pages_.end(), from); it != pages_.end(); ++it) {
    // Cancel, closing the window or a quit request (the session ending the
    // program) stop the walk before the next page is read.
    QApplication::processEvents();
    if (cancel_ || QuitRequested()) return false;
    if (buscaStream(words, match_case, *it) > 0) return true;
  }
  return false;
}

bool TFFind::Walk(size_t from) {
  TWaitCursor wait;
  cancel_ = false;
  damaged_.clear();
  LockForSearch(true);
  const bool found = SearchFrom(from);
  LockForSearch(false);
  if (follow_) {
    const TSearchSource source = std::move(*follow_);
    follow_.reset();
    Follow(source);
    return false;  // what the walk found was of the publication before
  }
  return found;
}

void TFFind::TellDamagedPages() {
  if (!damaged_.empty()) Message(64, DamagedPageNames(damaged_), 102);
  damaged_.clear();
}

void TFFind::findbtnClick() {
  if (searching_ || tfind->text().isEmpty()) return;
  const bool found = Walk(0);
  const bool cancelled = (cancel_ || QuitRequested()) && !found;
  cancel_ = false;
  // Cancelled: the search ends without a message.
  if (cancelled) return;
  TellDamagedPages();
  nextbtn->setEnabled(found);
  if (!found) Message(5);
  PrintBtn->setEnabled(true);
}

void TFFind::nextbtnClick() {
  if (searching_) return;
  if (Viewer->FindText(Words(), CCase->isChecked())) return;
  const bool found = Walk(next_document_);
  const bool cancelled = (cancel_ || QuitRequested()) && !found;
  cancel_ = false;
  if (cancelled) return;
  TellDamagedPages();
  if (!found) Message(3);
}

void TFFind::PrintBtnClick() {
  TPrintDialogOptions o = PagePrintOptions();
  if (!Dialogs().Print(o)) return;
  try {
    Viewer->Print(o.PageRange ? o.FromPage : 1, o.PageRange ? o.ToPage : 9999);
  } catch (const std::exception& e) {
    Dialogs().MessageDlg(e.what(), "", TMsgDlgType::mtError, mbOK);
  }
}

// Links of a found page are not followed here.
void TFFind::HotSpotClick(TObject*, const std::string&, bool& handled) { handled = true; }

void TFFind::ViewerImageRequest(TObject* sender, const std::string& src, TMemoryStream*& stream) {
  stream = nullptr;
  const std::string member = pub_.Lookup.Find(src, shown_dir_, "");
  if (!member.empty()) {
    image_stream_.Clear();
    try {
      if (pub_.ExpandMember(member, image_stream_)) {
        image_stream_.SetPosition(0);
        stream = &image_stream_;
        return;
      }
    } catch (const std::exception&) {
      return;  // above the size cap: no picture
    }
  }
  if (source_.ImageRequest) source_.ImageRequest(sender, src, stream);
}

void TFFind::CimagesClick() { Viewer->SetViewImages(Cimages->isChecked()); }
