// The picture readers' rows (platform/pictures) as a QImage: a palette
// picture as Format_Indexed8 with its colours (alpha included) in the
// table, others as Format_ARGB32, or Format_RGB32 when the file gives no
// transparency.
#pragma once

#include <QImage>

#include "platform/pictures/picture_rows.h"

// A null image when there is no memory for it.
QImage ImageOfRows(const TPictureRows& rows);
