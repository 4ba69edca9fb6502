/*
 * Builds a document's section tree from the tokenizer's symbols by recursive descent: DoBody,
 * DoList, DoDivision, DoTable and DoPre each read symbols through Next and turn text and tags into
 * sections added to the current cell. The methods share several pieces of state. section_ is the
 * open section, owned here until EndSection hands it to cell_. cell_ is where finished sections go
 * and is switched to table cells and captions, then restored. A font stack's top is the current
 * font, alongside the style_ and script_ flags, a default alignment and the open link. Tag ids
 * wait in a queue until a section exists to hold them as anchors, and names bound for a sorted
 * anchor list are added in one pass at the end. BuildDocument and BuildPlainText are the entry
 * points, and both finish by handing over the last open section.
 */
#include "engine/html/html_builder.h"

#include <memory>
#include <optional>

#include "engine/document/anchor_mark.h"
#include "engine/document/block_sections.h"
#include "engine/base/engine_utils.h"
#include "engine/markup/html_tables.h"
#include "engine/document/image_map.h"
#include "engine/document/paragraph_section.h"
#include "engine/document/section_list.h"
#include "engine/forms/form_controls.h"
#include "engine/tables/html_table.h"
#include "platform/core/text.h"

namespace {

// Caps the length of Title; DoTitle drops any characters beyond it.
constexpr size_t kMaxTitle = 1000;
// Buffered preformatted text is handed to its section once it grows past this many characters, so
// the buffer stays short.
constexpr size_t kPreChunk = 200;

// Counts a nesting level for the life of one nested element.
class DepthGuard {
 public:
  // The destructor undoes the increment on both return and exception, which keeps depth_ right
  // when DoTable or DoList unwinds; the counter it refers to must outlive the guard.
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

// Preformatted text sets its tabs every 8 columns.
constexpr size_t kTabWidth = 8;

// Appends c to a line of preformatted text that already holds column
// characters: a tab becomes the blanks up to the next tab stop.
void AppendPreChar(std::string& text, size_t column, char c) {
  // Example: at column 10 a tab adds 8 - 2 = 6 blanks and reaches column 16; at column 8 it adds a
  // full 8, never zero.
  if (c == '\t')
    text.append(kTabWidth - column % kTabWidth, ' ');
  else
    text.push_back(c);
}

// Indexed by heading level clamped to 0..6 in DoHeading; level 0 takes 12 and is not made bold.
const int kHeadingSizes[7] = {12, 24, 18, 15, 12, 10, 8};
// Sizes in ascending order; DoBigSmall finds the top font's size here and steps one entry up or
// down.
const int kOrdinarySizes[7] = {8, 10, 12, 14, 18, 24, 36};

// The whole number a value is, or none.
std::optional<int> WholeNumber(const std::string& value) {
  // The text is parsed twice with different defaults: a real number gives the same value both
  // times ("7" gives 7 and 7), while text that does not parse gives each call its own default (0
  // and 1) and so yields none.
  const std::string t = Trim(value);
  const int n = StrToIntDef(t, 0);
  if (n != StrToIntDef(t, 1)) return std::nullopt;
  return n;
}

// An absent attribute and an empty one both give the empty string, so callers cannot tell them
// apart.
std::string AttrText(const TAttributeList& attrs, AttrCode code) {
  TAttribute* a = attrs.Find(code);
  return a ? a->Name : std::string();
}

}  // namespace

// cell_ starts at the master list. The base font takes the master's name and colour at nominal
// size 12 and stays at the bottom of the stack, because PopFont never removes the last entry.
THtmlBuilder::THtmlBuilder(THtmlTokenizer& tokenizer, TSectionList* master, TStringList* anchors)
    : tok_(tokenizer), master_(master), anchors_(anchors), cell_(master) {
  auto base = std::make_unique<TMyFont>();
  base->SetName(master->FontName);
  base->SetColor(master->FontColor | clPaletteFlag);
  SetNominalSize(*base, *master, 12);
  fonts_.push_back({std::move(base), false});
  // A section exists before any tag, so text ahead of BODY has a place to go; DoBodyTag may
  // discard this section.
  section_ = new TSection(master_, 0, 1, nullptr, TopFont(), 0);
}

// Only a section still open is deleted here; sections handed to a cell through EndSection belong
// to that cell.
THtmlBuilder::~THtmlBuilder() { delete section_; }

// ------------------------------------------------------------ sections

const TUrlTarget* THtmlBuilder::CurrentLink() const { return anchor_open_ ? &link_ : nullptr; }

// With no open section this does nothing, so callers end the section freely before adding other
// content.
void THtmlBuilder::EndSection() {
  if (!section_) return;
  TSection* s = section_;
  section_ = nullptr;
  cell_->Add(s);
}

// Each new section starts at script 0, and any queued ids are placed at its start.
void THtmlBuilder::SetSection(TSection* s) {
  section_ = s;
  script_ = 0;
  PlaceIds();
}

// The new section takes the current link, the top font and the style flags.
void THtmlBuilder::StartSection(int level, int align) {
  EndSection();
  SetSection(new TSection(master_, level, align, CurrentLink(), TopFont(), style_));
}

// The id of the tag just handled is queued and placed when the builder moves past that tag. A tag
// that opens a section therefore gets its id at that section's start, and with no section open the
// id waits in pending_ids_.
void THtmlBuilder::Next() {
  if (!current_id_.empty()) pending_ids_.push_back(std::move(current_id_));
  PlaceIds();
  tok_.NextSymbol();
  current_id_ = tok_.TagId();
}

// Ids stay queued while no section is open and are placed all at once when one opens.
void THtmlBuilder::PlaceIds() {
  if (!section_) return;
  for (const std::string& id : pending_ids_) AddAnchor(id);
  pending_ids_.clear();
}

// Places the current tag's id at once rather than at the next Next; DoPre uses this after flushing
// its text so the anchor falls at the tag's place.
void THtmlBuilder::PlaceCurrentId() {
  if (current_id_.empty()) return;
  pending_ids_.push_back(std::move(current_id_));
  current_id_.clear();
  PlaceIds();
}

// The mark records the section and its current text length as the offset. It goes into MapList
// even when its name is rejected, and only names that ListAnchor accepts are recorded in listed_
// together with their cell.
void THtmlBuilder::AddAnchor(const std::string& name) {
  if (!anchors_ || !section_) return;
  auto mark = std::make_unique<TAnchorMark>(section_, static_cast<int>(section_->Text().size()));
  TAnchorMark* placed = mark.get();
  master_->MapList.Add(mark.release());
  if (!ListAnchor(UpperCase(name), placed)) return;
  anchored_ = section_;
  listed_.push_back({placed, cell_});
}

// An unsorted list takes the name directly, and success means the list holds this mark at the
// returned index. A sorted list only queues the name, and the first of any duplicate names wins.
bool THtmlBuilder::ListAnchor(const std::string& name, TAnchorMark* mark) {
  if (!anchors_->Sorted()) {
    const int at = anchors_->AddObject(name, mark);
    return anchors_->Objects(at) == mark;
  }
  // The list compares names as they are, or without regard to case.
  std::string key = anchors_->CaseSensitive() ? name : AnsiLowerCase(name);
  if (anchors_->IndexOf(name) >= 0 || !unlisted_names_.insert(std::move(key)).second) return false;
  unlisted_.emplace_back(name, mark);
  return true;
}

// Turning Sorted off lets AddObject append without a search, and turning it back on sorts the list
// once, instead of running one insertion search per name.
void THtmlBuilder::ListAnchors() {
  if (unlisted_.empty()) return;
  // Appended in the order given, then sorted once.
  anchors_->SetSorted(false);
  try {
    for (const auto& [name, mark] : unlisted_) anchors_->AddObject(name, mark);
  } catch (...) {
    anchors_->SetSorted(true);
    throw;
  }
  anchors_->SetSorted(true);
  unlisted_.clear();
  unlisted_names_.clear();
}

// Marks listed from index first onward lose their section unless they lie in kept, whose sections
// stay in the document. listed_ itself is not shortened.
void THtmlBuilder::ForgetAnchorsSince(size_t first, const TCell* kept) {
  for (size_t i = first; i < listed_.size(); ++i)
    if (listed_[i].Cell != kept) listed_[i].Mark->Section = nullptr;
  anchored_ = nullptr;
}

// Opens a section at the default alignment when none is open, and returns the open section.
TSection* THtmlBuilder::EnsureSection(int level) {
  if (!section_) StartSection(level, default_align_);
  return section_;
}

// Fails when the stack already holds MaxFonts entries; callers record whether a push succeeded
// (pushed, anchor_pushed_) before popping. The copy inherits the current in-heading flag, and its
// change handler is cleared.
bool THtmlBuilder::PushFont() {
  if (static_cast<int>(fonts_.size()) >= MaxFonts) return false;
  auto f = std::make_unique<TMyFont>(TopFont());
  f->OnChange = nullptr;
  fonts_.push_back({std::move(f), InHeading()});
  return true;
}

// Never removes the base font.
void THtmlBuilder::PopFont() {
  if (fonts_.size() > 1) fonts_.pop_back();
}

// Tells the open section which font, style and script are now in effect.
void THtmlBuilder::ApplyFont() {
  if (section_) section_->ChangeFont(TopFont(), style_, script_);
}

// Example: with bold and italic set, SetStyle(fsBold, false) leaves only italic.
void THtmlBuilder::SetStyle(unsigned flag, bool on) {
  style_ = on ? (style_ | flag) : (style_ & ~flag);
  ApplyFont();
}

// ----------------------------------------------------------- documents

void THtmlBuilder::BuildDocument() {
  // Reading starts at the first symbol and runs the body loop until the end of the source.
  try {
    Next();
    DoBody(0, SymbolSet());
    // Ids after the last section name the document's end.
    if (!pending_ids_.empty()) EnsureSection(0);
  } catch (...) {
    EndSection();
    // What was built stays and is shown: its anchors are listed and its
    // tables completed too.
    try {
      // Errors raised while listing anchors or completing tables are swallowed, so the original
      // error is the one rethrown.
      ListAnchors();
    } catch (...) {
    }
    try {
      CompleteTables();
    } catch (...) {
    }
    throw;
  }
  // On normal completion the last section is handed over, then the anchors and tables are
  // finished.
  EndSection();
  ListAnchors();
  CompleteTables();
}

namespace {

// Completes the grids of the tables in cell and in their cells; true when
// one was cut.
bool CompleteTablesIn(const TCell& cell) {
  // Recurses into every cell of every row and into the caption, so nested tables are completed at
  // every depth.
  bool cut = false;
  for (const auto& section : cell) {
    auto* table = dynamic_cast<ThtmlTable*>(section.get());
    if (!table) continue;
    table->CompleteGrid();
    // |= rather than || keeps completing the remaining tables after a cut has been found.
    cut |= table->ColumnsCut;
    for (const auto& row : table->Rows)
      for (const auto& c : *row) cut |= CompleteTablesIn(*c->Cell);
    cut |= CompleteTablesIn(*table->CaptionCell->Cell);
  }
  return cut;
}

}  // namespace

// Each notice is added at most once, however many tables were cut.
void THtmlBuilder::CompleteTables() {
  if (CompleteTablesIn(*master_)) master_->AddNotice(ThtmlTable::ColumnsCutNotice);
  if (text_area_cut_) master_->AddNotice(TTextAreaFormControlObj::ContentCutNotice);
}

// Drops the open section, such as the constructor's, and turns the whole text into preformatted
// lines of 10-point fixed-pitch text, one section per line.
void THtmlBuilder::BuildPlainText(const std::string& text) {
  delete section_;
  section_ = nullptr;
  bool pushed = PushFont();
  if (pushed) {
    TopFont().SetName(master_->PreFontName);
    SetNominalSize(TopFont(), *master_, 10);
    TopFont().FixedPitch = true;
  }
  // Each line opens at level 0 and alignment 1, with no link and no style.
  auto new_line = [this] { section_ = new TPreFormated(master_, 0, 1, nullptr, TopFont(), 0); };
  new_line();
  std::string piece;
  auto flush = [&] {
    if (!piece.empty()) section_->AddText(piece);
    piece.clear();
  };
  size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    // The tokenizer's end character stops the text early.
    if (c == THtmlTokenizer::EofChar) break;
    if (c == '\r' || c == '\n') {
      // CR LF, LF CR, a lone CR and a lone LF each end one line.
      if (i + 1 < n && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
      flush();
      EndSection();
      new_line();
      continue;
    }
    // The column counts both the text already in the section and the buffered piece, so tabs still
    // line up after a flush.
    AppendPreChar(piece, section_->Text().size() + piece.size(), c);
    if (piece.size() > kPreChunk) flush();
  }
  flush();
  EndSection();
  if (pushed) PopFont();
}

// ----------------------------------------------------------- body loop

bool THtmlBuilder::IsListEnd(Symbol sym) {
  return sym == TagCode::OLEnd || sym == TagCode::ULEnd || sym == TagCode::DirEnd ||
         sym == TagCode::MenuEnd || sym == TagCode::DLEnd || sym == TagCode::BlockQuoteEnd;
}

// Symbols listed here are handled the same way by DoCommonSymbol in a body, list, division or
// cell. Text is included, and every other token kind is excluded.
bool THtmlBuilder::IsCommonSymbol(Symbol sym) {
  if (sym == TokenKind::Text) return true;
  if (sym.IsTokenKind()) return false;
  switch (sym.Tag()) {
    case TagCode::P: case TagCode::PEnd: case TagCode::B: case TagCode::BEnd:
    case TagCode::I: case TagCode::IEnd: case TagCode::BR: case TagCode::H: case TagCode::HEnd:
    case TagCode::Em: case TagCode::EmEnd: case TagCode::Strong: case TagCode::StrongEnd:
    case TagCode::U: case TagCode::UEnd: case TagCode::Cite: case TagCode::CiteEnd:
    case TagCode::Var: case TagCode::VarEnd: case TagCode::TT: case TagCode::TTEnd:
    case TagCode::Code: case TagCode::CodeEnd: case TagCode::Kbd: case TagCode::KbdEnd:
    case TagCode::Samp: case TagCode::SampEnd: case TagCode::Address: case TagCode::AddressEnd:
    case TagCode::Pre: case TagCode::Img: case TagCode::A: case TagCode::AEnd:
    case TagCode::Table: case TagCode::Input: case TagCode::Form: case TagCode::FormEnd:
    case TagCode::TextArea: case TagCode::TextAreaEnd: case TagCode::Select:
    case TagCode::Font: case TagCode::FontEnd: case TagCode::BaseFont:
    case TagCode::Sub: case TagCode::SubEnd: case TagCode::Sup: case TagCode::SupEnd:
    case TagCode::Big: case TagCode::BigEnd: case TagCode::Small: case TagCode::SmallEnd:
    case TagCode::Map: case TagCode::Page: case TagCode::Script:
    case TagCode::S: case TagCode::SEnd: case TagCode::Strike: case TagCode::StrikeEnd:
      return true;
    default:
      return false;
  }
}

// Returns at end of source, after consuming a BODY end tag, or at a terminator, which is left
// unread for the caller. Terminators are tested before common symbols, and unknown tags are
// skipped.
void THtmlBuilder::DoBody(int level, const SymbolSet& terminators) {
  for (;;) {
    Symbol sy = Sy();
    if (sy == TokenKind::EndOfSource) return;
    if (sy == TagCode::BodyEnd) {
      Next();
      return;
    }
    if (InSet(terminators)) return;
    if (IsCommonSymbol(sy)) {
      DoCommonSymbol(level);
      continue;
    }
    if (sy.IsTokenKind()) {
      Next();
      continue;
    }
    switch (sy.Tag()) {
      case TagCode::Title: DoTitle(); break;
      case TagCode::Body: DoBodyTag(); break;
      case TagCode::HR: DoHorzLine(); break;
      case TagCode::Base: DoBase(); break;
      case TagCode::OL: case TagCode::UL: case TagCode::Dir: case TagCode::Menu:
      case TagCode::DL: case TagCode::BlockQuote:
        DoNestedList(level, sy, terminators);
        break;
      case TagCode::Center: case TagCode::Div:
        DoDivision(level, terminators);
        break;
      case TagCode::BgSound: DoBgSound(); break;
      default: Next(); break;
    }
  }
}

// Beyond MaxNesting the tag is skipped and its contents are read by the enclosing loop.
void THtmlBuilder::DoDivision(int level, const SymbolSet& terminators) {
  if (depth_ >= MaxNesting) {
    Next();
    return;
  }
  DepthGuard guard(depth_);
  EndSection();
  int saved = default_align_;
  // CENTER means alignment 2, and a DIV changes the alignment only when BlockAlign gives a nonzero
  // value for its ALIGN.
  if (Sy() == TagCode::Center) {
    default_align_ = 2;
  } else {
    int a = BlockAlign(AttrText(Attrs(), AttrCode::Align));
    if (a != 0) default_align_ = a;
  }
  Next();
  StartSection(level, default_align_);
  SymbolSet inner = terminators;
  inner.set(Symbol(TagCode::CenterEnd).Code());
  inner.set(Symbol(TagCode::DivEnd).Code());
  DoBody(level, inner);
  EndSection();
  default_align_ = saved;
  // The section after the block opens at the restored alignment, so following text does not keep
  // the block's alignment.
  StartSection(level, default_align_);
  // Either end tag closes either block.
  if (Sy() == TagCode::CenterEnd || Sy() == TagCode::DivEnd) Next();
}

// Handlers that return read their own following symbols; every other case falls through to the
// final Next.
void THtmlBuilder::DoCommonSymbol(int level) {
  Symbol sy = Sy();
  if (sy == TokenKind::Text) {
    // Text goes into the open section, or into a new one at this level.
    EnsureSection(level)->AddText(tok_.SymText());
    Next();
    return;
  }
  switch (sy.Tag()) {
    case TagCode::P: case TagCode::PEnd: DoParagraph(level); return;
    case TagCode::B: case TagCode::Strong: SetStyle(fsBold, true); break;
    case TagCode::BEnd: case TagCode::StrongEnd: SetStyle(fsBold, false); break;
    case TagCode::I: case TagCode::Em: case TagCode::Cite: case TagCode::Var:
      SetStyle(fsItalic, true);
      break;
    case TagCode::IEnd: case TagCode::EmEnd: case TagCode::CiteEnd: case TagCode::VarEnd:
      SetStyle(fsItalic, false);
      break;
    case TagCode::U: SetStyle(fsUnderline, true); break;
    case TagCode::UEnd: SetStyle(fsUnderline, false); break;
    case TagCode::S: case TagCode::Strike: SetStyle(fsStrikeOut, true); break;
    case TagCode::SEnd: case TagCode::StrikeEnd: SetStyle(fsStrikeOut, false); break;
    // Script 1 is subscript and 2 superscript, and either end tag resets it to 0; nesting is not
    // tracked.
    case TagCode::Sub: script_ = 1; ApplyFont(); break;
    case TagCode::Sup: script_ = 2; ApplyFont(); break;
    case TagCode::SubEnd: case TagCode::SupEnd: script_ = 0; ApplyFont(); break;
    case TagCode::BR: {
      // The line after the break opens at the alignment that EnsureText returns for the open
      // section, or at the default when none is open, and takes CLEAR handling from the BR's
      // attributes.
      int align = section_ ? section_->EnsureText() : default_align_;
      EndSection();
      StartSection(level, align);
      section_->SetClear(Attrs());
      break;
    }
    case TagCode::H: DoHeading(level); return;
    case TagCode::HEnd:
      // Acts only when a font sits above the base; it closes the heading with a heading space and
      // pops the top font.
      if (fonts_.size() > 1) {
        EndSection();
        cell_->Add(new THeadingSpace(master_, tok_.HeadingLevel()));
        PopFont();
      }
      break;
    case TagCode::TT: case TagCode::Code: case TagCode::Kbd: case TagCode::Samp:
      if (PushFont()) {
        // Fixed pitch at the size PRE takes; in a heading, at the
        // heading's size.
        TopFont().SetName(master_->PreFontName);
        if (!InHeading()) SetNominalSize(TopFont(), *master_, 10);
        TopFont().FixedPitch = true;
        ApplyFont();
      }
      break;
    case TagCode::TTEnd: case TagCode::CodeEnd: case TagCode::KbdEnd: case TagCode::SampEnd:
    // These end tags pop whatever font is on top, so they pair with start tags by stack position
    // only.
    case TagCode::FontEnd: case TagCode::BigEnd: case TagCode::SmallEnd:
      PopFont();
      ApplyFont();
      break;
    case TagCode::Address:
      EndSection();
      // The block after ADDRESS is italic only when the push succeeds.
      if (PushFont()) TopFont().SetStyle(TopFont().Style() | fsItalic);
      StartSection(level, default_align_);
      break;
    case TagCode::AddressEnd:
      EndSection();
      PopFont();
      break;
    case TagCode::Pre: DoPre(level); return;
    case TagCode::Img: DoImage(level); break;
    case TagCode::A: DoAnchor(level); break;
    case TagCode::AEnd: EndAnchor(); break;
    case TagCode::Table: DoTable(level); return;
    case TagCode::Input: case TagCode::Select: case TagCode::TextArea: DoFormControl(level); break;
    case TagCode::Form: case TagCode::FormEnd: DoForm(); break;
    // Consumed here and otherwise ignored.
    case TagCode::TextAreaEnd: break;
    case TagCode::Font: case TagCode::BaseFont: DoFont(sy, false); break;
    case TagCode::Big: case TagCode::Small: DoBigSmall(sy); break;
    case TagCode::Map: DoMap(); break;
    case TagCode::Page:
      EndSection();
      // A page break is its own entry in the cell.
      cell_->Add(new TPage(master_));
      break;
    case TagCode::Script: DoScript(); break;
    default: break;
  }
  Next();
}

// A run of P and P-end tags collapses into one paragraph space and one new section. The last P's
// ALIGN decides the alignment, and a P end tag resets it to the default. No space is added while
// the tokenizer's EmptyItem flag is set.
void THtmlBuilder::DoParagraph(int level) {
  EndSection();
  if (!tok_.EmptyItem) cell_->Add(new TParagraphSpace(master_));
  int align = default_align_;
  while (Sy() == TagCode::P || Sy() == TagCode::PEnd) {
    align = Sy() == TagCode::P ? ParagraphAlign(AttrText(Attrs(), AttrCode::Align), default_align_)
                               : default_align_;
    tok_.SkipBlanks();
    // Setting the flag makes a later P with nothing between add no second space.
    tok_.EmptyItem = true;
    Next();
  }
  StartSection(level, align);
}

// When the font stack is full the tag is skipped outright, with no space and no font change, and
// the push below cannot fail because the stack was checked first. The heading font is flagged so
// that TT or CODE inside it keeps the heading's size.
void THtmlBuilder::DoHeading(int level) {
  if (static_cast<int>(fonts_.size()) < MaxFonts) {
    EndSection();
    int n = IntClamp(tok_.HeadingLevel(), 0, 6);
    PushFont();
    fonts_.back().InHeading = true;
    SetNominalSize(TopFont(), *master_, kHeadingSizes[n]);
    if (n > 0) TopFont().SetStyle(TopFont().Style() | fsBold);
    cell_->Add(new THeadingSpace(master_, n));
    StartSection(level, ParagraphAlign(AttrText(Attrs(), AttrCode::Align), default_align_));
  }
  Next();
}

// An HREF first ends any open link, and an empty HREF opens none. A NAME places an anchor at the
// current point, opening a section if needed. A tag may carry both.
void THtmlBuilder::DoAnchor(int level) {
  // The attribute list is the tag's own until the next tag is read.
  for (const auto& a : Attrs()) {
    if (a->Which == AttrCode::Href) {
      EndAnchor();
      if (a->Name.empty()) continue;
      link_.Clear();
      link_.URL = a->Name;
      link_.Target = AttrText(Attrs(), AttrCode::Target);
      anchor_open_ = true;
      // anchor_pushed_ lets EndAnchor pop only a font that this anchor actually pushed.
      anchor_pushed_ = PushFont();
      if (anchor_pushed_) {
        TopFont().SetStyle(TopFont().Style() | fsUnderline);
        TopFont().SetColor(master_->HotSpotColor | clPaletteFlag);
      }
      // From this point the open section uses the link's font and target.
      if (section_) section_->ChangeLink(TopFont(), style_, script_, &link_);
    } else if (a->Which == AttrCode::Name) {
      EnsureSection(level);
      AddAnchor(a->Name);
    }
  }
}

// ChangeLink clears the link on the open section even when no link was open.
void THtmlBuilder::EndAnchor() {
  if (anchor_open_) {
    link_.Clear();
    anchor_open_ = false;
    if (anchor_pushed_) PopFont();
    anchor_pushed_ = false;
  }
  if (section_) section_->ChangeLink(TopFont(), style_, script_, nullptr);
}

// The attributes are scanned first. A SIZE is read relative to base_size_index_, and on BASEFONT
// it also updates that index. BASEFONT changes the font only while the document is still empty: at
// the top cell, with nothing added and no text in the open section. A FONT tag pushes a font, and
// in_pre chooses the PRE size table.
void THtmlBuilder::DoFont(Symbol sym, bool in_pre) {
  bool is_base = sym == TagCode::BaseFont;
  bool size_changed = false, color_changed = false;
  int size_index = base_size_index_;
  TColor color = 0;
  std::string face;
  for (const auto& a : Attrs()) {
    switch (a->Which) {
      case AttrCode::Size:
        size_index = HtmlFontSizeIndex(a->Name, a->Value, base_size_index_);
        if (is_base) base_size_index_ = size_index;
        size_changed = true;
        break;
      case AttrCode::Color:
        if (!is_base) {
          uint32_t c;
          // A COLOR whose text does not parse is ignored.
          if (ColorFromText(a->Name, c)) {
            color = static_cast<TColor>(c);
            color_changed = true;
          }
        }
        break;
      case AttrCode::Face:
        // An empty result leaves the font's name unchanged.
        if (!is_base) face = FirstInstalledFace(a->Name);
        break;
      default:
        break;
    }
  }
  if (is_base) {
    bool empty_document = cell_ == master_ && master_->Count() == 0 &&
                          (!section_ || section_->Text().empty());
    if (!empty_document) return;
  }
  // With the stack full, the tag changes nothing.
  if (!PushFont()) return;
  TMyFont& f = TopFont();
  if (color_changed) f.SetColor(color | clPaletteFlag);
  if (size_changed)
    SetNominalSize(f, *master_, in_pre ? PreFontSizeForIndex(size_index) : FontSizeForIndex(size_index));
  if (!face.empty()) f.SetName(face);
  ApplyFont();
}

// index is the 1-based position of the top font's size in kOrdinarySizes, or 0 when no entry
// matches. Example: size 12 gives index 3, so BIG sets kOrdinarySizes[3] = 14 and SMALL sets
// kOrdinarySizes[1] = 10. At 36 BIG keeps the size, and at 8 SMALL keeps it. A font is pushed in
// every case except a full stack, so the end tag has something to pop.
void THtmlBuilder::DoBigSmall(Symbol sym) {
  int index = 0;
  for (int i = 0; i < 7; ++i)
    if (kOrdinarySizes[i] == TopFont().NominalSize) index = i + 1;
  if (!PushFont()) return;
  if (index > 0) {
    if (sym == TagCode::Big && index < 7)
      SetNominalSize(TopFont(), *master_, kOrdinarySizes[index]);
    else if (sym == TagCode::Small && index > 1)
      SetNominalSize(TopFont(), *master_, kOrdinarySizes[index - 2]);
  }
  ApplyFont();
}

void THtmlBuilder::DoBodyTag() {
  // Only a BODY tag read at the top cell while nothing has been added applies its attributes; any
  // other BODY is skipped.
  if (cell_ == master_ && master_->Count() == 0) {
    // The section opened before BODY is dropped, unless text went into it
    // (text before BODY is shown, not lost) or an anchor names it.
    if (section_ && (!section_->Text().empty() || SectionAnchored())) {
      EndSection();
    } else {
      delete section_;
      section_ = nullptr;
    }
    for (const auto& a : Attrs()) {
      uint32_t c;
      switch (a->Which) {
        case AttrCode::Text:
          if (ColorFromText(a->Name, c)) {
            // TEXT sets the colour of the current font and also the master's default font colour.
            TopFont().SetColor(static_cast<TColor>(c) | clPaletteFlag);
            master_->FontColor = static_cast<TColor>(c) | clPaletteFlag;
          }
          break;
        case AttrCode::Link:
          if (ColorFromText(a->Name, c)) master_->HotSpotColor = static_cast<TColor>(c) | clPaletteFlag;
          break;
        case AttrCode::BgColor:
          if (ColorFromText(a->Name, c)) master_->SetBackground(static_cast<TColor>(c) | clPaletteFlag);
          break;
        case AttrCode::Background:
          master_->SetBackgroundBitmap(a->Name);
          break;
        default:
          break;
      }
    }
    // A fresh level-0 section opens at the default alignment to receive the body.
    SetSection(new TSection(master_, 0, default_align_, nullptr, TopFont(), style_));
  }
  Next();
}

void THtmlBuilder::DoBase() {
  // When an attribute repeats, the last one wins.
  for (const auto& a : Attrs()) {
    if (a->Which == AttrCode::Href) BaseURL = a->Name;
    if (a->Which == AttrCode::Target) BaseTarget = a->Name;
  }
  Next();
}

// Consecutive text symbols are joined; the first non-text symbol ends the title and is left
// unread. Example: with 990 characters already held and 30 arriving, only 10 are kept.
void THtmlBuilder::DoTitle() {
  Next();
  while (Sy() == TokenKind::Text) {
    if (Title.size() < kMaxTitle) Title += tok_.SymText().substr(0, kMaxTitle - Title.size());
    Next();
  }
}

void THtmlBuilder::DoBgSound() {
  TAttribute* src = Attrs().Find(AttrCode::Src);
  // The callback runs only when it is set and SRC is present. LOOP defaults to 1 when absent.
  if (OnSoundRequest && src) {
    TAttribute* loop = Attrs().Find(AttrCode::Loop);
    OnSoundRequest(Sender, src->Name, loop ? loop->Value : 1, false);
  }
  Next();
}

// ---------------------------------------------------------------- lists

void THtmlBuilder::DoHorzLine() {
  // A rule ends the open section and stands on its own, built from the tag's attributes.
  EndSection();
  cell_->Add(new THorzLine(master_, Attrs()));
  Next();
}

// Past MaxNesting the list tag is skipped and its items are read by the enclosing loop. Any kind
// of list end tag is consumed after the list.
void THtmlBuilder::DoNestedList(int level, Symbol list_symbol, const SymbolSet& terminators) {
  if (depth_ >= MaxNesting) {
    Next();
    return;
  }
  EndSection();
  DoList(level + 1, list_symbol, terminators);
  if (IsListEnd(Sy())) Next();
}

// The list's items are read one level deeper than its caller. On OL, a negative START is ignored
// and TYPE contributes its first character; on UL, PLAIN marks every item. A list that ends right
// after its opening tag returns at once, leaving the end tag for DoNestedList.
void THtmlBuilder::DoList(int level, Symbol list_symbol, const SymbolSet& terminators) {
  DepthGuard guard(depth_);
  int number = 1;
  char type = '1';
  bool plain = false;
  if (list_symbol == TagCode::OL) {
    if (TAttribute* a = Attrs().Find(AttrCode::Start); a && a->Value >= 0) number = a->Value;
    if (TAttribute* a = Attrs().Find(AttrCode::Type); a && !a->Name.empty()) type = a->Name[0];
  } else if (list_symbol == TagCode::UL) {
    plain = Attrs().Find(AttrCode::Plain) != nullptr;
  }
  EndSection();
  Next();
  if (IsListEnd(Sy())) return;
  // Divisions inside the list also stop at any list end and at end of source, so the list loop
  // sees those symbols.
  SymbolSet block_terms = terminators;
  for (TagCode t : {TagCode::OLEnd, TagCode::ULEnd, TagCode::DirEnd, TagCode::MenuEnd,
                    TagCode::DLEnd, TagCode::BlockQuoteEnd})
    block_terms.set(Symbol(t).Code());
  block_terms.set(Symbol(TokenKind::EndOfSource).Code());
  // The level of the item being read: a term (DT) stands one level out,
  // and every line of it (after a BR, a P) stays there.
  int item_level = level;
  for (;;) {
    Symbol sy = Sy();
    if (sy == TokenKind::EndOfSource || IsListEnd(sy)) break;
    // An item that starts with a table keeps a line of its own for its
    // bullet or number.
    if (sy == TagCode::Table && section_) section_->EnsureText();
    // Unlike DoBody, common symbols are handled before terminators are tested.
    if (IsCommonSymbol(sy)) {
      DoCommonSymbol(item_level);
      continue;
    }
    if (InSet(terminators)) break;
    if (sy.IsTokenKind()) {
      Next();
      continue;
    }
    switch (sy.Tag()) {
      case TagCode::HR: DoHorzLine(); break;
      case TagCode::OL: case TagCode::UL: case TagCode::Dir: case TagCode::Menu:
      case TagCode::DL: case TagCode::BlockQuote:
        // DoNestedList adds one to level for the inner list.
        DoNestedList(level, sy, terminators);
        break;
      case TagCode::LI: {
        EndSection();
        // Each LI returns to the list's level, undoing any DT offset.
        item_level = level;
        TUListItem* item;
        if (list_symbol == TagCode::OL) {
          // VALUE numbers this item; the items after it count on from it.
          if (TAttribute* a = Attrs().Find(AttrCode::Value))
            if (std::optional<int> n = WholeNumber(a->Name)) number = *n;
          item = new TOListItem(master_, level, CurrentLink(), TopFont(), style_, type, number);
          // Counting stops at INT32_MAX instead of overflowing, so later items repeat that number.
          if (number < INT32_MAX) ++number;
        } else {
          item = new TUListItem(master_, level, CurrentLink(), TopFont(), style_);
          item->Plain = plain;
        }
        SetSection(item);
        tok_.SkipBlanks();
        Next();
        // A P right after LI is consumed so that the item's text does not begin with a paragraph
        // space.
        if (Sy() == TagCode::P) Next();
        break;
      }
      case TagCode::DD: case TagCode::DT:
        EndSection();
        item_level = sy == TagCode::DD ? level : level - 1;
        SetSection(new TDListItem(master_, item_level, CurrentLink(), TopFont(), style_));
        Next();
        break;
      case TagCode::Center: case TagCode::Div:
        DoDivision(level, block_terms);
        break;
      default:
        Next();
        break;
    }
  }
  EndSection();
}

// ------------------------------------------------------------------ PRE

void THtmlBuilder::DoPre(int level) {
  EndSection();
  bool pushed = PushFont();
  if (pushed) {
    TopFont().SetName(master_->PreFontName);
    SetNominalSize(TopFont(), *master_, 10);
    TopFont().FixedPitch = true;
  }
  auto new_line = [&] { SetSection(new TPreFormated(master_, level, 1, CurrentLink(), TopFont(), style_)); };
  new_line();
  tok_.Preformatted = true;
  std::string text;
  auto flush = [&] {
    if (!text.empty() && section_) section_->AddText(text);
    text.clear();
  };
  auto end_line = [&] {
    flush();
    EndSection();
    new_line();
  };
  try {
    bool done = false;
    while (!done) {
      char c = tok_.Ch();
      if (c == THtmlTokenizer::EofChar) break;
      if (c == '\r') {
        end_line();
        tok_.NextCh();
        continue;
      }
      // The entity is read as a symbol and its text appended as it stands.
      if (c == '&') {
        tok_.NextSymbol();
        text += tok_.SymText();
        continue;
      }
      if (c != '<') {
        AppendPreChar(text, (section_ ? section_->Text().size() : 0) + text.size(), c);
        if (text.size() > kPreChunk) flush();
        tok_.NextCh();
        continue;
      }
      // Reads the tag and queues the previous tag's id. Cases below do not call Next, so character
      // reading resumes right after the tag.
      Next();
      if (!tok_.TagId().empty()) {
        // The line's text so far goes first, so that the id names its place.
        flush();
        PlaceCurrentId();
      }
      Symbol sy = Sy();
      if (sy == TokenKind::Text) {  // a "<" that opens no tag
        text += tok_.SymText();
        continue;
      }
      if (sy == TokenKind::EndOfSource) break;
      // Other token kinds are ignored.
      if (sy.IsTokenKind()) continue;
      switch (sy.Tag()) {
        case TagCode::P: case TagCode::BR:
          end_line();
          // A CR right after P or BR is skipped, so the break does not also yield an empty line.
          if (tok_.Ch() == '\r') tok_.NextCh();
          break;
        case TagCode::B: case TagCode::Strong: flush(); SetStyle(fsBold, true); break;
        case TagCode::BEnd: case TagCode::StrongEnd: flush(); SetStyle(fsBold, false); break;
        case TagCode::I: case TagCode::Em: case TagCode::Cite: case TagCode::Var:
          flush();
          SetStyle(fsItalic, true);
          break;
        case TagCode::IEnd: case TagCode::EmEnd: case TagCode::CiteEnd: case TagCode::VarEnd:
          flush();
          SetStyle(fsItalic, false);
          break;
        case TagCode::U: flush(); SetStyle(fsUnderline, true); break;
        case TagCode::UEnd: flush(); SetStyle(fsUnderline, false); break;
        case TagCode::S: case TagCode::Strike: flush(); SetStyle(fsStrikeOut, true); break;
        case TagCode::SEnd: case TagCode::StrikeEnd: flush(); SetStyle(fsStrikeOut, false); break;
        case TagCode::A: flush(); DoAnchor(level); break;
        case TagCode::AEnd: flush(); EndAnchor(); break;
        case TagCode::Img: flush(); DoImage(level); break;
        case TagCode::Input: case TagCode::Select: case TagCode::TextArea:
          flush();
          DoFormControl(level);
          break;
        case TagCode::Form: case TagCode::FormEnd: DoForm(); break;
        case TagCode::Map: DoMap(); break;
        case TagCode::Script: DoScript(); break;
        case TagCode::Font: case TagCode::BaseFont: flush(); DoFont(sy, true); break;
        case TagCode::FontEnd: flush(); PopFont(); ApplyFont(); break;
        case TagCode::Page:
          flush();
          EndSection();
          cell_->Add(new TPage(master_));
          new_line();
          break;
        case TagCode::HR:
          // A rule stands between lines. The line end before it ended the
          // line: the empty line it began is no line of its own.
          flush();
          if (section_ && section_->Text().empty() && !SectionAnchored()) {
            delete section_;
            section_ = nullptr;
          }
          EndSection();
          cell_->Add(new THorzLine(master_, Attrs()));
          new_line();
          break;
        // A cell end tag also ends PRE, so an unclosed PRE stops at its cell's end.
        case TagCode::PreEnd: case TagCode::TDEnd: case TagCode::THEnd:
          done = true;
          break;
        default:
          break;
      }
    }
  } catch (...) {
    flush();
    tok_.Preformatted = false;
    throw;
  }
  flush();
  EndSection();
  tok_.Preformatted = false;
  if (pushed) PopFont();
  // Moves past the symbol that ended PRE.
  Next();
}

// ------------------------------------------------------ images and maps

void THtmlBuilder::DoImage(int level) { EnsureSection(level)->AddImage(Attrs(), cell_); }

// The map's name is stored upper-cased, and AREA tags are collected until the MAP end, which stays
// current for the caller's Next. At end of source the unfinished map is discarded with its
// unique_ptr.
void THtmlBuilder::DoMap() {
  auto item = std::make_unique<TMapItem>();
  item->MapId = UpperCase(AttrText(Attrs(), AttrCode::Name));
  for (;;) {
    Next();
    if (Sy() == TokenKind::EndOfSource) return;
    if (Sy() == TagCode::Area) {
      item->AddArea(Attrs());
    } else if (Sy() == TagCode::MapEnd) {
      master_->MapList.Add(item.release());
      return;
    }
  }
}

// --------------------------------------------------------------- tables

const THtmlBuilder::SymbolSet& THtmlBuilder::TableSymbols() {
  // Built once, on the first call.
  static const SymbolSet set = [] {
    SymbolSet s;
    for (TagCode t : {TagCode::TableEnd, TagCode::TD, TagCode::TDEnd, TagCode::TR, TagCode::TREnd,
                      TagCode::TH, TagCode::THEnd, TagCode::Caption, TagCode::CaptionEnd})
      s.set(Symbol(t).Code());
    return s;
  }();
  return set;
}

// Drops the fonts pushed since the stack held depth entries, never the base font.
void THtmlBuilder::PopFontsTo(size_t depth) {
  while (fonts_.size() > depth && fonts_.size() > 1) fonts_.pop_back();
}

// Each TD or TH first restores the anchor, font and style state the table began with and ends the
// previous cell. cell_ points into the open cell so its content lands there. A TD without a TR
// opens a row implicitly. The table joins the outer cell only on normal completion.
void THtmlBuilder::DoTable(int level) {
  if (depth_ >= MaxNesting) {  // too deep: the tag is read as if absent
    Next();
    return;
  }
  DepthGuard guard(depth_);
  EndAnchor();
  const size_t font_depth = fonts_.size();
  TCell* const outer = cell_;
  const int saved_align = default_align_;
  const unsigned saved_style = style_;
  EndSection();
  // The table records the outer cell and the alignment in effect at its start.
  auto table = std::make_unique<ThtmlTable>(master_, level, outer, default_align_, Attrs());
  std::unique_ptr<TCellList> row;
  std::unique_ptr<TCellObj> cell;  // the open cell; its TCell is cell_ while open
  int row_align = 0, row_valign = 1;
  // Anchors listed from this index on belong to this table's content.
  const size_t first_listed = listed_.size();

  // Ending a cell puts its last section into it and the cell into the row.
  auto end_cell = [&] {
    if (!cell) return;
    EndSection();
    cell_ = outer;
    if (row) row->Add(cell.release());
    cell.reset();
  };
  auto close_row = [&] {
    end_cell();
    if (row) table->AddRow(row.release());
  };
  auto back_to_table_state = [&] {
    EndAnchor();
    PopFontsTo(font_depth);
    style_ = saved_style;
    end_cell();
  };
  try {
    Next();
    for (;;) {
      Symbol sy = Sy();
      if (sy == TokenKind::EndOfSource || sy == TagCode::TableEnd) break;
      if (!sy.IsTokenKind() && (sy == TagCode::TD || sy == TagCode::TH)) {
        back_to_table_state();
        if (!row) {
          row = std::make_unique<TCellList>();
          row_align = 0;
          row_valign = 1;
        }
        bool heading = sy == TagCode::TH;
        // Alignment is chosen in order: the cell's own ALIGN, then the row's, then 2 for TH or 1
        // for TD. Example: a TH with no ALIGN in a row with none gets 2.
        default_align_ = row_align != 0 ? row_align : (heading ? 2 : 1);
        // TH text is bold; TD text is explicitly not bold, even inside bold surrounding text.
        style_ = heading ? (style_ | fsBold) : (style_ & ~fsBold);
        int own = BlockAlign(AttrText(Attrs(), AttrCode::Align));
        if (own != 0) default_align_ = own;
        int valign = VerticalAlign(AttrText(Attrs(), AttrCode::VAlign), row_valign);
        cell = std::make_unique<TCellObj>(master_, Attrs(), valign);
        cell_ = cell->Cell.get();
        // The flag is set before the cell's first symbol is read, so text
        // at the cell's start counts as content for a later P.
        tok_.SkipBlanks();
        tok_.EmptyItem = true;
        Next();
        // The cell's content is read until the next table symbol.
        DoBody(0, TableSymbols());
      } else if (sy == TagCode::TDEnd || sy == TagCode::THEnd) {
        end_cell();
        Next();
      } else if (sy == TagCode::TR) {
        EndAnchor();
        close_row();
        // A TR closes the open cell and row before starting its own.
        row = std::make_unique<TCellList>(Attrs());
        row_align = BlockAlign(AttrText(Attrs(), AttrCode::Align));
        row_valign = VerticalAlign(AttrText(Attrs(), AttrCode::VAlign), 1);
        Next();
      } else if (sy == TagCode::TREnd) {
        EndAnchor();
        close_row();
        Next();
      } else if (sy == TagCode::Caption) {
        back_to_table_state();
        // The caption goes on top unless its ALIGN is "bottom", compared without regard to case.
        table->CaptionOnTop = !SameText(AttrText(Attrs(), AttrCode::Align), "bottom");
        cell_ = table->CaptionCell->Cell.get();
        default_align_ = 2;
        Next();
        DoBody(0, TableSymbols());
        EndSection();
        cell_ = outer;
        if (Sy() == TagCode::CaptionEnd) Next();
      } else if (!cell && !TableSymbols().test(sy.Code())) {
        // Text between the table's tags and outside any cell goes into the
        // enclosing cell, so it stands before the table.
        DoBody(0, TableSymbols());
        EndSection();
      } else {
        // Any other table symbol is skipped.
        Next();
      }
    }
    // At the table's end, any open link is ended and the fonts pushed inside the table are dropped
    // before the last row closes.
    EndAnchor();
    PopFontsTo(font_depth);
    close_row();
  } catch (...) {
    EndSection();
    // The unfinished table is dropped, and with it what its cells hold.
    ForgetAnchorsSince(first_listed, outer);
    cell_ = outer;
    style_ = saved_style;
    // The builder's cell, style and alignment return to their state before the table.
    default_align_ = saved_align;
    throw;
  }
  cell_ = outer;
  // Ownership of the finished table passes to the outer cell.
  outer->Add(table.release());
  style_ = saved_style;
  default_align_ = saved_align;
  // Moves past the TABLE end tag.
  Next();
}
