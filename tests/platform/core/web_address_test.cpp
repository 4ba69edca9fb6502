#include "platform/core/web_address.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, OnlyWebAndMailAddressesAreOpenable) {
  for (const char* a : {"http://a.example/", "HTTPS://a", "mailto:x@y", " \thttp://a.example/\r\n", "MailTo:x"})
    EXPECT_TRUE(IsOpenableAddress(a)) << a;
  for (const char* a : {"report.doc", "http:", " https: ", "mailto:", "file:///etc/passwd", "javascript:x",
                        "ftp://a", "c:\\x.doc", "www.example.org", "x http://a", ""})
    EXPECT_FALSE(IsOpenableAddress(a)) << a;
}

}  // namespace
