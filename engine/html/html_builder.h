// THtmlBuilder: turns the tokenizer's symbol stream into the document model
// (sections in the cells of a TSectionList, with font runs, anchors, a
// title and a base URL and target). One builder serves one parse and holds
// all of its state: the font stack, the style flags, the open link, the
// current cell and section.
//
// Inline images, client-side image maps and tables (rows, cells and
// captions, each cell built by the body loop into its own TCell) are built
// here.
//
// Nesting is bounded: lists, block quotes, tables and CENTER/DIV blocks
// nest at most MaxNesting deep (deeper ones are read as if their tags were absent)
// and the font stack holds at most MaxFonts fonts, so no document can run
// the builder out of stack.
#pragma once

#include <memory>
#include <bitset>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/markup/engine_events.h"
#include "engine/document/fonts.h"
#include "engine/markup/html_tokenizer.h"

class TSectionList;
class TAnchorMark;
class TCell;
class TSection;
class TSectionBase;
class TStringList;
class ThtmlForm;
class TListBoxFormControlObj;
class TTextAreaFormControlObj;

// Reads the text of a SCRIPT element (the tag itself already read) up to
// and including its end tag, "</SCRIPT>" in any case; the tokenizer's
// symbol stays as it was. "<" and "<!--" in it open neither tags nor
// comments. With Out the text is kept there, line ends as CR LF, up to
// MaxScriptLength bytes (the rest is read and dropped).
constexpr size_t MaxScriptLength = 1 << 20;
void ReadScriptText(THtmlTokenizer& tokenizer, std::string* out);
inline void SkipScriptText(THtmlTokenizer& tokenizer) { ReadScriptText(tokenizer, nullptr); }

class THtmlBuilder {
 public:
  static constexpr int MaxFonts = 25;
  static constexpr int MaxNesting = 100;
  // Form controls one document may hold: each is a native window.
  static constexpr int MaxFormControls = 1000;

  using SymbolSet = std::bitset<256>;

  // The builder reads from Tokenizer (already started) into Master; the
  // anchor names go to Anchors (may be nil).
  THtmlBuilder(THtmlTokenizer& tokenizer, TSectionList* master, TStringList* anchors);
  ~THtmlBuilder();
  THtmlBuilder(const THtmlBuilder&) = delete;
  THtmlBuilder& operator=(const THtmlBuilder&) = delete;

  // The whole document: the first symbol, then the body loop. The section
  // current at the end (or when an exception passes) joins the cell.
  void BuildDocument();
  // Plain text: one preformatted section per line, the text as it stands
  // (blanks kept, nothing read as markup or comment; 0x1A ends it).
  void BuildPlainText(const std::string& text);

  // Results.
  std::string Title;
  std::string BaseURL;
  std::string BaseTarget;

  TSoundType OnSoundRequest;
  TObject* Sender = nullptr;

  // Ends the current section (adds it to the current cell).
  void EndSection();
  // Completes the span grid of every table of the document, outer tables
  // before those in their cells as the layout meets them, and ends the
  // document with one notice for each kind of cut made while building it
  // (a table cut to its column limit, a text area's content to its bound).
  void CompleteTables();

 private:
  Symbol Sy() const { return tok_.Sy(); }
  // Reads the next symbol. The id of the symbol dealt with waits for its
  // place from then on, and the ids waiting are placed (PlaceIds) first.
  void Next();
  TAttributeList& Attrs() { return tok_.Attributes(); }
  bool InSet(const SymbolSet& set) const { return set.test(Sy().Code()); }

  // Body and running text.
  void DoBody(int level, const SymbolSet& terminators);
  void DoCommonSymbol(int level);
  void DoList(int level, Symbol list_symbol, const SymbolSet& terminators);
  // A list or block quote opened inside level; past the nesting cap the tag
  // is dropped.
  void DoNestedList(int level, Symbol list_symbol, const SymbolSet& terminators);
  void DoHorzLine();
  void DoDivision(int level, const SymbolSet& terminators);
  void DoPre(int level);
  void DoParagraph(int level);
  void DoHeading(int level);
  void DoAnchor(int level);
  void EndAnchor();
  // Whether a named anchor stands in the current section.
  bool SectionAnchored() const { return section_ && section_ == anchored_; }
  // A named place at the current section's end (A NAME, an element's id).
  void AddAnchor(const std::string& name);
  // Lists Name with Mark unless the anchor list holds the name already (a
  // name keeps the first place it was given); whether it was listed. A
  // sorted list that ignores a name given twice takes the names when the
  // build ends (ListAnchors): each put in its place at once would move the
  // names after it, a time in the square of the page's anchors.
  bool ListAnchor(const std::string& name, TAnchorMark* mark);
  void ListAnchors();
  // A table cut short goes with the sections of its cells: the anchors
  // listed since First in any cell but Kept (the cell the table stands in)
  // name no section from then on.
  void ForgetAnchorsSince(size_t first, const TCell* kept);
  // An element's id names the place where its content starts: the end of
  // the current section once the element's tag has been dealt with, or the
  // start of the next section when the tag ended the current one (a
  // heading, a paragraph, a list item, a table cell).
  void PlaceIds();
  // Places the id of the symbol just read at once (PRE, whose text is read
  // outside the symbols).
  void PlaceCurrentId();
  void DoFont(Symbol sym, bool in_pre);
  void DoBigSmall(Symbol sym);
  void DoBodyTag();
  void DoBase();
  void DoTitle();
  void DoBgSound();
  void SetStyle(unsigned flag, bool on);

  // Elements handed to specialised objects. DoTable reads the symbol after
  // the table itself; the others leave their last symbol current (the
  // caller reads on).
  // TABLE with its rows, cells and caption, up to and past its end tag;
  // past MaxNesting nested tables the tag is read as if absent.
  void DoTable(int level);
  // TABLE end, TD, TD end, TR, TR end, TH, TH end, CAPTION, CAPTION end:
  // where the body loop of a cell or caption stops.
  static const SymbolSet& TableSymbols();
  void PopFontsTo(size_t depth);
  // IMG: an inline image in the current section (one is started).
  void DoImage(int level);
  // MAP with its AREAs up to the MAP end, which stays current; a map that
  // is never closed is dropped.
  void DoMap();
  // INPUT, SELECT (with its options) and TEXTAREA (with its content): a
  // control of the current form (one without attributes is made when there
  // is none) at the end of the current section. Past MaxFormControls in a
  // document the tags are read past and nothing is made.
  void DoFormControl(int level);
  void DoForm();
  void ReadTextArea(TTextAreaFormControlObj* control);
  void ReadSelect(TListBoxFormControlObj* control);
  // SCRIPT: its text to the document's ScriptEvent (the host's Script), or
  // read and dropped when there is none.
  void DoScript();
  // Whether a symbol is running text (DoCommonSymbol's).
  static bool IsCommonSymbol(Symbol sym);
  static bool IsListEnd(Symbol sym);

  // Sections and fonts.
  // Makes s the current section, which then takes the ids waiting for one.
  void SetSection(TSection* s);
  void StartSection(int level, int align);
  TSection* EnsureSection(int level);
  bool PushFont();
  void PopFont();
  void ApplyFont();
  TMyFont& TopFont() { return *fonts_.back().Font; }
  // Whether the text being read stands in a heading (its font or one
  // pushed over it is on top).
  bool InHeading() const { return fonts_.back().InHeading; }
  const TUrlTarget* CurrentLink() const;

  THtmlTokenizer& tok_;
  TSectionList* master_;
  TStringList* anchors_;
  TCell* cell_;
  TSection* section_ = nullptr;
  struct TStackedFont {
    std::unique_ptr<TMyFont> Font;
    bool InHeading = false;  // pushed by a heading, or over a heading's font
  };
  std::vector<TStackedFont> fonts_;
  std::string current_id_;                // the id of the symbol being dealt with
  std::vector<std::string> pending_ids_;  // ids dealt with, not yet placed
  // The section the last anchor listed stands in: anchors are placed in
  // the current section only, and a section an anchor names is never
  // deleted while the build goes on (asking the anchor list instead would
  // cost a walk over every anchor of the page at each rule of a PRE).
  const TSection* anchored_ = nullptr;
  // The anchors listed, each with the cell that was current when it was
  // placed, for a table cut short (DoTable).
  struct TListedAnchor {
    TAnchorMark* Mark;
    const TCell* Cell;
  };
  std::vector<TListedAnchor> listed_;
  // The names waiting for the sorted list, with their marks, and their
  // names as the list compares them.
  std::vector<std::pair<std::string, TAnchorMark*>> unlisted_;
  std::unordered_set<std::string> unlisted_names_;
  TUrlTarget link_;
  bool anchor_open_ = false;
  bool anchor_pushed_ = false;
  bool text_area_cut_ = false;  // a text area's content was left out
  int default_align_ = 1;
  unsigned style_ = 0;
  int script_ = 0;
  int base_size_index_ = 3;
  int depth_ = 0;  // nested lists, blocks and tables
  ThtmlForm* form_ = nullptr;  // the current form (the document's)
};
