#pragma once
// Shared by the glow tests: an item that notes what it is asked to draw, with the look it had then, and
// a fixture whose items take their glows from the items table the test writes.
#include <memory>
#include <string>
#include <vector>

#include "foundation/frame_timer.h"
#include "foundation/screen_values.h"
#include "hom/actions/hom_item_glow.h"
#include "hom/actions/hom_item_glow_kinds.h"
#include "test_actions_support.h"

namespace glow_test {

struct Draw {
    std::string pass; // "image" or "front"
    math::Vec2 position;
    math::Color color;
    float alpha;
    float scale;
    bool pixelSnap = false;
};

class DrawProbe : public hom::HOMItem {
public:
    using HOMItem::HOMItem;
    void RenderImage(const math::Vec2& at, const math::Vec2&, float) override {
        draws.push_back({"image", at, color, alpha, scale, screen::values.pixelSnap});
    }
    void RenderFront(const math::Vec2& at, const math::Vec2&, float) override {
        draws.push_back({"front", at, color, alpha, scale, screen::values.pixelSnap});
    }
    std::vector<Draw> draws;
};

class GlowFixture : public actions_test::ActionsFixture {
protected:
    void SetUp() override {
        ActionsFixture::SetUp();
        util::FrameTimer::ResetForTests();
    }
    struct Record {
        std::string name;
        const char* glowFX; // nullptr: no such key in the record
        const char* selectedFX;
    };
    // The items table, written once before the items are made (items keep pointers to their records).
    static void WriteRecords(const std::vector<Record>& records) {
        std::string rows;
        for (const Record& r : records) {
            rows += "{ Name = '" + r.name + "', IsGlowing = true, IsVisible = true, IsActive = true";
            if (r.glowFX)
                rows += ", GlowFX = '" + std::string(r.glowFX) + "'";
            if (r.selectedFX)
                rows += ", SelectedFX = '" + std::string(r.selectedFX) + "'";
            rows += " },\n";
        }
        WriteItems(rows);
    }
    DrawProbe* AddGlowing(const std::string& name) {
        auto* item = new DrawProbe(room.get());
        item->Init(name, "", 100, 100, 100, 100, 0, "");
        room->items.Add(item);
        return item;
    }
    // Frames of dt: the item updates and draws, as the room does.
    void Frames(DrawProbe* item, float seconds, float dt) {
        util::FrameTimer::Instance().dt = dt;
        const int count = int(seconds / dt + 0.5f);
        for (int i = 0; i < count; ++i) {
            util::FrameTimer::Instance().totalTime += dt;
            item->Update(dt);
            item->draws.clear();
            item->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        }
    }
    void Hover(hom::HOMItem* item, bool on) { room->hoverItem = on ? item : nullptr; }
};

} // namespace glow_test
