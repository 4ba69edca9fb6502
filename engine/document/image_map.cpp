/*
 * Builds the areas of a client-side image map from AREA attributes. Each area's COORDS text is
 * parsed into clamped integers and turned into a Qt region for its shape. The region is stored
 * with its link in Areas, and its target goes to the same index in AreaTargets; GetURL walks them
 * in insertion order.
 */
#include "engine/document/image_map.h"

#include <algorithm>
#include <vector>

#include <QPolygon>

#include "platform/core/text.h"

namespace {

enum class Shape { Rect, Circle, Poly };

// COORDS: numbers separated by commas; reading stops at an empty piece or
// after MaxCoords numbers; a piece that is no number reads as 0.
std::vector<int> ReadCoords(const std::string& text) {
  std::vector<int> out;
  size_t from = 0;
  // Each piece is cut to MaxCoordText characters before trimming. "1,,3" reads only {1}, because
  // the empty piece stops reading, and a trailing comma ends reading the same way.
  while (static_cast<int>(out.size()) < TMapItem::MaxCoords) {
    size_t comma = text.find(',', from);
    std::string piece = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    piece = Trim(piece.substr(0, TMapItem::MaxCoordText));
    if (piece.empty()) break;
    int v = StrToIntDef(piece, 0);
    out.push_back(std::clamp(v, -TMapItem::MaxCoordValue, TMapItem::MaxCoordValue));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

// Example: (10, 20, 5, 8) gives left 5, top 8, right 10, bottom 20.
QRect RectOf(int x1, int y1, int x2, int y2) {
  // Corners in either order cover the same pixels, both edges included.
  return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

}  // namespace

TMapItem::TMapItem() {
  Areas.SetOwnsObjects(true);
}

TMapItem::~TMapItem() = default;

void TMapItem::AddArea(const TAttributeList& attributes) {
  std::string href, target;
  Shape shape = Shape::Rect;
  std::vector<int> coords;
  for (const auto& a : attributes) {
    // Attributes apply in order: NOHREF after HREF clears the link, and HREF after NOHREF restores
    // it.
    switch (a->Which) {
      case AttrCode::Href: href = a->Name; break;
      case AttrCode::NoHref: href.clear(); break;
      case AttrCode::Target: target = a->Name; break;
      case AttrCode::Shape: {
        // Only the first four letters decide: "circle" and "polygon" match; any other value, such
        // as "default", gives a rectangle.
        std::string s = LowerCase(a->Name.substr(0, 4));
        shape = s == "circ" ? Shape::Circle : s == "poly" ? Shape::Poly : Shape::Rect;
        break;
      }
      case AttrCode::Coords: coords = ReadCoords(a->Name); break;
      default: break;
    }
  }
  QRegion region;
  bool made = false;
  switch (shape) {
    case Shape::Rect:
      if (coords.size() >= 4) {
        region = QRegion(RectOf(coords[0], coords[1], coords[2], coords[3]));
        made = true;
      }
      break;
    case Shape::Circle:
      // A negative radius describes no circle: the area is dropped.
      if (coords.size() >= 3 && coords[2] >= 0) {
        int x = coords[0], y = coords[1], r = coords[2];
        // A square of side 2r + 1 centred on (x, y) bounds the ellipse; r = 0 gives a single
        // pixel.
        region = QRegion(QRect(x - r, y - r, 2 * r + 1, 2 * r + 1), QRegion::Ellipse);
        made = true;
      }
      break;
    case Shape::Poly:
      if (coords.size() >= 6) {
        QPolygon poly;
        // Coordinates are taken as x, y pairs; an odd last number is ignored, and six numbers make
        // the three-point minimum.
        for (size_t i = 0; i + 1 < coords.size(); i += 2) poly << QPoint(coords[i], coords[i + 1]);
        region = QRegion(poly, Qt::WindingFill);
        made = true;
      }
      break;
  }
  if (!made) return;
  // Both lists grow together, so index i of Areas and AreaTargets describes the same area; an area
  // with no link is still stored.
  Areas.AddObject(href, new TAreaRegion(region));
  AreaTargets.Add(target);
}

bool TMapItem::GetURL(int x, int y, TUrlTarget*& url_target) const {
  for (int i = 0; i < Areas.Count(); ++i) {
    auto* area = static_cast<TAreaRegion*>(Areas.Objects(i));
    if (!area->Region.contains(QPoint(x, y))) continue;
    // An area without a link still ends the search, so it hides any later area under the point;
    // url_target is left untouched when false is returned.
    if (Areas.Strings(i).empty()) return false;
    url_target = new TUrlTarget;
    url_target->URL = Areas.Strings(i);
    url_target->Target = AreaTargets.Strings(i);
    return true;
  }
  return false;
}
