// The one rule for which files are pages and which are pictures, by the
// exact extension of their name without regard to ASCII case: the compile
// (which pictures an external image folder keeps, and which are listed for
// it), the authoring window, the viewer's links, frames and full-text
// search and the engine's own link following all go by it. "notes.b" is no
// picture and "a.htmx" no page.
#pragma once

#include <string>

// ".htm" or ".html".
bool IsPageName(const std::string& name);
// ".gif", ".jpg", ".jpeg", ".png" or ".bmp".
bool IsPictureName(const std::string& name);
