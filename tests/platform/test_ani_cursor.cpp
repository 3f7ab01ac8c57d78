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

void PutChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body) {
    PutTag(out, tag);
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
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

} // namespace
