#pragma once
// Shared by the link tests: a layout of four corner nodes (UIDs 1-4) whose links 1-4 and 2-3 cross, a
// centre waypoint of type 2 (UID 5, the slider's empty place) and the pointer driven by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/kinds/hom_links_item.h"
#include "scene/vfx_texturedline.h"
#include "test_ho_fixture.h"
#include "test_links_kind.h"
#include "ui/sprite_set.h"

namespace links_test {

constexpr const char* kWebLayout = R"(Waypoints = {
    { UID = 1, Pos = { 0.20, 0.20 }, Type = 0, Layer = 10 },
    { UID = 2, Pos = { 0.80, 0.20 }, Type = 0, Layer = 10 },
    { UID = 3, Pos = { 0.20, 0.80 }, Type = 0, Layer = 12 },
    { UID = 4, Pos = { 0.80, 0.80 }, Type = 0, Layer = 10 },
    { UID = 5, Pos = { 0.50, 0.50 }, Type = 2, Layer = 10 },
}
Links = {
    { LinkFrom = 1, LinkTo = 4 },
    { LinkFrom = 2, LinkTo = 3 },
    { LinkFrom = 1, LinkTo = 2 },
    { LinkFrom = 1, LinkTo = 5 },
    { LinkFrom = 4, LinkTo = 5 },
}
)";

// A path 1 - 5 - 2 with 3 apart: the slider's board.
constexpr const char* kRailLayout = R"(Waypoints = {
    { UID = 1, Pos = { 0.20, 0.50 }, Type = 0, Layer = 10 },
    { UID = 5, Pos = { 0.50, 0.50 }, Type = 2, Layer = 10 },
    { UID = 2, Pos = { 0.80, 0.50 }, Type = 0, Layer = 10 },
    { UID = 3, Pos = { 0.50, 0.20 }, Type = 0, Layer = 10 },
}
Links = {
    { LinkFrom = 1, LinkTo = 5 },
    { LinkFrom = 5, LinkTo = 2 },
    { LinkFrom = 1, LinkTo = 3 },
}
)";

class LinksFixture : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        screen::SetScreenSize(1024, 768);
        // Pictures as sprite entries without files: the items exist without a renderer.
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        sprites.deferredLoading = true;
        for (const char* name : {"knot", "bead"}) {
            sprites.AddSprite(name, "none.png", 1, 1, false, false, 0, 0, false, 0, false);
        }
        sprites.deferredLoading = false;
        Write("layouts/web.lua", kWebLayout);
        Write("layouts/rail.lua", kRailLayout);
        Release();
    }
    void TearDown() override {
        games.clear();
        Release();
        input::Mouse::Instance().position = math::Vec2(0.0f, 0.0f);
        ui::SpriteSet::ResetForTests();
        SceneFixture::TearDown();
    }
    // One game record "web" with these extra fields over the list "web_list" of these rows.
    void WriteGame(const std::string& fields,
                   const std::string& listRows = "{ Name = 'web_list', Item = 'knot' },") {
        WriteTables("", listRows,
                    "{ Name = 'web', Type = 'test_links', ItemList = 'web_list', CustomData = 'rope', " +
                        fields + " },");
    }
    template <typename T = TestLinks> T* Make() {
        auto game = std::make_unique<T>(room.get());
        T* raw = game.get();
        // The whole screen is the play area.
        raw->playMin = math::Vec2(0.0f, 0.0f);
        raw->playMax = math::Vec2(1.0f, 1.0f);
        raw->Load(MinigameData::Instance().Find("web"));
        games.push_back(std::move(game));
        return raw;
    }
    static hom::HOMLinkNode* NodeAt(hom::HOMMinigameLinksBase& game, int uid) {
        for (const auto& node : game.nodes) {
            if (node->waypoint != nullptr && node->waypoint->UID == uid) {
                return node.get();
            }
        }
        return nullptr;
    }
    static hom::HOMLinkLine* LinkOf(hom::HOMMinigameLinksBase& game, int fromUid, int toUid) {
        for (const auto& link : game.links) {
            if (link->nodeA->waypoint->UID == fromUid && link->nodeB->waypoint->UID == toUid) {
                return link.get();
            }
        }
        return nullptr;
    }
    // The sprites' hit rectangles follow the items as a drawn frame would leave them.
    void Prepare() {
        for (hom::HOMItem* item : room->items) {
            item->PrepareRender(math::Vec2(0.0f, 0.0f), 1.0f);
        }
    }
    // One frame with the pointer at p (screen fractions), the left button down or up.
    void Frame(hom::HOMMinigameBase& game, const math::Vec2& p, bool down) {
        input::Mouse& mouse = input::Mouse::Instance();
        mouse.position = p;
        mouse.buttons[input::Mouse::kLeft].down = down;
        Prepare();
        game.Tick(0.02f);
    }
    static void Release() { input::Mouse::Instance().buttons[input::Mouse::kLeft].down = false; }
    static math::Vec2 Pixels(float x, float y) { return math::Vec2(x / 1024.0f, y / 768.0f); }
    static math::Vec2 Centre(const hom::HOMLinkNode* node) {
        return hom::HOMMinigameLinksBase::NodePoint(*node);
    }
};

} // namespace links_test
