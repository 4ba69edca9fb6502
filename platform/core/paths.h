// Paths. The programs keep paths in the stored form "c:\dir\file.ext":
// "c:" followed by the absolute Linux path with "/" turned into "\", in lower
// case. Only where a file is opened, created or listed is a path turned back
// into a Linux path (NativePath), matching each component without regard to
// case. The Extract* routines take "\" and "/" alike as separators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The stored form of a Linux path (made absolute against the current
// directory first).
std::string StoredPath(const std::string& linux_path);
// A stored or Linux path as a Linux path: separators turned into "/", a drive
// ("x:") dropped, and each existing component matched without regard to case
// (an exact match wins; components that do not exist yet are kept as given).
std::string NativePath(const std::string& path);
// A path as the user is shown it (messages, edit fields, captions, menus):
// a stored path as its Linux path (NativePath), anything else as it is.
std::string ShownPath(const std::string& path);
// The real path of an existing file or folder: absolute, every symbolic
// link, "." and ".." resolved; "" when it does not exist or cannot be
// resolved. A relative path resolves against the current directory.
std::string RealPath(const std::string& linux_path);
// The one rule for "does this path lie inside that folder": true when path
// is the folder itself or lies anywhere below it. Both are absolute Linux
// paths, compared by their components after ".", "..", repeated and
// trailing slashes are taken out of the text: exactly, case counting as it
// does on Linux ("/a/B" is not inside "/a/b", nor "/a/bc" inside "/a/b").
// Nothing is looked up on disk, so a caller that a symbolic link must not
// lead out compares real paths (RealPath of both). An empty or relative
// path is inside nothing and contains nothing.
bool IsInside(const std::string& path, const std::string& folder);
// IsInside, but not the folder itself: a file or folder below it.
bool IsBelow(const std::string& path, const std::string& folder);
// The part of path below folder by the same rule, its components joined by
// "/" ("b/c.htm" for "/a/b/c.htm" below "/a"); "" when path is not below
// folder (IsBelow).
std::string PathBelow(const std::string& path, const std::string& folder);
// The components of a path split at sep, with ".", ".." and empty
// components taken out: ".." takes the component before it back, and at the
// top stays at the top, as the system takes it ("/a/../../b" is "b").
std::vector<std::string> NormalComponents(const std::string& path, char sep = '/');
// Every directory entry of dir whose name equals name without regard to case.
std::vector<std::string> CaseInsensitiveMatches(const std::string& native_dir, const std::string& name);

std::string ExtractFilePath(const std::string& s);  // up to and including the last separator or ":"
std::string ExtractFileDir(const std::string& s);   // the same without a trailing separator
std::string ExtractFileName(const std::string& s);
std::string ExtractFileExt(const std::string& s);   // from the last "." of the name, "" when none
std::string ChangeFileExt(const std::string& s, const std::string& ext);
bool IsPathSeparator(char c);

bool FileExists(const std::string& path);       // a file, not a directory
bool DirectoryExists(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);  // replaces an existing target
bool CreateDir(const std::string& path);
// Creates every missing directory of path, outermost first.
bool ForceDirectories(const std::string& path);
int64_t FileSizeOf(const std::string& path);  // -1 when missing
std::string GetCurrentDir();

// The temporary directory from TMPDIR (the Linux convention), then TMP and
// TEMP, else /tmp; a variable that names no directory is passed over. Ends
// in "/".
std::string TempDirectory();
