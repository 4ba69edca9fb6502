// TFFind: the search window over every page of the open publication. A
// keyword page lists the publication's keywords and shows the page of the
// chosen one; a full-text page searches the text of the HTML pages, expanded
// from the archive one after the other, and shows the page where the words
// occur with the words selected. Which pages exist and which comes first
// follow the SEARCH and SEARCHMETHOD settings.
//
// The window works on a snapshot of the publication shown: its own reader
// of the archive, the member list, base directory, keyword index and
// settings. When the main window opens another publication the window
// follows it (Follow): its pages, keyword list, captions and Find go over
// the new one, and what was found in the one before is cleared. A walk
// over the pages never sees the snapshot change under it: the window
// follows once the walk has stopped. While the full-text search walks the
// pages only the Cancel button stays live.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "engine/markup/engine_events.h"
#include "engine/view/message_box_host.h"
#include "platform/core/line_list.h"
#include "viewer/publication/untrusted_publication.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTabWidget;
class TDocViewer;
class TKeywordListModel;

// What the window is opened on. The keyword index and the keyword list are
// shared with the main window, not copied: each may be tens of megabytes.
struct TSearchSource {
  std::string Archive;               // the open archive's path
  std::vector<std::string> Members;  // the member list, in its order
  std::string BaseDir;               // "\books\guide\" style
  std::shared_ptr<const std::string> Index;  // "index.ttt" (none: empty)
  TLineList Keywords;                // the lines of "indexPal.ttt"
  std::string Search;                // "FULL", "BOTH" or "KEYWORD"
  std::string SearchMethod;          // "K": keyword page first
  bool PrintBut = false;
  std::vector<std::string> Exclusions;
  // Pictures of the found pages that are not members of the archive (an
  // external picture folder): the main window's image request.
  TGetImageEvent ImageRequest;
  // The main window is locked while a full-text search walks the pages.
  std::function<void(bool enabled)> SetMainWindowEnabled;
};

// The window is the host of its viewer, never the main window, so that the
// found pages cannot reach the main window: their links are not followed
// here, their pictures come through ViewerImageRequest and a failure shows
// in a message box.
class TFFind : public QWidget, public TMessageBoxHost {
 public:
  // Raises when the archive cannot be read again. The window is placed
  // over owner_geometry, within the screen, and frees itself when closed
  // (Escape closes it too).
  TFFind(const TSearchSource& source, const QRect& owner_geometry, QWidget* owner);
  ~TFFind() override;

  // Goes over the publication source describes from now on, in the same
  // place on the screen, the words typed kept. During a walk the walk is
  // cancelled and the window follows when it has stopped. A publication
  // that cannot be read is told, and the window closes.
  void Follow(const TSearchSource& source);

  bool HasKeywordPage() const { return keyword_page_ != nullptr; }
  bool Searching() const { return searching_; }
  int NextDocument() const { return next_document_; }

  // Handlers.
  void TkeyChange();
  void ListBox1Click();
  void displayBtnClick();
  void findbtnClick();
  void nextbtnClick();
  void CancelBtnClick() { cancel_ = true; }
  void PrintBtnClick();
  void CimagesClick();
  // A picture of the shown page: a member of the window's own archive,
  // looked up from the page's folder; else the source's image request.
  void ViewerImageRequest(TObject* sender, const std::string& src, TMemoryStream*& stream);
  // TViewerHost
  void HotSpotClick(TObject* viewer, const std::string& src, bool& handled) override;
  TPictureSource PictureSource() const override { return TPictureSource::Streams; }
  void ImageRequest(TObject* viewer, const std::string& src, TMemoryStream*& stream) override {
    ViewerImageRequest(viewer, src, stream);
  }

  // Named components (the keyword page's are null without it).
  QTabWidget* TNot = nullptr;
  QWidget* keyword_page_ = nullptr;
  QWidget* fulltext_page_ = nullptr;
  QLineEdit* Tkey = nullptr;
  QListView* ListBox1 = nullptr;
  QPushButton *displayBtn = nullptr, *close1 = nullptr;
  QLineEdit* tfind = nullptr;
  QCheckBox *CCase = nullptr, *Cimages = nullptr;
  TDocViewer* Viewer = nullptr;
  QPushButton *findbtn = nullptr, *nextbtn = nullptr, *PrintBtn = nullptr, *close2 = nullptr;
  QFrame* mensaje = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // The window's reader on source_'s archive and the pages it searches;
  // raises when the archive cannot be read.
  void OpenSource();
  // The keyword page when source_ asks for one, the page shown first, the
  // captions in the interface language and the Print button.
  void ShowSource();
  void DropKeywordPage();
  QWidget* MakeKeywordPage();
  QWidget* MakeFullTextPage();
  void SetTexts();
  // buscaStream: 1 when member i holds the words (the page is then shown).
  int buscaStream(const std::string& words, bool match_case, size_t i);
  void cargaFIle(TMemoryStream& stream, const std::string& member);
  // Searches the pages from member position from on; true when one was
  // shown. The cancel panel is shown and the walk lets events in before
  // every page it reads, so Cancel (and closing the window) stops it
  // before the next page. Pages whose tag is never closed are gathered for
  // one notice at the end (TellDamagedPages).
  bool SearchFrom(size_t from);
  // Runs a walk from member position from with the window locked.
  bool Walk(size_t from);
  void TellDamagedPages();
  // The keyword page's selected row, -1 when none is.
  int SelectedKeywordRow() const;
  void LockForSearch(bool locked);
  void Message(int id, const std::string& middle = "", int tail = 0);
  std::string Words() const;

  TSearchSource source_;
  TUntrustedPublication pub_;
  std::string shown_dir_;  // folder of the shown page, below the base directory
  TKeywordListModel* keyword_model_ = nullptr;  // ListBox1's rows
  bool setting_row_ = false;  // TkeyChange is moving ListBox1's row
  TMemoryStream image_stream_;
  std::vector<size_t> pages_;            // member positions the search reads
  std::vector<std::string> damaged_;     // pages of the walk with a tag never closed
  size_t next_document_ = 0;
  bool cancel_ = false;
  bool searching_ = false;
  std::optional<TSearchSource> follow_;  // to follow once the walk stopped
};
