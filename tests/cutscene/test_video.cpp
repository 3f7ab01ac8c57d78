// Keyframed cut-scene videos read from files written on the spot: frames and keyframe values over time,
// the timeline's edge cases, the end of a pass, the cache, damaged files, and the masked picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cutscene/character_test_support.h"
#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "scene/part2d_cache.h"
#include "support/golden_frame.h"

namespace {

// Two keyframes one second apart on one sprite: x from 0.2 to 0.8, then a new picture, flipped, with a
// trigger event.
constexpr const char* kSlide = R"(
VideoSettings = { Looping = 0 }
VideoObjects = {
    { Type = "sprite", Name = "train", ID = 0, Vis = "sprite", Size = { 0.2, 0.1 }, Timeline = {
        { Frame = 0, Pos = { 0.2, 0.4 }, Image = "a" },
        { Frame = 30, Pos = { 0.8, 0.4 }, Image = "b", IsFlipped = true, TriggerEvent = "whistle" },
    } },
}
)";

// Videos and their parts come from shared caches, which are emptied before and after each test so
// that none meets a video read by another.
class VideoFiles : public cutscene_test::CharacterFiles {
protected:
    void SetUp() override {
        CharacterFiles::SetUp();
        cutscene::VideoCache::ResetForTests();
        part2d::Part2DCache::ResetForTests();
    }
    void TearDown() override {
        cutscene::VideoCache::ResetForTests();
        part2d::Part2DCache::ResetForTests();
        CharacterFiles::TearDown();
    }
    // Writes the file and reads it through the cache, which owns the result. The pointer is good
    // until the cache is cleared or reset, and it is null when the file cannot be loaded.
    cutscene::Video* Acquire(const std::string& name, const std::string& text) {
        dir.Write("cutscenes/" + name + ".lua", text);
        return cutscene::VideoCache::Instance().Acquire("cutscenes/" + name + ".lua");
    }
    // The callback takes only an integer for its user data, so the vector's address travels as one
    // and is cast back here. The vector must outlive all ticks that can fire a trigger.
    static int CountTrigger(cutscene::VideoObject*, cutscene::VideoKeyframe* key, intptr_t user) {
        auto* seen = reinterpret_cast<std::vector<std::string>*>(user);
        seen->push_back(key->TriggerEvent);
        return 0;
    }
};

TEST(VideoFrames, TheFrameShownRoundsUpAndTheTimeStaysWithinThirtySeconds) {
    struct Case {
        float seconds;
        int frame;
        float time;
    };
    // The frame is the time times 30, rounded up: 0.05 s is 1.5 and shows frame 2, 0.51 s is 15.3
    // and shows frame 16. Times below 0 and NaN become 0, and 40 s is held at 30 s, which is frame
    // 900.
    const Case cases[] = {
        {0.0f, 0, 0.0f},  {0.05f, 2, 0.05f}, {0.5f, 15, 0.5f},    {0.51f, 16, 0.51f},
        {1.0f, 30, 1.0f}, {-1.0f, 0, 0.0f},  {40.0f, 900, 30.0f}, {NAN, 0, 0.0f},
    };
    cutscene::Video video;
    for (const Case& c : cases) {
        video.SetTime(c.seconds);
        EXPECT_FLOAT_EQ(video.GetTime(), c.time) << c.seconds;
        EXPECT_EQ(video.GetFrame(), c.frame) << c.seconds;
    }
    // Frame 1200 would be 40 s.
    video.SetFrame(1200);
    EXPECT_FLOAT_EQ(video.GetTime(), 30.0f) << "the bound is 30 seconds, whatever the length";
    // The frame is stored as a time, 1.5 s here, and has to come back as the same number despite
    // the rounding up.
    video.SetFrame(45);
    EXPECT_EQ(video.GetFrame(), 45);
}

TEST_F(VideoFiles, KeyframeValuesFollowTheTimeAndAKeyframeActsFromTheFrameAfterItsOwn) {
    cutscene::Video* video = Acquire("slide", kSlide);
    ASSERT_NE(video, nullptr);
    ASSERT_EQ(video->GetObjects().Count(), 1);
    // One more than the last keyframe's 30. A keyframe acts only from the frame after its own, so
    // a video that ended on frame 30 would never show the last one.
    EXPECT_EQ(video->GetLastFrame(), 31);
    std::vector<std::string> triggers;
    // Set after loading, so triggers are counted only from here on.
    video->SetTriggerCallback(&CountTrigger, reinterpret_cast<intptr_t>(&triggers));
    cutscene::VideoObject* train = video->GetObjects().At(0);
    ASSERT_NE(train->GetVisual(), nullptr);
    EXPECT_EQ(train->GetVisual()->GetImageName(), "a") << "the first keyframe applies at load";

    // The last column is a running total for the whole table, not a count for one row, so the
    // order of the rows matters.
    struct Row {
        float t;
        float x;
        const char* image;
        bool flipped;
        size_t triggers;
    };
    // One curve sample is 1/256 of the span.
    const Row rows[] = {
        {0.25f, 0.35f, "a", false, 0},    {0.5f, 0.5f, "a", false, 0},
        {1.0f, 0.8f, "a", false, 0},      // truncated frame 29: keyframe 30 is not yet entered
        {1.0333334f, 0.8f, "b", true, 1}, // frame 31
        {2.0f, 0.8f, "b", true, 1},       // entered once
        {-0.5f, 0.2f, "a", false, 1},     // back before the start: the first keyframe again
        {1.5f, 0.8f, "b", true, 2},
    };
    for (const Row& row : rows) {
        // Sets the time of the object itself, so neither the video's limits nor its rounding up
        // take part.
        train->SetTime(row.t);
        // The curve is sampled, so x may be off by one sample of the 0.6 span, about 0.0023, plus
        // a little rounding.
        EXPECT_NEAR(train->Pos.x, row.x, 0.6f / 256.0f + 1e-5f) << row.t;
        EXPECT_EQ(train->GetVisual()->GetImageName(), row.image) << row.t;
        EXPECT_EQ(train->flipped, row.flipped) << row.t;
        EXPECT_EQ(triggers.size(), row.triggers) << row.t;
    }
    EXPECT_EQ(triggers.back(), "whistle");
}

TEST_F(VideoFiles, TimelineEdgeCasesGiveDefinedValuesAndColoursWrap) {
    struct Case {
        const char* name;
        const char* keys;
        // Set on the video and multiplied into the colour of each keyframe.
        math::Color tint;
        float t;
        float x;
        // Packed as alpha, red, green, blue, a byte each. Channels are truncated: an alpha of 0.5
        // gives 127.5 and so 0x7F.
        uint32_t color;
    };
    // In the second row 0.2 s is frame 6, before both keyframes at frame 10, and still the later
    // entry's values are expected. A span of zero frames would otherwise mean a division by zero.
    const Case cases[] = {
        {"one keyframe is constant",
         "{ Frame = 12, Pos = { 0.3, 0 } }",
         {1, 1, 1, 1},
         5.0f,
         0.3f,
         0xFFFFFFFFu},
        {"keyframes on one frame are constant, not NaN",
         "{ Frame = 10, Pos = { 0.1, 0 } }, { Frame = 10, Pos = { 0.7, 0 }, Color = { 0, 1, 0, 1 } }",
         {1, 1, 1, 1},
         0.2f,
         0.7f,
         0xFF00FF00u},
        {"the video's alpha scales the keyframe's",
         "{ Frame = 0 }, { Frame = 30 }",
         {1, 1, 1, 0.5f},
         0.5f,
         0.0f,
         0x7FFFFFFFu},
        // (int)(1.2 x 255) = 306, of which the low byte 0x32 is kept.
        {"a channel above 1 wraps", "{ Frame = 0 }", {1.2f, 1, 1, 1}, 0.0f, 0.0f, 0xFF32FFFFu},
        {"before the first keyframe the first one's values hold",
         "{ Frame = 30, Pos = { 0.4, 0 } }, { Frame = 60, Pos = { 0.9, 0 } }",
         {1, 1, 1, 1},
         0.0f,
         0.4f,
         0xFFFFFFFFu},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file name, so no case can be given a video that was read for
        // another.
        cutscene::Video* video =
            Acquire("edge" + std::to_string(n++),
                    std::string("VideoObjects = { { Type = 'sprite', Timeline = { ") + c.keys + " } } }");
        ASSERT_NE(video, nullptr);
        video->SetColor(c.tint);
        cutscene::VideoObject* object = video->GetObjects().At(0);
        object->SetTime(c.t);
        EXPECT_FALSE(std::isnan(object->Pos.x));
        EXPECT_NEAR(object->Pos.x, c.x, 1e-5f);
        EXPECT_EQ(object->color, c.color) << std::hex << object->color;
        // The timeline asked directly gives the tinted colour too, so the tint is already in its
        // result and not added by the object afterwards.
        EXPECT_EQ(object->GetTimeline().EvaluateColor(c.t), c.color);
    }
}

TEST_F(VideoFiles, AVideoWrittenAndReadBackIsTheSameWithItsKeyframesInFrameOrder) {
    // The second entry is no table: a keyframe of defaults, frame 0, which sorts first.
    cutscene::Video* video = Acquire("order", R"(
VideoSettings = { Looping = 1 }
VideoObjects = {
    { Type = "partsys", Name = "steam", ID = 4, Pos = { 0.5, 0.5 }, Size = { 0.1, 0.2 }, CanMask = false,
      Timeline = { { Frame = 20, Scale = 2, TriggerSound = "hiss" }, 7, { Frame = 10, Color = { 1, 0, 0, 1 } } } },
    { Type = "sprite", Name = "lamp", Mask = true, Vis = "sprite", VisImage = "", CanClick = true },
}
)");
    ASSERT_NE(video, nullptr);
    ASSERT_EQ(video->GetObjects().Count(), 2);
    // Sorted by ID: the lamp read without one took the free ID 0.
    EXPECT_EQ(video->GetObjects().At(0)->Name, "lamp");
    cutscene::VideoObject* steam = video->GetObjects().At(1);
    // The file lists frames 20, none and 10; after loading they stand as 0, 10 and 20. The checks
    // below rely on that order.
    const auto& keys = steam->GetTimeline().GetKeyframes();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0]->Frame, 0);
    EXPECT_FLOAT_EQ(keys[0]->Scale, 1.0f);
    EXPECT_EQ(keys[1]->Frame, 10);
    EXPECT_EQ(keys[2]->TriggerSound, "hiss");
    EXPECT_EQ(steam->GetVisual(), nullptr) << "no \"Vis\": no visual";
    // Again one more than the highest keyframe, which is 20.
    EXPECT_EQ(video->GetLastFrame(), 21);

    // Save is given the full path below the test's directory, while Load finds the same file by
    // its relative name.
    ASSERT_TRUE(video->Save((dir.root / "cutscenes/copy.lua").string()));
    // Loaded straight into a video of its own, so the cache plays no part in the comparison.
    cutscene::Video copy;
    ASSERT_TRUE(copy.Load("cutscenes/copy.lua"));
    // The file says Looping = 1; a number is accepted here as well as the true and false used in
    // other tests.
    EXPECT_TRUE(copy.IsLooping());
    ASSERT_EQ(copy.GetObjects().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const cutscene::VideoObject* a = video->GetObjects().At(i);
        const cutscene::VideoObject* b = copy.GetObjects().At(i);
        EXPECT_EQ(a->Type, b->Type);
        EXPECT_EQ(a->Name, b->Name);
        EXPECT_EQ(a->ID, b->ID);
        EXPECT_EQ(a->CanClick, b->CanClick);
        EXPECT_EQ(a->CanMask, b->CanMask);
        EXPECT_EQ(a->GetVisual() != nullptr, b->GetVisual() != nullptr);
        // The steam has no visual on either side, so the masks can be compared only for the lamp.
        if (a->GetVisual() && b->GetVisual()) {
            EXPECT_EQ(a->GetVisual()->Mask, b->GetVisual()->Mask);
        }
        const auto& ka = a->GetTimeline().GetKeyframes();
        const auto& kb = b->GetTimeline().GetKeyframes();
        // Stops the test on a mismatch, since the loop below indexes both lists by the length of
        // the first.
        ASSERT_EQ(ka.size(), kb.size());
        for (size_t k = 0; k < ka.size(); ++k) {
            EXPECT_EQ(ka[k]->Frame, kb[k]->Frame);
            EXPECT_FLOAT_EQ(ka[k]->Scale, kb[k]->Scale);
            EXPECT_EQ(ka[k]->Color, kb[k]->Color);
            EXPECT_EQ(ka[k]->TriggerSound, kb[k]->TriggerSound);
        }
    }
}

TEST_F(VideoFiles, APassEndsOnceWithoutLoopingAndEveryPassWithLooping) {
    struct Case {
        bool looping;
        int ticks;
        int reports;
        float time;
    };
    // Keyframes up to frame 89: 90 frames, 3 seconds; ticks of a second.
    const Case cases[] = {{false, 2, 0, 2.0f},
                          {false, 4, 1, 3.0000002f},
                          {false, 10, 1, 3.0000002f},
                          {true, 4, 1, 0.0f},
                          {true, 8, 2, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "looping " << c.looping << ", " << c.ticks << " ticks");
        // All cases use the same path, so the cache is emptied to make it read the file with this
        // case's Looping.
        cutscene::VideoCache::ResetForTests();
        cutscene::Video* video = Acquire(
            "pass",
            std::string("VideoSettings = { Looping = ") + (c.looping ? "true" : "false") +
                " } VideoObjects = { { Type = 'sprite', Timeline = { { Frame = 0 }, { Frame = 89 } } } }");
        ASSERT_NE(video, nullptr);
        ASSERT_EQ(video->GetLastFrame(), 90);
        int reports = 0;
        // The video keeps the address of this iteration's counter, so it must not be ticked after
        // the iteration ends.
        video->GetEndCallbacks().Add(
            1, [](cutscene::Video*, int64_t, intptr_t n) { ++*reinterpret_cast<int*>(n); },
            reinterpret_cast<intptr_t>(&reports));
        for (int i = 0; i < c.ticks; ++i)
            video->Tick(1.0f);
        EXPECT_EQ(reports, c.reports);
        EXPECT_NEAR(video->GetTime(), c.time, 1e-5f);
    }
    // Played again from the start, a video that stayed at its end reports its next end.
    cutscene::Video* video = cutscene::VideoCache::Instance().Acquire("cutscenes/pass.lua");
    // The table's last video was never given back, so the cache hands out a second one for the
    // same file, without the callback added in the loop.
    int reports = 0;
    // The table's last row left a file that says Looping = true.
    video->SetLooping(false);
    video->GetEndCallbacks().Add(
        1, [](cutscene::Video*, int64_t, intptr_t n) { ++*reinterpret_cast<int*>(n); },
        reinterpret_cast<intptr_t>(&reports));
    for (int pass = 0; pass < 2; ++pass) {
        // Rewind also makes the end reportable again. Five ticks of a second pass the 3 s end
        // once, so two passes give two reports.
        video->Rewind();
        for (int i = 0; i < 5; ++i)
            video->Tick(1.0f);
    }
    EXPECT_EQ(reports, 2);
}

TEST_F(VideoFiles, AVideoWithoutKeyframesPlaysThirtySecondsAndAnEmptyOneNeverAdvances) {
    cutscene::Video* still = Acquire("still", "VideoObjects = { { Type = 'sprite' } }");
    cutscene::Video* empty = Acquire("empty", "VideoObjects = {}");
    ASSERT_NE(still, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(still->GetLastFrame(), 0);
    EXPECT_TRUE(still->IsLooping()) << "no VideoSettings: it loops";
    // 29 ticks stay within the 30 seconds given to a video without keyframes. The next would reach
    // 30.5 s, and the video starts again at 0, not at 0.5.
    for (int i = 0; i < 29; ++i) {
        still->Tick(1.0f);
        empty->Tick(1.0f);
    }
    EXPECT_FLOAT_EQ(still->GetTime(), 29.0f);
    still->Tick(1.5f);
    EXPECT_FLOAT_EQ(still->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(empty->GetTime(), 0.0f);
}

TEST_F(VideoFiles, TheCacheReusesGivenBackVideosAndIgnoresWhatItDoesNotHold) {
    cutscene::VideoCache& cache = cutscene::VideoCache::Instance();
    cutscene::Video* first = Acquire("slide", kSlide);
    cutscene::Video* second = cache.Acquire("cutscenes/slide.lua");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "both in use: two videos";
    // Changes both the looping flag and the time, so that reuse has something to put back.
    first->SetLooping(true);
    for (int i = 0; i < 10; ++i)
        first->Tick(0.1f);
    cache.Release(first);
    cache.Release(first);
    EXPECT_EQ(cache.GetFreeCount(), 1) << "given back twice, kept once";
    // Any case of the path finds it, from its start, as the file loops.
    cutscene::Video* third = cache.Acquire("CUTSCENES/Slide.lua");
    // The same address shows that the free video was reused and the file's different case did not
    // lead to a new one.
    EXPECT_EQ(third, first);
    EXPECT_FLOAT_EQ(third->GetTime(), 0.0f);
    EXPECT_FALSE(third->IsLooping());
    EXPECT_EQ(cache.GetFreeCount(), 0);
    // The reused video and the second one, which was never given back.
    EXPECT_EQ(cache.GetActiveCount(), 2);

    EXPECT_EQ(cache.Acquire("cutscenes/missing.lua"), nullptr);
    // A file that cannot be loaded is logged once and leaves no entry behind, so the count below
    // is still 2.
    EXPECT_EQ(log.Count("Error loading Video system object cutscenes/missing.lua"), 1);
    EXPECT_EQ(cache.GetVideoCount(), 2);

    // At shutdown the videos go; a holder that gives its video back afterwards is ignored.
    cache.Clear();
    // The pointer's video no longer exists, so Release may only compare the address with those it
    // holds and must not look through it.
    cache.Release(second);
    EXPECT_EQ(cache.GetFreeCount(), 0);
    EXPECT_EQ(cache.GetVideoCount(), 0);
}

TEST_F(VideoFiles, DamagedEntriesAreLoggedAndSkipped) {
    struct Case {
        const char* objects;
        int count;
        const char* logged;
    };
    // An unknown type costs the object, an unknown visual only the visual. A frame of -3 or
    // 2147483647 rejects the whole object; for the latter, the last frame, one higher, would not
    // fit in an int. In the last row only the final sprite stays, and its bad keyframes do not
    // cost it its place.
    const Case cases[] = {
        {"{ Type = 'teapot' }, { Type = 'sprite' }", 1, "unable to create physics object teapot"},
        {"{ Type = 'sprite', Vis = 'hologram' }", 1, "unable to create visual object hologram"},
        {"{ Type = 'sprite', Name = 'early', Timeline = { { Frame = -3 } } }", 0, "Video object early"},
        {"{ Type = 'sprite', Name = 'late', Timeline = { { Frame = 2147483647 } } }", 0, "Video object late"},
        {"4, 'x', { Type = 7 }, { Type = 'sprite', Timeline = { 'y', { Frame = 'z' } } }", 1,
         "unable to create"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        cutscene::Video* video =
            Acquire("bad" + std::to_string(n++), std::string("VideoObjects = { ") + c.objects + " }");
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->GetObjects().Count(), c.count);
        // At least one, because a row may log several lines that hold the text.
        EXPECT_GE(log.Count(c.logged), 1);
        // Four seconds of ticks show that what is left can still be played.
        for (int i = 0; i < 40; ++i)
            video->Tick(0.1f);
    }
    // Text that does not parse gives no video at all, unlike the damaged entries above.
    EXPECT_EQ(Acquire("broken", "VideoObjects = {"), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Pixels

class VideoPixels : public VideoFiles {
protected:
    void SetUp() override {
        VideoFiles::SetUp();
        ui::SpriteSet::Instance().deferredLoading = false;
        g = renderer.Make();
        if (!g)
            return;
        // A train (red with a light stripe), the cutting's edge (opaque on its left half only) and a
        // signal post outside the mask's reach.
        std::vector<uint32_t> train(64 * 32, 0xFFC0302Au);
        // The stripe lies in row 12 of 32. The samples at y = 0.52 fall below it, on the plain
        // red.
        for (int x = 0; x < 64; ++x)
            train[size_t(12 * 64 + x)] = 0xFFF0E0A0u;
        dir.WriteBytes("img/train.tga", ui_test::MakeTga(64, 32, train));
        std::vector<uint32_t> edge(64 * 64, 0u);
        // Scaled by 16 in the scene, these 32 opaque columns span 512 pixels, so the edge falls
        // exactly on the middle of the screen.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 32; ++x)
                edge[size_t(y * 64 + x)] = 0xFF000000u;
        dir.WriteBytes("img/edge.tga", ui_test::MakeTga(64, 64, edge));
        dir.WriteBytes("img/post.tga", ui_test::SolidTga(16, 64, 0xFF3050D0u));
    }
    void TearDown() override {
        // The videos hold a layer from the device's pool, so they go while the renderer still
        // exists. The base class then finds the cache already empty.
        cutscene::VideoCache::ResetForTests();
        renderer.Drop();
        VideoFiles::TearDown();
    }
    static void ExpectGolden(const std::string& name, const std::vector<uint32_t>& px) {
        golden::ExpectFrame("tests/cutscene/golden", name, px);
    }
    // Turns fractions of the 1024 x 768 frame into a pixel, cutting off the rest: (0.56, 0.3) is
    // column 573, row 230. Both must be below 1. The alpha is dropped.
    static uint32_t At(const std::vector<uint32_t>& px, float x, float y) {
        return px[size_t(int(y * 768.0f) * 1024 + int(x * 1024.0f))] & 0xFFFFFFu;
    }

    ui_test::OwnRenderer renderer;
    Dx8Graphics* g = nullptr;
};

// The train comes out of the cutting from the right: it shows only where the edge is opaque (x below
// 0.5); the post is not maskable and shows everywhere; the lamp is additive.
constexpr const char* kCutting = R"(
VideoSettings = { Looping = 0 }
VideoObjects = {
    { Type = "sprite", Name = "train", ID = 0, Vis = "sprite", VisImage = "img/train.tga", Timeline = {
        { Frame = 0, Pos = { 0.7, 0.5 }, Scale = 3, Image = "img/train.tga" },
        { Frame = 60, Pos = { 0.3, 0.5 }, Scale = 3, Image = "img/train.tga" } } },
    { Type = "sprite", Name = "post", ID = 1, CanMask = false, Vis = "sprite", VisImage = "img/post.tga",
      Timeline = { { Frame = 0, Pos = { 0.56, 0.3 }, Image = "img/post.tga" } } },
    { Type = "sprite", Name = "edge", ID = 2, Mask = true, Vis = "sprite", VisImage = "img/edge.tga",
      Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Scale = 16, Image = "img/edge.tga" } } },
}
)";

TEST_F(VideoPixels, TheCuttingsEdgeMasksTheTrainAtFixedTimes) {
    UI_REQUIRE_GL(g);
    cutscene::Video* video = Acquire("cutting", kCutting);
    ASSERT_NE(video, nullptr);
    struct Shot {
        float seconds;
        const char* golden;
        float trainX; // the train's centre at that time
    };
    // The train goes from 0.7 to 0.3 in two seconds, so it is entirely masked at first, cut in
    // half at 1 s and entirely visible at the end.
    const Shot shots[] = {
        {0.0f, "video_mask_0", 0.7f}, {1.0f, "video_mask_1", 0.5f}, {2.0f, "video_mask_2", 0.3f}};
    float time = 0.0f;
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.golden);
        // Ticks take a difference, while the table holds absolute times. The first tick is 0 s
        // long and still needed, since the mask layer is drawn in Tick and not in Render.
        video->Tick(shot.seconds - time);
        time = shot.seconds;
        ASSERT_TRUE(video->HasMask());
        ASSERT_NE(video->GetMaskTarget(), nullptr);
        EXPECT_EQ(video->GetMaskTarget()->GetWidth(), 1024);
        EXPECT_EQ(video->GetMaskTarget()->GetHeight(), 1024) << "a power of two not below 768";
        const std::vector<uint32_t> px =
            ui_test::DrawFrame(g, [&] { video->Render(math::Vec2(0.0f, 0.0f), 1.0f); });
        // The train's body left and right of the edge's line x = 0.5.
        const float left = shot.trainX - 0.06f, right = shot.trainX + 0.06f;
        // At scale 3 the train is 192 pixels wide, 0.094 to each side of its centre, so both
        // samples at 0.06 hit its body. At 1 s they are 0.44, which is red, and 0.56, which is
        // masked to black.
        EXPECT_EQ(At(px, left, 0.52f), left < 0.5f ? 0xC0302Au : 0u) << "left of the train";
        EXPECT_EQ(At(px, right, 0.52f), right < 0.5f ? 0xC0302Au : 0u) << "right of the train";
        EXPECT_EQ(At(px, 0.56f, 0.3f), 0x3050D0u) << "the post is never masked";
        ExpectGolden(shot.golden, px);
    }
}

// The mask layer comes from the device's pool of targets: across a lost and reset device the video keeps
// the same layer, draws nothing into it while the device is lost, and masks the train as before after it.
TEST_F(VideoPixels, TheMaskLayerSurvivesADeviceReset) {
    UI_REQUIRE_GL(g);
    cutscene::Video* video = Acquire("cutting", kCutting);
    ASSERT_NE(video, nullptr);
    // At 1 s the train is centred on the edge, so one frame holds both a visible and a masked
    // part.
    video->Tick(1.0f);
    // Kept to check that the video holds the same layer throughout, not one newly taken from the
    // pool.
    ImageCache* layer = video->GetMaskTarget();
    ASSERT_NE(layer, nullptr);
    const auto draw = [&] { video->Render(math::Vec2(0.0f, 0.0f), 1.0f); };
    const std::vector<uint32_t> before = ui_test::DrawFrame(g, draw);
    ASSERT_EQ(At(before, 0.44f, 0.52f), 0xC0302Au) << "the train's body left of the edge";

    g->device->SimulateDeviceLoss(1);
    EXPECT_FALSE(g->BeginScene());
    g->OnDeviceLost();
    g->deviceLost = true;
    video->Tick(0.0f); // the layer cannot be drawn into now
    EXPECT_EQ(video->GetMaskTarget(), layer);
    // Reset to the same size, so that the frames before and after can be compared pixel by pixel.
    ASSERT_TRUE(g->ResetDevice(1024, 768, false));

    // No time passes, but the tick draws the mask layer again. A render target's contents do not
    // survive a reset, so without this the next frame would lack the train.
    video->Tick(0.0f);
    EXPECT_EQ(video->GetMaskTarget(), layer);
    const std::vector<uint32_t> after = ui_test::DrawFrame(g, draw);
    EXPECT_EQ(At(after, 0.44f, 0.52f), 0xC0302Au);
    EXPECT_EQ(At(after, 0.56f, 0.52f), 0u) << "still masked right of the edge";
    // Exact equality is possible because both frames show the video at the same second.
    EXPECT_TRUE(after == before) << "the same frame as before the loss";
}

} // namespace
