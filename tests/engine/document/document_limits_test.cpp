// What one document may hold: a budget of decoded pictures (pictures past
// it, or declaring more than is left of it, stand as missing pictures and
// are never decoded), and caps on sections and table cells that end the
// document with a notice.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/document/image_obj.h"
#include "engine/document/paragraph_section.h"
#include "engine/images/engine_startup.h"
#include "engine/images/image_cache.h"
#include "engine/images/picture_size.h"
#include "engine/tables/html_table.h"
#include "platform/core/stream.h"
#include "engine/document/anchor_mark.h"
#include "tests/engine/html_test_util.h"

namespace {

void Put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, v & 0xFFFF);
  Put16(s, at + 2, v >> 16);
}

// A 24-bit BMP of w x h grey pixels; with declare_only the header alone,
// declaring that size over one byte of data.
std::string Bmp(int w, int h, bool declare_only = false) {
  int row = (w * 3 + 3) / 4 * 4;
  size_t data = declare_only ? 1 : static_cast<size_t>(row) * static_cast<size_t>(h);
  std::string s(54 + data, '\x80');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<uint32_t>(s.size()));
  Put32(s, 6, 0);
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(w));
  Put32(s, 22, static_cast<uint32_t>(h));
  Put16(s, 26, 1);
  Put16(s, 28, 24);
  for (size_t i = 30; i < 54; ++i) s[i] = 0;
  return s;
}

// A GIF of a w x h screen with the given number of full-size frames, each
// coded as a clear code and an end code.
std::string Gif(int w, int h, int frames) {
  std::string s = "GIF89a";
  s += std::string(7, '\0');
  Put16(s, 6, static_cast<uint32_t>(w));
  Put16(s, 8, static_cast<uint32_t>(h));
  s[10] = static_cast<char>(0x80);
  s += std::string("\0\0\0\xFF\xFF\xFF", 6);
  for (int i = 0; i < frames; ++i) {
    std::string d = std::string("\x2C", 1) + std::string(9, '\0');
    Put16(d, 5, static_cast<uint32_t>(w));
    Put16(d, 7, static_cast<uint32_t>(h));
    s += d;
    s += std::string("\x02\x01\x2C\x00", 4);
  }
  return s + ";";
}

TEST(PictureSize, DeclaredSizesComeFromTheHeaders) {
  std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string("\0\0\x01\0\0\0\0\x20", 8);
  std::string jpeg = std::string("\xFF\xD8\xFF\xE0\x00\x04xx\xFF\xC0\x00\x11\x08\x00\x30\x00\x40\x03", 19) +
                     std::string(16, '\0');
  std::string core_bmp = Bmp(1, 1, true);
  Put32(core_bmp, 14, 12);
  Put16(core_bmp, 18, 300);
  Put16(core_bmp, 20, 200);
  std::string top_down = Bmp(100, 1, true);
  Put32(top_down, 22, static_cast<uint32_t>(-50));
  struct Case {
    const char* what;
    std::string bytes;
    int64_t expected;
  } cases[] = {
      {"BMP", Bmp(8192, 8192, true), int64_t{8192} * 8192 * 4},
      {"BMP with a core header", core_bmp, 300 * 200 * 4},
      {"top-down BMP", top_down, 100 * 50 * 4},
      {"PNG", png, 256 * 32 * 4},
      {"JPEG", jpeg, 64 * 48 * 4},
      {"GIF: screen and three frames", Gif(100, 10, 3), 100 * 10 * 4 * 4},
      {"not a picture", "hello world", -1},
      {"cut short", "BM", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeclaredPictureBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.expected)
        << c.what;
  }
}

class PictureBudgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineInit();
    doc_.list->ShowImages = true;
    doc_.list->GetImage = [this](TObject*, const std::string& name, TMemoryStream*& stream) {
      auto it = pictures_.find(name);
      stream = it == pictures_.end() ? nullptr : it->second.get();
    };
  }
  void TearDown() override { doc_.list->Clear(); }
  void Picture(const std::string& name, const std::string& bytes) {
    pictures_[name] = std::make_unique<TMemoryStream>(bytes);
  }
  // Which images of the page stand as missing pictures, in page order.
  std::string Missing(const std::string& html) {
    doc_.list->Clear();
    doc_.Parse(html);
    doc_.Layout(400);
    std::string out;
    for (const auto& s : *doc_.list)
      if (auto* t = dynamic_cast<TSection*>(s.get()))
        for (const auto& image : t->Images) out += image->Picture == nullptr ? "M" : "p";
    return out;
  }

  ParsedDoc doc_;
  std::map<std::string, std::unique_ptr<TMemoryStream>> pictures_;
};

TEST_F(PictureBudgetTest, PicturesPastTheBudgetAreMissingAndNeverDecoded) {
  Picture("small.bmp", Bmp(8, 8));
  Picture("big.bmp", Bmp(400, 400));      // 640,000 bytes decoded
  Picture("huge.bmp", Bmp(8192, 8192, true));  // 55 bytes declaring 256 MB
  Picture("frames.gif", Gif(300, 300, 8));
  doc_.list->PictureBudget = 1000000;
  EXPECT_EQ(Missing("<img src=small.bmp><img src=huge.bmp><img src=big.bmp><img src=big2.bmp>"
                    "<img src=frames.gif><img src=small.bmp>"),
            "pMpMMp");
  EXPECT_LE(doc_.list->PictureBytes, doc_.list->PictureBudget);
  EXPECT_EQ(doc_.list->PictureBytes, 8 * 8 * 4 + 400 * 400 * 4);
  // Nothing past the budget went into the cache.
  EXPECT_LT(doc_.list->Images().IndexOf("huge.bmp"), 0);
  EXPECT_LT(doc_.list->Images().IndexOf("frames.gif"), 0);
}

TEST_F(PictureBudgetTest, CachedPicturesCountOncePerDocument) {
  Picture("big.bmp", Bmp(400, 400));
  Picture("other.bmp", Bmp(400, 400));
  doc_.list->PictureBudget = 1000000;
  // The same picture twice counts once.
  EXPECT_EQ(Missing("<img src=big.bmp><img src=BIG.BMP>"), "pp");
  EXPECT_EQ(doc_.list->PictureBytes, 400 * 400 * 4);
  // A new document starts a new budget; a picture from the cache counts
  // against it as well.
  EXPECT_EQ(Missing("<img src=other.bmp><img src=big.bmp>"), "pM");
  EXPECT_EQ(doc_.list->PictureBytes, 400 * 400 * 4);
}

TEST_F(PictureBudgetTest, PageOfHugeDeclaredPicturesStaysWithinTheDefaultBudget) {
  // Twelve BMPs and four GIFs of a few bytes each, declaring gigabytes
  // together: at most the budget is decoded.
  std::string html;
  for (int i = 0; i < 12; ++i) {
    Picture("b" + std::to_string(i) + ".bmp", Bmp(8192, 8193, true));
    html += "<img src=b" + std::to_string(i) + ".bmp width=10 height=10>";
  }
  for (int i = 0; i < 4; ++i) {
    Picture("g" + std::to_string(i) + ".gif", Gif(4096, 4096, 8));
    html += "<img src=g" + std::to_string(i) + ".gif width=10 height=10>";
  }
  EXPECT_EQ(Missing(html), std::string(16, 'M'));
  EXPECT_EQ(doc_.list->PictureBytes, 0);
}

// ------------------------------------------------------------------ caps

TEST(DocumentCaps, SectionCapEndsTheDocumentWithANotice) {
  ParsedDoc doc;
  doc.list->SectionLimit = 40;
  std::string html;
  for (int i = 0; i < 200; ++i) html += "<p><a name=n" + std::to_string(i) + ">x</a>" + std::to_string(i);
  EXPECT_THROW(doc.Parse(html), EDocumentTooLarge);
  EXPECT_TRUE(doc.list->Truncated);
  EXPECT_LE(doc.list->Count(), 42);
  auto sections = doc.TextSections();
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections.back()->Text().substr(0, std::strlen(TSectionList::TruncationNotice) - 1),
            std::string(TSectionList::TruncationNotice).substr(0, std::strlen(TSectionList::TruncationNotice) - 1));
  // Every anchor names a section the document holds.
  for (int i = 0; i < doc.anchors.Count(); ++i)
    EXPECT_GE(doc.list->IndexOf(static_cast<TAnchorMark*>(doc.anchors.Objects(i))->Section), 0) << doc.anchors[i];
  EXPECT_GT(doc.Layout(300), 0);
  // A new document starts from nothing.
  doc.list->Clear();
  doc.anchors.Clear();
  EXPECT_NO_THROW(doc.Parse("<p>one<p>two"));
  EXPECT_FALSE(doc.list->Truncated);
}

// The sections a cell holds, those of the tables in it included.
void CollectSections(const TCell& cell, std::set<const TSectionBase*>& out) {
  for (const auto& section : cell) {
    out.insert(section.get());
    auto* table = dynamic_cast<ThtmlTable*>(section.get());
    if (!table) continue;
    for (const auto& row : table->Rows)
      for (const auto& c : *row) CollectSections(*c->Cell, out);
    CollectSections(*table->CaptionCell->Cell, out);
  }
}

// A cap reached inside a table ends the build there; the anchors listed
// before it name sections the document still holds, or nothing, never a
// section that went with the unfinished table.
TEST(DocumentCaps, AnchorsOfATableCutByTheCapNameNothingGone) {
  std::string many;
  for (int i = 0; i < 60; ++i) many += "<p>x" + std::to_string(i);
  struct Case {
    const char* where;
    std::string html;
    const char* kept;  // an anchor outside the table, which keeps its section
  } cases[] = {
      {"a cell", "<a name=before>b</a><table><tr><td><a name=cell>c</a>" + many, "BEFORE"},
      {"an id in a cell", "<table id=t><tr id=r><td id=c>c" + many, nullptr},
      {"a nested table", "<table><tr><td>o<table><tr><td id=inner>i" + many, nullptr},
      {"a caption", "<table><caption id=cap>k" + many, nullptr},
      {"text outside the cells", "<table>out <b id=out>side</b><tr><td>c" + many, "OUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ParsedDoc doc;
    doc.list->SectionLimit = 40;
    EXPECT_THROW(doc.Parse(c.html), EDocumentTooLarge);
    std::set<const TSectionBase*> held;
    CollectSections(*doc.list, held);
    ASSERT_GT(doc.anchors.Count(), 0);
    for (int i = 0; i < doc.anchors.Count(); ++i) {
      const TSectionBase* named = static_cast<TAnchorMark*>(doc.anchors.Objects(i))->Section;
      EXPECT_TRUE(named == nullptr || held.count(named) > 0) << doc.anchors[i];
    }
    if (c.kept) {
      const int at = doc.anchors.IndexOf(c.kept);
      ASSERT_GE(at, 0);
      EXPECT_NE(static_cast<TAnchorMark*>(doc.anchors.Objects(at))->Section, nullptr);
    }
    EXPECT_GT(doc.Layout(300), 0);
  }
}

TEST(DocumentCaps, PlainTextIsCappedToo) {
  ParsedDoc doc;
  doc.list->SectionLimit = 100;
  TStringList lines;
  for (int i = 0; i < 1000; ++i) lines.Add("line " + std::to_string(i));
  EXPECT_THROW(doc.parser.ParseTextStrings(doc.list.get(), nullptr, lines), EParseError);
  EXPECT_LE(doc.list->Count(), 102);
  EXPECT_TRUE(doc.list->Truncated);
}

TEST(DocumentCaps, TableCellCapEndsTheBuildAndStopsSpanFillers) {
  ParsedDoc doc;
  doc.list->TableCellLimit = 10;
  TAttributeList none;
  std::vector<std::unique_ptr<TCellObj>> cells;
  auto make = [&] { cells.push_back(std::make_unique<TCellObj>(doc.list.get(), none, 0)); };
  for (int i = 0; i < 10; ++i) make();
  EXPECT_THROW(make(), EDocumentTooLarge);
  EXPECT_TRUE(doc.list->Truncated);

  // Fillers of a span stop at the cap; the span shrinks to what was filled.
  ParsedDoc other;
  other.list->TableCellLimit = 6;
  auto* table = new ThtmlTable(other.list.get(), 0, other.list.get(), 1, none);
  auto span = std::make_unique<TAttributeList>();
  span->Add(new TAttribute(AttrCode::RowSpan, 20, "20"));
  auto* first = new TCellList;
  first->Add(new TCellObj(other.list.get(), *span, 0));
  first->Add(new TCellObj(other.list.get(), none, 0));
  table->AddRow(first);
  for (int r = 1; r < 20; ++r) table->AddRow(new TCellList);
  other.list->Add(table);
  EXPECT_GT(other.Layout(300), 0);
  EXPECT_LE(other.list->TableCellCount, 6);
  EXPECT_LT(first->Items(0)->RowSpan, 20);
}

}  // namespace
