/*
 * Drawing helpers shared by sections and controls: text measurement, word-wrapped text in a
 * rectangle, the white framed box of a form control, a one-pixel bevel and a tiled background
 * bitmap. Each helper that changes the canvas's pen, brush or text alignment puts it back before
 * returning.
 */
#include "engine/document/draw_utils.h"

#include "engine/document/section_list.h"

int GetXExtent(TCanvas& canvas, const std::string& text, int count) {
  // A count of zero or less gives 0; a count past the text's end measures the whole text.
  if (count <= 0) return 0;
  return canvas.TextWidth(text.substr(0, static_cast<size_t>(count)));
}

void DrawWrappedText(TCanvas& canvas, const TRect& r, const std::string& text) {
  // Every line is as tall as the letter A in the current font.
  int line_height = canvas.TextHeight("A");
  unsigned saved_align = canvas.TextAlign();
  canvas.SetTextAlign(taTop);
  int top = r.Top;
  int width = r.Width();
  std::string rest = text;
  std::string line;
  auto trim = [](std::string& s) {
    size_t a = s.find_first_not_of(' ');
    s = a == std::string::npos ? std::string() : s.substr(a);
  };
  trim(rest);
  // Stops once the next line would not fit wholly inside the rectangle.
  while (!rest.empty() && r.Bottom >= top + line_height) {
    size_t blank = rest.find(' ');
    std::string word = rest.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : rest.substr(blank);
    trim(rest);
    // A word that overflows the line starts the next one, and a word wider than the rectangle
    // still gets a line of its own. TextRect clips it to the rectangle.
    if (canvas.TextWidth(line + word) > width) {
      if (!line.empty()) {
        canvas.TextRect(r, r.Left, top, line);
        top += line_height;
      }
      line = word + " ";
    } else {
      line += word + " ";
    }
  }
  // The last, unfinished line is drawn only if it fits.
  if (!line.empty() && r.Bottom >= top + line_height) canvas.TextRect(r, r.Left, top, line);
  canvas.SetTextAlign(saved_align);
}

void FormControlRect(TCanvas& canvas, const TRect& r, bool raised) {
  TPen saved_pen = canvas.Pen();
  TBrush saved_brush = canvas.Brush();
  // The box is filled white first, and the brush is restored before the frame is drawn.
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(r);
  canvas.Brush() = saved_brush;
  // The devices here are colour devices: a 2-pixel frame in two colours.
  canvas.Pen().SetStyle(TPenStyle::psSolid);
  canvas.Pen().SetWidth(2);
  // Raised puts silver on the top and left and the shadow on the bottom and right; sunken swaps
  // them.
  TColor first = raised ? clSilver : clBtnShadow;
  TColor second = raised ? clBtnShadow : clSilver;
  canvas.Pen().SetColor(first);
  canvas.MoveTo(r.Left, r.Bottom - 1);
  canvas.LineTo(r.Left, r.Top);
  canvas.LineTo(r.Right - 1, r.Top);
  canvas.Pen().SetColor(second);
  canvas.LineTo(r.Right - 1, r.Bottom - 1);
  canvas.LineTo(r.Left, r.Bottom - 1);
  canvas.Pen() = saved_pen;
}

void RaisedRect(const TSectionList& document, TCanvas& canvas, const TRect& r, bool raised) {
  // Light when printing, when the background's low 24 bits are all set, or when it is clWindow and
  // that resolves to white.
  bool light = document.Printing || (document.Background & 0xFFFFFF) == 0xFFFFFF ||
               (document.Background == clWindow && ColorToRGB(clWindow) == clWhite);
  // Sunken puts the shadow on the top and left. Raised puts it on the bottom and right, with
  // highlight, or silver on a light page, on the other edges.
  TColor top_left = !raised ? clBtnShadow : (light ? clSilver : clBtnHighlight);
  TColor bottom_right = raised ? clBtnShadow : (light ? clSilver : clBtnHighlight);
  TPen saved_pen = canvas.Pen();
  canvas.Pen().SetStyle(TPenStyle::psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(top_left);
  canvas.MoveTo(r.Left, r.Bottom);
  canvas.LineTo(r.Left, r.Top);
  canvas.LineTo(r.Right, r.Top);
  canvas.Pen().SetColor(bottom_right);
  canvas.LineTo(r.Right, r.Bottom);
  canvas.LineTo(r.Left, r.Bottom);
  canvas.Pen() = saved_pen;
}

void TileBackground(TCanvas& canvas, const TBitmap& bitmap, const TRect& clip, int x_scroll, int y_scroll) {
  const int bw = bitmap.Width(), bh = bitmap.Height();
  if (bw <= 0 || bh <= 0) return;
  // Tile origin on the canvas: x_scroll 250 with 100-pixel tiles gives x0 -50, so with clip.Left 0
  // tiles start at -50, 50, 150 and so on.
  const int x0 = -(x_scroll % bw), y0 = -(y_scroll % bh);
  int first_x = x0 + ((clip.Left - x0) / bw) * bw;
  int first_y = y0 + ((clip.Top - y0) / bh) * bh;
  // Integer division rounds toward zero, so when clip.Left - x0 is negative the first tile can
  // start right of the clip edge; moving back one tile covers the gap.
  if (first_x > clip.Left) first_x -= bw;
  if (first_y > clip.Top) first_y -= bh;
  for (int y = first_y; y < clip.Bottom; y += bh)
    for (int x = first_x; x < clip.Right; x += bw) canvas.Draw(x, y, bitmap);
}
