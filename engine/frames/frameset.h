// The panels a FRAMESET document is shown in, inside the frame viewer
// (frame_viewer.h): TFrameSet is the top level of one document, every
// FRAMESET level is a TSubFrameSet that lays its children out by ROWS or
// COLS and lets the user drag the borders between them, and every FRAME is
// a TFrame that shows its document in its own TDocViewer or, when that
// document is itself a frameset, in a nested TSubFrameSet. A single-page
// document is a TFrameSet with one TFrame. GUI thread only.
//
// The frames, viewers and frame names of a document are always found by
// walking the panels that show now, so no registry can keep a pointer to a
// panel that is gone. Panels and viewers that may still be on the call
// stack (a link clicked in the viewer that a load replaces) are released
// with deleteLater, never deleted under their own feet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "engine/base/history_list.h"
#include "engine/html/html_parser.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/stream.h"
#include "platform/core/string_list.h"

class TFrameSetViewer;
class TViewerHost;
class TFrameSet;
class TSubFrameSet;
class TFrame;

// A document as the host gave it (or a file).
struct TFrameSource {
  int Kind = 0;                    // 0 file, 1 buffer, 2 strings, 3 stream
  std::string Name;                // the file of kind 0
  std::string Buffer;              // kind 1
  TStringList* Strings = nullptr;  // kind 2; the host's
  std::unique_ptr<TMemoryStream> Stream;  // kind 3; ours
  THtmlSource AsSource() const;
};

// Whether a name is a plain-text file (".txt"), by its lower-cased
// extension; pictures are shown as image pages (IsPictureName,
// platform/core/file_kinds.h).
bool IsTextFileName(const std::string& name);
// Name split at its first "#": the destination keeps the "#" (at most
// 255 characters); empty without "#".
void SplitDestination(const std::string& s, std::string& name, std::string& dest);

// The META tags of a frameset document, kept with the level that shows it
// and handed to the host (as the viewer's) once all frames are loaded: a
// frame's page request disarms a refresh armed before it. They are handed
// again when Back or Forward shows the frameset once more, as a page's are
// when it is read again. At most MaxTags are kept.
class TFramesetMetas {
 public:
  static constexpr size_t MaxTags = 64;
  // Forgets the tags and sets the parser's META hook when there is a host
  // that takes the tags' text.
  void Hook(THtmlParser& parser, const TViewerHost* host);
  void HandToHost(TViewerHost* host, TObject* viewer) const;

 private:
  std::vector<std::string> tags_;
};

class TFrameBase : public QWidget, public TObject {
 public:
  TFrameBase(QWidget* parent, TFrameSet* master, TSubFrameSet* level);

  TFrameSet* MasterSet;  // the document's top level (a TFrameSet is its own)
  TSubFrameSet* Level;   // the level that holds this panel; nullptr for the top
  // The lowered bevel drawn inside the panel's edge (0: none).
  int BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(int w);

  virtual void BorderMouseDown(TMouseButton button, int x, int y);
  virtual void BorderMouseMove(bool left_down, int x, int y);
  virtual void BorderMouseUp(TMouseButton button, int x, int y);
  virtual bool GetResizeLock(bool& first, bool& last) = 0;
  virtual void LoadSources() = 0;
  // Reloads at Pos; -1: each frame's own saved position.
  virtual void ReloadSources(int64_t pos) = 0;
  virtual void SavePositions() = 0;
  virtual void PlaceInRect(int left, int top, int height, int width) = 0;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  // Who a failure inside the panel's mouse handling is reported for: the
  // frame viewer, to its host.
  TObject* Reporter();
  TViewerHost* ReporterHost();

 private:
  int bevel_width_ = 0;
};

class TSubFrameSet : public TFrameBase, public TFramesetLevel {
 public:
  static constexpr int MaxChildren = 100;  // children of one level
  static constexpr int EdgeDistance = 3;
  static constexpr int GrabDistance = 4;

  TSubFrameSet(QWidget* parent, TFrameSet* master, TSubFrameSet* level);
  ~TSubFrameSet() override;

  // The parser's calls (html_parser.h).
  void SetAttributes(const TAttributeList& attributes) override;
  TFramesetLevel* AddSubFrameSet() override;
  void AddFrame(const TAttributeList& attributes, const std::string& base) override;
  void CompleteChildren(const std::string& base, const std::string& base_target) override;

  // Frees the children and empties the layout.
  virtual void ClearChildren();
  // A frame with these attributes (none: an empty one) appended.
  TFrame* AddFrameWith(const TAttributeList* attributes, const std::string& base);
  // The document whose frames this level holds (their base directory).
  std::string DocName;
  // The META tags of the frameset document this level shows.
  TFramesetMetas Metas;
  // Hands the META tags of this level and of the frameset documents its
  // frames show, in document order, to the host.
  void HandMetasToHost(TFrameSetViewer* viewer) const;
  // Places the children over the client area by their computed sizes.
  void PlaceChildren();
  bool NearEdge(int x, int y) const;

  bool GetResizeLock(bool& first, bool& last) override;
  void LoadSources() override;
  void ReloadSources(int64_t pos) override;
  void SavePositions() override;
  void PlaceInRect(int left, int top, int height, int width) override;
  void BorderMouseDown(TMouseButton button, int x, int y) override;
  void BorderMouseMove(bool left_down, int x, int y) override;
  void BorderMouseUp(TMouseButton button, int x, int y) override;

  const std::vector<TFrameBase*>& Children() const { return children_; }
  bool Rows() const { return rows_; }
  const std::vector<int>& Entries() const { return entries_; }
  const std::vector<int>& Sizes() const { return sizes_; }
  bool BorderLocked(int i) const;
  int Inset() const { return inset_; }
  int BorderWidth() const { return border_width_; }
  const std::string& BaseURL() const { return base_; }
  const std::string& BaseTarget() const { return base_target_; }
  QWidget* FocusLine() const { return focus_line_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // The nearest inner border to a coordinate (1..count-1), 0 when none.
  int NearestBorder(int coord) const;
  void TrackBorder(int x, int y);
  void ShowFocusLine(int coord);

  int inset_ = 0;
  int border_width_ = 0;
  bool rows_ = false;
  std::vector<int> entries_;
  std::vector<int> sizes_;
  int total_ = 0;
  std::vector<int> border_pos_;
  std::vector<bool> locks_;
  int drag_index_ = 0;
  QWidget* focus_line_ = nullptr;
  std::vector<TFrameBase*> children_;
  std::string base_, base_target_;
  friend class TFrame;
};

class TFrameSet : public TSubFrameSet {
 public:
  // Frames loaded in one document at most; further frames stay empty, so a
  // frameset that loads itself cannot multiply without bound.
  static constexpr int MaxFrames = 256;
  static constexpr int MaxDepth = 4;

  explicit TFrameSet(TFrameSetViewer* viewer, QWidget* parent);
  ~TFrameSet() override;

  TFrameSetViewer* Viewer;
  std::string Title;
  std::string FileName;
  int Depth = 0;         // frame loads in progress, nested
  int LoadedFrames = 0;  // frames that loaded a document in this load
  TSubFrameSet* DraggedLevel = nullptr;

  void ClearChildren() override;
  void LoadFromFile(const std::string& name, const std::string& dest);
  // The document the host delivers for Name; false when the host delivers
  // no documents or gave nothing for it.
  bool AskHostForDocument(const std::string& name, TFrameSource& source);
  // Whether the host delivers the documents.
  bool HostDeliversDocuments() const;
  // A frame's document for Name. When the host delivers documents it is
  // the only source: a page or text file it does not give returns false
  // and nothing is read from the disk by that name, and a picture keeps its
  // name, which the host's picture source resolves. Otherwise the source
  // is the file the name expands to. Shown receives the name to load.
  bool FetchSource(const std::string& name, bool image, bool text, TFrameSource& source,
                   std::string& shown);
  bool IsFramesetDocument(const TFrameSource& source);

  // The frames that show now, in document order (nested ones included).
  std::vector<TFrame*> Frames() const;
  std::vector<TDocViewer*> Viewers() const;
  TFrame* FrameByName(const std::string& name) const;
  TDocViewer* ActiveViewer() const;
  void ViewerEnter(TDocViewer* viewer) { active_ = viewer; }
  // Every frame drops its forward history entries.
  void ClearForwards();
  // The stamp of a new frame history entry: later entries of the frames of
  // this frameset have larger stamps.
  int NextHistoryStamp() { return history_stamps_++; }
  void FrameSetResize();
  void ResetLastSize() { last_w_ = last_h_ = -1; }
  void RepaintAll();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QPointer<TDocViewer> active_;
  int last_w_ = -1, last_h_ = -1;
  int history_stamps_ = 0;
};

// One entry of a frame's history: the document the frame showed, the
// nested level that showed it when it is a frameset (none for a page), the
// position it was left at, and the stamp that orders the entries of all
// the frames of one frameset (TFrameSet::NextHistoryStamp).
struct TFrameVisit {
  std::string Name;
  TSubFrameSet* Nested = nullptr;
  int64_t Pos = 0;
  int Stamp = 0;
};

class TFrame : public TFrameBase {
 public:
  TFrame(TSubFrameSet* level, const std::string& base_dir, TFrameSet* master,
         const TAttributeList* attributes, const std::string& doc_base);
  ~TFrame() override;

  // Base: the resolved name of the document that names Name ("" for none).
  void LoadFile(const std::string& name, const std::string& dest, bool add_history,
                const std::string& base = "");
  void HistoryGoTo(int index);

  bool GetResizeLock(bool& first, bool& last) override;
  void LoadSources() override;
  void ReloadSources(int64_t pos) override;
  void SavePositions() override;
  void PlaceInRect(int left, int top, int height, int width) override;
  void BorderMouseMove(bool left_down, int x, int y) override;

  TDocViewer* Viewer() const { return viewer_; }
  TSubFrameSet* Nested() const { return nested_; }
  const std::string& Source() const { return source_; }
  void SetSource(const std::string& s) { source_ = s; }
  void SetDestination(const std::string& d) { dest_ = d; }
  // The document of the source, already fetched by whoever set the source
  // (the frameset that tested it for frames): LoadSources takes it instead
  // of asking the host for it a second time.
  void SetFetched(TFrameSource source) { fetched_ = std::make_unique<TFrameSource>(std::move(source)); }
  const std::string& FrameName() const { return name_; }
  bool NoResize() const { return no_resize_; }
  const THistoryList<TFrameVisit>& History() const { return history_; }
  int HistoryIndex() const { return history_.Index(); }
  int HistoryCount() const { return history_.Count(); }
  // Drops the entries before the index (forward ones).
  void ClearForwards();
  void ClearHistory();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void CreateViewer();
  void LoadViewer(TFrameSource& source, bool image, bool text, const std::string& name,
                  const std::string& dest);
  TSubFrameSet* LoadNested(TFrameSource& source);
  void ShowErrorPage(const std::string& name);
  void FreeViewer();
  // Frees the viewer and the nested set the frame holds now.
  void DiscardContent();
  void HistoryFirst(const std::string& name, int64_t pos);
  void HistoryAdd(const std::string& name, int64_t new_pos, int64_t old_pos);
  void ReleaseNested(TSubFrameSet* set);

  bool no_scroll_ = false;
  int margin_height_ = 5, margin_width_ = 10;
  THistoryList<TFrameVisit> history_;
  TDocViewer* viewer_ = nullptr;
  int64_t saved_pos_ = 0;
  TSubFrameSet* nested_ = nullptr;
  std::string source_, dest_, name_;
  std::unique_ptr<TFrameSource> fetched_;  // see SetFetched
  std::string base_dir_;
  bool no_resize_ = false;
};
