// A viewer host for tests: each answer is a function a test may set at any
// time, and the engine's questions (documents, pictures, include comments,
// tag text, images, page decorations) are answered by whether the functions
// that answer them are set. What is not set does what the engine does on its
// own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/markup/viewer_host.h"

// Void overrides forward to their hook when it is set and otherwise do nothing, except CopyText
// and ActionFailed, which fall back to TViewerHost. The capability queries are recomputed on each
// call from which hooks are set, so a hook set or cleared in the middle of a test changes the
// answer at once.
struct TEventHost : TViewerHost {
  std::function<void(TObject*, const std::string&, THostDocument&)> OnDocumentRequest;
  std::function<void(TObject*, const std::string&, TBitmap&, TColor&)> OnBitmapRequest;
  std::function<void(TObject*, const std::string&, TMemoryStream*&)> OnImageRequest;
  std::function<std::string(TObject*, const std::string&, const std::string&, bool)> OnResolveName;
  std::function<void(TObject*, const std::string&)> OnHotSpotCovered;
  std::function<void(TObject*, const std::string&, bool&)> OnHotSpotClick;
  std::function<void(TObject*, const std::string&, const std::string&)> OnHotSpotTargetCovered;
  std::function<void(TObject*, const std::string&, const std::string&, bool&)> OnHotSpotTargetClick;
  std::function<void(TObject*, const std::string&, const std::string&)> OnBlankWindowRequest;
  std::function<void(TObject*, TObject*, TShiftState, int, int)> OnImageOver;
  std::function<void(TObject*, TObject*, TMouseButton, TShiftState, int, int)> OnImageClick;
  std::function<void(TObject*, TObject*, const std::string&)> OnObjectClick;
  std::function<void(TObject*, TMouseButton, TShiftState, int, int)> OnMouseDown, OnMouseUp;
  std::function<void(TObject*, TShiftState, int, int)> OnMouseMove;
  std::function<void(TObject*, int&, TShiftState)> OnKeyDown, OnKeyUp;
  std::function<void(TObject*, char&)> OnKeyPress;
  std::function<void(TObject*)> OnEnter, OnExit, OnHorizontalScroll;
  std::function<void(TObject*, const std::string&, const std::string&, TStringList&)> OnFormSubmit;
  std::function<void(TObject*, const std::string&, const std::string&)> OnScript;
  std::function<void(TObject*, const std::string&, std::unique_ptr<TStringList>, std::string&)> OnInclude;
  std::function<void(TObject*, const std::string&, int, bool)> OnSoundRequest;
  std::function<void(TObject*, const std::string&)> OnMetaTag, OnBackgroundSoundTag;
  std::function<void(TObject*)> OnHistoryChange;
  std::function<void(TObject*, bool)> OnProcessing;
  std::function<void(TObject*, TCanvas&, int, int, int, bool&)> OnPrintHeader, OnPrintFooter;
  std::function<void(TObject*, const std::string&)> OnCopyText, OnActionFailed;
  // PrintTarget returns this as-is; it stays null unless a test sets it.
  TPrintTarget* Target = nullptr;

  // True exactly when a document hook is set. Without one, DocumentRequest leaves the document
  // untouched.
  bool DeliversDocuments() const override { return static_cast<bool>(OnDocumentRequest); }
  void DocumentRequest(TObject* s, const std::string& src, THostDocument& d) override {
    if (OnDocumentRequest) OnDocumentRequest(s, src, d);
  }
  // Bitmaps wins when both picture hooks are set. With only OnImageRequest set the answer is
  // Streams, and with neither it is Files.
  TPictureSource PictureSource() const override {
    if (OnBitmapRequest) return TPictureSource::Bitmaps;
    return OnImageRequest ? TPictureSource::Streams : TPictureSource::Files;
  }
  void BitmapRequest(TObject* s, const std::string& src, TBitmap& b, TColor& c) override {
    if (OnBitmapRequest) OnBitmapRequest(s, src, b, c);
  }
  // Without a hook, the stream pointer is left as the caller passed it.
  void ImageRequest(TObject* s, const std::string& src, TMemoryStream*& stream) override {
    if (OnImageRequest) OnImageRequest(s, src, stream);
  }
  // Without a hook, the source name is returned unchanged and the base and picture flag are
  // ignored.
  std::string ResolveName(TObject* s, const std::string& src, const std::string& base, bool picture) override {
    return OnResolveName ? OnResolveName(s, src, base, picture) : src;
  }
  void HotSpotCovered(TObject* s, const std::string& src) override {
    if (OnHotSpotCovered) OnHotSpotCovered(s, src);
  }
  // Handled keeps the caller's value when no hook is set; the same holds for HotSpotTargetClick.
  void HotSpotClick(TObject* s, const std::string& src, bool& handled) override {
    if (OnHotSpotClick) OnHotSpotClick(s, src, handled);
  }
  void HotSpotTargetCovered(TObject* s, const std::string& t, const std::string& u) override {
    if (OnHotSpotTargetCovered) OnHotSpotTargetCovered(s, t, u);
  }
  void HotSpotTargetClick(TObject* s, const std::string& t, const std::string& u, bool& handled) override {
    if (OnHotSpotTargetClick) OnHotSpotTargetClick(s, t, u, handled);
  }
  void BlankWindowRequest(TObject* s, const std::string& t, const std::string& u) override {
    if (OnBlankWindowRequest) OnBlankWindowRequest(s, t, u);
  }
  // True when either image hook is set, even though the call for the unset one then does nothing.
  bool WatchesImages() const override { return OnImageOver || OnImageClick; }
  void ImageOver(TObject* s, TObject* image, TShiftState shift, int x, int y) override {
    if (OnImageOver) OnImageOver(s, image, shift, x, y);
  }
  void ImageClick(TObject* s, TObject* image, TMouseButton b, TShiftState shift, int x, int y) override {
    if (OnImageClick) OnImageClick(s, image, b, shift, x, y);
  }
  void ObjectClick(TObject* s, TObject* control, const std::string& on_click) override {
    if (OnObjectClick) OnObjectClick(s, control, on_click);
  }
  void MouseDown(TObject* s, TMouseButton b, TShiftState shift, int x, int y) override {
    if (OnMouseDown) OnMouseDown(s, b, shift, x, y);
  }
  void MouseMove(TObject* s, TShiftState shift, int x, int y) override {
    if (OnMouseMove) OnMouseMove(s, shift, x, y);
  }
  void MouseUp(TObject* s, TMouseButton b, TShiftState shift, int x, int y) override {
    if (OnMouseUp) OnMouseUp(s, b, shift, x, y);
  }
  // Key is passed by reference, so a hook can change the key the caller sees. The same holds for
  // KeyUp and KeyPress.
  void KeyDown(TObject* s, int& key, TShiftState shift) override {
    if (OnKeyDown) OnKeyDown(s, key, shift);
  }
  void KeyUp(TObject* s, int& key, TShiftState shift) override {
    if (OnKeyUp) OnKeyUp(s, key, shift);
  }
  void KeyPress(TObject* s, char& key) override {
    if (OnKeyPress) OnKeyPress(s, key);
  }
  void Enter(TObject* s) override {
    if (OnEnter) OnEnter(s);
  }
  void Exit(TObject* s) override {
    if (OnExit) OnExit(s);
  }
  void HorizontalScroll(TObject* s) override {
    if (OnHorizontalScroll) OnHorizontalScroll(s);
  }
  void FormSubmit(TObject* s, const std::string& action, const std::string& method, TStringList& r) override {
    if (OnFormSubmit) OnFormSubmit(s, action, method, r);
  }
  void Script(TObject* s, const std::string& language, const std::string& script) override {
    if (OnScript) OnScript(s, language, script);
  }
  bool AnswersIncludes() const override { return static_cast<bool>(OnInclude); }
  // The params are moved into the hook, which then owns them. With no hook they are destroyed on
  // return and the buffer is left as it was.
  void Include(TObject* s, const std::string& command, std::unique_ptr<TStringList> params,
               std::string& buffer) override {
    if (OnInclude) OnInclude(s, command, std::move(params), buffer);
  }
  void SoundRequest(TObject* s, const std::string& src, int loop, bool terminate) override {
    if (OnSoundRequest) OnSoundRequest(s, src, loop, terminate);
  }
  // True when either tag hook is set.
  bool TakesTagText() const override { return OnMetaTag || OnBackgroundSoundTag; }
  void MetaTag(TObject* s, const std::string& text) override {
    if (OnMetaTag) OnMetaTag(s, text);
  }
  void BackgroundSoundTag(TObject* s, const std::string& text) override {
    if (OnBackgroundSoundTag) OnBackgroundSoundTag(s, text);
  }
  void HistoryChange(TObject* s) override {
    if (OnHistoryChange) OnHistoryChange(s);
  }
  void Processing(TObject* s, bool on) override {
    if (OnProcessing) OnProcessing(s, on);
  }
  TPrintTarget* PrintTarget() override { return Target; }
  // True when either print hook is set. Header and footer each pass stop by reference, so a hook
  // can set it for the caller.
  bool DecoratesPages() const override { return OnPrintHeader || OnPrintFooter; }
  void PrintHeader(TObject* s, TCanvas& c, int page, int w, int h, bool& stop) override {
    if (OnPrintHeader) OnPrintHeader(s, c, page, w, h, stop);
  }
  void PrintFooter(TObject* s, TCanvas& c, int page, int w, int h, bool& stop) override {
    if (OnPrintFooter) OnPrintFooter(s, c, page, w, h, stop);
  }
  // When no hook is set, the text goes to the base class's own handling instead of being dropped.
  void CopyText(TObject* s, const std::string& text) override {
    if (OnCopyText)
      OnCopyText(s, text);
    else
      TViewerHost::CopyText(s, text);
  }
  void ActionFailed(TObject* s, const std::string& message) override {
    if (OnActionFailed)
      OnActionFailed(s, message);
    else
      TViewerHost::ActionFailed(s, message);
  }
};
