// How the viewers turn a link or FRAME SRC name into a file name: the
// stored form of file names, the server root a rooted name is put under,
// and the one expansion rule that the document viewer, the frame viewer and
// the frames share, with the few points on which they differ as switches.
#pragma once

#include <functional>
#include <string>

// File names of the viewers: "c:" followed by the absolute path with "\"
// separators, lower-cased, with "." and ".." resolved (the programs'
// stored form). Relative names are taken against the current directory.
std::string ExpandFileName(const std::string& name);

// A ServerRoot setting as the viewers keep it: without leading and trailing
// characters of code 0..32, then without one trailing "\".
std::string TrimServerRoot(const std::string& root);

// The points on which the viewers' expansions differ.
struct TLinkNameRule {
  // A name that starts with "\" (after the server root) is expanded at once.
  bool RootedIsAbsolute = true;
  // Only a drive ("x:" at the start) makes a name absolute; otherwise any ":".
  bool DriveOnly = true;
  // With the base "DosPath": the name expanded (true) or returned as it is.
  bool ExpandUnderDosPath = false;
  // A name joined to the base's directory is expanded (ExpandFileName).
  bool ExpandJoined = true;
  // The base is percent-decoded when it is turned into a path.
  bool DecodeBase = true;
};

// Name trimmed and turned into a path under ServerRoot (UrlToServerPath);
// an absolute result is kept (see the rule), as is any name under the base
// "DosPath"; otherwise it is joined to the directory of Base (a URL) or,
// without a base, handed to WithoutBase.
std::string ExpandLinkName(const std::string& name, const std::string& server_root,
                           const std::string& base,
                           const std::function<std::string(const std::string&)>& without_base,
                           const TLinkNameRule& rule);
