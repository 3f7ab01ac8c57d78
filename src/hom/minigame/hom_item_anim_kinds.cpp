/*
 * Builds item animation kinds from a name and an argument string and drives them frame by frame.
 * Item events come in as calls whose bool result says whether the kind took the event; a combo
 * uses that result to decide which of its children answers. Kinds backed by inline actions hand
 * the work to the item at once, while the wandering, flying and gliding kinds store a record per
 * movement, which Tick advances until it ends. Start has to run before events on a combo or a
 * wandering kind, since the children and the free waypoints are loaded there.
 */
#include "hom/minigame/hom_item_anim_kinds.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_scene_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"

namespace hom {

namespace {

// Gives every kind with the plain two-argument constructor the same function signature, so the
// factory can hold them all as function pointers. The object comes from new and belongs to whoever
// asked for it.
template <typename T> HOMMinigameItemAnim* Make(HOMMinigameBase* game, const std::string& args) {
    return new T(game, args);
}

// The direction is a template argument because the factory passes only the game and the argument
// string; each edge thus gets a function of its own.
template <int Direction> HOMMinigameItemAnim* MakeFly(HOMMinigameBase* game, const std::string& args) {
    return new HOMItemAnimFly(game, args, Direction);
}

// Squared distance, so compare it with squared limits; SimpleMove takes the root itself where it
// needs a length.
float DistSq(const math::Vec2& a, const math::Vec2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

void SetRemoved(HOMItem* item, bool on) {
    item->removed = on;
    item->ApplyState();
}

} // namespace

void RegisterItemAnimKinds(HOMMinigameItemAnimFactory& factory) {
    factory.Register("scale", &Make<HOMItemAnimScale>, false);
    factory.Register("fade", &Make<HOMItemAnimFade>, false);
    factory.Register("recipe", &Make<HOMItemAnimRecipe>, false);
    factory.Register("move", &Make<HOMItemAnimMove>, false);
    factory.Register("fly_left", &MakeFly<HOMItemAnimFly::kLeft>, false);
    factory.Register("fly_right", &MakeFly<HOMItemAnimFly::kRight>, false);
    factory.Register("fly_top", &MakeFly<HOMItemAnimFly::kTop>, false);
    factory.Register("fly_bottom", &MakeFly<HOMItemAnimFly::kBottom>, false);
    factory.Register("fly_surround", &MakeFly<HOMItemAnimFly::kSurround>, false);
    factory.Register("explodefx", &Make<HOMItemAnimExplodeFX>, false);
    factory.Register("combo", &Make<HOMItemAnimCombo>, false);
    factory.Register("picswap", &Make<HOMItemAnimPicSwap>, false);
    factory.Register("picswaplock", &Make<HOMItemAnimPicSwapLock>, false);
    factory.Register("rotscale", &Make<HOMItemAnimRotScale>, false);
    factory.Register("swapimage", &Make<HOMItemAnimSwapImage>, false);
    factory.Register("popanim", &Make<HOMItemAnimPop>, false);
    factory.Register("simple_move", &Make<HOMItemAnimSimpleMove>, false);
}

float ItemAnimProgress(const math::Counter& timer) {
    // Avoids dividing by zero: a timer without duration counts as finished unless it still has
    // time remaining. Otherwise a duration of 0.5 with 0.125 remaining gives 1 - 0.25 = 0.75.
    if (timer.duration <= 0.0f) {
        return timer.remaining > 0.0f ? 0.0f : 1.0f;
    }
    return std::clamp(1.0f - timer.remaining / timer.duration, 0.0f, 1.0f);
}

// ---- scale, fade

HOMItemAnimActions::HOMItemAnimActions(HOMMinigameBase* game, const std::string& args, const char* inKeyword,
                                       const char* outKeyword)
    : HOMItemAnimPlain(game, args), inKeyword(inKeyword), outKeyword(outKeyword) {}

bool HOMItemAnimActions::Run(HOMItem* item, const char* keyword) {
    if (item != nullptr) {
        // Arguments become the action's bracketed parameter: "scale" with arguments "0.3" runs
        // GROW_ITEM[0.3] on arrival, and with none it runs plain GROW_ITEM.
        item->RunActions(args.empty() ? std::string(keyword) : std::string(keyword) + "[" + args + "]");
    }
    // The event counts as taken even for a null item, so inside a combo the children named before
    // this one are not asked.
    return true;
}

bool HOMItemAnimActions::OnItemPlaced(HOMItem* item, int, int) {
    return Run(item, inKeyword);
}

bool HOMItemAnimActions::OnItemRemoved(HOMItem* item, int, int) {
    return Run(item, outKeyword);
}

bool HOMItemAnimActions::ShowItem(HOMItem* item, int) {
    return Run(item, inKeyword);
}

bool HOMItemAnimActions::HideItem(HOMItem* item, int) {
    return Run(item, outKeyword);
}

// ---- explodefx

bool HOMItemAnimExplodeFX::SendItem(HOMItem* item, float, float, HOMItem* partner, int) {
    // Without an item or an effect name the send is refused, which lets a combo offer it to
    // another child. The target position and waypoint are not used, as the item vanishes where it
    // stands.
    if (item == nullptr || args.empty()) {
        return false;
    }
    const std::string effect = "CREATE_EFFECT[" + args + "]";
    item->RunActions("HIDE_ITEM");
    item->RunActions(effect);
    if (partner != nullptr) {
        partner->RunActions(effect);
        partner->RunActions("HIDE_ITEM");
    }
    return true;
}

// ---- combo

HOMItemAnimCombo::~HOMItemAnimCombo() {
    // The combo owns its children through raw pointers; they are deleted here, or in Tick once
    // they report done.
    for (HOMMinigameItemAnim* child : children) {
        delete child;
    }
}

void HOMItemAnimCombo::Start() {
    // Each piece goes through the same factory as a whole name, so any registered kind can be part
    // of a combo. Pieces for which the factory returns null are left out. A child is started
    // before it joins the list.
    for (const std::string& piece : util::Split(args, "+", true)) {
        if (HOMMinigameItemAnim* child = HOMMinigameItemAnimFactory::Instance().Create(piece, game)) {
            child->Start();
            children.push_back(child);
        }
    }
}

void HOMItemAnimCombo::Stop() {
    // Stopped children stay in the list and stay allocated until Tick or the destructor deletes
    // them.
    for (size_t i = children.size(); i-- > 0;) {
        children[i]->Stop();
    }
}

bool HOMItemAnimCombo::IsBusy() {
    for (HOMMinigameItemAnim* child : children) {
        if (child->IsBusy()) {
            return true;
        }
    }
    return false;
}

bool HOMItemAnimCombo::IsAnimatingItem(HOMItem* item, int mode) {
    for (HOMMinigameItemAnim* child : children) {
        if (child->IsAnimatingItem(item, mode)) {
            return true;
        }
    }
    return false;
}

void HOMItemAnimCombo::Tick(float dt) {
    // Walking backwards keeps the loop valid when a finished child is erased, because only entries
    // already visited shift down. The child is stopped before it is deleted so that it can let go
    // of its items.
    for (size_t i = children.size(); i-- > 0;) {
        HOMMinigameItemAnim* child = children[i];
        child->Tick(dt);
        if (child->done) {
            child->Stop();
            delete child;
            children.erase(children.begin() + long(i));
        }
    }
}

void HOMItemAnimCombo::RenderBack(const math::Vec2& offset, float zoom) {
    // The last child draws first, so the kinds named earlier in the string end up on top.
    for (size_t i = children.size(); i-- > 0;) {
        children[i]->RenderBack(offset, zoom);
    }
}

void HOMItemAnimCombo::RenderFront(const math::Vec2& offset, float zoom) {
    for (size_t i = children.size(); i-- > 0;) {
        children[i]->RenderFront(offset, zoom);
    }
}

void HOMItemAnimCombo::OnLayoutChanged() {
    for (HOMMinigameItemAnim* child : children) {
        child->OnLayoutChanged();
    }
}

// Asks the children one by one and stops at the first that returns true, so an event has at most
// one taker and later names win. In "scale+fade" a ShowItem goes to fade, which always accepts,
// and scale never sees it.
template <typename F> bool HOMItemAnimCombo::Offer(F&& ask) {
    for (size_t i = children.size(); i-- > 0;) {
        if (ask(children[i])) {
            return true;
        }
    }
    return false;
}

bool HOMItemAnimCombo::OnItemPlaced(HOMItem* item, int correct, int extra) {
    return Offer([&](HOMMinigameItemAnim* c) { return c->OnItemPlaced(item, correct, extra); });
}

bool HOMItemAnimCombo::OnItemRemoved(HOMItem* item, int flag, int extra) {
    return Offer([&](HOMMinigameItemAnim* c) { return c->OnItemRemoved(item, flag, extra); });
}

bool HOMItemAnimCombo::ShowItem(HOMItem* item, int flag) {
    return Offer([&](HOMMinigameItemAnim* c) { return c->ShowItem(item, flag); });
}

bool HOMItemAnimCombo::HideItem(HOMItem* item, int flag) {
    return Offer([&](HOMMinigameItemAnim* c) { return c->HideItem(item, flag); });
}

bool HOMItemAnimCombo::SendItem(HOMItem* item, float x, float y, HOMItem* partner, int waypoint) {
    return Offer([&](HOMMinigameItemAnim* c) { return c->SendItem(item, x, y, partner, waypoint); });
}

bool HOMItemAnimCombo::OnCorrectItem(HOMItem* item, int flag) {
    return Offer([&](HOMMinigameItemAnim* c) { return c->OnCorrectItem(item, flag); });
}

bool HOMItemAnimCombo::OnWrongItem(HOMItem* item, int flag) {
    return Offer([&](HOMMinigameItemAnim* c) { return c->OnWrongItem(item, flag); });
}

bool HOMItemAnimCombo::SwapItems(HOMItem* a, HOMItem* b, int flagA, int flagB, const math::Vec2& posA,
                                 const math::Vec2& posB, int c, int d) {
    return Offer([&](HOMMinigameItemAnim* x) { return x->SwapItems(a, b, flagA, flagB, posA, posB, c, d); });
}

bool HOMItemAnimCombo::ChangeImage(HOMItem* item, const std::string& image, int flag, int b) {
    return Offer([&](HOMMinigameItemAnim* c) { return c->ChangeImage(item, image, flag, b); });
}

bool HOMItemAnimCombo::RotateItem(HOMItem* item, float from, float to, float cx, float cy, int flag, int b) {
    return Offer([&](HOMMinigameItemAnim* c) { return c->RotateItem(item, from, to, cx, cy, flag, b); });
}

bool HOMItemAnimCombo::Reserved7(int a, int b, int c, int d, int e, int f, int g) {
    return Offer([&](HOMMinigameItemAnim* x) { return x->Reserved7(a, b, c, d, e, f, g); });
}

bool HOMItemAnimCombo::Reserved3(int a, int b, int c) {
    return Offer([&](HOMMinigameItemAnim* x) { return x->Reserved3(a, b, c); });
}

void HOMItemAnimCombo::ResetItem(HOMItem* item, int flag) {
    // A reset goes to every child instead of through Offer, since more than one of them may hold
    // records for the item.
    for (size_t i = children.size(); i-- > 0;) {
        children[i]->ResetItem(item, flag);
    }
}

void HOMItemAnimCombo::SetEffectsEnabled(bool on) {
    HOMMinigameItemAnim::SetEffectsEnabled(on);
    for (HOMMinigameItemAnim* child : children) {
        child->SetEffectsEnabled(on);
    }
}

void HOMItemAnimCombo::SetStarted(bool on) {
    HOMMinigameItemAnim::SetStarted(on);
    for (HOMMinigameItemAnim* child : children) {
        child->SetStarted(on);
    }
}

void HOMItemAnimCombo::SetSpareFlag(bool on) {
    HOMMinigameItemAnim::SetSpareFlag(on);
    for (HOMMinigameItemAnim* child : children) {
        child->SetSpareFlag(on);
    }
}

// Searches from the first child on, the reverse of Offer, and returns only one list even if
// several children have one. The list can be a member of the child, as with simple_move, so the
// pointer must not be kept beyond that child's life.
num::CallbackList<HOMItem*>* HOMItemAnimCombo::GetEvent(int which) {
    for (HOMMinigameItemAnim* child : children) {
        if (num::CallbackList<HOMItem*>* event = child->GetEvent(which)) {
            return event;
        }
    }
    return nullptr;
}

// ---- move

void HOMItemAnimMove::Start() {
    // The arguments name a set of speeds. With no arguments or an unknown name the defaults from
    // the class stay in force.
    if (!args.empty()) {
        if (const ItemAnimInfo* speeds = ItemAnimData::Instance().Find(args)) {
            wanderSpeed = speeds->RandomMoveSpeed;
            foundSpeed = speeds->MoveToFoundSlotSpeed;
            turnRate = speeds->RotationSpeed;
        }
    }
    if (game != nullptr && game->layout) {
        game->layout->GetWaypoints(freeWaypoints, 0);
    } else {
        ELOG(MSG_WARNING) << "Cannot animate movement, no valid layout for minigame "
                          << (game != nullptr && game->record != nullptr ? game->record->Name
                                                                         : std::string());
    }
}

void HOMItemAnimMove::Stop() {
    // Only the records are owned here; the waypoints belong to the layout, so their pointers are
    // merely forgotten.
    records.clear();
    freeWaypoints.clear();
}

void HOMItemAnimMove::OnLayoutChanged() {
    // The old layout's waypoints are deleted with it; the wandering goes on over the new one's.
    freeWaypoints.clear();
    // Clearing the pointers keeps RemoveItem and PickWaypoint from putting a dead waypoint back on
    // the free list. Paths hold copied coordinates, so an item under way still finishes its
    // current leg.
    for (const auto& record : records) {
        record->waypoint = nullptr;
    }
    if (game != nullptr && game->layout) {
        game->layout->GetWaypoints(freeWaypoints, 0);
    }
}

// Returns the oldest record of the item, which for a sent pair is the item's own and not the twin
// appended after it.
HOMItemAnimMove::Record* HOMItemAnimMove::Find(HOMItem* item) const {
    for (const auto& record : records) {
        if (record->item == item) {
            return record.get();
        }
    }
    return nullptr;
}

bool HOMItemAnimMove::OnItemPlaced(HOMItem* item, int, int) {
    // One wandering record per item; placing it again changes nothing. A new record starts as
    // arrived with an empty path, which is the state in which Tick picks a waypoint for it.
    if (item != nullptr && Find(item) == nullptr) {
        auto record = std::make_unique<Record>();
        record->item = item;
        record->pos = item->GetPos(true);
        record->heading.Init(turnRate, 0.0f);
        record->speed = wanderSpeed;
        records.push_back(std::move(record));
    }
    return true;
}

void HOMItemAnimMove::RemoveItem(HOMItem* item) {
    // Every record: a sent item may have a second one that must not outlive it.
    for (size_t i = 0; i < records.size();) {
        if (records[i]->item == item) {
            // The reserved waypoint goes back on the free list, otherwise the other wanderers
            // would have ever fewer places to go.
            if (records[i]->waypoint != nullptr) {
                freeWaypoints.push_back(records[i]->waypoint);
            }
            records.erase(records.begin() + long(i));
        } else {
            ++i;
        }
    }
}

bool HOMItemAnimMove::OnItemRemoved(HOMItem* item, int, int) {
    RemoveItem(item);
    return true;
}

void HOMItemAnimMove::ResetItem(HOMItem* item, int) {
    RemoveItem(item);
}

bool HOMItemAnimMove::HideItem(HOMItem* item, int) {
    if (item != nullptr) {
        item->RunActions("HIDE_ITEM");
        RemoveItem(item);
    }
    return true;
}

bool HOMItemAnimMove::SendItem(HOMItem* item, float x, float y, HOMItem* partner, int waypoint) {
    // Only an item that already has a record can be sent. The pointer stays valid when the twin is
    // appended below, because the vector holds unique_ptrs and the records themselves do not move.
    Record* record = item != nullptr ? Find(item) : nullptr;
    if (record == nullptr) {
        return false;
    }
    record->path.clear();
    if (partner != nullptr) {
        const math::Vec2 target(x, y);
        const math::Vec2 from = item->GetPos(true);
        // Item and partner meet halfway: from (0.2, 0.4) with the partner at (0.6, 0.8) both head
        // for (0.4, 0.6). The item may then go on to its slot, while the twin ends there and is
        // hidden.
        const math::Vec2 mid((from.x + x) * 0.5f, (from.y + y) * 0.5f);
        record->path.push_back(mid);
        // The pause runs down during the flight too, so it sets the earliest moment to leave the
        // meeting point and is not an extra wait. Covering 0.28 units at speed 0.6 takes about
        // 0.47 seconds, which leaves about 0.03 of the 0.5 to wait.
        record->pause = math::Counter(0.5f);
        // The partner's half of the meeting: the item's picture flying from the partner's place.
        auto twin = std::make_unique<Record>();
        twin->item = item;
        twin->pos = target;
        twin->path.push_back(mid);
        twin->arrived = false;
        twin->wandering = false;
        twin->heading.Init(3600.0f, 0.0f);
        twin->drawn = true;
        twin->hideAtEnd = true;
        twin->speed = foundSpeed;
        twin->pause = math::Counter(0.5f);
        records.push_back(std::move(twin));
    }
    // A sent item gives up its wandering target so that others can use it.
    if (record->waypoint != nullptr) {
        freeWaypoints.push_back(record->waypoint);
        record->waypoint = nullptr;
    }
    record->wandering = false;
    // Replaces the slow wandering turn rate, so the item heads almost straight for its target
    // instead of curving towards it.
    record->heading.speed = 3600.0f;
    HOMLayoutWaypoint* slot = waypoint >= 0 && game != nullptr && game->layout
                                  ? game->layout->FindWaypointByUID(waypoint)
                                  : nullptr;
    if (slot != nullptr) {
        record->path.push_back(slot->GetTopLeft(item->size));
    } else {
        record->hideAtEnd = true;
    }
    // A record standing still would skip its first point; it sets out for it instead.
    if (!record->path.empty()) {
        record->arrived = false;
    }
    // From here on RenderFront draws the item at the record's position while the item itself is
    // flagged as removed.
    SetRemoved(item, true);
    record->drawn = true;
    record->speed = foundSpeed;
    // The match effect plays once, when the first path point has been reached and the pause is
    // over: at the meeting point if there is a partner, otherwise at the slot.
    record->matchPending = effectsEnabled && game != nullptr && game->kindCode == 4;
    // Set at once so that IsBusy is right before the next Tick, which works the flag out afresh.
    busy = true;
    return true;
}

void HOMItemAnimMove::PickWaypoint(Record& record) {
    std::vector<size_t> candidates;
    for (size_t i = 0; i < freeWaypoints.size(); ++i) {
        // Skips waypoints closer than about 0.16 units, the root of 0.025, so that each leg is a
        // visible move.
        if (DistSq(freeWaypoints[i]->GetTopLeft(record.item->size), record.pos) > 0.025f) {
            candidates.push_back(i);
        }
    }
    // With nowhere to go the record stays arrived with an empty path, so Tick tries again next
    // time. This also keeps the modulo below from dividing by zero.
    if (candidates.empty()) {
        return;
    }
    const size_t index = candidates[size_t(util::Rand()) % candidates.size()];
    HOMLayoutWaypoint* chosen = freeWaypoints[index];
    // The chosen waypoint leaves the free list, so no two items head for the same one. The old one
    // is returned only afterwards, so it cannot be picked again straight away and the index is
    // still right for the erase.
    freeWaypoints.erase(freeWaypoints.begin() + long(index));
    if (record.waypoint != nullptr) {
        freeWaypoints.push_back(record.waypoint);
    }
    record.waypoint = chosen;
    record.path.push_back(chosen->GetTopLeft(record.item->size));
    record.arrived = false;
}

void HOMItemAnimMove::Tick(float dt) {
    busy = false;
    for (size_t i = 0; i < records.size(); ++i) {
        Record& r = *records[i];
        r.pause.Tick(dt);
        // A reached point stays at the front of the path until the pause is over; only then is it
        // dropped and the next one begun.
        if (r.arrived && r.pause.IsDone()) {
            if (r.matchPending) {
                r.matchPending = false;
                if (game != nullptr) {
                    game->PlayEffect("_onmatch", r.item, r.pos);
                }
            }
            if (!r.path.empty()) {
                r.path.pop_front();
                if (!r.path.empty()) {
                    r.arrived = false;
                }
            }
            if (r.path.empty()) {
                // A sent item that has reached a slot matches neither branch: it keeps its record
                // and goes on being drawn there until it is removed.
                if (!r.wandering && r.hideAtEnd) {
                    r.drawn = false;
                    SetRemoved(r.item, true);
                    r.item->SetVisible(false);
                } else if (r.wandering) {
                    PickWaypoint(r);
                }
            }
        } else if (!r.arrived && !r.path.empty()) {
            const math::Vec2 target = r.path.front();
            const float step = dt * r.speed;
            // Within one step of the target the position snaps to it; otherwise the item could
            // overshoot and circle. With dt 0.05 and speed 0.6 the step is 0.03, so the squared
            // distance is compared with 0.0009.
            if (DistSq(r.pos, target) < step * step) {
                r.arrived = true;
                r.pos = target;
            } else {
                r.item->rotation = r.heading.current;
                r.item->StoreRecord();
                // Movement follows the current heading, not the line to the target. The heading
                // turns towards the target afterwards at its limited speed, which gives wandering
                // items their curved paths.
                const math::Vec2 dir = math::DirectionFromAngle(r.heading.current);
                r.pos = math::Vec2(r.pos.x + dir.x * step, r.pos.y + dir.y * step);
                r.item->SetPos(r.pos, true);
                r.heading.SetTarget(math::AngleTo(r.pos, target));
            }
            r.heading.Update(dt);
        }
        // Only sent items with path left make the kind busy; endless wandering must not hold up
        // whoever waits on IsBusy.
        if (!r.path.empty() && !r.wandering) {
            busy = true;
        }
    }
}

void HOMItemAnimMove::RenderFront(const math::Vec2& offset, float zoom) {
    for (const auto& record : records) {
        if (record->drawn) {
            // The flag is lifted for this one draw call, without ApplyState, and set again right
            // after. An item with a twin is drawn twice, once at each record's position.
            record->item->removed = false;
            record->item->RenderImage(record->pos, offset, zoom);
            record->item->removed = true;
        }
    }
}

// ---- fly kinds

int HOMItemAnimFly::Opposite(int direction) {
    // Leaving items use the far edge: "fly_left" brings them in from the left and sends them out
    // to the right. Surround has no opposite, so a leaving item gets a random edge as well.
    switch (direction) {
    case kTop:
        return kBottom;
    case kBottom:
        return kTop;
    case kLeft:
        return kRight;
    case kRight:
        return kLeft;
    default:
        return kSurround;
    }
}

math::Vec2 HOMItemAnimFly::OutsidePoint(int direction, const math::Vec2& pos, const math::Vec2& size) {
    // Picks one of the four edges at random and a random place along it, ignoring the item's own
    // position. The range starts at minus the item's size so that it can also come from beyond the
    // corners.
    if (direction == kSurround) {
        util::Random& random = util::Random::Instance();
        switch (util::Rand() % 4) {
        case 0:
            return {random.Float(-size.x, 1.0f), -size.y};
        case 1:
            return {random.Float(-size.x, 1.0f), 1.0f};
        case 2:
            return {-size.x, random.Float(-size.y, 1.0f)};
        default:
            return {1.0f, random.Float(-size.y, 1.0f)};
        }
    }
    // The screen spans 0 to 1 and the position is the top left corner, so minus the size lies just
    // outside on one side and 1 on the other. An item of size (0.2, 0.1) at (0.5, 0.3) gets (-0.2,
    // 0.3) for left and (1, 0.3) for right.
    switch (direction) {
    case kTop:
        return {pos.x, -size.y};
    case kBottom:
        return {pos.x, 1.0f};
    case kLeft:
        return {-size.x, pos.y};
    default:
        return {1.0f, pos.y};
    }
}

bool HOMItemAnimFly::Add(HOMItem* item, const math::Vec2& start, const math::Vec2& end) {
    Record record;
    record.item = item;
    record.start = start;
    record.end = end;
    // Each flight still in the list adds 0.1 seconds, so a third item added behind two others
    // waits 0.2 while a lone one starts at once.
    record.delay = kStagger * float(records.size());
    record.rotation = item->rotation;
    record.spin = util::Rand() % 2 == 0 ? -1.0f : 1.0f;
    records.push_back(record);
    // The room keeps drawing the item while it flies, so it is seen coming in.
    item->SetPos(start, true);
    return true;
}

bool HOMItemAnimFly::ShowItem(HOMItem* item, int) {
    if (item == nullptr) {
        return false;
    }
    // The item's present position becomes the end of the flight, so it has to be in its final
    // place before it is shown.
    const math::Vec2 end = item->GetPos(true);
    return Add(item, OutsidePoint(direction, end, item->size), end);
}

bool HOMItemAnimFly::HideItem(HOMItem* item, int) {
    if (item == nullptr) {
        return false;
    }
    const math::Vec2 start = item->GetPos(true);
    return Add(item, start, OutsidePoint(Opposite(direction), start, item->size));
}

bool HOMItemAnimFly::IsAnimatingItem(HOMItem* item, int) {
    for (const Record& record : records) {
        if (record.item == item) {
            return true;
        }
    }
    return false;
}

// Drops the item's flights without applying their end position or saved rotation; the item stays
// as the last Tick left it.
void HOMItemAnimFly::ResetItem(HOMItem* item, int) {
    for (size_t i = records.size(); i-- > 0;) {
        if (records[i].item == item) {
            records.erase(records.begin() + long(i));
        }
    }
}

void HOMItemAnimFly::Tick(float dt) {
    for (size_t i = records.size(); i-- > 0;) {
        Record& r = records[i];
        float flightDt = dt;
        if (r.delay > 0.0f) {
            r.delay -= dt;
            if (r.delay > 0.0f) {
                r.item->SetPos(r.start, true);
                continue;
            }
            // Time left over from the delay goes into the flight, which keeps the stagger
            // independent of the frame rate. With a delay of 0.1 and dt 0.06, the second tick
            // overshoots by 0.02 and the flight advances by 0.02.
            flightDt = -r.delay;
        }
        r.flight.Tick(flightDt);
        if (r.flight.IsDone()) {
            // Sets the exact end position and the saved rotation, so no rounding from the last
            // frame remains.
            r.item->SetPos(r.end, true);
            r.item->rotation = r.rotation;
            r.item->StoreRecord();
            SetRemoved(r.item, false);
            records.erase(records.begin() + long(i));
            continue;
        }
        const float p = ItemAnimProgress(r.flight);
        // One full turn over the flight, in the direction drawn at random in Add. With spin -1 and
        // p 0.25 the item is 90 degrees back from its saved rotation.
        r.item->rotation = p * r.spin * 360.0f + r.rotation;
        r.item->StoreRecord();
        // A sideways bow across the flight direction: zero at both ends and 0.1 at the halfway
        // point, so start and end are still met exactly. Surround flights get none and run
        // straight.
        const float w = 0.1f * std::sin(p * 3.14159f);
        math::Vec2 wobble(0.0f, 0.0f);
        switch (direction) {
        case kTop:
            wobble.x = w;
            break;
        case kBottom:
            wobble.x = -w;
            break;
        case kLeft:
            wobble.y = -w;
            break;
        case kRight:
            wobble.y = w;
            break;
        default:
            break;
        }
        r.item->SetPos(math::Vec2(r.start.x + p * (r.end.x - r.start.x) + wobble.x,
                                  r.start.y + p * (r.end.y - r.start.y) + wobble.y),
                       true);
    }
}

// ---- simple_move

bool HOMItemAnimSimpleMove::MoveItemTo(HOMItem* item, float x, float y) {
    if (item == nullptr) {
        return false;
    }
    Record record;
    record.item = item;
    record.start = item->GetPos(true);
    record.end = math::Vec2(x, y);
    // The distance serves as the duration in seconds: from (0.1, 0.2) to (0.4, 0.6) is 0.5 units
    // and takes half a second.
    const float length = std::sqrt(DistSq(record.start, record.end));
    record.timer = math::Counter(length);
    records.push_back(record);
    return true;
}

bool HOMItemAnimSimpleMove::SwapItems(HOMItem* a, HOMItem* b, int, int, const math::Vec2&, const math::Vec2&,
                                      int, int) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // Both places are read from the items before either move begins, and the positions passed in
    // are ignored. The two moves are separate records, so the arrival event fires once for each
    // item.
    const math::Vec2 posA = a->GetPos(true);
    const math::Vec2 posB = b->GetPos(true);
    MoveItemTo(a, posB.x, posB.y);
    MoveItemTo(b, posA.x, posA.y);
    return true;
}

// The way to tell that an item is gliding, since IsBusy stays false for this kind even while
// records are running.
bool HOMItemAnimSimpleMove::IsAnimatingItem(HOMItem* item, int) {
    for (const Record& record : records) {
        if (record.item == item) {
            return true;
        }
    }
    return false;
}

bool HOMItemAnimSimpleMove::HideItem(HOMItem* item, int) {
    for (size_t i = records.size(); i-- > 0;) {
        if (records[i].item == item) {
            records.erase(records.begin() + long(i));
        }
    }
    // Returns false even after dropping moves, so a combo still offers the hide to the children
    // named before this one.
    return false;
}

void HOMItemAnimSimpleMove::Tick(float dt) {
    for (size_t i = records.size(); i-- > 0;) {
        Record& r = records[i];
        r.timer.Tick(dt);
        if (r.timer.IsDone()) {
            // The item is copied out because the erase invalidates r. Erasing before the event
            // means listeners find this move already gone and may start a new one for the same
            // item.
            HOMItem* item = r.item;
            item->SetPos(r.end, true);
            records.erase(records.begin() + long(i));
            arrived.Fire(item);
            // A listener may have added or dropped records.
            i = std::min(i, records.size());
            continue;
        }
        const float p = ItemAnimProgress(r.timer);
        r.item->SetPos(
            math::Vec2(r.start.x + p * (r.end.x - r.start.x), r.start.y + p * (r.end.y - r.start.y)), true);
    }
}

num::CallbackList<HOMItem*>* HOMItemAnimSimpleMove::GetEvent(int which) {
    // Event 0, an item reaching its target, is the only one this kind has.
    return which == 0 ? &arrived : nullptr;
}

} // namespace hom
