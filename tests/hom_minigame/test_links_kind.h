#pragma once
// Test-only link kinds, never registered in the game: an untangle puzzle (solved when no two lines
// cross) on the links base and on the link slider, with nodes of a fixed size on their waypoints.
#include <string>

#include "foundation/screen_values.h"
#include "hom/minigame/hom_minigame_links.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"

namespace links_test {

constexpr int kNodePixels = 40;

template <typename Base> class TestLinksKind : public Base {
public:
    using Base::Base;

    bool IsLinksSolved() override {
        if (solvedAnswer >= 0) {
            return solvedAnswer > 0;
        }
        for (size_t i = 0; i < this->links.size(); ++i) {
            for (size_t j = i + 1; j < this->links.size(); ++j) {
                if (this->LinksCross(this->links[i].get(), this->links[j].get(), nullptr)) {
                    return false;
                }
            }
        }
        return true;
    }
    // Items of a fixed size on their waypoints, so that the pointer can find them.
    void PlaceNode(const ItemListRow* entry, hom::HOMLayoutWaypoint* waypoint) override {
        const size_t before = this->nodes.size();
        Base::PlaceNode(entry, waypoint);
        if (this->nodes.size() == before) {
            return;
        }
        hom::HOMItem* item = this->nodes.back()->item;
        const float width = screen::values.Width();
        const float height = screen::values.Height();
        const math::Vec2 size(float(kNodePixels) / width, float(kNodePixels) / height);
        const math::Vec2 topLeft = waypoint->GetTopLeft(size);
        item->Init(item->name, item->image, int(topLeft.x * width + 0.5f), int(topLeft.y * height + 0.5f),
                   kNodePixels, kNodePixels, waypoint->Layer, item->GetExtra());
        item->persistent = false;
        item->SetPos(topLeft, true);
    }

    void OnComplete() override {
        ++completions;
        Base::OnComplete();
    }

    int completions = 0;
    // -1 asks the crossing test; 0 or 1 answers for it.
    int solvedAnswer = -1;
};

using TestLinks = TestLinksKind<hom::HOMMinigameLinksBase>;
using TestSlider = TestLinksKind<hom::HOMMinigameLinkSlider>;

} // namespace links_test
