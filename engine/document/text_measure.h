// Character advances for line breaking: one table of 256 advance widths
// (Windows-1252 codes) per font, made once and shared by every text
// section, so that fitting a line is a running sum instead of a text
// extent per try. A run of text measures as the sum of its advances
// rounded up, which is what the canvas measures for the same run.
#pragma once

#include "platform/gui/font.h"

// The advances of the 256 codes in Font (pixels, fractional); valid until
// the next call.
const float* CharAdvances(const TFont& font);
// The width of N characters at P in Font, rounded up.
int MeasureRun(const TFont& font, const char* p, int n);
// The same width unrounded: where the text after it starts.
double RunAdvance(const TFont& font, const char* p, int n);
