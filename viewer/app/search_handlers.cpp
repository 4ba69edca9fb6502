// The main window's search window: opened on a snapshot of the open
// publication, one at a time; it follows each publication opened after.
#include <QMenuBar>

#include "platform/gui/dialogs.h"
#include "platform/gui/owned_windows.h"
#include "viewer/app/main_form.h"
#include "viewer/search/search_window.h"

void TForm1::Findall1Click() {
  if (!session_.IsOpen()) return;
  // One window at a time: the command again brings the open one to the
  // front with the keyboard, as the reader left it.
  if (search_window_) {
    ShowWithKeyboard(search_window_);
    return;
  }
  TFFind* window = nullptr;
  try {
    window = new TFFind(SearchSource(), geometry(), this);
  } catch (const std::exception& e) {
    ShowMessage(e.what(), TMsgDlgType::mtError);
    return;
  }
  search_window_ = window;
  QObject::connect(window, &QObject::destroyed, this, [this, window] {
    if (search_window_ == window) search_window_ = nullptr;
  });
  window->show();
}

void TForm1::SearchWindowFollows() {
  if (TFFind* window = SearchWindow()) window->Follow(SearchSource());
}

TSearchSource TForm1::SearchSource() {
  const TUntrustedPublication& pub = session_.Publication();
  const TPublicationOptions& o = session_.Options();
  TSearchSource source;
  source.Archive = pub.Archive();
  source.Members = pub.Lookup.Members();
  source.BaseDir = pub.Lookup.BaseDir;
  source.Index = session_.Index();
  if (o.Search != "FULL") source.Keywords = session_.Contents().Keywords;
  source.Search = o.Search;
  source.SearchMethod = o.SearchMethod;
  source.PrintBut = o.PrintBut;
  source.Exclusions = o.ExclusionList;
  source.ImageRequest = [this](TObject* s, const std::string& src, TMemoryStream*& stream) {
    viewerImageRequest(s, src, stream);
  };
  source.SetMainWindowEnabled = [this](bool on) { SetMainWindowEnabled(on); };
  return source;
}

TFFind* TForm1::SearchWindow() const { return static_cast<TFFind*>(search_window_); }

void TForm1::SetMainWindowEnabled(bool enabled) {
  client_->setEnabled(enabled);
  menuBar()->setEnabled(enabled);
  for (QAction* a : menuBar()->actions()) a->setEnabled(enabled);
}
