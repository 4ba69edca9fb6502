// Modal forms of the authoring program are run through one call, so that
// tests can play the user's part: a scripted runner fills the form's
// controls and closes it instead of waiting for a person.
#pragma once

#include <functional>

class QDialog;

// Shows the dialog modally and returns its result (QDialog::Accepted or
// QDialog::Rejected), or what the installed test runner returns.
int RunModal(QDialog& dialog);

// Installs a runner for RunModal for its lifetime; the runner is given the
// dialog, already laid out, and returns the result.
class TScriptedModal {
 public:
  explicit TScriptedModal(std::function<int(QDialog&)> runner);
  ~TScriptedModal();
  TScriptedModal(const TScriptedModal&) = delete;
  TScriptedModal& operator=(const TScriptedModal&) = delete;
  int runs = 0;

 private:
  std::function<int(QDialog&)> runner_;
  TScriptedModal* previous_;
  friend int RunModal(QDialog&);
};
