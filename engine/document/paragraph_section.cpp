/*
 * Holds one paragraph's text in Buff, where each image or form control is a single marker byte at
 * its position, along with font runs keyed by the text position where each run starts. Building
 * calls (AddText, ChangeFont, AddImage, AddFormControl, then BeforeAdd) fill the buffer. DrawLogic
 * then breaks it into lines_ against the IndentManager's edges and records YValue and StartCurs.
 * Draw paints lines_ and places floats and controls. The hit tests map between document cursor
 * positions (StartCurs plus an offset into Buff) and points, using the stored lines.
 */
#include "engine/document/paragraph_section.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/base/engine_utils.h"
#include "engine/document/image_map.h"
#include "engine/document/indent_manager.h"
#include "engine/document/section_list.h"
#include "engine/document/sel_text.h"
#include "engine/document/text_measure.h"
#include "platform/core/text.h"

namespace {

bool IsMarker(char c) { return c == SelTextCount::ImageMarker || c == SelTextCount::ControlMarker; }

// One font object per distinct font, with its Qt font and metrics made
// once: every run of that font shares them, so that a page of many runs
// holds a few dozen fonts, not one per run.
const TFont& SharedFont(const TFont& font) {
  using Key = std::tuple<std::string, int, int, unsigned, TColor>;
  // A thread_local map, so each thread keeps its own cache keyed by name, size, height, style and
  // colour.
  thread_local std::map<Key, std::unique_ptr<TFont>> fonts;
  Key key{font.Name(), font.Size(), font.Height(), font.Style(), font.Color()};
  auto it = fonts.find(key);
  if (it == fonts.end()) {
    // Fonts in use keep their own share; the prototypes are only a
    // shortcut, dropped rather than kept without bound.
    if (fonts.size() >= 512) fonts.clear();
    auto proto = std::make_unique<TFont>(font);
    proto->Metrics();
    it = fonts.emplace(std::move(key), std::move(proto)).first;
  }
  return *it->second;
}

// A font with the builder's style flags added.
TMyFont* StyledCopy(const TMyFont& font, TFontStyles style_flags) {
  // Flags are OR-ed into the font's own style, so they can add styles but never remove one.
  TFont styled(font);
  styled.SetStyle(font.Style() | style_flags);
  auto* f = new TMyFont;
  // Only the TFont part comes from the shared prototype; NominalSize and FixedPitch are TMyFont
  // fields and are copied separately.
  static_cast<TFont&>(*f) = SharedFont(styled);
  f->NominalSize = font.NominalSize;
  f->FixedPitch = font.FixedPitch;
  return f;
}

}  // namespace

// A negative level counts as 0; the indent is LevelIndent per level, so level 2 gives 70. The
// first font run starts at text position 0 and carries the link only when its URL is non-empty.
TSection::TSection(TSectionList* master, int level, int align, const TUrlTarget* link,
                   const TMyFont& font, TFontStyles style_flags)
    : TSectionBase(master),
      Level(IntMax(level, 0)),
      Indent(IntMax(level, 0) * LevelIndent),
      Align(align) {
  auto* run = new TFontObj(StyledCopy(font, style_flags), 0);
  if (link && !link->URL.empty()) run->SetLink(link);
  Fonts.Add(run);
  BaseFont = std::make_unique<TMyFont>();
  BaseFont->Assign(*run->RunFont);
}

TSection::TSection(TSectionList* master, const TSection& source)
    : TSectionBase(master, source),
      Buff(source.Buff),
      Level(source.Level),
      Indent(source.Indent),
      ItemNo(source.ItemNo),
      BaseFont(std::make_unique<TMyFont>(*source.BaseFont)),
      ListType(source.ListType),
      Align(source.Align),
      Clear(source.Clear) {
  Fonts.CreateCopy(source.Fonts);
  Images.CreateCopy(master, source.Images);
  FormControls = source.FormControls;
  Len = source.Len;
}

TSection::~TSection() = default;

TSectionBase* TSection::CreateCopy(TSectionList* master) const { return new TSection(master, *this); }

// ------------------------------------------------------------------ text

void TSection::AppendRaw(const std::string& text) {
  // Any marker byte arriving as text becomes a blank, so every marker in Buff belongs to an object
  // at the same position, which the ImageAtPos and ControlAtPos lookups need.
  size_t from = Buff.size();
  Buff += text;
  // Markers belong to the objects that put them in; plain text has none.
  for (size_t i = from; i < Buff.size(); ++i)
    if (IsMarker(Buff[i])) Buff[i] = ' ';
}

// Collapses a single leading blank against an empty buffer, a trailing blank, or a buffer holding
// only floating images: "a " followed by " b" gives "a b". An empty buffer starts only_floats as
// false.
void TSection::AddText(const std::string& text) {
  if (text.empty()) return;
  // Text after nothing but floating images starts the line beside them.
  bool only_floats = !Buff.empty();
  for (size_t i = 0; only_floats && i < Buff.size(); ++i) {
    TImageObj* image = Buff[i] == SelTextCount::ImageMarker ? Images.ImageAtPos(static_cast<int>(i)) : nullptr;
    only_floats = image && image->Floating();
  }
  if (text[0] == ' ' && (Buff.empty() || Buff.back() == ' ' || only_floats)) {
    AppendRaw(text.substr(1));
    return;
  }
  AppendRaw(text);
}

int TSection::EnsureText() {
  // Gives an empty section one blank so that it lays out as a line.
  if (Buff.empty()) Buff.push_back(' ');
  return Align;
}

void TSection::ChangeFont(const TMyFont& font, TFontStyles style_flags, int script) {
  std::unique_ptr<TMyFont> f(StyledCopy(font, style_flags));
  // Sub- and superscript get three quarters of the nominal size, so 12 becomes 9.
  if (script != 0 && ParentSectionList) SetNominalSize(*f, *ParentSectionList, font.NominalSize * 3 / 4);
  TFontObj* last = Fonts.Last();
  int pos = static_cast<int>(Buff.size());
  // The last run has no text yet, so it is retuned in place rather than leaving a zero-length run
  // before a new one.
  if (last->TextPos == pos) {
    last->RunFont->Assign(*f);
    last->ComputeMetrics();
    last->ScriptShift = static_cast<uint8_t>(script);
    return;
  }
  // The run takes ownership of the font from the unique_ptr and inherits the previous run's link.
  auto* run = new TFontObj(f.release(), pos);
  run->SetLink(last->Link.get());
  run->ScriptShift = static_cast<uint8_t>(script);
  Fonts.Add(run);
}

void TSection::ChangeLink(const TMyFont& font, TFontStyles style_flags, int script,
                          const TUrlTarget* link) {
  // ChangeFont may reuse the last run, so the link is set on whichever run is last afterwards.
  ChangeFont(font, style_flags, script);
  TFontObj* last = Fonts.Last();
  last->SetLink(link);
}

void TSection::SetClear(const TAttributeList& attributes) {
  TAttribute* a = attributes.Find(AttrCode::Clear);
  if (!a) return;
  // Looks at the lowercased first 15 characters; "left" gives 1, "right" gives 2, and any other
  // value gives 3 (both sides). A missing attribute leaves Clear unchanged.
  std::string v = LowerCase(a->Name.substr(0, 15));
  Clear = v == "left" ? 1 : v == "right" ? 2 : 3;
}

TImageObj* TSection::AddImage(const TAttributeList& attributes, TCell* cell) {
  // The image's text position is the buffer size before the marker is appended, so it equals the
  // marker's index.
  auto* image = new TImageObj(static_cast<int>(Buff.size()), attributes);
  image->OwnerCell = cell;
  image->OwnerList = ParentSectionList;
  Images.Add(image);
  Buff.push_back(SelTextCount::ImageMarker);
  return image;
}

bool TSection::AddFormControl(TFormControlBase* control) {
  // Controls are appended in buffer order, so their Pos values rise, which ControlAtPos's binary
  // search relies on.
  control->Pos = static_cast<int>(Buff.size());
  FormControls.push_back(control);
  Buff.push_back(SelTextCount::ControlMarker);
  return true;
}

TFormControlBase* TSection::ControlAtPos(int pos) const {
  // Binary search on Pos; gives null unless a control sits exactly at pos.
  auto it = std::lower_bound(FormControls.begin(), FormControls.end(), pos,
                             [](const TFormControlBase* c, int p) { return c->Pos < p; });
  return it != FormControls.end() && (*it)->Pos == pos ? *it : nullptr;
}

void TSection::BeforeAdd() {
  Buff.shrink_to_fit();  // the text is complete
  // Len is fixed here from the finished text; DrawLogic sets it again.
  Len = static_cast<int>(Buff.size());
}

// ------------------------------------------------------------- measuring

template <class F>
void TSection::ForEachRunPiece(int from, int to, F f) const {
  int index;
  // Splits [from, to) at font run starts: with runs at 0 and 5, from 2 to 8 calls f(run0, 2, 5)
  // and then f(run1, 5, 8). The loop stops if no run covers from.
  TFontObj* run = Fonts.RunAtPos(from, index);
  while (from < to && run) {
    int next = index + 1 < Fonts.Count() ? Fonts[index + 1]->TextPos : INT_MAX;
    int end = std::min(to, next);
    if (end > from) f(*run, from, end);
    from = end;
    if (end == next) run = Fonts[++index];
  }
}

// Gives -1 for an ordinary character, which callers use to choose a glyph advance instead.
// Floating images are 0 wide because they sit beside the lines, and a marker with no object found
// is also 0 wide.
int TSection::MarkerWidth(int pos) const {
  char c = Buff[static_cast<size_t>(pos)];
  if (c == SelTextCount::ImageMarker) {
    TImageObj* image = Images.ImageAtPos(pos);
    return image && !image->Floating() ? image->OuterWidth : 0;
  }
  if (c != SelTextCount::ControlMarker) return -1;
  TFormControlBase* control = ControlAtPos(pos);
  return control ? control->Width() : 0;
}

// Measures the text between markers as whole stretches: "ab", marker, "cd" gives Measure("ab") +
// marker width + Measure("cd").
int TSection::PieceWidth(const TFontObj& run, int a, int b) const {
  int width = 0;
  int s = a;
  for (int i = a; i < b; ++i) {
    if (!IsMarker(Buff[static_cast<size_t>(i)])) continue;
    if (i > s) width += MeasureRun(*run.RunFont, Buff.data() + s, i - s);
    width += MarkerWidth(i);
    s = i + 1;
  }
  if (b > s) width += MeasureRun(*run.RunFont, Buff.data() + s, b - s);
  return width;
}

int TSection::FindTextWidth(int start, int count, bool drop_trailing_blanks) const {
  if (drop_trailing_blanks)
    while (count > 0 && Buff[static_cast<size_t>(start + count - 1)] == ' ') --count;
  int width = 0;
  ForEachRunPiece(start, start + count, [&](const TFontObj& run, int a, int b) {
    // Each run piece loses its font's overhang once, matching how Draw advances between pieces.
    width += PieceWidth(run, a, b) - run.TextOverhang;
  });
  return width;
}

// Adds each character's fractional advance and compares the rounded-up running total with width.
// The 1e-4 keeps a sum like 18.00003 from rounding up to 19. With width 20 and advances of 6, the
// fourth character brings the total to 24, so the result is 3. The result is at least 1, so layout
// always moves forward, and it is the whole remainder when everything fits.
int TSection::FitCount(int start, int width) const {
  int len = static_cast<int>(Buff.size());
  int done = 0;     // whole pieces so far
  int result = -1;
  ForEachRunPiece(start, len, [&](const TFontObj& run, int a, int b) {
    if (result >= 0) return;
    const float* adv = CharAdvances(*run.RunFont);
    double sum = 0;
    for (int i = a; i < b; ++i) {
      int marker = MarkerWidth(i);
      sum += marker >= 0 ? marker : adv[static_cast<unsigned char>(Buff[static_cast<size_t>(i)])];
      if (done + static_cast<int>(std::ceil(sum - 1e-4)) > width) {
        result = i - start;
        return;
      }
    }
    done += static_cast<int>(std::ceil(sum - 1e-4)) - run.TextOverhang;
  });
  if (result < 0) return len - start;
  return std::max(result, 1);
}

// Gives the index within the line of the character under x, or line.Ln past the end. With round, a
// point past a character's midpoint counts the next one: for a character spanning 10 to 20, x 16
// gives the index after it.
int TSection::CharsBeforeX(const LineRec& line, int x, bool round) const {
  if (x < line.DrawX) return 0;
  int found = -1;
  int done = line.DrawX;
  ForEachRunPiece(line.Start, line.Start + line.Ln, [&](const TFontObj& run, int a, int b) {
    if (found >= 0) return;
    const float* adv = CharAdvances(*run.RunFont);
    double left = done;
    for (int i = a; i < b; ++i) {
      int marker = MarkerWidth(i);
      double w = marker >= 0 ? marker : adv[static_cast<unsigned char>(Buff[static_cast<size_t>(i)])];
      if (x < left + w) {
        found = i - line.Start + ((round && x >= left + w / 2) ? 1 : 0);
        return;
      }
      left += w;
    }
    done += PieceWidth(run, a, b);
  });
  return found >= 0 ? found : line.Ln;
}

// min is the widest unbreakable piece: a word between blanks or markers, a non-floating image, or
// a control. max is the whole text on one line. Both add Indent and the combined width plus side
// space of all floating images. Images flagged WidthAttrIsPercent are sized with 0 available and
// add nothing.
void TSection::MinMaxWidth(TCanvas&, int& min, int& max) {
  int len = static_cast<int>(Buff.size());
  min = 0;
  int floats = 0;
  for (const auto& image : Images) {
    int index;
    image->FetchAndSize(ParentSectionList, 0, Fonts.RunAtPos(image->TextPos, index));
    if (image->WidthAttrIsPercent) continue;
    if (image->Floating())
      floats += image->OuterWidth + image->SideSpace;
    else
      min = std::max(min, image->OuterWidth);
  }
  for (TFormControlBase* control : FormControls) min = std::max(min, control->Width());
  int i = 0;
  while (i < len) {
    while (i < len && (Buff[static_cast<size_t>(i)] == ' ' || IsMarker(Buff[static_cast<size_t>(i)]))) ++i;
    int start = i;
    while (i < len && Buff[static_cast<size_t>(i)] != ' ' && !IsMarker(Buff[static_cast<size_t>(i)])) ++i;
    if (i > start) min = std::max(min, FindTextWidth(start, i - start, false));
  }
  max = FindTextWidth(0, len, false);
  min += Indent + floats;
  max += Indent + floats;
}

// ---------------------------------------------------------------- layout

int TSection::ClearSpace(int y, const IndentManager& imgr) const {
  if (Clear == 0) return 0;
  int cl, cr;
  imgr.GetClearY(cl, cr);
  int left = std::max(0, cl - y - 1);
  int right = std::max(0, cr - y - 1);
  if (Clear == 1) return left;
  if (Clear == 2) return right;
  return std::max(left, right);
}

// Images are sized against the width between the edges at the section's top, and max_width grows
// to each image's or control's right side measured from the left indent.
void TSection::SizeImages(int y, const IndentManager& imgr, int& max_width) {
  int left = imgr.LeftIndent(y);
  int available = imgr.RightSide(y) - left;
  for (const auto& image : Images) {
    int index;
    image->FetchAndSize(ParentSectionList, available, Fonts.RunAtPos(image->TextPos, index));
    max_width = std::max(max_width, image->OuterWidth + left);
  }
  for (TFormControlBase* control : FormControls)
    max_width = std::max(max_width, control->Width() + left);
}

int TSection::LayoutLines(int y, IndentManager& imgr, bool no_wrap, int& max_width) {
  int len = static_cast<int>(Buff.size());
  int height = 0;
  const int section_top = y;
  SizeImages(y, imgr, max_width);
  auto float_at = [this](int pos) -> TImageObj* {
    if (Buff[static_cast<size_t>(pos)] != SelTextCount::ImageMarker) return nullptr;
    TImageObj* image = Images.ImageAtPos(pos);
    return image && image->Floating() ? image : nullptr;
  };
  int clear_space = ClearSpace(y, imgr);
  // The clearing gap becomes a line of its own with text start 0, so the hit tests and Draw step
  // over it like any other line.
  if (clear_space > 0) {
    LineRec gap;
    gap.Start = 0;
    gap.LineHt = clear_space;
    gap.DrawHeight = clear_space;
    gap.DrawY = y;
    lines_.push_back(gap);
    y += clear_space;
    height += clear_space;
  }
  int start = 0;
  while (start < len) {
    // Floating images that open the line take their place at once, so the
    // line's text runs beside them.
    int float_height = 0;
    int opening = start;
    while (opening < len) {
      TImageObj* image = float_at(opening);
      if (!image) break;
      // The float is registered at the line's top before the edges are read, so this line's text
      // runs beside it.
      imgr.Update(y, image);
      image->FloatYOffset = y - section_top;
      float_height = std::max(float_height, image->OuterHeight);
      ++opening;
    }
    int left = imgr.LeftIndent(y);
    int right = imgr.RightSide(y);
    // No-wrap lays out against a fixed 32000-pixel width.
    int width = no_wrap ? 32000 : right - left;
    int count = FitCount(start, width);
    int end = start + count;
    if (end < len) {
      const char* b = Buff.data();
      // The cut already falls at a blank. Inside a word, the cut moves back to just after the last
      // blank or marker: in "one two" with a cut at 6, it moves back to 4 and the line is "one ".
      // A cut at a marker stays. FitCount's minimum of 1 keeps end - 1 at or after start.
      if (b[end - 1] == ' ' || b[end] == ' ') {
        // The words fit whole: the blanks after them join the line.
        while (end < len && b[end] == ' ') ++end;
      } else if (!IsMarker(b[end])) {
        int k = end - 1;
        while (k >= start && b[k] != ' ' && !IsMarker(b[k])) --k;
        if (k >= start) {
          end = k + 1;
        } else {
          // A word longer than the line: never split, the line overflows.
          while (end < len && b[end] != ' ' && !IsMarker(b[end])) ++end;
          while (end < len && b[end] == ' ') ++end;
        }
      }
      count = end - start;
    }
    LineRec line;
    line.Start = start;
    line.Ln = count;
    // A line of nothing but markers takes no text height, so its height comes only from its images
    // and controls.
    bool only_markers = true;
    for (int i = start; i < end && only_markers; ++i) only_markers = IsMarker(Buff[static_cast<size_t>(i)]);
    if (!only_markers) {
      ForEachRunPiece(start, end, [&](const TFontObj& run, int, int) {
        line.LineHt = std::max(line.LineHt, run.LineHeight);
        line.Descent = std::max(line.Descent, run.TextDescent);
      });
    }
    // Inline images open the line up and down by their alignment.
    for (int i = start; i < end; ++i) {
      if (Buff[static_cast<size_t>(i)] != SelTextCount::ImageMarker) continue;
      TImageObj* image = Images.ImageAtPos(i);
      if (!image || image->Floating()) continue;
      int h = image->OuterHeight;
      // Top-aligned images hang below the text. Middle-aligned ones split the excess: with height
      // 30 and LineHt 20, 5 goes above and 5 below. Otherwise the image bottom sits on the
      // baseline: with descent 4 it needs 30 + 4 - 20 = 14 above.
      int diff = h - line.LineHt;
      if (image->ImgAlign == iaTop) {
        line.SpaceAfter = std::max(line.SpaceAfter, diff);
      } else if (image->ImgAlign == iaMiddle) {
        line.SpaceAfter = std::max(line.SpaceAfter, diff / 2);
        line.SpaceBefore = std::max(line.SpaceBefore, diff - diff / 2);
      } else {
        line.SpaceBefore = std::max(line.SpaceBefore, h + line.Descent - line.LineHt);
      }
    }
    // Controls stand on the baseline or reach down to the line's bottom.
    for (int i = start; i < end; ++i) {
      if (Buff[static_cast<size_t>(i)] != SelTextCount::ControlMarker) continue;
      TFormControlBase* control = ControlAtPos(i);
      if (!control) continue;
      int h = control->Height();
      int need = control->OnBaseline ? h + line.Descent - line.LineHt : h - line.LineHt;
      line.SpaceBefore = std::max(line.SpaceBefore, need);
    }
    // Trailing blanks are left out so that centring and right alignment ignore them. With edges 0
    // and 100 and width 40, centre gives 30 and right gives 60. The max with left starts an
    // overflowing line at the left edge.
    int text_width = FindTextWidth(start, count, true);
    switch (Align) {
      case 2: line.LineX = std::max(left, (left + right - text_width) / 2); break;
      case 3: line.LineX = std::max(left, right - text_width); break;
      default: line.LineX = left; break;
    }
    line.DrawX = line.LineX;
    line.DrawY = y;
    // The draw height covers floats that open the line even when they are taller than the text.
    line.DrawHeight = std::max(line.Total(), float_height);
    max_width = std::max(max_width, line.LineX + text_width);
    y += line.Total();
    height += line.Total();
    // Floating images met later in the line go below it.
    for (int i = opening; i < end; ++i) {
      TImageObj* image = float_at(i);
      if (!image) continue;
      // y has already advanced past the line, so these floats start below it, and the line's draw
      // height grows to include them.
      imgr.Update(y, image);
      image->FloatYOffset = y - section_top;
      line.DrawHeight = std::max(line.DrawHeight, line.Total() + image->OuterHeight);
    }
    lines_.push_back(line);
    start = end;
  }
  return height;
}

// StartCurs and YValue anchor this section's cursor positions and layout Y for the hit tests.
// SetLevel runs first so that level records and the watermark apply from y.
int TSection::DrawLogic(TCanvas&, int y, IndentManager& imgr, int& max_width, int& curs) {
  StartCurs = curs;
  Len = static_cast<int>(Buff.size());
  YValue = y;
  lines_.clear();
  imgr.SetLevel(y, Level);
  // An empty section takes only its clearing gap and reports no width.
  if (Len == 0) {
    int h = ClearSpace(y, imgr);
    SectionHeight = DrawHeight = h;
    max_width = 0;
    return h;
  }
  LeftIndentAtTop = imgr.LeftIndent(y);
  max_width = imgr.Width;
  int h = LayoutLines(y, imgr, false, max_width);
  curs += Len;
  // A list item is at least as tall as needed to clear the left records that reach below it.
  if (Level > 0) h = std::max(h, imgr.GetLevelClear() - y);
  SectionHeight = h;
  // The section's height leaves floats hanging below it, but its draw height covers the lowest box
  // bottom.
  DrawHeight = std::max(h, imgr.ImageBottom() - y);
  return h;
}

// --------------------------------------------------------------- drawing

int TSection::Draw(TCanvas& canvas, const TRect& arect, IndentManager&, int x, int y) {
  DrawTop = y;
  TSectionList* list = ParentSectionList;
  int result = y + SectionHeight;
  int yoff = list ? list->YOff : 0;
  // Every line gets its DrawX for this x, even when the section is off screen, so the hit tests
  // use the current position.
  for (auto& line : lines_) line.DrawX = x + line.LineX;
  if (!list || y - yoff >= arect.Bottom || y - yoff + DrawHeight <= arect.Top) return result;
  // Turns the selection into offsets within Buff.
  int sel_b = list->SelB - StartCurs;
  int sel_e = list->SelE - StartCurs;
  bool any_sel = list->SelB < list->SelE;
  canvas.SetTextAlign(taBaseline);
  for (size_t i = 0; i < lines_.size(); ++i) {
    LineRec& line = lines_[i];
    // When printing, a line that crosses the page bottom moves PageBottom up to that line's top
    // and ends drawing. A line taller than the whole rect is drawn anyway, so it is not carried to
    // every following page.
    if (list->Printing && y + line.Total() > list->PageBottom &&
        line.Total() < arect.Bottom - arect.Top) {
      if (y < list->PageBottom) list->PageBottom = y;
      break;
    }
    line.DrawY = y;
    int top = y - yoff;
    y += line.SpaceBefore + line.LineHt;
    // The baseline is the line's bottom minus its descent, in coordinates shifted by yoff.
    int baseline = y - line.Descent - yoff;
    bool visible = top < arect.Bottom && top + line.DrawHeight > arect.Top;
    // The list marker is drawn only beside the first line, at the indent recorded at the section's
    // top.
    if (visible && i == 0 && ListType != 0)
      DrawListMarker(canvas, x + LeftIndentAtTop, y - yoff, line.LineHt, baseline);
    if (visible) {
      // Text advances in fractions of a pixel across font runs, so a word
      // after a change of colour, link or underline starts where it would
      // without the change; pictures and controls take whole pixels.
      double fx = line.DrawX;
      int cx = line.DrawX;
      ForEachRunPiece(line.Start, line.Start + line.Ln, [&](const TFontObj& run, int a, int b) {
        while (a < b) {
          if (Buff[static_cast<size_t>(a)] == SelTextCount::ImageMarker) {
            if (TImageObj* image = Images.ImageAtPos(a)) {
              if (image->Floating()) {
                // Floats draw at the place layout gave them, not at the text position.
                image->Draw(canvas, x + image->FloatX, &run, baseline, DrawTop + image->FloatYOffset - yoff);
              } else {
                // Inline objects start on the next whole pixel after the fractional text position.
                cx = static_cast<int>(std::ceil(fx - 1e-4));
                image->Draw(canvas, cx, &run, baseline, top);
                cx += image->OuterWidth;
                fx = cx;
              }
            }
            ++a;
            continue;
          }
          if (Buff[static_cast<size_t>(a)] == SelTextCount::ControlMarker) {
            if (TFormControlBase* control = ControlAtPos(a)) {
              int bottom = control->OnBaseline ? baseline : y - yoff;
              int ctop = bottom - control->Height();
              cx = static_cast<int>(std::ceil(fx - 1e-4));
              // Printed, or with no window to show controls in, a control
              // draws its picture; on the screen its window is placed.
              if (list->Printing || !list->PPanel)
                control->DrawControl(canvas, cx, ctop);
              else
                control->ShowAt(cx, ctop, list->Background);
              cx += control->Width();
              fx = cx;
            }
            ++a;
            continue;
          }
          int e = a;
          while (e < b && !IsMarker(Buff[static_cast<size_t>(e)])) ++e;
          // Text stretches are split at the selection ends, so each piece is either all selected
          // or all unselected.
          if (any_sel && sel_b > a && sel_b < e) e = sel_b;
          if (any_sel && sel_e > a && sel_e < e) e = sel_e;
          bool selected = any_sel && a >= sel_b && a < sel_e;
          canvas.Font() = *run.RunFont;
          int ty = baseline;
          // Script 2 is raised by a third of the line height; script 1 is lowered by half the
          // descent plus one.
          if (run.ScriptShift == 2) ty -= run.LineHeight / 3;
          else if (run.ScriptShift == 1) ty += run.TextDescent / 2 + 1;
          if (selected) {
            // Selected text is drawn inverted: the brush takes the text colour and the text takes
            // the background colour.
            canvas.Brush().SetColor(run.RunFont->Color());
            canvas.Font().SetColor(list->Background);
          } else {
            canvas.Brush().SetStyle(TBrushStyle::bsClear);
          }
          canvas.TextOutAt(fx - run.TextOverhang / 2, ty,
                           Buff.substr(static_cast<size_t>(a), static_cast<size_t>(e - a)));
          // fx keeps the fractional advance, less the overhang once per stretch, matching
          // FindTextWidth.
          fx += RunAdvance(*run.RunFont, Buff.data() + a, e - a) - run.TextOverhang;
          a = e;
        }
      });
    }
    y += line.SpaceAfter;
  }
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  return result;
}

// ------------------------------------------------------------ hit tests

int TSection::LineAt(int y, int& line_top) const {
  // y is relative to the section top; lines are stacked by their Total heights, and -1 means below
  // the last line.
  int top = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (y >= top && y < top + lines_[i].Total()) {
      line_top = top;
      return static_cast<int>(i);
    }
    top += lines_[i].Total();
  }
  return -1;
}

int TSection::FindCursor(TCanvas&, int x, int y, int& line_y, int& line_height, TCell*&) {
  int top;
  int i = LineAt(y, top);
  if (i < 0) return -1;
  const LineRec& line = lines_[static_cast<size_t>(i)];
  line_y = top;
  line_height = line.Total();
  // Converts to a document cursor position, rounding to the nearer side of the character.
  return StartCurs + line.Start + CharsBeforeX(line, x, true);
}

bool TSection::GetURL(TCanvas&, int x, int y, TFormControlBase*& form_control,
                      TUrlTarget*& url_target) {
  int ix = 0, iy = 0;
  TMapItem* map = nullptr;
  // Images are found in drawn coordinates, so DrawTop is added to the section-relative y.
  if (TImageObj* image = Images.ImageAtPoint(x, y + DrawTop, ix, iy, map)) {
    if (image->InputControl) {
      // An image input: the control, which keeps the point for its click.
      image->InputControl->SetClickPoint(ix, iy);
      form_control = image->InputControl;
      return true;
    }
    if (map) return map->GetURL(ix, iy, url_target);
    int index;
    TFontObj* run = Fonts.RunAtPos(image->TextPos, index);
    if (!run || !run->Linked()) return false;
    url_target = new TUrlTarget;
    url_target->URL = run->Link->URL;
    url_target->Target = run->Link->Target;
    // A server-side map gets the click point appended, for example "?12,34".
    if (image->ServerMap) url_target->URL += "?" + std::to_string(ix) + "," + std::to_string(iy);
    return true;
  }
  int top;
  int i = LineAt(y, top);
  if (i < 0) return false;
  const LineRec& line = lines_[static_cast<size_t>(i)];
  if (x < line.DrawX) return false;
  // Without rounding this is the character under x; an index of Ln means past the end of the line.
  int n = CharsBeforeX(line, x, false);
  if (n >= line.Ln) return false;
  int index;
  TFontObj* run = Fonts.RunAtPos(line.Start + n, index);
  if (!run || !run->Linked()) return false;
  url_target = new TUrlTarget;
  url_target->URL = run->Link->URL;
  url_target->Target = run->Link->Target;
  return true;
}

bool TSection::CursorToXY(TCanvas&, int position, int& x, int& y) {
  // Lines with no text, such as the clearing gap, are stepped over; y is the line's layout top
  // counted from YValue.
  int p = position - StartCurs;
  if (p < 0 || p >= Len || lines_.empty()) return false;
  int top = YValue;
  for (const auto& line : lines_) {
    if (line.Ln > 0 && p < line.Start + line.Ln) {
      y = top;
      x = line.DrawX + FindTextWidth(line.Start, p - line.Start, false);
      return true;
    }
    top += line.Total();
  }
  return false;
}

bool TSection::PtInObject(int x, int y, TObject*& obj, int& ix, int& iy) {
  TImageObj* image = Images.PtInObject(x, y + DrawTop, ix, iy);
  if (!image) return false;
  obj = image;
  return true;
}

bool TSection::GetChAtPos(int position, char& ch, TObject*& obj) {
  int p = position - StartCurs;
  if (p < 0 || p >= Len) return false;
  ch = Buff[static_cast<size_t>(p)];
  obj = this;
  return true;
}

// The match uses stacked Total heights, but the reported top is the sum of the earlier lines'
// DrawHeight values.
bool TSection::FindLineTop(int y_offset, int& line_top) {
  int top = 0;
  int draw_top = 0;
  for (const auto& line : lines_) {
    if (y_offset >= top && y_offset < top + line.Total()) {
      line_top = draw_top;
      return true;
    }
    top += line.Total();
    draw_top += line.DrawHeight;
  }
  return false;
}

int TSection::FindString(int from, const std::string& text, bool match_case) {
  // Only offsets below Len are searched; a start before the section begins at 0.
  if (Len == 0 || text.empty()) return -1;
  int rel = from - StartCurs;
  if (rel >= Len) return -1;
  if (rel < 0) rel = 0;
  const std::string& b = Buff;
  if (match_case) {
    size_t pos = b.find(text, static_cast<size_t>(rel));
    if (pos == std::string::npos || static_cast<int>(pos) >= Len) return -1;
    return StartCurs + static_cast<int>(pos);
  }
  // Without case matching, at most 255 characters are compared. Each pass jumps to the nearest
  // occurrence of either case of the first character, compares the rest lowercased, and on a
  // mismatch resumes one byte later.
  size_t n = std::min<size_t>(text.size(), 255);
  unsigned char lower = AnsiLowerChar(static_cast<unsigned char>(text[0]));
  unsigned char upper = AnsiUpperChar(static_cast<unsigned char>(text[0]));
  size_t i = static_cast<size_t>(rel);
  size_t len = static_cast<size_t>(Len);
  while (i + n <= len) {
    size_t a = b.find(static_cast<char>(lower), i);
    size_t c = b.find(static_cast<char>(upper), i);
    size_t at = std::min(a, c);
    if (at == std::string::npos || at + n > len) return -1;
    size_t k = 0;
    while (k < n && AnsiLowerChar(static_cast<unsigned char>(b[at + k])) ==
                        AnsiLowerChar(static_cast<unsigned char>(text[k])))
      ++k;
    if (k == n) return StartCurs + static_cast<int>(at);
    i = at + 1;
  }
  return -1;
}

void TSection::CopyToClipboard() {
  TSectionList* list = ParentSectionList;
  if (!list || !list->CB) return;
  SelTextCount* sink = list->CB;
  // The selection is clamped to this section's [0, Len).
  int sel_b = std::max(list->SelB - StartCurs, 0);
  int sel_e = std::min(list->SelE - StartCurs, Len);
  if (sel_e <= sel_b) return;
  for (const auto& line : lines_) {
    if (line.Ln == 0) continue;
    int ls = line.Start, le = line.Start + line.Ln;
    if (le <= sel_b) continue;
    if (ls >= sel_e) break;
    int a = std::max(ls, sel_b), e = std::min(le, sel_e);
    if (a == ls) {
      // A line copied from its start is prefixed with 3 blanks per LevelIndent of its X: LineX 70
      // gives 6 blanks.
      std::string blanks(static_cast<size_t>(std::max(line.LineX, 0) / LevelIndent * 3), ' ');
      if (!blanks.empty()) sink->AddText(blanks.data(), static_cast<int>(blanks.size()));
    }
    // A line that the selection covers to its end is emitted with a line break.
    if (e == le)
      sink->AddTextCR(Buff.data() + a, e - a);
    else
      sink->AddText(Buff.data() + a, e - a);
  }
}

void TSection::UpdateFonts() {
  if (ParentSectionList) {
    // Reapplies the document's font settings to the runs and to BaseFont before the base class
    // update.
    Fonts.UpdateFonts(*ParentSectionList);
    ApplyDocumentFont(*BaseFont, *ParentSectionList, ParentSectionList->FontColor);
  }
  TSectionBase::UpdateFonts();
}
