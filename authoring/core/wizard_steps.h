// The rules of the new-publication wizard that need no window: its nine
// steps with the publication window's tab each one brings to the front,
// how Back and Next follow the step, and when the wizard's timer closes it.
#pragma once

constexpr int kWizardSteps = 9;

// The object name of the publication window's tab for a step (1..9):
// "Files", "Inter", "Font", "Search" or "Setup"; "" outside 1..9.
const char* WizardStepTab(int step);

// After every step change: Back goes off on step 1 and on on step 2, Next
// off on step 9 and on on step 8; on the other steps both stay as they are.
void WizardButtonRule(int step, bool& back_enabled, bool& next_enabled);

// The wizard closes itself when the publication window has gone after the
// home page was chosen (step 2 or later).
bool WizardTimerCloses(bool publication_open, int step);
