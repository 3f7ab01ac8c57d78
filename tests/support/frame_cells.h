#pragma once
// Picture arithmetic over whole frames, built with optimisation in the unoptimised test programs: the
// play-throughs shrink a frame of a million pixels for each of thousands of checks.
#include <cstdint>

namespace frame_cells {

// The mean colour of each cell x cell square of a width x height ARGB frame (top row first), as 8-bit RGB
// (rounded down), cells row by row; what is left over at the right and bottom edges is left out. rgb holds
// (width / cell) * (height / cell) * 3 bytes.
void MeanCells(const uint32_t* pixels, int width, int height, int cell, uint8_t* rgb);

} // namespace frame_cells
