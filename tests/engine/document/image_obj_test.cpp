// Inline images in documents: sizing from WIDTH, HEIGHT and the picture,
// floating images and the text that flows beside them, BR CLEAR, the link
// border, the framed box with ALT text for missing pictures and with
// images off, ISMAP links, the image-fit host call, cache users, animated
// GIFs stepping on the manual timer clock and the print copy.
#include <gtest/gtest.h>


#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/images/engine_startup.h"
#include "engine/images/gif_animation.h"
#include "engine/images/image_cache.h"
#include "engine/images/palette.h"
#include "engine/document/image_obj.h"
#include "engine/document/indent_manager.h"
#include "engine/document/sel_text.h"
#include "engine/markup/viewer_host.h"
#include "platform/core/stream.h"
#include "platform/gui/timer.h"
#include "tests/engine/gif_test_util.h"
#include "tests/engine/html_test_util.h"
#include "tests/support/qt_image_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr TColor kPicColor = 0x00A000;  // the test picture's green (BGR)

class ImageDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineInit();
    doc_.list->ShowImages = true;
    std::string base = Dir();
    doc_.list->ExpandName = [base](const std::string& n) { return base + n; };
    // A 40 x 20 green picture.
    TBitmap pic(40, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) pic.SetPixel(x, y, kPicColor);
    pic.SaveToFile(Dir() + "pic.bmp");
  }
  std::string Dir() const { return dir_.Path() + "/"; }
  // Parses, lays out at Width and draws on a white bitmap of that width.
  void Show(const std::string& html, int width = 300) {
    doc_.list->Clear();
    doc_.anchors.Clear();
    doc_.Parse(html);
    height_ = doc_.Layout(width);
    shot_ = std::make_unique<TBitmap>(width, std::clamp(height_, 1, 2000) + 20);
    TCanvas& c = shot_->Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, width, shot_->Height()});
    doc_.list->Draw(c, TRect{0, 0, width, shot_->Height()}, width, 0, 0);
  }
  TSection* First() {
    auto sections = doc_.TextSections();
    return sections.empty() ? nullptr : sections.front();
  }
  TImageObj* Image(int n = 0) {
    for (TSection* s : doc_.TextSections())
      for (const auto& img : s->Images)
        if (n-- == 0) return img.get();
    return nullptr;
  }
  TColor Px(int x, int y) { return shot_->Pixel(x, y) & 0xFFFFFF; }
  std::unique_ptr<TUrlTarget> UrlAt(int x, int y) {
    TFormControlBase* fc = nullptr;
    TUrlTarget* t = nullptr;
    if (!doc_.list->GetURL(doc_.Canvas(), x, y, fc, t)) return nullptr;
    return std::unique_ptr<TUrlTarget>(t);
  }

  TestTempDir dir_;
  ParsedDoc doc_;
  std::unique_ptr<TBitmap> shot_;
  int height_ = 0;
};

TEST_F(ImageDoc, SizeFromAttributesAndPicture) {
  struct Case {
    const char* attrs;
    int layout_width;
    int w, h;
  } cases[] = {
      {"", 300, 40, 20},
      {"width=80", 300, 80, 40},                 // keeps the aspect ratio
      {"height=10", 300, 20, 10},
      {"width=30 height=7", 300, 30, 7},
      {"width=50%", 300, 150, 20},               // half the width, natural height
      {"width=50% height=9", 200, 100, 9},
      {"width=200%", 300, 40, 20},               // a percentage above 100 is ignored
      {"width=999999", 300, 32000, 16000},       // huge sizes are kept in range
      {"width=-30", 300, 40, 20},                // a negative size counts as none
      {"height=0 width=0", 300, 40, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    ParsedDoc fresh;
    doc_.list.swap(fresh.list);
    doc_.list->ShowImages = true;
    std::string base = Dir();
    doc_.list->ExpandName = [base](const std::string& n) { return base + n; };
    doc_.Parse(std::string("<img src=pic.bmp ") + c.attrs + ">");
    doc_.Layout(c.layout_width);
    ASSERT_NE(Image(), nullptr);
    EXPECT_EQ(Image()->PicWidth, c.w);
    EXPECT_EQ(Image()->PicHeight, c.h);
    EXPECT_EQ(Image()->OuterWidth, c.w);
    doc_.list.swap(fresh.list);
  }
}

TEST_F(ImageDoc, HugeImagesAreDrawnClippedToThePage) {
  Show("<img src=pic.bmp width=99999 height=99999>", 300);
  EXPECT_EQ(Image()->PicWidth, 32000);
  EXPECT_EQ(Image()->PicHeight, 32000);
  EXPECT_EQ(Px(150, 100), kPicColor);
}

TEST_F(ImageDoc, PercentWidthFollowsEveryLayout) {
  Show("<img src=pic.bmp width=25%>", 400);
  EXPECT_EQ(Image()->PicWidth, 100);
  doc_.Layout(200);
  EXPECT_EQ(Image()->PicWidth, 50);
}

TEST_F(ImageDoc, PictureIsDrawnStretchedAtItsPlaceInTheLine) {
  Show("ab<img src=pic.bmp width=20 height=30>cd");
  TSection* s = First();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Text(), std::string("ab\x04" "cd"));
  int x_img = 0, y_img = 0, x_c = 0, y_c = 0;
  ASSERT_TRUE(s->CursorToXY(doc_.Canvas(), 2, x_img, y_img));
  ASSERT_TRUE(s->CursorToXY(doc_.Canvas(), 3, x_c, y_c));
  EXPECT_EQ(x_c - x_img, 20);  // the image takes its width in the line
  // Bottom-aligned: the line grows so the 30-pixel picture sits on the
  // baseline.
  const LineRec& line = s->Lines()[0];
  EXPECT_GE(line.Total(), 30);
  TImageObj* img = Image();
  EXPECT_EQ(Px(img->LastX + 5, img->LastDocY + 5), kPicColor);
  EXPECT_EQ(Px(img->LastX + 19, img->LastDocY + 29), kPicColor);
  EXPECT_NE(Px(img->LastX + 20, img->LastDocY + 29), kPicColor);
}

TEST_F(ImageDoc, VerticalAlignmentPlacesTheBoxOnTheLine) {
  struct Case {
    const char* align;
    int code;
  } cases[] = {{"top", iaTop}, {"middle", iaMiddle}, {"absmiddle", iaMiddle},
               {"bottom", iaBottom}, {"baseline", iaBottom}, {"", iaBottom}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    Show(std::string("Text <img src=pic.bmp height=60 width=10 align=") + c.align + "> more");
    TImageObj* img = Image();
    EXPECT_EQ(img->ImgAlign, c.code);
    const LineRec& line = First()->Lines()[0];
    int line_top = line.DrawY;
    int baseline = line_top + line.SpaceBefore + line.LineHt - line.Descent;
    if (c.code == iaTop) {
      EXPECT_EQ(img->LastDocY, line_top);
      EXPECT_EQ(line.SpaceBefore, 0);
      EXPECT_EQ(line.SpaceAfter, 60 - line.LineHt);
    } else if (c.code == iaBottom) {
      EXPECT_EQ(img->LastDocY + 60, baseline);
      EXPECT_EQ(line.SpaceAfter, 0);
    } else {
      // Centred on the text: as much of it above the line as below.
      EXPECT_GT(line.SpaceBefore, 0);
      EXPECT_GT(line.SpaceAfter, 0);
      EXPECT_LT(img->LastDocY, line_top + line.SpaceBefore);
    }
    // The box lies within the line's height (a middle box is centred on the
    // text without its leading, so it may reach one pixel lower).
    EXPECT_GE(img->LastDocY, line_top);
    EXPECT_LE(img->LastDocY + 60, line_top + line.Total() + (c.code == iaMiddle ? 1 : 0));
  }
}

TEST_F(ImageDoc, MinMaxWidthCountsFixedImagesAndFloats) {
  Show("ab <img src=pic.bmp width=120> cd");
  int mn = 0, mx = 0;
  First()->MinMaxWidth(doc_.Canvas(), mn, mx);
  EXPECT_EQ(mn, 120);
  EXPECT_GT(mx, 120);
  Show("<img src=pic.bmp align=left width=30> ab");
  int fmn = 0, fmx = 0;
  First()->MinMaxWidth(doc_.Canvas(), fmn, fmx);
  EXPECT_GE(fmn, 35);  // the float and its side space
  EXPECT_GE(fmx, fmn);
  Show("ab <img src=pic.bmp width=90%>");
  First()->MinMaxWidth(doc_.Canvas(), mn, mx);
  EXPECT_LT(mn, 40);  // a percentage image sets no minimum
}

TEST_F(ImageDoc, ImagesInPreformattedText) {
  Show("<pre>a <img src=pic.bmp> b\rnext</pre>");
  auto sections = doc_.TextSections();
  ASSERT_GE(sections.size(), 1u);
  EXPECT_EQ(sections[0]->Text(), std::string("a \x04 b"));
  ASSERT_NE(Image(), nullptr);
  EXPECT_EQ(Image()->TextPos, 2);
  EXPECT_EQ(Px(Image()->LastX + 2, Image()->LastDocY + 2), kPicColor);
}

TEST(IndentManagerUpdate, FloatsRegisterBoxesWithTheirSideSpace) {
  IndentManager imgr;
  imgr.Reset(0, 300);
  imgr.Update(0, nullptr);  // nothing for no image
  TAttributeList left_attrs, right_attrs;
  left_attrs.Add(new TAttribute(AttrCode::Align, 0, "LEFT"));
  right_attrs.Add(new TAttribute(AttrCode::Align, 0, "right"));
  right_attrs.Add(new TAttribute(AttrCode::HSpace, -12, "-12"));
  TImageObj left(0, left_attrs), right(1, right_attrs);
  left.OuterWidth = 40;
  left.OuterHeight = 50;
  right.OuterWidth = 60;
  right.OuterHeight = 20;
  imgr.Update(10, &left);
  imgr.Update(10, &right);
  EXPECT_EQ(left.FloatX, 0);
  EXPECT_EQ(imgr.LeftIndent(10), 45);
  EXPECT_EQ(imgr.LeftIndent(59), 45);
  EXPECT_EQ(imgr.LeftIndent(60), 0);
  EXPECT_EQ(right.SideSpace, 12);
  EXPECT_EQ(right.FloatX, 240);
  EXPECT_EQ(imgr.RightSide(10), 300 - 72);
  EXPECT_EQ(imgr.RightSide(30), 300);
  // A second left float stands beside the first.
  TImageObj next(2, left_attrs);
  next.OuterWidth = 10;
  next.OuterHeight = 10;
  imgr.Update(20, &next);
  EXPECT_EQ(next.FloatX, 45);
  EXPECT_EQ(imgr.LeftIndent(20), 60);
}

TEST_F(ImageDoc, TextFlowsBesideFloatsAndBrClearMovesBelow) {
  Show("<img src=pic.bmp align=left height=100 width=50> words beside<br clear=left>below", 300);
  auto sections = doc_.TextSections();
  ASSERT_EQ(sections.size(), 2u);
  TSection* first = sections[0];
  // No blank before the text: it starts right of the float and its space.
  EXPECT_EQ(first->Text(), std::string("\x04" "words beside"));
  int x = 0, y = 0;
  ASSERT_TRUE(first->CursorToXY(doc_.Canvas(), 1, x, y));
  EXPECT_EQ(x, 50 + TImageObj::DefaultSideSpace);
  EXPECT_EQ(Image()->FloatX, 0);
  EXPECT_EQ(Px(10, 10), kPicColor);
  // BR CLEAR=left starts the next text below the image.
  TSection* below = sections[1];
  ASSERT_TRUE(below->CursorToXY(doc_.Canvas(), below->StartCurs, x, y));
  EXPECT_GE(y, 100);
  EXPECT_EQ(x, 0);
  EXPECT_GE(height_, 100);
}

TEST_F(ImageDoc, RightFloatTakesTheRightEdge) {
  Show("<img src=pic.bmp align=right hspace=30> text", 300);
  TImageObj* img = Image();
  EXPECT_EQ(img->SideSpace, 20);  // HSPACE is kept to 20
  EXPECT_EQ(img->FloatX, 260);
  EXPECT_EQ(Px(270, 10), kPicColor);
  EXPECT_NE(Px(250, 10), kPicColor);
  // The text wraps before the float and its space.
  Show("<img src=pic.bmp align=right> aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk", 300);
  for (const LineRec& line : First()->Lines()) {
    if (line.DrawY < 20) {
      EXPECT_LE(line.LineX, 300 - 45);
    }
  }
  int max_right = 0;
  TSection* s = First();
  for (int p = s->StartCurs + 1; p < s->StartCurs + s->Len; ++p) {
    int x = 0, y = 0;
    if (s->CursorToXY(doc_.Canvas(), p, x, y) && y < 20) max_right = std::max(max_right, x);
  }
  EXPECT_LE(max_right, 255);
}

// TRANSP belongs to the image that gives it: the other uses of the same
// picture, on the same page, before it or on a later page, stay opaque.
TEST_F(ImageDoc, TranspLeavesTheLowerLeftColourOutOfItsOwnImageOnly) {
  // A green picture with a red frame; its lower-left pixel is red.
  TBitmap framed(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      framed.SetPixel(x, y, (x < 2 || y >= 18) ? clRed : kPicColor);
  framed.SaveToFile(Dir() + "framed.bmp");
  struct Case {
    const char* html;
    std::vector<bool> clear;  // per image: the page shows through its corner
  };
  const Case cases[] = {
      {"<img src=framed.bmp transp> <img src=framed.bmp>", {true, false}},
      {"<img src=framed.bmp> <img src=framed.bmp transp>", {false, true}},
      {"<img src=framed.bmp>", {false}},  // a later page, the picture still cached
      {"<img src=framed.bmp transp>", {true}},
  };
  for (const Case& c : cases) {
    Show(c.html);
    for (size_t i = 0; i < c.clear.size(); ++i) {
      TImageObj* img = Image(static_cast<int>(i));
      EXPECT_EQ(img->TransparencyKind, c.clear[i] ? 1 : 0) << c.html << " image " << i;
      EXPECT_EQ(Px(img->LastX, img->LastDocY), c.clear[i] ? TColor(0xFFFFFF) : TColor(clRed & 0xFFFFFF))
          << c.html << " image " << i;
      EXPECT_EQ(Px(img->LastX + 5, img->LastDocY + 5), kPicColor) << c.html << " image " << i;
    }
  }
}

TEST_F(ImageDoc, SelectionAndSearchStepOverImages) {
  Show("ab<img src=pic.bmp width=30 height=10>cd <img src=nothing.bmp> ef");
  TSection* s = First();
  // The cursor lands on the image's position from its middle on.
  int x0 = 0, y0 = 0;
  ASSERT_TRUE(s->CursorToXY(doc_.Canvas(), s->StartCurs + 2, x0, y0));
  int line_y = 0, line_h = 0;
  TCell* cell = nullptr;
  EXPECT_EQ(doc_.list->FindCursor(doc_.Canvas(), x0 + 10, 1, line_y, line_h, cell), s->StartCurs + 2);
  EXPECT_EQ(doc_.list->FindCursor(doc_.Canvas(), x0 + 20, 1, line_y, line_h, cell), s->StartCurs + 3);
  EXPECT_EQ(doc_.list->FindString(0, "cd", true), s->StartCurs + 3);
  // Copied text leaves the images out.
  std::string clip;
  doc_.list->SelB = s->StartCurs;
  doc_.list->SelE = s->StartCurs + s->Len;
  ASSERT_TRUE(doc_.list->CopySelection(clip));
  EXPECT_EQ(clip, "abcd  ef");
}

TEST_F(ImageDoc, LinkBorderInTheLinkColour) {
  Show("<a href=\"x.htm\"><img src=pic.bmp></a>");
  TImageObj* img = Image();
  EXPECT_TRUE(img->LinkBorder);
  EXPECT_EQ(img->OuterWidth, 42);
  EXPECT_EQ(img->OuterHeight, 22);
  int bx = img->LastX - 1, by = img->LastDocY - 1;
  EXPECT_EQ(Px(bx, by), ColorToRGB(0xFF0000));        // the hot-spot colour
  EXPECT_EQ(Px(bx + 41, by + 21), ColorToRGB(0xFF0000));
  EXPECT_EQ(Px(bx + 1, by + 1), kPicColor);
  auto link = UrlAt(img->LastX + 3, img->LastDocY + 3);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->URL, "x.htm");

  Show("<a href=\"x.htm\"><img src=pic.bmp border=0></a>");
  EXPECT_FALSE(Image()->LinkBorder);
  EXPECT_EQ(Image()->OuterWidth, 40);
  EXPECT_EQ(Px(Image()->LastX, Image()->LastDocY), kPicColor);
}

TEST_F(ImageDoc, ServerMapAppendsTheClickPoint) {
  Show("<a href=\"cgi\"><img src=pic.bmp ismap border=0></a>");
  TImageObj* img = Image();
  auto link = UrlAt(img->LastX + 3, img->LastDocY + 4);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->URL, "cgi?3,4");
  // An image outside any link is no link, and the point is an object.
  Show("<img src=pic.bmp>");
  img = Image();
  EXPECT_EQ(UrlAt(img->LastX + 3, img->LastDocY + 3), nullptr);
  TObject* obj = nullptr;
  int ix = 0, iy = 0;
  ASSERT_TRUE(doc_.list->PtInObject(img->LastX + 3, img->LastDocY + 4, obj, ix, iy));
  EXPECT_EQ(obj, img);
  EXPECT_EQ(ix, 3);
  EXPECT_EQ(iy, 4);
}

TEST_F(ImageDoc, MissingPictureShowsAFramedBoxWithItsAltText) {
  struct Case {
    const char* html;
    int w, h;  // -1: wider than the bare box
  } cases[] = {
      {"<img src=nothing.bmp>", 26, 24},
      {"<img src=nothing.bmp width=10 height=12>", 10, 12},
      {"<img src=nothing.bmp width=90>", 26, 24},
      {"<img src=nothing.bmp alt=\"A long alternative text\">", -1, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    Show(c.html);
    TImageObj* img = Image();
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->Substitute());
    if (c.w >= 0) EXPECT_EQ(img->PicWidth, c.w);
    else EXPECT_GT(img->PicWidth, 100);
    EXPECT_EQ(img->PicHeight, c.h);
  }
  // The alt text is drawn right of the stock picture, inside a sunken frame.
  Show("<img src=nothing.bmp alt=\"Lost WWWW\">");
  TImageObj* img = Image();
  int left = img->LastX, top = img->LastDocY;
  EXPECT_EQ(Px(left, top + 5), ColorToRGB(clBtnShadow));
  int ink = 0;
  for (int y = top + 4; y < top + img->PicHeight - 1; ++y)
    for (int x = left + 24; x < left + img->PicWidth - 2; ++x)
      if (Px(x, y) != 0xFFFFFF) ++ink;
  EXPECT_GT(ink, 10);
  // The stock missing-picture is drawn at its own size inside the frame.
  int stock = 0;
  for (int y = top + 4; y < top + 20; ++y)
    for (int x = left + 4; x < left + 20; ++x)
      if (Px(x, y) != 0xFFFFFF) ++stock;
  EXPECT_GT(stock, 0);
}

TEST_F(ImageDoc, ImagesOffShowThePlaceholderAndKeepGivenSizes) {
  doc_.list->ShowImages = false;
  Show("<img src=pic.bmp width=70 height=50 alt=Hi><img src=pic.bmp alt=Hi>");
  EXPECT_EQ(Image(0)->PicWidth, 70);
  EXPECT_EQ(Image(0)->PicHeight, 50);
  EXPECT_GE(Image(1)->PicWidth, 26);
  EXPECT_EQ(Image(1)->PicHeight, 24);
  EXPECT_EQ(doc_.list->Images().IndexOf(Dir() + "pic.bmp"), -1);  // nothing fetched
  EXPECT_NE(Px(Image(0)->LastX + 30, Image(0)->LastDocY + 25), kPicColor);
  // Turned on, the picture is fetched at the next layout; the given size
  // stays.
  doc_.list->ShowImages = true;
  doc_.Layout(300);
  EXPECT_EQ(Image(0)->PicWidth, 70);
  EXPECT_FALSE(Image(0)->Substitute());
  EXPECT_EQ(Image(1)->PicWidth, 40);  // the box's size was never settled
}

TEST_F(ImageDoc, CacheUsersAreGivenBackOnlyWhenTaken) {
  Show("<img src=pic.bmp><img src=pic.bmp><img src=nothing.bmp>");
  int index = doc_.list->Images().IndexOf(Dir() + "pic.bmp");
  ASSERT_GE(index, 0);
  EXPECT_EQ(doc_.list->Images().Items(index)->UsageCount, 2);
  // A picture in the cache that a missing image names is not released by it.
  doc_.list->Clear();
  index = doc_.list->Images().IndexOf(Dir() + "pic.bmp");
  ASSERT_GE(index, 0);
  EXPECT_EQ(doc_.list->Images().Items(index)->UsageCount, 0);
}

class FitHost : public TViewerHost {
 public:
  bool on = true;
  int calls = 0;
  bool ImageFitOn() const override { return on; }
  void ajustaImagen(int& w, int& h) override {
    ++calls;
    w /= 2;
    h /= 2;
  }
};

TEST_F(ImageDoc, ImageFitStartsFromTheNaturalSize) {
  FitHost host;
  doc_.list->Host = &host;
  Show("<img src=pic.bmp width=300 height=300>");
  doc_.list->Host = nullptr;
  EXPECT_GE(host.calls, 1);
  EXPECT_EQ(Image()->PicWidth, 20);
  EXPECT_EQ(Image()->PicHeight, 10);
  EXPECT_EQ(Image()->OuterWidth, 20);
}

TEST_F(ImageDoc, AnimatedGifStepsOnTheDocumentTimer) {
  giftest::Gif g;
  g.screen_w = g.screen_h = 4;
  g.global = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  g.loop = 0;
  for (int i = 1; i <= 3; ++i) {
    giftest::Frame f = giftest::Solid(0, 0, 4, 4, static_cast<uint8_t>(i));
    f.delay_cs = 10;
    g.frames.push_back(f);
  }
  TMemoryStream bytes(giftest::Encode(g));
  bytes.SaveToFile(Dir() + "anim.gif");
  ManualTimerClock clock;
  Show("<img src=anim.gif width=8 height=8><img src=anim.gif width=8 height=8>");
  ASSERT_EQ(doc_.list->AnimList.size(), 2u);
  auto* first = dynamic_cast<TGIFImage*>(Image(0)->Picture);
  auto* second = dynamic_cast<TGIFImage*>(Image(1)->Picture);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);  // the second image animates a copy of its own
  EXPECT_TRUE(second->IsCopy);
  EXPECT_TRUE(doc_.list->TimerEnabled());
  EXPECT_EQ(Px(Image(0)->LastX + 1, Image(0)->LastDocY + 1), 0x0000FF);  // red frame 1
  // Each paint marks the pictures drawn; the timer steps those by their
  // 100 ms delay. The cache's own picture skips its first step, the copy
  // does not.
  auto step = [&](int ms) {
    clock.Advance(ms);
    doc_.list->Draw(shot_->Canvas(), TRect{0, 0, 300, 100}, 300, 0, 0);
  };
  step(50);
  EXPECT_EQ(second->FrameIndex, 1);
  step(50);
  EXPECT_EQ(first->FrameIndex, 1);
  EXPECT_EQ(second->FrameIndex, 2);
  EXPECT_EQ(Px(Image(1)->LastX + 1, Image(1)->LastDocY + 1), 0x00FF00);  // green frame 2
  step(100);
  EXPECT_EQ(first->FrameIndex, 2);
  EXPECT_EQ(second->FrameIndex, 3);
}

TEST_F(ImageDoc, PrintCopyKeepsSizesAndPictures) {
  Show("<a href=x><img src=pic.bmp width=20 height=10></a> text");
  TSectionList copy(*doc_.list);
  copy.Printing = true;
  int mw = 0, curs = 0;
  copy.DoLogic(doc_.Canvas(), 0, 300, mw, curs);
  TBitmap page(300, 60);
  page.Canvas().Brush().SetColor(clWhite);
  page.Canvas().FillRect(TRect{0, 0, 300, 60});
  copy.Draw(page.Canvas(), TRect{0, 0, 300, 60}, 300, 0, 0);
  TImageObj* img = nullptr;
  for (const auto& s : copy)
    if (auto* t = dynamic_cast<TSection*>(s.get()); t && t->Images.Count() > 0) img = t->Images[0];
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->OuterWidth, 22);
  EXPECT_EQ(page.Pixel(img->LastX + 2, img->LastDocY + 2) & 0xFFFFFF, kPicColor);
}

}  // namespace

namespace {

TEST(ImageObjList, LookupsByPosition) {
  TImageObjList list;
  TAttributeList attrs;
  attrs.Add(new TAttribute(AttrCode::Align, 0, "top"));
  for (int pos : {3, 7, 20}) {
    auto* image = new TImageObj(pos, attrs);
    image->OuterWidth = pos * 2;
    image->OuterHeight = pos + 1;
    list.Add(image);
  }
  struct Case {
    int pos, height, width, distance;
  } cases[] = {{0, -1, -1, 3}, {3, 4, 6, 0}, {4, -1, -1, 3}, {7, 8, 14, 0}, {20, 21, 40, 0}, {21, -1, -1, 9999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    int align = -5;
    EXPECT_EQ(list.HeightAtPos(c.pos, align), c.height);
    EXPECT_EQ(align, c.height < 0 ? -5 : iaTop);
    EXPECT_EQ(list.WidthAtPos(c.pos, align), c.width);
    EXPECT_EQ(list.DistanceToNextImage(c.pos), c.distance);
    EXPECT_EQ(list.ImageAtPos(c.pos) != nullptr, c.height >= 0);
  }
}

}  // namespace

namespace {

// A 4 x 2 palette PNG: entry 0 (red) at alpha `alpha` on the left half,
// entry 1 (blue) on the right.
std::string PalettePng(int alpha) {
  QImage img(4, 2, QImage::Format_Indexed8);
  img.setColorTable({qRgba(255, 0, 0, alpha), qRgba(0, 0, 255, 255)});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) img.setPixel(x, y, x < 2 ? 0 : 1);
  return EncodeImage(img, "png");
}

// A 4 x 2 true-colour PNG: red at alpha 128 on the left, blue on the right.
std::string AlphaPng() {
  QImage img(4, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) img.setPixel(x, y, x < 2 ? qRgba(255, 0, 0, 128) : qRgba(0, 0, 255, 255));
  return EncodeImage(img, "png");
}

// A 4 x 2 GIF89a: red (index 1, transparent) on the left, blue on the
// right; Before: blocks between the colour table and the control block.
std::string TransparentGif(const std::string& before) {
  giftest::Gif g;
  g.screen_w = 4;
  g.screen_h = 2;
  g.global = {0x000000, 0xFF0000, 0x0000FF, 0xFFFFFF};
  g.after_table = before;
  giftest::Frame f = giftest::Solid(0, 0, 4, 2, 1);
  f.px = {1, 1, 2, 2, 1, 1, 2, 2};
  f.transparent = 1;
  g.frames = {f};
  return giftest::Encode(g);
}

}  // namespace

// Pages read still pictures the one way: a palette PNG's entry 0 is left
// out only below alpha 127, wholly; a GIF89a is transparent only when its
// control block comes right after the colour table; a true-colour PNG
// keeps its alpha, blended. The same from a file and from the host.
TEST_F(ImageDoc, PagesReadPicturesByTheTransparencyRules) {
  struct Case {
    const char* name;
    std::string bytes;
    TColor left;  // the left half as drawn on the white page
  };
  const Case cases[] = {
      {"entry0-126.png", PalettePng(126), 0xFFFFFF},
      {"entry0-127.png", PalettePng(127), 0x0000FF},  // red, opaque (BGR)
      {"entry0-0.png", PalettePng(0), 0xFFFFFF},
      {"gce-first.gif", TransparentGif(""), 0xFFFFFF},
      {"comment-first.gif", TransparentGif(std::string("\x21\xFE\x03" "abc\x00", 7)), 0x0000FF},
      {"alpha.png", AlphaPng(), 0x7F7FFF},  // half red over white
  };
  for (bool from_host : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (from_host ? " from the host" : " from a file"));
      doc_.list->Images().Clear();
      TMemoryStream served(c.bytes);
      if (from_host) {
        doc_.list->GetImage = [&](TObject*, const std::string&, TMemoryStream*& s) { s = &served; };
      } else {
        doc_.list->GetImage = nullptr;
        TMemoryStream(c.bytes).SaveToFile(Dir() + c.name);
      }
      Show(std::string("<img src=\"") + c.name + "\" width=40 height=20>");
      TImageObj* img = Image();
      ASSERT_NE(img, nullptr);
      TColor left = Px(img->LastX + 5, img->LastDocY + 10);
      EXPECT_NEAR(GetRValue(left), GetRValue(c.left), 2);
      EXPECT_NEAR(GetGValue(left), GetGValue(c.left), 2);
      EXPECT_NEAR(GetBValue(left), GetBValue(c.left), 2);
      EXPECT_EQ(Px(img->LastX + 35, img->LastDocY + 10), 0xFF0000u) << "blue, opaque (BGR)";
    }
  }
  doc_.list->GetImage = nullptr;
  doc_.list->Images().Clear();
}

// On an 8-bit screen a page's still pictures are moved to the engine's
// palette: a JPEG gradient shows only palette colours.
TEST_F(ImageDoc, PaletteScreensShowPicturesInThePalette) {
  QImage gradient(64, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) gradient.setPixel(x, y, qRgb(x * 4, 40 + x, 200 - x * 3));
  TMemoryStream(EncodeImage(gradient, "jpeg")).SaveToFile(Dir() + "gradient.jpg");
  doc_.list->Images().Clear();
  SetScreenDepth(8);
  Show("<img src=\"gradient.jpg\">");
  SetScreenDepth(24);
  TImageObj* img = Image();
  ASSERT_NE(img, nullptr);
  TPaletteEntries palette = MakeColorPalette(SystemPaletteEntries());
  std::set<TColor> seen;
  for (int x = 0; x < 64; ++x) {
    TColor c = Px(img->LastX + x, img->LastDocY + 4);
    seen.insert(c);
    EXPECT_EQ(palette[GetNearestPaletteIndex(palette, c)] & 0xFFFFFF, c) << x;
  }
  EXPECT_LT(seen.size(), 20u);
  doc_.list->Images().Clear();
}
