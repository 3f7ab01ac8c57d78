// Edge shapes of real sprite items: the item's prepared hit probe answers every point as the item's own
// hit test does, so the shapes traced through it are the ones traced point by point.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/actions/hom_edge_shape.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "room_fx_test_support.h"

namespace {

using namespace room_fx_test;

// The item's own hit test for every point, as the shapes were traced before the probe.
class AskingSource : public hom::HOMShapeSource {
public:
    explicit AskingSource(hom::HOMItem& item) : item(item) {}
    bool HitTest(const math::Vec2& point) override { return item.HitTest(point); }
    math::Vec2 GetPos() const override { return item.GetPos(false); }
    math::Vec2 GetSize() const override { return item.size; }

private:
    hom::HOMItem& item;
};

struct ProbeCase {
    const char* name;
    const char* fields; // the items-table row's fields after its name and flags
    int width, height;  // drawn size, pixels
    float rotation;
    float zoom;
    math::Vec2 offset; // the room's
    bool active;       // so some points hit
};

std::ostream& operator<<(std::ostream& out, const ProbeCase& c) {
    return out << c.name;
}

class EdgeShapeItems : public PictureFixture, public ::testing::WithParamInterface<ProbeCase> {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteRooms({{"r", "Info = { Width = 1024, Height = 768 }", ""}});
        room = std::make_unique<hom::HOMRoom>();
        ASSERT_TRUE(room->Load("r"));
        room->folder = "r";
        // 40 x 30, lopsided so that a turn or a flip shows: a disc left of centre and a block at the
        // bottom right.
        WriteTga("r/blob.tga", 40, 30, [](int x, int y) {
            const bool disc = (x - 14) * (x - 14) + (y - 12) * (y - 12) < 100;
            return disc || (x > 30 && y > 20) ? 0xFF808080u : 0x00000000u;
        });
    }
    void TearDown() override {
        room.reset();
        PictureFixture::TearDown();
    }
    std::unique_ptr<hom::HOMRoom> room;
};

TEST_P(EdgeShapeItems, TheProbeAnswersAsTheItemAndTracesTheSameShapes) {
    const ProbeCase& c = GetParam();
    WriteItems(std::string("{ Name = 'blob', IsVisible = true, IsActive = ") + (c.active ? "true" : "false") +
               c.fields + " }");
    auto* item = new hom::HOMSpriteItem(room.get());
    item->Init("blob", "blob.tga", 200, 100, c.width, c.height, 1, "");
    room->items.Add(item);
    ASSERT_TRUE(item->GetSprite().HasHitMask());
    item->rotation = c.rotation;
    room->zoom = c.zoom;
    room->offset = c.offset;
    // Drawing places the sprite as the hit test reads it (its turn among them).
    Frame([&] { room->Render(math::Vec2(0.0f, 0.0f), 1.0f); });

    const std::unique_ptr<hom::HOMItemHitProbe> probe = item->MakeHitProbe();
    int hits = 0, misses = 0, differ = 0;
    // Half-pixel steps over a screen area holding every case's item, pixel edges among them.
    for (float y = 20.0f; y < 260.0f; y += 0.5f)
        for (float x = 100.0f; x < 360.0f; x += 0.5f) {
            const math::Vec2 p(x / 1024.0f, y / 768.0f);
            const bool hit = item->HitTest(p);
            (hit ? hits : misses)++;
            if (probe->Test(p) != hit && ++differ <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << ") the item says " << hit;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(misses, 0);
    if (c.active)
        EXPECT_GT(hits, 100);
    else
        EXPECT_EQ(hits, 0);

    for (int type = 0; type <= hom::HOMEdgeShape::kOutline; ++type)
        for (float granularity : {1.0f, 3.0f}) {
            hom::HOMEdgeShape traced, asked;
            traced.BuildForItem(item, granularity, 2.0f, true, type);
            AskingSource source(*item);
            asked.Build(source, granularity, 2.0f, true, type);
            EXPECT_EQ(traced.GetPoints(), asked.GetPoints())
                << "type " << type << ", granularity " << granularity;
            if (c.active) {
                EXPECT_FALSE(traced.GetPoints().empty());
            }
        }
}

// {name, row, width, height, rotation, zoom, offset, active}
const ProbeCase kCases[] = {
    {"plain", "", 40, 30, 0.0f, 1.0f, {0.0f, 0.0f}, true},
    {"drawn_larger", "", 60, 45, 0.0f, 1.0f, {0.0f, 0.0f}, true},
    {"turned", "", 40, 30, 30.0f, 1.0f, {0.0f, 0.0f}, true},
    // Scaled about a point near the item, so that its edge shapes (taken at its room place) find it.
    {"zoomed_and_scrolled", "", 40, 30, 0.0f, 1.25f, {0.04f, 0.03f}, true},
    {"click_tolerance", ", ClickTolerance = 0.1", 40, 30, 0.0f, 1.0f, {0.0f, 0.0f}, true},
    {"inactive", "", 40, 30, 0.0f, 1.0f, {0.0f, 0.0f}, false},
};

INSTANTIATE_TEST_SUITE_P(Sprites, EdgeShapeItems, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
