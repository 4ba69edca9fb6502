// File names at the Qt boundary, in one place. The programs keep a file's
// name as the bytes the file system holds, which on Linux are UTF-8: in
// stored paths ("c:\..."), project files, compiled publications and the
// settings file alike, exactly as a directory listing gives them and as
// they go to the system when a file is opened. Their own texts (captions,
// messages, the settings a publication keeps as text) are Windows-1252
// (ansi.h), and a message or a caption often carries names inside such a
// text. Every name a window shows, and every name it takes from the user
// (typed, or picked in a file dialog), crosses here:
//
//   bytes of a name or of a text with names  -> ShownName      -> shown
//   a name typed or picked                   -> FileSystemName -> bytes
//   a text typed for a Windows-1252 setting  -> StorableAnsi   -> bytes, or
//                                               the characters it cannot hold
#pragma once

#include <string>

#include <QString>

// Bytes as a window shows them: every well-formed UTF-8 sequence as the
// character it encodes (a name), every other byte as its Windows-1252
// character (the programs' texts, and names that the Windows programs wrote
// in Windows-1252). A text of ours therefore shows as it always did; only a
// capital accented letter directly followed by a symbol (such as "Ã©") would
// read as the UTF-8 character those two bytes encode.
QString ShownName(const std::string& bytes);
// The same for the window system (a caption, a label, a message): cut by
// the rule of platform/core/window_text.h, as AnsiToQString cuts.
QString WindowName(const std::string& bytes);

// A name typed or picked in a window as the file system is given it: its
// UTF-8 bytes, so that the file found or made is the one the user named.
std::string FileSystemName(const QString& name);

// A text for a setting kept as Windows-1252 (a publication's title, group,
// shortcut, install folder...). True with its bytes in out when every
// character has one; false when some have none: they are listed in missing
// (each once, in order of appearance) and out holds "?" in their place, so
// the caller can say which cannot be stored instead of storing "?".
bool StorableAnsi(const QString& text, std::string& out, QString& missing);
