// Qt's own texts in a program's interface language: the buttons of message
// boxes and the texts of Qt's file, print and colour dialogs. The interface
// languages are those of the publications ("EN", "SP", "DU", "FR", "CA",
// "GR", "IT", "PO"; any other code is English). Qt's translations
// (qtbase_xx.qm, Debian's qt6-translations-l10n) are loaded for the language
// where the system has them; a message box button that they leave in English
// under another language shows the program's own text instead.
#pragma once

#include <string>

#include <QString>

class QMessageBox;

// The program's own texts of the four buttons its message boxes use, in its
// interface language (with "&" before the letter of the keyboard shortcut).
struct TButtonTexts {
  QString Yes, No, OK, Cancel;
};

// The Qt locale of an interface language: "GR" is German ("de"), "PO" the
// Portuguese of Portugal ("pt_PT"), any unknown code English ("en").
QString InterfaceLocale(const std::string& code);

// Makes code the interface language: Qt's translations of the one before
// are removed, those of this one installed when the system has them (the
// result tells), and own is kept for TranslateButtons.
bool SetInterfaceLanguage(const std::string& code, const TButtonTexts& own);

// Gives the box's Yes, No, OK and Cancel buttons the program's own texts
// where Qt has no translation of them in the interface language.
void TranslateButtons(QMessageBox& box);
