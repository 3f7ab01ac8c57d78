/*
 * Turns a DDS file in memory into 32-bit ARGB pixels for one picture or six cube faces. DecodeDds
 * checks the header, settles on either a block-compressed format or a row of the plain-format
 * table, then walks the faces in file order. For each face it measures the whole mip chain first,
 * and only then decodes the top level, through PlainPixel or DecodeDxtBlock. Every failure leaves
 * the output image empty and puts a reason in the error text.
 */
#include "platform/gpu/dds_reader.h"

#include <algorithm>

#include "foundation/byte_order.h"

namespace gfxdev {

namespace {

constexpr uint32_t kHeaderBytes = 128; // magic + 124-byte header
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfAlpha = 0x2;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;
// The same value as kFlagMipCount, but tested against the pixel format's flags rather than the
// header's.
constexpr uint32_t kPfLuminance = 0x20000;
constexpr uint32_t kCaps2Cube = 0x200;

uint32_t Expand565(uint16_t c) {
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Repeating the top bits at the bottom spreads the range fully: a 5-bit 31 becomes 248 | 7 =
    // 255, and 16 becomes 128 | 4 = 132.
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

void ColorBlock(const uint8_t* block, bool allowTransparent, uint32_t out[16]) {
    const uint16_t c0 = util::GetU16(block), c1 = util::GetU16(block + 2);
    const uint32_t a = Expand565(c0), b = Expand565(c1);
    uint32_t palette[4];
    palette[0] = a | 0xFF000000u;
    palette[1] = b | 0xFF000000u;
    auto mix = [&](int wa, int wb, int d) {
        uint32_t result = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            // The weights are applied to each 8-bit channel separately so no carry reaches its
            // neighbour. Mixing 255 and 0 with weights 2 and 1 gives 510 / 3 = 170.
            const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
            result |= ((ca * wa + cb * wb) / d) << shift;
        }
        return result;
    };
    // The order of the two stored colours selects the mode. Only DXT1 may use the three-colour
    // mode with a transparent entry; the other formats carry alpha in their own half of the block
    // and use four colours whatever the order.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = mix(2, 1, 3);
        palette[3] = mix(1, 2, 3);
    } else {
        palette[2] = mix(1, 1, 2);
        palette[3] = 0; // transparent black
    }
    const uint32_t bits = util::GetU32(block + 4);
    // Two bits for each pixel, lowest bits first: pixel 0 uses bits 0 and 1, pixel 15 uses bits 30
    // and 31.
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(bits >> (2 * i)) & 3];
}

struct PlainFormat {
    uint32_t format;
    uint32_t flags; // kPfRgb, kPfLuminance or kPfAlpha, with or without kPfAlphaPixels
    uint32_t bits;
    uint32_t r, g, b, a;
};
constexpr PlainFormat kPlainFormats[] = {
    {kFmtA8R8G8B8, kPfRgb | kPfAlphaPixels, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {kFmtX8R8G8B8, kPfRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {kFmtR8G8B8, kPfRgb, 24, 0xFF0000, 0xFF00, 0xFF, 0},
    {kFmtR5G6B5, kPfRgb, 16, 0xF800, 0x7E0, 0x1F, 0},
    {kFmtX1R5G5B5, kPfRgb, 16, 0x7C00, 0x3E0, 0x1F, 0},
    {kFmtA1R5G5B5, kPfRgb | kPfAlphaPixels, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {kFmtA4R4G4B4, kPfRgb | kPfAlphaPixels, 16, 0xF00, 0xF0, 0xF, 0xF000},
    {kFmtL8, kPfLuminance, 8, 0xFF, 0, 0, 0},
    {kFmtA8, kPfAlpha, 8, 0, 0, 0, 0xFF},
};

// A channel under a mask, widened to 8 bits.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
    // A zero mask has no set bit for the search below to stop at.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const uint32_t max = mask >> shift;
    // Scales by the largest value the mask can hold. For mask 0x7E0 the shift is 5 and the maximum
    // 63, so a stored 32 becomes 32 * 255 / 63 = 129.
    return ((pixel & mask) >> shift) * 255u / max;
}

uint32_t PlainPixel(const PlainFormat& f, const uint8_t* p) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < f.bits / 8; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    // L8 has only a red mask in the table, so the general path would give a red picture. The grey
    // value is copied to all three colours here.
    if (f.format == kFmtL8) {
        const uint32_t l = v & 0xFF;
        return 0xFF000000u | l << 16 | l << 8 | l;
    }
    const uint32_t a = f.a ? Channel(v, f.a) : 255u;
    return a << 24 | Channel(v, f.r) << 16 | Channel(v, f.g) << 8 | Channel(v, f.b);
}

} // namespace

void DecodeDxtBlock(uint32_t format, const uint8_t* block, uint32_t out[16]) {
    if (format == kFmtDxt1) {
        ColorBlock(block, true, out);
        return;
    }
    // In every format but DXT1 the first 8 bytes hold alpha and the last 8 hold colour. The
    // colours are written first, then the alpha byte of each pixel is replaced.
    ColorBlock(block + 8, false, out);
    if (format == kFmtDxt2 || format == kFmtDxt3) {
        for (int i = 0; i < 16; ++i) {
            const uint32_t a = (block[i / 2] >> (4 * (i & 1))) & 0xF;
            // Multiplying by 17 widens 4 bits to 8 exactly: 15 becomes 255 and 8 becomes 136.
            out[i] = (out[i] & 0xFFFFFF) | (a * 17) << 24;
        }
        return;
    }
    const uint32_t a0 = block[0], a1 = block[1];
    uint32_t alpha[8] = {a0, a1};
    // With a0 = 224 and a1 = 14 the six steps run from (6 * 224 + 14) / 7 = 194 down to 44. When
    // a0 is not larger there are four steps, and the last two entries are fixed at 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i)
            alpha[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i < 5; ++i)
            alpha[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alpha[6] = 0;
        alpha[7] = 255;
    }
    // Sixteen 3-bit indices take 48 bits, and pixel 15 starts at bit 45, so 32 bits would not do.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i] = (out[i] & 0xFFFFFF) | alpha[(bits >> (3 * i)) & 7] << 24;
}

bool DecodeDds(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    out = {};
    if (!data || size < kHeaderBytes || util::GetU32(data) != MakeFourCC('D', 'D', 'S', ' ')) {
        error = "not a DDS file";
        return false;
    }
    const uint8_t* h = data + 4;
    if (util::GetU32(h) != 124 || util::GetU32(h + 72) != 32) {
        error = "bad DDS header size";
        return false;
    }
    const uint32_t flags = util::GetU32(h + 4);
    const uint32_t height = util::GetU32(h + 8), width = util::GetU32(h + 12);
    const uint32_t pfFlags = util::GetU32(h + 76), fourCC = util::GetU32(h + 80),
                   bitCount = util::GetU32(h + 84);
    const uint32_t masks[4] = {util::GetU32(h + 88), util::GetU32(h + 92), util::GetU32(h + 96),
                               util::GetU32(h + 100)};
    const uint32_t caps2 = util::GetU32(h + 108);
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
        error = "bad DDS size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // Counts halvings of the longer side down to 1. A side of 256 allows 9 levels: 256, 128, and
    // so on to 1.
    uint32_t maxLevels = 1;
    while ((std::max(width, height) >> maxLevels) > 0)
        ++maxLevels;
    uint32_t levels = (flags & kFlagMipCount) ? util::GetU32(h + 24) : 1;
    if (levels == 0)
        levels = 1;
    if (levels > maxLevels) {
        error = "bad DDS mip count " + std::to_string(levels);
        return false;
    }

    const PlainFormat* plain = nullptr;
    uint32_t format = kFmtUnknown;
    if (pfFlags & kPfFourCC) {
        if (!IsDxtFormat(fourCC)) {
            error = "unsupported DDS compression";
            return false;
        }
        format = fourCC;
    } else {
        const uint32_t kind = pfFlags & (kPfRgb | kPfLuminance | kPfAlpha | kPfAlphaPixels);
        for (const PlainFormat& f : kPlainFormats) {
            // L8 and A8 are recognised by kind and bit count alone. For the rest the colour masks
            // must match, and the alpha mask counts only where the format has alpha.
            const bool masksMatch = f.format == kFmtL8 || f.format == kFmtA8
                                        ? true
                                        : masks[0] == f.r && masks[1] == f.g && masks[2] == f.b &&
                                              (!(f.flags & kPfAlphaPixels) || masks[3] == f.a);
            if (bitCount == f.bits && (kind & ~kPfAlphaPixels) == (f.flags & ~kPfAlphaPixels) &&
                ((kind & kPfAlphaPixels) != 0) == ((f.flags & kPfAlphaPixels) != 0) && masksMatch) {
                plain = &f;
                break;
            }
        }
        if (!plain) {
            error = "unsupported DDS pixel format";
            return false;
        }
        format = plain->format;
    }

    const bool cube = (caps2 & kCaps2Cube) != 0;
    if (cube && width != height) {
        error = "DDS cube map faces are not square";
        return false;
    }
    const int faceCount = cube ? 6 : 1;
    size_t offset = kHeaderBytes;
    out.faces.resize(size_t(faceCount));
    for (int face = 0; face < faceCount; ++face) {
        const uint8_t* top = data + offset;
        uint64_t chain = 0;
        for (uint32_t level = 0; level < levels; ++level)
            chain += LevelByteSize(format, std::max(1u, width >> level), std::max(1u, height >> level));
        // offset never exceeds size, because each chain is checked before it is added, so the
        // subtraction cannot wrap. Checking the whole chain also covers the reads of the top level
        // below.
        if (chain > size - offset) {
            error = "DDS file is truncated";
            out = {};
            return false;
        }
        offset += size_t(chain);
        std::vector<uint32_t>& pixels = out.faces[size_t(face)];
        pixels.assign(size_t(width) * height, 0);
        if (plain) {
            const uint32_t bpp = plain->bits / 8;
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                    pixels[size_t(y) * width + x] = PlainPixel(*plain, top + (size_t(y) * width + x) * bpp);
        } else {
            const uint32_t blockBytes = format == kFmtDxt1 ? 8 : 16;
            // Sides are rounded up to whole blocks. A width of 5 takes 2 blocks, and the bounds
            // test below drops the second block's last three columns.
            const uint32_t bw = (width + 3) / 4, bh = (height + 3) / 4;
            uint32_t block[16];
            for (uint32_t by = 0; by < bh; ++by)
                for (uint32_t bx = 0; bx < bw; ++bx) {
                    DecodeDxtBlock(format, top + (size_t(by) * bw + bx) * blockBytes, block);
                    for (uint32_t i = 0; i < 16; ++i) {
                        const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                        if (x < width && y < height)
                            pixels[size_t(y) * width + x] = block[i];
                    }
                }
        }
    }
    out.width = width;
    out.height = height;
    out.format = format;
    out.cube = cube;
    return true;
}

} // namespace gfxdev
