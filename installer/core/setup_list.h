// Reading a setup folder's line list ("Book.ini" in a single folder,
// "Books.ini" in the first disk folder of a split set): GROUP, ICON, PATH,
// SPEECH, TITLE and LANGUAGE of the first publication, then three lines per
// publication: its file name, its size in bytes and its title. Lines end in
// CR LF (a lone LF is taken too); the text is Windows-1252.
//
// The list comes from a folder the user was given, so nothing in it is
// trusted: a publication name must be one plain file name (no folder, no
// "..", no drive) that is none of the setup's own files ("fvsetup",
// "fvinstall.manifest", ...), sizes must be decimal numbers, the names must
// differ (without regard to case), and the list is bounded in bytes and
// publications.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/exceptions.h"

FV_DECLARE_EXCEPTION(ESetupList, Exception);

struct TSetupBook {
  std::string file_name;
  int64_t size = 0;
  std::string title;
};

struct TSetupList {
  std::string group, icon, path, speech, title, language;
  std::vector<TSetupBook> entries;
  bool split = false;  // read from "Books.ini": the publications lie in pieces
};

// A line list longer than this, or naming more publications, is refused.
inline constexpr size_t kMaxSetupListBytes = size_t{1} << 20;
inline constexpr size_t kMaxSetupEntries = 1000;

// Parses the bytes of a line list. ESetupList names what is wrong.
TSetupList ParseSetupList(const std::string& bytes, bool split);

// Reads folder + "/Book.ini", else folder + "/Books.ini" (a split set):
// only a regular file of that name, never a link. ESetupList when neither
// exists or the list is unusable.
TSetupList ReadSetupList(const std::string& folder);

// True when name is one plain file name: not empty, no "/" or "\", no
// drive colon, not "." or "..", no control characters.
bool IsPlainFileName(const std::string& name);

