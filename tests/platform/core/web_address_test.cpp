/*
 * Tests two address checks: which addresses may be opened (http, https or mailto with something
 * after the colon, in any letter case, surrounding blanks ignored) and which scheme a link names,
 * lowercased, or empty when it names none.
 */
#include "platform/core/web_address.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, OnlyWebAndMailAddressesAreOpenable) {
  for (const char* a : {"http://a.example/", "HTTPS://a", "mailto:x@y", " \thttp://a.example/\r\n", "MailTo:x"})
    EXPECT_TRUE(IsOpenableAddress(a)) << a;
  for (const char* a : {"report.doc", "http:", " https: ", "mailto:", "file:///etc/passwd", "javascript:x",
                        "ftp://a", "c:\\x.doc", "www.example.org", "x http://a", ""})
    EXPECT_FALSE(IsOpenableAddress(a)) << a;
}

TEST(WebAddress, ASchemeIsLettersBeforeTheFirstColonOfTheAddress) {
  struct Case {
    std::string link, scheme;
  };
  // A scheme starts with a letter and may hold digits, "+", "-" and dots; any other character
  // before the first colon, or a single drive letter, gives no scheme.
  const std::vector<Case> cases = {
      {"http://a.example/x", "http"},
      {" MailTo:me@example.org", "mailto"},
      {"svn+ssh://host/x", "svn+ssh"},
      {"x-a.b1:y", "x-a.b1"},
      {"options.html#:set", ""},  // a page and its anchor
      {"#:set", ""},
      {"page.htm?a=b:c", ""},
      {"dir/a:b.htm", ""},
      {"c:\\x.htm", ""},  // a drive
      {"1abc:x", ""},
      {"my page:2.htm", ""},
      {"page.htm", ""},
      {"file:///c|/x.htm", "file"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlScheme(c.link), c.scheme) << c.link;
}

}  // namespace
