// GoogleTest entry point for the GUI tests: one QApplication on the
// off-screen platform for the whole program.
#include <cstdlib>

#include <QApplication>
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt's runtime folder for this run, removed at the end, so the tests
  // leave nothing in the temporary directory.
  TestTempDir runtime("fvruntime");
  if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
