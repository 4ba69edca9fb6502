// TFrameSetViewer: the frame-aware viewer control. It shows one document,
// a single HTML page or a FRAMESET document, as one TFrameSet (frameset.h)
// whose frames each own a TDocViewer, and hands its display settings to
// those viewers. On top of a single viewer it adds the document request road
// (the documents its host delivers), link targets ("_top", "_parent",
// "_self" and frame names), a history of whole documents above each
// frame's own history, and the busy state. GUI thread only.
//
// The host it is made with (with it the print target) and one image cache
// of its own go to the viewers of all its frames. A frame's viewer tells the
// frame viewer, not the host, of its link clicks, the link under the mouse,
// its busy state, the focus and its own history; the frame viewer tells the
// host of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "engine/base/history_list.h"
#include "engine/markup/engine_events.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/exceptions.h"
#include "platform/core/string_list.h"

class TFrameSet;
class TFrame;
class TStringBitmapList;

FV_DECLARE_EXCEPTION(EBufferTooSmall, Exception);

// One entry of the frame viewer's history: the document shown (a page or a
// frameset document), its title, the frameset that shows it, and the
// position of its first viewer.
struct TDocumentVisit {
  std::string Name;
  std::string Title;
  TFrameSet* Set = nullptr;
  int64_t Pos = 0;
};

class TFrameSetViewer : public QWidget, public TObject {
 public:
  static constexpr int MaxCopyLength = 32000;

  // Host: the program's side of this viewer and its frames; it stays the
  // caller's and outlives the viewer.
  TFrameSetViewer(QWidget* parent, TViewerHost& host);
  ~TFrameSetViewer() override;
  TViewerHost& Host() const { return host_; }
  // The image cache the viewers of the frames share.
  const std::shared_ptr<TStringBitmapList>& Images() const { return images_; }

  // ---- loading
  void LoadFromFile(const std::string& name);
  // Into the frame named FrameTarget ("_top", "_parent", "_self" or empty:
  // the whole viewer; another name: the host's BlankWindowRequest).
  void LoadIntoFrame(const std::string& frame_target, const std::string& name);
  void ReformatAll();
  virtual std::string ExpandName(const std::string& name) const;
  // Whether the file-loading entry points first test that the file exists
  // ("Can't locate file: " otherwise), when the host delivers no documents.
  bool TestFileExists = false;
  // Whether a document's BASE is percent-decoded when it is turned into a
  // path (link names and FRAME SRC): the authoring program's build does,
  // the viewer program's does not.
  bool DecodeBasePercents = false;

  // ---- history
  void HistoryBack();
  void HistoryForward();
  void HistoryGoTo(int index);
  void ClearHistory();
  bool FwdButtonEnabled() const;
  bool BackButtonEnabled() const;
  int HistoryIndex() const { return history_.Index(); }
  const THistoryList<TDocumentVisit>& History() const { return history_; }
  int HistoryMaxCount() const { return history_max_count_; }
  void SetHistoryMaxCount(int n);

  // ---- the document
  std::string GetDocTitle() const;
  TDocViewer* CurrentFrameViewer() const;
  TDocViewer* ViewerOfFrame(const std::string& frame_name) const;
  TFrameSet* CurrentFrameSet() const { return frameset_; }
  bool IsBusy() const { return loading_ || !processing_.empty(); }
  // A load, a link or a new layout of every frame runs (not a frame laying
  // itself out again for a new size).
  bool Loading() const { return loading_; }

  // ---- the active viewer
  void CopyToClipboard();
  void SelectAll();
  bool FindText(const std::string& s, bool match_case);
  // Prints the active frame's document on the host's print target;
  // nothing when there is none.
  void Print(int from_page, int to_page);
  int SelLength() const;
  void SetSelLength(int n);
  // Gives the keyboard focus to the active frame's viewer (this control
  // keeps it when no frame is active).
  void FocusActiveViewer();

  // ---- the settings of every frame's viewer
  const TViewerSettings& Settings() const { return settings_; }
  // Takes the settings (the default background is also this control's own
  // colour) and hands them to the viewer of every frame, those shown now and
  // those made later. While the viewer is busy ViewImages and
  // ImageCacheCount keep their values; a font name is cut to 31 characters,
  // and one that differs from the one set only in case leaves it as it is;
  // the server root is trimmed as TDocViewer trims it.
  void SetSettings(const TViewerSettings& settings);
  // Some of the settings changed: Change edits a copy of them, which
  // SetSettings then takes.
  template <class F>
  void ChangeSettings(F&& change) {
    TViewerSettings s = settings_;
    change(s);
    SetSettings(s);
  }

  // ---- names
  // Name resolved against Base as a page (a picture when the name is one)
  // by the host; "" when it knows no such page.
  std::string ResolvePage(const std::string& name, const std::string& base) const;
  // The resolved name of the document whose link is being followed (""
  // when no link is).
  const std::string& LinkBase() const { return link_base_; }

  // ---- the host as the parser takes it
  // A frameset document's include comments (when the host answers them),
  // BGSOUND and SCRIPT go to the host.
  TIncludeType IncludeHandler();
  TSoundType SoundHandler();
  TScriptEvent ScriptHandler();

  // ---- called by the frames
  // Gives a new frame's viewer the settings and the history's length.
  void SetupViewer(TDocViewer* viewer, TFrame* frame);
  void FrameLinkClick(TDocViewer* sender, const std::string& src, bool& handled);
  void FrameHotSpotCovered(TDocViewer* sender, const std::string& src);
  void FrameProcessing(TDocViewer* sender, bool on);
  void HistoryAddFrameDocument(const std::string& old_name, const std::string& old_title,
                               int64_t old_pos);
  // Tells the host that a history moved, and that the sound playing stops
  // (Sender the frame viewer or a frameset); nothing once the viewer is
  // being destroyed.
  void RaiseHistoryChange();
  void StopSound(TObject* sender);
  // Frees a frameset that is neither shown nor in the history.
  void ReleaseFrameSet(TFrameSet* set);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  class TKeepFocus;
  // Sets the loading flag and tells the host the viewer is busy for its
  // lifetime.
  class TLoading;
  // Base: the resolved name of the document that names Name ("" for none).
  void LoadFile(const std::string& name, const std::string& base = "");
  void HistoryAddNewSet(TFrameSet* old_set, int64_t old_pos);
  void HistoryAddSameSet(int64_t old_pos);
  // The entry shown becomes Left (what was shown until now), the entries
  // forward of it go, and the document shown now becomes the newest entry.
  void Advance(TDocumentVisit left);
  void DropForwards();
  void TrimHistory();
  void RaiseProcessing(bool on);
  void ForEachViewer(const std::function<void(TDocViewer*)>& f);
  // Whether W is this control or lies inside it.
  bool Holds(const QWidget* w) const;
  void FocusChanged(QWidget* old, QWidget* now);
  int64_t SingleViewerPosition(TFrameSet* set) const;

  TViewerHost& host_;
  bool closing_ = false;  // the destructor runs: the host hears nothing more
  std::shared_ptr<TStringBitmapList> images_;
  TFrameSet* frameset_ = nullptr;
  QMetaObject::Connection focus_watch_;
  bool loading_ = false;
  std::vector<TDocViewer*> processing_;  // compared only, never followed

  THistoryList<TDocumentVisit> history_;
  int history_max_count_ = 0;

  TViewerSettings settings_;
  std::string link_base_;
};
