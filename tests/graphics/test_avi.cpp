// Video images: opening AVI files from disk, frame stepping by the frame time, looping and holding the
// last frame, the frame texture's row order, device loss, and damaged or unsafe input.
#include "graphics/dx8_avi.h"

#include "avi_test_files.h"
#include "foundation/frame_timer.h"
#include "graphics_test_support.h"
#include "platform/video/video_stream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace graphics_test;

namespace {

// Frame i: red = i, green 0x11 on the top half and 0xEE on the bottom half, blue 0x55.
uint32_t Pixel(int frame, int, int y, int height) {
    return uint32_t(frame & 0xFF) << 16 | (y < height / 2 ? 0x11u : 0xEEu) << 8 | 0x55u;
}

class AviTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("avi_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        util::FrameTimer::ResetForTests();
        screen::ResetScreenValues();
        StartGraphics(g, GetParam());
    }
    void TearDown() override {
        for (Image* v : std::vector<Image*>(g ? g->videos : std::vector<Image*>{}))
            g->ReleaseAVI(v);
        Graphics::DestroyInstance();
        util::FrameTimer::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string Write(const std::string& name, avitest::Options o) {
        const std::string path = (dir / name).string();
        std::string error;
        const int h = o.height;
        EXPECT_TRUE(avitest::WriteAvi(
            path, o, [h](int f, int x, int y) { return Pixel(f, x, y, h); }, error))
            << error;
        return path;
    }
    // Steps the video by a frame time of dt seconds.
    static bool Step(AVI& video, float dt) {
        util::FrameTimer::Instance().dt = dt;
        return video.Update();
    }
    // The texture's rows as 0x00RRGGBB, first row first.
    std::vector<uint32_t> TextureRows(Dx8AVI& video) {
        std::vector<uint32_t> out;
        gfxdev::Texture* t = video.GetTexture();
        if (!t)
            return out;
        gfxdev::LockedRect locked;
        if (t->LockRect(0, locked, nullptr, gfxdev::kLockReadOnly) != gfxdev::kOk)
            return out;
        for (uint32_t y = 0; y < t->Desc().height; ++y) {
            uint32_t p;
            std::memcpy(&p, static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch), 4);
            out.push_back(p & 0xFFFFFF);
        }
        t->UnlockRect(0);
        return out;
    }
    // The frame shown: its red value, checked against the texture's row order.
    int ShownFrame(Dx8AVI& video) {
        const auto rows = TextureRows(video);
        if (rows.empty())
            return -1;
        // The first texture row holds the picture's bottom row.
        EXPECT_EQ((rows.front() >> 8) & 0xFF, 0xEEu);
        EXPECT_EQ((rows.back() >> 8) & 0xFF, 0x11u);
        return int(rows.front() >> 16);
    }

    std::filesystem::path dir;
    Dx8Graphics* g = nullptr;
};

TEST_P(AviTest, OpensShowsTheFirstFrameAndLoopsAfterTenSeconds) {
    const std::string file = Write("clip.avi", {32, 16, 250, 25, 1, 12});
    LogCapture log;
    Dx8AVI* video = static_cast<Dx8AVI*>(g->CreateAVI(file));
    ASSERT_NE(video, nullptr);
    ASSERT_EQ(g->videos.size(), 1u);
    EXPECT_EQ(g->videos[0], video);
    const std::vector<std::string> steps = {"Loading AVI file " + file,
                                            "\tFile Loaded into memory",
                                            "\tDevice Independent Bitmap open",
                                            "\tAVI files initialized",
                                            "\tAVI stream open from " + file,
                                            "\tAVI : [32 x 16] Frames : 250",
                                            "\tBitmap created",
                                            "\tBitmap selected as drawing context",
                                            "\tFile stream open. Frame acquired",
                                            "\tAttempting to intialize texture",
                                            "\tTexture successfully initialized",
                                            "\tFinished initial blit to set up texture"};
    int previous = -1;
    for (const auto& step : steps) {
        const int at = log.IndexOf(step);
        EXPECT_GT(at, previous) << step;
        previous = at;
    }
    EXPECT_FALSE(log.Contains("Unable to find loader function"));
    EXPECT_EQ(video->GetName(), file);
    EXPECT_EQ(video->GetWidth(), 32);
    EXPECT_EQ(video->GetHeight(), 16);
    EXPECT_EQ(video->GetFrameCount(), 250);
    EXPECT_EQ(video->GetMillisecondsPerFrame(), 40);
    EXPECT_EQ(video->GetTypeTag(), 0x00617669u);
    EXPECT_EQ(video->GetSurface(), nullptr);
    EXPECT_TRUE(video->IsTextureReady());
    ASSERT_NE(video->GetTexture(), nullptr);
    EXPECT_EQ(video->GetTexture()->Desc().pool, uint32_t(gfxdev::kPoolDefault));
    EXPECT_EQ(video->GetTexture()->Desc().format, uint32_t(gfxdev::kFmtX8R8G8B8));
    EXPECT_EQ(TextureRows(*video), std::vector<uint32_t>(16, 0)); // blank until the first due frame

    // Half a frame: nothing due.
    EXPECT_FALSE(Step(*video, 0.02f));
    EXPECT_EQ(video->GetFrameIndex(), 0);
    EXPECT_FALSE(Step(*video, 0.021f));
    EXPECT_EQ(video->GetFrameIndex(), 1);
    EXPECT_EQ(ShownFrame(*video), 1);

    // Ten seconds of 40 ms frames from the start: back at frame 0, with one wrap reported.
    video->SetFrameIndex(0);
    int wraps = 0;
    for (int i = 0; i < 250; ++i)
        wraps += Step(*video, 0.04f) ? 1 : 0;
    EXPECT_EQ(wraps, 1);
    EXPECT_EQ(video->GetFrameIndex(), 0);
    EXPECT_EQ(ShownFrame(*video), 0);
    ASSERT_TRUE(video->Bind(0));
    EXPECT_EQ(g->device->GetTexture(0), video->GetTexture());

    g->ReleaseAVI(video);
    EXPECT_TRUE(g->videos.empty());
}

TEST_P(AviTest, NonLoopingHoldsTheLastFrameAndLongStepsDecodeOnlyTheLast) {
    const std::string file = Write("once.avi", {32, 16, 40, 25, 1, 12});
    Dx8AVI* video = static_cast<Dx8AVI*>(g->CreateAVI(file));
    ASSERT_TRUE(video->IsTextureReady());
    vidlib::VideoStream* stream = video->GetStream();
    ASSERT_NE(stream, nullptr);

    // Half a second at 40 ms a frame: 12 or 13 frames on, one frame converted.
    const int convertedBefore = stream->ConvertedFrames();
    EXPECT_FALSE(Step(*video, 0.5f));
    EXPECT_GE(video->GetFrameIndex(), 12);
    EXPECT_LE(video->GetFrameIndex(), 13);
    EXPECT_EQ(stream->ConvertedFrames(), convertedBefore + 1);
    EXPECT_EQ(ShownFrame(*video), video->GetFrameIndex());

    video->SetLooping(false);
    bool ended = false;
    for (int i = 0; i < 40 && !ended; ++i)
        ended = Step(*video, 0.04f);
    EXPECT_TRUE(ended);
    EXPECT_EQ(video->GetFrameIndex(), 39);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Step(*video, 0.04f)); // every later period runs past the end again
        EXPECT_EQ(video->GetFrameIndex(), 39);
    }
    EXPECT_EQ(ShownFrame(*video), 39);

    // Back to the start (a seek backwards), then a jump far ahead.
    video->SetFrameIndex(0);
    video->SetLooping(true);
    EXPECT_FALSE(Step(*video, 0.04f));
    EXPECT_EQ(ShownFrame(*video), 1);
    EXPECT_FALSE(Step(*video, 1.0f));
    EXPECT_EQ(ShownFrame(*video), video->GetFrameIndex());
    EXPECT_FALSE(video->IsPaused());
}

TEST_P(AviTest, DeviceLossKeepsThePlaceAndTheNextFrameMakesANewTexture) {
    const std::string file = Write("lost.avi", {32, 16, 20, 25, 1, 5});
    Dx8AVI* listed = static_cast<Dx8AVI*>(g->CreateAVI(file));
    std::unique_ptr<Image> unlisted(g->LoadImage(file)); // made through LoadImage: on no list
    ASSERT_NE(unlisted, nullptr);
    EXPECT_EQ(g->videos.size(), 1u);
    auto* other = dynamic_cast<Dx8AVI*>(unlisted.get());
    ASSERT_NE(other, nullptr);
    Step(*listed, 0.12f);
    const int at = listed->GetFrameIndex();

    g->device->SimulateDeviceLoss(1);
    EXPECT_FALSE(g->BeginScene());
    g->deviceLost = true;
    g->OnDeviceLost();
    EXPECT_EQ(listed->GetTexture(), nullptr);
    EXPECT_EQ(other->GetTexture(), nullptr);
    Step(*listed, 0.04f); // still lost: the frame is drawn, no texture is made
    EXPECT_EQ(listed->GetTexture(), nullptr);
    ASSERT_TRUE(g->ResetDevice(1024, 768, false));

    LogCapture log;
    Step(*listed, 0.04f);
    EXPECT_TRUE(log.Contains("  AVI: Initializing texture"));
    EXPECT_TRUE(log.Contains("  AVI: Texture initialized"));
    ASSERT_NE(listed->GetTexture(), nullptr);
    EXPECT_EQ(listed->GetFrameIndex(), at + 2);
    EXPECT_EQ(ShownFrame(*listed), at + 2);
}

TEST_P(AviTest, MissingDamagedAndUnsafeFilesOpenNothing) {
    std::ofstream(dir / "notavi.avi") << "RIFF this is no video at all";
    const std::string empty = Write("empty.avi", {32, 16, 0, 25, 1, 12});
    const std::string cut = Write("cut.avi", {32, 16, 30, 25, 1, 30});
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    struct Case {
        std::string name;
        std::string logged;
    } cases[] = {
        {"", "Unable to find AVI "},
        {(dir / "missing.avi").string(), "Unable to load Video " + (dir / "missing.avi").string()},
        {(dir / "notavi.avi").string(), "Unable to load Video "},
        {empty, "Unable to open frame from " + empty},
        {cut, "Unable to load Video " + cut},
        // Names are files on disk, never URLs or other protocols.
        {"http://127.0.0.1:9/clip.avi", "Unable to load Video http://127.0.0.1:9/clip.avi"},
        {"subfile,,start,0,end,0,,:" + empty, "Unable to load Video subfile"},
        {"concat:" + empty + "|" + empty, "Unable to load Video concat:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Dx8AVI* video = static_cast<Dx8AVI*>(g->CreateAVI(c.name));
        ASSERT_NE(video, nullptr); // listed all the same
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(video->IsTextureReady());
        EXPECT_FALSE(Step(*video, 0.5f));
        EXPECT_TRUE(video->Bind(0));
        EXPECT_EQ(video->GetTexture(), nullptr);
        EXPECT_EQ(video->GetName(), c.name);
        // LoadImage discards a video that did not open.
        if (!c.name.empty()) {
            EXPECT_EQ(std::unique_ptr<Image>(g->LoadImage(c.name)), nullptr);
        }
        g->ReleaseAVI(video);
    }
}

TEST_P(AviTest, BrokenStreamsPauseAndZeroFrameTimesStillAdvance) {
    // The header promises more frames than the file holds: the first missing one pauses the video.
    const std::string longer = Write("longer.avi", {32, 16, 10, 25, 1, 5});
    ASSERT_TRUE(avitest::PatchVideoHeader(longer, 0, 30));
    Dx8AVI* cut = static_cast<Dx8AVI*>(g->CreateAVI(longer));
    ASSERT_TRUE(cut->IsTextureReady());
    EXPECT_EQ(cut->GetFrameCount(), 30);
    {
        LogCapture log;
        for (int i = 0; i < 40 && !cut->IsPaused(); ++i)
            Step(*cut, 0.04f);
        EXPECT_TRUE(cut->IsPaused());
        EXPECT_TRUE(log.Contains("Illegal AVI frame found.. pausing movie"));
        EXPECT_EQ(cut->GetFrameIndex(), 10);
        EXPECT_EQ(ShownFrame(*cut), 9); // the last frame there was stays on show
    }
    EXPECT_FALSE(Step(*cut, 0.04f)); // paused for good
    EXPECT_EQ(cut->GetFrameIndex(), 10);

    // 2000 frames a second rounds to 0 ms a frame: counted as 1 ms, so a step ends.
    const std::string fast = Write("fast.avi", {16, 8, 50, 25, 1, 10});
    ASSERT_TRUE(avitest::PatchVideoHeader(fast, 2000, -1));
    Dx8AVI* video = static_cast<Dx8AVI*>(g->CreateAVI(fast));
    ASSERT_TRUE(video->IsTextureReady());
    EXPECT_EQ(video->GetMillisecondsPerFrame(), 1);
    Step(*video, 0.0105f);
    EXPECT_EQ(video->GetFrameIndex(), 10);
    // A step far longer than the clock could give: it still ends.
    Step(*video, 1.0e9f);
    EXPECT_GE(video->GetFrameIndex(), 0);
    EXPECT_LT(video->GetFrameIndex(), 50);
    EXPECT_FALSE(video->IsPaused());
}

TEST_P(AviTest, WindowsStylePathsAndUpperCaseNames) {
    Write("Clip.avi", {16, 8, 5, 25, 1, 5});
    const std::string asWritten = dir.string() + "\\clip.AVI";
    Dx8AVI* video = static_cast<Dx8AVI*>(g->CreateAVI(asWritten));
    EXPECT_TRUE(video->IsTextureReady());
    EXPECT_EQ(video->GetName(), asWritten);

    // A file whose name looks like a protocol is opened as that very file.
    Write("concat:clip.avi", {16, 8, 5, 25, 1, 5});
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    Dx8AVI* local = static_cast<Dx8AVI*>(g->CreateAVI("concat:clip.avi"));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(local->IsTextureReady());
}

INSTANTIATE_TEST_SUITE_P(Devices, AviTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OpenGl" : "Recording";
                         });

} // namespace
