/*
 * RunModal either shows a dialog modally above the program's stay-on-top windows or, while a
 * TScriptedModal lives, hands it to that object's runner and counts the run.
 */
#include "authoring/gui/modal_runner.h"

#include <QDialog>

#include "platform/gui/dialogs.h"

namespace {
TScriptedModal* g_runner = nullptr;
}

int RunModal(QDialog& dialog) {
  if (g_runner) {
    ++g_runner->runs;
    dialog.ensurePolished();
    return g_runner->runner_(dialog);
  }
  // Above every window of the program that stays on top.
  PlaceDialog(&dialog);
  return dialog.exec();
}

TScriptedModal::TScriptedModal(std::function<int(QDialog&)> runner)
    : runner_(std::move(runner)), previous_(g_runner) {
  g_runner = this;
}

// Restoring the previous runner lets scripted runners nest, innermost first.
TScriptedModal::~TScriptedModal() { g_runner = previous_; }
