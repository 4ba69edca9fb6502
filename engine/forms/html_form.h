// ThtmlForm: one FORM of a document. It holds the form's controls in
// document order, resets them, and builds the list of name=value lines a
// submission hands to the document's submit hook.
#pragma once

#include <string>

#include "engine/base/free_list.h"
#include "engine/document/doc_objects.h"

class TAttributeList;
class TSectionList;
class TFormControlObj;

class ThtmlForm : public TFormBase {
 public:
  static constexpr size_t MaxMethodLength = 128;

  // Joins the document's form list (which owns it); METHOD and ACTION from
  // the attributes.
  ThtmlForm(TSectionList* master, const TAttributeList& attributes);
  ~ThtmlForm() override;

  // Takes a control (owned from then on) and counts it unless it is a
  // hidden input.
  void InsertControl(TFormControlObj* control);
  void ResetControls();
  void SizeControls(TCanvas& canvas) override;
  // The lines of every control in order, then Extra when not empty, handed
  // to the document's submit hook; nothing without a hook.
  void SubmitTheForm(const std::string& extra);
  // Enter in a text field: submits when the form has exactly one control
  // that is not a hidden input.
  void EnterPressed();

  TSectionList* MasterList;
  std::string Method = "Get";
  std::string Action;
  TFreeList<TFormControlObj> ControlList;
  int NonHiddenCount = 0;
};
