// The search window's rules that need no window: the full-text scan of one
// page's bytes, which members are searched, and the keyword index lookup.
// Page bytes and the keyword index come from the publication, so every
// routine here takes any bytes and never reads past them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class TScanResult { NotFound, Found, UnclosedTag };

// Whether the words occur in the text a page shows: the scan reads a page
// that declares UTF-8 as its characters in Windows-1252 (as the engine
// shows it), begins after the page's first tag, passes over every later
// tag ("<" to ">") and comment between characters, and over the content of
// STYLE and SCRIPT elements up to their end tags, and needs the words to
// follow at once (a tag inside them breaks them). Without match case a
// byte matches the lower- or upper-case form of the word's byte
// (Windows-1252). A "<" or comment never closed gives UnclosedTag; empty
// words are never found.
TScanResult ScanPage(std::string_view page, std::string_view words, bool match_case);

// Whether a member is excluded: the base directory joined to an exclusion
// entry (a path relative to the publication's folder) names it, compared
// without regard to case.
bool ExcludedFromSearch(const std::string& member, const std::string& base_dir,
                        const std::vector<std::string>& exclusions);

// The pages the full-text search reads, as positions in members, in list
// order: the pages (IsPageName) that are not excluded, each member once. A
// name that differs from an earlier one only in case names the same member
// (members are expanded without regard to case), so it is left out. The
// exclusions are looked up in a hash set: the work grows with the number
// of members and exclusions, never with their product.
std::vector<size_t> SearchedPages(const std::vector<std::string>& members, const std::string& base_dir,
                                  const std::vector<std::string>& exclusions);

// The names of the pages whose tag was never closed, for the one notice of
// a search: the first few of them, and how many there were when there
// were more.
std::string DamagedPageNames(const std::vector<std::string>& names);

// The page path of the keyword's own record in the keyword index: the
// record (records split at LF, a CR before it dropped) one of whose
// TAB-separated keyword fields is the keyword, without regard to case and
// blanks at its ends. The path is the record's first field without its
// first two characters (the drive letter and ":"); "" when no record holds
// the keyword.
std::string KeywordPagePath(std::string_view index, const std::string& keyword);
