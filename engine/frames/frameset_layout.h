// The arithmetic of a FRAMESET level: reading its ROWS or COLS value into
// size entries, dividing an extent among them, and re-dividing after a
// border was dragged. The panels of frameset.h use it; it draws nothing.
//
// An entry is a positive number of pixels (1..5000), a star weight stored
// as -1..-99, or a percentage stored as -(percent + 100) (percent at most
// 900).
#pragma once

#include <string>
#include <vector>

namespace FramesetLayout {

constexpr int MaxEntries = 20;
constexpr int MaxPixels = 5000;

inline bool IsPixels(int entry) { return entry > 0; }
inline bool IsPercent(int entry) { return entry < -99; }

// The entries of a ROWS or COLS value, at most MaxEntries. A number too
// large for 32 bits counts as the largest value of its kind.
std::vector<int> ParseDimensions(const std::string& value);

// The size of each entry over Extent pixels: pixel entries keep their value
// (scaled down together when they do not fit, then percentages and stars
// get nothing), percentages share their part of the room, stars the rest.
std::vector<int> ComputeSizes(const std::vector<int>& entries, int extent);

// After border Index (1..count-1) moved to Position: the new sizes, in the
// same units as Sizes (whose sum is Total), from the border positions
// (running sums of the placed children, the last one the whole extent).
std::vector<int> SizesAfterDrag(const std::vector<int>& border_positions, int index, int position,
                                int total);

}  // namespace FramesetLayout
