// The keyword index of a compiled publication, built from the keywords META
// tags of its pages.
//
// "index.ttt" (bytes, no terminator): one record per page that declares
// keywords, records separated by CR LF. A record is the page's full path as
// the outline gives it (c:\books\guide\intro.htm) followed by one group per
// keywords META tag: TAB + the tag's keywords separated by TAB, in the
// page's letter case. A group with its TAB is at most 255 characters.
//
// "indexPal.ttt" (text): the distinct keywords of all pages, sorted without
// regard to case (exact duplicates removed, case variants kept), one per line
// with CR LF, each line at most 255 characters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/stream.h"

class TKeywordIndex {
 public:
  // Adds the keywords of one page (procesaMeta). A page whose path equals
  // pub_dir + an exclusion entry is skipped. The scan stops at the first
  // "<body"; META tags before it whose text holds "keywords" and "content"
  // add one group each. A page that declares UTF-8 is read as its
  // characters in Windows-1252 ("?" for the others), as the engine shows it.
  // The page is read from its start ReadBlock bytes at a time, a tag of any
  // length too: the scan holds a block or two, whatever the page's size.
  // The page is left at its start.
  void procesaMeta(TStream& page, const std::string& page_path, const std::string& pub_dir,
                   const std::vector<std::string>& exclusions);
  int64_t ReadBlock = 65536;
  // Writes the record start: CR LF (unless the stream is empty) + the path.
  void agregafnameMeta(const std::string& page_path);
  // Writes one group for the text of a keywords META tag.
  void agregaMeta(const std::string& tag_text);
  // The next keyword item from the stream's current position.
  std::string agregaItemFind();

  bool Empty() { return stream_.Size() == 0; }
  // The "index.ttt" bytes.
  TMemoryStream& Stream() { return stream_; }
  // The "indexPal.ttt" bytes made from the stream.
  std::string KeywordList();
  // Hands "index.ttt" and then "indexPal.ttt" to append (grabarMetaKey).
  void grabarMetaKey(const std::function<void(TStream& data, const std::string& member)>& append);

 private:
  // Writes one group from the part of a tag's text that names it (the 255
  // characters after its "meta name").
  void AddGroup(const std::string& taken);

  TMemoryStream stream_;
};
