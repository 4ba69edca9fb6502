// Reading the text a sound is asked for with: a BGSOUND tag's text
// ("SRC=birds.wav LOOP=INFINITE"), the SRC of the engine's sound request or
// the name of a sound link.
#pragma once

#include <optional>
#include <string>

struct TSoundText {
  std::string Name;               // the file name, up to its three-letter extension
  bool Loop = false;              // LOOP=INFINITE or LOOP=-1, or PERSISTENT
  std::optional<bool> Persistent; // set only by a text with "=": whether it
                                  // goes on when a link is followed
};

// Parses the text as the viewer always has: upper-cased, "SRC" and quotes
// dropped, the name cut three characters after the first "." of the file's
// own name (folders before it may be "..\" or hold dots).
TSoundText ParseSoundText(const std::string& text);
