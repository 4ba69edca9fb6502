// A vertical position in a laid-out document that survives a new layout:
// the section that holds it and the distance from that section's top.
// Viewers save it before a relayout or in their history and scroll back to
// it afterwards. Both parts are kept whole: a section taller than 65,535
// pixels, or a document of more than 65,535 sections, loses nothing (the
// packed form is 64 bits, never 16 + 16).
#pragma once

#include <cstdint>

class TSectionList;

struct TDocPosition {
  int Section = 0;  // index of the section in the document
  int Offset = 0;   // pixels below the section's top
  int64_t Pack() const {
    return (static_cast<int64_t>(Section) << 32) | static_cast<uint32_t>(Offset);
  }
  static TDocPosition Unpack(int64_t packed) {
    return {static_cast<int>(packed >> 32), static_cast<int>(static_cast<uint32_t>(packed))};
  }
};

// The position of document Y; section 0, offset 0 for an empty document,
// the last section for a Y below the end.
TDocPosition PositionAtY(const TSectionList& list, int y);
// The document Y of a position; -1 when its section is not in the document.
int YOfPosition(const TSectionList& list, const TDocPosition& position);
