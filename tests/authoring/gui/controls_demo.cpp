// A small form with the four shared controls, for looking at them in a real
// window (see tests/platform/gui/xvfb_screenshot.sh). It closes itself after
// a while so a forgotten run ends.
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "authoring/gui/grab_bar.h"
#include "platform/gui/canvas.h"
#include "platform/gui/controls/animated.h"
#include "platform/gui/controls/flat_button.h"
#include "platform/gui/controls/url_label.h"

namespace {

// Gives a child panel, or a top-level one when parent is null, its name, geometry and background
// colour; without setAutoFillBackground the palette's Window colour would not be painted.
QWidget* Panel(QWidget* parent, const char* name, QRect where, TColor colour) {
  auto* w = new QWidget(parent);
  w->setObjectName(name);
  w->setGeometry(where);
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, ToQColor(colour));
  w->setPalette(p);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget* form = Panel(nullptr, "DemoForm", QRect(0, 0, 320, 200), clBtnFace);
  form->setWindowFlags(Qt::FramelessWindowHint);

  TBitmap glyph(16, 16);
  glyph.Canvas().Brush().SetColor(clBlue);
  glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
  glyph.SetPixel(0, 0, clFuchsia);
  auto* home = new TFlatButton(form);
  home->setObjectName("homebutton");
  home->move(0, 0);
  home->SetBitmap(glyph);
  // Clears only the boMonoDisplay bit and keeps the button's other options.
  home->SetOptions(home->Options() & ~boMonoDisplay);
  home->SetCaption("&Home");
  auto* print = new TFlatButton(form);
  print->setObjectName("Print1");
  print->move(50, 0);
  print->SetBitmap(glyph);
  print->SetGroupIndex(1);
  print->SetDown(true);
  print->SetCaption("Print");

  auto* link = new TUrlLabel(form);
  link->setObjectName("UrlLabel1");
  link->SetCaption("http://example.invalid/");
  link->move(110, 10);
  link->resize(200, 20);

  // Paints the 60-by-30 strip red in its left half and lime in its right half.
  TBitmap strip(60, 30);
  strip.Canvas().Brush().SetColor(clRed);
  strip.Canvas().FillRect(Rect(0, 0, 30, 30));
  strip.Canvas().Brush().SetColor(clLime);
  strip.Canvas().FillRect(Rect(30, 0, 60, 30));
  auto* logo = new TAnimated(form);
  logo->setObjectName("Animated1");
  logo->move(280, 40);
  logo->SetBitMap(strip);
  logo->SetFrameCount(2);

  // The area's width splits as Outline1 over x 0 to 99, the 6-pixel bar at x 100, and Viewer1 from
  // x 106 (100 + 6) for 214 pixels, ending at 320.
  QWidget* area = Panel(form, "Area", QRect(0, 80, 320, 120), clBtnFace);
  Panel(area, "Outline1", QRect(0, 0, 100, 120), clWhite);
  QWidget* right = Panel(area, "Viewer1", QRect(106, 0, 214, 120), clSilver);
  auto* bar = new TGrabBar(area);
  bar->setObjectName("GrabBar1");
  bar->SetStyle(TGrabBarStyle::gbVertical);
  bar->SetThickness(6);
  bar->move(100, 0);
  // Outline1 is looked up by its object name and becomes the bar's window A, with Viewer1 as
  // window B.
  bar->SetWindowA(area->findChild<QWidget*>("Outline1"));
  bar->SetWindowB(right);

  form->move(0, 0);
  form->show();
  // After 30000 ms (30 seconds) quit makes exec return 0, which main returns.
  QTimer::singleShot(30000, &app, &QApplication::quit);
  return app.exec();
}
