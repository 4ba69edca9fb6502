/*
 * Maps each wizard step to a publication-window tab, and sets Back, Next and the wizard's closing
 * from the step number alone.
 */
#include "authoring/core/wizard_steps.h"

const char* WizardStepTab(int step) {
  static const char* const kTabs[kWizardSteps] = {"Files", "Files", "Inter", "Font", "Search",
                                                  "Setup", "Setup", "Setup", "Setup"};
  // Steps are 1-based: step 3 reads kTabs[2], "Inter".
  return step >= 1 && step <= kWizardSteps ? kTabs[step - 1] : "";
}

void WizardButtonRule(int step, bool& back_enabled, bool& next_enabled) {
  if (step == 1) back_enabled = false;
  if (step == 2) back_enabled = true;
  if (step == kWizardSteps) next_enabled = false;
  if (step == kWizardSteps - 1) next_enabled = true;
}

bool WizardTimerCloses(bool publication_open, int step) { return !publication_open && step >= 2; }
