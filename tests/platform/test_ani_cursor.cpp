#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/ani_cursor.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

// A 2x2 cursor file: 24-bit colours (bottom-up rows) and a mask that makes the top-left pixel clear.
std::vector<uint8_t> CursorFile(uint8_t shade, int hotX, int hotY, int bits = 24) {
    std::vector<uint8_t> image;
    Put32(image, 40);
    Put32(image, 2);
    Put32(image, 4);
    Put16(image, 1);
    Put16(image, uint16_t(bits));
    for (int i = 0; i < 6; ++i)
        Put32(image, 0);
    const size_t stride = 8; // 2 pixels of 3 or 4 bytes, padded to 4 bytes
    for (int row = 0; row < 2; ++row) {
        std::vector<uint8_t> line;
        for (int x = 0; x < 2; ++x) {
            line.push_back(shade);
            line.push_back(uint8_t(row * 100));
            line.push_back(uint8_t(x * 50));
            if (bits == 32)
                line.push_back(0);
        }
        line.resize(stride, 0);
        image.insert(image.end(), line.begin(), line.end());
    }
    // Mask rows bottom-up: the bottom row opaque, the top row's first pixel transparent.
    Put32(image, 0x00000000);
    Put32(image, 0x00000080);
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 2);
    Put16(file, 1);
    file.push_back(2);
    file.push_back(2);
    file.push_back(0);
    file.push_back(0);
    Put16(file, uint16_t(hotX));
    Put16(file, uint16_t(hotY));
    Put32(file, uint32_t(image.size()));
    Put32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// A cursor file holding one paletted image of the given depth: `colours` palette entries (the header's
// used-colour count) and every pixel naming palette entry `index`; 1 or 3 frames of it make an .ani.
std::vector<uint8_t> PalettedCursorFile(int side, int bits, uint32_t colours, uint32_t index) {
    std::vector<uint8_t> image;
    Put32(image, 40);
    Put32(image, uint32_t(side));
    Put32(image, uint32_t(side * 2));
    Put16(image, 1);
    Put16(image, uint16_t(bits));
    Put32(image, 0); // no compression
    for (int i = 0; i < 3; ++i)
        Put32(image, 0);
    Put32(image, colours);
    Put32(image, 0);
    for (uint32_t c = 0; c < colours; ++c)
        Put32(image, 0x00102030u + c);
    const size_t stride = ((size_t(side) * size_t(bits) + 31) / 32) * 4;
    for (int row = 0; row < side; ++row) {
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < side; ++x) {
            const size_t bit = size_t(x) * size_t(bits);
            line[bit / 8] |= uint8_t(index << (8 - bits - bit % 8));
        }
        image.insert(image.end(), line.begin(), line.end());
    }
    const size_t maskStride = ((size_t(side) + 31) / 32) * 4;
    image.resize(image.size() + maskStride * size_t(side), 0);
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 2);
    Put16(file, 1);
    file.push_back(uint8_t(side));
    file.push_back(uint8_t(side));
    file.push_back(0);
    file.push_back(0);
    Put32(file, 0); // hot spot 0, 0
    Put32(file, uint32_t(image.size()));
    Put32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

void PutChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body) {
    PutTag(out, tag);
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
}

std::vector<uint8_t> AniOf(const std::vector<std::vector<uint8_t>>& icons) {
    std::vector<uint8_t> header;
    Put32(header, 36);
    Put32(header, uint32_t(icons.size()));
    Put32(header, uint32_t(icons.size()));
    for (int i = 0; i < 4; ++i)
        Put32(header, 0);
    Put32(header, 10);
    Put32(header, 1); // icon frames
    std::vector<uint8_t> frames;
    PutTag(frames, "fram");
    for (const std::vector<uint8_t>& icon : icons)
        PutChunk(frames, "icon", icon);
    std::vector<uint8_t> body;
    PutTag(body, "ACON");
    PutChunk(body, "anih", header);
    PutChunk(body, "LIST", frames);
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    Put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<uint8_t> AniFile(const std::vector<uint32_t>& sequence) {
    std::vector<uint8_t> header;
    Put32(header, 36);
    Put32(header, 2);                        // frames
    Put32(header, uint32_t(sequence.size())); // steps
    for (int i = 0; i < 4; ++i)
        Put32(header, 0);
    Put32(header, 10); // default rate
    Put32(header, 3);  // icon frames, with a sequence
    std::vector<uint8_t> rate, seq;
    for (size_t i = 0; i < sequence.size(); ++i) {
        Put32(rate, uint32_t(5 + i));
        Put32(seq, sequence[i]);
    }
    std::vector<uint8_t> frames;
    PutTag(frames, "fram");
    PutChunk(frames, "icon", CursorFile(10, 0, 0));
    PutChunk(frames, "icon", CursorFile(200, 1, 1));
    std::vector<uint8_t> body;
    PutTag(body, "ACON");
    PutChunk(body, "anih", header);
    PutChunk(body, "rate", rate);
    PutChunk(body, "seq ", seq);
    PutChunk(body, "LIST", frames);
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    Put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(AniCursor, DecodesFramesSequenceRatesAndMask) {
    const std::vector<uint8_t> file = AniFile({0, 1, 1, 0});
    window::CursorAnimation animation;
    std::string error;
    ASSERT_TRUE(window::DecodeAnimatedCursor(file.data(), file.size(), animation, error)) << error;
    ASSERT_EQ(animation.frames.size(), 2u);
    EXPECT_EQ(animation.sequence, (std::vector<uint32_t>{0, 1, 1, 0}));
    EXPECT_EQ(animation.rates, (std::vector<uint32_t>{5, 6, 7, 8}));
    const window::CursorFrame& second = animation.frames[1];
    EXPECT_EQ(second.width, 2);
    EXPECT_EQ(second.hotX, 1);
    EXPECT_EQ(second.argb[0], 0u);                  // top-left masked out
    EXPECT_EQ(second.argb[1], 0xFF3264C8u); // the top row is the last one stored
    EXPECT_EQ(second.argb[2], 0xFF0000C8u);         // bottom row, x 0
}

TEST(AniCursor, PlainCursorFileIsOneFrame) {
    const std::vector<uint8_t> file = CursorFile(30, 1, 0);
    window::CursorAnimation animation;
    std::string error;
    ASSERT_TRUE(window::DecodeAnimatedCursor(file.data(), file.size(), animation, error)) << error;
    EXPECT_EQ(animation.frames.size(), 1u);
    EXPECT_EQ(animation.sequence, (std::vector<uint32_t>{0}));
}

TEST(AniCursor, RefusesBrokenFilesWithoutReadingPastTheEnd) {
    const std::vector<uint8_t> file = AniFile({0, 1});
    for (size_t cut = 0; cut < file.size(); ++cut) {
        // Each prefix is copied so that a read past its end is caught by the sanitizers.
        std::vector<uint8_t> part(file.begin(), file.begin() + long(cut));
        window::CursorAnimation animation;
        std::string error;
        EXPECT_FALSE(window::DecodeAnimatedCursor(part.data(), part.size(), animation, error)) << cut;
    }
    const std::vector<uint8_t> missingFrame = AniFile({0, 2});
    window::CursorAnimation animation;
    std::string error;
    EXPECT_FALSE(window::DecodeAnimatedCursor(missingFrame.data(), missingFrame.size(), animation, error));
    EXPECT_EQ(error, "sequence names a missing frame");
}

// Each file is decoded from a copy of exactly its size, so that a read past its end is caught by the
// sanitizers; every one is refused with a reason and nothing else.
struct BadCursorCase {
    const char* name;
    std::vector<uint8_t> file;
    const char* error;
};

std::vector<uint8_t> WithU32(std::vector<uint8_t> file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        file[at + size_t(i)] = uint8_t(value >> (8 * i));
    return file;
}

TEST(AniCursor, RefusesPalettesFramesAndSizesThatDoNotFit) {
    const std::vector<uint8_t> goodFrame = PalettedCursorFile(4, 4, 16, 15);
    const std::vector<BadCursorCase> cases = {
        // 74 bytes: an 8-bit 1x1 cursor with one palette entry whose pixel names entry 200.
        {"short 8-bit palette", PalettedCursorFile(1, 8, 1, 200), "palette is shorter than the image needs"},
        {"short 4-bit palette", PalettedCursorFile(3, 4, 2, 9), "palette is shorter than the image needs"},
        {"short 1-bit palette", PalettedCursorFile(8, 1, 1, 1), "palette is shorter than the image needs"},
        {"third frame's palette short", AniOf({goodFrame, goodFrame, PalettedCursorFile(2, 8, 3, 3)}),
         "palette is shorter than the image needs"},
        // The directory's image length or offset reach past the file.
        {"image longer than the file", WithU32(goodFrame, 14, uint32_t(goodFrame.size())),
         "icon image lies outside the file"},
        {"image offset past the end", WithU32(goodFrame, 18, 0xFFFFFFF0u),
         "icon image lies outside the file"},
        {"frame chunk past the file's end", WithU32(AniOf({goodFrame}), 12 + 8 + 36 + 8 + 4 + 4, 0x7FFFFFFFu),
         "frame is cut short"},
        // Header sizes that do not fit the image: a header longer than the image, a side too large.
        {"header past the image", WithU32(goodFrame, 22, 0x10000u), "bad bitmap header"},
        {"width too large", WithU32(goodFrame, 22 + 4, 4096), "bad image size"},
        {"negative height", WithU32(goodFrame, 22 + 8, 0xFFFFFFF8u), "bad image size"},
        // An 8-bit image with 16 colours, told to have all 256.
        {"palette past the image", WithU32(PalettedCursorFile(4, 8, 16, 15), 22 + 32, 0),
         "image data is cut short"},
    };
    for (const BadCursorCase& c : cases) {
        std::vector<uint8_t> copy(c.file);
        copy.shrink_to_fit();
        window::CursorAnimation animation;
        std::string error;
        EXPECT_FALSE(window::DecodeAnimatedCursor(copy.data(), copy.size(), animation, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_TRUE(animation.frames.empty()) << c.name;
    }
}

TEST(AniCursor, PaletteShorterThanTheDepthServesThePixelsItCovers) {
    // Two colours used by a 4-bit image whose pixels name only those two: a valid file.
    const std::vector<uint8_t> file = PalettedCursorFile(3, 4, 2, 1);
    EXPECT_EQ(file.size(), 22u + 40 + 2 * 4 + 3 * 4 + 3 * 4);
    window::CursorAnimation animation;
    std::string error;
    ASSERT_TRUE(window::DecodeAnimatedCursor(file.data(), file.size(), animation, error)) << error;
    ASSERT_EQ(animation.frames.size(), 1u);
    EXPECT_EQ(animation.frames[0].argb, std::vector<uint32_t>(9, 0xFF102031u));
}

} // namespace
