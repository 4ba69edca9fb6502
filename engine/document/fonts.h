// Fonts of the text runs. A TFontObj starts at a text position of a
// paragraph section and holds its own font, the metrics line breaking
// needs, and the link the run belongs to; the runs of one section form a
// TFontList. Sizes are nominal (for a base size of 12) and scaled by the
// document's base font size, so that a change of the viewer's default font,
// size or colours re-derives every run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/markup/attributes.h"
#include "engine/base/free_list.h"
#include "platform/gui/font.h"

class TSectionList;

class TMyFont : public TFont {
 public:
  TMyFont() = default;
  TMyFont(const TMyFont& other) = default;
  TMyFont& operator=(const TMyFont& other) = default;

  // From another run's font: NominalSize and FixedPitch too.
  void Assign(const TMyFont& source);
  // From a plain font: only the font itself.
  void Assign(const TFont& source) { TFont::Assign(source); }

  int NominalSize = 12;     // points at a base size of 12
  bool FixedPitch = false;  // uses the document's fixed-pitch (PRE) name
};

// The point size a nominal size gets at a base size, kept to 1..MaxFontPoints.
int ScaledFontSize(int base_size, int nominal);
constexpr int MaxFontPoints = 500;

// NominalSize := nominal; Size := base size * nominal / 12.
void SetNominalSize(TMyFont& font, const TSectionList& list, int nominal);
// Name from the document (fixed-pitch or default), size scaled, colour
// with the palette-relative flag.
void ApplyDocumentFont(TMyFont& font, const TSectionList& list, TColor color);

// The HTML font size index (1..7) that a FONT or BASEFONT SIZE gives: a
// value of more than one character starting with "+" or "-" is relative to
// the base index, any other value absolute; the result is kept to 1..7.
int HtmlFontSizeIndex(const std::string& value, int int_value, int base_index);

// The first face of a FACE list ("Arial, Helvetica") that is installed,
// the value cut to 50 characters and each name trimmed; the first name
// when none is installed; empty for an empty list.
std::string FirstInstalledFace(const std::string& face_list);
bool FontFaceInstalled(const std::string& name);

class TFontObj {
 public:
  // Takes the font; the run's metrics follow every change of it.
  TFontObj(TMyFont* font, int pos);
  // A copy for another document (printing): the copy's font has no change
  // notification, its metrics are computed once.
  explicit TFontObj(const TFontObj& source);
  ~TFontObj();
  TFontObj& operator=(const TFontObj&) = delete;

  void ApplyDocumentFont(const TSectionList& list);
  int OverhangOf() const { return TextOverhang; }
  int HeightOf(int& descent) const {
    descent = TextDescent;
    return LineHeight;
  }
  void ComputeMetrics();

  int TextPos;
  std::unique_ptr<TMyFont> RunFont;
  int LineHeight = 0;    // text height + external leading
  int CharHeight = 0;    // text height
  int TextOverhang = 0;
  int TextDescent = 0;
  uint8_t ScriptShift = 0;  // 0 normal, 1 subscript, 2 superscript
  // The link of the run; nil for a run outside links (most runs: a long
  // document has one run per paragraph at least).
  std::unique_ptr<TUrlTarget> Link;
  bool Linked() const { return Link && !Link->URL.empty(); }
  // Copies the URL and target of link; nil or an empty link unlinks.
  void SetLink(const TUrlTarget* link);
};

class TFontList : public TFreeList<TFontObj> {
 public:
  TFontList() = default;
  // Copies every run of the source.
  void CreateCopy(const TFontList& source);
  void UpdateFonts(const TSectionList& list);
  // The run in effect at Pos: the last run starting at or before it.
  TFontObj* RunAtPos(int pos, int& index) const;
  TMyFont* FontAtPos(int pos, int& overhang) const;
  // Characters from Pos to the start of the next run, or Leng - Pos.
  int CharsToNextRun(int pos, int leng) const;
};
