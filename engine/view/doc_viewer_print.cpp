// TDocViewer::Print: prints a copy of the document page by page on the
// print target of the viewer's host. The printer canvas is mapped so that one logical unit is
// one screen pixel; margins are centimetres; a page ends at the top of the
// first line that does not fit (or at a forced break), and the host may draw
// a header and a footer into the margins of every printed page.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/view/doc_viewer.h"
#include "engine/base/engine_utils.h"
#include "engine/document/section_list.h"
#include "engine/view/vw_printer.h"

namespace {

constexpr double kInchesPerCm = 0.3937007874;
const char* const kNoBody = "Margins leave no room to print";
constexpr int kScreenDpi = kPixelsPerInch;

int CmToDevice(double cm, int dpi) { return static_cast<int>(std::lround(cm * kInchesPerCm * dpi)); }

// One logical unit is one screen pixel; logical (0, origin_y) is the
// device's top-left.
void MapToScreenUnits(TCanvas& canvas, int dpi_x, int dpi_y, int origin_y) {
  canvas.SetWindowExt(kScreenDpi, kScreenDpi);
  canvas.SetViewportExt(dpi_x, dpi_y);
  canvas.SetViewportOrg(0, 0);
  canvas.SetWindowOrg(0, origin_y);
}

}  // namespace

void TDocViewer::Print(int from_page, int to_page) {
  print_page_counter_ = 0;
  if (processing_ || doc_->Empty()) return;

  // The print copy and the job's own printer (which goes first) last as
  // long as the job.
  TSectionList copy(*doc_);
  copy.SetYOffset(0);
  copy.Printing = true;
  copy.SetBackground(0xFFFFFF);
  // Paper shows the page, not the screen's selection.
  copy.SelB = copy.SelE = 0;
  TvwPrinter printer(host_.PrintTarget());

  // The sheet: resolution, unprintable edges and the body the margins
  // leave, in device units. Margins that leave no body start no job.
  const int dpi_x = printer.DpiX(), dpi_y = printer.DpiY();
  TPoint phys{-1, -1}, offset{0, 0};
  if (!printer.PhysicalPageSize(phys)) phys = {-1, -1};
  if (!printer.PrintingOffset(offset)) offset = {0, 0};
  const int page_w = printer.PageWidth(), page_h = printer.PageHeight();
  const int right_unprintable = std::max(phys.X - page_w - offset.X, 0);
  const int bottom_unprintable = std::max(phys.Y - page_h - offset.Y, 0);
  const int left = CmToDevice(settings_.PrintMarginLeft, dpi_x) - offset.X;
  const int right = CmToDevice(settings_.PrintMarginRight, dpi_x) - right_unprintable;
  const int body_w_dev = page_w - (right + left);
  const int top = CmToDevice(settings_.PrintMarginTop, dpi_y) - offset.Y;
  const int bottom = CmToDevice(settings_.PrintMarginBottom, dpi_y) - bottom_unprintable;
  const int body_h_dev = page_h - (top + bottom);
  if (body_w_dev <= 0 || body_h_dev <= 0) throw EPrinter(kNoBody);

  print_page_counter_ = 1;
  if (!GetDocumentName().empty()) printer.Title = GetDocumentName();
  bool printed_any = false;  // a page at or after FromPage reached the paper

  try {
    printer.BeginDoc();
    TCanvas& canvas = printer.Canvas();
    MapToScreenUnits(canvas, dpi_x, dpi_y, 0);

    // Horizontal in screen units.
    const int left_margin = MulDiv(left, kScreenDpi, dpi_x);
    const int body_w = std::max(MulDiv(body_w_dev, kScreenDpi, dpi_x), 1);

    int max_width = 0, curs = 0;
    copy.DoLogic(canvas, 0, body_w, max_width, curs);

    // Vertical in screen units.
    const int top_margin = MulDiv(top, kScreenDpi, dpi_y);
    const int body_h = std::max(MulDiv(body_h_dev, kScreenDpi, dpi_y), 1);
    const int page_height = MulDiv(page_h, kScreenDpi, dpi_y);
    const int page_width = MulDiv(page_w, kScreenDpi, dpi_x);

    const bool decorate = host_.DecoratesPages();
    TFont spare_font;
    TPen spare_pen;
    TBrush spare_brush;

    int page_top = 0;
    bool stop = false;
    while (print_page_counter_ <= to_page && !stop) {
      TRect arect{left_margin, page_top, left_margin + body_w, page_top + body_h};
      MapToScreenUnits(canvas, dpi_x, dpi_y, page_top - top_margin);
      // The clip region, device (0, top - 1) to (body + left + 2, top + body + 2).
      TPoint c1 = canvas.DeviceToLogical({0, top - 1});
      TPoint c2 = canvas.DeviceToLogical({body_w_dev + left + 2, top + body_h_dev + 2});
      canvas.SetClipRect(TRect{c1.X, c1.Y, c2.X, c2.Y});

      if (print_page_counter_ < from_page) {
        // Off the clip region: nothing reaches the paper, the page end is found.
        copy.Draw(canvas, arect, body_w, 3 * body_w + left_margin, 0);
      } else {
        printed_any = true;
        copy.Draw(canvas, arect, body_w, left_margin, 0);
        if (decorate) {
          spare_font = canvas.Font();
          spare_pen = canvas.Pen();
          spare_brush = canvas.Brush();
          canvas.ClearClip();
          canvas.Brush().SetColor(clWhite);
          canvas.Pen().SetColor(clWhite);
          canvas.Pen().SetStyle(TPenStyle::psSolid);
          // Blank what lies below the page's last line and above its top.
          canvas.Rectangle(left_margin, copy.PageBottom, left_margin + body_w, page_top + body_h);
          canvas.Rectangle(left_margin, page_top - top_margin, left_margin + body_w, page_top - 1);
          unsigned align = canvas.TextAlign();
          canvas.SetTextAlign(0);
          canvas.SetWindowOrg(0, 0);
          host_.PrintHeader(this, canvas, print_page_counter_, page_width, top_margin, stop);
          canvas.SetWindowOrg(0, -(top_margin + body_h));
          host_.PrintFooter(this, canvas, print_page_counter_, page_width,
                            page_height - (top_margin + body_h), stop);
          canvas.Font() = spare_font;
          canvas.Pen() = spare_pen;
          canvas.Brush() = spare_brush;
          canvas.SetTextAlign(align);
        }
      }

      // The next page starts where this one ended; a page end that does not
      // move on (a line taller than the page) would print the same page for
      // ever, so such a page is cut at the body height.
      int next_top = copy.PageBottom;
      if (next_top <= page_top) next_top = page_top + body_h;
      page_top = next_top;
      int line_top = 0, index = 0;
      if (!copy.GetLineTopAt(page_top, line_top, index)) stop = true;

      if (!stop && from_page <= print_page_counter_ && print_page_counter_ < to_page) printer.NewPage();
      ++print_page_counter_;
    }
    canvas.ClearClip();
  } catch (...) {
    try {
      if (printer.Printing()) {
        if (printed_any) printer.EndDoc();
        else printer.Abort();
      }
    } catch (...) {
    }
    --print_page_counter_;
    throw;
  }
  // When no page at or after FromPage was laid out nothing was printed and
  // the job is dropped.
  if (printed_any) printer.EndDoc();
  else printer.Abort();
  --print_page_counter_;
}
