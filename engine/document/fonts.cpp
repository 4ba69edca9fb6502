/*
 * Font handling for text runs: nominal sizes are scaled by the document's base size, run fonts
 * take the document's names and colours, and FONT SIZE and FACE values are resolved. Each TFontObj
 * recomputes its metrics whenever its own font reports a change, so ApplyDocumentFont on a run
 * updates its heights too. Lists of runs are searched by text position.
 */
#include "engine/document/fonts.h"

#include <QFontDatabase>

#include "engine/base/engine_utils.h"
#include "engine/document/section_list.h"
#include "platform/core/text.h"

void TMyFont::Assign(const TMyFont& source) {
  NominalSize = source.NominalSize;
  FixedPitch = source.FixedPitch;
  TFont::Assign(source);
}

// Example: base size 10 and nominal 18 give 10 * 18 / 12 = 15 points; results below 1 or above
// MaxFontPoints are clamped.
int ScaledFontSize(int base_size, int nominal) {
  int size = MulDiv(base_size, nominal, 12);
  return IntClamp(size, 1, MaxFontPoints);
}

void SetNominalSize(TMyFont& font, const TSectionList& list, int nominal) {
  font.NominalSize = nominal;
  font.SetSize(ScaledFontSize(list.BaseFontSize, nominal));
}

void ApplyDocumentFont(TMyFont& font, const TSectionList& list, TColor color) {
  font.SetName(font.FixedPitch ? list.PreFontName : list.FontName);
  font.SetSize(ScaledFontSize(list.BaseFontSize, font.NominalSize));
  font.SetColor(color | clPaletteFlag);
}

int HtmlFontSizeIndex(const std::string& value, int int_value, int base_index) {
  // The sum is taken in 64 bits: values near the integer limits must not wrap.
  int64_t index = int_value;
  // Only a signed value of two or more characters is relative: with base 3, "+2" (int 2) gives 5;
  // "-3" (int -3) with base 2 gives -1, clamped to 1; a lone "+" reads as absolute.
  if (value.size() > 1 && (value[0] == '+' || value[0] == '-')) index += base_index;
  if (index < 1) return 1;
  if (index > 7) return 7;
  return static_cast<int>(index);
}

bool FontFaceInstalled(const std::string& name) {
  if (name.empty()) return false;
  // Font names are plain ASCII in practice; the families come back as Qt
  // strings, compared without regard to case.
  QString family = QString::fromLatin1(ResolveFontFamily(name).c_str());
  const QStringList families = QFontDatabase::families();
  for (const QString& f : families)
    if (f.compare(family, Qt::CaseInsensitive) == 0) return true;
  return false;
}

std::string FirstInstalledFace(const std::string& face_list) {
  std::string list = face_list.substr(0, 50);
  std::string first;
  size_t start = 0;
  // The test is <= so that the piece after the last comma is read. For an empty list one empty
  // piece is seen and the result stays empty. Example: "Foo, Arial" returns "Arial" when Foo is
  // missing but Arial is installed.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string name = Trim(list.substr(start, comma - start));
    if (!name.empty()) {
      if (first.empty()) first = name;
      if (FontFaceInstalled(name)) return name;
    }
    start = comma + 1;
  }
  return first;
}

TFontObj::TFontObj(TMyFont* font, int pos)
    : TextPos(pos), RunFont(font ? font : new TMyFont) {
  // The handler captures this run, which is why the destructor clears it.
  RunFont->OnChange = [this] { ComputeMetrics(); };
  ComputeMetrics();
}

TFontObj::TFontObj(const TFontObj& source)
    : TextPos(source.TextPos),
      RunFont(std::make_unique<TMyFont>()),
      ScriptShift(source.ScriptShift) {
  RunFont->Assign(*source.RunFont);
  // The copy's font is left without a handler, so its metrics come only from the call below.
  RunFont->OnChange = nullptr;
  SetLink(source.Link.get());
  ComputeMetrics();
}

void TFontObj::SetLink(const TUrlTarget* link) {
  // A link with only a target is still kept, but Linked() needs a URL, so such a run keeps the
  // document's plain font colour.
  if (!link || (link->URL.empty() && link->Target.empty())) {
    Link.reset();
    return;
  }
  if (!Link) Link = std::make_unique<TUrlTarget>();
  Link->URL = link->URL;
  Link->Target = link->Target;
}

TFontObj::~TFontObj() {
  if (RunFont) RunFont->OnChange = nullptr;
}

void TFontObj::ComputeMetrics() {
  TTextMetric m = RunFont->Metrics();
  CharHeight = m.Height;
  LineHeight = m.Height + m.ExternalLeading;
  TextDescent = m.Descent;
  TextOverhang = m.Overhang;
}

void TFontObj::ApplyDocumentFont(const TSectionList& list) {
  ::ApplyDocumentFont(*RunFont, list, !Linked() ? list.FontColor : list.HotSpotColor);
}

void TFontList::CreateCopy(const TFontList& source) {
  Clear();
  for (const auto& run : source) Add(new TFontObj(*run));
}

void TFontList::UpdateFonts(const TSectionList& list) {
  for (const auto& run : *this) run->ApplyDocumentFont(list);
}

TFontObj* TFontList::RunAtPos(int pos, int& index) const {
  index = -1;
  if (Empty()) return nullptr;
  index = 0;
  // Linear scan that stops at the first run starting after Pos; a Pos before every run still
  // yields run 0. Example: runs at 0, 10 and 25 with Pos 12 give index 1.
  for (int i = 1; i < Count() && Items(i)->TextPos <= pos; ++i) index = i;
  return Items(index);
}

TMyFont* TFontList::FontAtPos(int pos, int& overhang) const {
  int index;
  TFontObj* run = RunAtPos(pos, index);
  if (!run) {
    overhang = 0;
    return nullptr;
  }
  overhang = run->OverhangOf();
  return run->RunFont.get();
}

int TFontList::CharsToNextRun(int pos, int leng) const {
  // The first later-starting run in list order decides. With runs at 0, 10 and 25, Pos 12 gives
  // 13, and Pos 30 with Leng 40 gives 10.
  for (const auto& run : *this)
    if (run->TextPos > pos) return run->TextPos - pos;
  return leng - pos;
}
