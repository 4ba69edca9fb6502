// Whether a page says it is written in UTF-8: a byte-order mark at its
// start, or a META tag in its head whose charset is UTF-8, in either form
// (<meta charset="utf-8"> or <meta http-equiv="Content-Type"
// content="text/html; charset=utf-8">). Every reader of a page's text asks
// this one rule: the engine's tokenizer at the start of every source, the
// full-text search and the keyword index. Such a page is read as its
// characters in Windows-1252 (Utf8ToAnsi); a page that declares nothing
// keeps its bytes as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How much of a page's start is looked at: its head and more.
constexpr size_t kCharsetScanBytes = 16384;

// Head is the page's first bytes (at most kCharsetScanBytes are looked at).
// Comments are passed over, and the look ends at BODY: a META that
// declares another charset first, or none at all, gives false.
bool DeclaresUtf8(std::string_view head);

// A whole page's text as the engine reads it: the page itself, or, when it
// declares UTF-8, its characters in Windows-1252 kept in decoded (which
// the result then views).
std::string_view PageText(std::string_view page, std::string& decoded);
