#include "authoring/core/keyword_index.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "authoring/core/settings_list.h"
#include "test_support.h"

using namespace authtest;

namespace {

const std::string kPub = "c:\\pub\\";

void Scan(TKeywordIndex& index, const std::string& name, const std::string& html,
          const std::vector<std::string>& exclusions = {}) {
  TMemoryStream page(html);
  index.procesaMeta(page, kPub + name, kPub, exclusions);
}

}  // namespace

TEST(KeywordIndex, IndexAndKeywordListBytes) {
  TKeywordIndex index;
  Scan(index, "one.htm",
       "<html><head><meta name=\"keywords\" content=\"Apple, pear ,plum\">"
       "<META NAME=\"Keywords\" CONTENT=\"plum\"></head>"
       "<body><meta name=\"keywords\" content=\"never\"></body></html>");
  Scan(index, "none.htm", "<html><head><meta name=\"description\" content=\"x\"></head><body></body></html>");
  Scan(index, "four.htm", "<head><meta name=\"keywords\" content=\"\"></head>");
  Scan(index, "upper.htm", "<BoDy><meta name=\"keywords\" content=\"hidden\">");
  Scan(index, "two.htm", "<p><meta name='keywords' content='apple'>");
  EXPECT_EQ(index.Stream().ToString(),
            "c:\\pub\\one.htm\tApple\tpear\tplum\tplum\r\n"
            "c:\\pub\\four.htm\t\r\n"
            "c:\\pub\\two.htm\tapple");
  // Case variants stay apart, exact duplicates go, the empty group and the
  // last keyword's last character are handled.
  EXPECT_EQ(index.KeywordList(), "Apple\r\napple\r\npear\r\nplum\r\n");

  std::vector<std::pair<std::string, std::string>> members;
  index.grabarMetaKey([&](TStream& data, const std::string& name) {
    std::string bytes(static_cast<size_t>(data.Size() - data.Position()), '\0');
    data.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    members.emplace_back(name, bytes);
  });
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].first, "index.ttt");
  EXPECT_EQ(members[0].second, index.Stream().ToString());
  EXPECT_EQ(members[1].first, "indexPal.ttt");
  EXPECT_EQ(members[1].second, "Apple\r\napple\r\npear\r\nplum\r\n");
}

TEST(KeywordIndex, TagsAndGroups) {
  struct Case {
    const char* html;
    const char* record;  // after the page path
  };
  const Case cases[] = {
      {"<meta name=\"keywords\" content=\"a,b\">", "\ta\tb"},
      // the scan resumes right after a "<" it rejected
      {"<p><meta name=\"keywords\" content=\"a\">", "\ta"},
      {"<<meta name=\"keywords\" content=\"a\">", "\ta"},
      // a tag over several lines keeps the record on one line
      {"<meta name=\"keywords\"\r\n content=\"x,\r\n y\">", "\tx\ty"},
            // attributes in the other order: the fixed cuts take "content" for "name"
      {"<meta content=\"k1, k2\" name=\"keywords\">", "\t2\" name=\"keywords"},
      {"<meta name=\"keywords\" content=\"a\"", ""},  // the page ends inside the tag
      {"<meta name=\"keywords\" content=\"a\"><body", "\ta"},
      {"<BODY><meta name=\"keywords\" content=\"a\">", ""},
      {"<meta>", ""},
      {"<", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    TKeywordIndex index;
    Scan(index, "p.htm", c.html);
    std::string want = *c.record ? kPub + "p.htm" + c.record : std::string();
    EXPECT_EQ(index.Stream().ToString(), want) << c.html;
  }
}

TEST(KeywordIndex, LongGroupsStayWithinTheLineLimit) {
  std::string content;
  for (int i = 0; i < 100; ++i) content += (i ? "," : "") + std::string("kw") + std::to_string(1000 + i);
  TKeywordIndex index;
  Scan(index, "p.htm", "<meta name=\"keywords\" content=\"" + content + "\">");
  std::string record = index.Stream().ToString();
  std::string group = record.substr((kPub + "p.htm").size());
  EXPECT_LE(group.size(), 255u);
  EXPECT_EQ(group.substr(0, 14), "\tkw1000\tkw1001");
  TKeywordIndex one;
  Scan(one, "q.htm", "<meta name=\"keywords\" content=\"" + std::string(400, 'z') + "\">");
  std::string list = one.KeywordList();
  EXPECT_LE(list.size(), 255u);
  EXPECT_EQ(list.substr(list.size() - 2), "\r\n");
}

TEST(KeywordIndex, ExcludedPagesAreLeftOut) {
  // Exclusion entries are kept lower case with backslashes, whatever was typed.
  TStringList l;
  l.Add("[FIND_EXCLUSION]");
  l.Add("Sub/Five.HTM");
  l.Add("[FILES]");
  TPublicationSettings s;
  ScriptedHost host;
  ASSERT_TRUE(extraeOpciones(l, s, host));
  TKeywordIndex index;
  Scan(index, "sub\\five.htm", "<meta name=\"keywords\" content=\"five\">", s.FindExclusions);
  Scan(index, "six.htm", "<meta name=\"keywords\" content=\"six\">", s.FindExclusions);
  EXPECT_EQ(index.Stream().ToString(), kPub + "six.htm\tsix");
}

TEST(KeywordIndex, ItemsFromTheStream) {
  TKeywordIndex index;
  index.agregafnameMeta("c:\\a.htm");
  index.agregaMeta(" name=\"keywords\" content=\"x,y\"");
  index.agregafnameMeta("c:\\b.htm");
  index.agregaMeta(" name=\"keywords\" content=\"z\"");
  EXPECT_EQ(index.Stream().ToString(), "c:\\a.htm\tx\ty\r\nc:\\b.htm\tz");
  index.Stream().SetPosition(0);
  EXPECT_EQ(index.agregaItemFind(), "x");
  EXPECT_EQ(index.agregaItemFind(), "y");
  EXPECT_EQ(index.agregaItemFind(), "z");
  EXPECT_EQ(index.agregaItemFind(), "");
}

// The keywords of a page that declares UTF-8 are its characters in
// Windows-1252 ("?" for those it lacks), as the page shows them; a page
// that declares nothing keeps its bytes.
TEST(KeywordIndex, KeywordsOfUtf8PagesAreDecoded) {
  const std::string keywords = "<meta name=\"keywords\" content=\"Caf\xC3\xA9, Zo\xC3\xAB, a\xE2\x86\x92" "b\">";
  struct Case {
    const char* what;
    std::string html;
    const char* record;  // after the page path
  };
  const Case cases[] = {
      {"META charset", "<head><meta charset=\"utf-8\">" + keywords, "\tCaf\xE9\tZo\xEB\ta?b"},
      {"Content-Type after the keywords",
       "<HEAD>" + keywords + "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">",
       "\tCaf\xE9\tZo\xEB\ta?b"},
      {"byte-order mark", "\xEF\xBB\xBF<head>" + keywords, "\tCaf\xE9\tZo\xEB\ta?b"},
      {"no charset", "<head>" + keywords, "\tCaf\xC3\xA9\tZo\xC3\xAB\ta\xE2\x86\x92" "b"},
      {"another charset", "<head><meta charset=\"windows-1252\">" + keywords,
       "\tCaf\xC3\xA9\tZo\xC3\xAB\ta\xE2\x86\x92" "b"},
  };
  for (const auto& c : cases) {
    TKeywordIndex index;
    Scan(index, "p.htm", c.html);
    EXPECT_EQ(index.Stream().ToString(), kPub + "p.htm" + c.record) << c.what;
  }
  TKeywordIndex index;
  Scan(index, "p.htm", "<meta charset=utf-8><meta name=\"keywords\" content=\"Caf\xC3\xA9\">");
  EXPECT_EQ(index.KeywordList(), "Caf\xE9\r\n");
}

// A page is read a block at a time, a long tag too, so that the scan holds
// a block or two of any page: the index is the same whatever the block,
// past the start that tells the charset, across UTF-8 characters cut by a
// block's end, and for a tag whose "meta name" comes late.
TEST(KeywordIndex, PagesAreReadABlockAtATime) {
  // Notes the largest read asked of it.
  struct Page : TMemoryStream {
    explicit Page(std::string bytes) : TMemoryStream(std::move(bytes)) {}
    int64_t largest = 0;
    int64_t Read(void* buffer, int64_t count) override {
      largest = std::max(largest, count);
      return TMemoryStream::Read(buffer, count);
    }
  };
  const std::string filler(40000, 'f');
  const std::pair<std::string, std::string> pages[] = {
      {"<head><meta name=\"description\" content=\"" + filler + "\"><meta name=\"keywords\" content=\"far, away\">"
       "</head><body><meta name=\"keywords\" content=\"never\">",
       "\tfar\taway"},
      {"<meta charset=\"utf-8\"><meta name=\"description\" content=\"" + filler +
           "\"><meta name=\"keywords\" content=\"caf\xC3\xA9, \xE2\x82\xAC, \xC3\">",
       "\tcaf\xE9\t\x80\t?"},
      {"<meta " + std::string(600, 'x') + " meta name=\"keywords\" content=\"deep\">", "\tdeep"},
  };
  for (int64_t block : {int64_t{1}, int64_t{3}, int64_t{4096}, int64_t{65536}}) {
    SCOPED_TRACE(block);
    for (const auto& [html, record] : pages) {
      TKeywordIndex index;
      index.ReadBlock = block;
      Page page(html);
      index.procesaMeta(page, kPub + "p.htm", kPub, {});
      EXPECT_EQ(index.Stream().ToString(), kPub + "p.htm" + record);
      EXPECT_LE(page.largest, std::max<int64_t>(block, 16384));
      EXPECT_EQ(page.Position(), 0);
    }
  }
}
