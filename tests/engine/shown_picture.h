// Test helper: the colour a document viewer shows at the middle of the first
// picture of its page, as its paint panel paints it.
#pragma once

#include <QImage>

#include "engine/document/image_obj.h"
#include "engine/document/paragraph_section.h"
#include "engine/view/doc_viewer.h"
#include "engine/view/paint_panel.h"
#include "platform/core/colors.h"

// clNone when there is no viewer or its page shows no picture.
inline TColor PictureColour(TDocViewer* v) {
  if (!v) return clNone;
  for (const auto& section : v->Document())
    if (auto* s = dynamic_cast<TSection*>(section.get()); s && s->Images.Count() > 0) {
      const QImage shot = v->PaintPanel()->grab().toImage();
      const TImageObj* img = s->Images[0];
      const QRgb c = shot.pixel(img->LastX + 8, img->LastDocY - v->Document().YOff + 8);
      return RGB(qRed(c), qGreen(c), qBlue(c));
    }
  return clNone;
}
