/*
 * Shrinks a frame to cell averages by summing the three colour channels over a strip of pixel rows
 * one cell high, then dividing by the cell's area when the strip is done.
 */
#include "support/frame_cells.h"

#include <cstddef>
#include <vector>

namespace frame_cells {

void MeanCells(const uint32_t* pixels, int width, int height, int cell, uint8_t* rgb) {
    // cell must be above zero. A width of 10 with cell 4 gives 2 cells, and columns 8 and 9 are
    // not read.
    const int across = width / cell, down = height / cell;
    // A white cell sums to 255 * area, which fits 32 bits up to a cell of 4104.
    const uint32_t area = uint32_t(cell) * uint32_t(cell);
    // A row of cells' sums, gathered a pixel row at a time so that the frame is read in order.
    std::vector<uint32_t> sums(size_t(across) * 3);
    for (int cy = 0; cy < down; ++cy) {
        sums.assign(sums.size(), 0);
        for (int y = cy * cell; y < (cy + 1) * cell; ++y) {
            const uint32_t* row = pixels + size_t(y) * size_t(width);
            for (int cx = 0; cx < across; ++cx) {
                uint32_t r = 0, g = 0, b = 0;
                for (int x = cx * cell; x < (cx + 1) * cell; ++x) {
                    const uint32_t p = row[x];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
                sums[size_t(cx) * 3] += r;
                sums[size_t(cx) * 3 + 1] += g;
                sums[size_t(cx) * 3 + 2] += b;
            }
        }
        uint8_t* out = rgb + size_t(cy) * size_t(across) * 3;
        for (size_t i = 0; i < sums.size(); ++i)
            out[i] = uint8_t(sums[i] / area);
    }
}

} // namespace frame_cells
