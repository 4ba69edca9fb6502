// The setup window with two small compiled publications listed and the
// several-disks option chosen (and with the argument "progress", the panel
// of a running build), for looking at in a real X window (see
// tests/platform/gui/xvfb_screenshot.sh). It closes itself after a while so
// a forgotten run ends.
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

#include <string>

#include "authoring/gui/setup_disk_form.h"
#include "platform/core/stream.h"
#include "publication/scramble.h"
#include "tests/support/temp_dir.h"

namespace {

std::string MakePub(const std::string& path, const std::string& title, size_t payload) {
  std::string text = "[GROUP]\r\nGarden Books\r\n[ICON]\r\n" + title + "\r\n[SPEECH]\r\nSetup\r\n[TITLE]\r\n" + title +
                     "\r\n";
  TMemoryStream config(text);
  scrambleStream(config);
  TArchiver ar;
  ar.Key = kSystemKey;
  ar.CompressStreamToArchive(path, config, cmNone, "config.ttt");
  TMemoryStream page(std::string(payload, 'p'));
  ar.CompressStreamToArchive(path, page, cmNone, "\\index.htm");
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestTempDir dir;
  std::string d = dir.Path() + "/";
  TFileStream(d + "fvviewer", fmCreate).WriteString(std::string(2'400'000, 'v'));
  TFileStream(d + "fvsetup", fmCreate).WriteString(std::string(180'000, 's'));
  TSetupDiskForm form(nullptr, d + "fvviewer", d + "fvsetup");
  form.AddPublication(MakePub(d + "garden.htz", "The Garden", 900'000));
  form.AddPublication(MakePub(d + "seasons.htz", "Seasons", 2'300'000));
  form.mediaFloppy->click();
  // "progress" shows the panel of a running build.
  if (argc > 1 && std::string(argv[1]) == "progress") {
    form.ShowProgress(true);
    form.SetProgressText("Copying seasons.htz");
  }
  form.move(0, 0);
  form.show();
  QTimer::singleShot(20000, &app, &QApplication::quit);
  return app.exec();
}
