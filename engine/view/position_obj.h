// One entry of a history: a viewer's saved position code, and with it the
// document kind (viewer history) or the sequence stamp (frame history).
// The viewer and the frames share this one record.
#pragma once

#include <cstdint>

#include "platform/core/string_list.h"

class PositionObj : public TObject {
 public:
  PositionObj() = default;
  PositionObj(int64_t pos, uint8_t doc_kind, int seq) : Pos(pos), DocKind(doc_kind), Seq(seq) {}
  int64_t Pos = 0;      // the viewer's Position value, whole (see TDocPosition::Pack)
  uint8_t DocKind = 0;  // 0 HTML, 1 plain text, 2 image
  int Seq = 0;          // frame history stamp
};
