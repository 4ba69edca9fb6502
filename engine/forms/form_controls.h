// The controls of HTML forms: each TFormControlObj owns one real Qt widget
// placed over the document's window (none for hidden inputs and image
// inputs, whose picture is an inline image), knows how to reset itself to
// the page's initial values, gives the name=value lines of a submission
// and draws a still picture of itself for printing.
//
// Sizes read from the page (SIZE, MAXLENGTH, ROWS, COLS) are kept to sane
// ranges so that no width computation can overflow and no control grows
// to thousands of rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "engine/document/doc_objects.h"
#include "engine/markup/symbols.h"
#include "platform/gui/font.h"

class QLineEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QListWidget;
class QComboBox;
class QPlainTextEdit;
class TAttributeList;
class TCell;
class TSectionList;
class ThtmlForm;

class TFormControlObj : public TFormControlBase {
 public:
  static constexpr int MaxSize = 500;         // SIZE of a text field, COLS
  static constexpr int MaxRows = 200;         // ROWS, SIZE of a list
  static constexpr int MaxLength = 32767;     // MAXLENGTH

  // Reads VALUE and NAME; MakeFormControl puts it into its form and the
  // document.
  TFormControlObj(TSectionList* master, ThtmlForm* form, const TAttributeList& attributes);
  ~TFormControlObj() override;

  virtual QWidget* GetControl() const { return control_.get(); }
  virtual void Reset() {}
  // Line Index of the submission in S; false past the last line.
  virtual bool GetSubmission(int index, std::string& s);
  virtual void SizeFromFont(TCanvas& canvas) { (void)canvas; }
  virtual bool IsHidden() const { return false; }

  int Width() const override;
  int Height() const override;
  bool HasWindowControl() const override { return GetControl() != nullptr; }
  void HideWindowControl() override;
  void ShowAt(int x, int y, TColor background) override;
  void DrawControl(TCanvas& canvas, int x, int y) override { (void)canvas, (void)x, (void)y; }

  TSectionList* MasterList;
  ThtmlForm* MyForm;
  std::string Value;
  std::string Name;

 protected:
  // Takes the widget: a child of the document's window when it has one,
  // off the page (top -400) until a paint places it.
  void SetControl(QWidget* control);
  // The document's preformatted font at 10 points, for the text controls.
  TFont ControlFont() const;
  // The document's ObjectClick (the host's) with the ONCLICK text, when it is set.
  void RaiseObjectClick(const std::string& on_click);
  // A white box with a 3-D frame, the still picture's background.
  void DrawBox(TCanvas& canvas, int x, int y, bool raised) const;

  // Owned; the guard notices a widget already gone with its window.
  QPointer<QWidget> control_;
};

class THiddenFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  bool GetSubmission(int index, std::string& s) override;
  bool IsHidden() const override { return true; }
};

class TImageFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  bool GetSubmission(int index, std::string& s) override;
  void SetClickPoint(int x, int y) override;
  void ImageClick() override;
  int Width() const override { return 0; }
  int Height() const override { return 0; }

  int XPos = -1, YPos = -1;        // the click, used once
  int XPending = 0, YPending = 0;  // where the mouse went down
};

class TEditFormControlObj : public TFormControlObj {
 public:
  TEditFormControlObj(TSectionList* master, ThtmlForm* form, const TAttributeList& attributes,
                      const std::string& type);
  void Reset() override;
  bool GetSubmission(int index, std::string& s) override;
  void SizeFromFont(TCanvas& canvas) override;
  void DrawControl(TCanvas& canvas, int x, int y) override;
  QLineEdit* Edit() const;

  int EditSize = 20;
  int MaxChars = 0;  // MAXLENGTH, 0 when not given

 private:
  // The field's limit for a text of that length: MAXLENGTH, or the text's
  // length when it is longer (a page's value is never cut).
  void FitLimit(int length);
};

class TButtonFormControlObj : public TFormControlObj {
 public:
  TButtonFormControlObj(TSectionList* master, ThtmlForm* form, const TAttributeList& attributes,
                        const std::string& type);
  void SizeFromFont(TCanvas& canvas) override;
  void DrawControl(TCanvas& canvas, int x, int y) override;
  // What a click does: ObjectClick, then reset (kind 1) or submit (0).
  void Click();

  int Which = 2;  // 0 submit, 1 reset, 2 button
  std::string OnClick;
};

class TCheckBoxFormControlObj : public TFormControlObj {
 public:
  TCheckBoxFormControlObj(TSectionList* master, ThtmlForm* form, const TAttributeList& attributes);
  void Reset() override;
  bool GetSubmission(int index, std::string& s) override;
  void DrawControl(TCanvas& canvas, int x, int y) override;
  QCheckBox* Box() const;

  bool IsChecked = false;  // CHECKED
  std::string OnClick;
};

class TRadioButtonFormControlObj : public TFormControlObj {
 public:
  TRadioButtonFormControlObj(TSectionList* master, ThtmlForm* form,
                             const TAttributeList& attributes, TCell* cell);
  void Reset() override;
  bool GetSubmission(int index, std::string& s) override;
  void DrawControl(TCanvas& canvas, int x, int y) override;
  void ShowAt(int x, int y, TColor background) override;
  // A click: the other buttons of the group (same form, same NAME without
  // regard to case) are unchecked, then ObjectClick.
  void Click();
  QRadioButton* Button() const { return radio_; }

  bool IsChecked = false;  // CHECKED
  TCell* MyCell;
  std::string OnClick;

 private:
  QRadioButton* radio_ = nullptr;  // a child of the panel, which is the placed control
};

// One OPTION: its VALUE (absent: the option's text is submitted) and
// whether it was SELECTED.
struct TOptionObj {
  std::string Value;
  bool HasValue = false;
  bool Selected = false;
};

class TListBoxFormControlObj : public TFormControlObj {
 public:
  TListBoxFormControlObj(TSectionList* master, ThtmlForm* form, const TAttributeList& attributes);
  void AddOption(const std::string& text, const std::string* value, bool selected);
  void Reset() override;
  bool GetSubmission(int index, std::string& s) override;
  void SizeFromFont(TCanvas& canvas) override;
  void DrawControl(TCanvas& canvas, int x, int y) override;
  QListWidget* List() const;
  // The rows shown: SIZE, else as many options as there are, 1 to 8.
  int Rows() const;

  int LBSize = -1;       // SIZE, -1 when not given
  int Longest = 3;       // the longest option text so far
  bool Multiple = false;
  std::vector<std::string> Texts;
  std::vector<TOptionObj> Options;

 protected:
  // For the drop-down list, which puts its own widget in place.
  TListBoxFormControlObj(TSectionList* master, ThtmlForm* form, const TAttributeList& attributes,
                         bool make_list);
  // The submitted text of option I.
  std::string OptionValue(int i) const;

 private:
  // Scrolls the list to its top, or, with a single choice, to its chosen
  // option when that lies below the first rows.
  void ShowFirstRows();
};

class TComboFormControlObj : public TListBoxFormControlObj {
 public:
  TComboFormControlObj(TSectionList* master, ThtmlForm* form, const TAttributeList& attributes);
  void Reset() override;
  bool GetSubmission(int index, std::string& s) override;
  void SizeFromFont(TCanvas& canvas) override;
  void DrawControl(TCanvas& canvas, int x, int y) override;
  QComboBox* Combo() const;
};

class TTextAreaFormControlObj : public TFormControlObj {
 public:
  TTextAreaFormControlObj(TSectionList* master, ThtmlForm* form, const TAttributeList& attributes);
  void AddLine(const std::string& line);
  void Reset() override;
  bool GetSubmission(int index, std::string& s) override;
  void SizeFromFont(TCanvas& canvas) override;
  void DrawControl(TCanvas& canvas, int x, int y) override;
  QPlainTextEdit* Memo() const;
  // The memo's current lines.
  std::vector<std::string> Lines() const;

  // The initial content keeps at most this many bytes (line ends
  // counted); the rest of a longer one is left out: the platform's text
  // editor takes tens of bytes for each character it lays out.
  static constexpr size_t MaxTextBytes = size_t{1} << 20;
  // The page's notice when a content was cut to that bound.
  static const char* const ContentCutNotice;

  int Rows = 5;
  int Cols = 30;
  std::vector<std::string> TheText;  // the initial content, at most MaxTextBytes

 private:
  std::vector<std::string> submitted_;  // the lines of the submission running
};

// The control for an INPUT (by its TYPE: "text", "password" and any other
// or no TYPE an edit; "submit", "reset", "button" a button; "radio",
// "checkbox", "hidden", "image"), a TEXTAREA or a SELECT (a list box with
// MULTIPLE or SIZE above 1, else a drop-down list). It joins Form, which
// owns it, and the document's list of all controls. Cell is the cell that
// holds the paragraph (radio buttons take its background).
TFormControlObj* MakeFormControl(TSectionList* master, ThtmlForm* form, Symbol symbol,
                                 const TAttributeList& attributes, TCell* cell);
