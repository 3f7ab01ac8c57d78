#pragma once
// The game's changes to the framework's swap and link puzzles: the poster whose pieces answer a locked
// piece with the wrong-item sound, the parcel scale whose beam tilts toward the heavier pan, the track
// diagram whose tokens must end on the waypoints its answer entry names, the lever-traded labels whose
// hint rings the lever pulled next, and the trays whose hint rings a piece out of its tray and lights the
// one it changes places with.
#include <string>
#include <vector>

#include "foundation/angles.h"
#include "hom/minigame/hom_minigame_links.h"
#include "hom/minigame/hom_minigame_partswap.h"
#include "hom/minigame/hom_minigame_scaleswap.h"
#include "hom/minigame/hom_minigame_swapbase.h"
#include "hom/minigame/hom_minigame_triggerswap.h"

namespace hom {
class HOMMinigameFactory;
}

class MORVMinigamePictureSwap : public hom::HOMMinigamePictureSwap {
public:
    using hom::HOMMinigamePictureSwap::HOMMinigamePictureSwap;

    // Refused clicks answer 0; pieces that land in place are reported here, not by the base.
    int ClickItem(hom::HOMMinigameItem& handle) override;
};

class MORVMinigameScaleSwap : public hom::HOMMinigameScaleSwap {
public:
    static constexpr float kBeamSpeed = 45.0f;

    explicit MORVMinigameScaleSwap(hom::HOMRoom* room = nullptr);

    void Tick(float dt) override;
    void BuildPieces() override;
    void RecomputeSums() override;
    // Rings a weight of the exchange that brings the pans nearest to balance (the partner of the one
    // picked up, when it has one).
    int Hint(int mode) override;
    // The first entry without CustomData is the beam, not a piece left out.
    bool ReadsOwnEntry(const ItemListRow& entry) const override;

    // The beam's angle for the first and second pan's weights: 90 degrees times the tilt, positive when
    // the second pan is heavier; false when a pan weighs less than 1 (the beam keeps its angle).
    static bool BeamAngleFor(double first, double second, float& angle);

    // The one item-list entry without CustomData; not owned.
    hom::HOMItem* beam = nullptr;
    math::AngleTracker beamAngle;
};

class MORVMinigameLinkSlider : public hom::HOMMinigameLinkSlider {
public:
    using hom::HOMMinigameLinkSlider::HOMMinigameLinkSlider;

    void Load(const MinigameInfo* data) override;
    void Solve() override;
    void BuildLinks() override;
    bool IsLinksSolved() override;
    // The place where the token that started on node i stands now; none without such a node.
    const hom::HOMLayoutWaypoint* StandingOf(size_t index) const;
    // A token may follow a link even where no free place lies at its end.
    bool NeedsEmptyEnd() override { return false; }
    // Rings the token whose slide starts the shortest way to the answer.
    int Hint(int mode) override;
    // The first slide of the shortest way to the answer: the node whose token moves and the free node it
    // moves to; false when solved or when no way leads there.
    bool NextSlide(const hom::HOMLinkNode*& from, const hom::HOMLinkNode*& to) const;

    // The waypoint UID each node must end on, in node order; "0" takes any.
    std::vector<std::string> answers;
    bool solved = false;
};

class MORVMinigameLeverSwap : public hom::HOMMinigameTriggerSwap {
public:
    // Past this many arrangements the search gives up and no lever is rung.
    static constexpr size_t kMaxArrangements = 50000;

    using hom::HOMMinigameTriggerSwap::HOMMinigameTriggerSwap;

    // Rings the lever whose pull starts the shortest way to every label at home.
    int Hint(int mode) override;
    // The trigger first pulled on the shortest way home; null when solved or when no way leads there.
    const Trigger* NextTrigger() const;
};

class MORVMinigameTraySwap : public hom::HOMMinigameGroupSwap {
public:
    using hom::HOMMinigameGroupSwap::HOMMinigameGroupSwap;

    // Rings a piece lying out of its group and lights a piece of another group lying in its group, which
    // it changes places with; with that piece picked up, rings the other.
    int Hint(int mode) override;
    // That exchange: the piece picked up when it lies out of its group, else the first such piece, and the
    // piece it changes places with, one that then lies in its own group too when there is one. False when
    // every piece lies in its group or no exchange brings one into it.
    bool NextExchange(hom::HOMSwapPiece*& piece, hom::HOMSwapPiece*& partner);
};

// The five kinds under their content names, without replacing a kind of the same name.
void RegisterMORVSwapKinds(hom::HOMMinigameFactory& factory);
