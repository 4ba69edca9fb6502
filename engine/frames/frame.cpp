// TFrame: one FRAME of a frameset document, showing its document in its
// own viewer or in a nested level, with its loading and its own history.
#include <algorithm>
#include <exception>

#include "engine/base/engine_utils.h"
#include "engine/base/link_names.h"
#include "engine/frames/frame_viewer.h"
#include "engine/frames/frameset.h"
#include "engine/frames/history_release.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

// Counts one nested frame load for its lifetime.
class TDepthGuard {
 public:
  // Raises the shared depth on entry and lowers it in the destructor, so the depth comes back down
  // even when the load in its scope throws.
  explicit TDepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~TDepthGuard() { --depth_; }
  // Without copies, each increment has exactly one matching decrement.
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;

 private:
  int& depth_;
};

// The viewer of a frame: it shares its frame viewer's host, but its link
// clicks, the link under the mouse and its busy state go to the frame
// viewer, the focus to its frameset; its own history is the frame's, which
// the frame viewer reports.
class TFrameDocViewer final : public TDocViewer {
 public:
  // Shares the frame viewer's host and images; the frameset is kept for focus changes.
  TFrameDocViewer(TFrame* frame, TFrameSetViewer* fv)
      : TDocViewer(frame, fv->Host(), fv->Images()), fv_(fv), master_(frame->MasterSet) {}

 protected:
  // The frame viewer sets the flag for this viewer's URL, and its answer is what this returns.
  bool HotSpotClickHandled() override {
    bool handled = false;
    fv_->FrameLinkClick(this, URL(), handled);
    return handled;
  }
  void DoHotSpotCovered(const std::string& url) override { fv_->FrameHotSpotCovered(this, url); }
  void DoProcessing(bool on) override { fv_->FrameProcessing(this, on); }
  void DoEnter() override { master_->ViewerEnter(this); }
  // Does nothing: the frame raises history changes itself in HistoryFirst and HistoryGoTo.
  void DoHistoryChange() override {}

 private:
  TFrameSetViewer* fv_;
  TFrameSet* master_;
};

}  // namespace

// ----------------------------------------------------------------- TFrame

TFrame::TFrame(TSubFrameSet* level, const std::string& base_dir, TFrameSet* master,
               const TAttributeList* attributes, const std::string& doc_base)
    : TFrameBase(level, master, level), base_dir_(base_dir) {
  setObjectName("Frame");
  // A border width of 0 keeps the frame's default bevel.
  if (level && level->BorderWidth() != 0) SetBevelWidth(level->BorderWidth());
  if (!attributes) return;
  // With no frameset there is no viewer, so the server root is empty and percents in the base are
  // not decoded.
  TFrameSetViewer* viewer = master ? master->Viewer : nullptr;
  for (const auto& a : *attributes) {
    switch (a->Which) {
      case AttrCode::Name: name_ = a->Name; break;
      case AttrCode::Src: {
        std::string name;
        // The part split off into dest_ is later handed to LoadViewer as the destination.
        SplitDestination(Trim(a->Name), name, dest_);
        // When the host delivers documents, the SRC name is kept as written and resolved later by
        // the host.
        if (master && !master->HostDeliversDocuments()) {
          // Any ":" makes the name absolute; under "DosPath" it is expanded.
          const TLinkNameRule rule{.RootedIsAbsolute = false, .DriveOnly = false,
                                   .ExpandUnderDosPath = true, .ExpandJoined = false,
                                   .DecodeBase = viewer && viewer->DecodeBasePercents};
          name = ExpandLinkName(name, viewer ? viewer->Settings().ServerRoot : "", doc_base,
                                [this](const std::string& s) { return base_dir_ + s; }, rule);
        }
        source_ = name;
        break;
      }
      case AttrCode::NoResize: no_resize_ = true; break;
      // Only "NO", in any case, turns scrolling off; any other value leaves it on.
      case AttrCode::Scrolling: no_scroll_ = SameText(a->Name, "NO"); break;
      case AttrCode::MarginWidth: margin_width_ = a->Value; break;
      case AttrCode::MarginHeight: margin_height_ = a->Value; break;
      default: break;
    }
  }
}

TFrame::~TFrame() = default;

// A frame locks both of its borders or neither of them.
bool TFrame::GetResizeLock(bool& first, bool& last) {
  first = last = no_resize_;
  return no_resize_;
}

void TFrame::BorderMouseMove(bool left_down, int x, int y) {
  if (no_resize_) return;
  TFrameBase::BorderMouseMove(left_down, x, y);
}

// Only a nested frameset is placed here, at the frame's origin. A viewer takes its place from
// resizeEvent.
void TFrame::PlaceInRect(int, int, int height, int width) {
  if (nested_) nested_->PlaceInRect(0, 0, height, width);
}

void TFrame::resizeEvent(QResizeEvent*) {
  int b = BevelWidth();
  // The viewer is inset by the bevel on each side, clamped at zero. For example, a width of 10
  // with a bevel of 6 gives 0, not -2.
  QRect inner(b, b, std::max(0, width() - 2 * b), std::max(0, height() - 2 * b));
  if (viewer_) viewer_->setGeometry(inner);
  // A nested frameset covers the whole frame; LoadNested sets the bevel to 0 for it.
  if (nested_) nested_->setGeometry(rect());
}

// Border and scroll-bar style are set before SetupViewer, and the frame's margins after it.
void TFrame::CreateViewer() {
  TFrameSetViewer* fv = MasterSet->Viewer;
  auto* v = new TFrameDocViewer(this, fv);
  v->setObjectName("FrameDocViewer");
  viewer_ = v;
  if (MasterSet->BorderWidth() == 0) v->SetBorderStyle(THTMLBorderStyle::htNone);
  if (no_scroll_) v->SetScrollBars(TScrollStyle::ssNone);
  fv->SetupViewer(v, this);
  v->SetMarginWidth(margin_width_);
  v->SetMarginHeight(margin_height_);
  int b = BevelWidth();
  v->setGeometry(b, b, std::max(0, width() - 2 * b), std::max(0, height() - 2 * b));
  v->raise();
  v->show();
}

void TFrame::DiscardContent() {
  FreeViewer();
  if (TSubFrameSet* set = nested_) {
    // The pointer is cleared before the set is hidden and deleted later, so the frame never refers
    // to a set that is going away.
    nested_ = nullptr;
    set->hide();
    set->deleteLater();
  }
}

void TFrame::FreeViewer() {
  if (!viewer_) return;
  // The viewer may be the one whose link is being followed.
  viewer_->hide();
  viewer_->deleteLater();
  // Cleared at once, so the next CreateViewer or load starts from no viewer.
  viewer_ = nullptr;
}

void TFrame::LoadViewer(TFrameSource& source, bool image, bool text, const std::string& name,
                        const std::string& dest) {
  // The names the document gives are resolved against its own.
  viewer_->SetDocName(name);
  // A picture is loaded by its name, whatever kind of source was fetched.
  if (image) {
    viewer_->LoadImageFile(name);
    return;
  }
  if (text) {
    // A fetched stream is rewound before its lines are read. Otherwise the text file is loaded by
    // name with the destination appended.
    if (source.Kind == 3 && source.Stream) {
      TStringList lines;
      source.Stream->SetPosition(0);
      lines.LoadFromStream(*source.Stream);
      viewer_->LoadStringsOfType(lines, 1);
      if (!dest.empty()) viewer_->ScrollToAnchor(dest);
    } else {
      viewer_->LoadTextFile(name + dest);
    }
    return;
  }
  // Kind 1 loads the buffer, 2 the string list, 3 the stream, and anything else the file by name.
  // The file case returns early because the destination is already part of the name passed.
  switch (source.Kind) {
    case 1: viewer_->LoadFromBuffer(source.Buffer.data(), static_cast<int>(source.Buffer.size())); break;
    case 2:
      if (source.Strings) viewer_->LoadStrings(*source.Strings);
      break;
    case 3:
      if (source.Stream) viewer_->LoadFromStream(*source.Stream);
      break;
    default: viewer_->LoadFromFile(source.Name + dest); return;
  }
  if (!dest.empty()) viewer_->ScrollToAnchor(dest);
}

TSubFrameSet* TFrame::LoadNested(TFrameSource& source) {
  auto* set = new TSubFrameSet(this, MasterSet, Level);
  // A source fetched by name (kind 0) names the nested document by that name; any other source
  // names it by the frame's own SRC.
  set->DocName = source.Kind == 0 ? source.Name : source_;
  set->setGeometry(rect());
  nested_ = set;
  set->raise();
  set->show();
  THtmlParser parser;
  TFrameSetViewer* fv = MasterSet->Viewer;
  if (fv) parser.OnFramesetScript = fv->ScriptHandler();
  set->Metas.Hook(parser, fv ? &fv->Host() : nullptr);
  // The nested set gets its frames parsed here, but they are not loaded: callers run its
  // LoadSources afterwards.
  parser.ParseFramesetDocument(*set, source.AsSource(), fv, fv ? fv->IncludeHandler() : TIncludeType(),
                               fv ? fv->SoundHandler() : TSoundType());
  // Without a bevel, the nested frameset fills the frame edge to edge.
  SetBevelWidth(0);
  return set;
}

void TFrame::ShowErrorPage(const std::string& name) {
  if (!viewer_) CreateViewer();
  // The page is cut to 255 characters, so a long name is shortened.
  std::string page = ("<p><img src=\"qw%&.bmp\" alt=\"Error\"> Can't load " + name).substr(0, 255);
  try {
    viewer_->LoadFromBuffer(page.data(), static_cast<int>(page.size()));
  } catch (...) {
    // The error page is our own text; nothing of it can fail to be read.
  }
}

void TFrame::LoadSources() {
  // What was fetched for this source serves this load only.
  std::unique_ptr<TFrameSource> fetched_before = std::move(fetched_);
  // Past the depth or frame limits, the frame shows nothing and no error page appears.
  if (source_.empty() || MasterSet->Depth >= TFrameSet::MaxDepth ||
      MasterSet->LoadedFrames >= TFrameSet::MaxFrames)
    return;  // the frame stays empty
  ++MasterSet->LoadedFrames;
  // FRAME SRC names a page from the frameset document that holds it.
  if (TFrameSetViewer* fv = MasterSet->Viewer) {
    // The name is resolved against the document of the level that holds the frame. An empty result
    // shows the error page and records no history.
    std::string resolved = fv->ResolvePage(source_, Level ? Level->DocName : "");
    if (resolved.empty()) {
      ShowErrorPage(source_);
      return;
    }
    source_ = resolved;
  }
  bool image = IsPictureName(source_), text = IsTextFileName(source_);
  std::string name = source_;
  TFrameSource source;
  bool fetched;
  if (fetched_before) {
    source = std::move(*fetched_before);
    fetched = true;
  } else {
    // FetchSource may change name, and that name is the one given to the viewer.
    fetched = MasterSet->FetchSource(source_, image, text, source, name);
  }
  // Both branches run at the raised depth, including the nested LoadSources, which can recurse
  // into deeper frames.
  TDepthGuard depth(MasterSet->Depth);
  try {
    if (!fetched) throw EInOutError("Can't load: " + source_, 2);
    // Pictures, text files and ordinary pages get a viewer; only a frameset document gets a nested
    // level.
    if (image || text || !MasterSet->IsFramesetDocument(source)) {
      CreateViewer();
      viewer_->SetBase(Level ? Level->BaseURL() : "");
      LoadViewer(source, image, text, name, dest_);
      HistoryFirst(source_, viewer_->Position());
    } else {
      // Its META tags go to the host with the whole document's, once
      // every frame is loaded.
      TSubFrameSet* set = LoadNested(source);
      // A nested frameset's first visit stores position 0.
      HistoryFirst(source_, 0);
      set->LoadSources();
      set->PlaceInRect(0, 0, height(), width());
      set->PlaceChildren();
      bool first = false, last = false;
      set->GetResizeLock(first, last);
    }
  } catch (...) {
    // Any history entry that refers to the failed set is cleared before the set is deleted, so no
    // later history step brings it back.
    if (nested_) {
      TSubFrameSet* set = nested_;
      nested_ = nullptr;
      for (int i = 0; i < history_.Count(); ++i)
        if (history_[i].Nested == set) history_[i].Nested = nullptr;
      set->hide();
      set->deleteLater();
    }
    ShowErrorPage(source_);
  }
}

// A pos below zero restores the position that SavePositions stored.
void TFrame::ReloadSources(int64_t pos) {
  if (source_.empty()) return;
  if (nested_) {
    nested_->ReloadSources(pos);
    bool first = false, last = false;
    nested_->GetResizeLock(first, last);
    return;
  }
  if (!viewer_) return;
  viewer_->SetBase(Level ? Level->BaseURL() : "");
  bool image = IsPictureName(source_), text = IsTextFileName(source_);
  try {
    TFrameSource source;
    std::string name = source_;
    if (!MasterSet->FetchSource(source_, image, text, source, name))
      throw EInOutError("Can't load: " + source_, 2);
    LoadViewer(source, image, text, name, "");
  } catch (...) {
    ShowErrorPage(source_);
  }
  // The position is restored even after a failure shows the error page.
  viewer_->SetPosition(pos >= 0 ? pos : saved_pos_);
}

// The position is stored before the viewer is cleared; ReloadSources(-1) uses it.
void TFrame::SavePositions() {
  if (nested_) {
    nested_->SavePositions();
    return;
  }
  if (!viewer_) return;
  saved_pos_ = viewer_->Position();
  viewer_->Clear();
  viewer_->SilenceSounds();
}

void TFrame::LoadFile(const std::string& name_in, const std::string& dest, bool add_history,
                      const std::string& base) {
  std::string old = source_;
  std::string name = old;
  if (!name_in.empty()) {
    TFrameSetViewer* fv = MasterSet->Viewer;
    name = fv ? fv->ResolvePage(name_in, base) : name_in;
    // A name that does not resolve throws before any state changes.
    if (name.empty()) throw EInOutError("Can't load: " + name_in, 2);
  }
  // The frame limit counts the frames of one load: a link starts afresh.
  if (MasterSet->Depth == 0) MasterSet->LoadedFrames = 0;
  source_ = name;
  // The comparison ignores case. When the name is the same, nothing is fetched and only the scroll
  // branch below runs.
  bool same = SameText(name, old);
  try {
    bool image = IsPictureName(name), text = IsTextFileName(name);
    TFrameSource source;
    source.Kind = 0;
    source.Name = name;
    // A host that delivers documents is the only source of pages and text
    // files (pictures go through its picture source).
    if (!same && MasterSet->HostDeliversDocuments() && !image &&
        !MasterSet->AskHostForDocument(name, source))
      throw EInOutError("Can't load: " + name, 2);
    bool frameset;
    if (!same) {
      try {
        // Any failure while probing the document becomes the same load error.
        frameset = !image && !text && MasterSet->IsFramesetDocument(source);
      } catch (...) {
        throw EInOutError("Can't load: " + name, 2);
      }
    } else {
      // With the same name, the frame keeps whichever kind of content it already shows.
      frameset = nested_ != nullptr;
    }
    // A new holder is built when the frame has no viewer or the new document is a frameset. An
    // existing viewer otherwise loads the page in place.
    if (!same && (!viewer_ || frameset)) {
      TDocViewer* old_viewer = viewer_;
      TSubFrameSet* old_nested = nested_;
      int64_t old_pos = old_viewer ? old_viewer->Position() : 0;
      // Cleared so that CreateViewer and LoadNested build new content while the old content stays
      // untouched for rollback.
      viewer_ = nullptr;
      nested_ = nullptr;
      try {
        if (!frameset) {
          CreateViewer();
          LoadViewer(source, image, text, name, dest);
        } else {
          TSubFrameSet* set = LoadNested(source);
          TDepthGuard depth(MasterSet->Depth);
          set->LoadSources();
          set->HandMetasToHost(MasterSet->Viewer);
        }
      } catch (...) {
        // What was made for the new document goes; what the frame showed
        // comes back as it was.
        DiscardContent();
        viewer_ = old_viewer;
        nested_ = old_nested;
        throw;
      }
      if (!frameset) {
        HistoryAdd(name, viewer_->Position(), 0);
        viewer_->SetBase(Level ? Level->BaseURL() : "");
      } else {
        TSubFrameSet* set = nested_;
        // The new frameset's entry has position 0; the old page's position goes to the entry being
        // left.
        HistoryAdd(name, 0, old_pos);
        set->PlaceInRect(0, 0, height(), width());
        set->PlaceChildren();
        bool first = false, last = false;
        set->GetResizeLock(first, last);
      }
      // viewer_ is set only in the non-frameset case, so the bevel comes back only for a page.
      if (viewer_) {
        SetBevelWidth(MasterSet->BorderWidth());
        resizeEvent(nullptr);
        if (!dest.empty()) viewer_->ScrollToAnchor(dest);
      }
      // FreeViewer acts on viewer_, so the old viewer is put back briefly for it and the new one
      // restored afterwards.
      if (old_viewer) {
        TDocViewer* keep = viewer_;
        viewer_ = old_viewer;
        FreeViewer();
        viewer_ = keep;
      }
      // The old frameset's positions are saved before it is hidden and handed to ReleaseNested.
      if (old_nested) {
        old_nested->SavePositions();
        old_nested->hide();
        ReleaseNested(old_nested);
      }
      update();
    } else if (!same) {
      int64_t old_pos = viewer_->Position();
      std::string old_title = viewer_->GetDocumentName();
      try {
        LoadViewer(source, image, text, name, dest);
      } catch (...) {
        // The viewer shows the document the frame records again.
        source_ = old;
        // With no earlier document there is nothing to reload, so the viewer is just cleared.
        if (old.empty())
          viewer_->Clear();
        else
          ReloadSources(old_pos);
        throw;
      }
      // With exactly one viewer, no frame history is added; the whole document's record is updated
      // instead, and the viewer history gets the old page.
      size_t viewers = MasterSet->Viewers().size();
      if (add_history && viewers > 1) HistoryAdd(name, viewer_->Position(), old_pos);
      viewer_->SetBase(Level ? Level->BaseURL() : "");
      if (add_history && viewers == 1) {
        // A single-page document: the link made a new document of the
        // whole viewer.
        MasterSet->FileName = viewer_->CurrentFile().empty() ? name : viewer_->CurrentFile();
        MasterSet->Title = viewer_->GetDocumentName();
        MasterSet->base_ = viewer_->Base();
        MasterSet->base_target_ = viewer_->BaseTarget();
        if (MasterSet->Viewer) MasterSet->Viewer->HistoryAddFrameDocument(old, old_title, old_pos);
      }
    } else if (viewer_) {
      int64_t old_pos = viewer_->Position();
      // With the same name and no destination, the page scrolls to its top.
      if (!dest.empty())
        viewer_->ScrollToAnchor(dest);
      else
        viewer_->SetVScrollBarPosition(0);
      // A visit is recorded only when the scroll actually moved the view.
      if (add_history && viewer_->Position() != old_pos)
        HistoryAdd(name, viewer_->Position(), old_pos);
    }
  } catch (...) {
    // Every failure leaves source_ as it was before the call.
    source_ = old;
    throw;
  }
}

// ---------------------------------------------------------- frame history

void TFrame::HistoryFirst(const std::string& name, int64_t pos) {
  // New visits go to the front, each stamped from the frameset's counter.
  history_.PushFront({name, nested_, pos, MasterSet->NextHistoryStamp()});
  TFrameSetViewer* fv = MasterSet->Viewer;
  if (fv) fv->RaiseHistoryChange();
}

void TFrame::HistoryAdd(const std::string& name, int64_t new_pos, int64_t old_pos) {
  // The position being left is saved into the current entry before the forward entries are
  // dropped.
  if (history_.HasCurrent()) history_.Current().Pos = old_pos;
  // Forward history is dropped both for the whole frameset and for this frame.
  MasterSet->ClearForwards();
  ClearForwards();
  HistoryFirst(name, new_pos);
}

void TFrame::ReleaseNested(TSubFrameSet* set) { ReleaseUnlessHeld(set, nested_, history_, &TFrameVisit::Nested); }

void TFrame::ClearForwards() {
  // Each dropped visit's nested frameset is passed to ReleaseNested.
  for (const TFrameVisit& v : history_.DropForward()) ReleaseNested(v.Nested);
}

void TFrame::ClearHistory() {
  for (const TFrameVisit& v : history_.Clear()) ReleaseNested(v.Nested);
}

void TFrame::HistoryGoTo(int index) {
  // Out-of-range indexes and the current index change nothing.
  if (index == history_.Index() || index < 0 || index >= history_.Count()) return;
  if (viewer_) {
    // The position being left is saved, so returning to this entry restores it.
    history_.Current().Pos = viewer_->Position();
  } else if (nested_) {
    nested_->SavePositions();
    nested_->hide();
  }
  const std::string name = history_[index].Name;
  TSubFrameSet* target = history_[index].Nested;
  const int64_t pos = history_[index].Pos;
  // A kept nested frameset is shown again without parsing; ReloadSources(-1) gives each of its
  // frames its saved position.
  if (target) {
    nested_ = target;
    target->setGeometry(rect());
    target->raise();
    target->show();
    target->ReloadSources(-1);
    FreeViewer();
    SetBevelWidth(0);  // as when the nested frameset was first loaded
    source_ = name;
    target->HandMetasToHost(MasterSet->Viewer);
  } else {
    nested_ = nullptr;
    bool created = !viewer_;
    if (created) CreateViewer();
    // A viewer that already shows the named document only needs its position restored.
    if (created || source_ != name) {
      try {
        // A fresh viewer has nothing shown: load as a different document.
        if (created) source_.clear();
        // History is off, so stepping through history adds no entries of its own.
        LoadFile(name, "", false);
      } catch (...) {
        ShowErrorPage(name);
      }
    }
    if (viewer_) {
      // A frame that held a nested frameset had no bevel: the page gets it
      // (and the grab area of the frame's border) back.
      SetBevelWidth(MasterSet->BorderWidth());
      resizeEvent(nullptr);
      viewer_->SetPosition(pos);
    }
    // Set even after a failure, since LoadFile puts back the old name when it throws.
    source_ = name;
  }
  // The index moves only after the content has been switched.
  history_.SetIndex(index);
  TFrameSetViewer* fv = MasterSet->Viewer;
  if (fv) fv->RaiseHistoryChange();
}
