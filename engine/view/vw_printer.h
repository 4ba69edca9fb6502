// TvwPrinter: the small printer object the viewer prints through. It runs
// one print job on a print target (the framework's printer unless the
// viewer was given another, such as a PDF writer or page images): begin,
// new page, end or abort, with its canvas TPrinterCanvas and the device's
// resolution, printable size and unprintable edges. Misuse raises EPrinter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/core/exceptions.h"
#include "platform/core/string_list.h"
#include "platform/gui/canvas.h"

class QPrinter;

FV_DECLARE_EXCEPTION(EPrinter, Exception);

// Where a print job goes. Lengths are device pixels; the device's origin is
// the top-left of its printable area.
class TPrintTarget {
 public:
  virtual ~TPrintTarget() = default;
  virtual bool Valid() const = 0;
  virtual QPaintDevice* Device() = 0;
  virtual int DpiX() const = 0;
  virtual int DpiY() const = 0;
  virtual int PageWidth() const = 0;   // printable width (HORZRES)
  virtual int PageHeight() const = 0;  // printable height (VERTRES)
  // The whole sheet; false when the device cannot tell.
  virtual bool PhysicalPageSize(TPoint& size) const = 0;
  // Top-left of the printable area on the sheet; false when unknown.
  virtual bool PrintingOffset(TPoint& offset) const = 0;
  virtual void StartDoc(const std::string& title) = 0;
  // The canvas's painter is active on the device while these run.
  virtual void NewPage(TCanvas& canvas) = 0;
  virtual void EndDoc(TCanvas& canvas) = 0;
  virtual void AbortDoc(TCanvas& canvas) = 0;
};

// A QPrinter (the framework's one, or a PDF printer); an aborted PDF job
// leaves no file behind.
class TQPrinterTarget : public TPrintTarget {
 public:
  explicit TQPrinterTarget(QPrinter& printer) : printer_(printer) {}
  bool Valid() const override;
  QPaintDevice* Device() override;
  int DpiX() const override;
  int DpiY() const override;
  int PageWidth() const override;
  int PageHeight() const override;
  bool PhysicalPageSize(TPoint& size) const override;
  bool PrintingOffset(TPoint& offset) const override;
  void StartDoc(const std::string& title) override;
  void NewPage(TCanvas& canvas) override;
  void EndDoc(TCanvas& canvas) override;
  void AbortDoc(TCanvas& canvas) override;

 private:
  QPrinter& printer_;
};

// Pages rendered to images: a sheet of a given size and resolution with a
// printable area inside it. Finished pages collect in Pages.
class TImagePrintTarget : public TPrintTarget {
 public:
  // Sheet size and printable rectangle in device pixels.
  TImagePrintTarget(int dpi_x, int dpi_y, TPoint sheet, TRect printable);
  bool ReportsPhysicalSize = true;
  bool ReportsOffset = true;
  std::vector<QImage> Pages;  // finished pages of the last ended job
  std::string Title;          // the last job's title
  int Aborted = 0;            // jobs aborted so far

  bool Valid() const override;
  QPaintDevice* Device() override { return &page_; }
  int DpiX() const override { return dpi_x_; }
  int DpiY() const override { return dpi_y_; }
  int PageWidth() const override { return printable_.Width(); }
  int PageHeight() const override { return printable_.Height(); }
  bool PhysicalPageSize(TPoint& size) const override;
  bool PrintingOffset(TPoint& offset) const override;
  void StartDoc(const std::string& title) override;
  void NewPage(TCanvas& canvas) override;
  void EndDoc(TCanvas& canvas) override;
  void AbortDoc(TCanvas& canvas) override;

 private:
  void ClearPage();
  int dpi_x_, dpi_y_;
  TPoint sheet_;
  TRect printable_;
  QImage page_;
  std::vector<QImage> job_;
};

class TvwPrinter;

// The printer's canvas, over the target's device.
class TPrinterCanvas : public TCanvas {
 public:
  TPrinterCanvas(TvwPrinter* printer, QPaintDevice* device) : TCanvas(device), vwPrinter(printer) {}
  TvwPrinter* vwPrinter;
};

// A printer measures and prints on the target it is made with, which stays
// the caller's and outlives it; without one, on the framework's printer
// (the one the print dialog sets up).
class TvwPrinter : public TObject {
 public:
  explicit TvwPrinter(TPrintTarget* target = nullptr);
  ~TvwPrinter() override;
  TvwPrinter(const TvwPrinter&) = delete;
  TvwPrinter& operator=(const TvwPrinter&) = delete;

  // 0 none, 1 measuring (information context), 2 printing (device context).
  void SetState(int state);
  int State() const { return state_; }
  void BeginDoc();
  void EndDoc();
  void Abort();
  void NewPage();
  TPrinterCanvas& Canvas();
  int PageWidth();
  int PageHeight();
  int DpiX();
  int DpiY();
  bool PhysicalPageSize(TPoint& size);
  bool PrintingOffset(TPoint& offset);

  std::string Title;
  bool Printing() const { return printing_; }
  bool Aborted() const { return aborted_; }
  int PageNumber() const { return page_number_; }

 private:
  void RequirePrinting() const;
  void RequireIdle() const;
  TPrintTarget& Target() const { return target_; }
  std::unique_ptr<TQPrinterTarget> framework_;  // the job's own, without a target
  TPrintTarget& target_;
  std::unique_ptr<TPrinterCanvas> canvas_;
  int page_number_ = 0;
  bool printing_ = false;
  bool aborted_ = false;
  int state_ = 0;
};
