// A small find dialog: the text to find, whole word, match case, direction,
// "Find Next" raising OnFind and "Cancel" closing it. Modeless. The options
// may hide or disable the whole-word box and the direction.
#pragma once

#include <functional>

#include <QDialog>

#include "platform/gui/dialogs.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFindDialog(QWidget* parent = nullptr);
  TFindOptions Options() const;
  void SetOptions(const TFindOptions& options);
  std::function<void(const TFindOptions&)> OnFind;

 private:
  QLineEdit* text_;
  QCheckBox* whole_word_;
  QCheckBox* match_case_;
  QGroupBox* direction_;
  QRadioButton* up_;
  QRadioButton* down_;
  QPushButton* find_next_;
};
