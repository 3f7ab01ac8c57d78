/*
 * Decodes icon, cursor and animated cursor files from memory into ARGB frames with hot spots. A
 * RIFF file is walked chunk by chunk, and each image inside it takes the same path as a plain icon
 * file: directory entry first, then bitmap header, palette, colour rows and mask. Lengths read
 * from the file are compared with the bytes that remain before the data they describe is read.
 * Step order and durations are put together only after the walk, since they depend on tables and
 * frames that may come in either order. The first fault ends the decoding with a reason in error.
 */
#include "platform/window/ani_cursor.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_order.h"

namespace window {

namespace {
// Bounds both sides, so the stride and offset sums below stay small: the largest image is 256 x
// 256 x 4 bytes, 256 KiB.
constexpr int kMaxSide = 256;
// Limits the frames, the entries kept of each table and the steps alike.
constexpr uint32_t kMaxFrames = 1024;

// Reads four bytes unchecked, so the caller must know that they are there. Case and spaces count,
// as in "seq ".
bool Tag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// A BITMAPINFOHEADER image: colour rows bottom-up, then the 1-bit transparency mask.
bool DecodeDib(const uint8_t* data, size_t size, CursorFrame& out, std::string& error) {
    // The fixed header fields are read only after 40 bytes are known to be there. The header's own
    // size must also fit, because the palette starts right behind it.
    if (size < 40 || util::GetU32(data) < 40 || util::GetU32(data) > size) {
        error = "bad bitmap header";
        return false;
    }
    const uint32_t headerSize = util::GetU32(data);
    const int32_t width = int32_t(util::GetU32(data + 4));
    // The stored height counts colour and mask rows together: 64 for an icon of 32 rows. A height
    // of 1 would halve to no rows and is refused, as are negative heights.
    const int32_t doubledHeight = int32_t(util::GetU32(data + 8));
    const uint16_t bits = util::GetU16(data + 14);
    const uint32_t compression = util::GetU32(data + 16);
    uint32_t colours = util::GetU32(data + 32);
    if (width <= 0 || width > kMaxSide || doubledHeight <= 0 || doubledHeight / 2 > kMaxSide ||
        doubledHeight < 2) {
        error = "bad image size";
        return false;
    }
    if (compression != 0) {
        error = "compressed images are not supported";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        error = "unsupported bit depth";
        return false;
    }
    const int height = doubledHeight / 2;
    // A count of 0 means a full palette, 16 colours at 4 bits; a count too large for the depth is
    // treated the same way.
    if (bits <= 8 && (colours == 0 || colours > (1u << bits)))
        colours = 1u << bits;
    // Deeper images are read as having no palette, so their pixels start right after the header.
    if (bits > 8)
        colours = 0;
    const size_t paletteAt = headerSize;
    const size_t colourAt = paletteAt + size_t(colours) * 4;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which take 16
    // bytes.
    const size_t colourStride = ((size_t(width) * bits + 31) / 32) * 4;
    const size_t maskAt = colourAt + colourStride * size_t(height);
    const size_t maskStride = ((size_t(width) + 31) / 32) * 4;
    // The mask starts where the colour rows end, so this one test covers the palette and every
    // colour row.
    if (colourAt > size || maskAt > size) {
        error = "image data is cut short";
        return false;
    }
    // Only a 32-bit image may come without a full mask, as it can carry its shape in its alpha.
    const bool hasMask = maskAt + maskStride * size_t(height) <= size;
    if (!hasMask && bits != 32) {
        error = "image mask is cut short";
        return false;
    }
    out.width = width;
    out.height = height;
    out.argb.assign(size_t(width) * size_t(height), 0);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // The last stored row is the top one, so y = 0 reads row height - 1 and the output runs
        // top-down.
        const uint8_t* row = data + colourAt + colourStride * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            if (bits == 32) {
                const uint8_t* p = row + size_t(x) * 4;
                pixel = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                anyAlpha = anyAlpha || p[3] != 0;
            } else if (bits == 24) {
                const uint8_t* p = row + size_t(x) * 3;
                pixel = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            } else {
                // Pixels are packed from the high bits down. At 4 bits, x = 3 gives bit 12: byte
                // 1, shift 0, the low half of that byte.
                const size_t bit = size_t(x) * bits;
                const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // A palette may hold fewer colours than the depth allows, but none the pixels name.
                if (index >= colours) {
                    error = "palette is shorter than the image needs";
                    return false;
                }
                const uint8_t* c = data + paletteAt + size_t(index) * 4;
                pixel = 0xFF000000u | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
            }
            out.argb[size_t(y) * size_t(width) + size_t(x)] = pixel;
        }
    }
    // Without alpha of its own an image is shaped by its mask (a set bit is transparent).
    if (bits == 32 && anyAlpha)
        return true;
    for (int y = 0; y < height; ++y) {
        // With no mask the row is null and every pixel below becomes opaque.
        const uint8_t* row = hasMask ? data + maskAt + maskStride * size_t(height - 1 - y) : nullptr;
        for (int x = 0; x < width; ++x) {
            uint32_t& pixel = out.argb[size_t(y) * size_t(width) + size_t(x)];
            const bool transparent = row && ((row[x / 8] >> (7 - x % 8)) & 1);
            pixel = transparent ? 0u : (pixel | 0xFF000000u);
        }
    }
    return true;
}
} // namespace

// Reads only the first directory entry, whatever the count says. The file starts with a zero word,
// the type (1 icon, 2 cursor) and the count, followed by entries of 16 bytes.
bool DecodeIconFile(const uint8_t* data, size_t size, CursorFrame& out, std::string& error) {
    if (!data || size < 6 || util::GetU16(data) != 0 ||
        (util::GetU16(data + 2) != 1 && util::GetU16(data + 2) != 2) || util::GetU16(data + 4) == 0) {
        error = "not an icon or cursor file";
        return false;
    }
    const bool cursor = util::GetU16(data + 2) == 2;
    if (size < 6 + 16) {
        error = "icon directory is cut short";
        return false;
    }
    const uint8_t* entry = data + 6;
    const uint32_t length = util::GetU32(entry + 8);
    const uint32_t offset = util::GetU32(entry + 12);
    // Comparing with size - offset, once offset is known to fit, avoids a sum that could wrap.
    // With size 100 and offset 90, a length of 20 is refused because only 10 bytes remain.
    if (offset > size || length > size - offset || length == 0) {
        error = "icon image lies outside the file";
        return false;
    }
    const uint8_t* image = data + offset;
    if (length >= 8 && std::memcmp(image, "\x89PNG", 4) == 0) {
        error = "PNG icon images are not supported";
        return false;
    }
    if (!DecodeDib(image, length, out, error))
        return false;
    // A cursor's entry holds the hot spot at bytes 4 and 6. An icon keeps other values there, so
    // its centre is taken: 16 for a width of 32.
    out.hotX = cursor ? util::GetU16(entry + 4) : out.width / 2;
    out.hotY = cursor ? util::GetU16(entry + 6) : out.height / 2;
    // Keeps the hot spot inside the image: 40 in a 32-pixel width becomes 31. The file's values
    // are unsigned, so there is no lower bound to check.
    if (out.hotX >= out.width)
        out.hotX = out.width - 1;
    if (out.hotY >= out.height)
        out.hotY = out.height - 1;
    return true;
}

namespace {
// Appends to out, which must come in empty, and may leave it partly filled on failure;
// DecodeAnimatedCursor sees to both.
bool DecodeAnimation(const uint8_t* data, size_t size, CursorAnimation& out, std::string& error) {
    if (!data || size < 12 || !Tag(data, "RIFF")) {
        CursorFrame frame;
        if (!DecodeIconFile(data, size, frame, error))
            return false;
        out.frames.push_back(std::move(frame));
        out.sequence.push_back(0);
        // With a rate of 0 the single step has no duration.
        out.rates.push_back(0);
        return true;
    }
    if (!Tag(data + 8, "ACON")) {
        error = "not an animated cursor";
        return false;
    }
    // The RIFF size leaves out its own first 8 bytes. Taking the smaller value ignores bytes after
    // the RIFF data and never reads past the buffer.
    const size_t end = std::min(size, size_t(util::GetU32(data + 4)) + 8);
    uint32_t steps = 0, defaultRate = 0;
    bool haveHeader = false;
    std::vector<uint32_t> rates, sequence;
    size_t at = 12;
    while (at + 8 <= end) {
        const uint8_t* chunk = data + at;
        const uint32_t length = util::GetU32(chunk + 4);
        // The loop condition has shown that at + 8 <= end, so this subtraction cannot wrap.
        if (length > end - at - 8) {
            error = "chunk is cut short";
            return false;
        }
        const uint8_t* body = chunk + 8;
        if (Tag(chunk, "anih")) {
            if (length < 36) {
                error = "bad animation header";
                return false;
            }
            steps = util::GetU32(body + 8);
            defaultRate = util::GetU32(body + 28);
            // Bit 0 of the flags says that the frames are whole icon or cursor images, the only
            // kind DecodeIconFile can take.
            if ((util::GetU32(body + 32) & 1) == 0) {
                error = "raw frames are not supported";
                return false;
            }
            haveHeader = true;
        } else if (Tag(chunk, "rate") || Tag(chunk, "seq ")) {
            std::vector<uint32_t>& table = Tag(chunk, "rate") ? rates : sequence;
            // Leftover bytes that do not fill an entry are dropped: a length of 10 gives two
            // entries. Entries above the limit are ignored without an error.
            for (uint32_t i = 0; i + 4 <= length && table.size() < kMaxFrames; i += 4)
                table.push_back(util::GetU32(body + i));
        } else if (Tag(chunk, "LIST") && length >= 4 && Tag(body, "fram")) {
            // The first four bytes of the list are its "fram" type, so its chunks begin after
            // them.
            size_t inner = 4;
            while (inner + 8 <= length) {
                const uint8_t* sub = body + inner;
                const uint32_t subLength = util::GetU32(sub + 4);
                if (subLength > length - inner - 8) {
                    error = "frame is cut short";
                    return false;
                }
                if (Tag(sub, "icon")) {
                    if (out.frames.size() >= kMaxFrames) {
                        error = "too many frames";
                        return false;
                    }
                    CursorFrame frame;
                    if (!DecodeIconFile(sub + 8, subLength, frame, error))
                        return false;
                    out.frames.push_back(std::move(frame));
                }
                inner += 8 + size_t(subLength) + (subLength & 1);
            }
        }
        // Chunks start at even offsets, so an odd length is followed by a pad byte: length 5 moves
        // on by 14. Chunks of other kinds are passed over here too.
        at += 8 + size_t(length) + (length & 1);
    }
    if (!haveHeader || out.frames.empty()) {
        error = "no frames";
        return false;
    }
    // An unusable step count falls back to the sequence's length, or to one step per frame when
    // there is no sequence.
    if (steps == 0 || steps > kMaxFrames)
        steps = uint32_t(sequence.empty() ? out.frames.size() : sequence.size());
    for (uint32_t i = 0; i < steps; ++i) {
        // Steps past the end of the table show the frame of their own number: 3 steps with the
        // sequence {2, 0} show frames 2, 0, 2.
        const uint32_t frame = i < sequence.size() ? sequence[i] : i;
        if (frame >= out.frames.size()) {
            error = "sequence names a missing frame";
            return false;
        }
        // Both lists grow together, so one step number indexes either; AnimatedCursor relies on
        // this and on the frame index being in range.
        out.sequence.push_back(frame);
        out.rates.push_back(i < rates.size() ? rates[i] : defaultRate);
    }
    return true;
}
} // namespace

bool DecodeAnimatedCursor(const uint8_t* data, size_t size, CursorAnimation& out, std::string& error) {
    out = CursorAnimation();
    if (DecodeAnimation(data, size, out, error))
        return true;
    // Frames read before the fault are no cursor either.
    out = CursorAnimation();
    return false;
}

} // namespace window
