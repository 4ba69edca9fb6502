// Parses arbitrary bytes as an HTML document and as plain text, lays the
// document out at a width taken from the input, and asks it everything a
// viewer asks: drawing a window of it, positions under points, positions
// of characters, the place of every anchor, searches, a selection's length
// and copy, the frameset test and the frameset parse; scripts go to a
// handler, every form is submitted and reset. The input may choose a small
// section cap, so that documents cut short are read too. Nothing may crash,
// read out of bounds or hang; the only failure allowed is the parser's
// EParseError.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/anchor_mark.h"
#include "engine/document/doc_position.h"
#include "engine/document/paragraph_section.h"
#include "engine/forms/form_controls.h"
#include "engine/forms/html_form.h"
#include "engine/images/engine_startup.h"
#include "engine/html/html_parser.h"
#include "engine/document/section_list.h"
#include "platform/core/string_list.h"
#include "platform/gui/bitmap.h"

namespace {

// The application and the drawing surface live until the process ends and
// are never torn down: the fuzzer exits from inside its driver.
QApplication* g_app = nullptr;
TBitmap* g_bitmap = nullptr;

void Exercise(TSectionList& doc, TCanvas& canvas, int width, int probe, const TStringList* anchors = nullptr) {
  int max_width = 0, curs = 0;
  int height = doc.DoLogic(canvas, 0, width, max_width, curs);
  // Each anchor's place, as the viewer scrolls to it.
  for (int i = 0; anchors && i < anchors->Count(); ++i)
    if (auto* mark = dynamic_cast<TAnchorMark*>(anchors->Objects(i)))
      if (auto* section = dynamic_cast<TSection*>(mark->Section)) {
        int x = 0, y = section->YValue;
        section->CursorToXY(canvas, section->StartCurs + mark->Offset, x, y);
      }
  int y = height > 0 ? probe % (height + 1) : 0;
  doc.SetYOffset(y > 50 ? y - 50 : 0);
  doc.Draw(canvas, TRect{0, 0, 120, 100}, 2000, 5, 0);
  int line_y, line_h;
  TCell* cell = nullptr;
  int pos = doc.FindCursor(canvas, probe % (width + 20), y, line_y, line_h, cell);
  int x2, y2;
  if (pos >= 0) doc.CursorToXY(canvas, pos, x2, y2);
  TFormControlBase* control = nullptr;
  TUrlTarget* link = nullptr;
  if (doc.GetURL(canvas, probe % (width + 20), y, control, link)) delete link;
  doc.FindString(0, "a", false);
  doc.FindString(pos < 0 ? 0 : pos, "\xC9t", false);
  doc.SelB = pos < 0 ? 0 : pos / 2;
  doc.SelE = curs;
  doc.GetSelLength();
  PositionAtY(doc, y);
  int mn, mx;
  doc.MinMaxWidth(canvas, mn, mx);
  for (const auto& form : doc.HtmlFormList) {
    auto* f = static_cast<ThtmlForm*>(form.get());
    f->SubmitTheForm("extra=1");
    f->ResetControls();
    f->EnterPressed();
  }
}

// A FRAMESET level that keeps its nested levels and counts its frames.
class TCountingLevel : public TFramesetLevel {
 public:
  void SetAttributes(const TAttributeList& attributes) override { attributes_ += attributes.Count(); }
  TFramesetLevel* AddSubFrameSet() override {
    children_.push_back(std::make_unique<TCountingLevel>());
    return children_.back().get();
  }
  void AddFrame(const TAttributeList&, const std::string& base) override { frames_ += 1 + base.size() % 2; }
  void CompleteChildren(const std::string&, const std::string&) override { ++completed_; }

 private:
  std::vector<std::unique_ptr<TCountingLevel>> children_;
  int attributes_ = 0, frames_ = 0, completed_ = 0;
};

}  // namespace

// The system's font configuration library keeps what it resolved for the
// application's font cache, which lives until the process ends: not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  g_app = new QApplication(*argc, *argv);
  g_bitmap = new TBitmap(120, 100);
  EngineInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  int width = size > 0 ? 20 + data[0] * 3 : 400;
  int probe = size > 1 ? data[1] * 37 : 0;
  const char* text = reinterpret_cast<const char*>(data);
  TBitmap& bitmap = *g_bitmap;
  static const std::string kSplit = "\n--picture--\n";
  std::string all(text, size);
  size_t split = all.find(kSplit);
  TMemoryStream picture(split == std::string::npos ? std::string() : all.substr(split + kSplit.size()));
  {
    TSectionList doc(nullptr, nullptr);
    size_t script_bytes = 0;
    doc.ScriptEvent = [&script_bytes](TObject*, const std::string& language, const std::string& script) {
      script_bytes += language.size() + script.size();
    };
    size_t submitted = 0;
    doc.SubmitForm = [&submitted](TObject*, const std::string&, const std::string&, TStringList& results) {
      submitted += static_cast<size_t>(results.Count());
    };
    doc.ShowImages = true;
    doc.PictureBudget = 16 << 20;
    if (size > 2 && (data[2] & 1)) doc.SectionLimit = 64;
    doc.GetImage = [&picture](TObject*, const std::string&, TMemoryStream*& stream) {
      stream = picture.Size() > 0 ? &picture : nullptr;
    };
    TStringList anchors;
    anchors.SetSorted(true);
    THtmlParser parser;
    try {
      parser.ParseBuffer(&doc, &anchors, text, size, [](TObject*, const std::string& command,
                                                        std::unique_ptr<TStringList>,
                                                        std::string& buffer) {
        buffer = "<P>" + command + "<UL><LI>";
      });
    } catch (const EParseError&) {
    }
    Exercise(doc, bitmap.Canvas(), width, probe, &anchors);
  }
  {
    TSectionList doc(nullptr, nullptr);
    THtmlParser parser;
    TStringList lines;
    lines.SetText(std::string(text, size));
    parser.ParseTextStrings(&doc, nullptr, lines);
    Exercise(doc, bitmap.Canvas(), width, probe);
  }
  {
    THtmlParser parser;
    THtmlSource source;
    source.Buffer = text;
    source.Size = size;
    parser.IsFramesetDocument(source, nullptr, nullptr);
    TCountingLevel top;
    // A frameset document hands its META tags on, as the viewer's host asks.
    size_t metas = 0;
    parser.OnMeta = [&metas](const std::string& tag) { metas += tag.size(); };
    parser.ParseFramesetDocument(top, source, nullptr, nullptr, nullptr);
  }
  return 0;
}
