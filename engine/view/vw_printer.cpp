/*
 * Holds the print targets and TvwPrinter, which drives one of them. TQPrinterTarget reads page
 * geometry from a QPrinter in device pixels and runs its job through the canvas's painter.
 * TImagePrintTarget paints each page into a QImage and hands the finished set over in Pages at
 * EndDoc. TvwPrinter uses the target it is given, or one over GlobalQPrinter, and keeps a state
 * level (raised to 1 by geometry queries, 2 by BeginDoc) and a printing flag. NewPage, EndDoc and
 * Abort need BeginDoc first, and the canvas is made on first use.
 */
#include "engine/view/vw_printer.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>

#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"

namespace {

const char* const kNotPrinting = "Printer is not currently printing";
const char* const kInProgress = "Printing in progress";
const char* const kNotValid = "Printer selected is not valid";

}  // namespace

// ---- QPrinter target ----------------------------------------------------------

bool TQPrinterTarget::Valid() const {
  // A printer whose paintable rectangle is empty counts as invalid, so SetState throws kNotValid
  // before any geometry is used.
  return printer_.isValid() && !printer_.pageLayout().paintRectPixels(printer_.resolution()).isEmpty();
}
QPaintDevice* TQPrinterTarget::Device() { return &printer_; }
int TQPrinterTarget::DpiX() const { return printer_.logicalDpiX(); }
int TQPrinterTarget::DpiY() const { return printer_.logicalDpiY(); }
int TQPrinterTarget::PageWidth() const {
  return printer_.pageLayout().paintRectPixels(printer_.resolution()).width();
}
int TQPrinterTarget::PageHeight() const {
  return printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
}
bool TQPrinterTarget::PhysicalPageSize(TPoint& size) const {
  QRect full = printer_.pageLayout().fullRectPixels(printer_.resolution());
  size = {full.width(), full.height()};
  return true;
}
bool TQPrinterTarget::PrintingOffset(TPoint& offset) const {
  // The paint rectangle's top-left within the full sheet is the unprintable left and top edge,
  // which Print takes off the margins.
  QRect paint = printer_.pageLayout().paintRectPixels(printer_.resolution());
  offset = {paint.left(), paint.top()};
  return true;
}
void TQPrinterTarget::StartDoc(const std::string& title) {
  printer_.setDocName(AnsiToQString(title));
}
void TQPrinterTarget::NewPage(TCanvas& canvas) {
  canvas.Painter();  // the job runs while the painter is active
  if (!printer_.newPage()) throw EPrinter(kNotPrinting);
}
void TQPrinterTarget::EndDoc(TCanvas& canvas) { canvas.EndPaint(); }
void TQPrinterTarget::AbortDoc(TCanvas& canvas) {
  printer_.abort();
  canvas.EndPaint();
  // A file job that was abandoned must not leave a partial document.
  if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
    QFile::remove(printer_.outputFileName());
}

// ---- image target -------------------------------------------------------------

TImagePrintTarget::TImagePrintTarget(int dpi_x, int dpi_y, TPoint sheet, TRect printable)
    : dpi_x_(dpi_x), dpi_y_(dpi_y), sheet_(sheet), printable_(printable) {
  if (Valid()) {
    page_ = QImage(printable_.Width(), printable_.Height(), QImage::Format_RGB32);
    // Dots per metre from dpi: 300 / 0.0254 = 11811.02, rounded to 11811.
    page_.setDotsPerMeterX(static_cast<int>(dpi_x_ / 0.0254 + 0.5));
    page_.setDotsPerMeterY(static_cast<int>(dpi_y_ / 0.0254 + 0.5));
    ClearPage();
  }
}
bool TImagePrintTarget::Valid() const {
  return dpi_x_ > 0 && dpi_y_ > 0 && printable_.Width() > 0 && printable_.Height() > 0;
}
bool TImagePrintTarget::PhysicalPageSize(TPoint& size) const {
  size = sheet_;
  // The size is always written; the flag decides whether Print uses it or falls back to {-1, -1}.
  return ReportsPhysicalSize;
}
bool TImagePrintTarget::PrintingOffset(TPoint& offset) const {
  offset = {printable_.Left, printable_.Top};
  return ReportsOffset;
}
void TImagePrintTarget::ClearPage() { page_.fill(Qt::white); }
void TImagePrintTarget::StartDoc(const std::string& title) {
  Title = title;
  job_.clear();
  ClearPage();
}
void TImagePrintTarget::NewPage(TCanvas& canvas) {
  canvas.EndPaint();
  // The finished page is copied into job_ and the buffer cleared, so each stored page keeps its
  // own pixels.
  job_.push_back(page_.copy());
  ClearPage();
}
void TImagePrintTarget::EndDoc(TCanvas& canvas) {
  canvas.EndPaint();
  job_.push_back(page_.copy());
  ClearPage();
  // Only a completed job replaces Pages; AbortDoc drops job_ and bumps Aborted, leaving the
  // previous Pages untouched.
  Pages = std::move(job_);
  job_.clear();
}
void TImagePrintTarget::AbortDoc(TCanvas& canvas) {
  canvas.EndPaint();
  job_.clear();
  ClearPage();
  ++Aborted;
}

// ---- TvwPrinter -----------------------------------------------------------------

TvwPrinter::TvwPrinter(TPrintTarget* target)
    : framework_(target ? nullptr : std::make_unique<TQPrinterTarget>(GlobalQPrinter())),
      target_(target ? *target : *framework_) {}

TvwPrinter::~TvwPrinter() {
  try {
    // A job still open is ended here, and any error is swallowed so that no exception leaves the
    // destructor.
    if (printing_) EndDoc();
  } catch (...) {
  }
  canvas_.reset();
  state_ = 0;
}

void TvwPrinter::RequirePrinting() const {
  if (!printing_) throw EPrinter(kNotPrinting);
}
void TvwPrinter::RequireIdle() const {
  if (printing_) throw EPrinter(kInProgress);
}

void TvwPrinter::SetState(int state) {
  if (state == state_) return;
  if (state == 0) {
    RequireIdle();
    if (canvas_) canvas_->EndPaint();
    state_ = 0;
    return;
  }
  // A request for 1 while at 2 keeps state 2, so geometry queries during a job do not end its
  // painting.
  if (state == 1 && state_ == 2) return;  // a device context also measures
  // Any other change ends painting on the canvas and checks the target again.
  if (canvas_) canvas_->EndPaint();
  if (!Target().Valid()) throw EPrinter(kNotValid);
  state_ = state;
}

TPrinterCanvas& TvwPrinter::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TPrinterCanvas>(this, target_.Device());
  return *canvas_;
}

void TvwPrinter::BeginDoc() {
  RequireIdle();
  SetState(2);
  printing_ = true;
  aborted_ = false;
  page_number_ = 1;
  target_.StartDoc(Title.substr(0, 31));
  try {
    // If the painter cannot start, the printing flag and page number are reset and kNotValid is
    // thrown, but state_ stays 2.
    Canvas().Painter();  // starts the job on the device
  } catch (const Exception&) {
    printing_ = false;
    page_number_ = 0;
    throw EPrinter(kNotValid);
  }
}

void TvwPrinter::EndDoc() {
  RequirePrinting();
  // After Abort the target has already ended its side, so only the flags are reset.
  if (!aborted_) Target().EndDoc(Canvas());
  printing_ = false;
  aborted_ = false;
  page_number_ = 0;
}

void TvwPrinter::Abort() {
  RequirePrinting();
  Target().AbortDoc(Canvas());
  aborted_ = true;
  EndDoc();
}

void TvwPrinter::NewPage() {
  RequirePrinting();
  Target().NewPage(Canvas());
  ++page_number_;
}

int TvwPrinter::PageWidth() {
  // Each query raises the state to at least 1, checking the target, and never lowers it from 2.
  SetState(std::max(state_, 1));
  return Target().PageWidth();
}
int TvwPrinter::PageHeight() {
  SetState(std::max(state_, 1));
  return Target().PageHeight();
}
int TvwPrinter::DpiX() {
  SetState(std::max(state_, 1));
  return Target().DpiX();
}
int TvwPrinter::DpiY() {
  SetState(std::max(state_, 1));
  return Target().DpiY();
}
// These two go straight to the target, with no state change or validity check.
bool TvwPrinter::PhysicalPageSize(TPoint& size) { return Target().PhysicalPageSize(size); }
bool TvwPrinter::PrintingOffset(TPoint& offset) { return Target().PrintingOffset(offset); }
