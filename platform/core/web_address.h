// The one rule for addresses the programs hand to the desktop: links of a
// publication, the about page's links and the programs' own link labels
// all go by it, and the system services check it again before opening.
#pragma once

#include <string>

// Whether target, blanks and control characters around it aside, is an
// address the desktop may open: "http:", "https:" or "mailto:" (in any
// case) followed by something. Any other scheme, and a bare name that only
// looks like a host, is not.
bool IsOpenableAddress(const std::string& target);
// The scheme a link starts with ("http", "mailto", "news"), lower-cased,
// blanks and control characters around the link aside; "" when it has
// none. A scheme is a letter, then letters, digits, "+", "-" or ".", ended
// by a ":" that comes before any "/", "?" or "#": "page.htm#:set" is a page
// and its anchor, and one letter before ":" is a drive ("c:\\x.htm").
std::string UrlScheme(const std::string& link);
