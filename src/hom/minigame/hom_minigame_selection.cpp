/*
 * Runs a picking game over one or more rounds, in which the player has to click the items of a set
 * drawn for each round. Load reads the parameters and BuildSets turns list rows into entries;
 * Start and StartNextRound then draw correctSet. ClickItem judges each pick and moves round on,
 * while Tick shows a queued message first and opens the next round after it. round counts from 0,
 * and reaching RoundCount() means that no round is left. correctSet and selection hold bare
 * pointers into entries, so both must be emptied whenever entries is.
 */
#include "hom/minigame/hom_minigame_selection.h"

#include <algorithm>
#include <charconv>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

// A shared empty list, so that ValuesFor can return a reference even when a round has no values.
const std::vector<int> kNoValues;

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A whole decimal integer, sign allowed.
bool ReadInt(const std::string& text, int& value) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) {
        return false;
    }
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // from_chars accepts a minus sign but no plus. The empty check above makes reading the first
    // character valid.
    if (*begin == '+') {
        ++begin;
    }
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

const std::vector<int>& HOMSelectionEntry::ValuesFor(int round) const {
    // A round outside the range reads as the first one: with 3 rounds, round 3, reached after the
    // last success, gives the values of round 0. A valid round without values gives the empty list
    // instead.
    if (round < 0 || round >= rounds) {
        round = 0;
    }
    const auto found = roundValues.find(round);
    return found != roundValues.end() ? found->second : kNoValues;
}

HOMSelectionData HOMSelectionData::Parse(const std::string& text, bool customSprite, int rounds) {
    HOMSelectionData data;
    std::string tokens = text;
    if (customSprite) {
        const size_t open = text.find('[');
        const size_t close = text.rfind(']');
        // Without a usable pair of brackets the whole text is the sprite name and no values are
        // read.
        if (open == std::string::npos || close == std::string::npos || close < open) {
            data.spriteName = text;
            return data;
        }
        // In a game of two or more rounds, "_lit[1:3, 2:5]" gives sprite "_lit" and stores 3 under
        // round 0 and 5 under round 1. Text behind the last bracket is dropped.
        data.spriteName = text.substr(0, open);
        tokens = text.substr(open + 1, close - open - 1);
    }
    for (const std::string& raw : util::Split(tokens, ",", false)) {
        const std::string token = Trim(raw);
        if (token.empty()) {
            continue;
        }
        // A token without a colon belongs to the first round.
        int roundNumber = 1;
        int value = 0;
        const size_t colon = token.find(':');
        if (colon != std::string::npos) {
            if (!ReadInt(token.substr(0, colon), roundNumber) || !ReadInt(token.substr(colon + 1), value)) {
                data.bad.push_back(token);
                continue;
            }
            // Set before the range check, so an item whose only token names a round past the last
            // one still counts as keyed by round and is left out of every draw.
            data.hasRoundValues = true;
        } else if (!ReadInt(token, value)) {
            data.bad.push_back(token);
            continue;
        }
        // Numbers that parse but are out of range are dropped without going into bad, so AddEntry
        // gives no warning for them.
        if (value < 0 || roundNumber < 1 || roundNumber > rounds) {
            continue;
        }
        data.roundValues[roundNumber - 1].push_back(value);
    }
    return data;
}

HOMMinigameSelectionBase::HOMMinigameSelectionBase(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = kKindCode;
}

HOMMinigameSelectionBase::~HOMMinigameSelectionBase() = default;

int HOMMinigameSelectionBase::RoundCount() const {
    return record != nullptr ? record->Rounds : 1;
}

void HOMMinigameSelectionBase::Load(const MinigameInfo* data) {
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
    resetAllRounds = GetParam("ResetAllRounds", -1.0f) > 0.0f;
    customSprite = GetParam("CustomSprite", -1.0f) > 0.0f;
    disableMessage = GetParam("DisableMessage", -1.0f) > 0.0f;
    allowDuplicates = GetParam("AllowDuplicates", -1.0f) > 0.0f;
    enableFX = GetParam("EnableFX", -1.0f) > 0.0f;
    enableWrong = GetParam("EnableWrong", -1.0f) > 0.0f;
    // Cut in float before the cast: a huge value must not overflow the int.
    roundScaling = int(std::clamp(GetParam("RoundScaling", -1.0f), 0.0f, 1.0e6f));
    maxScaling = int(std::clamp(GetParam("MaxScaling", -1.0f), -1.0f, 1.0e6f));
    // Without MaxScaling the cap is ItemC itself, so RoundScaling has an effect only when
    // MaxScaling is above ItemC.
    if (maxScaling < data->ItemC) {
        maxScaling = data->ItemC;
    }
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
    }
    PrepareEndDelay(!AlwaysEndDelay());
    if (itemList == nullptr) {
        return;
    }
    if (LoadState(*data)) {
        // A restored game keeps its round and its set, since Start draws a new one only while
        // firstStart is true.
        firstStart = false;
    } else {
        BuildSets();
    }
}

void HOMMinigameSelectionBase::AddEntry(const std::string& name, const ItemListRow& listEntry) {
    if (SkipListItem(name, listEntry)) {
        return;
    }
    HOMItem* item = room != nullptr ? room->items.FindByName(name) : nullptr;
    if (item == nullptr) {
        ELOG(MSG_WARNING) << "Could not find item " << name << " in room!!!";
        return;
    }
    std::unique_ptr<HOMSelectionEntry> entry(CreateEntry());
    if (!entry) {
        return;
    }
    entry->item = item;
    // Kept as a pointer, so the list rows must outlive the entries; BuildCorrectSet reads the
    // round limits and the static flag from them.
    entry->listEntry = &listEntry;
    entry->rounds = RoundCount();
    if (!listEntry.CustomData.empty() && !ReadsOwnEntry(listEntry)) {
        HOMSelectionData data = HOMSelectionData::Parse(listEntry.CustomData, customSprite, RoundCount());
        for (const std::string& bad : data.bad) {
            ELOG(MSG_WARNING) << "Warning! CustomData " << listEntry.CustomData << " of item " << name
                              << " has a bad value " << bad << "; it is ignored";
        }
        entry->spriteName = data.spriteName;
        entry->hasRoundValues = data.hasRoundValues;
        entry->roundValues = std::move(data.roundValues);
    }
    item->SetVisible(true);
    item->SetActive(true);
    // Worked out before the move below, which leaves entry null. The entry is kept even without a
    // sprite, and MarkItem then uses the selected state.
    const bool noSprite = customSprite && entry->spriteName.empty();
    entries.push_back(std::move(entry));
    if (noSprite) {
        ELOG(MSG_WARNING) << "CustomSprite is ON, but item " << name << " does not have valid CustomData!!!";
    }
}

void HOMMinigameSelectionBase::BuildSets() {
    // Has to come before entries.clear(), because selection points into entries and unmarking
    // reads them.
    DeselectAll();
    entries.clear();
    correctSet.clear();
    ForEachListItem(
        this, itemList, [this](const std::string& name, const ItemListRow& entry) { AddEntry(name, entry); },
        kListRoundFilter);
}

bool HOMMinigameSelectionBase::IsEntryInRound(int min, int max) {
    // No limit applies when min is below 1, when the range is reversed or when there is a single
    // round. The range counts rounds from 1, so 2 to 3 covers the round values 1 and 2.
    if (min < 1 || max < min || RoundCount() < 2) {
        return true;
    }
    return min <= round + 1 && round + 1 <= max;
}

// Appends to correctSet, so callers clear it first. Static entries are placed first and use up the
// size; what remains is drawn at random from a pool of the other entries that suit the round.
void HOMMinigameSelectionBase::BuildCorrectSet() {
    const bool duplicates = AllowsDuplicates();
    // With ItemC 3 and RoundScaling 2, round 2 asks for 3 + 2 * 2 = 7 picks, and a MaxScaling of 6
    // cuts that to 6. The wide type keeps the product from overflowing before the cut.
    long long wanted = (record != nullptr ? record->ItemC : 0) + (long long)roundScaling * round;
    int size = int(std::min<long long>(wanted, maxScaling));
    std::vector<HOMSelectionEntry*> pool;
    for (const auto& owned : entries) {
        HOMSelectionEntry* entry = owned.get();
        const ItemListRow* row = entry->listEntry;
        if (row != nullptr && !IsEntryInRound(row->RoundMin, row->RoundMax)) {
            continue;
        }
        const std::vector<int>& values = entry->ValuesFor(round);
        // An entry keyed by round but without values for this one is not wanted now, while one
        // without round keys can come up in any round.
        const bool noneThisRound = entry->hasRoundValues && values.empty();
        if (row != nullptr && row->IsStatic) {
            // A static entry with several values is added once per value as far as the size
            // allows: three values with size 2 add it twice.
            if (duplicates && values.size() >= 2) {
                for (size_t i = 0; i < values.size() && size > 0; ++i) {
                    correctSet.push_back(entry);
                    --size;
                }
            } else if (noneThisRound) {
                continue;
            } else {
                correctSet.push_back(entry);
                --size;
            }
            // The set is full, so it does not matter that the pool is incomplete: the draw below
            // then runs zero times.
            if (size < 1) {
                break;
            }
        } else if (!noneThisRound) {
            pool.push_back(entry);
        }
    }
    if (!duplicates && size > int(pool.size())) {
        size = int(pool.size());
    }
    for (int i = 0; i < size && !pool.empty(); ++i) {
        const size_t at = size_t(util::Rand()) % pool.size();
        HOMSelectionEntry* entry = pool[at];
        correctSet.push_back(entry);
        if (!duplicates) {
            pool.erase(pool.begin() + long(at));
            continue;
        }
        // With values 2 and 5 an entry leaves the pool once it is in the set twice; without values
        // it stays and can be drawn repeatedly.
        const size_t wantedTimes = entry->ValuesFor(round).size();
        if (wantedTimes > 0 &&
            size_t(std::count(correctSet.begin(), correctSet.end(), entry)) >= wantedTimes) {
            pool.erase(pool.begin() + long(at));
        }
    }
    if (correctSet.empty()) {
        ELOG(MSG_WARNING) << "Correct set is empty!!!";
        return;
    }
    ArrangeCorrectSet();
}

// Finds the sort key of one occurrence of an entry: the value at position k, where k counts the
// entry's occurrences among the first "before" places. With values 2 and 5 and duplicates allowed,
// the first occurrence has key 2 and the second key 5. Returns false when the entry has no values
// for the round.
bool HOMMinigameSelectionBase::KeyOf(HOMSelectionEntry* entry,
                                     const std::vector<HOMSelectionEntry*>& arranged, size_t before,
                                     int& key) const {
    const std::vector<int>& values = entry->ValuesFor(round);
    if (values.empty()) {
        return false;
    }
    size_t k = 0;
    if (allowDuplicates) {
        k = size_t(std::count(arranged.begin(), arranged.begin() + long(before), entry));
    }
    // More occurrences than values cannot come from the draw; the last value keys any extra one.
    key = values[std::min(k, values.size() - 1)];
    return true;
}

// An insertion sort by ascending key; only a greater key stops the scan, so equal keys stay in
// drawn order. Entries without a key are then put in at random places: A with 3 and B with 1 sort
// to B, A, and an unkeyed C may land before, between or after them.
void HOMMinigameSelectionBase::ArrangeCorrectSet() {
    if (correctSet.size() < 2) {
        return;
    }
    std::vector<HOMSelectionEntry*> arranged;
    std::vector<HOMSelectionEntry*> unkeyed;
    for (HOMSelectionEntry* entry : correctSet) {
        int key = 0;
        if (!KeyOf(entry, arranged, arranged.size(), key)) {
            unkeyed.push_back(entry);
            continue;
        }
        size_t at = arranged.size();
        for (size_t j = 0; j < arranged.size(); ++j) {
            int other = 0;
            if (KeyOf(arranged[j], arranged, j, other) && other > key) {
                at = j;
                break;
            }
        }
        arranged.insert(arranged.begin() + long(at), entry);
    }
    for (HOMSelectionEntry* entry : unkeyed) {
        const size_t at = size_t(util::Rand()) % (arranged.size() + 1);
        arranged.insert(arranged.begin() + long(at), entry);
    }
    correctSet = std::move(arranged);
}

void HOMMinigameSelectionBase::Start() {
    PrepareEndDelay(!AlwaysEndDelay());
    roundOver = false;
    cheatSolveBlocked = false;
    if (!disableMessage) {
        message = GetStartText();
        // Already negative, so the start text does not wait for the full duration as a text from
        // QueueMessage does.
        messageTimer.remaining = -1.0f;
    }
    if (firstStart) {
        round = 0;
        correctSet.clear();
        BuildCorrectSet();
        if (itemAnim) {
            for (const auto& entry : entries) {
                itemAnim->OnItemPlaced(entry->item, 0, 0);
            }
        }
    }
    HOMMinigameBase::Start();
}

void HOMMinigameSelectionBase::Stop() {
    DeselectAll();
    entries.clear();
    correctSet.clear();
    HOMMinigameBase::Stop();
}

void HOMMinigameSelectionBase::QueueMessage(const std::wstring& text) {
    message = text;
    messageTimer.remaining = messageTimer.duration;
}

void HOMMinigameSelectionBase::Tick(float dt) {
    HOMMinigameBase::Tick(dt);
    if (IsEnding()) {
        return;
    }
    // A waiting message holds back the round change, so the next round opens on a later Tick than
    // the one that clears the message.
    if (!message.empty()) {
        if (!MessageDue(dt)) {
            return;
        }
        if (!disableMessage && panel != nullptr && panel->HasMessageBox()) {
            panel->ShowMessage(util::ToNarrow(message), std::string());
        }
        message.clear();
    } else if (roundOver) {
        StartNextRound();
    }
}

bool HOMMinigameSelectionBase::MessageDue(float dt) {
    // With messages off there is nothing to wait for: Tick clears the text at once, so it cannot
    // hold up the game.
    if (disableMessage) {
        return true;
    }
    messageTimer.Advance(dt);
    return messageTimer.remaining < 0.0f;
}

// round was already settled by ClickItem: one higher after a success, 0 after a failure with
// resetAllRounds, or unchanged, in which case the failed round is played again with a fresh draw.
void HOMMinigameSelectionBase::StartNextRound() {
    DeselectAll();
    correctSet.clear();
    BuildCorrectSet();
    roundOver = false;
}

int HOMMinigameSelectionBase::ClickItem(HOMMinigameItem& gameItem) {
    HOMItem* item = gameItem.item;
    if (done || locked || HOMCursorManager::Instance().IsLocked(6)) {
        return kNotUsed;
    }
    if (IsEnding()) {
        // A click during the end delay asks to cut it short and picks nothing.
        SkipEndDelay(false);
        return kRetry;
    }
    if (item != nullptr && itemAnim && itemAnim->IsAnimatingItem(item, 0)) {
        return kRetry;
    }
    if (roundOver || round >= RoundCount()) {
        return kNotUsed;
    }
    HOMSelectionEntry* entry = FindEntry(item);
    if (entry == nullptr) {
        return kNotUsed;
    }
    // Runs after a pick that may complete the set. In a game of 3 rounds the first two successes
    // set roundOver and leave the rest to Tick; the third brings round to 3 and goes to CheckDone,
    // which needs roundOver to be false still.
    auto roundCheck = [this]() {
        if (!IsSelectionCorrect()) {
            return;
        }
        ++round;
        if (round < RoundCount()) {
            if (!disableMessage) {
                QueueMessage(GetCorrectText());
            }
            roundOver = true;
            EndRound(false, true);
        } else {
            CheckDone();
        }
    };
    // With duplicates allowed, clicking a selected item picks it once more and does not toggle it
    // off.
    if (AllowsDuplicates() || !IsSelected(entry)) {
        if (IsCorrect(entry)) {
            OnCorrectSelect(item);
            Select(entry);
            roundCheck();
        } else {
            OnWrongItem(item);
            // With enableWrong on, a wrong pick gets its feedback and nothing else: the round goes
            // on and the pick is not recorded.
            if (!enableWrong) {
                if (FailsRoundOnWrong()) {
                    if (!disableMessage) {
                        QueueMessage(GetWrongText());
                    }
                    if (resetAllRounds) {
                        round = 0;
                    }
                    roundOver = true;
                    EndRound(false, false);
                } else if (TogglesSelection() || SelectsWrongItems()) {
                    Select(entry);
                }
            }
        }
    } else if (TogglesSelection()) {
        Deselect(entry);
        // Taking back a correct pick counts as a mistake. The round check still follows, since
        // removing a stray pick can complete the selection.
        if (IsCorrect(entry)) {
            OnWrongItem(item);
        }
        roundCheck();
    }
    RefreshUI();
    return kUsed;
}

bool HOMMinigameSelectionBase::CheckDone() {
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (roundOver) {
        return false;
    }
    if (!done && round >= RoundCount()) {
        Complete();
    }
    // The win text queued by OnComplete makes IsBusy true, so Win has to wait for a later call,
    // after Tick has cleared the message.
    if (!done || IsBusy() || !CanWin()) {
        return false;
    }
    Win(!AlwaysEndDelay());
    if (enableFX) {
        // Each entry gets an effect, whether it was picked or not; membership in correctSet
        // decides which one.
        for (const auto& entry : entries) {
            PlayItemEffect(IsInCorrectSet(entry.get()) ? "_oncorrect" : "_onwrong", entry->item);
        }
    }
    // False if Win has started an end delay; later calls then answer through IsEndDelayDone at the
    // top.
    return !IsEnding();
}

void HOMMinigameSelectionBase::OnComplete() {
    if (!disableMessage) {
        QueueMessage(GetWinText());
        if (itemAnim) {
            for (const auto& entry : entries) {
                itemAnim->OnItemRemoved(entry->item, 1, 0);
            }
        }
    }
    HOMMinigameBase::OnComplete();
}

void HOMMinigameSelectionBase::OnCorrectSelect(HOMItem* item) {
    OnCorrectItem(item, true);
    if (enableFX) {
        PlayItemEffect("_oncorrectselect", item);
    }
}

void HOMMinigameSelectionBase::OnWrongItem(HOMItem* item) {
    HOMMinigameBase::OnWrongItem(item);
    if (enableFX) {
        PlayItemEffect("_onwrongselect", item);
    }
}

void HOMMinigameSelectionBase::PlayItemEffect(const std::string& suffix, HOMItem* item) {
    if (item != nullptr) {
        PlayEffect(suffix, item, item->GetPos(true));
    }
}

bool HOMMinigameSelectionBase::IsBusy() {
    // Counting a queued message as busy is what makes CheckDone hold back the win until the text
    // has been dealt with.
    return !message.empty() || HOMMinigameBase::IsBusy();
}

void HOMMinigameSelectionBase::RefreshUI() {
    if (panel == nullptr) {
        return;
    }
    if (!panel->HasItemList()) {
        panel->OnRefresh();
        return;
    }
    std::vector<HOMItemListEntry> rows;
    for (const auto& entry : entries) {
        if (entry->item == nullptr || entry->item->data == nullptr) {
            continue;
        }
        HOMItemListEntry row;
        row.text = util::ToWide(entry->item->name);
        row.name = entry->item->data->Name;
        row.found = IsCorrect(entry.get());
        rows.push_back(std::move(row));
    }
    panel->SetItemList(rows, int(rows.size()), false);
}

int HOMMinigameSelectionBase::Hint(int /*mode*/) {
    if (IsEnding() || roundOver || round >= RoundCount()) {
        return 0;
    }
    std::vector<HOMSelectionEntry*> candidates;
    for (const auto& owned : entries) {
        HOMSelectionEntry* entry = owned.get();
        if (entry->item == nullptr) {
            continue;
        }
        // A toggling game can hint both ways: at a correct item not yet selected, or at a selected
        // one that is wrong. In other games being correct is enough.
        const bool wanted = TogglesSelection() ? IsCorrect(entry) != IsSelected(entry) : IsCorrect(entry);
        if (wanted) {
            candidates.push_back(entry);
        }
    }
    if (candidates.empty()) {
        return 0;
    }
    HOMItem* target = candidates[size_t(util::Rand()) % candidates.size()]->item;
    QueueAnimation(HOMAutoClickStep::Create(this, {target}, -1.0f));
    if (room != nullptr) {
        room->HintItems({target});
    }
    return 2;
}

void HOMMinigameSelectionBase::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    // Puts the game past its last round, so ClickItem and Hint turn down further requests.
    // correctSet is not drawn again and stays that of the round in play.
    round = RoundCount();
    for (const auto& entry : entries) {
        if (entry->item != nullptr && IsInCorrectSet(entry.get())) {
            Select(entry.get());
        }
    }
    // A fast skip wins from the next frame, before CheckDone would complete the game: completing here
    // lets the skipped game count as won (keyword, rewards).
    if (!done) {
        Complete();
    }
}

void HOMMinigameSelectionBase::OnClickOutside() {
    SkipEndDelayOrLeave();
}

void HOMMinigameSelectionBase::Select(HOMSelectionEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    // Repeats are not filtered out: with duplicates allowed, an entry stands in the list once per
    // pick.
    selection.push_back(entry);
    MarkItem(entry, true);
}

void HOMMinigameSelectionBase::Deselect(HOMSelectionEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    MarkItem(entry, false);
    // Takes out one occurrence only; DeselectAll repeats the call until the list is empty.
    auto it = std::find(selection.begin(), selection.end(), entry);
    if (it != selection.end()) {
        selection.erase(it);
    }
}

void HOMMinigameSelectionBase::DeselectAll() {
    while (!selection.empty()) {
        const size_t before = selection.size();
        Deselect(selection.front());
        if (selection.size() >= before) {
            // A kind's Deselect that keeps the entry must not hold the loop.
            selection.erase(selection.begin());
        }
    }
}

void HOMMinigameSelectionBase::MarkItem(HOMSelectionEntry* entry, bool on) {
    if (entry == nullptr || entry->item == nullptr) {
        return;
    }
    HOMItem* item = entry->item;
    if (entry->spriteName.empty()) {
        item->SetSelected(on, false, false);
        return;
    }
    // For an item named "lamp" with sprite "_lit" the mark is the image "lamp_lit", and unmarking
    // goes back to "lamp".
    const std::string image = on ? item->name + entry->spriteName : item->name;
    // The image is set directly when there is no animator or when it reports that it did not take
    // the change.
    if (!itemAnim || !itemAnim->ChangeImage(item, image, 0, 0)) {
        item->SetImage(image);
    }
}

bool HOMMinigameSelectionBase::IsSelected(const HOMSelectionEntry* entry) const {
    return std::find(selection.begin(), selection.end(), entry) != selection.end();
}

bool HOMMinigameSelectionBase::IsInCorrectSet(const HOMSelectionEntry* entry) const {
    return std::find(correctSet.begin(), correctSet.end(), entry) != correctSet.end();
}

HOMSelectionEntry* HOMMinigameSelectionBase::FindEntry(const HOMItem* item) const {
    // Without this check a null item would match an entry whose own item is null.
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

} // namespace hom
