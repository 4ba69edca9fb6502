// The documents a reader opens to look at, and nothing else: an explicit
// list of kinds, each named by its file name's extension and each with the
// signature its content must have. A file of no listed kind, or one whose
// content is not what its name says, is no document to look at, whatever
// its name: the desktop would hand it to a program that may run it.
//
// The kinds: PNG, JPEG, GIF, BMP and WebP pictures; plain text that is no
// script, page, markup or desktop launcher (not even after a byte-order
// mark); PDF; sound and video files (the ISO media kinds as boxes that
// walk from the first byte to the last); office documents only in their
// own container: the compound file of the old binary kinds holding its
// kind's stream, the zip package of the open formats holding its kind's
// main part, each with no macro, script, control or packaged-program part,
// and with embedded documents judged the same way. A zip or Java archive's
// record is allowed only where a kind's own container has it: a file of
// another kind with a zip part's header at its first byte, or an end record
// or a directory header in its last 64 KB (a Java archive behind a video's
// first bytes, a zip after a picture), is refused, whatever the record's
// fields, for an archive reader would take it for that archive.
//
// The check reads headers and the file's tail, and whole only what a kind
// needs within a bound (the first megabyte of a text, a compound file up to
// 256 MB, an office package's lists): its time does not grow with the
// file's size.
#pragma once

#include <string>

#include "platform/core/byte_source.h"

// Whether a file named file_name (only its extension counts) with this
// content is a document a reader opens to look at.
bool IsLookAtContent(const std::string& file_name, const TByteSource& content);

// The same for a file on disk (a Linux path); false when it cannot be read.
bool IsLookAtFile(const std::string& linux_path);
