/*
 * Runs puzzles in which the player drags pieces together at their links. Load either restores a
 * saved state or builds the pieces from the item list; Start scatters them over the layout's
 * waypoints on a first start and arranges their depths. Tick picks a piece up, moves it with the
 * pointer and on release turns it, attaches it or, if enabled, sends it back. Attaching needs a
 * matching link near each link of the piece, which TryAttach and FindSnapLink decide. held and
 * hovered point into pieces, so they are cleared before that list is rebuilt.
 */
#include "hom/minigame/hom_minigame_constructor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_end_delay.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

constexpr float kDegToRad = 0.0174532925f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kUnturned = 0.01f;
constexpr float kNoRotation = 0.000005f;
constexpr float kMessageSeconds = 4.0f;
// ForEachListItem: entries of the current round, and 0x4 as the kinds ask for it.
constexpr int kPieceListFlags = 0x14;

math::Vec2 Pointer() {
    return input::Mouse::Instance().GetPosition();
}

bool ButtonDown() {
    return input::Mouse::Instance().IsButtonDown(input::Mouse::kLeft);
}

} // namespace

// A link without a piece or item has no centre to start from, so its offset is itself the
// position. Otherwise the offset is measured from the item's centre and turns with it.
math::Vec2 HOMConstructorLink::GetWorldPos() const {
    if (piece == nullptr || piece->item == nullptr) {
        return offset;
    }
    const HOMItem* item = piece->item;
    const math::Vec2 centre = item->GetCenter(true);
    if (std::fabs(item->rotation) < kUnturned) {
        return centre + offset;
    }
    return centre + ui::RotateScreenVec(offset, -item->rotation * kDegToRad);
}

HOMMinigameConstructorBase::HOMMinigameConstructorBase(HOMRoom* gameRoom) : HOMMinigameBase(gameRoom) {
    kindCode = kKindCode;
}

HOMMinigameConstructorBase::~HOMMinigameConstructorBase() {
    // Unregistered first, or a finished move could still call a handler with a destroyed game.
    ListenToMoves(false);
    held = nullptr;
    hovered = nullptr;
    pieces.clear();
}

void HOMMinigameConstructorBase::OnMoveFinished(HOMItem* item, int64_t /*key*/, intptr_t game) {
    auto* self = reinterpret_cast<HOMMinigameConstructorBase*>(game);
    if (HOMConstructorPiece* piece = self->FindPiece(item)) {
        self->SnapPiece(piece);
    }
}

void HOMMinigameConstructorBase::OnMoveFinishedAlt(HOMItem* item, int64_t /*key*/, intptr_t game) {
    auto* self = reinterpret_cast<HOMMinigameConstructorBase*>(game);
    if (HOMConstructorPiece* piece = self->FindPiece(item)) {
        self->SnapPieceAfterMove(piece);
    }
}

void HOMMinigameConstructorBase::ListenToMoves(bool on) {
    if (!itemAnim) {
        return;
    }
    // The key made from this is what lets the same game remove its handlers later; event 0 gets
    // OnMoveFinished and event 1 OnMoveFinishedAlt.
    const int64_t key = num::CallbackList<HOMItem*>::KeyOf(this);
    for (int index = 0; index < 2; ++index) {
        num::CallbackList<HOMItem*>* list = itemAnim->GetEvent(index);
        if (list == nullptr) {
            continue;
        }
        if (on) {
            list->Add(key, index == 0 ? &OnMoveFinished : &OnMoveFinishedAlt,
                      reinterpret_cast<intptr_t>(this));
        } else {
            list->Remove(key);
        }
    }
}

HOMConstructorPiece* HOMMinigameConstructorBase::FindPiece(const HOMItem* item) const {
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

bool HOMMinigameConstructorBase::CanCheatSolve() {
    return !IsEnding() && held == nullptr;
}

void HOMMinigameConstructorBase::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
        if (itemList == nullptr) {
            ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                              << data->Name << " !!!";
        }
    }
    // The default of -1 means no turning, as the code that uses rotateAngles treats values under 2
    // that way.
    rotateAngles = int(GetParam("RotateAngles", -1.0f));
    alwaysReshuffle = GetParam("AlwaysReshuffle", -1.0f) > 0.0f;
    enableFX = GetParam("EnableFX", -1.0f) > 0.0f;
    enableDragReturn = GetParam("EnableDragReturn", -1.0f) > 0.0f;
    constrainDragReturn = GetParam("ConstrainDragReturn", -1.0f) > 0.0f;
    if (!data->Layout.empty()) {
        LoadLayout(data->Layout);
    }
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
    }
    // After SetItemAnim, because ListenToMoves does nothing without itemAnim.
    ListenToMoves(true);
    if (itemList == nullptr) {
        return;
    }
    // A restored game keeps its positions: with firstStart down, Start does not scatter the
    // pieces.
    if (LoadState(*data)) {
        firstStart = false;
    } else {
        BuildPieces();
    }
}

void HOMMinigameConstructorBase::Start() {
    HOMMinigameBase::Start();
    moved = false;
    PrepareEndDelay(false);
    if (firstStart) {
        ScatterPieces();
    }
    for (const auto& piece : pieces) {
        HOMItem* item = piece->item;
        if (item == nullptr) {
            continue;
        }
        // itemAnim may show the item itself; the show_item action runs only if it declines and the
        // item is still hidden.
        const bool taken = itemAnim && itemAnim->OnItemPlaced(item, false, false);
        if (!taken && !item->visible) {
            item->RunActions("show_item");
        }
    }
    ArrangeLayers(true);
}

// Rounds the item's rotation to the nearest of rotateAngles steps and returns that step. With 4
// steps of 90 degrees, 100 becomes 145 after the half step is added, one step is taken off, and
// the result is step 1 at 90 degrees.
int HOMMinigameConstructorBase::SnapRotationToStep(HOMItem* item) {
    const int n = rotateAngles;
    if (n < 2) {
        if (std::fabs(item->rotation) > kNoRotation) {
            item->SetRotation(0.0f);
        }
        return 0;
    }
    const float d = 360.0f / float(n);
    // Whole turns first: a rotation of any size is brought into 0..360 in one step, not one turn a time.
    float rotation = std::isfinite(item->rotation) ? std::fmod(item->rotation, 360.0f) : 0.0f;
    if (rotation < 0.0f) {
        rotation += 360.0f;
    }
    float r = rotation + d * 0.5f;
    int e = 0;
    while (r > d) {
        ++e;
        r -= d;
    }
    // A rotation close to a full turn rounds up to it: 350 counts 4 steps of 90, which is step 0
    // again.
    const int step = e % n;
    item->SetRotation(float(step) * d);
    return step;
}

void HOMMinigameConstructorBase::BuildPieces() {
    // Both point into pieces and would dangle after the clear.
    held = nullptr;
    hovered = nullptr;
    pieces.clear();
    if (room == nullptr) {
        return;
    }
    ForEachListItem(
        this, itemList,
        [this](const std::string& name, const ItemListRow& entry) {
            HOMItem* item = room->items.FindByName(name);
            if (item == nullptr || SkipsEntry(item, entry)) {
                return;
            }
            std::unique_ptr<HOMConstructorPiece> piece = NewPiece();
            piece->item = item;
            piece->entry = &entry;
            piece->homePosition = item->initialPosition;
            // The depth from before ArrangeLayers writes its own; a placed piece gets it back
            // there.
            piece->layer = item->depth;
            piece->placed = false;
            piece->rotationStep = SnapRotationToStep(item);
            bool isSprite = false;
            piece->image = item->GetImagePath(isSprite);
            piece->linkedImage = entry.Params.GetString("CustomLinkedSprite", std::string());
            HOMConstructorPiece* raw = piece.get();
            pieces.push_back(std::move(piece));
            AddLinks(raw, int(pieces.size()) - 1);
            // A piece without links has nothing to be dragged to, so it is made inactive, and
            // ScatterPieces leaves it where it is.
            item->SetActive(!raw->links.empty());
        },
        kPieceListFlags);
    OnPiecesBuilt();
}

// Gives linked pieces a waypoint each, taken out of free once used so that no two share one.
// Pieces left over when the waypoints run out keep their position and rotation step.
void HOMMinigameConstructorBase::ScatterPieces() {
    std::vector<HOMLayoutWaypoint*> free;
    if (!layout) {
        ELOG(MSG_WARNING) << "Can't randomize jigsaw pieces if there is no valid layout!";
    } else {
        layout->GetWaypoints(free, 0);
    }
    if (free.empty()) {
        ELOG(MSG_WARNING) << "No valid waypoints found to randomize jigsaw pieces!";
        return;
    }
    for (const auto& piece : pieces) {
        if (piece->item == nullptr || piece->links.empty()) {
            continue;
        }
        if (free.empty()) {
            break;
        }
        if (rotateAngles > 1) {
            // Only the step is set here; ArrangeLayers turns the item through ApplyRotation.
            piece->rotationStep = util::Rand() % rotateAngles;
        }
        const int wanted = piece->entry != nullptr ? piece->entry->Params.GetInt("Waypoint", -1) : -1;
        // The size of the list stands for "not chosen". A waypoint asked for by number but missing
        // or already taken therefore falls back to a random one.
        size_t chosen = free.size();
        if (wanted >= 0) {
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
        HOMItem* item = piece->item;
        item->SetPos(free[chosen]->GetTopLeft(item->size), true);
        free.erase(free.begin() + long(chosen));
    }
}

// Measures the depths of the linked pieces first and only then writes new ones, since the write
// needs the final lowestLayer. With depths 5 and 8, free pieces go to 4 and a piece picked up in
// Tick goes to 3; placed ones get their own layer back.
void HOMMinigameConstructorBase::ArrangeLayers(bool refresh) {
    highestLayer = -9999;
    lowestLayer = 9999;
    for (const auto& piece : pieces) {
        HOMItem* item = piece->item;
        if (item == nullptr || piece->links.empty()) {
            continue;
        }
        highestLayer = std::max(highestLayer, item->depth);
        lowestLayer = std::min(lowestLayer, item->depth);
        item->SetActive(!piece->placed);
        ApplyRotation(piece.get());
        if (itemAnim) {
            if (refresh) {
                itemAnim->OnItemPlaced(item, piece->placed, false);
                ClampItem(item);
            }
        } else {
            ClampItem(item);
        }
    }
    if (highestLayer < lowestLayer) {
        highestLayer = 0;
        lowestLayer = 0;
    }
    for (const auto& piece : pieces) {
        if (piece->item != nullptr) {
            piece->item->depth = piece->placed ? piece->layer : lowestLayer - 1;
        }
    }
    if (room != nullptr) {
        room->SortItems(false);
    }
}

std::unique_ptr<HOMConstructorPiece> HOMMinigameConstructorBase::NewPiece() {
    return std::make_unique<HOMConstructorPiece>();
}

void HOMMinigameConstructorBase::ApplyRotation(HOMConstructorPiece* piece) {
    if (piece == nullptr || piece->item == nullptr || rotateAngles < 2) {
        return;
    }
    piece->item->SetRotation(float(piece->rotationStep) * 360.0f / float(rotateAngles));
}

bool HOMMinigameConstructorBase::CanPick(HOMConstructorPiece* piece) {
    return piece != nullptr && !piece->placed;
}

bool HOMMinigameConstructorBase::IsPieceFree(HOMConstructorPiece* piece) {
    return piece != nullptr && !piece->placed && !IsItemAnimating(piece->item, 1) &&
           !IsItemAnimating(piece->item, 2);
}

void HOMMinigameConstructorBase::SetHighlight(HOMConstructorPiece* piece, bool on) {
    if (piece != nullptr && piece->item != nullptr) {
        piece->item->SetSelected(on, false, false);
    }
}

// Asked for a piece other than the held one, it first releases the held one through itself. held
// is cleared before RefreshUI, which would otherwise keep the panel's buttons locked.
void HOMMinigameConstructorBase::ReleaseHeld(HOMConstructorPiece* piece) {
    if (piece == nullptr || piece->item == nullptr) {
        return;
    }
    if (piece != held) {
        if (held != nullptr) {
            ReleaseHeld(held);
        }
        held = piece;
    }
    SetHighlight(held, false);
    SetHighlight(hovered, false);
    held = nullptr;
    hovered = nullptr;
    moved = false;
    RefreshUI();
}

void HOMMinigameConstructorBase::RotatePiece(HOMConstructorPiece* piece, const math::Vec2* pivot,
                                             int direction) {
    if (piece == nullptr || piece->item == nullptr || IsEnding() || rotateAngles < 2) {
        return;
    }
    const int n = rotateAngles;
    const int oldStep = piece->rotationStep;
    // Wraps at both ends: with 4 steps, 3 goes up to 0 and 0 goes down to 3.
    if (direction > 0) {
        piece->rotationStep = oldStep >= n - 1 ? 0 : oldStep + 1;
    } else {
        piece->rotationStep = oldStep <= 0 ? n - 1 : oldStep - 1;
    }
    HOMItem* item = piece->item;
    const float step = 360.0f / float(n);
    const bool taken =
        itemAnim && itemAnim->RotateItem(item, step * float(oldStep), step * float(piece->rotationStep),
                                         pivot ? pivot->x : 0.0f, pivot ? pivot->y : 0.0f, piece->placed, 0);
    if (taken || pivot == nullptr) {
        return;
    }
    const math::Vec2 centre = item->GetCenter(true);
    const float sign = direction > 0 ? 1.0f : -1.0f;
    // The centre is swung round the pivot by one step, a quarter turn with 4 steps, so the point
    // under the pointer stays put. SetPos takes the top left corner, hence the half size taken
    // off.
    const math::Vec2 turned = *pivot + ui::RotateScreenVec(centre - *pivot, -sign * kTwoPi / float(n));
    item->SetPos(turned - item->size * 0.5f, true);
    ApplyRotation(piece);
}

// Returns the nearest link that CanConnect allows, strictly closer than kSnapRadius, or null. The
// pointer belongs to its piece and ends with it.
HOMConstructorLink* HOMMinigameConstructorBase::FindSnapLink(HOMConstructorLink* link) {
    if (link == nullptr) {
        return nullptr;
    }
    const math::Vec2 at = link->GetWorldPos();
    HOMConstructorLink* best = nullptr;
    float bestDistance = kSnapRadius;
    for (const auto& piece : pieces) {
        for (const auto& candidate : piece->links) {
            if (!CanConnect(candidate.get(), link)) {
                continue;
            }
            const math::Vec2 d = candidate->GetWorldPos() - at;
            const float distance = std::sqrt(d.x * d.x + d.y * d.y);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate.get();
            }
        }
    }
    return best;
}

// Links already joined to a learn of b, and those joined to b learn of a, besides the pair itself.
// Each entry is looked up first, so joining the same pair again, as SnapPiece may after a drop,
// adds nothing.
void HOMMinigameConstructorBase::ConnectLinks(HOMConstructorLink* a, HOMConstructorLink* b) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    auto has = [](const HOMConstructorLink* link, const HOMConstructorLink* other) {
        return std::find(link->connections.begin(), link->connections.end(), other) !=
               link->connections.end();
    };
    // Copies: the joined links' lists grow while they are walked.
    const std::vector<HOMConstructorLink*> joinedToA = a->connections;
    for (HOMConstructorLink* joined : joinedToA) {
        if (joined != b && !has(joined, b)) {
            joined->connections.push_back(b);
        }
    }
    if (!has(a, b)) {
        a->connections.push_back(b);
    }
    const std::vector<HOMConstructorLink*> joinedToB = b->connections;
    for (HOMConstructorLink* joined : joinedToB) {
        if (joined != a && !has(joined, a)) {
            joined->connections.push_back(a);
        }
    }
    if (!has(b, a)) {
        b->connections.push_back(a);
    }
}

// Takes the piece's links out of the lists of the links they name before emptying their own; the
// other way round, the partners could no longer be found.
void HOMMinigameConstructorBase::DisconnectPiece(HOMConstructorPiece* piece) {
    if (piece == nullptr) {
        return;
    }
    for (const auto& link : piece->links) {
        for (HOMConstructorLink* joined : link->connections) {
            auto it = std::find(joined->connections.begin(), joined->connections.end(), link.get());
            if (it != joined->connections.end()) {
                joined->connections.erase(it);
            }
        }
        link->connections.clear();
    }
    ShowUnlinkedImage(piece);
}

// Moves nothing itself: the caller must move the item by shift. Connections are made only after
// all links have passed both tests, so a refusal leaves no half-joined piece.
bool HOMMinigameConstructorBase::TryAttach(HOMConstructorPiece* piece, math::Vec2& shift) {
    shift = math::Vec2(0.0f, 0.0f);
    if (piece == nullptr) {
        return false;
    }
    // Nothing to line up, so the piece counts as attached where it is, with a shift of 0.
    if (piece->links.empty()) {
        ShowLinkedImage(piece);
        return true;
    }
    std::vector<HOMConstructorLink*> candidates;
    candidates.reserve(piece->links.size());
    math::Vec2 sum(0.0f, 0.0f);
    for (const auto& link : piece->links) {
        HOMConstructorLink* candidate = FindSnapLink(link.get());
        if (candidate == nullptr) {
            return false;
        }
        candidates.push_back(candidate);
        sum = sum + (candidate->GetWorldPos() - link->GetWorldPos());
    }
    const math::Vec2 mean = sum * (1.0f / float(piece->links.size()));
    // The links must ask for nearly the same move. Shifts of 0.01 and 0.03 along x have a mean of
    // 0.02, and each is 0.01 off; that difference is held against kShiftAgreement.
    for (size_t i = 0; i < piece->links.size(); ++i) {
        const math::Vec2 d = candidates[i]->GetWorldPos() - piece->links[i]->GetWorldPos() - mean;
        if (std::sqrt(d.x * d.x + d.y * d.y) > kShiftAgreement) {
            return false;
        }
    }
    for (size_t i = 0; i < piece->links.size(); ++i) {
        ConnectLinks(piece->links[i].get(), candidates[i]);
    }
    ShowLinkedImage(piece);
    shift = mean;
    return true;
}

void HOMMinigameConstructorBase::ShowLinkedImage(HOMConstructorPiece* piece) {
    if (piece != nullptr && piece->item != nullptr && !piece->linkedImage.empty()) {
        piece->item->SetImage(piece->linkedImage);
    }
}

void HOMMinigameConstructorBase::ShowUnlinkedImage(HOMConstructorPiece* piece) {
    // linkedImage is the test here too: without one, ShowLinkedImage did not change the picture
    // and there is nothing to put back.
    if (piece != nullptr && piece->item != nullptr && !piece->linkedImage.empty()) {
        piece->item->SetImage(piece->image);
    }
}

void HOMMinigameConstructorBase::SnapPiece(HOMConstructorPiece* piece) {
    // With an animation still running, the links may not yet be at their final positions.
    if (piece == nullptr || IsItemAnimating(piece->item, 3)) {
        return;
    }
    // The piece has already been moved to where it attaches.
    math::Vec2 ignored;
    TryAttach(piece, ignored);
}

void HOMMinigameConstructorBase::SnapPieceAfterMove(HOMConstructorPiece* piece) {
    SnapPiece(piece);
}

void HOMMinigameConstructorBase::Tick(float dt) {
    const bool down = ButtonDown();
    if (IsEnding()) {
        if (down) {
            SkipEndDelay(false);
        }
        // No dragging now, but the base still runs the end delay: without it the game would never end.
        HOMMinigameBase::Tick(dt);
        return;
    }
    if (held != nullptr && held->item != nullptr) {
        HOMConstructorPiece* piece = held;
        HOMItem* item = piece->item;
        const math::Vec2 p = Pointer();
        const float pixel = 2.0f / screen::values.Width();
        const math::Vec2 fromGrab = p - grabPosition;
        // A pointer that strays no further than this from the grab point still counts as a click;
        // at a width of 1000 the limit is 0.002. The squares are compared to save a root.
        if (!moved && fromGrab.x * fromGrab.x + fromGrab.y * fromGrab.y > pixel * pixel) {
            moved = true;
        }
        // While the item is animated the grab is taken anew each frame, so that the piece does not
        // jump to an old offset once dragging goes on.
        if (IsItemAnimating(item, 1)) {
            grabPosition = p;
            grabOffset = p - item->GetPos(true);
        } else {
            item->SetPos(p - grabOffset, true);
            ClampItem(item);
        }
        if (!down && moved) {
            math::Vec2 shift;
            // TryAttach joins the links at once; the item follows, by animation or directly. After
            // an animated move, SnapPiece can try the links again from the new position.
            if (TryAttach(piece, shift)) {
                const math::Vec2 target = item->GetPos(true) + shift;
                if (!(itemAnim && itemAnim->SendItem(item, target.x, target.y, nullptr, -1))) {
                    item->SetPos(target, true);
                }
            } else if (enableDragReturn) {
                // The spot where the piece was picked up, unless constrainDragReturn asks for the
                // nearest volume instead.
                math::Vec2 back = returnPosition;
                if (constrainDragReturn && layout) {
                    // Where it lies now, moved into the nearest volume of any type.
                    math::Vec2 delta(0.0f, 0.0f);
                    layout->ClampToVolumes(item, -1, true, &delta);
                    back = item->GetPos(true) + delta;
                }
                if (!(itemAnim && itemAnim->SendItem(item, back.x, back.y, nullptr, -1))) {
                    item->SetPos(back, true);
                }
                OnWrongItem(item);
            }
            ReleaseHeld(piece);
        } else if (!down) {
            // Released without moving: a click, which turns the piece one step back round the
            // pointer.
            RotatePiece(piece, &p, -1);
            ReleaseHeld(piece);
        } else if (moved) {
            ClampItem(item);
        }
    } else if (room != nullptr) {
        const math::Vec2 p = Pointer();
        // The topmost item: the room draws its list from the back to the front.
        HOMConstructorPiece* candidate = FindPiece(room->items.FindAt(p, 0, -1));
        if (candidate != nullptr && (candidate->placed || !CanPick(candidate))) {
            candidate = nullptr;
        }
        if (candidate != hovered) {
            SetHighlight(hovered, false);
            hovered = candidate;
            SetHighlight(hovered, true);
        }
        if (down && hovered != nullptr && hovered->item != nullptr) {
            held = hovered;
            HOMItem* item = held->item;
            // Three values are kept from the pickup: grabPosition tells a click from a drag,
            // grabOffset keeps the grabbed point under the pointer, and returnPosition is where a
            // failed drag goes back to.
            grabPosition = p;
            grabOffset = p - item->GetPos(true);
            returnPosition = item->GetPos(true);
            moved = false;
            item->depth = lowestLayer - 2;
            hovered = nullptr;
            room->SortItems(false);
            RefreshUI();
            OnPickupItem(item);
            // A lifted piece must leave its partners' lists, or they would still count as joined
            // to it.
            DisconnectPiece(held);
        }
    }
    HOMMinigameBase::Tick(dt);
}

// Gives true only once the end delay is over. Before that it moves the game on: Complete when the
// pieces are assembled, then Win when nothing is busy, which may be in a later call.
bool HOMMinigameConstructorBase::CheckDone() {
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (held != nullptr) {
        return false;
    }
    if (!done && IsAssembled()) {
        Complete();
    }
    if (won && !IsBusy() && CanWin()) {
        Win(false);
        for (const auto& piece : pieces) {
            if (piece->item != nullptr && itemAnim) {
                itemAnim->OnItemRemoved(piece->item, piece->placed, false);
            }
        }
        if (record != nullptr && record->ClickContinue && room != nullptr) {
            room->ShowMessage(room->GetClickToContinueText(), kMessageSeconds, 0);
        }
    }
    return false;
}

void HOMMinigameConstructorBase::RefreshUI() {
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
            listEntries.push_back(entry);
        }
        panel->SetItemList(listEntries, int(listEntries.size()), false);
    } else {
        panel->OnRefresh();
    }
    // The buttons stay locked as long as a piece is held, which is why picking up and releasing
    // both refresh.
    panel->LockButtons(held != nullptr);
}

void HOMMinigameConstructorBase::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    Complete();
    // Highlights go before the pointers are cleared, and with held empty the next Tick no longer
    // drags the piece.
    SetHighlight(held, false);
    SetHighlight(hovered, false);
    held = nullptr;
    hovered = nullptr;
    if (room != nullptr) {
        room->SortItems(false);
    }
}

// The order matters: old items are hidden while pieces still lists them, the layout is loaded, and
// only then are the pieces rebuilt and the game restarted. With round 1, a layout named "Lock"
// leads to "Lock_2".
bool HOMMinigameConstructorBase::NextRound(int round) {
    EndRound(false, true);
    for (const auto& piece : pieces) {
        HOMItem* item = piece->item;
        if (item != nullptr && !(itemAnim && itemAnim->OnItemRemoved(item, true, false))) {
            item->RunActions("HIDE_ITEM");
        }
    }
    if (record != nullptr) {
        LoadLayout(record->Layout + "_" + std::to_string(round + 1));
    }
    BuildPieces();
    Restart();
    return true;
}

void HOMMinigameConstructorBase::OnClickOutside() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    exitRequested = true;
}

void HOMMinigameConstructorBase::OnCorrectItem(HOMItem* item, bool playSound) {
    HOMMinigameBase::OnCorrectItem(item, playSound);
    if (enableFX && item != nullptr) {
        PlayEffect("_oncorrect", item, item->GetPos(true));
    }
}

} // namespace hom
