/*
 * Keeps one form's controls in insertion order and walks that list for reset, sizing and
 * submission, so the submitted lines follow the order the controls were inserted. The constructor
 * registers the form with the document's form list. A submission goes to the document's hook with
 * the form's ACTION and METHOD.
 */
#include "engine/forms/html_form.h"

#include "engine/document/section_list.h"
#include "engine/forms/form_controls.h"
#include "engine/markup/attributes.h"

ThtmlForm::ThtmlForm(TSectionList* master, const TAttributeList& attributes) : MasterList(master) {
  if (TAttribute* a = attributes.Find(AttrCode::Method)) Method = a->Name.substr(0, MaxMethodLength);
  if (TAttribute* a = attributes.Find(AttrCode::Action)) Action = a->Name;
  master->HtmlFormList.Add(this);
}

ThtmlForm::~ThtmlForm() = default;

void ThtmlForm::InsertControl(TFormControlObj* control) {
  ControlList.Add(control);
  if (!control->IsHidden()) ++NonHiddenCount;
}

void ThtmlForm::ResetControls() {
  for (const auto& control : ControlList) control->Reset();
}

void ThtmlForm::SizeControls(TCanvas& canvas) {
  for (const auto& control : ControlList) control->SizeFromFont(canvas);
}

void ThtmlForm::SubmitTheForm(const std::string& extra) {
  if (!MasterList->SubmitForm) return;
  TStringList results;
  for (const auto& control : ControlList) {
    std::string s;
    for (int index = 0; control->GetSubmission(index, s); ++index) {
      if (!s.empty()) results.Add(s);
      s.clear();
    }
  }
  if (!extra.empty()) results.Add(extra);
  MasterList->SubmitForm(MasterList->TheOwner, Action, Method, results);
}

void ThtmlForm::EnterPressed() {
  // With two visible fields, for example, Enter submits nothing.
  if (NonHiddenCount == 1) SubmitTheForm(std::string());
}
