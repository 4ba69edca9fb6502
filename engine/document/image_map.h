// Client-side image maps: one TMapItem per MAP element, holding its AREA
// elements in order. Each area is a region of the picture (a rectangle, a
// circle or a polygon) with a link and a target; a point on the picture
// takes the link of the first area that holds it.
#pragma once

#include <string>

#include <QRegion>

#include "engine/markup/attributes.h"
#include "platform/core/string_list.h"

class TMapItem : public TObject {
 public:
  static constexpr int MaxCoords = 201;
  static constexpr size_t MaxCoordText = 20;
  // Coordinates are kept to this range so that no area can overflow the
  // region arithmetic.
  static constexpr int MaxCoordValue = 32000;

  TMapItem();
  ~TMapItem() override;
  TMapItem(const TMapItem&) = delete;
  TMapItem& operator=(const TMapItem&) = delete;

  // One AREA: HREF, NOHREF, SHAPE, TARGET and COORDS in attribute order. An
  // area without enough numbers for its shape is dropped.
  void AddArea(const TAttributeList& attributes);
  // The first area holding X, Y decides: its link (a new TUrlTarget for the
  // caller) when it has one, else false.
  bool GetURL(int x, int y, TUrlTarget*& url_target) const;
  int AreaCount() const { return Areas.Count(); }

  std::string MapId;        // the MAP's NAME, upper-cased
  TStringList Areas;        // link text -> its region (a TAreaRegion)
  TStringList AreaTargets;  // the area's target, same order
};

// One area's region of a map.
class TAreaRegion : public TObject {
 public:
  explicit TAreaRegion(QRegion region) : Region(std::move(region)) {}
  QRegion Region;
};
