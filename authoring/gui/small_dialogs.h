// Two small modal forms of the authoring program: the connection messages
// dialog (the texts the viewer shows before it hands a link to the mail
// client or to the browser) and the preferences dialog (the external HTML
// and bitmap editors and the file filter of new outlines).
#pragma once

#include <string>

#include <QDialog>
#include <QPlainTextEdit>

class QLineEdit;
class QPushButton;

// A memo of one paragraph: at most MaxLength characters, no line breaks
// (Enter goes to the dialog's default button), wrapped on the screen.
class TMessageMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TMessageMemo(QWidget* parent = nullptr);
  static constexpr int MaxLength = 255;
  std::string Text() const;
  void SetText(const std::string& text);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void Enforce();
  bool enforcing_ = false;
};

// Tconnection: caption " Internet Connection Messages".
class TConnectionDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TConnectionDialog(QWidget* parent = nullptr);
  TMessageMemo* Mmenmail;
  TMessageMemo* Mmenurl;
  QPushButton* BitBtn1;  // OK, the default button
  QPushButton* BitBtn2;  // Cancel
};

// TFPRefer: caption "Preferences". The "Select" buttons choose a program
// with the open dialog; the chosen path is kept exactly as it is (Linux
// paths are case-sensitive).
class TPreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TPreferencesDialog(QWidget* parent = nullptr);
  QLineEdit* editor;
  QLineEdit* bitmap;
  QLineEdit* filter;
  QPushButton* A;
  QPushButton* B;
  QPushButton* OK;
  QPushButton* Cancel;

  void AClick();
  void BClick();

 private:
  void ChooseProgram(QLineEdit* into);
};
