/*
 * Runs the switch puzzle from loading to the win. Load takes over a stored state or builds the
 * switches from the item list, and Start gives a fresh game its starting variations. A click goes
 * through TurnSwitch, which steps the switch, swaps its image and reports right or wrong;
 * CheckDone then tests the switches together. Once a combination set is loaded, a switch's dial is
 * found by its item's name and decides correctness in place of the shown variation. Variations
 * count from 0 in memory but from 1 in parameters and numbered image names.
 */
#include "hom/minigame/hom_minigame_combi.h"

#include <algorithm>
#include <cmath>

#include "cutscene/tutorial.h"
#include "foundation/combination.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "graphics/font_manager.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

// A parameter truncated toward zero; values no int can hold count as unset.
int WholeParam(float value) {
    // The tests must come before the cast, because converting a NaN or an out-of-range float to
    // int is undefined. The -1 lies outside the range StartVariation accepts, so it falls through
    // to the next source there.
    if (!std::isfinite(value) || value > 1.0e9f || value < -1.0e9f) {
        return -1;
    }
    return static_cast<int>(value);
}

// Tries the name on a throwaway sprite, so that LoadSwitches can drop a bad name instead of giving
// a switch a variation with no picture.
bool UsableImage(const std::string& name) {
    ui::UISprite sprite;
    sprite.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    return sprite.HasImage();
}

} // namespace

HOMMinigameCombi::HOMMinigameCombi(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = 3;
}

HOMMinigameCombi::~HOMMinigameCombi() {
    switches.clear();
    combinations.reset();
}

void HOMMinigameCombi::ReadParams() {
    HOMMinigameBase::ReadParams();
    initialVariation = WholeParam(GetParam("InitialVariation", -1.0f));
    reverseDirection = GetParam("ReverseDirection", -1.0f) > 0.0f;
    alternateDirection = GetParam("AlternateDirection", -1.0f) > 0.0f;
    lockCorrect = GetParam("LockCorrect", -1.0f) > 0.0f;
    altClick = GetParam("AltClick", -1.0f) > 0.0f;
    isCombinationLock = GetParam("IsCombinationLock", -1.0f) > 0.0f;
}

void HOMMinigameCombi::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (!data) {
        return;
    }
    // Cleared first, so a record without a list name cannot keep the list of an earlier load.
    itemList = nullptr;
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
        if (!itemList) {
            ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                              << data->Name << " !!!";
        }
    }
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
    }
    PrepareEndDelay(false);
    if (!itemList) {
        ELOG(MSG_WARNING) << "Warning: No valid list " << data->ItemList << " for minigame " << data->Name
                          << " !!!";
        return;
    }
    if (LoadState(*data)) {
        // Keeps Start from randomizing over the state just loaded.
        firstStart = false;
        return;
    }
    LoadSwitches();
}

void HOMMinigameCombi::CheckVariations(std::vector<const ItemListRow*>& out) {
    if (!itemList) {
        return;
    }
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& entry = *owned;
        // Custom data passes whatever the count says, since LoadSwitches can replace that count
        // with the number of usable images.
        if (entry.VariationC > 1 || !entry.CustomData.empty()) {
            out.push_back(&entry);
        } else {
            ELOG(MSG_WARNING) << "Item " << entry.Item
                              << " does not have enough variations for combination minigame!!!";
        }
    }
}

void HOMMinigameCombi::LoadSwitches() {
    customImages = false;
    std::vector<const ItemListRow*> kept;
    CheckVariations(kept);
    if (kept.empty()) {
        ELOG(MSG_WARNING) << "Warning: No switches found for minigame " << (record ? record->Name : "")
                          << " !!!";
        return;
    }
    for (const ItemListRow* entry : kept) {
        auto sw = std::make_unique<HOMCombiSwitch>();
        sw->name = entry->Item;
        // Borrowed from the item list, which must outlive the switch.
        sw->entry = entry;
        sw->variations = entry->VariationC;
        sw->correct = 0;
        sw->current = 0;
        if (UsesVariationSprites() && !entry->CustomData.empty()) {
            std::vector<std::string> names = util::Split(entry->CustomData, ",;|", true);
            // Runs from the back so that an erase shifts only names already tested. The decrement
            // inside the condition lets the unsigned index stop after 0.
            for (size_t i = names.size(); i-- > 0;) {
                if (!UsableImage(names[i])) {
                    ELOG(MSG_WARNING) << "Warning: could not load and use sprite image " << names[i] << " !!";
                    names.erase(names.begin() + static_cast<long>(i));
                }
            }
            if (names.empty()) {
                continue;
            }
            customImages = true;
            // The item's own name becomes variation 0, the correct one. Item "lamp" with custom
            // data "a,b" gives lamp, a, b and three variations.
            names.insert(names.begin(), sw->name);
            sw->variations = static_cast<int>(names.size());
            sw->images = std::move(names);
        }
        // A numbered switch is searched under its first image name, the same name SetSwitchImage
        // forms for variation 0; a switch with custom images is searched under its plain name.
        const std::string searched = sw->images.empty() ? FormatIndexedName(sw->name, -1, 1) : sw->name;
        sw->item = room ? room->items.FindByName(searched) : nullptr;
        if (!sw->item) {
            ELOG(MSG_FATAL) << "Warning: Could not find switch " << searched << " in room!!!";
            // The switch is dropped here, so each one this method adds to the list has an item.
            continue;
        }
        switches.push_back(std::move(sw));
    }
    // Comes after the loop because LoadCombination checks the dials against the finished switch
    // list.
    if (isCombinationLock) {
        LoadCombination();
    }
}

// Attaches the dials to the switches by item name. When the file name is missing or the load
// fails, both the flag and the set are cleared, and the game goes on as a plain switch puzzle; the
// other methods test the set, not the flag. A switch without a dial is only logged and is still
// judged by its variation.
void HOMMinigameCombi::LoadCombination() {
    const std::string name = record ? record->Name : std::string();
    const std::string file = record ? record->CustomData : std::string();
    if (file.empty()) {
        isCombinationLock = false;
        combinations.reset();
        ELOG(MSG_WARNING) << "Warning!! Minigame " << name
                          << " requires CustomData in order to use combination lock properly!!";
        return;
    }
    combinations = std::make_unique<num::CombinationSet>();
    if (!combinations->Load(file)) {
        isCombinationLock = false;
        combinations.reset();
        ELOG(MSG_WARNING) << "Warning!! Minigame " << name << " unable to load combination " << file << " !!";
        return;
    }
    if (combinations->Count() != static_cast<int>(switches.size())) {
        ELOG(MSG_ERROR) << "Warning!! Number of switches and combination locks for minigame " << name
                        << " do not match!!";
    }
    for (size_t i = 0; i < switches.size(); ++i) {
        HOMCombiSwitch& sw = *switches[i];
        if (!sw.item) {
            continue;
        }
        num::Combination* dial = combinations->Find(sw.item->name);
        if (!dial) {
            ELOG(MSG_WARNING) << "Warning!! Could not find combination data for item " << sw.item->name
                              << " !!";
            continue;
        }
        if (dial->GetPositionCount() != sw.variations) {
            // "math" is the system's own wording of this line.
            ELOG(MSG_WARNING) << "Warning!! Number of positions for combination index " << static_cast<int>(i)
                              << " does not math data " << sw.name << " that has " << sw.variations
                              << " variations!!";
            // The dial is fitted to the switch, not the other way round, so both have the same
            // number of positions.
            dial->SetPositionCount(sw.variations);
        }
    }
    // A lock turns the same way on odd and even switches and accepts the opposite click as well.
    // ReadParams assigns both fields too, so it must not run after this.
    if (isCombinationLock) {
        alternateDirection = false;
        altClick = true;
    }
}

// The game's parameter wins over the entry's own value, and a random pick is the last resort.
// Given values count from 1, so 3 means index 2, and 1 starts the switch on its correct image. The
// random pick leaves out 0: with 4 variations, Rand() % 3 gives 0 to 2 and the result is 1 to 3.
// Needs at least 2 variations, or the modulo divides by zero; RandomizeSwitches checks that.
int HOMMinigameCombi::StartVariation(const ItemListRow* entry, int variations) const {
    if (initialVariation >= 1 && initialVariation <= variations) {
        return initialVariation - 1;
    }
    if (entry && entry->InitialVariation >= 1 && entry->InitialVariation <= variations) {
        return entry->InitialVariation - 1;
    }
    return 1 + util::Rand() % (variations - 1);
}

void HOMMinigameCombi::RandomizeSwitches() {
    // While this is set, SyncDial resets a dial to its switch's position instead of turning it, so
    // setup raises no right or wrong events.
    inSetup = true;
    for (auto& owned : switches) {
        HOMCombiSwitch& sw = *owned;
        if (sw.variations > 1) {
            sw.current = StartVariation(sw.entry, sw.variations);
            if (sw.item) {
                sw.item->SetActive(true);
            }
            SetSwitchImage(sw.item, sw.name, sw.current);
            if (combinations && sw.item) {
                if (num::Combination* dial = FindDial(sw.item)) {
                    // The dial is placed rather than turned, so it begins at the number its switch
                    // shows.
                    dial->SetPosition(sw.current);
                }
            }
        }
    }
    // A second pass, so the animation hears of the placed items only after all the start images
    // have been set.
    for (auto& owned : switches) {
        if (owned->item && itemAnim) {
            itemAnim->OnItemPlaced(owned->item, 0, 0);
        }
    }
    inSetup = false;
}

void HOMMinigameCombi::Start() {
    if (firstStart) {
        RandomizeSwitches();
    }
    PrepareEndDelay(false);
    HOMMinigameBase::Start();
}

void HOMMinigameCombi::Stop() {
    HOMMinigameBase::Stop();
    // Cleared after the base has stopped. From here on CheckDone answers true, because the list is
    // empty.
    switches.clear();
}

void HOMMinigameCombi::Tick(float dt) {
    HOMMinigameBase::Tick(dt);
}

int HOMMinigameCombi::PrecheckTurn(HOMItem* item) {
    if (done || locked || HOMCursorManager::Instance().IsLocked(HOMCursorManager::kLockSceneClick)) {
        return kNotUsed;
    }
    // A click during the end delay is spent on the delay and turns nothing.
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    // Holds the click back while the item is animating, so the variation cannot move on under a
    // running image change.
    if (IsItemAnimating(item, 0)) {
        return kRetry;
    }
    return -1;
}

int HOMMinigameCombi::TurnSwitch(HOMMinigameItem& handle, bool alt) {
    if (const int early = PrecheckTurn(handle.item); early >= 0) {
        return early;
    }
    HOMCombiSwitch* sw = FindSwitch(handle.item);
    if (!sw) {
        return kNotUsed;
    }
    // Tested before the step: with lockCorrect a switch that has come right stays where it is.
    if (lockCorrect && IsSwitchCorrect(*sw)) {
        return kNotUsed;
    }
    const auto at =
        std::find_if(switches.begin(), switches.end(), [sw](const auto& s) { return s.get() == sw; });
    // The position in the list, not the name, makes a switch odd: the second and fourth are odd,
    // the first and third even. The search cannot fail, since FindSwitch took the switch from this
    // same list.
    const bool odd = (at - switches.begin()) % 2 == 1;
    // Must come before the correctness test, because it also turns the dial that IsSwitchCorrect
    // asks.
    StepVariation(*sw, odd, alt);
    SetSwitchImage(sw->item, sw->name, sw->current);
    if (IsSwitchCorrect(*sw)) {
        OnCorrectItem(sw->item, true);
    } else {
        OnWrongItem(sw->item);
    }
    RefreshUI();
    return kUsed;
}

// The two settings combine by sign. With both on, an even switch steps by -1 and an odd one by +1;
// with only alternateDirection it is the reverse.
int HOMMinigameCombi::ClickDirection(bool odd) const {
    int direction = reverseDirection ? -1 : 1;
    if (alternateDirection && odd) {
        direction = -direction;
    }
    return direction;
}

void HOMMinigameCombi::StepVariation(HOMCombiSwitch& sw, bool odd, bool alt) {
    if (sw.variations < 2) {
        return;
    }
    int direction = ClickDirection(odd);
    if (alt) {
        direction = -direction;
    }
    const int previous = sw.current;
    // Both directions wrap: with 4 variations, 3 goes forward to 0 and 0 goes back to 3. The
    // backward step tests for a negative value because -1 % 4 is -1 in C++.
    if (direction > 0) {
        sw.current = (sw.current + 1) % sw.variations;
    } else {
        sw.current = sw.current - 1 < 0 ? sw.variations - 1 : sw.current - 1;
    }
    SyncDial(sw, direction, previous);
}

num::Combination* HOMMinigameCombi::FindDial(const HOMItem* item) const {
    if (!combinations || !item) {
        return nullptr;
    }
    return combinations->Find(item->name);
}

void HOMMinigameCombi::SyncDial(HOMCombiSwitch& sw, int direction, int previous) {
    num::Combination* dial = FindDial(sw.item);
    if (!dial) {
        return;
    }
    if (inSetup) {
        dial->Reset(sw.current);
        return;
    }
    // Lines the dial up with the variation the switch had before this click, so the turn starts
    // from the number the player saw.
    if (previous >= 0) {
        dial->SetPosition(previous);
    }
    // Kept as the lock has always answered: a confirmed or final number fires the correct event here and
    // the click's own event follows, so one click can report twice (correct then wrong, or correct twice).
    const int result = dial->Turn(reverseDirection ? -direction : direction);
    if (result == num::Combination::kAdvanced || result == num::Combination::kDone) {
        OnCorrectItem(sw.item, true);
    } else if (result == num::Combination::kReset) {
        OnWrongItem(sw.item);
    }
}

// A switch with a dial is correct only when the dial reports its sequence done, so showing
// variation 0 is not enough. Without a dial the variation alone decides.
bool HOMMinigameCombi::IsSwitchCorrect(const HOMCombiSwitch& sw) {
    if (combinations) {
        if (num::Combination* dial = FindDial(sw.item)) {
            return dial->IsDone();
        }
    }
    return sw.current == sw.correct;
}

void HOMMinigameCombi::SetSwitchImage(HOMItem* item, const std::string& name, int variation) {
    if (!item) {
        return;
    }
    std::string image;
    const HOMCombiSwitch* sw = customImages ? FindSwitch(item) : nullptr;
    // An index outside the custom list falls through to the numbered name instead of reading past
    // the end.
    if (sw && !sw->images.empty() && variation >= 0 && variation < static_cast<int>(sw->images.size())) {
        image = sw->images[static_cast<size_t>(variation)];
    } else {
        // Index 0 is image number 1.
        image = FormatIndexedName(name, -1, variation + 1);
    }
    if (itemAnim && itemAnim->ChangeImage(item, image, 0, 0)) {
        return;
    }
    item->SetImage(image);
}

HOMCombiSwitch* HOMMinigameCombi::FindSwitch(const HOMItem* item) const {
    // Without this test a null item would match a switch that has no item of its own.
    if (!item) {
        return nullptr;
    }
    for (const auto& sw : switches) {
        if (sw->item == item) {
            return sw.get();
        }
    }
    return nullptr;
}

// Meant to be called repeatedly. It answers true only for an empty switch list or once the end
// delay has run out; the call that wins still answers false, and the closing follows from a later
// call through the ending branch.
bool HOMMinigameCombi::CheckDone() {
    if (switches.empty()) {
        return true;
    }
    // A switch without an item cannot be clicked, so it does not hold up the solution.
    const bool solved = std::all_of(switches.begin(), switches.end(),
                                    [this](const auto& sw) { return !sw->item || IsSwitchCorrect(*sw); });
    if (IsEnding()) {
        // A skip starts the end delay before this test has seen the solved switches; without this the
        // skipped game would close unwon, with no reward or keyword.
        if (!done && solved) {
            Complete();
        }
        return IsEndDelayDone();
    }
    if (!done) {
        if (!solved) {
            return false;
        }
        Complete();
        // Complete may leave the game not done; the win then waits for a later call.
        if (!done) {
            return false;
        }
    }
    // Holds the win back until running animations are over, so the last turn is seen to its end.
    if (IsBusy()) {
        return false;
    }
    Win(false);
    if (itemAnim) {
        for (const auto& sw : switches) {
            if (sw->item) {
                itemAnim->OnItemRemoved(sw->item, 1, 0);
            }
        }
    }
    if (record && record->ClickContinue && room) {
        room->ShowMessage(room->GetClickToContinueText(), 4.0f, 0);
    }
    return false;
}

void HOMMinigameCombi::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    for (auto& sw : switches) {
        // Set directly instead of through StepVariation, so solving raises no right or wrong
        // events. The dials are not moved by this and are marked done separately below, since
        // IsSwitchCorrect asks them first.
        sw->current = sw->correct;
        SetSwitchImage(sw->item, sw->name, sw->current);
    }
    if (combinations) {
        combinations->MarkAllDone();
    }
    RefreshUI();
}

// Counts with wrapping. With 5 variations, current 3 and correct 0, going forward takes 0 + 5 - 3
// = 2 clicks and going back takes 3. A switch that is already correct gets a full circle of 5, not
// 0, so Hint asks only about wrong ones.
int HOMMinigameCombi::ClicksToCorrect(const HOMCombiSwitch& sw, int direction) {
    if (direction > 0) {
        return sw.current < sw.correct ? sw.correct - sw.current : sw.correct + sw.variations - sw.current;
    }
    return sw.correct < sw.current ? sw.current - sw.correct : sw.current + sw.variations - sw.correct;
}

int HOMMinigameCombi::Hint(int /*mode*/) {
    // No hint with dials: the count below leads to one variation, while a dial is solved by a
    // sequence.
    if (IsEnding() || IsBusy() || combinations) {
        return 0;
    }
    std::vector<std::pair<HOMCombiSwitch*, bool>> candidates;
    for (size_t i = 0; i < switches.size(); ++i) {
        HOMCombiSwitch* sw = switches[i].get();
        if (sw->item && !IsSwitchCorrect(*sw)) {
            // The parity is stored with the switch because its place among the candidates can
            // differ from its place in the list.
            candidates.emplace_back(sw, i % 2 == 1);
        }
    }
    if (candidates.empty()) {
        return 0;
    }
    const auto& [sw, odd] = candidates[static_cast<size_t>(util::Rand()) % candidates.size()];
    const int clicks = ClicksToCorrect(*sw, ClickDirection(odd));
    // The item is listed once for each click needed, so 2 clicks give a list of two equal
    // pointers. The max keeps a negative count from turning into a huge size in the cast.
    std::vector<HOMItem*> list(static_cast<size_t>(std::max(clicks, 0)), sw->item);
    QueueAnimation(HOMAutoClickStep::Create(this, list, -1.0f));
    if (room) {
        room->HintItems({sw->item});
    }
    return 2;
}

void HOMMinigameCombi::OnTriggerFailed(HOMItem* item) {
    // Comes before the randomizing, which gives the dials their start positions again and must
    // have the last word.
    if (combinations) {
        combinations->ResetAll(true);
    }
    // Without the parameter the switches stay as the player left them. With it they go back to
    // that start, except where the number exceeds a switch's variations and StartVariation falls
    // back to the entry or a random pick.
    if (initialVariation > 0) {
        RandomizeSwitches();
    }
    HOMMinigameBase::OnTriggerFailed(item);
}

void HOMMinigameCombi::RefreshUI() {
    if (!panel) {
        return;
    }
    if (!panel->HasItemList()) {
        panel->OnRefresh();
        return;
    }
    if (listEntries.size() != switches.size()) {
        listEntries.assign(switches.size(), HOMItemListEntry());
    }
    int count = 0;
    for (const auto& sw : switches) {
        if (!sw->item || !sw->item->data) {
            continue;
        }
        // Filled without gaps: if the second of three switches has no item data, entries 0 and 1
        // are used and the count is 2. Entries past the count may hold old content, so the count
        // has to go to the panel with the list.
        HOMItemListEntry& entry = listEntries[static_cast<size_t>(count++)];
        entry.text = util::ToWide(sw->item->name);
        entry.name = sw->item->data->Name;
        entry.found = IsSwitchCorrect(*sw);
    }
    panel->SetItemList(listEntries, count, false);
}

void HOMMinigameCombi::RenderFront(const math::Vec2& offset, float zoom) {
    HOMMinigameBase::RenderFront(offset, zoom);
    if (!combinations || !room || !room->showSceneInfo) {
        return;
    }
    for (const auto& sw : switches) {
        num::Combination* dial = FindDial(sw->item);
        if (!dial) {
            continue;
        }
        // Takes the item's center from the scene to the screen: center (300, 200), offset (100,
        // 50) and zoom 2 print at (400, 300).
        FontManager::Instance().Print((sw->item->GetCenter(true) - offset) * zoom,
                                      "Combi Lock: %s\nStatus: %d / %d / %d\nWe're at step %d / %d",
                                      dial->GetName().c_str(), dial->GetPosition(), dial->GetCurrentTarget(),
                                      dial->GetPositionCount(), dial->GetIndex() + 1,
                                      static_cast<int>(dial->GetSequence().size()));
    }
}

int HOMMinigameCombi::ClickItem(HOMMinigameItem& item) {
    return TurnSwitch(item, false);
}

int HOMMinigameCombi::AltClickItem(HOMMinigameItem& item) {
    // The alternate click steps against the plain one, so a player can go back a variation without
    // a full circle.
    return altClick ? TurnSwitch(item, true) : kNotUsed;
}

void HOMMinigameCombi::OnClickEmpty() {
    if (IsEnding()) {
        SkipEndDelay(false);
    }
}

void HOMMinigameCombi::OnClickOutside() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    // Having no tutorial counts as navigation being free. Leaving is only requested through the
    // flag, and nothing is stopped here.
    if (!tutorial || !tutorial->IsNavigationBlocked()) {
        exitRequested = true;
    }
}

} // namespace hom
