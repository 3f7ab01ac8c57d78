/*
 * Runs a puzzle in which a click on a source entry makes it the held one and later clicks on
 * targets apply its value until they match their goals. Load restores a saved state or builds the
 * entries from the item list, and the first Start hands out starting values. ClickItem and Solve
 * then change the targets and their done flags, which CheckDone reads to complete and win the
 * game; while the game is ending, CheckDone reports the end delay instead. heldSource points into
 * entries, so whatever clears or rebuilds that list must null it as well.
 */
#include "hom/minigame/hom_minigame_drop.h"

#include "cutscene/tutorial.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_end_delay.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

// Blanks and letter case do not matter: for "Src [red]" the head is "Src ", which is trimmed and
// accepted.
bool IsSourceHead(const std::string& head) {
    const std::string name = util::TrimLeft(util::TrimRight(head));
    return EqualNoCase(name, "source") || EqualNoCase(name, "src") || EqualNoCase(name, "s");
}

} // namespace

HOMMinigameDropBase::HOMMinigameDropBase(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = kKindCode;
}

HOMMinigameDropBase::~HOMMinigameDropBase() {
    heldSource = nullptr;
    entries.clear();
}

void HOMMinigameDropBase::ReadParams() {
    HOMMinigameBase::ReadParams();
    // The default of -1 makes a missing parameter read as off; 0 is off too, and only a value
    // above 0 turns the flag on.
    lockCorrect = GetParam("LockCorrect", -1.0f) > 0.0f;
    keepCursor = GetParam("KeepCursor", -1.0f) > 0.0f;
}

void HOMMinigameDropBase::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    itemList = data->ItemList.empty() ? nullptr : ItemListData::Instance().Find(data->ItemList);
    if (itemList == nullptr) {
        ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                          << data->Name << " !!!";
    }
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
    }
    // Done before the item list is tested, so the end delay is prepared even for a game without a
    // list.
    PrepareEndDelay(false);
    if (itemList == nullptr) {
        return;
    }
    if (LoadState(*data)) {
        // Keeps Start from assigning new starting values over the restored ones.
        firstStart = false;
        return;
    }
    BuildEntries();
}

bool HOMMinigameDropBase::LoadState(const MinigameInfo& data) {
    // Cleared before the base restores anything, so nothing stays held whether the restore works
    // or fails.
    heldSource = nullptr;
    if (!HOMMinigameBase::LoadState(data)) {
        return false;
    }
    // The record keeps the colours only.
    for (const auto& entry : entries) {
        // The flags are worked out again from the values: goal "red" with current "Red" is done. A
        // target with no current value stays open, whatever a kind's own Matches would say about
        // an empty string.
        entry->done = !entry->isSource && !entry->current.empty() && Matches(*entry, entry->current);
    }
    return true;
}

// A row that has no CustomData, does not parse or is refused by FindEntryItem is skipped with a
// warning, and the remaining rows are still used.
void HOMMinigameDropBase::BuildEntries() {
    heldSource = nullptr;
    entries.clear();
    if (itemList == nullptr) {
        return;
    }
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& row = *owned;
        if (row.CustomData.empty()) {
            ELOG(MSG_WARNING) << "Item " << row.Item
                              << " from ItemList does not have valid CustomData property!";
            continue;
        }
        auto entry = std::make_unique<DropEntry>();
        // Borrowed from the item list, so the row has to outlive the entry.
        entry->listEntry = &row;
        if (!ParseCustomData(*entry, row.CustomData) || !FindEntryItem(*entry)) {
            ELOG(MSG_WARNING) << "Unable to initialize CustomData for item " << row.Item << " !";
            continue;
        }
        // A kind may accept an entry and leave its item null. Such a target stays in the list but
        // is passed over when values are assigned, checked or solved.
        if (entry->item != nullptr) {
            entry->item->SetActive(true);
        }
        entries.push_back(std::move(entry));
    }
}

// Reads three forms. "src[red]" is a source giving red, while any other head, as in "x[red]",
// makes a target with goal red. "red,blue" is a target with goal red that starts as blue, and
// plain "red" is a target without a fixed start.
bool HOMMinigameDropBase::ParseCustomData(DropEntry& entry, const std::string& customData) {
    const size_t open = customData.find('[');
    const size_t close = customData.rfind(']');
    // Brackets are tested first, so separators inside them stay part of the value: "s[red,blue]"
    // gives "red,blue". Text such as "]red[" fails the order test and is read as one of the other
    // forms.
    if (open != std::string::npos && close != std::string::npos && close > open) {
        entry.value = util::TrimLeft(util::TrimRight(customData.substr(open + 1, close - open - 1)));
        entry.isSource = IsSourceHead(customData.substr(0, open));
    } else if (customData.find_first_of(",;|") != std::string::npos) {
        const std::vector<std::string> pieces = util::Split(customData, ",;|", true);
        entry.value = pieces.empty() ? std::string() : pieces[0];
        entry.startValue = pieces.size() > 1 ? pieces[1] : std::string();
    } else {
        entry.value = util::TrimLeft(util::TrimRight(customData));
    }
    // A source with nothing to give or a target with no goal could never be played.
    return !entry.value.empty();
}

bool HOMMinigameDropBase::Matches(const DropEntry& entry, const std::string& value) {
    return EqualNoCase(entry.value, value);
}

HOMMinigameDropBase::DropEntry*
HOMMinigameDropBase::RandomSource(const std::vector<DropEntry*>& sources) const {
    // The list must not be empty, as the modulo would divide by zero; the callers return early or
    // test for that first.
    return sources[size_t(util::Rand()) % sources.size()];
}

void HOMMinigameDropBase::AssignStartValues() {
    std::vector<DropEntry*> sources;
    std::vector<DropEntry*> targets;
    for (const auto& entry : entries) {
        (entry->isSource ? sources : targets).push_back(entry.get());
    }
    // Leaves before a target is touched, so without a source not even a configured start value is
    // applied.
    if (sources.empty()) {
        ELOG(MSG_WARNING) << "No valid source items found!";
        return;
    }
    if (targets.empty()) {
        ELOG(MSG_WARNING) << "No valid target items found!";
        return;
    }
    std::vector<DropEntry*> others;
    for (DropEntry* target : targets) {
        if (target->item == nullptr) {
            continue;
        }
        // A configured start value is taken as it is; when it equals the goal, the target simply
        // starts done.
        if (!target->startValue.empty()) {
            ApplyValue(*target, target->startValue);
            target->done = Matches(*target, target->startValue);
        } else {
            DropEntry* source = RandomSource(sources);
            // With red, blue and green as sources and red as the goal, a first draw of red is
            // replaced by a draw between blue and green. A single source leaves nothing else to
            // draw, so the target may start done.
            if (Matches(*target, source->value) && sources.size() >= 2) {
                // Drawing among the sources that miss the goal is what drawing again until one misses
                // gives, and it ends when every source carries the goal.
                others.clear();
                for (DropEntry* candidate : sources) {
                    if (!Matches(*target, candidate->value)) {
                        others.push_back(candidate);
                    }
                }
                if (others.empty()) {
                    ELOG(MSG_WARNING) << "Warning: every source carries the goal " << target->value
                                      << " of item " << target->item->name << "; it starts done!";
                } else {
                    source = RandomSource(others);
                }
            }
            ApplyValue(*target, source->value);
            target->done = Matches(*target, source->value);
        }
        if (itemAnim) {
            itemAnim->OnItemPlaced(target->item, 0, 0);
        }
    }
}

HOMMinigameDropBase::DropEntry* HOMMinigameDropBase::FindEntry(const HOMItem* item) const {
    // Entries may have a null item, which a null argument would otherwise match.
    if (item == nullptr) {
        return nullptr;
    }
    for (const auto& entry : entries) {
        if (entry->item == item) {
            return entry.get();
        }
    }
    return nullptr;
}

void HOMMinigameDropBase::Start() {
    if (firstStart) {
        AssignStartValues();
        // Back from a child game the colours stay; Restart asks for new ones.
        firstStart = false;
    }
    PrepareEndDelay(false);
    HOMMinigameBase::Start();
}

void HOMMinigameDropBase::Stop() {
    heldSource = nullptr;
    entries.clear();
    HOMMinigameBase::Stop();
}

void HOMMinigameDropBase::Tick(float dt) {
    if (IsEnding()) {
        // Lets go of the value while the game is ending, so RenderFront stops drawing it at the
        // pointer.
        heldSource = nullptr;
    }
    HOMMinigameBase::Tick(dt);
}

void HOMMinigameDropBase::RenderFront(const math::Vec2& offset, float zoom) {
    HOMMinigameBase::RenderFront(offset, zoom);
    if (heldSource != nullptr) {
        DrawCursor(heldSource, offset, zoom);
    }
}

int HOMMinigameDropBase::ClickItem(HOMMinigameItem& handle) {
    HOMItem* item = handle.item;
    // The order of the tests matters: a finished or locked game refuses the click before the end
    // delay or a running animation is considered.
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
    DropEntry* entry = FindEntry(item);
    if (entry == nullptr) {
        return kNotUsed;
    }
    if (entry->isSource) {
        // Replaces whatever was held. Dropping does not clear it, so one source can serve several
        // targets in a row.
        heldSource = entry;
        RefreshUI();
        return kUsed;
    }
    // Without lockCorrect a correct target can be overwritten: with goal red and blue held, it
    // turns blue and its done flag falls back to false. A click with nothing held changes no
    // target but still counts as used.
    if (heldSource != nullptr && !(lockCorrect && entry->done)) {
        // Copied: ApplyValue may run content code that changes what is held.
        const std::string value = heldSource->value;
        ApplyValue(*entry, value);
        entry->done = Matches(*entry, value);
        if (entry->done) {
            OnCorrectItem(item, true);
            if (itemAnim) {
                itemAnim->ShowItem(item, 0);
            }
        } else {
            OnWrongItem(item);
        }
    }
    RefreshUI();
    return kUsed;
}

int HOMMinigameDropBase::AltClickItem(HOMMinigameItem& /*handle*/) {
    if (keepCursor) {
        return kNotUsed;
    }
    heldSource = nullptr;
    return kUsed;
}

// Returns true only through the end delay; the call that wins the game still returns false.
// Sources and targets without an item never hold the game open.
bool HOMMinigameDropBase::CheckDone() {
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (!done) {
        for (const auto& entry : entries) {
            if (!entry->isSource && entry->item != nullptr && !entry->done) {
                return false;
            }
        }
        Complete();
        // Complete may leave done unset; the win is then put off and the next call tries again.
        if (!done) {
            return false;
        }
    }
    // Once done is set the targets are not examined again, and later calls come straight here
    // until the game is no longer busy.
    if (IsBusy()) {
        return false;
    }
    Win(false);
    if (itemAnim) {
        for (const auto& entry : entries) {
            if (entry->item != nullptr) {
                itemAnim->OnItemRemoved(entry->item, 1, 0);
            }
        }
    }
    if (record != nullptr && record->ClickContinue && room != nullptr) {
        room->ShowMessage(room->GetClickToContinueText(), 4.0f, 0);
    }
    return false;
}

void HOMMinigameDropBase::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    for (const auto& entry : entries) {
        if (!entry->isSource && entry->item != nullptr && !entry->done) {
            // A copy, so the argument stays intact even if ApplyValue changes the entry.
            const std::string goal = entry->value;
            ApplyValue(*entry, goal);
            entry->done = true;
        }
    }
}

// Picks a source and an open target that fit each other, makes that source the held one and queues
// a click on the target. Returns 0 when no such pair exists.
int HOMMinigameDropBase::Hint(int /*mode*/) {
    if (IsEnding() || IsBusy()) {
        return 0;
    }
    std::vector<DropEntry*> sources;
    std::vector<DropEntry*> targets;
    for (const auto& entry : entries) {
        if (entry->item == nullptr || entry->done) {
            continue;
        }
        (entry->isSource ? sources : targets).push_back(entry.get());
    }
    if (sources.empty() || targets.empty()) {
        return 0;
    }
    // The player's held source is preferred, so a hint changes it only when it fits no open
    // target.
    DropEntry* source = heldSource != nullptr ? heldSource : RandomSource(sources);
    std::vector<DropEntry*> candidates;
    for (DropEntry* target : targets) {
        if (Matches(*target, source->value)) {
            candidates.push_back(target);
        }
    }
    DropEntry* target = nullptr;
    if (!candidates.empty()) {
        target = candidates[size_t(util::Rand()) % candidates.size()];
    } else {
        // With blue held and open targets needing red and then green, no candidate was found; this
        // takes the red target and switches to a red source, if there is one.
        for (DropEntry* candidate : targets) {
            for (DropEntry* other : sources) {
                if (Matches(*candidate, other->value)) {
                    target = candidate;
                    source = other;
                    break;
                }
            }
            if (target != nullptr) {
                break;
            }
        }
    }
    if (target == nullptr) {
        return 0;
    }
    // The queued step names only the target's item, so the matching source must already be held
    // when the click arrives.
    if (heldSource != source) {
        heldSource = source;
        RefreshUI();
    }
    QueueAnimation(HOMAutoClickStep::Create(this, {target->item}, -1.0f));
    if (room != nullptr) {
        room->HintItems({target->item});
    }
    return 2;
}

void HOMMinigameDropBase::OnClickEmpty() {
    if (IsEnding()) {
        SkipEndDelay(false);
    }
}

void HOMMinigameDropBase::OnClickOutside() {
    if (IsEnding()) {
        // Asks for the forced skip, where OnClickEmpty asks for the unforced one.
        SkipEndDelay(true);
        return;
    }
    const tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    // A tutorial that blocks navigation also keeps the player from leaving the game this way.
    if (tutorial != nullptr && tutorial->IsNavigationBlocked()) {
        return;
    }
    exitRequested = true;
}

void HOMMinigameDropBase::RefreshUI() {
    if (panel == nullptr) {
        return;
    }
    if (!panel->HasItemList()) {
        panel->OnRefresh();
        return;
    }
    // The buffer only grows and is reused; count says how many lines are valid. Six entries with
    // two listed sources give six slots and a count of 2.
    if (listEntries.size() < entries.size()) {
        listEntries.resize(entries.size());
    }
    int count = 0;
    for (const auto& entry : entries) {
        if (!entry->isSource || entry->item == nullptr || entry->item->data == nullptr) {
            continue;
        }
        HOMItemListEntry& line = listEntries[size_t(count++)];
        // Resets the slot, which may still carry fields from an earlier refresh.
        line = HOMItemListEntry();
        line.text = util::ToWide(entry->item->name);
        line.name = entry->item->data->Name;
        line.found = false;
    }
    panel->SetItemList(listEntries, count, false);
}

} // namespace hom
