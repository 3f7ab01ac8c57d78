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
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "gameflow/flow_test_support.h"
#include "graphics/dx8_graphics.h"
#include "support/file_bytes.h"
#include "support/frame_cells.h"

namespace playthrough {

// The renderer that keeps the next finished frame's pixels when asked to. The frames that no check keeps
// are not drawn on the screen.
class CapturingGraphics : public flow_test::KeptFramesGraphics {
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

protected:
    bool Kept() const override { return wanted; }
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
    frame_cells::MeanCells(pixels.data(), width, height, Picture::kCell, out.rgb.data());
    return out;
}

// Pictures are kept as 8-bit RGB PNG files (any viewer opens them), written here with zlib: one IHDR,
// one IDAT of unfiltered rows, IEND. Reading takes what this writes, and the five row filters besides.
namespace png_file {

inline void PutU32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

inline uint32_t GetU32(const std::string& in, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | uint8_t(in[at + i]);
    return value;
}

inline void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";

// The file's bytes of width x height RGB pixels, top row first.
inline std::string Encode(const std::vector<uint8_t>& rgb, int width, int height) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(rgb.data()) + size_t(y) * width * 3, size_t(width) * 3);
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), 9) != Z_OK)
        return std::string();
    packed.resize(packedSize);
    std::string header;
    PutU32(header, uint32_t(width));
    PutU32(header, uint32_t(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, deflate, no interlace
    std::string out(kSignature, 8);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", std::string());
    return out;
}

inline int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// False for anything but a whole, uninterlaced 8-bit RGB file.
inline bool Decode(const std::string& file, std::vector<uint8_t>& rgb, int& width, int& height) {
    if (file.size() < 8 || file.compare(0, 8, std::string(kSignature, 8)) != 0)
        return false;
    std::string packed;
    width = height = 0;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = GetU32(file, at);
        if (length > file.size() - at - 12)
            return false;
        const std::string type = file.substr(at + 4, 4);
        const std::string data = file.substr(at + 8, length);
        if (type == "IHDR") {
            if (length != 13 || data[8] != 8 || data[9] != 2 || data[12] != 0)
                return false;
            width = int(GetU32(data, 0));
            height = int(GetU32(data, 4));
        } else if (type == "IDAT") {
            packed += data;
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return false;
    const size_t stride = size_t(width) * 3;
    uLongf rawSize = uLongf((stride + 1) * height);
    std::string raw(rawSize, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                   uLong(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return false;
    rgb.assign(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        const int filter = uint8_t(raw[size_t(y) * (stride + 1)]);
        const uint8_t* in = reinterpret_cast<const uint8_t*>(raw.data()) + size_t(y) * (stride + 1) + 1;
        uint8_t* row = rgb.data() + size_t(y) * stride;
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        for (size_t x = 0; x < stride; ++x) {
            const int a = x >= 3 ? row[x - 3] : 0, b = up ? up[x] : 0, c = up && x >= 3 ? up[x - 3] : 0;
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2
                                : filter == 4 ? Paeth(a, b, c) : 0;
            if (filter > 4)
                return false;
            row[x] = uint8_t(in[x] + predicted);
        }
    }
    return true;
}

} // namespace png_file

inline bool WritePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgb, int width, int height) {
    const std::string bytes = png_file::Encode(rgb, width, height);
    if (bytes.empty())
        return false;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

inline bool WritePicture(const std::filesystem::path& path, const Picture& picture) {
    return WritePng(path, picture.rgb, picture.width, picture.height);
}

inline bool ReadPicture(const std::filesystem::path& path, Picture& picture) {
    const std::string bytes = testsupport::FileBytes(path);
    return png_file::Decode(bytes, picture.rgb, picture.width, picture.height);
}

// The whole frame (width x height ARGB pixels, top row first), to look at.
inline bool WriteFrame(const std::filesystem::path& path, const std::vector<uint32_t>& pixels, int width,
                       int height) {
    if (pixels.size() < size_t(width) * height)
        return false;
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        rgb[i * 3] = uint8_t(pixels[i] >> 16);
        rgb[i * 3 + 1] = uint8_t(pixels[i] >> 8);
        rgb[i * 3 + 2] = uint8_t(pixels[i]);
    }
    return WritePng(path, rgb, width, height);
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

// Whether a run asked to renew the pictures stores its own: only where none is stored or the screen
// differs beyond the tolerance, so that a renewal leaves the screens a change did not alter as they were.
inline bool Renews(bool stored, const PictureDistance& d) {
    return !stored || !Alike(d);
}

// The stored picture, this run's and their difference side by side, each cell drawn kScale pixels wide,
// to look at before renewing: the difference is black where the cells agree, grey as far as they differ
// and red where a cell differs by more than a clear step.
constexpr int kSideBySideScale = 4;
constexpr int kSideBySideGap = 2; // cells of white between the three

inline Picture SideBySide(const Picture& before, const Picture& now) {
    Picture out;
    const int w = std::max(before.width, now.width), h = std::max(before.height, now.height);
    const int scale = kSideBySideScale;
    out.width = (w * 3 + kSideBySideGap * 2) * scale;
    out.height = h * scale;
    out.rgb.assign(size_t(out.width) * out.height * 3, 255);
    auto put = [&](int cellX, int cellY, int panel, const uint8_t* colour) {
        for (int y = 0; y < scale; ++y)
            for (int x = 0; x < scale; ++x) {
                const int px = (panel * (w + kSideBySideGap) + cellX) * scale + x;
                std::copy(colour, colour + 3,
                          out.rgb.begin() + (size_t(cellY * scale + y) * out.width + px) * 3);
            }
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inBefore = x < before.width && y < before.height;
            const bool inNow = x < now.width && y < now.height;
            const uint8_t black[3] = {0, 0, 0};
            uint8_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
            for (int c = 0; c < 3; ++c) {
                a[c] = inBefore ? uint8_t(before.At(x, y, c)) : 0;
                b[c] = inNow ? uint8_t(now.At(x, y, c)) : 0;
            }
            put(x, y, 0, inBefore ? a : black);
            put(x, y, 1, inNow ? b : black);
            int most = inBefore && inNow ? 0 : 255;
            for (int c = 0; c < 3; ++c)
                most = std::max(most, std::abs(int(a[c]) - int(b[c])));
            const uint8_t grey = uint8_t(most);
            const uint8_t diff[3] = {most > kChangedCell ? uint8_t(255) : grey,
                                     most > kChangedCell ? uint8_t(0) : grey,
                                     most > kChangedCell ? uint8_t(0) : grey};
            put(x, y, 2, diff);
        }
    return out;
}

} // namespace playthrough
