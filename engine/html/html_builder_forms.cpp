// The builder's forms and scripts: FORM, the controls of INPUT, SELECT and
// TEXTAREA with the readers of their content, and SCRIPT.
#include <algorithm>

#include "engine/document/paragraph_section.h"
#include "engine/document/section_list.h"
#include "engine/forms/form_controls.h"
#include "engine/forms/html_form.h"
#include "engine/html/html_builder.h"
#include "platform/core/text.h"

namespace {

constexpr size_t kMaxOptionText = 80;
constexpr size_t kMaxTagWord = 150;
constexpr int kMaxOptions = 10000;

bool IsBlankOrEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '>'; }

}  // namespace

void THtmlBuilder::DoForm() {
  // FORM makes a new current form; /FORM leaves none, so that a control
  // after it starts a form of its own.
  form_ = Sy() == TagCode::Form ? new ThtmlForm(master_, Attrs()) : nullptr;
}

void THtmlBuilder::DoFormControl(int level) {
  Symbol sy = Sy();
  if (static_cast<int>(master_->FormControlList.size()) >= MaxFormControls) {
    // The control is not made; its content is still read past.
    if (sy == TagCode::TextArea) ReadTextArea(nullptr);
    if (sy == TagCode::Select) ReadSelect(nullptr);
    return;
  }
  TSection* section = EnsureSection(level);
  if (!form_) form_ = new ThtmlForm(master_, TAttributeList());
  TFormControlObj* control = MakeFormControl(master_, form_, sy, Attrs(), cell_);
  if (dynamic_cast<TImageFormControlObj*>(control)) {
    // An image input is an inline image that answers clicks for its form.
    if (TImageObj* image = section->AddImage(Attrs(), cell_)) image->InputControl = control;
  } else if (!control->IsHidden()) {
    section->AddFormControl(control);
  }
  if (auto* area = dynamic_cast<TTextAreaFormControlObj*>(control)) ReadTextArea(area);
  if (auto* list = dynamic_cast<TListBoxFormControlObj*>(control)) ReadSelect(list);
}

void THtmlBuilder::ReadTextArea(TTextAreaFormControlObj* control) {
  // The content is read character by character: markup in it is text,
  // except its end tag; entities are decoded; each line end ends a line.
  // Content past the control's bound is read and left out.
  FlagSaver pre(tok_.Preformatted, true);
  std::string line;
  size_t room = TTextAreaFormControlObj::MaxTextBytes;
  auto keep = [&](const std::string& text) {
    const size_t n = std::min(text.size(), room);
    line.append(text, 0, n);
    room -= n;
    if (n < text.size()) text_area_cut_ = true;
  };
  bool ended = false;
  while (!tok_.AtEnd() && !ended) {
    char c = tok_.Ch();
    if (c == '\r') {
      if (control && (room > 0 || !line.empty())) control->AddLine(line);
      if (room > 0)
        --room;
      else
        text_area_cut_ = true;
      line.clear();
      tok_.NextCh();
    } else if (c == '&') {
      tok_.NextSymbol();
      keep(tok_.SymText());
    } else if (c == '<') {
      std::string word;
      while (!tok_.AtEnd() && word.size() < kMaxTagWord && (word.empty() || !IsBlankOrEnd(tok_.Ch()))) {
        word.push_back(tok_.Ch());
        tok_.NextCh();
      }
      if (SameText(word, "</textarea")) {
        while (!tok_.AtEnd() && tok_.Ch() != '>') tok_.NextCh();
        if (!tok_.AtEnd()) tok_.NextCh();
        ended = true;
      } else {
        keep(word);
      }
    } else {
      if (room > 0) {
        line.push_back(c);
        --room;
      } else {
        text_area_cut_ = true;
      }
      tok_.NextCh();
    }
  }
  if (!line.empty() && control) control->AddLine(line);
  if (control) control->Reset();
}

void THtmlBuilder::ReadSelect(TListBoxFormControlObj* control) {
  std::string text, value;
  bool open = false, has_value = false, selected = false;
  int count = 0;
  auto close = [&] {
    if (!open) return;
    open = false;
    std::string t = Trim(text).substr(0, kMaxOptionText);
    if (!t.empty() && control && count < kMaxOptions) {
      control->AddOption(t, has_value ? &value : nullptr, selected);
      ++count;
    }
  };
  Next();
  while (Sy() != TokenKind::EndOfSource && Sy() != TagCode::SelectEnd) {
    if (Sy() == TokenKind::Text) {
      if (open && text.size() < kMaxOptionText) text += tok_.SymText().substr(0, kMaxOptionText - text.size());
    } else if (Sy() == TagCode::Option || Sy() == TagCode::OptionEnd) {
      close();
      if (Sy() == TagCode::Option) {
        open = true;
        text.clear();
        selected = Attrs().Find(AttrCode::Selected) != nullptr;
        TAttribute* v = Attrs().Find(AttrCode::Value);
        has_value = v != nullptr;
        value = v ? v->Name.substr(0, kMaxOptionText) : std::string();
      }
    }
    Next();
  }
  close();
  if (control) control->Reset();
}

// ---------------------------------------------------------------- scripts

void THtmlBuilder::DoScript() {
  if (!master_->ScriptEvent) {
    ReadScriptText(tok_, nullptr);
    return;
  }
  TAttribute* language = Attrs().Find(AttrCode::Language);
  std::string lang = language ? language->Name : std::string();
  std::string script;
  ReadScriptText(tok_, &script);
  master_->ScriptEvent(master_->TheOwner, lang, script);
}

void ReadScriptText(THtmlTokenizer& tok, std::string* out) { tok.ReadRawText("</script", out, MaxScriptLength); }
