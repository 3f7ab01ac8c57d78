/*
 * Runs a game in which the player drags, and optionally turns, room items to their homes, with
 * variants that restrict the order of placing or split it into rounds. Loading builds pieces from
 * an item list, starting may scatter them over layout waypoints, and ticks follow the pointer. A
 * drop or solve only flags a piece; its sound, layer and exact position are settled on a later
 * tick, when its animation has ended. The variants override the tests for correct and pickable
 * pieces, so the shared drop and hint code obeys their rules.
 */
#include "hom/minigame/hom_minigame_jigsaw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_item_glow.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_manager.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

constexpr float kDefaultSnapPixels = 10.0f;
constexpr float kNearZeroDegrees = 0.000005f;
// A press that travels no further than this is a click, which turns the piece, so a slight
// movement of the hand does not lose the turn.
constexpr float kDragDeadZonePixels = 2.0f;
constexpr float kClickContinueSeconds = 4.0f;
constexpr float kPi = 3.14159265358979f;
constexpr int kNoWaypoint = -1;
constexpr int kHintGiven = 2;

bool IsOn(float value) {
    return value > 0.0f;
}

void Darken(HOMItem* item, bool dark) {
    if (HOMSysOpt* hooks = HOMSysOpt::Instance()) {
        hooks->SetItemDarkened(item, dark);
    } else {
        item->color = dark ? math::Color(0.5f, 0.5f, 0.5f, 1.0f) : math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void Select(HOMJigsawPiece* piece, bool on) {
    if (piece != nullptr && piece->item != nullptr) {
        piece->item->SetSelected(on, false, false);
    }
}

// The piece's home in room space (the home is kept relative to the item's parent).
math::Vec2 HomeInRoom(const HOMJigsawPiece* piece) {
    const HOMItem* parent = piece->item->GetParent();
    return parent != nullptr ? parent->position + piece->home : piece->home;
}

// "key[value]" parts of a CustomData split at "|".
struct KeyValue {
    std::string key;
    std::string value;
};
std::vector<KeyValue> SplitParts(const std::string& customData) {
    std::vector<KeyValue> parts;
    for (const std::string& part : util::Split(customData, "|", false)) {
        KeyValue kv;
        util::SplitEnclosed(part, kv.key, kv.value, '[', ']');
        parts.push_back(std::move(kv));
    }
    return parts;
}

// Text without leading digits gives 0, and the clamp keeps the result within int range: "3" gives
// 3 and "5000000" gives 1000000.
int RoundValue(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return int(std::clamp<long>(value, -1000000L, 1000000L));
}

} // namespace

HOMMinigameJigsaw::HOMMinigameJigsaw(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = kKindCode;
}

HOMMinigameJigsaw::~HOMMinigameJigsaw() = default;

bool HOMMinigameJigsaw::CanCheatSolve() {
    return !IsEnding() && dragged == nullptr;
}

void HOMMinigameJigsaw::ReadParams() {
    rotateAngles = int(GetParam("RotateAngles", -1.0f));
    darkenIncorrect = IsOn(GetParam("DarkenIncorrect", -1.0f));
    customCorrectSprite = IsOn(GetParam("CustomCorrectSprite", -1.0f));
    alwaysReshuffle = IsOn(GetParam("AlwaysReshuffle", -1.0f));
    sortOnTop = IsOn(GetParam("SortOnTop", -1.0f));
    enableDragReturn = IsOn(GetParam("EnableDragReturn", -1.0f));
    constrainDragReturn = IsOn(GetParam("ConstrainDragReturn", -1.0f));
    enableFX = IsOn(GetParam("EnableFX", -1.0f));
    // ResolvePending looks at the constraint only inside its drag-return branch, so this flag has
    // to switch on the other.
    if (constrainDragReturn) {
        enableDragReturn = true;
    }
}

// Without an item list this stops before any piece is restored or built. A restored state clears
// firstStart, which keeps Start from scattering pieces the player had already arranged.
void HOMMinigameJigsaw::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    itemList = nullptr;
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
        if (itemList == nullptr) {
            ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                              << data->Name << " !!!";
        }
    }
    if (!data->Layout.empty()) {
        LoadLayout(data->Layout);
    }
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
    }
    PrepareEndDelay(false);
    if (itemList == nullptr) {
        return;
    }
    if (LoadState(*data)) {
        firstStart = false;
        return;
    }
    BuildPieces();
}

std::unique_ptr<HOMJigsawPiece> HOMMinigameJigsaw::CreatePiece() {
    return std::make_unique<HOMJigsawPiece>();
}

float HOMMinigameJigsaw::AngleOf(int orientation) const {
    return rotateAngles > 1 ? float(orientation) * 360.0f / float(rotateAngles) : 0.0f;
}

// Finds the orientation nearest to the item's angle and turns the item to it exactly. With 4
// angles the step is 90: a rotation of 100 gives b = 145, one step is taken off, and index 1 sets
// the item to 90 degrees.
int HOMMinigameJigsaw::OrientationFromRotation(HOMItem* item) const {
    if (rotateAngles < 2) {
        // The negated comparison also catches NaN, which fails every ordered comparison, and
        // resets it to 0.
        if (!(std::fabs(item->rotation) <= kNearZeroDegrees)) {
            item->SetRotation(0.0f);
        }
        return 0;
    }
    const float step = 360.0f / float(rotateAngles);
    // Whole turns first, so that an absurd angle cannot keep the walk below going.
    float angle = std::isfinite(item->rotation) ? std::fmod(item->rotation, 360.0f) : 0.0f;
    while (angle < 0.0f) {
        angle += 360.0f;
    }
    float b = angle + step / 2.0f;
    int index = 0;
    // Strictly above: an angle half-way between two orientations goes to the lower one.
    while (b > step) {
        index += 1;
        b -= step;
    }
    // An angle close to a full turn rounds up past the last orientation: 330 degrees with 4 angles
    // gives b = 375 and index 4, which wraps to 0.
    index %= rotateAngles;
    const float snapped = float(index) * step;
    if (item->rotation != snapped) {
        item->SetRotation(snapped);
    }
    return index;
}

// Makes a piece for each list row whose item is in the room, in list order, and returns how many.
// Rows whose item is missing, or is claimed by IsBackgroundItem, are passed over.
int HOMMinigameJigsaw::BuildPieces() {
    // The selection and hintPiece are bare pointers into pieces, so they must be dropped before
    // the clear frees what they point to.
    ReleaseSelection();
    hintPiece = nullptr;
    pieces.clear();
    if (room == nullptr || itemList == nullptr) {
        return 0;
    }
    bool allCorrect = true;
    for (const auto& owned : itemList->Entries) {
        if (!owned) {
            continue;
        }
        const ItemListRow& entry = *owned;
        HOMItem* item = room->items.FindByName(entry.Item);
        if (item == nullptr || IsBackgroundItem(item, entry)) {
            continue;
        }
        std::unique_ptr<HOMJigsawPiece> piece = CreatePiece();
        piece->item = item;
        piece->entry = &entry;
        piece->home = item->initialPosition;
        piece->rightOrientation = 0;
        piece->baseLayer = item->depth;
        piece->placed = false;
        piece->orientation = OrientationFromRotation(item);
        // This has to come before IsCorrect below: the derived games read blockers and round
        // numbers here, and their IsCorrect depends on them.
        if (!entry.CustomData.empty()) {
            std::string name;
            std::string args;
            util::SplitEnclosed(entry.CustomData, name, args, '[', ']');
            SetCustomData(piece.get(), name, args);
        }
        if (!IsCorrect(piece.get())) {
            allCorrect = false;
        }
        item->SetActive(true);
        if (customCorrectSprite && piece->customName.empty()) {
            ELOG(MSG_WARNING) << "Warning! Minigame uses CustomCorrectSprite but item " << entry.Item
                              << " has empty CustomData!!!";
        }
        pieces.push_back(std::move(piece));
    }
    // When every piece already lies home, firstStart is left alone and Start can shuffle. One
    // piece out of place is enough to count as scattered, and pieces already home are then taken
    // as placed.
    if (!allCorrect && !alwaysReshuffle) {
        // The room file's own scattering is the start.
        firstStart = false;
        for (const auto& piece : pieces) {
            piece->placed = IsCorrect(piece.get());
        }
    }
    return int(pieces.size());
}

void HOMMinigameJigsaw::SetCustomData(HOMJigsawPiece* piece, const std::string& name,
                                      const std::string& args) {
    piece->customName = name;
    piece->customArgs = args;
}

bool HOMMinigameJigsaw::IsBackgroundItem(HOMItem* /*item*/, const ItemListRow& /*entry*/) {
    return false;
}

// Shuffling comes before UpdatePieces, which applies the new orientations and clamps the new
// positions. Setting lastTickFrame to -1 makes TakeQuickPress refuse a press made before the first
// tick.
void HOMMinigameJigsaw::Start() {
    hintPiece = nullptr;
    moved = false;
    pressLatch.seen = false;
    lastTickFrame = -1;
    PrepareEndDelay(false);
    if (firstStart) {
        Shuffle();
    }
    UpdatePieces(true);
    HOMMinigameBase::Start();
}

// Each waypoint used is removed from the free list, so no two pieces get the same one. With fewer
// waypoints than pieces, the remaining pieces stay where they are. Pieces are served in list
// order, so a waypoint a row asks for is honoured only while it is still free; otherwise a random
// one is taken.
void HOMMinigameJigsaw::Shuffle() {
    std::vector<HOMLayoutWaypoint*> free;
    if (!layout) {
        ELOG(MSG_WARNING) << "Can't randomize jigsaw pieces if there is no valid layout!";
    } else {
        layout->GetWaypoints(free, -1);
    }
    if (free.empty()) {
        ELOG(MSG_WARNING) << "No valid waypoints found to randomize jigsaw pieces!";
        return;
    }
    for (const auto& piece : pieces) {
        HOMItem* item = piece->item;
        if (item == nullptr) {
            continue;
        }
        if (free.empty()) {
            break;
        }
        if (rotateAngles > 1) {
            piece->orientation = util::Rand() % rotateAngles;
        }
        // The item list's entry carries the wanted waypoint: room items have no parameters of their own.
        const int wanted =
            piece->entry != nullptr ? piece->entry->Params.GetInt("Waypoint", kNoWaypoint) : kNoWaypoint;
        size_t chosen = free.size();
        if (wanted != kNoWaypoint) {
            for (size_t i = 0; i < free.size(); ++i) {
                if (free[i]->UID == wanted) {
                    chosen = i;
                    break;
                }
            }
        }
        if (chosen == free.size()) {
            chosen = size_t(util::Rand()) % free.size();
        }
        item->SetPos(free[chosen]->GetTopLeft(item->size), true);
        free.erase(free.begin() + long(chosen));
    }
}

void HOMMinigameJigsaw::SetLayer(HOMItem* item, int layer) {
    if (item != nullptr) {
        item->depth = layer;
    }
}

void HOMMinigameJigsaw::SortRoom() {
    if (room != nullptr) {
        room->SortItems(false);
    }
}

// Brings active state, look and layer in line with each placed flag. A lower layer lies further in
// front. With layers 5, 7 and 9 and sortOnTop off, a placed piece goes to 9 and a loose one at
// base 7 goes to 6; with it on, placed pieces take their base layer and loose ones go to 4.
void HOMMinigameJigsaw::UpdatePieces(bool notify) {
    highestLayer = 0;
    lowestLayer = 0;
    bool first = true;
    for (const auto& piece : pieces) {
        if (piece->item == nullptr) {
            continue;
        }
        const int layer = piece->item->depth;
        highestLayer = first ? layer : std::max(highestLayer, layer);
        lowestLayer = first ? layer : std::min(lowestLayer, layer);
        first = false;
    }
    for (const auto& owned : pieces) {
        HOMJigsawPiece* piece = owned.get();
        HOMItem* item = piece->item;
        if (item == nullptr) {
            continue;
        }
        item->SetActive(!piece->placed);
        ApplyPieceLook(piece);
        if (notify) {
            if (itemAnim) {
                itemAnim->OnItemPlaced(item, piece->placed ? 1 : 0, 0);
            }
            ClampItem(item);
        }
        if (sortOnTop) {
            SetLayer(item, piece->placed ? piece->baseLayer : lowestLayer - 1);
        } else {
            SetLayer(item, piece->placed ? highestLayer : piece->baseLayer - 1);
        }
    }
    SortRoom();
}

void HOMMinigameJigsaw::ApplyPieceLook(HOMJigsawPiece* piece) {
    HOMItem* item = piece->item;
    if (item == nullptr) {
        return;
    }
    if (darkenIncorrect) {
        Darken(item, !piece->placed);
    }
    if (customCorrectSprite) {
        // With custom name "_done", the item "wing" shows the image "wing_done" once placed and
        // "wing" while loose.
        const std::string image =
            piece->placed && !piece->customName.empty() ? item->name + piece->customName : item->name;
        if (!itemAnim || !itemAnim->ChangeImage(item, image, piece->placed ? 1 : 0, 0)) {
            item->SetImage(image);
        }
    }
    if (rotateAngles > 1) {
        item->SetRotation(AngleOf(piece->orientation));
    }
}

// Compares the position relative to the parent with home, axis by axis and strictly inside the
// tolerance. At scale 1 with 10 pixels on a screen 1000 wide, tolX is 0.01: a piece 0.009 off
// counts as home and one 0.012 off does not.
bool HOMMinigameJigsaw::IsNearHome(const HOMJigsawPiece* piece) const {
    const HOMItem* item = piece->item;
    if (item == nullptr) {
        return false;
    }
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    const float pixels =
        (hooks != nullptr ? hooks->GetPieceSnapDistance() : kDefaultSnapPixels) * item->scale;
    const float tolX = pixels * screen::values.inverseWidth;
    const float tolY = pixels * screen::values.inverseHeight;
    const math::Vec2 d = item->GetPos(false) - piece->home;
    if (std::fabs(d.x) < tolX && std::fabs(d.y) < tolY) {
        return true;
    }
    // A glow can show the item away from its real position, so a piece that looks home to the
    // player is accepted too.
    math::Vec2 offset(0.0f, 0.0f);
    const HOMItemGlow* glow = item->GetCurrentGlow();
    if (glow != nullptr && glow->GetOffset(offset)) {
        const math::Vec2 shown = d + offset;
        return std::fabs(shown.x) < tolX && std::fabs(shown.y) < tolY;
    }
    return false;
}

bool HOMMinigameJigsaw::IsCorrect(HOMJigsawPiece* piece) {
    return piece != nullptr && piece->orientation == piece->rightOrientation && IsNearHome(piece);
}

bool HOMMinigameJigsaw::CanPick(HOMJigsawPiece* piece) {
    return piece != nullptr && !piece->placed;
}

bool HOMMinigameJigsaw::IsPickable(HOMJigsawPiece* piece) {
    return piece != nullptr && !piece->placed && piece->item != nullptr && !IsItemAnimating(piece->item, 1) &&
           !IsItemAnimating(piece->item, 2);
}

HOMJigsawPiece* HOMMinigameJigsaw::FindPiece(const HOMItem* item) const {
    if (item == nullptr) {
        return nullptr;
    }
    for (const auto& piece : pieces) {
        if (piece->item == item) {
            return piece.get();
        }
    }
    return nullptr;
}

// An empty list gives true, which is why CheckDone tests for missing pieces itself. A piece
// without an item cannot hold the game up.
bool HOMMinigameJigsaw::AllPlaced() const {
    return std::all_of(pieces.begin(), pieces.end(), [](const std::unique_ptr<HOMJigsawPiece>& piece) {
        return piece->item == nullptr || piece->placed;
    });
}

bool HOMMinigameJigsaw::IsQueuedToMove(HOMItem* item) const {
    // A later pass of the solve has not started moving its pieces yet.
    return std::any_of(steps.begin(), steps.end(), [item](const std::unique_ptr<HOMMinigameStep>& step) {
        return step->IsMovingItem(item);
    });
}

// Finishes drops and solves that were flagged earlier, once the item neither animates nor waits in
// a queued step. Until then the flags stay set and are looked at again on the next tick.
void HOMMinigameJigsaw::ResolvePending() {
    bool changed = false;
    for (const auto& owned : pieces) {
        HOMJigsawPiece* piece = owned.get();
        HOMItem* item = piece->item;
        if (item == nullptr || (!piece->pendingPlaced && !piece->pendingReturned) ||
            IsItemAnimating(item, 3) || IsQueuedToMove(item)) {
            continue;
        }
        if (piece->pendingPlaced) {
            piece->pendingPlaced = false;
            OnCorrectItem(item, true);
            // The drop was accepted anywhere within the snap distance, so the piece is now put
            // exactly on its home.
            item->SetPos(piece->home, false);
            SetLayer(item, sortOnTop ? piece->baseLayer : highestLayer);
            ApplyPieceLook(piece);
            changed = true;
        }
        if (piece->pendingReturned) {
            piece->pendingReturned = false;
            OnWrongItem(item);
            if (enableDragReturn) {
                math::Vec2 target = dragStart;
                if (constrainDragReturn) {
                    // Kept where it fell, brought inside the layout's volumes when it lies outside them.
                    math::Vec2 delta(0.0f, 0.0f);
                    if (layout) {
                        layout->ClampToVolumes(item, -1, true, &delta);
                    }
                    target = item->GetPos(true) + delta;
                }
                if (!itemAnim || !itemAnim->SendItem(item, target.x, target.y, nullptr, kNoWaypoint)) {
                    item->SetPos(target, true);
                }
            }
            ClampItem(item);
            SetLayer(item, sortOnTop ? lowestLayer - 1 : piece->baseLayer - 1);
            ApplyPieceLook(piece);
            changed = true;
        }
    }
    if (changed) {
        SortRoom();
    }
}

// A click shorter than a frame can be over before the tick polls the button, so the press, its
// place and its frame are kept for the next tick.
void HOMMinigameJigsaw::PressLatch::OnClick(const input::MouseButton& button, const math::Vec2& pos) {
    if (button.id != input::Mouse::kLeft) {
        return;
    }
    seen = true;
    at = pos;
    frame = util::FrameTimer::Instance().GetTotalUpdates();
}

// Clears the latch as it reads it, so a press is used at most once. With the last tick at frame
// 100, a press at frame 101 counts and one at 102 does not.
bool HOMMinigameJigsaw::TakeQuickPress() {
    const bool seen = pressLatch.seen;
    pressLatch.seen = false;
    // Only a press made while the game was ticking counts: not the one that opened it, nor one on a message
    // box that stood over it.
    return seen && lastTickFrame >= 0 && pressLatch.frame - lastTickFrame <= 1;
}

// Pending pieces are settled before input is read, so one that has just landed is in its final
// state when the pointer is tested. The frame is recorded last because TakeQuickPress needs the
// previous tick's value.
void HOMMinigameJigsaw::Tick(float dt) {
    ResolvePending();
    const bool quickPress = TakeQuickPress();
    const input::Mouse& mouse = input::Mouse::Instance();
    if (IsEnding() && (quickPress || mouse.IsButtonDown(input::Mouse::kLeft))) {
        SkipEndDelay(false);
    }
    if (dragged != nullptr) {
        TickDrag();
    } else if (room != nullptr) {
        TickHover(quickPress);
    }
    lastTickFrame = util::FrameTimer::Instance().GetTotalUpdates();
    HOMMinigameBase::Tick(dt);
}

// Moves the held piece with the pointer and ends the drag when the button is up. A release without
// real movement turns the piece before dropping it, so the drop is judged by the new orientation.
void HOMMinigameJigsaw::TickDrag() {
    const input::Mouse& mouse = input::Mouse::Instance();
    const math::Vec2 pointer = mouse.GetPosition();
    HOMJigsawPiece* piece = dragged;
    HOMItem* item = piece->item;
    if (item == nullptr) {
        DropPiece(piece);
        return;
    }
    // Once set, moved stays set for the whole drag, so bringing a piece back to where it was
    // picked up is not taken for a click.
    if (!moved) {
        const math::Vec2 d = pointer - pressPosition;
        const float limit = kDragDeadZonePixels * screen::values.inverseWidth;
        moved = d.x * d.x + d.y * d.y > limit * limit;
    }
    // While an animation owns the position, the grab point is taken anew each tick; with the old
    // offset the piece would jump when the animation ends.
    if (IsItemAnimating(item, 3)) {
        pressPosition = pointer;
        grabOffset = pointer - item->GetPos(true);
    } else {
        item->SetPos(pointer - grabOffset, true);
        ClampItem(item);
    }
    if (!mouse.IsButtonDown(input::Mouse::kLeft)) {
        if (!moved) {
            RotatePiece(piece, &pointer, -1);
        }
        DropPiece(piece);
    } else if (moved) {
        ClampItem(item);
    }
}

// Marks the loose piece under the pointer as hovered and picks it up on a press. Only the item
// found on top is asked, so another item lying over a piece keeps it from being picked.
void HOMMinigameJigsaw::TickHover(bool pressedSinceTick) {
    const input::Mouse& mouse = input::Mouse::Instance();
    const bool held = mouse.IsButtonDown(input::Mouse::kLeft);
    // A press since the last tick is judged where it was pressed, let go or not: a pointer that moved on
    // within the frame may already have left the piece pressed.
    const bool quickClick = pressedSinceTick && !held;
    const math::Vec2 pointer = pressedSinceTick ? pressLatch.at : mouse.GetPosition();
    HOMItem* top = room->items.FindAt(pointer, 0, -1);
    HOMJigsawPiece* candidate = FindPiece(top);
    if (candidate != nullptr && (candidate->placed || !CanPick(candidate))) {
        candidate = nullptr;
    }
    // A piece lying under a panel is not the pointer's: a press on the skip button would pick it up and
    // lock the very button pressed.
    if (candidate != nullptr && ui::UIManager::Instance().IsPointOverUI(pointer)) {
        candidate = nullptr;
    }
    if (IsEnding()) {
        candidate = nullptr;
    }
    if (candidate != hovered) {
        Select(hovered, false);
        hovered = candidate;
        Select(hovered, true);
    }
    if (hovered == nullptr || !(held || pressedSinceTick)) {
        return;
    }
    dragged = hovered;
    HOMItem* item = dragged->item;
    pressPosition = pointer;
    grabOffset = pointer - item->GetPos(true);
    dragStart = item->GetPos(true);
    moved = false;
    // With sortOnTop the loose pieces already lie at lowestLayer - 1, so the held one needs one
    // layer more to be in front of them.
    SetLayer(item, sortOnTop ? lowestLayer - 2 : lowestLayer - 1);
    hovered = nullptr;
    SortRoom();
    // dragged has to be set by now, because RefreshUI locks the panel's buttons while a piece is
    // held.
    RefreshUI();
    OnPickupItem(item);
    if (quickClick) {
        // Already let go, without moving: the release a held click gets on the next tick.
        RotatePiece(dragged, &pointer, -1);
        DropPiece(dragged);
    }
}

void HOMMinigameJigsaw::ReleaseSelection() {
    Select(dragged, false);
    Select(hovered, false);
    dragged = nullptr;
    hovered = nullptr;
}

// Judges the piece and sets one pending flag; ResolvePending does the visible part later. placed
// is set at once, so the piece cannot be picked again while it settles. A hint ends through here
// as well, by way of OnAnimationDone.
void HOMMinigameJigsaw::DropPiece(HOMJigsawPiece* piece) {
    if (piece == nullptr) {
        return;
    }
    // A hint can end while the player holds another piece. That one is dropped first, since
    // ReleaseSelection below would otherwise let go of it without judging it. In the inner call
    // piece equals dragged, so this goes one level deep.
    if (dragged != nullptr && dragged != piece) {
        DropPiece(dragged);
    }
    if (IsCorrect(piece)) {
        piece->placed = true;
        if (piece->item != nullptr) {
            piece->item->SetActive(false);
        }
        piece->pendingPlaced = true;
    } else {
        piece->pendingReturned = true;
    }
    Select(piece, false);
    ReleaseSelection();
    moved = false;
    RefreshUI();
}

// A positive direction goes one orientation up, with a wrap at both ends: with 4 angles, a click
// passes -1 and turns 0 into 3, while +1 turns 3 into 0.
void HOMMinigameJigsaw::RotatePiece(HOMJigsawPiece* piece, const math::Vec2* pivot, int direction) {
    if (IsEnding() || rotateAngles < 2 || piece == nullptr || piece->item == nullptr) {
        return;
    }
    HOMItem* item = piece->item;
    const int old = piece->orientation;
    if (direction > 0) {
        piece->orientation = old >= rotateAngles - 1 ? 0 : old + 1;
    } else {
        piece->orientation = old <= 0 ? rotateAngles - 1 : old - 1;
    }
    const float px = pivot != nullptr ? pivot->x : 0.0f;
    const float py = pivot != nullptr ? pivot->y : 0.0f;
    if (itemAnim && itemAnim->RotateItem(item, AngleOf(old), AngleOf(piece->orientation), px, py,
                                         piece->placed ? 1 : 0, 0)) {
        return;
    }
    if (pivot != nullptr) {
        // Turns the item's centre about the pivot, so the clicked spot stays under the pointer.
        // With 4 angles and direction -1 the angle is +pi/2. Half the size then leads from the
        // turned centre back to the corner that SetPos takes.
        const float radians = -float(direction) * 2.0f * kPi / float(rotateAngles);
        const math::Vec2 centre = item->GetCenter(true);
        const math::Vec2 turned = *pivot + ui::RotateScreenVec(centre - *pivot, radians);
        item->SetPos(turned - item->size * 0.5f, true);
    }
    ApplyPieceLook(piece);
}

// Goes through its stages over several calls: all pieces placed leads to Complete, the end of
// whatever keeps the game busy leads to Win, and true can come only from the IsEnding branch, once
// the end delay has run out. A held piece holds up completion.
bool HOMMinigameJigsaw::CheckDone() {
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (dragged != nullptr) {
        return false;
    }
    if (!done) {
        // A game without pieces (bad content) is never won by itself; the skip still ends it.
        if (pieces.empty() || !AllPlaced()) {
            return false;
        }
        Complete();
    }
    if (IsBusy()) {
        return false;
    }
    Win(false);
    for (const auto& piece : pieces) {
        if (itemAnim && piece->item != nullptr) {
            itemAnim->OnItemRemoved(piece->item, piece->placed ? 1 : 0, 0);
        }
    }
    if (record != nullptr && record->ClickContinue && room != nullptr) {
        room->ShowMessage(room->GetClickToContinueText(), kClickContinueSeconds, 0);
    }
    return false;
}

void HOMMinigameJigsaw::RefreshUI() {
    if (panel == nullptr) {
        return;
    }
    if (panel->HasItemList()) {
        listEntries.clear();
        for (const auto& piece : pieces) {
            if (piece->item == nullptr || piece->item->data == nullptr) {
                continue;
            }
            HOMItemListEntry entry;
            entry.text = util::ToWide(piece->item->name);
            entry.name = piece->item->data->Name;
            entry.found = piece->placed;
            listEntries.push_back(std::move(entry));
        }
        panel->SetItemList(listEntries, int(listEntries.size()), false);
    } else {
        panel->OnRefresh();
    }
    panel->LockButtons(dragged != nullptr);
}

// Queues one piece's move home without marking it placed; for a hint that happens when
// OnAnimationDone drops it. The orientation has to be put right here first, or DropPiece would
// judge the piece wrong on arrival.
void HOMMinigameJigsaw::SolvePiece(HOMJigsawPiece* piece) {
    if (piece == nullptr || piece->item == nullptr) {
        return;
    }
    HOMItem* item = piece->item;
    if (rotateAngles > 1 && piece->orientation != piece->rightOrientation) {
        const float from = AngleOf(piece->orientation);
        piece->orientation = piece->rightOrientation;
        ApplyPieceLook(piece);
        if (itemAnim) {
            const math::Vec2 centre = item->GetCenter(true);
            itemAnim->RotateItem(item, from, AngleOf(piece->orientation), centre.x, centre.y,
                                 piece->placed ? 1 : 0, 0);
        }
    }
    item->SetActive(false);
    std::vector<std::unique_ptr<HOMAutoMove>> moves;
    auto move = std::make_unique<HOMAutoMove>();
    move->item = item;
    move->start = item->GetPos(true);
    move->target = HomeInRoom(piece);
    const math::Vec2 home = move->target;
    moves.push_back(std::move(move));
    // A loose piece lying over that home goes where this one lay: a placed piece is drawn under the loose
    // ones, and would otherwise be hidden there while the one over it could not be told apart from it.
    for (const auto& owned : pieces) {
        HOMItem* other = owned->item;
        if (owned.get() == piece || owned->placed || other == nullptr) {
            continue;
        }
        const math::Vec2 low = other->GetPos(true);
        // Width and height of the overlap between the loose piece and the solved one at its home;
        // zero or less on either axis means they do not meet.
        const float w = std::min(low.x + other->size.x, home.x + item->size.x) - std::max(low.x, home.x);
        const float h = std::min(low.y + other->size.y, home.y + item->size.y) - std::max(low.y, home.y);
        // An overlap below a quarter of the solved piece is ignored. For a 100 by 80 piece, 50 by
        // 30 gives 6000 against 8000 and the loose piece stays; 50 by 40 gives 8000 and it moves
        // aside.
        if (w <= 0.0f || h <= 0.0f || w * h * 4.0f < item->size.x * item->size.y) {
            continue;
        }
        auto aside = std::make_unique<HOMAutoMove>();
        aside->item = other;
        aside->start = low;
        aside->target = item->GetPos(true);
        moves.push_back(std::move(aside));
    }
    QueueAnimation(HOMAutoMoveStep::Create(this, std::move(moves)));
}

// Marks the loose pieces placed at once and sends them home in one common step. DropPiece is
// bypassed, so pendingPlaced is set here for ResolvePending to settle each piece after its move.
void HOMMinigameJigsaw::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    std::vector<std::unique_ptr<HOMAutoMove>> moves;
    for (const auto& owned : pieces) {
        HOMJigsawPiece* piece = owned.get();
        if (piece->item == nullptr || piece->placed) {
            continue;
        }
        if (rotateAngles > 1 && piece->orientation != piece->rightOrientation) {
            const float from = AngleOf(piece->orientation);
            piece->orientation = piece->rightOrientation;
            ApplyPieceLook(piece);
            if (itemAnim) {
                const math::Vec2 centre = piece->item->GetCenter(true);
                itemAnim->RotateItem(piece->item, from, 0.0f, centre.x, centre.y, 0, 0);
            }
        }
        piece->item->SetActive(false);
        piece->placed = true;
        piece->pendingPlaced = true;
        auto move = std::make_unique<HOMAutoMove>();
        move->item = piece->item;
        move->start = piece->item->GetPos(true);
        move->target = HomeInRoom(piece);
        moves.push_back(std::move(move));
    }
    if (!moves.empty()) {
        QueueAnimation(HOMAutoMoveStep::Create(this, std::move(moves)));
    }
    ReleaseSelection();
    SortRoom();
}

// Solves a random pickable piece, or answers 0 when there is none. IsPickable is virtual, so
// blocked pieces and those of other rounds are not offered. hintPiece tells OnAnimationDone what
// to drop.
int HOMMinigameJigsaw::Hint(int /*mode*/) {
    if (IsEnding() || dragged != nullptr) {
        return 0;
    }
    std::vector<HOMJigsawPiece*> candidates;
    for (const auto& piece : pieces) {
        if (piece->item != nullptr && IsPickable(piece.get())) {
            candidates.push_back(piece.get());
        }
    }
    if (candidates.empty()) {
        return 0;
    }
    hintPiece = candidates[size_t(util::Rand()) % candidates.size()];
    SolvePiece(hintPiece);
    if (room != nullptr) {
        room->HintItems({hintPiece->item});
    }
    return kHintGiven;
}

void HOMMinigameJigsaw::OnAnimationDone() {
    if (hintPiece != nullptr) {
        HOMJigsawPiece* piece = hintPiece;
        // Cleared before the drop, so a later animation end cannot drop the same piece again.
        hintPiece = nullptr;
        DropPiece(piece);
    }
}

void HOMMinigameJigsaw::OnClickOutside() {
    SkipEndDelayOrLeave();
}

void HOMMinigameJigsaw::OnCorrectItem(HOMItem* item, bool playSound) {
    HOMMinigameBase::OnCorrectItem(item, playSound);
    if (enableFX && item != nullptr) {
        PlayEffect("_oncorrect", item, item->GetPos(true));
    }
}

void HOMMinigameJigsaw::Stop() {
    ReleaseSelection();
    hintPiece = nullptr;
    pieces.clear();
    HOMMinigameBase::Stop();
}

// Ordered ------------------------------------------------------------------------------------------------

std::unique_ptr<HOMJigsawPiece> HOMMinigameOrderedJigsaw::CreatePiece() {
    return std::make_unique<HOMOrderedJigsawPiece>();
}

// A piece is free once Unblock has emptied its list, so the names in it must match item names,
// letter case aside.
bool HOMMinigameOrderedJigsaw::IsBlocked(const HOMJigsawPiece* piece) {
    const auto* ordered = dynamic_cast<const HOMOrderedJigsawPiece*>(piece);
    return ordered != nullptr && !ordered->blockedBy.empty();
}

// Both flags override the parameters. Set before building, alwaysReshuffle keeps the base from
// taking the room's own placement as the start.
int HOMMinigameOrderedJigsaw::BuildPieces() {
    alwaysReshuffle = true;
    enableDragReturn = true;
    return HOMMinigameJigsaw::BuildPieces();
}

void HOMMinigameOrderedJigsaw::SetCustomData(HOMJigsawPiece* piece, const std::string& name,
                                             const std::string& args) {
    HOMMinigameJigsaw::SetCustomData(piece, name, args);
    std::string key = name;
    std::string value = args;
    // With custom sprites the outer name is already the image suffix, so the key is looked for
    // inside the arguments: customArgs "BlockedBy[wing]" gives the key BlockedBy and the value
    // "wing".
    if (customCorrectSprite) {
        util::SplitEnclosed(piece->customArgs, key, value, '[', ']');
    }
    auto* ordered = dynamic_cast<HOMOrderedJigsawPiece*>(piece);
    if (ordered != nullptr && key == "BlockedBy") {
        ordered->blockedBy = util::Split(value, ":,|", true);
    }
}

bool HOMMinigameOrderedJigsaw::IsPickable(HOMJigsawPiece* piece) {
    return HOMMinigameJigsaw::IsPickable(piece) && !IsBlocked(piece);
}

bool HOMMinigameOrderedJigsaw::IsCorrect(HOMJigsawPiece* piece) {
    return HOMMinigameJigsaw::IsCorrect(piece) && !IsBlocked(piece);
}

// Takes the name off the lists of loose pieces. A second call for the same item changes nothing,
// which matters because Solve unblocks early and OnCorrectItem does it again when the piece
// settles.
void HOMMinigameOrderedJigsaw::Unblock(const std::string& itemName) {
    for (const auto& piece : pieces) {
        auto* ordered = dynamic_cast<HOMOrderedJigsawPiece*>(piece.get());
        if (ordered == nullptr || ordered->placed) {
            continue;
        }
        auto& list = ordered->blockedBy;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::string& name) {
                                      return util::ToLower(name) == util::ToLower(itemName);
                                  }),
                   list.end());
    }
}

// Solves in passes, each a queued step of its own. If wing blocks tail and tail blocks rudder, the
// first pass moves wing, the second tail and the third rudder, so the pieces go home in an allowed
// order.
void HOMMinigameOrderedJigsaw::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    // Each pass marks its pieces placed, so IsPickable refuses them next time and the loop ends.
    // Pieces that block each other in a circle enter no pass and stay loose.
    for (;;) {
        std::vector<HOMJigsawPiece*> pass;
        for (const auto& piece : pieces) {
            if (piece->item != nullptr && IsPickable(piece.get())) {
                pass.push_back(piece.get());
            }
        }
        if (pass.empty()) {
            break;
        }
        std::vector<std::unique_ptr<HOMAutoMove>> moves;
        for (HOMJigsawPiece* piece : pass) {
            if (rotateAngles > 1 && piece->orientation != piece->rightOrientation) {
                const float from = AngleOf(piece->orientation);
                piece->orientation = piece->rightOrientation;
                ApplyPieceLook(piece);
                if (itemAnim) {
                    const math::Vec2 centre = piece->item->GetCenter(true);
                    itemAnim->RotateItem(piece->item, from, 0.0f, centre.x, centre.y, 0, 0);
                }
            }
            piece->item->SetActive(false);
            piece->placed = true;
            piece->pendingPlaced = true;
            auto move = std::make_unique<HOMAutoMove>();
            move->item = piece->item;
            move->start = piece->item->GetPos(true);
            move->target = HomeInRoom(piece);
            moves.push_back(std::move(move));
        }
        QueueAnimation(HOMAutoMoveStep::Create(this, std::move(moves)));
        for (HOMJigsawPiece* piece : pass) {
            Unblock(piece->item->name);
        }
    }
    ReleaseSelection();
    SortRoom();
}

void HOMMinigameOrderedJigsaw::OnCorrectItem(HOMItem* item, bool playSound) {
    if (item != nullptr) {
        Unblock(item->name);
    }
    HOMMinigameJigsaw::OnCorrectItem(item, playSound);
}

// The message is for a piece that lies home and is turned right but was refused by a derived test,
// because of a blocker or, in the round game, a different round.
void HOMMinigameOrderedJigsaw::OnWrongItem(HOMItem* item) {
    HOMJigsawPiece* piece = FindPiece(item);
    if (piece != nullptr && piece->orientation == piece->rightOrientation && IsNearHome(piece) &&
        panel != nullptr) {
        panel->ShowMessage("wrong_order", std::string());
    }
    HOMMinigameJigsaw::OnWrongItem(item);
}

// Multi-round --------------------------------------------------------------------------------------------

std::unique_ptr<HOMJigsawPiece> HOMMinigameMultiRoundJigsaw::CreatePiece() {
    return std::make_unique<HOMMultiRoundJigsawPiece>();
}

int HOMMinigameMultiRoundJigsaw::RoundOf(const HOMJigsawPiece* piece) {
    const auto* multi = dynamic_cast<const HOMMultiRoundJigsawPiece*>(piece);
    return multi != nullptr ? multi->round : 1;
}

// The build refills this list through IsBackgroundItem; without the clear, a second build would
// record each background twice.
int HOMMinigameMultiRoundJigsaw::BuildPieces() {
    backgroundItems.clear();
    return HOMMinigameOrderedJigsaw::BuildPieces();
}

// The row's text is split again, because one name and argument pair cannot carry several parts.
// For "Round[2]|BlockedBy[wing]" the round becomes 2 and the other part goes to the ordered game.
// Each part passed on replaces customName, so the last one stays.
void HOMMinigameMultiRoundJigsaw::SetCustomData(HOMJigsawPiece* piece, const std::string& /*name*/,
                                                const std::string& /*args*/) {
    if (piece->entry == nullptr) {
        return;
    }
    for (const KeyValue& part : SplitParts(piece->entry->CustomData)) {
        if (part.key == "Round") {
            if (auto* multi = dynamic_cast<HOMMultiRoundJigsawPiece*>(piece)) {
                multi->round = RoundValue(part.value);
            }
        } else {
            HOMMinigameOrderedJigsaw::SetCustomData(piece, part.key, part.value);
        }
    }
}

// More than a question: an item with a "Bg" part is also recorded with its round and shown or
// hidden. BuildPieces then passes it over, so it does not become a piece to drag.
bool HOMMinigameMultiRoundJigsaw::IsBackgroundItem(HOMItem* item, const ItemListRow& entry) {
    const std::vector<KeyValue> parts = SplitParts(entry.CustomData);
    const bool background =
        std::any_of(parts.begin(), parts.end(), [](const KeyValue& part) { return part.key == "Bg"; });
    if (!background) {
        return false;
    }
    BackgroundItem bg;
    bg.item = item;
    for (const KeyValue& part : parts) {
        if (part.key == "Round") {
            bg.round = RoundValue(part.value);
        }
    }
    backgroundItems.push_back(bg);
    item->SetVisible(bg.round == 1);
    return true;
}

bool HOMMinigameMultiRoundJigsaw::IsPickable(HOMJigsawPiece* piece) {
    return HOMMinigameOrderedJigsaw::IsPickable(piece) && RoundOf(piece) == currentRound;
}

bool HOMMinigameMultiRoundJigsaw::IsCorrect(HOMJigsawPiece* piece) {
    return HOMMinigameOrderedJigsaw::IsCorrect(piece) && RoundOf(piece) == currentRound;
}

// Asks for completion at once, without moving pieces or going through the remaining rounds.
void HOMMinigameMultiRoundJigsaw::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    Complete();
}

// The round ends when none of its pieces is loose. The AllPlaced test keeps the game from
// advancing after the last round, where CheckDone takes over.
void HOMMinigameMultiRoundJigsaw::OnCorrectItem(HOMItem* item, bool playSound) {
    HOMMinigameOrderedJigsaw::OnCorrectItem(item, playSound);
    bool roundDone = true;
    for (const auto& piece : pieces) {
        if (piece->item != nullptr && RoundOf(piece.get()) == currentRound && !piece->placed) {
            roundDone = false;
        }
    }
    if (roundDone && !AllPlaced()) {
        NextRound();
    }
}

// Goes up by exactly one, so the round numbers in the content have to run on without gaps: a round
// without pieces has nothing to place, and so nothing that would lead to the next one.
void HOMMinigameMultiRoundJigsaw::NextRound() {
    currentRound += 1;
    for (const BackgroundItem& bg : backgroundItems) {
        if (bg.item == nullptr) {
            continue;
        }
        // Actions run only on a background whose visibility has to change, so one that stays right
        // is not shown or hidden again.
        const bool shown = bg.item->IsVisible();
        if (shown && bg.round != currentRound) {
            bg.item->RunActions("HIDE_ITEM");
        } else if (!shown && bg.round == currentRound) {
            bg.item->RunActions("SHOW_ITEM");
        }
    }
}

} // namespace hom
