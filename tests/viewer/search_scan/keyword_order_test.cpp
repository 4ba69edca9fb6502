// The keyword page's order: sorted without regard to case (Windows-1252
// letters too), keywords equal but for case in list order, empty ones left
// out; the letters typed lead to the first keyword they begin.
#include "viewer/search_scan/keyword_order.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(KeywordOrder, SortedWithoutRegardToCaseAndFoundByTheirFirstLetters) {
  // "\xC9" is E with an acute accent, "\xE9" its small letter.
  const TKeywordOrder order(TLineList{"pear", "", "Apple", "\xE9t\xE9", "apple", "PEA", "\xC9T\xC9", "zebra", "b"});
  std::vector<std::string> rows;
  for (size_t i = 0; i < order.size(); ++i) rows.emplace_back(order[i]);
  EXPECT_EQ(rows, (std::vector<std::string>{"Apple", "apple", "b", "PEA", "pear", "zebra", "\xE9t\xE9", "\xC9T\xC9"}));
  struct Case {
    const char* typed;
    long row;
  } cases[] = {
      {"", 0},     {"APP", 0},       {"apples", -1}, {"pe", 3},  {"pea", 3},  {"PEAR", 4},
      {"c", -1},   {"\xC9", 6},      {"\xE9T\xC9", 6}, {"zz", -1}, {"\xFF", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(order.FirstWithPrefix(c.typed), c.row) << c.typed;
  EXPECT_EQ(TKeywordOrder(TLineList{"", ""}).FirstWithPrefix(""), -1);
}

// A window keeps a copy of the publication's keyword list: the copy shares
// the list's one block of bytes.
TEST(KeywordOrder, ACopyOfAKeywordListSharesItsBytes) {
  const TLineList list = TLineList::Split("rose\r\ntulip\nlily\rdaisy");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"rose", "tulip", "lily", "daisy"}));
  const TLineList copy = list;
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(copy[i].data(), list[i].data());
  const TKeywordOrder order(copy);
  EXPECT_EQ(order[0].data(), list[3].data());  // daisy, read where the list keeps it
}
