// The authoring program's own settings, kept in its settings file: the
// reopen list, the external editors and the file filter of new outlines.
#pragma once

#include <string>

#include "authoring/core/reopen_list.h"

struct TAuthoringSettings {
  TReopenList Reopen;
  std::string HtmlEditor;
  std::string BitmapEditor;
  std::string Filter;  // lower case
};
