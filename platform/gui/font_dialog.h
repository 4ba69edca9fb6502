// The font dialog: a font's name, style, size, effects and colour, with a
// sample. The name is an edit above the list of installed families and
// stays exactly as it was given unless the author picks or types another
// one, so a publication's "Times New Roman" never becomes the family that
// happens to stand in for it on this machine. The colour is chosen from the
// sixteen basic colours (a colour outside them is kept as "Custom").
#pragma once

#include <QDialog>

#include "platform/gui/font.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

class TFontDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFontDialog(QWidget* parent = nullptr);

  // Shows the name, size, style and colour of font.
  void SetFont(const TFont& font);
  // The choice written into font: name, size, style and colour; everything
  // else of font stays.
  void ApplyTo(TFont& font) const;

  QLabel* Sample() const { return sample_; }

 private:
  void NameTyped(const QString& text);
  void SelectColor(TColor color);
  void UpdateSample();
  std::string ChosenName() const;
  int ChosenSize() const;
  TFontStyles ChosenStyle() const;
  TColor ChosenColor() const;

  QLineEdit* name_;
  QListWidget* names_;
  QComboBox* style_;
  QComboBox* size_;
  QCheckBox* strike_;
  QCheckBox* underline_;
  QComboBox* color_;
  QLabel* sample_;
  std::string given_name_;
  int given_size_ = 10;
};
