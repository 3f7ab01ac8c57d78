// The living scenery that needs pictures, on an OpenGL renderer: the zoom lens magnifying the room under
// its mask (against a golden frame, and leaving the frame's drawing as it found it), sprite items hit on
// their picture's pixels, and scrolling tile layers: their wrapped grid, their clipped tiles and their
// timed and end actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "hom/data/hom_item_data.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/kinds/hom_scroll_item.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "hom/rooms/kinds/hom_zoom_item.h"
#include "hom_actions/room_fx_test_support.h"
#include "scene/vfx_zoom.h"

namespace {

namespace fs = std::filesystem;
using namespace room_fx_test;
using rooms_test::LogCapture;

class LivingPictureTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteRooms({{"r", "Info = { Width = 1024, Height = 768 }", ""}});
        ZoomData::ResetForTests();
        ScrollLayerData::ResetForTests();
        room = std::make_unique<hom::HOMRoom>();
        ASSERT_TRUE(room->Load("r"));
    }
    void TearDown() override {
        room.reset();
        ZoomData::ResetForTests();
        ScrollLayerData::ResetForTests();
        PictureFixture::TearDown();
    }
    // Golden checksums of this folder's frames; UPDATE_GOLDEN=1 writes new ones.
    static void ExpectLivingGolden(const std::string& name, const std::vector<uint32_t>& px) {
        uint64_t hash = 1469598103934665603ull;
        for (uint32_t p : px)
            for (int i = 0; i < 4; ++i) {
                hash ^= (p >> (8 * i)) & 0xFFu;
                hash *= 1099511628211ull;
            }
        char hex[32];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        const fs::path golden = fs::path(ENGINE_SOURCE_DIR) / "tests/hom_rooms/golden" / (name + ".txt");
        if (std::getenv("UPDATE_GOLDEN")) {
            fs::create_directories(golden.parent_path());
            std::ofstream(golden) << hex << "\n";
            return;
        }
        std::ifstream in(golden);
        std::string expected;
        in >> expected;
        EXPECT_EQ(expected, hex) << "picture " << name << " differs from its golden checksum";
    }

    static void Run(hom::HOMItem* item, float seconds, float step = 0.02f) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += step)
            item->Update(step);
    }

    std::unique_ptr<hom::HOMRoom> room;
};

// --- zoom ---

class ZoomPictureTest : public LivingPictureTest {
protected:
    void SetUp() override {
        LivingPictureTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A round glass of 200 pixels and a thin dark frame ring around it.
        WriteTga("masks/glass.tga", 200, 200, [](int x, int y) {
            const float dx = float(x) - 99.5f, dy = float(y) - 99.5f;
            return dx * dx + dy * dy <= 100.0f * 100.0f ? 0xFFFFFFFFu : 0x00000000u;
        });
        WriteTga("r/ring.tga", 200, 200, [](int x, int y) {
            const float dx = float(x) - 99.5f, dy = float(y) - 99.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            return d > 94.0f && d <= 100.0f ? 0xFF202020u : 0x00000000u;
        });
        Write("infos/zoom.lua",
              "Zoom = { { Name = 'glass', Mask = 'masks/glass.tga', Scale = { 2, 2 } },\n"
              "         { Name = 'flat', Mask = 'masks/glass.tga', Scale = { 0, 'x' } } }\n");
        room->folder = "r";
        AddBand(room.get(), 0, 0, 1024, 768, kRed, kBlue, 50, "sky");
        AddBand(room.get(), 400, 300, 100, 100, kGreen, kYellow, 10, "ledger");
    }
    hom::HOMZoomItem* AddZoom(const std::string& record, const std::string& frame = "ring.tga") {
        auto* zoom = new hom::HOMZoomItem(room.get());
        zoom->Init("glass", frame, 400, 300, 100, 100, 5, record);
        room->items.Add(zoom);
        return zoom;
    }
};

TEST_F(ZoomPictureTest, TheLensMagnifiesTheRoomUnderItThroughItsMask) {
    hom::HOMZoomItem* zoom = AddZoom("glass");
    ASSERT_NE(zoom->GetKindData(), nullptr);
    const std::vector<uint32_t> px = Frame([&] {
        zoom->Update(0.02f);
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    });
    ASSERT_EQ(px.size(), size_t(1024 * 768));
    // The glass shows the room from (425, 325) on at twice its size: the ledger's green top, its yellow
    // bottom and the sky beyond its right edge.
    EXPECT_EQ(At(px, 450, 330) & 0xFFFFFFu, kGreen & 0xFFFFFFu);
    EXPECT_EQ(At(px, 450, 420) & 0xFFFFFFu, kYellow & 0xFFFFFFu);
    EXPECT_EQ(At(px, 570, 360) & 0xFFFFFFu, kRed & 0xFFFFFFu);
    // Outside the round mask (the glass's corners) the room shows as it is.
    EXPECT_EQ(At(px, 402, 302) & 0xFFFFFFu, kGreen & 0xFFFFFFu);
    EXPECT_EQ(At(px, 598, 498) & 0xFFFFFFu, kBlue & 0xFFFFFFu);
    // The frame ring is drawn over the glass; the room away from the glass is untouched.
    EXPECT_EQ(At(px, 500, 303) & 0xFFFFFFu, 0x202020u);
    EXPECT_EQ(At(px, 100, 100) & 0xFFFFFFu, kRed & 0xFFFFFFu);
    EXPECT_EQ(At(px, 100, 700) & 0xFFFFFFu, kBlue & 0xFFFFFFu);
    // The glass is not in its own view: without the frame the magnified ring would show at 2x.
    EXPECT_FALSE(zoom->IsCapturing());
    ExpectLivingGolden("zoom_lens", px);
}

TEST_F(ZoomPictureTest, ACaptureInTheMiddleOfAFrameLeavesTheFrameAsItWas) {
    hom::HOMZoomItem* zoom = AddZoom("glass");
    const std::vector<uint32_t> plain = Frame([&] {
        zoom->Update(0.02f);
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    });
    const std::vector<uint32_t> between = Frame([&] {
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        zoom->Update(0.02f);
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    });
    ASSERT_EQ(plain.size(), between.size());
    size_t differing = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        differing += plain[i] != between[i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(ZoomPictureTest, TheCaptureLeavesTheRoomsSpritesWhereTheLastFrameDrewThem) {
    auto* sprite = new hom::HOMSpriteItem(room.get());
    sprite->Init("ring", "ring.tga", 700, 100, 200, 200, 20, "");
    room->items.Add(sprite);
    hom::HOMZoomItem* zoom = AddZoom("glass");
    const math::Vec2 middle(800.0f / 1024.0f, 200.0f / 768.0f);
    Frame([&] { room->Render(math::Vec2(0.0f, 0.0f), 1.0f); });
    ASSERT_TRUE(sprite->HitTest(middle));
    Frame([&] { zoom->Update(0.02f); });
    EXPECT_TRUE(sprite->HitTest(middle));
    EXPECT_FALSE(sprite->HitTest(middle - math::Vec2(0.2f, 0.0f)));
}

TEST_F(ZoomPictureTest, ALensWithoutAUsableRecordDrawsNothing) {
    LogCapture log;
    hom::HOMZoomItem* none = AddZoom("", "");
    hom::HOMZoomItem* unknown = AddZoom("nowhere", "");
    EXPECT_EQ(none->GetKindData(), nullptr);
    EXPECT_EQ(unknown->GetKindData(), nullptr);
    EXPECT_EQ(log.Count("no record nowhere"), 1);
    // A scale that cannot magnify shows the view at its own size.
    hom::HOMZoomItem* flat = AddZoom("flat", "");
    ASSERT_NE(flat->GetKindData(), nullptr);
    EXPECT_EQ(static_cast<vfx::VFXZoom*>(flat->GetKindData())->destSize, flat->size);
    room->items.Remove(flat, true);
    const std::vector<uint32_t> px = Frame([&] {
        none->Update(0.02f);
        unknown->Update(0.02f);
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    });
    EXPECT_EQ(At(px, 570, 360) & 0xFFFFFFu, kRed & 0xFFFFFFu);
    EXPECT_EQ(At(px, 450, 330) & 0xFFFFFFu, kGreen & 0xFFFFFFu);
}

// --- sprite items ---

// A sprite item with data tests the pixels of its picture once its box takes the point: here the left
// half of the picture is drawn and the right half clear.
TEST_F(LivingPictureTest, ASpriteItemWithDataHitsOnlyTheDrawnPixelsOfItsPicture) {
    WriteTga("r/half.tga", 100, 100, [](int x, int) { return x < 50 ? 0xFF808080u : 0x00000000u; });
    WriteItems("{ Name = 'half', IsVisible = true, IsActive = true }");
    room->folder = "r";
    auto* sprite = new hom::HOMSpriteItem(room.get());
    sprite->Init("half", "half.tga", 200, 100, 100, 100, 1, "");
    room->items.Add(sprite);
    const auto at = [](float x, float y) { return math::Vec2(x / 1024.0f, y / 768.0f); };
    const math::Vec2 left = at(225.0f, 150.0f), right = at(275.0f, 150.0f);
    const auto draw = [&] { Frame([&] { room->Render(math::Vec2(0.0f, 0.0f), 1.0f); }); };
    draw();
    EXPECT_TRUE(sprite->HitTest(left));
    EXPECT_FALSE(sprite->HitTest(right)) << "a clear pixel";
    EXPECT_FALSE(sprite->HitTest(at(150.0f, 150.0f))) << "outside the box";
    EXPECT_EQ(room->items.FindAt(left, 0, -1), sprite);
    EXPECT_EQ(room->items.FindAt(right, 0, -1), nullptr);

    // Turned half round, the drawn half lies on the right.
    sprite->rotation = 180.0f;
    draw();
    EXPECT_FALSE(sprite->HitTest(left));
    EXPECT_TRUE(sprite->HitTest(right));
    sprite->rotation = 0.0f;
    draw();

    struct FlagCase {
        const char* what;
        std::function<void(hom::HOMItem&, bool)> set;
    };
    const std::vector<FlagCase> flags = {
        {"inactive", [](hom::HOMItem& item, bool on) { item.active = !on; }},
        {"hidden", [](hom::HOMItem& item, bool on) { item.visible = !on; }},
        {"removed", [](hom::HOMItem& item, bool on) { item.removed = on; }},
        {"faded out", [](hom::HOMItem& item, bool on) { item.alpha = on ? 0.0005f : 1.0f; }},
    };
    for (const FlagCase& c : flags) {
        c.set(*sprite, true);
        EXPECT_FALSE(sprite->HitTest(left)) << c.what;
        c.set(*sprite, false);
        EXPECT_TRUE(sprite->HitTest(left)) << c.what;
    }

    // Without a room there is nothing to test against: a programming fault, logged.
    WriteItems("{ Name = 'stray', IsVisible = true, IsActive = true }");
    hom::HOMSpriteItem stray(nullptr);
    stray.Init("stray", "r/half.tga", 200, 100, 100, 100, 1, "");
    LogCapture log;
    EXPECT_FALSE(stray.HitTest(left));
    EXPECT_EQ(log.Count("--- PROGRAMMER ASSERT!!! ---"), 1);
}

// --- scrolling layers ---

class ScrollPictureTest : public LivingPictureTest {
protected:
    void SetUp() override {
        LivingPictureTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A tile of 128 x 96 pixels (0.125 of the screen each way): green left half, magenta right half.
        WriteTga("tiles/cloud.tga", 128, 96, [](int x, int) { return x < 64 ? kGreen : kMagenta; });
        Write("infos/scroll.lua",
              "ScrollLayers = {\n"
              "  { Name = 'drift', Image = 'tiles/cloud.tga', Speed = { 0.1, 0 } },\n"
              "  { Name = 'timed', Image = 'tiles/cloud.tga', Speed = { 0, -0.05 }, Duration = 5,\n"
              "    Actions = { { Time = 2, Actions = 'NOTE_SCROLL[two]' }, { Time = 4, Actions = "
              "'NOTE_SCROLL[four]' } },\n"
              "    EndActions = 'NOTE_SCROLL[end]' },\n"
              "  { Name = 'blank', Image = 'tiles/missing.tga', Speed = { 1, 1 } } }\n");
        AddBand(room.get(), 0, 0, 1024, 768, kRed, kBlue, 50, "sky");
        Notes().clear();
        hom::HOMActionFactory::Instance().Register("NOTE_SCROLL", &Note::Make, false);
    }
    // An action that notes its first argument.
    struct Note : hom::HOMAction {
        using HOMAction::HOMAction;
        static hom::HOMAction* Make(hom::HOMItem* item, const ActionInfo* row, hom::HOMRoom* room) {
            return new Note(room, row, item);
        }
        void Execute() override {
            Notes().push_back(Var(1));
            finished = true;
        }
    };
    static std::vector<std::string>& Notes() {
        static std::vector<std::string> notes;
        return notes;
    }
    static int Count(const std::string& note) {
        return int(std::count(Notes().begin(), Notes().end(), note));
    }
    hom::HOMScrollItem* AddScroll(const std::string& record) {
        auto* scroll = new hom::HOMScrollItem(room.get());
        scroll->Init("clouds", "", 256, 192, 512, 384, 20, record);
        room->items.Add(scroll);
        return scroll;
    }
};

TEST_F(ScrollPictureTest, TheGridMovesAtTheLayersSpeedAndWrapsWithinOneTileBeforeTheOrigin) {
    hom::HOMScrollItem* scroll = AddScroll("drift");
    hom::HOMScrollLayer* layer = scroll->GetLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_NEAR(layer->origin.x, 0.25f, 1e-6f);
    EXPECT_NEAR(layer->GetTileSize().x, 0.125f, 1e-6f);
    // Not started: nothing moves.
    scroll->Update(0.5f);
    EXPECT_NEAR(layer->gridStart.x, 0.25f, 1e-6f);
    layer->Start();
    // Each step moves the grid 0.01 right; past the origin it jumps back a whole tile.
    const float expected[] = {0.135f, 0.145f, 0.155f, 0.165f, 0.175f, 0.185f, 0.195f,
                              0.205f, 0.215f, 0.225f, 0.235f, 0.245f, 0.13f};
    for (float x : expected) {
        scroll->Update(0.1f);
        EXPECT_NEAR(layer->gridStart.x, x, 1e-4f);
        EXPECT_NEAR(layer->gridStart.y, 0.25f, 1e-6f);
        EXPECT_LE(layer->gridStart.x, layer->origin.x + 1e-6f);
        EXPECT_GE(layer->gridStart.x + 0.125f, layer->origin.x - 1e-6f);
    }
    // A long frame wraps by whole tiles at once, and the band holds.
    scroll->Update(1000.37f);
    EXPECT_LE(layer->gridStart.x, layer->origin.x + 1e-4f);
    EXPECT_GE(layer->gridStart.x + 0.125f, layer->origin.x - 1e-4f);
    // Restart puts the grid back on the origin; the layer keeps running.
    layer->Restart();
    EXPECT_EQ(layer->gridStart, layer->origin);
    EXPECT_TRUE(layer->IsRunning());
    EXPECT_FALSE(scroll->HitTest(math::Vec2(0.5f, 0.5f)));
}

TEST_F(ScrollPictureTest, TilesCoverTheRectangleClippedToIt) {
    hom::HOMScrollItem* scroll = AddScroll("drift");
    scroll->GetLayer()->Start();
    // Three steps: the grid starts at 0.155 (pixel 158.72), 30.72 pixels into a green half.
    for (int i = 0; i < 3; ++i)
        scroll->Update(0.1f);
    const std::vector<uint32_t> px = Frame([&] { room->Render(math::Vec2(0.0f, 0.0f), 1.0f); });
    ASSERT_EQ(px.size(), size_t(1024 * 768));
    // The first tile reaches from 158.72 to 286.72: its magenta half covers 256..286 inside the rectangle.
    EXPECT_EQ(At(px, 260, 200) & 0xFFFFFFu, kMagenta & 0xFFFFFFu);
    EXPECT_EQ(At(px, 300, 200) & 0xFFFFFFu, kGreen & 0xFFFFFFu);
    EXPECT_EQ(At(px, 360, 560) & 0xFFFFFFu, kMagenta & 0xFFFFFFu);
    // Outside the rectangle the sky shows.
    EXPECT_EQ(At(px, 250, 200) & 0xFFFFFFu, kRed & 0xFFFFFFu);
    EXPECT_EQ(At(px, 770, 300) & 0xFFFFFFu, kRed & 0xFFFFFFu);
    EXPECT_EQ(At(px, 300, 580) & 0xFFFFFFu, kBlue & 0xFFFFFFu);
    ExpectLivingGolden("scroll_tiles", px);
}

TEST_F(ScrollPictureTest, TimedActionsRunOnceAfterTheirTimeAndEndActionsOncePerFinish) {
    hom::HOMScrollItem* scroll = AddScroll("timed");
    hom::HOMScrollLayer* layer = scroll->GetLayer();
    ASSERT_NE(layer, nullptr);
    layer->Start();
    Run(scroll, 1.9f);
    EXPECT_EQ(Count("two"), 0);
    Run(scroll, 0.2f);
    EXPECT_EQ(Count("two"), 1);
    EXPECT_EQ(Count("four"), 0);
    // The end actions run when the timer ran out, on the next update; then the layer stands.
    Run(scroll, 3.1f);
    EXPECT_EQ(Count("four"), 1);
    EXPECT_EQ(Count("end"), 1);
    EXPECT_FALSE(layer->IsRunning());
    Run(scroll, 3.0f);
    EXPECT_EQ(Count("end"), 1);
    // Restarted, the timed parts run again; a scripted stop runs the end actions before the timer ran out.
    layer->Restart();
    layer->Start();
    Run(scroll, 2.1f);
    EXPECT_EQ(Count("two"), 2);
    layer->Finish();
    EXPECT_EQ(Count("end"), 2);
}

TEST_F(ScrollPictureTest, ScriptsStartStopAndRewindTheLayerByKeyword) {
    hom::HOMScrollItem* scroll = AddScroll("timed");
    hom::HOMScrollLayer* layer = scroll->GetLayer();
    ASSERT_NE(layer, nullptr);
    hom::HOMActionFactory& actions = hom::HOMActionFactory::Instance();
    const auto run = [&](const std::string& keyword) {
        std::vector<hom::HOMAction*> made;
        actions.CreateActions(made, keyword, room.get(), scroll);
        ASSERT_EQ(made.size(), 1u) << keyword;
        made[0]->Start();
        EXPECT_TRUE(made[0]->IsFinished());
        delete made[0];
    };
    run("START_SCROLL");
    EXPECT_TRUE(layer->IsRunning());
    Run(scroll, 1.0f);
    EXPECT_NE(layer->gridStart, layer->origin);
    run("RESET_SCROLL");
    EXPECT_EQ(layer->gridStart, layer->origin);
    run("STOP_SCROLL");
    EXPECT_FALSE(layer->IsRunning());
    EXPECT_EQ(Count("end"), 1);
}

TEST_F(ScrollPictureTest, LayersThatCannotBeSetUpLeaveTheItemInert) {
    LogCapture log;
    for (const char* record : {"", "nowhere", "blank"}) {
        SCOPED_TRACE(record);
        hom::HOMScrollItem* scroll = AddScroll(record);
        EXPECT_EQ(scroll->GetLayer(), nullptr);
        Run(scroll, 1.0f);
        EXPECT_FALSE(scroll->HitTest(math::Vec2(0.5f, 0.5f)));
    }
    EXPECT_EQ(log.Count("no usable scroll layer"), 2);
    const std::vector<uint32_t> px = Frame([&] { room->Render(math::Vec2(0.0f, 0.0f), 1.0f); });
    EXPECT_EQ(At(px, 300, 200) & 0xFFFFFFu, kRed & 0xFFFFFFu);
}

} // namespace
