/*
 * Runs locks in which the player turns triggers and the triggers move groups of switches.
 * CheckVariations sorts the item list into triggers and plain switches, and RandomizeSwitches
 * carries the triggers' start variations over to the groups. TurnSwitch only steps the trigger and
 * marks it pending; Tick passes its steps to ApplyGroupStep once the trigger stops animating. Hint
 * clicks a trigger that stands wrong, or searches the click combinations when the triggers are
 * right but the switches are not. The rotating kind overrides SetSwitchImage and ApplyGroupStep so
 * that switches can turn through a queue of angles worked off in Tick.
 */
#include "hom/minigame/hom_minigame_combi_switch.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

// Ignores case. The size test comes first because std::equal reads b for the whole length of a,
// and the casts keep tolower from getting a negative char, which is undefined.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

float AngleOf(int variation, int variations) {
    return variations > 0 ? static_cast<float>(variation) / static_cast<float>(variations) * 360.0f : 0.0f;
}

} // namespace

HOMMinigameCombiSwitch::HOMMinigameCombiSwitch(HOMRoom* room) : HOMMinigameCombi(room) {}

HOMMinigameCombiSwitch::~HOMMinigameCombiSwitch() = default;

void HOMMinigameCombiSwitch::ReadParams() {
    HOMMinigameCombi::ReadParams();
    rotateTriggers = GetParam("RotateTriggers", -1.0f) > 0.0f;
    staticTriggers = GetParam("StaticTriggers", -1.0f) > 0.0f;
}

// The % operator keeps the sign of the value, so -1 with 4 variations first gives -1 and is then
// raised to 3. Fewer than 1 variation gives 0 instead of a division by zero.
int HOMMinigameCombiSwitch::Wrap(int64_t value, int variations) {
    if (variations < 1) {
        return 0;
    }
    int64_t wrapped = value % variations;
    if (wrapped < 0) {
        wrapped += variations;
    }
    return static_cast<int>(wrapped);
}

std::vector<std::pair<std::string, int>> HOMMinigameCombiSwitch::ParseSteps(const std::string& inner) {
    std::vector<std::pair<std::string, int>> steps;
    for (const std::string& piece : util::Split(inner, ",", true)) {
        const std::vector<std::string> parts = util::Split(piece, ":", true);
        if (parts.empty()) {
            continue;
        }
        // A group without a count moves by 1; a count that is not a number becomes 0 through atoi,
        // so its group does not move.
        steps.emplace_back(parts[0], parts.size() > 1 ? std::atoi(parts[1].c_str()) : 1);
    }
    return steps;
}

// Fills triggers itself and hands the plain switches back in out. Both keep pointers into the rows
// of itemList, so the list must outlive them. Entries with fewer than two variations or no
// CustomData are logged and skipped.
void HOMMinigameCombiSwitch::CheckVariations(std::vector<const ItemListRow*>& out) {
    triggers.clear();
    if (!itemList) {
        return;
    }
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& entry = *owned;
        if (ReadsOwnEntry(entry)) {
            continue;
        }
        if (entry.VariationC <= 1) {
            ELOG(MSG_WARNING) << "Item " << entry.Item
                              << " does not have enough variations for combination minigame!!!";
            continue;
        }
        if (entry.CustomData.empty()) {
            ELOG(MSG_WARNING) << "Item " << entry.Item
                              << " does not have valid CustomData for switched combination minigame!!!";
            continue;
        }
        std::string head;
        std::string inner;
        util::SplitEnclosed(entry.CustomData, head, inner, '[', ']');
        // Without a filled bracket the entry is a plain switch, and its whole CustomData is the
        // group name ApplyGroupStep compares; "lid[ringA:1]" makes a trigger instead.
        if (inner.empty()) {
            out.push_back(&entry);
            continue;
        }
        const std::string itemName = FormatIndexedName(entry.Item, -1, 1);
        HOMItem* item = room ? room->items.FindByName(itemName) : nullptr;
        if (!item) {
            ELOG(MSG_WARNING) << "Warning! Could not find trigger item " << itemName << " in room!!!";
            continue;
        }
        auto trigger = std::make_unique<HOMCombiTrigger>();
        trigger->item = item;
        trigger->entry = &entry;
        trigger->name = entry.Item;
        trigger->variations = entry.VariationC;
        trigger->steps = ParseSteps(inner);
        // The position in this list decides the turning direction in TurnSwitch and Hint, and
        // skipped entries do not count toward it.
        triggers.push_back(std::move(trigger));
    }
}

HOMCombiTrigger* HOMMinigameCombiSwitch::FindTrigger(const HOMItem* item) {
    if (!item) {
        return nullptr;
    }
    for (const auto& trigger : triggers) {
        if (trigger->item == item) {
            return trigger.get();
        }
    }
    return nullptr;
}

void HOMMinigameCombiSwitch::ShowTrigger(HOMCombiTrigger& trigger, bool animate, float from) {
    if (staticTriggers || !trigger.item) {
        return;
    }
    if (!rotateTriggers) {
        SetSwitchImage(trigger.item, trigger.name, trigger.current);
        return;
    }
    const float to = AngleOf(trigger.current, trigger.variations);
    if (animate && itemAnim) {
        const math::Vec2 centre = trigger.item->GetCenter(true);
        // If RotateItem accepts, the animation brings the item to the angle; setting it here as
        // well would make it jump.
        if (itemAnim->RotateItem(trigger.item, from, to, centre.x, centre.y, 0, 0)) {
            return;
        }
    }
    trigger.item->SetRotation(to);
    trigger.item->StoreRecord();
}

void HOMMinigameCombiSwitch::RandomizeSwitches() {
    // Keeps the rotating kind from animating the setup: its ApplyGroupStep raises inClick, but
    // SetSwitchImage tests inSetup first and sets the angle at once.
    inSetup = true;
    for (auto& owned : triggers) {
        HOMCombiTrigger& trigger = *owned;
        if (!trigger.item) {
            continue;
        }
        trigger.current = StartVariation(trigger.entry, trigger.variations);
        trigger.item->SetActive(true);
        ShowTrigger(trigger, false, 0.0f);
        // The groups are moved as if the trigger had been clicked to its start position, which
        // ties their start to it. A trigger at 2 of 4 with a step of -3 gives -6, and the
        // remainder -2 is applied; Wrap handles the negative.
        for (const auto& [group, steps] : trigger.steps) {
            // In 64 bits: content may name step counts whose product overflows an int.
            const int64_t product = static_cast<int64_t>(steps) * trigger.current;
            ApplyGroupStep(group, static_cast<int>(product % trigger.variations));
        }
    }
    inSetup = false;
}

int HOMMinigameCombiSwitch::TurnSwitch(HOMMinigameItem& handle, bool alt) {
    if (const int early = PrecheckTurn(handle.item); early >= 0) {
        return early;
    }
    HOMCombiTrigger* trigger = FindTrigger(handle.item);
    if (!trigger) {
        return kNotUsed;
    }
    const auto at = std::find_if(triggers.begin(), triggers.end(),
                                 [trigger](const auto& t) { return t.get() == trigger; });
    const bool odd = (at - triggers.begin()) % 2 == 1;
    const float from = AngleOf(trigger->current, trigger->variations);
    StepVariation(*trigger, odd, alt);
    ShowTrigger(*trigger, true, from);
    trigger->pending = true;
    return kUsed;
}

int HOMMinigameCombiSwitch::AltClickItem(HOMMinigameItem& item) {
    return altClick ? TurnSwitch(item, true) : kNotUsed;
}

void HOMMinigameCombiSwitch::ApplyGroupStep(const std::string& group, int steps) {
    for (auto& owned : switches) {
        HOMCombiSwitch& sw = *owned;
        if (!sw.item || !sw.entry || !SameName(sw.entry->CustomData, group)) {
            continue;
        }
        const int previous = sw.current;
        // Summed in 64 bits so that large steps cannot overflow; a switch at 1 of 5 moved by -2
        // reaches -1 and wraps to 4.
        sw.current = Wrap(static_cast<int64_t>(sw.current) + steps, sw.variations);
        SetSwitchImage(sw.item, sw.name, sw.current);
        SyncDial(sw, steps, previous);
    }
}

void HOMMinigameCombiSwitch::Tick(float dt) {
    HOMMinigameCombi::Tick(dt);
    for (auto& owned : triggers) {
        HOMCombiTrigger& trigger = *owned;
        if (!trigger.item || !trigger.pending || IsItemAnimating(trigger.item, 3)) {
            continue;
        }
        for (const auto& [group, steps] : trigger.steps) {
            ApplyGroupStep(group, steps);
        }
        trigger.pending = false;
    }
}

int HOMMinigameCombiSwitch::Hint(int /*mode*/) {
    if (IsEnding()) {
        return 0;
    }
    std::vector<std::pair<HOMCombiTrigger*, bool>> candidates;
    for (size_t i = 0; i < triggers.size(); ++i) {
        HOMCombiTrigger* trigger = triggers[i].get();
        if (trigger->item && !IsSwitchCorrect(*trigger)) {
            // The parity travels with the trigger because its place among the candidates can
            // differ from its place in triggers.
            candidates.emplace_back(trigger, i % 2 == 1);
        }
    }
    if (candidates.empty()) {
        // Every trigger stands right while the switches do not (a step dropped while a switch still
        // turned): one click of the trigger that leads them home soonest.
        HOMCombiTrigger* next = TriggerTowardHome();
        if (next == nullptr) {
            return 0;
        }
        QueueAnimation(HOMAutoClickStep::Create(this, {next->item}, -1.0f));
        if (room) {
            room->HintItems({next->item});
        }
        return 2;
    }
    const auto& [trigger, odd] = candidates[static_cast<size_t>(util::Rand()) % candidates.size()];
    const int clicks = ClicksToCorrect(*trigger, ClickDirection(odd));
    std::vector<HOMItem*> list(static_cast<size_t>(std::max(clicks, 0)), trigger->item);
    QueueAnimation(HOMAutoClickStep::Create(this, list, -1.0f));
    if (room) {
        room->HintItems({trigger->item});
    }
    return 2;
}

bool HOMMinigameCombiSwitch::HintWaits() {
    return IsBusy() ||
           std::any_of(triggers.begin(), triggers.end(), [](const auto& t) { return t->pending; });
}

// Tries the mixes with fewer clicks per trigger than it has variations and keeps the one with the
// smallest total that puts the switches on their correct variation. The result is the first
// trigger with a click in that mix.
HOMCombiTrigger* HOMMinigameCombiSwitch::TriggerTowardHome() {
    std::vector<HOMCombiTrigger*> usable;
    int64_t mixes = 1;
    for (const auto& owned : triggers) {
        if (owned->item && owned->variations > 1) {
            usable.push_back(owned.get());
            mixes *= owned->variations;
        }
        // Each click moves its groups by its steps whichever way the trigger turns; past this many
        // mixes the search is not worth its time.
        if (mixes > 4096) {
            // Leaving inside the loop also keeps the product far from an overflow.
            return nullptr;
        }
    }
    std::vector<int> clicks(usable.size(), 0);
    std::vector<int> best;
    int bestTotal = -1;
    for (int64_t mix = 0; mix < mixes; ++mix) {
        int64_t rest = mix;
        int total = 0;
        for (size_t i = 0; i < usable.size(); ++i) {
            // mix is read as a number with one digit per trigger: with triggers of 4 and 3
            // variations there are 12 mixes, and mix 7 means 3 clicks on the first and 1 on the
            // second.
            clicks[i] = static_cast<int>(rest % usable[i]->variations);
            rest /= usable[i]->variations;
            total += clicks[i];
        }
        // The first mix is tested because bestTotal starts at -1; a later one must have strictly
        // fewer clicks, so ties keep the earlier.
        if (bestTotal >= 0 && total >= bestTotal) {
            continue;
        }
        bool home = true;
        for (const auto& sw : switches) {
            if (!home || !sw->item || !sw->entry) {
                continue;
            }
            // Adds up where the switch would stand without moving it: from 1, 3 clicks of 2 steps
            // reach 7, which is 3 with 4 variations.
            int64_t at = sw->current;
            for (size_t i = 0; i < usable.size(); ++i) {
                for (const auto& [group, steps] : usable[i]->steps) {
                    if (SameName(sw->entry->CustomData, group)) {
                        at += static_cast<int64_t>(steps) * clicks[i];
                    }
                }
            }
            home = Wrap(at, sw->variations) == sw->correct;
        }
        if (home) {
            best = clicks;
            bestTotal = total;
        }
    }
    // If the switches are already home, the best mix is all zeros and there is no trigger to
    // return; the same holds when no mix was found and best is empty.
    for (size_t i = 0; i < best.size(); ++i) {
        if (best[i] > 0) {
            return usable[i];
        }
    }
    return nullptr;
}

// The rotating kind ---------------------------------------------------------------------------------------

HOMMinigameCombiSwitchRot::HOMMinigameCombiSwitchRot(HOMRoom* room) : HOMMinigameCombiSwitch(room) {}

HOMMinigameCombiSwitchRot::~HOMMinigameCombiSwitchRot() = default;

void HOMMinigameCombiSwitchRot::Load(const MinigameInfo* data) {
    HOMMinigameCombiSwitch::Load(data);
    rotateSpeed = std::fabs(GetParam("RotateSpeed", 180.0f));
    // A speed that is not a number would never reach its target and hold the switch for good.
    if (!std::isfinite(rotateSpeed) || rotateSpeed < 15.0f) {
        rotateSpeed = 180.0f;
    }
    if (itemAnim) {
        itemAnim->SetSpareFlag(false);
    }
}

void HOMMinigameCombiSwitchRot::Stop() {
    HOMMinigameCombiSwitch::Stop();
    turns.clear();
}

HOMCombiGroup* HOMMinigameCombiSwitchRot::FindTurn(const HOMItem* item) {
    if (!item) {
        return nullptr;
    }
    for (const auto& turn : turns) {
        if (turn->sw && turn->sw->item == item) {
            return turn.get();
        }
    }
    return nullptr;
}

void HOMMinigameCombiSwitchRot::SetSwitchImage(HOMItem* item, const std::string& name, int variation) {
    if (!item) {
        return;
    }
    HOMCombiSwitch* sw = FindSwitch(item);
    // Triggers come here too when ShowTrigger changes their image; FindSwitch does not know them,
    // so they keep the base behaviour.
    if (!sw) {
        HOMMinigameCombiSwitch::SetSwitchImage(item, name, variation);
        return;
    }
    if (sw->variations < 2) {
        return;
    }
    const std::string image = FormatIndexedName(name, -1, 1);
    if (!itemAnim || !itemAnim->ChangeImage(item, image, 0, 0)) {
        item->SetImage(image);
    }
    const float target = AngleOf(variation, sw->variations);
    if (inSetup || !inClick) {
        item->SetRotation(target);
        item->StoreRecord();
        return;
    }
    HOMCombiGroup* turn = FindTurn(item);
    const math::Vec2 centre = item->GetCenter(true);
    // itemAnim is asked first. Only when it declines and no turn exists does the switch get its
    // own tracker, which then runs in Tick.
    const bool taken =
        itemAnim && itemAnim->RotateItem(item, item->rotation, target, centre.x, centre.y, 0, 0);
    if (!taken && !turn) {
        turns.push_back(std::make_unique<HOMCombiGroup>());
        turn = turns.back().get();
        turn->sw = sw;
        turn->angle.Init(rotateSpeed, item->rotation);
        turn->angle.SetTarget(target);
    }
    if (turn) {
        turn->queue.push_back(target);
    }
}

void HOMMinigameCombiSwitchRot::Tick(float dt) {
    for (size_t i = turns.size(); i-- > 0;) {
        HOMCombiGroup& turn = *turns[i];
        HOMItem* item = turn.sw ? turn.sw->item : nullptr;
        if (!item || turn.queue.empty()) {
            turns.erase(turns.begin() + static_cast<long>(i));
            continue;
        }
        turn.angle.Update(dt);
        const bool reached = turn.angle.Distance() < dt * rotateSpeed;
        item->SetRotation(reached ? turn.queue.front() : turn.angle.current);
        item->StoreRecord();
        if (!reached) {
            continue;
        }
        turn.angle.Set(turn.queue.front());
        turn.queue.pop_front();
        if (!turn.queue.empty()) {
            turn.angle.SetTarget(turn.queue.front());
            continue;
        }
        // Ends on the angle of current, so picture and variation agree whatever was queued.
        item->SetRotation(AngleOf(turn.sw->current, turn.sw->variations));
        item->StoreRecord();
        turns.erase(turns.begin() + static_cast<long>(i));
    }
    // Last, because it applies pending trigger steps: a group whose turn ended above can take its
    // step in this same frame.
    HOMMinigameCombiSwitch::Tick(dt);
}

int HOMMinigameCombiSwitchRot::TurnSwitch(HOMMinigameItem& handle, bool alt) {
    if (FindTurn(handle.item)) {
        return kNotUsed;
    }
    inClick = true;
    int result = kNotUsed;
    if (!alt) {
        result = HOMMinigameCombiSwitch::TurnSwitch(handle, false);
    } else if (altClick) {
        result = HOMMinigameCombiSwitch::TurnSwitch(handle, true);
    }
    inClick = false;
    return result;
}

void HOMMinigameCombiSwitchRot::ApplyGroupStep(const std::string& group, int steps) {
    // Tick calls this outside a click, so inClick is raised here or the switches would jump to
    // their angles.
    inClick = true;
    // One turning switch stops the step for the whole group, so its members do not get out of step
    // with each other. The step is dropped, not kept; Hint falls back on TriggerTowardHome for
    // that.
    const bool turning = std::any_of(switches.begin(), switches.end(), [&](const auto& sw) {
        if (!sw->entry || !SameName(sw->entry->CustomData, group)) {
            return false;
        }
        const HOMCombiGroup* turn = FindTurn(sw->item);
        return turn && !turn->queue.empty();
    });
    if (!turning) {
        HOMMinigameCombiSwitch::ApplyGroupStep(group, steps);
    }
    inClick = false;
}

} // namespace hom
