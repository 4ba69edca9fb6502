// Helpers for the HTML engine tests: a document parsed from text with the
// viewer's default settings, laid out on a scratch canvas, and a compact
// description of its sections for tables of expected structures.
#pragma once

#include <memory>
#include <string>

#include "engine/document/block_sections.h"
#include "engine/base/engine_utils.h"
#include "engine/html/html_parser.h"
#include "engine/document/paragraph_section.h"
#include "engine/document/section_list.h"
#include "engine/tables/html_table.h"
#include "platform/core/string_list.h"
#include "platform/gui/bitmap.h"

struct ParsedDoc {
  std::unique_ptr<TSectionList> list = std::make_unique<TSectionList>(nullptr, nullptr);
  TStringList anchors;
  THtmlParser parser;
  TBitmap scratch{1, 1};
  ParsedDoc() {
    list->SetFonts("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite);
    anchors.SetSorted(true);
  }
  void Parse(const std::string& html) {
    parser.ParseBuffer(list.get(), &anchors, html.data(), html.size(), nullptr);
  }
  int Layout(int width) {
    int max_width = 0, curs = 0;
    return list->DoLogic(scratch.Canvas(), 0, width, max_width, curs);
  }
  TCanvas& Canvas() { return scratch.Canvas(); }
  // The text sections in order (empty plain sections left out).
  std::vector<TSection*> TextSections() const {
    std::vector<TSection*> out;
    for (const auto& s : *list)
      if (auto* t = dynamic_cast<TSection*>(s.get()); t && !t->Text().empty()) out.push_back(t);
    return out;
  }
};

// One token per section, joined by "|": "space", "hspace<n>", "hr",
// "page", "pre:<text>", "ol<level>(<number><type>):<text>",
// "ul<level>[p]:<text>", "dl<level>:<text>", "s<level><L|C|R>:<text>",
// "table[<caption><rows>]" with a caption "cap^{...}" (above) or
// "capv{...}" (below) and rows "r(<cells>)", each cell "c<valign>{...}"
// holding the description of its content.
// Plain sections without text are left out.
inline std::string Describe(const TCell& list) {
  std::string out;
  for (const auto& s : list) {
    TSectionBase* b = s.get();
    std::string t;
    if (dynamic_cast<TParagraphSpace*>(b)) {
      t = "space";
    } else if (auto* h = dynamic_cast<THeadingSpace*>(b)) {
      t = "hspace" + std::to_string(h->HeadingLevel);
    } else if (dynamic_cast<THorzLine*>(b)) {
      t = "hr";
    } else if (auto* o = dynamic_cast<TOListItem*>(b)) {
      t = "ol" + std::to_string(o->Level) + "(" + std::to_string(o->ItemNo) + o->NumberType +
          "):" + o->Text();
    } else if (auto* d = dynamic_cast<TDListItem*>(b)) {
      t = "dl" + std::to_string(d->Level) + ":" + d->Text();
    } else if (auto* u = dynamic_cast<TUListItem*>(b)) {
      t = "ul" + std::to_string(u->Level) + (u->Plain ? "p" : "") + ":" + u->Text();
    } else if (auto* p = dynamic_cast<TPreFormated*>(b)) {
      t = "pre:" + p->Text();
    } else if (auto* x = dynamic_cast<TSection*>(b)) {
      if (x->Text().empty()) continue;
      t = "s" + std::to_string(x->Level) + std::string(1, "?LCR"[IntClamp(x->Align, 0, 3)]) + ":" +
          x->Text();
    } else if (dynamic_cast<TPage*>(b)) {
      t = "page";
    } else if (auto* table = dynamic_cast<ThtmlTable*>(b)) {
      t = "table[";
      if (!table->CaptionCell->Cell->Empty())
        t += std::string(table->CaptionOnTop ? "cap^{" : "capv{") +
             Describe(*table->CaptionCell->Cell) + "}";
      for (const auto& row : table->Rows) {
        t += "r(";
        for (const auto& cell : *row)
          t += "c" + std::to_string(cell->VAlign) + "{" + Describe(*cell->Cell) + "}";
        t += ")";
      }
      t += "]";
    } else {
      t = "?";
    }
    if (!out.empty()) out += "|";
    out += t;
  }
  return out;
}
