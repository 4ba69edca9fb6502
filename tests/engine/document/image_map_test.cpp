// Client-side image maps: areas of each shape with their edge pixels,
// NOHREF, the order of areas, COORDS reading limits and bad coordinates,
// and a map named by USEMAP resolving links on a drawn picture.
#include <gtest/gtest.h>


#include <memory>
#include <string>
#include <vector>

#include "engine/images/engine_startup.h"
#include "engine/document/image_map.h"
#include "engine/document/image_obj.h"
#include "platform/core/text.h"
#include "tests/engine/html_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

// An AREA's attribute list, in the order given.
std::unique_ptr<TAttributeList> Area(const std::vector<std::pair<AttrCode, std::string>>& attrs) {
  auto list = std::make_unique<TAttributeList>();
  for (const auto& [code, text] : attrs) list->Add(new TAttribute(code, StrToIntDef(text, 0), text));
  return list;
}

std::string UrlAt(const TMapItem& map, int x, int y) {
  TUrlTarget* t = nullptr;
  if (!map.GetURL(x, y, t)) return "-";
  std::unique_ptr<TUrlTarget> owned(t);
  return owned->URL + (owned->Target.empty() ? "" : "@" + owned->Target);
}

TEST(ImageMap, ShapesCoverTheirEdgePixels) {
  TMapItem map;
  map.AddArea(*Area({{AttrCode::Href, "rect"}, {AttrCode::Coords, "0,0,10,10"}, {AttrCode::Target, "main"}}));
  map.AddArea(*Area({{AttrCode::Shape, "CIRCLE"}, {AttrCode::Coords, "40, 40, 5"}, {AttrCode::Href, "circ"}}));
  map.AddArea(*Area({{AttrCode::Shape, "polygon"}, {AttrCode::Href, "poly"}, {AttrCode::Coords, "100,100,120,100,100,120"}}));
  map.AddArea(*Area({{AttrCode::Shape, "rect"}, {AttrCode::Href, "swapped"}, {AttrCode::Coords, "210,210,200,200"}}));
  ASSERT_EQ(map.AreaCount(), 4);
  struct Probe {
    int x, y;
    const char* url;
  } probes[] = {
      {0, 0, "rect@main"},   {10, 10, "rect@main"}, {11, 5, "-"},        {5, 11, "-"},
      {40, 40, "circ"},      {45, 40, "circ"},      {40, 45, "circ"},    {46, 40, "-"},
      {35, 40, "circ"},      {44, 44, "-"},         {101, 101, "poly"},  {118, 101, "poly"},
      {119, 119, "-"},       {200, 200, "swapped"}, {210, 210, "swapped"}, {211, 205, "-"},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(UrlAt(map, p.x, p.y), p.url);
  }
}

TEST(ImageMap, FirstAreaDecidesAndNoHrefBlocks) {
  TMapItem map;
  map.AddArea(*Area({{AttrCode::Href, "a"}, {AttrCode::NoHref, ""}, {AttrCode::Coords, "0,0,9,9"}}));
  map.AddArea(*Area({{AttrCode::Href, "b"}, {AttrCode::Coords, "0,0,19,19"}}));
  map.AddArea(*Area({{AttrCode::NoHref, ""}, {AttrCode::Href, "c"}, {AttrCode::Coords, "30,0,39,9"}}));
  EXPECT_EQ(UrlAt(map, 5, 5), "-");   // the NOHREF area is first and has no link
  EXPECT_EQ(UrlAt(map, 15, 15), "b");
  EXPECT_EQ(UrlAt(map, 35, 5), "c");  // a later HREF sets the link again
}

TEST(ImageMap, CoordsReadingAndBadCoordinates) {
  struct Case {
    const char* shape;
    std::string coords;
    bool kept;
    int x, y;
    bool hit;
  } cases[] = {
      {"rect", "0,0,10", false, 0, 0, false},            // too few numbers
      {"circle", "5,5", false, 0, 0, false},
      {"poly", "0,0,10,0,10", false, 0, 0, false},
      {"rect", "0,,10,10", false, 0, 0, false},          // stops at the empty piece
      {"rect", "a,b,10,10", true, 0, 0, true},           // no number reads as 0
      {"circle", "10,10,-4", false, 0, 0, false},        // a negative radius is no circle
      {"rect", "-99999999,-5,99999999,5", true, 31999, 0, true},  // kept in range
      {"rect", "0,0,4,4,100,100", true, 50, 50, false},  // extra numbers ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " " + c.coords);
    TMapItem map;
    map.AddArea(*Area({{AttrCode::Shape, c.shape}, {AttrCode::Href, "u"}, {AttrCode::Coords, c.coords}}));
    EXPECT_EQ(map.AreaCount(), c.kept ? 1 : 0);
    EXPECT_EQ(UrlAt(map, c.x, c.y) == "u", c.hit);
  }
  // A polygon of 202 numbers uses the first 201 (100 points); the last
  // point's pair is incomplete and dropped.
  std::string many;
  for (int i = 0; i < 101; ++i) many += (i ? "," : "") + std::to_string(i % 2 ? 0 : 50) + "," + std::to_string(i);
  TMapItem map;
  map.AddArea(*Area({{AttrCode::Shape, "poly"}, {AttrCode::Href, "p"}, {AttrCode::Coords, many}}));
  EXPECT_EQ(map.AreaCount(), 1);
}

class MapDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineInit();
    TBitmap pic(40, 20);
    pic.SaveToFile(dir_.Path() + "/map.bmp");
    doc_.list->ShowImages = true;
    std::string base = dir_.Path() + "/";
    doc_.list->ExpandName = [base](const std::string& n) { return base + n; };
  }
  TestTempDir dir_;
  ParsedDoc doc_;
};

TEST_F(MapDoc, UsemapResolvesLinksOnTheDrawnPicture) {
  doc_.Parse(
      "<map name=\"Nav\"><area shape=rect coords=\"0,0,19,19\" href=\"left.htm\" target=t>"
      "<area shape=circle coords=\"30,10,5\" href=\"right.htm\"></map>"
      "<p>x <img src=map.bmp usemap=\"#nav\"> <map name=never><area coords=0,0,1,1 href=z>");
  ASSERT_EQ(doc_.list->MapList.Count(), 1);  // the unclosed map is dropped
  auto* map = dynamic_cast<TMapItem*>(doc_.list->MapList[0]);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->MapId, "NAV");
  doc_.Layout(300);
  TBitmap shot(300, 100);
  doc_.list->Draw(shot.Canvas(), TRect{0, 0, 300, 100}, 300, 0, 0);
  TImageObj* img = nullptr;
  for (TSection* s : doc_.TextSections())
    if (s->Images.Count() > 0) img = s->Images[0];
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->MapRef, "NAV");
  auto url_at = [&](int ix, int iy) -> std::string {
    TFormControlBase* fc = nullptr;
    TUrlTarget* t = nullptr;
    if (!doc_.list->GetURL(doc_.Canvas(), img->LastX + ix, img->LastDocY + iy, fc, t)) return "-";
    std::unique_ptr<TUrlTarget> owned(t);
    return owned->URL + "@" + owned->Target;
  };
  EXPECT_EQ(url_at(3, 3), "left.htm@t");
  EXPECT_EQ(url_at(35, 10), "right.htm@");
  EXPECT_EQ(url_at(25, 18), "-");
}

}  // namespace
