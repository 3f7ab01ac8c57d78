/*
 * Runs puzzles in which pieces trade places and may also be turned. A piece's index in the list is
 * its home and its slot is the place it holds, so the puzzle is solved when the two agree for each
 * piece and no turn is left. Load builds or restores the pieces, Start shuffles them the first
 * time and Stop drops them. Clicks, drags, hints and the solver change slots through SwapEntries,
 * and a piece that lands right is marked pending so that Tick can announce it when its animation
 * ends. CheckDone watches for the solved state and leads into the ending.
 */
#include "hom/minigame/hom_minigame_swapbase.h"

#include <algorithm>
#include <cmath>

#include "cutscene/tutorial.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_item_manipulator.h"

namespace hom {

namespace {

// Half a drag threshold of 0.00125 on either side of the press.
constexpr float kDragThreshold = 0.0025f;
constexpr float kHintClickInterval = 0.001f;
constexpr int kNoWaypoint = -1;

math::Vec2 Pointer() {
    return input::Mouse::Instance().GetPosition();
}

// Ignores a null piece, so callers can pass the selection and the hover unchecked.
void Highlight(HOMSwapPiece* piece, bool on, bool notify) {
    if (piece != nullptr && piece->item != nullptr) {
        piece->item->SetSelected(on, notify, false);
    }
}

} // namespace

HOMMinigameSwapBase::HOMMinigameSwapBase(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = kKindCode;
}

HOMMinigameSwapBase::~HOMMinigameSwapBase() = default;

// A missing parameter reads as -1, which leaves its switch off. EnableRotate is the number of
// steps in a full turn, except that 1 stands for 4: 2 gives half turns, 6 gives turns of 60
// degrees. Load uses these values straight after the base class has loaded, so they must be set by
// then.
void HOMMinigameSwapBase::ReadParams() {
    rotateSteps = int(GetParam("EnableRotate", -1.0f));
    if (rotateSteps == 1) {
        rotateSteps = 4;
    }
    darkenIncorrect = GetParam("DarkenIncorrect", -1.0f) > 0.0f;
    lockCorrect = GetParam("LockCorrect", -1.0f) > 0.0f;
    alignment = int(GetParam("Alignment", -1.0f));
    useLayoutRotate = GetParam("UseLayoutRotate", -1.0f) > 0.0f;
    disableToggle = GetParam("DisableToggle", -1.0f) > 0.0f;
    enableFX = GetParam("EnableFX", -1.0f) > 0.0f;
    sameGroupSwap = GetParam("SameGroupSwap", -1.0f) > 0.0f;
    dragItems = GetParam("DragItems", -1.0f) > 0.0f;
}

void HOMMinigameSwapBase::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    itemList = nullptr;
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
    }
    if (itemList == nullptr) {
        ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                          << data->Name << " !!!";
    }
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    // The null test keeps a second Load from adding another rotate button to the room.
    if (rotateSteps >= 1 && hooks != nullptr && hooks->UseRotatorItem() && room != nullptr &&
        rotator == nullptr) {
        rotator = new HOMItemManipulator(room);
        rotator->Init(kRotatorName, "", 0, 0, 0, 0, 0, "");
        room->items.Add(rotator);
    }
    // The layout has to be there before BuildPieces, because AddSwapItem matches each new piece
    // with a waypoint.
    if (useLayoutRotate && !data->Layout.empty()) {
        LoadLayout(data->Layout);
    }
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
        if (itemAnim) {
            itemAnim->SetEffectsEnabled(enableFX);
        }
    }
    PrepareEndDelay(false);
    // A restored game already has its arrangement: building pieces would replace it with one at
    // home, and clearing firstStart keeps Start from shuffling it.
    if (LoadState(*data)) {
        firstStart = false;
        return;
    }
    if (itemList != nullptr) {
        BuildPieces();
    }
}

void HOMMinigameSwapBase::Start() {
    PrepareEndDelay(false);
    if (firstStart) {
        Shuffle();
        // A later Start (back from a child game) keeps the player's arrangement; Restart sets it again.
        firstStart = false;
    }
    HOMMinigameBase::Start();
}

void HOMMinigameSwapBase::Stop() {
    // selection, hover and lastDeselected point into the list, so they are let go before the
    // pieces are destroyed.
    ClearSelection();
    lastDeselected = nullptr;
    pieces.clear();
    if (rotator != nullptr) {
        // The room's list owns it; one it never held is ours to delete.
        if (room == nullptr || !room->items.Remove(rotator, true)) {
            delete rotator;
        }
        rotator = nullptr;
    }
    HOMMinigameBase::Stop();
}

// The result is the piece's home place. It is -1 for a piece that is not in the list, which the
// tests below treat as not in place.
int HOMMinigameSwapBase::IndexOfItem(const HOMSwapPiece* piece) const {
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].get() == piece) {
            return int(i);
        }
    }
    return -1;
}

HOMSwapPiece* HOMMinigameSwapBase::FindPiece(const HOMItem* item) const {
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

// A negative index means the piece's own home. Another piece's index may be given as well, which
// asks whether this piece stands in that one's home; SolveStep uses it that way. With rotated
// false the turn is left out of the answer.
bool HOMMinigameSwapBase::IsInPlace(HOMSwapPiece* piece, int index, bool rotated) {
    if (index < 0) {
        index = IndexOfItem(piece);
    }
    if (piece == nullptr || index < 0) {
        return false;
    }
    return index == piece->slot && !(rotateSteps > 1 && rotated);
}

// Stricter than IsInPlace, as the turn counts too: with four steps, piece 3 in slot 3 at rotation
// 1 is in place but not correct until three more steps bring it to 0.
bool HOMMinigameSwapBase::IsCorrect(HOMSwapPiece* piece, int index) {
    if (index < 0) {
        index = IndexOfItem(piece);
    }
    if (piece == nullptr || index < 0) {
        return false;
    }
    return index == piece->slot && !(rotateSteps > 1 && piece->rotation != 0);
}

bool HOMMinigameSwapBase::ClickRotatesPieces() const {
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    return hooks == nullptr || hooks->ClickRotatesPieces();
}

// Converts steps to degrees: rotation 3 of 4 gives 270. Fewer than two steps means no turning, and
// the test also keeps the division away from zero.
float HOMMinigameSwapBase::AngleOf(const HOMSwapPiece* piece) const {
    return rotateSteps >= 2 ? float(piece->rotation) * 360.0f / float(rotateSteps) : 0.0f;
}

// Leaves both pointers set, which ExchangeNow depends on while a drag is being dropped.
void HOMMinigameSwapBase::ClearHighlights() {
    Highlight(selection, false, false);
    Highlight(hover, false, false);
}

void HOMMinigameSwapBase::ClearSelection() {
    ClearHighlights();
    selection = nullptr;
    hover = nullptr;
}

void HOMMinigameSwapBase::AddSwapItem(const std::string& name, const void* slotData) {
    if (room == nullptr) {
        return;
    }
    std::unique_ptr<HOMSwapPiece> piece(NewEntry());
    piece->item = room->items.FindByName(name);
    // A skipped name leaves no gap: if the second of three items is missing, the third becomes
    // piece 1. Homes therefore follow the pieces actually built, not the list rows.
    if (piece->item == nullptr) {
        ELOG(MSG_WARNING) << "Warning: Item " << name << " does not exist in room!";
        return;
    }
    piece->item->SetActive(true);
    // A new piece starts home: the room keeps where an earlier opening left the item, an arrangement the
    // pieces built here know nothing of, and the shuffle that follows moves it from home.
    piece->item->SetPos(piece->item->initialPosition, true);
    piece->slotData = slotData;
    piece->rotation = 0;
    // The size before the push is the index the piece is about to get, so it starts in its own
    // home.
    piece->slot = int(pieces.size());
    piece->pendingCorrect = false;
    piece->waypoint = nullptr;
    piece->baseRotation = 0.0f;
    if (useLayoutRotate && layout) {
        std::vector<HOMLayoutWaypoint*> waypoints;
        layout->GetWaypoints(waypoints, -1);
        // The item was put back at its initial position above, so the waypoint under it is the one
        // of its home. The first hit wins.
        for (HOMLayoutWaypoint* waypoint : waypoints) {
            if (piece->item->HitTest(waypoint->Pos)) {
                piece->waypoint = waypoint;
                piece->baseRotation = waypoint->Rot;
                break;
            }
        }
    }
    pieces.push_back(std::move(piece));
}

// Walks the list and swaps each piece that is still home with a random permitted partner. Such a
// swap sends the home piece to a foreign slot and the partner to this piece's home, so neither
// ends at home and no later swap undoes it. From slots 0, 1, 2, piece 0 may trade with piece 2 to
// give 2, 1, 0, then piece 1 with piece 0 to give 1, 2, 0. A piece without a permitted partner
// stays where it is.
void HOMMinigameSwapBase::Shuffle() {
    if (pieces.empty()) {
        return;
    }
    // Makes SwapEntries place the items at once instead of animating each exchange.
    shuffling = true;
    std::vector<HOMSwapPiece*> candidates;
    for (size_t i = 0; i < pieces.size(); ++i) {
        HOMSwapPiece* home = pieces[i].get();
        if (home->item == nullptr || home->slot != int(i)) {
            continue;
        }
        candidates.clear();
        for (const auto& other : pieces) {
            if (other->item != nullptr && other->slot != int(i) && CanSwap(home, other.get())) {
                candidates.push_back(other.get());
            }
        }
        if (candidates.empty()) {
            continue;
        }
        HOMSwapPiece* chosen = candidates.size() == 1 ? candidates.front()
                                                      : candidates[size_t(util::Rand()) % candidates.size()];
        SwapEntries(home, chosen);
    }
    shuffling = false;
    // Looks and correctness depend on the final slots, so they are set in a second pass after all
    // the swaps. The random turn may come out as 0.
    for (size_t i = 0; i < pieces.size(); ++i) {
        HOMSwapPiece* piece = pieces[i].get();
        if (piece->item == nullptr) {
            continue;
        }
        if (rotateSteps > 1) {
            piece->rotation = util::Rand() % rotateSteps;
        }
        ApplyRotation(piece);
        if (itemAnim) {
            itemAnim->OnItemPlaced(piece->item, IsCorrect(piece, int(i)) ? 1 : 0, 0);
        }
    }
}

void HOMMinigameSwapBase::ApplyRotation(HOMSwapPiece* piece) {
    if (piece == nullptr || piece->item == nullptr) {
        return;
    }
    // The waypoint stays that of the piece's home, while baseRotation is exchanged along with the
    // places. At home the two cancel out and just the player's turn remains.
    if (rotateSteps > 1 || useLayoutRotate) {
        float angle = AngleOf(piece);
        if (useLayoutRotate && piece->waypoint != nullptr) {
            angle += piece->waypoint->Rot - piece->baseRotation;
        }
        piece->item->rotation = angle;
        piece->item->StoreRecord();
    }
    if (darkenIncorrect) {
        if (HOMSysOpt* hooks = HOMSysOpt::Instance()) {
            hooks->SetItemDarkened(piece->item, !IsCorrect(piece, -1));
        }
    }
}

// Exchanges what belongs to the places: slot and slot data in every case, then depth, base
// rotation and position for kinds that move their items. Callers run ApplyRotation or set
// pendingCorrect afterwards, as the angle and darkening are not updated here.
void HOMMinigameSwapBase::SwapEntries(HOMSwapPiece* a, HOMSwapPiece* b) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    std::swap(a->slot, b->slot);
    std::swap(a->slotData, b->slotData);
    if (!SwapMovesItems() || a->item == nullptr || b->item == nullptr) {
        return;
    }
    std::swap(a->item->depth, b->item->depth);
    // With alignment 1, position plus height is kept for each place instead of the position alone.
    // If a is 50 high and b is 30 high at y 100, a goes to y 80, and both 80 + 50 and 100 + 30
    // make 130.
    const math::Vec2 offset =
        alignment == 1 ? math::Vec2(0.0f, a->item->size.y - b->item->size.y) : math::Vec2(0.0f, 0.0f);
    std::swap(a->baseRotation, b->baseRotation);
    // Both targets are worked out before either item moves, since each depends on where the other
    // one stands now.
    math::Vec2 targetA = b->item->GetPos(true) - offset;
    math::Vec2 targetB = a->item->GetPos(true) + offset;
    // The dragged item hangs under the pointer: its own position is where the drag started.
    const bool dragged = dragItems && dragMoved;
    if (dragged) {
        // Whichever of the two is being dragged, the other must get the place the drag began from.
        if (a == selection) {
            targetB = dragStart + offset;
        } else {
            targetA = dragStart - offset;
        }
    }
    bool placedA = false;
    bool placedB = false;
    // Each item that the animation did not take over is placed directly below, so the swap also
    // completes without any animation.
    if (!shuffling && itemAnim) {
        if (dragged) {
            placedA = itemAnim->SendItem(a->item, targetA.x, targetA.y, nullptr, kNoWaypoint);
            placedB = itemAnim->SendItem(b->item, targetB.x, targetB.y, nullptr, kNoWaypoint);
        } else {
            placedA = placedB = itemAnim->SwapItems(a->item, b->item, IsCorrect(a, -1) ? 1 : 0,
                                                    IsCorrect(b, -1) ? 1 : 0, targetA, targetB, 0, 0);
        }
    }
    if (!placedA) {
        a->item->SetPos(targetA, true);
    }
    if (!placedB) {
        b->item->SetPos(targetB, true);
    }
    if (room != nullptr) {
        room->SortItems(false);
    }
}

// Turns the piece one step on, wrapping from the last step to 0: with four steps, 3 becomes 0. A
// correct piece stays as it is when correct pieces are locked.
void HOMMinigameSwapBase::RotateEntry(HOMSwapPiece* piece) {
    if (piece == nullptr || piece->item == nullptr || rotateSteps < 2) {
        return;
    }
    if (lockCorrect && IsCorrect(piece, -1)) {
        return;
    }
    const int old = piece->rotation;
    piece->rotation = (old + 1) % rotateSteps;
    ApplyRotation(piece);
    if (itemAnim) {
        const math::Vec2 centre = piece->item->GetCenter(true);
        itemAnim->RotateItem(piece->item, float(old) * 360.0f / float(rotateSteps),
                             float(piece->rotation) * 360.0f / float(rotateSteps), centre.x, centre.y,
                             IsCorrect(piece, -1) ? 1 : 0, 0);
    }
    // The announcement waits for Tick, so the turn can finish first. A piece that has become
    // correct is also released from selection and hover.
    if (IsCorrect(piece, -1)) {
        piece->pendingCorrect = true;
        if (piece == selection || piece == hover) {
            ClearSelection();
        }
    }
}

// Shared by the click, drop and hint paths. It clears the highlights but not the selection
// pointer, because SwapEntries compares that with a to find the dragged piece; callers reset the
// pointers afterwards.
void HOMMinigameSwapBase::ExchangeNow(HOMSwapPiece* a, HOMSwapPiece* b, bool effectAtBFirst) {
    ClearHighlights();
    SwapEntries(a, b);
    // Angle, darkening and picture depend on the new slots, so this has to follow the exchange.
    ApplyRotation(a);
    ApplyRotation(b);
    HOMSwapPiece* first = effectAtBFirst ? b : a;
    HOMSwapPiece* second = effectAtBFirst ? a : b;
    for (HOMSwapPiece* piece : {first, second}) {
        if (IsCorrect(piece, -1)) {
            piece->pendingCorrect = true;
        }
    }
    for (HOMSwapPiece* piece : {first, second}) {
        if (piece->item != nullptr) {
            PlayEffect("_onswapstart", piece->item, piece->item->GetPos(true));
        }
    }
}

void HOMMinigameSwapBase::Deselect() {
    Highlight(selection, false, false);
    // Remembered so that Tick does not light the piece up again as a hover while the pointer still
    // rests on it.
    lastDeselected = selection;
    Highlight(hover, false, false);
    selection = nullptr;
    hover = nullptr;
    RefreshUI();
}

// The first click selects a piece. A second click on the same piece turns or releases it, and one
// on another piece swaps the two or moves the selection there.
int HOMMinigameSwapBase::ClickItem(HOMMinigameItem& handle) {
    HOMItem* item = handle.item;
    if (done || locked || HOMCursorManager::Instance().IsLocked(HOMCursorManager::kLockSceneClick)) {
        return kNotUsed;
    }
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    if (IsItemAnimating(item, 0)) {
        return kRetry;
    }
    // Dragging is driven from Tick by the mouse button, so clicks do nothing in that mode.
    if (dragItems) {
        return kNotUsed;
    }
    if (item == nullptr) {
        return kNotUsed;
    }
    if (rotator != nullptr && item == rotator) {
        return kRetry;
    }
    if (selection != nullptr && item == selection->item) {
        // The left button turns a piece when there is no rotate button and the game is set to turn
        // on clicks; AltClickItem covers the opposite setting.
        if (rotateSteps > 1 && rotator == nullptr && ClickRotatesPieces()) {
            RotateEntry(selection);
            return kUsed;
        }
        if (disableToggle) {
            return kRetry;
        }
        Deselect();
        return kUsed;
    }
    HOMSwapPiece* piece = FindPiece(item);
    if (piece == nullptr) {
        return kNotUsed;
    }
    if ((lockCorrect && IsCorrect(piece, -1)) || !IsSelectable(piece)) {
        return kRetry;
    }
    if (selection != nullptr) {
        if (CanSwap(selection, piece)) {
            ExchangeNow(selection, piece, true);
            selection = nullptr;
            hover = nullptr;
            RefreshUI();
            return kUsed;
        }
        // The two may not trade, so the clicked piece becomes the selection. If it was the hovered
        // one, it keeps the highlight it already has.
        Highlight(selection, false, false);
        selection = piece;
        if (hover != nullptr && hover != piece) {
            Highlight(hover, false, false);
        }
        hover = nullptr;
        RefreshUI();
        return kUsed;
    }
    selection = piece;
    Highlight(piece, true, true);
    if (hover != nullptr && hover != piece) {
        Highlight(hover, false, false);
    }
    hover = nullptr;
    RefreshUI();
    return kUsed;
}

// Turns a piece if neither the left button nor a rotate button does so; otherwise it just releases
// the selected piece.
int HOMMinigameSwapBase::AltClickItem(HOMMinigameItem& handle) {
    HOMItem* item = handle.item;
    if (IsEnding() || done || locked ||
        HOMCursorManager::Instance().IsLocked(HOMCursorManager::kLockSceneClick)) {
        return kNotUsed;
    }
    if (IsItemAnimating(item, 0)) {
        return kRetry;
    }
    if (disableToggle && (rotator != nullptr || ClickRotatesPieces())) {
        return kRetry;
    }
    HOMSwapPiece* piece = FindPiece(item);
    if (piece == nullptr || (lockCorrect && IsCorrect(piece, -1)) || !IsSelectable(piece)) {
        return kNotUsed;
    }
    if (rotator == nullptr && !ClickRotatesPieces()) {
        RotateEntry(piece);
        return kUsed;
    }
    if (piece == selection) {
        Deselect();
        return kUsed;
    }
    return kNotUsed;
}

// The order matters: solver moves come first, then pieces that have landed, then the hover, and
// the drag after that because it picks up the piece found as hover in this same call.
void HOMMinigameSwapBase::Tick(float dt) {
    if (solving) {
        SolveStep();
    }
    // One sound however many pieces land together.
    bool sound = true;
    for (size_t i = 0; i < pieces.size(); ++i) {
        HOMSwapPiece* piece = pieces[i].get();
        // A pending piece waits here until its item stops moving. ApplyRotation then brings its
        // look up to date before the announcement.
        if (!piece->pendingCorrect || piece->item == nullptr || IsItemAnimating(piece->item, 3)) {
            continue;
        }
        piece->pendingCorrect = false;
        ApplyRotation(piece);
        OnCorrectItem(piece->item, sound);
        sound = false;
    }
    const input::Mouse& mouse = input::Mouse::Instance();
    const math::Vec2 pointer = mouse.GetPosition();
    if (!IsEnding() && !solving) {
        // The first piece in list order under the pointer wins. The selection and locked correct
        // pieces are passed over, so neither can become the hover or be picked up.
        HOMSwapPiece* candidate = nullptr;
        for (const auto& owned : pieces) {
            HOMSwapPiece* piece = owned.get();
            if (piece->item == nullptr || piece == selection || (lockCorrect && IsCorrect(piece, -1)) ||
                !IsSelectable(piece)) {
                continue;
            }
            if (piece->item->HitTest(pointer)) {
                candidate = piece;
                break;
            }
        }
        if (candidate != hover) {
            if (hover != nullptr && hover != selection) {
                Highlight(hover, false, false);
            }
            hover = candidate;
            if (hover != nullptr && hover != lastDeselected) {
                Highlight(hover, true, false);
            }
        }
        // Once the pointer has left the released piece, it may light up again on the next visit.
        if (lastDeselected != nullptr && lastDeselected != hover) {
            lastDeselected = nullptr;
        }
    }
    if (dragItems && selection != nullptr && selection->item != nullptr) {
        // Kept in a local because RotateEntry below can clear the selection before the piece is
        // dropped.
        HOMSwapPiece* dragged = selection;
        HOMItem* item = dragged->item;
        const math::Vec2 moved = pointer - pressPoint;
        // Stays set for the rest of the drag, so bringing the piece back to its start does not
        // turn the release into a click.
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) > kDragThreshold) {
            dragMoved = true;
        }
        // While the item is still animated the grab point is taken afresh, so that it does not
        // jump to the pointer when the animation ends.
        if (IsItemAnimating(item, 0)) {
            pressPoint = pointer;
            grabOffset = pointer - item->GetPos(true);
        } else {
            item->SetPos(pointer - grabOffset, true);
            ClampItem(item);
        }
        if (!mouse.IsButtonDown(input::Mouse::kLeft)) {
            // A release without real movement counts as a click and turns the piece.
            if (!dragMoved && rotateSteps > 1 && rotator == nullptr && ClickRotatesPieces()) {
                RotateEntry(dragged);
            }
            DropPiece(dragged);
            hover = nullptr;
            selection = nullptr;
        } else if (dragMoved) {
            ClampItem(item);
        }
    } else if (dragItems && selection == nullptr && mouse.IsButtonDown(input::Mouse::kLeft) &&
               hover != nullptr && hover->item != nullptr && IsSelectable(hover)) {
        selection = hover;
        HOMItem* item = selection->item;
        pressPoint = pointer;
        grabOffset = pointer - item->GetPos(true);
        dragMoved = false;
        // The start position and depth are saved before the drag changes them. Depth 0 lasts for
        // the drag; DropPiece restores the old one.
        dragStart = item->GetPos(true);
        savedDepth = item->depth;
        item->depth = 0;
        hover = nullptr;
        if (room != nullptr) {
            room->SortItems(false);
        }
        RefreshUI();
        OnPickupItem(item);
    }
    UpdateRotator();
    HOMMinigameBase::Tick(dt);
}

// Shows the rotate button while a piece is selected and hides it otherwise. It is attached again
// just when the selected item changes.
void HOMMinigameSwapBase::UpdateRotator() {
    if (rotator == nullptr) {
        return;
    }
    if (selection != nullptr && selection->item != nullptr) {
        if (rotator->removed) {
            rotator->removed = false;
            rotator->ApplyState();
        }
        if (rotator->GetTarget() != selection->item) {
            rotator->Attach(selection->item, &OnRotatorEvent, this);
            rotator->Update(0.0f);
        }
    } else if (!rotator->removed) {
        rotator->removed = true;
        rotator->ApplyState();
    }
}

void HOMMinigameSwapBase::OnRotatorEvent(HOMItemManipulator* manipulator, int event, void* user) {
    auto* game = static_cast<HOMMinigameSwapBase*>(user);
    if (game == nullptr || manipulator == nullptr || event != HOMItemManipulator::kClicked) {
        return;
    }
    HOMSwapPiece* piece = game->selection != nullptr ? game->selection : game->hover;
    // The button may still be attached to an earlier item, as it is moved once per Tick; a click
    // meant for that one is ignored.
    if (piece != nullptr && piece->item == manipulator->GetTarget()) {
        game->RotateEntry(piece);
    }
}

void HOMMinigameSwapBase::DropPiece(HOMSwapPiece* piece) {
    if (piece == nullptr || piece->item == nullptr) {
        dragMoved = false;
        return;
    }
    // Must come before the exchange, since SwapEntries swaps depths and would otherwise pass the
    // drag's 0 on to the other piece.
    piece->item->depth = savedDepth;
    const math::Vec2 pointer = Pointer();
    HOMSwapPiece* target = nullptr;
    for (const auto& owned : pieces) {
        HOMSwapPiece* other = owned.get();
        // The dragged piece itself lies under the pointer and would be found as its own target.
        if (other == piece || other->item == nullptr || (lockCorrect && IsCorrect(other, -1)) ||
            !IsSelectable(other)) {
            continue;
        }
        if (other->item->HitTest(pointer)) {
            target = other;
            break;
        }
    }
    // Without a target that may swap, the piece goes back to where the drag began.
    if (target != nullptr && CanSwap(piece, target)) {
        ExchangeNow(piece, target, true);
    } else {
        const bool moving =
            itemAnim && itemAnim->SendItem(piece->item, dragStart.x, dragStart.y, nullptr, kNoWaypoint);
        if (!moving) {
            piece->item->SetPos(dragStart, true);
        }
        // Its depth is back: put it back among the others.
        if (room != nullptr) {
            room->SortItems(false);
        }
    }
    // Reset last, because SwapEntries reads it to tell a drop from a click swap.
    dragMoved = false;
}

// Goes through the stages over several calls: check the pieces, call Complete, wait until nothing
// is busy, then win. The winning call still returns false; during the ending the answer comes from
// the end delay.
bool HOMMinigameSwapBase::CheckDone() {
    if (record == nullptr) {
        return true;
    }
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (!done) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i]->item != nullptr && !IsCorrect(pieces[i].get(), int(i))) {
                return false;
            }
        }
        Complete();
        if (!done) {
            return false;
        }
    }
    if (IsBusy()) {
        return false;
    }
    Win(false);
    ClearSelection();
    if (itemAnim) {
        for (const auto& piece : pieces) {
            if (piece->item != nullptr) {
                itemAnim->OnItemRemoved(piece->item, 1, 0);
            }
        }
    }
    // Comes after Win, so that a kind can change its final pictures here.
    OnSolved();
    if (record->ClickContinue && room != nullptr) {
        room->ShowMessage(room->GetClickToContinueText(), 4.0f, 0);
    }
    return false;
}

void HOMMinigameSwapBase::RefreshUI() {
    if (panel == nullptr) {
        return;
    }
    if (!panel->HasItemList()) {
        panel->OnRefresh();
        return;
    }
    // The list grows but does not shrink, and count tells the panel how many entries at its front
    // are valid. Pieces without item data are left out, so an entry's index need not match a
    // piece's.
    if (listEntries.size() < pieces.size()) {
        listEntries.resize(pieces.size());
    }
    int count = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        HOMSwapPiece* piece = pieces[i].get();
        if (piece->item == nullptr || piece->item->data == nullptr) {
            continue;
        }
        HOMItemListEntry& entry = listEntries[size_t(count++)];
        entry = HOMItemListEntry();
        entry.text = std::wstring(piece->item->name.begin(), piece->item->name.end());
        entry.name = piece->item->data->Name;
        entry.found = IsCorrect(piece, int(i));
    }
    panel->SetItemList(listEntries, count, false);
}

void HOMMinigameSwapBase::Solve() {
    ClearSelection();
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    // Just raises the flag; Tick then calls SolveStep until no piece is wrong.
    solving = true;
}

// Sets the stored turn to 0 without touching the item's own angle, which ApplyRotation writes
// later. The animation needs the old angle, so it is started first.
void HOMMinigameSwapBase::TurnUpright(HOMSwapPiece* piece) {
    if (itemAnim && piece->item != nullptr) {
        const math::Vec2 centre = piece->item->GetCenter(true);
        itemAnim->RotateItem(piece->item, AngleOf(piece), 0.0f, centre.x, centre.y, 1, 0);
    }
    piece->rotation = 0;
}

// Sends pieces home by swapping a misplaced one with the piece whose home it occupies, which puts
// that owner right. Slots 1, 2, 0 become 2, 1, 0 when piece 0 trades with piece 1, and then 0, 1,
// 2 when it trades with piece 2.
void HOMMinigameSwapBase::SolveStep() {
    if (pieces.empty()) {
        return;
    }
    // Raised again below for any wrong piece, so the solver ends itself on the first pass that
    // finds none.
    solving = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        HOMSwapPiece* piece = pieces[i].get();
        if (piece->item == nullptr || IsCorrect(piece, int(i))) {
            continue;
        }
        solving = true;
        if (IsItemAnimating(piece->item, 1)) {
            continue;
        }
        if (IsInPlace(piece, int(i), false)) {
            TurnUpright(piece);
            piece->pendingCorrect = true;
            continue;
        }
        HOMSwapPiece* owner = nullptr;
        // Looking at later pieces is enough: in a ring of misplaced pieces the one with the lowest
        // index always stands in the home of a later one.
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            HOMSwapPiece* later = pieces[j].get();
            if (later->item != nullptr && !IsCorrect(later, int(j)) && IsInPlace(piece, int(j), false)) {
                owner = later;
                break;
            }
        }
        // Moving items are left for a later Tick, which starts the search again.
        if (owner == nullptr || IsItemAnimating(owner->item, 1)) {
            continue;
        }
        for (HOMSwapPiece* turned : {piece, owner}) {
            if (turned->rotation > 0) {
                TurnUpright(turned);
            }
        }
        SwapEntries(piece, owner);
        for (HOMSwapPiece* landed : {piece, owner}) {
            if (IsCorrect(landed, -1)) {
                landed->pendingCorrect = true;
            }
        }
    }
}

// Helps one random wrong piece, either by turning it or by swapping it with the owner of the place
// it holds. Returns 0 when it could do nothing and 2 when it acted.
int HOMMinigameSwapBase::Hint(int /*mode*/) {
    if (IsEnding()) {
        return 0;
    }
    std::vector<HOMSwapPiece*> candidates;
    for (const auto& owned : pieces) {
        HOMSwapPiece* piece = owned.get();
        if (piece->item != nullptr && !IsCorrect(piece, -1) && !IsItemAnimating(piece->item, 4)) {
            candidates.push_back(piece);
        }
    }
    if (candidates.empty()) {
        return 0;
    }
    // The queued clicks below count on starting with nothing selected.
    if (selection != nullptr) {
        Highlight(selection, false, false);
        selection = nullptr;
    }
    HOMSwapPiece* piece =
        candidates.size() == 1 ? candidates.front() : candidates[size_t(util::Rand()) % candidates.size()];
    const int index = IndexOfItem(piece);
    if (IsInPlace(piece, index, false)) {
        if (room != nullptr) {
            room->HintItems({piece->item});
        }
        ApplyRotation(piece);
        // Clicks turn the piece only in click mode without a rotate button; elsewhere it is turned at once.
        if (dragItems || rotator != nullptr || !ClickRotatesPieces()) {
            TurnUpright(piece);
            piece->pendingCorrect = true;
            return 2;
        }
        // The first click selects and the others turn one step each: with four steps, rotation 3
        // needs 1 + 1 = 2 clicks and rotation 1 needs 3 + 1 = 4.
        const int clicks = ((rotateSteps - piece->rotation) % rotateSteps) + 1;
        QueueAnimation(HOMAutoClickStep::Create(this, std::vector<HOMItem*>(size_t(clicks), piece->item),
                                                kHintClickInterval));
        return 2;
    }
    std::vector<HOMSwapPiece*> partners;
    for (size_t j = 0; j < pieces.size(); ++j) {
        HOMSwapPiece* other = pieces[j].get();
        if (other == piece || other->item == nullptr || IsInPlace(other, int(j), false)) {
            continue;
        }
        // The partner is the piece whose home this one occupies, so the swap puts the partner
        // right. Slots are unique, so one piece at most fits.
        if (piece->slot == int(j) && CanSwap(other, piece)) {
            partners.push_back(other);
        }
    }
    if (partners.empty()) {
        return 0;
    }
    HOMSwapPiece* partner =
        partners.size() == 1 ? partners.front() : partners[size_t(util::Rand()) % partners.size()];
    if (partner->rotation > 0) {
        TurnUpright(partner);
    }
    // If the two hold each other's homes, as piece 2 in slot 5 and piece 5 in slot 2, both land
    // right and both need to be upright.
    if (piece->rotation > 0 && partner->slot == index) {
        TurnUpright(piece);
    }
    // ClickItem refuses clicks in drag mode, so the exchange is made directly there.
    if (dragItems) {
        ExchangeNow(piece, partner, false);
        ClearSelection();
    } else {
        QueueAnimation(HOMAutoClickStep::Create(this, std::vector<HOMItem*>{piece->item, partner->item},
                                                kHintClickInterval));
    }
    if (room != nullptr) {
        room->HintItems({piece->item, partner->item});
    }
    return 2;
}

void HOMMinigameSwapBase::Win(bool onlyConfigured) {
    // All pieces count as locked from here on, which stops Tick from hovering over the correct
    // ones or picking them up.
    lockCorrect = true;
    for (const auto& piece : pieces) {
        if (piece->item != nullptr) {
            piece->item->SetActive(false);
        }
    }
    HOMMinigameBase::Win(onlyConfigured);
}

void HOMMinigameSwapBase::OnCorrectItem(HOMItem* item, bool playSound) {
    HOMMinigameBase::OnCorrectItem(item, playSound);
    if (item == nullptr) {
        return;
    }
    if (enableFX) {
        PlayEffect("_oncorrect", item, item->GetPos(true));
    }
    // A locked piece stops reacting as soon as it is right, without waiting for the whole puzzle.
    if (lockCorrect) {
        item->SetActive(false);
    }
}

void HOMMinigameSwapBase::OnClickEmpty() {
    if (IsEnding()) {
        SkipEndDelay(false);
    }
}

void HOMMinigameSwapBase::OnClickOutside() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    const tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    // A drag that ends outside the puzzle must not be taken as a wish to leave it.
    if ((tutorial != nullptr && tutorial->IsNavigationBlocked()) || dragMoved) {
        return;
    }
    exitRequested = true;
}

// Counting the solver as busy makes CheckDone hold back the win until a solver pass has found
// every piece correct.
bool HOMMinigameSwapBase::IsBusy() {
    return solving || HOMMinigameBase::IsBusy();
}

} // namespace hom
