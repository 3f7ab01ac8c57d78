// Frames of clips whose width is no multiple of the scaler's vector width: the scaler must stay inside
// the storage it is given, and the rows copied out must hold the clip's pixels, bottom row first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "graphics/avi_test_files.h"
#include "platform/video/video_stream.h"

namespace {

struct Clip {
    int width;
    int height;
    bool yuv; // else 32-bit RGB
};

uint32_t Pixel(int frame, int x, int y) {
    return uint32_t((frame * 70 + x * 13) & 0xFF) << 16 | uint32_t((y * 29 + frame) & 0xFF) << 8 |
           uint32_t((x * 7 + y * 3 + 1) & 0xFF);
}

// Shades of grey for the YUV clips, which carry colour at a quarter of the resolution.
uint32_t Grey(int frame, int x, int y) {
    const uint32_t g = uint32_t(28 + (frame * 50 + y * 11 + x * 5) % 200);
    return g << 16 | g << 8 | g;
}

class OddSizeClip : public ::testing::TestWithParam<Clip> {
protected:
    void TearDown() override { std::remove(path.c_str()); }
    std::string path = ::testing::TempDir() + "odd_clip_" + std::to_string(getpid()) + ".avi";
};

TEST_P(OddSizeClip, FramesStayInsideTheirStorageAndHoldThePicture) {
    const Clip size = GetParam();
    avitest::Options options;
    options.width = size.width;
    options.height = size.height;
    options.frames = 3;
    options.keyDistance = 2;
    options.yuv = size.yuv;
    const auto pixel = size.yuv ? &Grey : &Pixel;
    // YUV is stored with rounding and read back through another rounding.
    const int tolerance = size.yuv ? 6 : 0;
    std::string error;
    ASSERT_TRUE(avitest::WriteAvi(path, options, pixel, error)) << error;

    auto stream = vidlib::VideoStream::OpenFromFile(path, error);
    ASSERT_TRUE(stream) << error;
    ASSERT_EQ(stream->Width(), size.width);
    ASSERT_EQ(stream->Height(), size.height);
    ASSERT_TRUE(stream->OpenFrameGetter(error)) << error;
    // Forwards, then back through a seek: every conversion runs the scaler again.
    for (int frame : {0, 1, 2, 0}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const uint8_t* pixels = stream->GetFrame(frame);
        ASSERT_NE(pixels, nullptr);
        EXPECT_TRUE(stream->ScalerStayedInBounds());
        int wrong = 0;
        for (int y = 0; y < size.height; ++y) {
            const uint8_t* row = pixels + size_t(size.height - 1 - y) * size_t(size.width) * 4;
            for (int x = 0; x < size.width; ++x) {
                const uint32_t want = pixel(frame, x, y);
                const uint8_t* p = row + size_t(x) * 4;
                bool right = p[3] == 0;
                for (int c = 0; c < 3; ++c)
                    right = right && std::abs(int(p[c]) - int((want >> (8 * c)) & 0xFF)) <= tolerance;
                wrong += right ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(stream->ConvertedFrames(), 4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OddSizeClip,
                         ::testing::Values(Clip{8, 8, true}, Clip{6, 2, true}, Clip{40, 30, true},
                                           Clip{4, 4, true}, Clip{10, 6, true}, Clip{24, 4, true},
                                           Clip{12, 12, true}, Clip{16, 4, true}, Clip{7, 3, true},
                                           Clip{33, 17, true}, Clip{1, 1, true}, Clip{8, 8, false},
                                           Clip{6, 2, false}, Clip{33, 7, false}, Clip{1, 1, false}),
                         [](const auto& info) {
                             return std::string(info.param.yuv ? "yuv_" : "rgb_") +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
