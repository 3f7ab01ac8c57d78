#pragma once
// Pictures of the screen compared with stored ones. The game's renderer keeps the frame it is asked for;
// the frame is shrunk to cells of 16 x 16 pixels (their mean colour) and compared cell by cell with a
// picture kept in the source tree, made from the sample's own generated content. The cells absorb what
// moves (rain, bats, a lightning flash in a corner, another GL's rounding); a wrong room, a missing
// panel or a black frame changes most of them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gameflow/flow_test_support.h"
#include "graphics/dx8_graphics.h"

namespace playthrough {

// The renderer that keeps the next finished frame's pixels when asked to.
class CapturingGraphics : public Dx8Graphics {
public:
    void EndScene() override {
        Dx8Graphics::EndScene();
        if (wanted) {
            wanted = false;
            captured = flow_test::ReadBackBuffer(*this);
        }
    }
    bool wanted = false;
    std::vector<uint32_t> captured;
};

struct Picture {
    static constexpr int kCell = 16;
    int width = 0;  // in cells
    int height = 0; // in cells
    std::vector<uint8_t> rgb;

    int At(int x, int y, int channel) const { return rgb[(size_t(y) * width + x) * 3 + channel]; }
};

// The frame (width x height ARGB pixels, top row first) as the mean colour of each cell.
inline Picture Shrink(const std::vector<uint32_t>& pixels, int width, int height) {
    Picture out;
    out.width = width / Picture::kCell;
    out.height = height / Picture::kCell;
    out.rgb.assign(size_t(out.width) * out.height * 3, 0);
    if (pixels.size() < size_t(width) * height)
        return out;
    for (int cy = 0; cy < out.height; ++cy)
        for (int cx = 0; cx < out.width; ++cx) {
            uint32_t sum[3] = {0, 0, 0};
            for (int y = cy * Picture::kCell; y < (cy + 1) * Picture::kCell; ++y)
                for (int x = cx * Picture::kCell; x < (cx + 1) * Picture::kCell; ++x) {
                    const uint32_t p = pixels[size_t(y) * width + x];
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                }
            for (int c = 0; c < 3; ++c)
                out.rgb[(size_t(cy) * out.width + cx) * 3 + c] =
                    uint8_t(sum[c] / (Picture::kCell * Picture::kCell));
        }
    return out;
}

// Binary PPM: any picture viewer opens it.
inline bool WritePicture(const std::filesystem::path& path, const Picture& picture) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
    return bool(out);
}

inline bool ReadPicture(const std::filesystem::path& path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> picture.width >> picture.height >> maximum) || magic != "P6" || maximum != 255 ||
        picture.width <= 0 || picture.height <= 0 || picture.width > 4096 || picture.height > 4096)
        return false;
    in.get();
    picture.rgb.assign(size_t(picture.width) * picture.height * 3, 0);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
    return in.gcount() == std::streamsize(picture.rgb.size());
}

// How far two pictures are apart: the mean over cells of the largest channel difference, and the share
// of cells that differ by more than a clear step.
struct PictureDistance {
    double meanDifference = 255.0;
    double changedShare = 1.0;
};

constexpr int kChangedCell = 48;

inline PictureDistance Compare(const Picture& a, const Picture& b) {
    PictureDistance d;
    if (a.width != b.width || a.height != b.height || a.rgb.empty())
        return d;
    double total = 0.0;
    int changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int most = 0;
            for (int c = 0; c < 3; ++c)
                most = std::max(most, std::abs(a.At(x, y, c) - b.At(x, y, c)));
            total += most;
            changed += most > kChangedCell;
        }
    const int cells = a.width * a.height;
    d.meanDifference = total / cells;
    d.changedShare = double(changed) / cells;
    return d;
}

// Loose enough for another machine's software GL and for what moves on its own, strict enough that
// another room, a missing panel or a black frame fails.
constexpr double kMeanTolerance = 10.0;
constexpr double kChangedTolerance = 0.08;

inline bool Alike(const PictureDistance& d) {
    return d.meanDifference <= kMeanTolerance && d.changedShare <= kChangedTolerance;
}

} // namespace playthrough
