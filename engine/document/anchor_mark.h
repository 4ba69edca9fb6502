// Where a named anchor (A NAME) stands: the section that holds it and the
// text position in that section at which the name was given. The viewer's
// anchor-name list holds these; the document owns them. Scrolling to an
// anchor goes to the line that holds its position, not to the top of its
// paragraph, which may be many screens long.
#pragma once

#include "engine/document/section_base.h"
#include "platform/core/string_list.h"

class TAnchorMark : public TObject {
 public:
  TAnchorMark(TSectionBase* section, int offset) : Section(section), Offset(offset) {}
  TSectionBase* Section;  // owned by the document; none once its table was dropped unfinished
  int Offset;             // characters of the section before the anchor
};
