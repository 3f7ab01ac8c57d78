#include "game/morv_minigame_swaps.h"

#include <cstdlib>

#include "foundation/log.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

// The sound record's event for a refused piece.
constexpr int kWrongEvent = 8;

void Unselect(hom::HOMSwapPiece* piece) {
    if (piece != nullptr && piece->item != nullptr) {
        piece->item->SetSelected(false, false, false);
    }
}

template <typename T> hom::HOMMinigameBase* MakeKind(hom::HOMRoom* room) {
    return new T(room);
}

} // namespace

// --- picture swap

int MORVMinigamePictureSwap::ClickItem(hom::HOMMinigameItem& handle) {
    hom::HOMItem* item = handle.item;
    if (done || locked || hom::HOMCursorManager::Instance().IsLocked(hom::HOMCursorManager::kLockSceneClick)) {
        return kNotUsed;
    }
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    if (IsItemAnimating(item, 0)) {
        return kRetry;
    }
    if (item == nullptr) {
        return kNotUsed;
    }
    if (selection != nullptr && item == selection->item) {
        const hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
        if (rotateSteps > 1 && !dragItems && hooks != nullptr && hooks->ClickRotatesPieces()) {
            RotateEntry(selection);
            return kUsed;
        }
        if (disableToggle) {
            return kNotUsed;
        }
        Unselect(selection);
        Unselect(hover);
        selection = nullptr;
        hover = nullptr;
        RefreshUI();
        return kUsed;
    }
    hom::HOMSwapPiece* piece = FindPiece(item);
    if (piece == nullptr) {
        return kNotUsed;
    }
    if (lockCorrect && IsCorrect(piece, -1)) {
        hom::HOMAudioManager::Instance().PlayNamedEvent("GENERIC_ITEM_WRONG", kWrongEvent);
        return kNotUsed;
    }
    if (!IsSelectable(piece)) {
        return kNotUsed;
    }
    if (selection == nullptr) {
        selection = piece;
        item->SetSelected(true, false, false);
        hom::HOMItemRegistry::Instance().SetSelected(item, true);
        if (hover != nullptr && hover != piece) {
            Unselect(hover);
        }
    } else if (CanSwap(selection, piece)) {
        hom::HOMSwapPiece* other = selection;
        Unselect(other);
        Unselect(piece);
        Unselect(hover);
        SwapEntries(other, piece);
        ApplyRotation(other);
        ApplyRotation(piece);
        const bool clickedInPlace = IsCorrect(piece, -1);
        if (clickedInPlace) {
            OnCorrectItem(piece->item, true);
        }
        // One sound for a swap that puts both in place.
        if (IsCorrect(other, -1)) {
            OnCorrectItem(other->item, !clickedInPlace);
        }
        selection = nullptr;
    } else {
        Unselect(selection);
        selection = piece;
        item->SetSelected(true, false, false);
    }
    hover = nullptr;
    RefreshUI();
    return kUsed;
}

// --- scale swap

MORVMinigameScaleSwap::MORVMinigameScaleSwap(hom::HOMRoom* gameRoom) : hom::HOMMinigameScaleSwap(gameRoom) {
    beamAngle.Init(180.0f, 0.0f);
    beamAngle.speed = kBeamSpeed;
    beamAngle.initialised = false;
}

void MORVMinigameScaleSwap::BuildPieces() {
    hom::HOMMinigameScaleSwap::BuildPieces();
    if (itemList == nullptr) {
        return;
    }
    bool found = false;
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& entry = *owned;
        if (!entry.CustomData.empty()) {
            continue;
        }
        if (!found) {
            found = true;
            beam = room != nullptr ? room->items.FindByName(entry.Item) : nullptr;
            continue;
        }
        ELOG(MSG_WARNING) << "Warning: List item " << entry.Item
                          << " does not contain CustomData; only one such item can be in wy6 scaleswap!";
    }
}

bool MORVMinigameScaleSwap::ReadsOwnEntry(const ItemListRow& entry) const {
    if (itemList == nullptr || !entry.CustomData.empty()) {
        return false;
    }
    for (const auto& owned : itemList->Entries) {
        if (owned->CustomData.empty()) {
            return owned.get() == &entry;
        }
    }
    return false;
}

bool MORVMinigameScaleSwap::BeamAngleFor(double b, double a, float& angle) {
    if (a < 1.0 || b < 1.0) {
        return false;
    }
    const double x = b < a ? 1.0 - b / a : a / b - 1.0;
    angle = float(90.0 * x);
    return true;
}

void MORVMinigameScaleSwap::RecomputeSums() {
    hom::HOMMinigameScaleSwap::RecomputeSums();
    if (groupOrder.size() != 2) {
        ELOG(MSG_WARNING) << "There should be exactly two groups for wy6 scaleswap.";
        return;
    }
    float angle = 0.0f;
    if (!BeamAngleFor(double(groupOrder[0]->sum), double(groupOrder[1]->sum), angle)) {
        return;
    }
    beamAngle.SetTarget(angle);
    if (shuffling) {
        beamAngle.current = angle;
        if (beam != nullptr) {
            beam->SetRotation(angle);
        }
    }
}

void MORVMinigameScaleSwap::Tick(float dt) {
    hom::HOMMinigameScaleSwap::Tick(dt);
    beamAngle.Update(dt);
    if (beam != nullptr) {
        beam->SetRotation(beamAngle.current);
    }
}

// --- link slider

void MORVMinigameLinkSlider::Load(const MinigameInfo* data) {
    hom::HOMMinigameLinkSlider::Load(data);
    answers.clear();
    if (itemList == nullptr) {
        return;
    }
    for (const auto& owned : itemList->Entries) {
        if (owned->Item == "correct_answer") {
            answers = util::Split(owned->CustomData, ",;|", false);
            break;
        }
    }
}

void MORVMinigameLinkSlider::Solve() {
    solved = true;
}

const hom::HOMLayoutWaypoint* MORVMinigameLinkSlider::StandingOf(size_t index) const {
    if (index >= nodes.size()) {
        return nullptr;
    }
    // Nodes keep their places and a slide exchanges what they hold, the place it came from with it: what
    // started on node i stands where that home is held now.
    const hom::HOMLayoutWaypoint* home = nodes[index]->waypoint;
    for (const auto& node : nodes) {
        if (node->itemHome == home) {
            return node->waypoint;
        }
    }
    return home;
}

bool MORVMinigameLinkSlider::IsLinksSolved() {
    if (solved) {
        return true;
    }
    // Without an answer entry every node passes: the diagram is won at once, as the content asks for.
    for (size_t i = 0; i < nodes.size() && i < answers.size(); ++i) {
        if (answers[i] == "0") {
            continue;
        }
        const hom::HOMLayoutWaypoint* waypoint = StandingOf(i);
        if (waypoint == nullptr) {
            continue;
        }
        if (std::atoi(answers[i].c_str()) != waypoint->UID) {
            return false;
        }
    }
    return true;
}

void MORVMinigameLinkSlider::BuildLinks() {
    ClearLinks();
    const std::string gameName = record != nullptr ? record->Name : std::string();
    // Below -1: no waypoint has a layer.
    int topLayer = -2;
    if (!layout) {
        ELOG(MSG_WARNING) << "Warning!!! Minigame " << gameName << " requires a valid layout with links!!!";
    } else {
        // Waypoint i takes the i-th entry of the round, whatever the entry's CustomData says; an empty
        // place uses up its index.
        size_t index = 0;
        for (const auto& owned : layout->GetWaypointList()) {
            hom::HOMLayoutWaypoint* waypoint = owned.get();
            const size_t i = index++;
            topLayer = std::max(topLayer, waypoint->Layer);
            if (TakesWaypoint(waypoint)) {
                continue;
            }
            std::vector<const ItemListRow*> entries;
            if (itemList != nullptr) {
                for (const auto& row : itemList->Entries) {
                    if (row && IsRoundInRange(row->RoundMin, row->RoundMax)) {
                        entries.push_back(row.get());
                    }
                }
            }
            if (i < entries.size()) {
                PlaceNode(entries[i], waypoint);
            }
        }
        LinkLayoutNodes();
    }
    PlaceLines(topLayer);
}

void RegisterMORVSwapKinds(hom::HOMMinigameFactory& factory) {
    factory.Register("morv_pictureswap", &MakeKind<MORVMinigamePictureSwap>, false);
    factory.Register("morv_scaleswap", &MakeKind<MORVMinigameScaleSwap>, false);
    factory.Register("morv_slider", &MakeKind<MORVMinigameLinkSlider>, false);
}
