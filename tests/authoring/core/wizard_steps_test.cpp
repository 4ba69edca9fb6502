// The wizard's rules: the tab of each step, Back and Next after a step
// change, and when its timer closes it.
#include "authoring/core/wizard_steps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WizardStepsTest, StepTable) {
  struct Case {
    int step;
    const char* tab;
    // Back and Next before the change -> after it.
    bool back_before, next_before, back_after, next_after;
  };
  const Case cases[] = {
      {1, "Files", true, true, false, true},     // Back off; Next as it was
      {1, "Files", true, false, false, false},
      {2, "Files", false, false, true, false},   // Back on; Next as it was
      {3, "Inter", false, true, false, true},    // neither changes
      {4, "Font", true, true, true, true},
      {5, "Search", true, false, true, false},
      {6, "Setup", true, true, true, true},
      {7, "Setup", true, true, true, true},
      {8, "Setup", true, false, true, true},     // Next on
      {9, "Setup", true, true, true, false},     // Next off
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(WizardStepTab(c.step)), c.tab) << c.step;
    bool back = c.back_before, next = c.next_before;
    WizardButtonRule(c.step, back, next);
    EXPECT_EQ(back, c.back_after) << c.step;
    EXPECT_EQ(next, c.next_after) << c.step;
  }
  EXPECT_EQ(std::string(WizardStepTab(0)), "");
  EXPECT_EQ(std::string(WizardStepTab(kWizardSteps + 1)), "");
}

TEST(WizardStepsTest, TimerRule) {
  struct Case {
    bool publication_open;
    int step;
    bool closes;
  };
  const Case cases[] = {
      {false, 1, false},  // before a home page is chosen the wizard waits
      {false, 2, true},  {false, 3, true}, {false, 9, true},
      {true, 1, false},  {true, 3, false}, {true, 9, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WizardTimerCloses(c.publication_open, c.step), c.closes) << c.publication_open << " " << c.step;
}

}  // namespace
