// GoogleTest entry point for the engine's drawing tests: fonts and canvases
// need one application object (offscreen under CTest).
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test discovery runs the program outside CTest's environment too.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's runtime folder for this run, removed at the end.
  TestTempDir runtime("fvruntime");
  if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtime.Path().c_str());
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
