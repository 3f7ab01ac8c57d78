// The swap, picture-change, spin and recipe kinds of item animation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/param_set.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_recipe_matcher.h"
#include "hom/data/hom_sound_data.h"
#include "hom/minigame/hom_item_anim_kinds.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

void SetRemoved(HOMItem* item, bool on) {
    item->removed = on;
    item->ApplyState();
}

math::Vec2 Lerp(const math::Vec2& a, const math::Vec2& b, float p) {
    return {a.x + p * (b.x - a.x), a.y + p * (b.y - a.y)};
}

// A file picture fits the item's size; a sprite-set entry keeps its own.
std::unique_ptr<ui::UISprite> LoadPicture(const std::string& path, bool isSprite, const HOMItem* item) {
    // The result is never null, even for an empty path or a failed load, so the drawing code can
    // dereference it without a test.
    auto sprite = std::make_unique<ui::UISprite>();
    if (path.empty()) {
        return sprite;
    }
    if (isSprite) {
        sprite->Load(path);
    } else if (sprite->Setup(path, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false)) {
        math::Vec2 natural(0.0f, 0.0f);
        sprite->GetSize(natural, 1.0f);
        if (natural.x > 0.0f && natural.y > 0.0f) {
            sprite->size = item->size;
        }
    }
    return sprite;
}

} // namespace

// ---- picswap, picswaplock

bool HOMItemAnimPicSwap::SwapItems(HOMItem* a, HOMItem* b, int flagA, int flagB, const math::Vec2& posA,
                                   const math::Vec2& posB, int, int) {
    if (a == nullptr || b == nullptr || a == b) {
        return false;
    }
    auto record = std::make_unique<Record>();
    record->item1 = a;
    record->item2 = b;
    // posA is where item a ends and posB where it starts; item b flies the same line the other
    // way. With posB (0.2, 0.5) and posA (0.6, 0.5), item1 goes from x 0.2 to x 0.6.
    record->a = posB;
    record->b = posA;
    record->correct1 = flagA != 0;
    record->correct2 = flagB != 0;
    math::AngleTracker heading;
    heading.Set(math::AngleTo(record->a, record->b));
    const math::Vec2 side = heading.GetPerpendicularDirection();
    const float dx = record->b.x - record->a.x;
    const float dy = record->b.y - record->a.y;
    // The bulge is the perpendicular direction times half the distance, so points 0.4 apart give a
    // factor of 0.2. Without it both pictures would meet halfway along the straight line.
    const float half = 0.5f * std::sqrt(dx * dx + dy * dy);
    record->bulge = math::Vec2(side.x * half, side.y * half);
    SetRemoved(a, true);
    SetRemoved(b, true);
    OnSwapStarted(*record);
    records.push_back(std::move(record));
    return true;
}

void HOMItemAnimPicSwap::PositionsAt(const Record& record, float p, math::Vec2& first, math::Vec2& second) {
    // The sine is close to 0 at both ends and about 1 at p = 0.5, so the paths part by a full
    // bulge to either side just where they would collide. Tick sets the exact end places.
    const float s = std::sin(p * 3.141f);
    const math::Vec2 one = Lerp(record.a, record.b, p);
    const math::Vec2 two = Lerp(record.b, record.a, p);
    first = math::Vec2(one.x + s * record.bulge.x, one.y + s * record.bulge.y);
    second = math::Vec2(two.x - s * record.bulge.x, two.y - s * record.bulge.y);
}

void HOMItemAnimPicSwap::RenderFront(const math::Vec2& offset, float zoom) {
    for (const auto& record : records) {
        math::Vec2 first;
        math::Vec2 second;
        PositionsAt(*record, ItemAnimProgress(record->timer), first, second);
        // The flag is lifted for this one draw and put back at once, without ApplyState, so
        // outside the draw the item stays removed for the whole flight.
        record->item1->removed = false;
        record->item1->RenderImage(first, offset, zoom);
        record->item1->removed = true;
        record->item2->removed = false;
        record->item2->RenderImage(second, offset, zoom);
        record->item2->removed = true;
    }
}

void HOMItemAnimPicSwap::Tick(float dt) {
    // Walking from the back lets a finished record be erased without shifting the ones still to
    // visit.
    for (size_t i = records.size(); i-- > 0;) {
        Record& r = *records[i];
        r.timer.Tick(dt);
        if (!r.timer.IsDone()) {
            continue;
        }
        // The places must be set before OnItemLanded, because picswaplock reads the item's
        // position there to centre its flash. The record is erased last, since r refers to it.
        r.item1->SetPos(r.b, true);
        r.item2->SetPos(r.a, true);
        SetRemoved(r.item1, false);
        SetRemoved(r.item2, false);
        OnItemLanded(r.item1, r.correct1);
        OnItemLanded(r.item2, r.correct2);
        OnSwapFinished(r);
        records.erase(records.begin() + long(i));
    }
}

// Cuts short a swap that involves the item. OnItemLanded is not called here, so an interrupted
// swap brings no flash, but OnSwapFinished still follows the earlier OnSwapStarted.
void HOMItemAnimPicSwap::ResetItem(HOMItem* item, int) {
    for (size_t i = records.size(); i-- > 0;) {
        Record& r = *records[i];
        if (r.item1 != item && r.item2 != item) {
            continue;
        }
        // The other piece lands; the caller places the item itself.
        if (r.item1 != item) {
            SetRemoved(r.item1, false);
            r.item1->SetPos(r.b, true);
        }
        if (r.item2 != item) {
            SetRemoved(r.item2, false);
            r.item2->SetPos(r.a, true);
        }
        OnSwapFinished(r);
        records.erase(records.begin() + long(i));
    }
}

void HOMItemAnimPicSwap::Stop() {
    for (auto& record : records) {
        OnSwapFinished(*record);
    }
    records.clear();
}

bool HOMItemAnimPicSwap::IsAnimatingItem(HOMItem* item, int) {
    for (const auto& record : records) {
        if (record->item1 == item || record->item2 == item) {
            return true;
        }
    }
    return false;
}

HOMItemAnimPicSwapLock::~HOMItemAnimPicSwapLock() = default;

// The base Tick calls this as a piece lands. A piece that is not correct, or has no picture path,
// gets no flash.
void HOMItemAnimPicSwapLock::OnItemLanded(HOMItem* item, bool correct) {
    if (!correct || item == nullptr) {
        return;
    }
    bool isSprite = false;
    const std::string path = item->GetImagePath(isSprite);
    if (path.empty()) {
        return;
    }
    Flash flash;
    flash.sprite = LoadPicture(path, isSprite, item);
    const math::Vec2 pos = item->GetPos(true);
    flash.centre = math::Vec2(pos.x + item->size.x * 0.5f, pos.y + item->size.y * 0.5f);
    flashes.push_back(std::move(flash));
}

void HOMItemAnimPicSwapLock::Tick(float dt) {
    HOMItemAnimPicSwap::Tick(dt);
    for (size_t i = flashes.size(); i-- > 0;) {
        flashes[i].timer.Tick(dt);
        if (flashes[i].timer.IsDone()) {
            flashes.erase(flashes.begin() + long(i));
        }
    }
}

void HOMItemAnimPicSwapLock::RenderFront(const math::Vec2& offset, float zoom) {
    HOMItemAnimPicSwap::RenderFront(offset, zoom);
    for (Flash& flash : flashes) {
        const float p = ItemAnimProgress(flash.timer);
        ui::UISprite& sprite = *flash.sprite;
        // The size is put back after the draw, or the growth would pile up from frame to frame. At
        // zoom 1 the picture is 1.25 times its own size at p = 0.5.
        const math::Vec2 natural = sprite.size;
        const float grow = zoom * (1.0f + 0.5f * p);
        sprite.size = math::Vec2(natural.x * grow, natural.y * grow);
        sprite.pos = math::Vec2((flash.centre.x - offset.x) * zoom, (flash.centre.y - offset.y) * zoom);
        sprite.color = (uint32_t(FlashAlpha(p)) << 24) | 0x00FFFFFFu;
        sprite.RenderRotated();
        sprite.size = natural;
    }
}

// ---- swapimage

HOMItemAnimSwapImage::~HOMItemAnimSwapImage() = default;

bool HOMItemAnimSwapImage::ChangeImage(HOMItem* item, const std::string& image, int flag, int) {
    if (item == nullptr) {
        return true;
    }
    // The old name has to be read before SetImage replaces it, since the record needs a sprite of
    // both pictures.
    const std::string previous = item->GetImage();
    item->SetImage(image);
    // Before the start, or while a change of the same item is still running, the picture changes
    // without a new record. An item thus has one record at most, and a running one goes on with
    // the sprites it began with.
    if (!started || IsAnimatingItem(item, 0)) {
        return true;
    }
    const auto load = [item](const std::string& name) {
        // A dot after the first character marks a file; a name without one is a sprite-set entry.
        // In the folder rooms/attic, key.png loads rooms/attic/key.png, while a file name with a
        // slash is used as it stands.
        const bool isFile = name.find('.', 1) != std::string::npos;
        if (!isFile) {
            return LoadPicture(name, true, item);
        }
        const std::string folder = item->room != nullptr ? item->room->folder : std::string();
        return LoadPicture(name.find('/') != std::string::npos ? name : folder + "/" + name, false, item);
    };
    Record record;
    record.oldSprite = load(previous);
    record.newSprite = load(image);
    record.pos = item->GetPos(true);
    record.item = item;
    record.followUp = flag != 0;
    records.push_back(std::move(record));
    return true;
}

void HOMItemAnimSwapImage::Tick(float dt) {
    for (size_t i = records.size(); i-- > 0;) {
        Record& r = records[i];
        r.timer.Tick(dt);
        if (!r.timer.IsDone()) {
            continue;
        }
        SetRemoved(r.item, false);
        // The follow-up needs a non-zero flag from ChangeImage, non-empty args and a room; args is
        // then passed on as the transition.
        if (r.followUp && !args.empty() && r.item->room != nullptr) {
            r.item->room->CreateItemTransition(r.item, args);
        }
        records.erase(records.begin() + long(i));
    }
}

void HOMItemAnimSwapImage::RenderFront(const math::Vec2& offset, float zoom) {
    // The shadow offset below is in pixels and becomes a screen fraction here: 8 pixels on a width
    // of 1000 are 0.008. The floor of 1 prevents a division by zero.
    const float pixelW = std::max(1.0f, float(screen::values.Width()));
    const float pixelH = std::max(1.0f, float(screen::values.Height()));
    for (Record& r : records) {
        const float p = ItemAnimProgress(r.timer);
        const float s = std::sin(p * 3.14159f);
        const auto draw = [&](ui::UISprite& sprite, float sign) {
            const math::Vec2 natural = sprite.size;
            // The two pictures slide in opposite directions until p = 0.5 and then back. With a
            // width of 0.2 each is at most 0.05 to the side of the item's place.
            const math::Vec2 shift(sign * 0.25f * s * natural.x, sign * 0.1f * s * natural.y);
            sprite.size = math::Vec2(natural.x * zoom, natural.y * zoom);
            const math::Vec2 at((r.pos.x + shift.x - offset.x) * zoom, (r.pos.y + shift.y - offset.y) * zoom);
            sprite.pos = math::Vec2(at.x + 8.0f * s * zoom / pixelW, at.y + 8.0f * s * zoom / pixelH);
            sprite.color = 0x80000000u;
            sprite.Render();
            sprite.pos = at;
            sprite.color = 0xFFFFFFFFu;
            sprite.Render();
            sprite.size = natural;
        };
        // The draw order flips when the pictures are furthest apart, so the new one comes to the
        // front where they overlap least.
        if (p < 0.5f) {
            draw(*r.newSprite, 1.0f);
            draw(*r.oldSprite, -1.0f);
        } else {
            draw(*r.oldSprite, -1.0f);
            draw(*r.newSprite, 1.0f);
        }
    }
}

bool HOMItemAnimSwapImage::IsAnimatingItem(HOMItem* item, int) {
    for (const Record& record : records) {
        if (record.item == item) {
            return true;
        }
    }
    return false;
}

void HOMItemAnimSwapImage::ResetItem(HOMItem* item, int) {
    for (size_t i = records.size(); i-- > 0;) {
        if (records[i].item == item) {
            records.erase(records.begin() + long(i));
        }
    }
}

void HOMItemAnimSwapImage::Stop() {
    for (Record& record : records) {
        SetRemoved(record.item, false);
    }
}

// ---- rotscale

int HOMItemAnimRotScale::Turns() const {
    // Text that is no number, zero or a negative count gives one turn. For a number too big for it
    // strtol returns the largest long, and the cap then keeps the cast to int in range.
    const long turns = std::strtol(args.c_str(), nullptr, 10);
    return turns > 0 ? int(std::min(turns, 1000000L)) : 1;
}

bool HOMItemAnimRotScale::Begin(HOMItem* item, float from, float to) {
    if (item == nullptr) {
        return true;
    }
    for (Record& record : records) {
        if (record.item == item) {
            // An item already turning gets no second record: its timer starts over with the new
            // scales and its turns stay as first read. Its visible scale follows with the next
            // Tick.
            record.timer.remaining = record.timer.duration;
            record.from = from;
            record.to = to;
            return true;
        }
    }
    Record record;
    record.item = item;
    record.from = from;
    record.to = to;
    record.turns = Turns();
    records.push_back(record);
    item->scale = from;
    item->rotation = 0.0f;
    item->StoreRecord();
    return true;
}

void HOMItemAnimRotScale::Tick(float dt) {
    for (size_t i = records.size(); i-- > 0;) {
        Record& r = records[i];
        r.timer.Tick(dt);
        if (r.timer.IsDone()) {
            r.item->scale = r.to;
            r.item->rotation = 0.0f;
            r.item->StoreRecord();
            records.erase(records.begin() + long(i));
            continue;
        }
        const float p = ItemAnimProgress(r.timer);
        // With 3 turns at p = 0.5 the angle is 540, which fmod brings to 180.
        r.item->rotation = std::fmod(p * float(r.turns) * 360.0f, 360.0f);
        r.item->scale = r.from + p * (r.to - r.from);
        r.item->StoreRecord();
    }
}

void HOMItemAnimRotScale::ResetItem(HOMItem* item, int) {
    for (size_t i = records.size(); i-- > 0;) {
        if (records[i].item == item) {
            records.erase(records.begin() + long(i));
        }
    }
}

// ---- popanim

void HOMItemAnimPop::Start() {
    if (args.empty()) {
        return;
    }
    const num::ParamSet params(args);
    // Each value passes itself as the default, so a setting missing from args keeps what it had.
    time = params.GetFloat("time", time);
    pop = params.GetFloat("pop", pop);
    spin = params.GetInt("spin", spin);
    startAnimated = !params.HasFlag("nostart", false);
}

void HOMItemAnimPop::Add(HOMItem* item, bool showing) {
    // A running record of the item goes first, so a hide replaces a show under way and two records
    // never drive one item. Both callers have checked item for null.
    ResetItem(item, 0);
    Record record;
    record.item = item;
    record.rotation = item->rotation;
    record.timer = math::Counter(time);
    record.showing = showing;
    records.push_back(record);
}

bool HOMItemAnimPop::ShowItem(HOMItem* item, int) {
    // HideItem clears firstShow, so with nostart a show is refused until the first hide and
    // animated after it.
    if (firstShow && !startAnimated) {
        return false;
    }
    if (item != nullptr) {
        Add(item, true);
    }
    return true;
}

bool HOMItemAnimPop::HideItem(HOMItem* item, int) {
    firstShow = false;
    if (item != nullptr) {
        Add(item, false);
    }
    return true;
}

bool HOMItemAnimPop::IsAnimatingItem(HOMItem* item, int) {
    for (const Record& record : records) {
        if (record.item == item) {
            return true;
        }
    }
    return false;
}

void HOMItemAnimPop::ResetItem(HOMItem* item, int) {
    for (size_t i = records.size(); i-- > 0;) {
        if (records[i].item == item) {
            records.erase(records.begin() + long(i));
        }
    }
}

void HOMItemAnimPop::Tick(float dt) {
    if (!started) {
        return;
    }
    for (size_t i = records.size(); i-- > 0;) {
        Record& r = records[i];
        HOMItem* item = r.item;
        r.timer.Tick(dt);
        if (r.timer.IsDone()) {
            item->rotation = r.rotation;
            if (r.showing) {
                item->scale = 1.0f;
                // A show has two phases in one record: once the growth ends, popped is set and the
                // timer restarts for the pop. The second time, or with pop at 0, the record is
                // erased below.
                if (!r.popped && pop > 0.0f) {
                    r.popped = true;
                    r.timer = math::Counter(pop);
                    item->StoreRecord();
                    continue;
                }
            } else {
                SetRemoved(item, true);
            }
            item->StoreRecord();
            records.erase(records.begin() + long(i));
            continue;
        }
        const float p = ItemAnimProgress(r.timer);
        float angle = 0.0f;
        float scale = 1.0f;
        if (!r.showing) {
            angle = -p * 360.0f * float(spin);
            scale = 1.0f - p;
        } else if (r.popped) {
            // Rises in a straight line from 1 to 1.25 at p = 0.5 and falls back to 1.
            scale = 1.0f + 0.5f * std::min(p, 1.0f - p);
        } else {
            angle = p * 360.0f * float(spin);
            scale = p;
        }
        // One turn is added or taken off where needed: a rest angle of 30, hiding at p = 0.5 with
        // spin 1, gives 30 - 180 = -150, which is stored as 210.
        float rotation = r.rotation + angle;
        if (rotation < 0.0f) {
            rotation += 360.0f;
        } else if (rotation > 360.0f) {
            rotation -= 360.0f;
        }
        item->rotation = rotation;
        item->scale = scale;
        item->StoreRecord();
    }
}

// ---- recipe

void HOMItemAnimRecipe::Start() {
    if (game == nullptr || game->room == nullptr || args.empty()) {
        // Setting done makes the game's Tick stop and delete this animation. A name that finds no
        // group leaves done unset and resets nothing.
        done = true;
        return;
    }
    const RecipeGroup* set = RecipeData::Instance().Find(args);
    if (set == nullptr) {
        return;
    }
    for (const auto& recipe : set->Rows) {
        if (recipe && !recipe->ResultTarget.empty()) {
            if (HOMItem* target = game->room->items.FindByName(recipe->ResultTarget)) {
                target->Reset();
            }
        }
    }
}

void HOMItemAnimRecipe::Stop() {
    present.clear();
}

void HOMItemAnimRecipe::Add(HOMItem* item) {
    // Duplicates are refused and dirty is set just for a real change, so placing an item twice
    // causes no new evaluation. Matching itself is left to Tick.
    if (item != nullptr && std::find(present.begin(), present.end(), item) == present.end()) {
        present.push_back(item);
        dirty = true;
    }
}

void HOMItemAnimRecipe::Remove(HOMItem* item) {
    const auto at = std::find(present.begin(), present.end(), item);
    if (item != nullptr && at != present.end()) {
        present.erase(at);
        dirty = true;
    }
}

bool HOMItemAnimRecipe::OnItemPlaced(HOMItem* item, int correct, int) {
    if (correct != 0) {
        Add(item);
    } else {
        Remove(item);
    }
    return true;
}

bool HOMItemAnimRecipe::OnCorrectItem(HOMItem* item, int) {
    Add(item);
    return false;
}

bool HOMItemAnimRecipe::OnWrongItem(HOMItem* item, int) {
    Remove(item);
    return false;
}

bool HOMItemAnimRecipe::HideItem(HOMItem* item, int) {
    Remove(item);
    return false;
}

bool HOMItemAnimRecipe::SwapItems(HOMItem* a, HOMItem* b, int flagA, int flagB, const math::Vec2&,
                                  const math::Vec2&, int, int) {
    if (flagA != 0) {
        Add(a);
    } else {
        Remove(a);
    }
    // When b is missing or the same item as a, flagA alone decides; otherwise flagB could undo
    // what was just noted.
    if (b != nullptr && b != a) {
        if (flagB != 0) {
            Add(b);
        } else {
            Remove(b);
        }
    }
    return false;
}

void HOMItemAnimRecipe::Tick(float) {
    if (dirty && game != nullptr && !game->IsBusy()) {
        // Cleared before Evaluate, because the actions run there may add or remove items, and
        // clearing it afterwards would lose that change. Waiting for an idle game also lets
        // several changes be judged together.
        dirty = false;
        Evaluate();
    }
}

void HOMItemAnimRecipe::RunOn(const std::string& action, const std::string& target) {
    if (action.empty() || game == nullptr || game->room == nullptr) {
        return;
    }
    if (target.empty()) {
        game->room->RunActions(action, false, std::string());
        return;
    }
    // A target may name several items: door:lamp runs the action on both, and names not found in
    // the room are skipped.
    for (const std::string& name : util::Split(target, ":,|", true)) {
        if (HOMItem* item = game->room->items.FindByName(name)) {
            item->FinishActions();
            item->RunActions(action);
        }
    }
}

void HOMItemAnimRecipe::Evaluate() {
    std::vector<const RecipeInfo*> matches;
    HOMRecipeMatcher::Instance().FindMatches(args, present, matches);
    for (const RecipeInfo* recipe : matches) {
        // A recipe runs its result when it enters active and not again while it stays there. It is
        // listed before its actions run.
        if (std::find(active.begin(), active.end(), recipe) == active.end()) {
            active.push_back(recipe);
            RunOn(recipe->ResultAction, recipe->ResultTarget);
        }
    }
    // Every match is in active by now, so there is something to undo only if active is the longer
    // list: with two active recipes and one match, the loop checks which one no longer holds.
    if (matches.size() >= active.size()) {
        return;
    }
    for (size_t i = active.size(); i-- > 0;) {
        const RecipeInfo* recipe = active[i];
        if (HOMRecipeMatcher::Instance().StillMatches(recipe, present, false)) {
            continue;
        }
        active.erase(active.begin() + long(i));
        // The undo has its own target; an empty one means the room.
        RunOn(recipe->UndoAction, recipe->UndoTarget);
    }
}

} // namespace hom
