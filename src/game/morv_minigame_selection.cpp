/*
 * Adapts framework minigames to puzzles in which room items are pressed, and registers them with
 * the factory by name. The base classes supply entries, correctSet, selection and round; the code
 * here changes how a press is judged, what the room shows for it and which item a hint points at.
 * The light switch and the safe compare selection with correctSet position by position. Item list
 * rows give room items special roles through CustomData, such as display slot, submit key or
 * indicator lamp.
 */
#include "game/morv_minigame_selection.h"

#include <algorithm>
#include <cstdio>

#include "app/game_rms.h"
#include "audio/bass_audio.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace {

// The item-list event of a correct press.
constexpr int kOnCorrectEvent = 11;

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && util::ToLower(a) == util::ToLower(b);
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The suffix after the last "_" of a name that has one after its first character.
bool SymbolOf(const std::string& name, std::string& symbol) {
    // key_a_7 gives 7. A name whose only underscore comes first is refused, while one ending in an
    // underscore gives an empty symbol and still counts.
    const size_t last = name.rfind('_');
    if (last == std::string::npos || last == 0) {
        return false;
    }
    symbol = name.substr(last + 1);
    return true;
}

// A display slot's first symbol, between the brackets of "_display[blank]"; empty without them.
std::string DisplaySymbol(const std::string& data) {
    // In _display[blank] the brackets stand at 8 and 14, so five characters from 9 are taken. The
    // search starts at 1, so a bracket at the very start is not seen.
    const size_t open = data.find('[', 1);
    const size_t close = open == std::string::npos ? open : data.find(']', open + 1);
    return close == std::string::npos ? std::string() : data.substr(open + 1, close - open - 1);
}

// Every room item of that exact name gets the picture.
void SetImageOfNamed(hom::HOMRoom* room, const std::string& name, const std::string& image, bool ignoreCase) {
    if (room == nullptr) {
        return;
    }
    for (hom::HOMItem* item : room->items) {
        if (item != nullptr && (ignoreCase ? SameNoCase(item->name, name) : item->name == name)) {
            item->SetImage(image);
        }
    }
}

float StoredMusicVolume(float fallback) {
    if (GameRMS* store = GameRMS::Instance()) {
        return std::clamp(store->header.musicVolume, 0.0f, 100.0f);
    }
    return fallback;
}

template <typename T> hom::HOMMinigameBase* MakeKind(hom::HOMRoom* room) {
    return new T(room);
}

} // namespace

// --- light switch

void MORVMinigameLightSwitch::Load(const MinigameInfo* data) {
    hom::HOMMinigameSelectionBase::Load(data);
    if (room == nullptr || itemList == nullptr) {
        return;
    }
    // The lambda uses room without a test, which is why a null room returns above.
    ForEachListItem(
        this, itemList,
        [this](const std::string& name, const ItemListRow&) {
            if (hom::HOMItem* item = room->items.FindByName(name)) {
                item->SetActive(true);
            }
        },
        0);
}

int MORVMinigameLightSwitch::ClickItem(hom::HOMMinigameItem& gameItem) {
    const int result = hom::HOMMinigameSelectionBase::ClickItem(gameItem);
    // Runs after the base has handled the press, because the lamps follow the selection it leaves.
    UpdateLamps();
    return result;
}

void MORVMinigameLightSwitch::BuildCorrectSet() {
    hom::HOMMinigameSelectionBase::BuildCorrectSet();
    if (room != nullptr) {
        for (hom::HOMSelectionEntry* entry : correctSet) {
            if (entry == nullptr || entry->item == nullptr) {
                continue;
            }
            // The lamp of switch_2 is switch_2_light, found without regard to case. Lamps are
            // appended in the order of correctSet, because UpdateLamps lights them by position; a
            // switch without a lamp leaves no gap.
            const std::string lamp = entry->item->name + "_light";
            for (hom::HOMItem* item : room->items) {
                if (item != nullptr && SameNoCase(item->name, lamp)) {
                    lamps.push_back(item);
                }
            }
        }
    }
    UpdateLamps();
}

// All lamps are put out before the first few are lit, so a shrinking selection darkens lamps too.
// With five lamps and two switches pressed, lamps 0 and 1 burn; taking the smaller size keeps the
// index in range when there are fewer lamps than presses.
void MORVMinigameLightSwitch::UpdateLamps() {
    for (hom::HOMItem* lamp : lamps) {
        if (lamp->IsVisible()) {
            lamp->SetVisible(false);
        }
    }
    const size_t lit = std::min(lamps.size(), selection.size());
    for (size_t i = 0; i < lit; ++i) {
        if (!lamps[i]->IsVisible()) {
            lamps[i]->SetVisible(true);
        }
    }
}

// Only the entry at the next free position counts: after two presses that is correctSet[2]. Once
// the selection is full, no entry is correct.
bool MORVMinigameLightSwitch::IsCorrect(hom::HOMSelectionEntry* entry) {
    return selection.size() < correctSet.size() && correctSet[selection.size()] == entry;
}

bool MORVMinigameLightSwitch::IsSelectionCorrect() {
    // The sizes are compared first because std::equal reads as many elements of correctSet as
    // selection has.
    return selection.size() == correctSet.size() &&
           std::equal(selection.begin(), selection.end(), correctSet.begin());
}

// --- safe

void MORVMinigameSafe::Load(const MinigameInfo* data) {
    hom::HOMMinigameSelectionBase::Load(data);
    if (itemList == nullptr) {
        return;
    }
    ForEachListItem(
        this, itemList,
        [this](const std::string& name, const ItemListRow& entry) {
            if (room != nullptr) {
                if (hom::HOMItem* item = room->items.FindByName(name)) {
                    item->SetActive(true);
                }
            }
            if (Contains(entry.CustomData, "_display")) {
                // The first slot with a usable name sets the prefix for all: safedisp_001 gives
                // safedisp_. DrawDisplays builds the slot names from it, so the slots must share
                // this start.
                if (displayPrefix.empty()) {
                    const size_t last = name.rfind('_');
                    if (last != std::string::npos && last > 0) {
                        displayPrefix = name.substr(0, last + 1);
                    }
                }
                SetImageOfNamed(room, name, "simonsays/" + DisplaySymbol(entry.CustomData) + ".png", false);
            }
            if (Contains(entry.CustomData, "_submit")) {
                hasSubmit = true;
            }
        },
        0);
}

bool MORVMinigameSafe::ReadsOwnEntry(const ItemListRow& entry) const {
    return Contains(entry.CustomData, "_display") || Contains(entry.CustomData, "_submit");
}

void MORVMinigameSafe::ResetDisplays() {
    ForEachListItem(
        this, itemList,
        [this](const std::string& name, const ItemListRow& entry) {
            if (!Contains(entry.CustomData, "_display")) {
                return;
            }
            SetImageOfNamed(room, name, "simonsays/" + DisplaySymbol(entry.CustomData) + ".png", false);
        },
        0);
}

void MORVMinigameSafe::DrawDisplays() {
    // Slot numbers count from 1 with three digits, so the second press draws into safedisp_002. If
    // that press was key_7, the picture is simonsays/safedisp_7.png: the prefix comes from the
    // slots, the symbol from the key. A key without a symbol is skipped, and later presses keep
    // their own slots.
    for (size_t j = 0; j < selection.size(); ++j) {
        hom::HOMSelectionEntry* entry = selection[j];
        std::string symbol;
        if (entry == nullptr || entry->item == nullptr || !SymbolOf(entry->item->name, symbol)) {
            continue;
        }
        char number[16];
        std::snprintf(number, sizeof number, "%.3d", int(j + 1));
        SetImageOfNamed(room, displayPrefix + number, "simonsays/" + displayPrefix + symbol + ".png", true);
    }
}

// A right code moves round on and, unless it was the last, sets roundOver, which makes ClickItem
// refuse presses. After the last round ClickItem refuses because round has reached RoundCount().
void MORVMinigameSafe::Submit() {
    if (IsSelectionCorrect()) {
        ++round;
        if (round < RoundCount()) {
            if (!disableMessage) {
                QueueMessage(GetCorrectText());
            }
            roundOver = true;
        }
    } else {
        // The loop relies on Deselect taking the entry out of selection; without that it would not
        // end.
        while (!selection.empty()) {
            Deselect(selection.front());
        }
    }
}

// Does not call the base's click handling: a wrong key is accepted like a right one, and the code
// is judged only as a whole in Submit.
int MORVMinigameSafe::ClickItem(hom::HOMMinigameItem& gameItem) {
    hom::HOMItem* clicked = gameItem.item;
    if (done || locked || hom::HOMCursorManager::Instance().IsLocked(6)) {
        return kNotUsed;
    }
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    if (clicked != nullptr && itemAnim && itemAnim->IsAnimatingItem(clicked, 0)) {
        return kRetry;
    }
    if (roundOver || clicked == nullptr || itemList == nullptr || round >= RoundCount()) {
        return kNotUsed;
    }
    bool submitted = false;
    bool display = false;
    ForEachListItem(
        this, itemList,
        [&](const std::string& name, const ItemListRow& entry) {
            if (!SameNoCase(name, clicked->name)) {
                return;
            }
            if (SameNoCase(entry.CustomData, "_submit")) {
                submitted = true;
                Submit();
            } else if (Contains(entry.CustomData, "_display")) {
                display = true;
            }
        },
        0);
    // A display slot shows the code; it is no key.
    if (display) {
        // Leaving before ResetDisplays keeps the typed symbols on show.
        return kNotUsed;
    }
    // Every click first clears the display; the selection draws it again below.
    ResetDisplays();
    if (!submitted) {
        for (const auto& owned : entries) {
            hom::HOMSelectionEntry* entry = owned.get();
            if (entry->item != clicked) {
                continue;
            }
            // With a full selection a further key is ignored, so a code of four takes four presses
            // and then waits for the submit key.
            if (selection.size() < correctSet.size()) {
                hom::HOMAudioManager::Instance().PlayItemEvent(clicked, kOnCorrectEvent);
                Select(entry);
                // Without a submit key the last press checks the code itself. If it is wrong,
                // Submit has emptied the selection and DrawDisplays below finds nothing to draw.
                if (!hasSubmit && selection.size() == correctSet.size()) {
                    Submit();
                }
            }
            RefreshUI();
        }
    }
    DrawDisplays();
    return kNotUsed;
}

void MORVMinigameSafe::OnComplete() {
    hom::HOMMinigameSelectionBase::OnComplete();
    if (room != nullptr) {
        room->ShowMessage(kOpenedText, kOpenedSeconds, 1);
    }
}

int MORVMinigameSafe::Hint(int /*mode*/) {
    if (IsEnding() || roundOver || round >= RoundCount() || room == nullptr) {
        return 0;
    }
    // A code typed wrong, or typed whole, waits for the open key: it opens the safe or clears the display.
    bool onCourse = selection.size() < correctSet.size();
    // For a code 3-1-4 and the keys 3-2 the comparison stops at the second position, and the
    // submit key is hinted if there is one. The size test above keeps correctSet[i] in range.
    for (size_t i = 0; onCourse && i < selection.size(); ++i) {
        onCourse = selection[i] == correctSet[i];
    }
    if (!onCourse && hasSubmit) {
        hom::HOMItem* submit = nullptr;
        ForEachListItem(
            this, itemList,
            [&](const std::string& name, const ItemListRow& entry) {
                if (submit == nullptr && SameNoCase(entry.CustomData, "_submit")) {
                    submit = room->items.FindByName(name);
                }
            },
            0);
        if (submit != nullptr) {
            room->HintItem(submit, 0);
            room->HintItems({submit});
            return 2;
        }
    }
    std::vector<hom::HOMSelectionEntry*> candidates;
    // Without a submit key, the next expected key is hinted even after a wrong one, since
    // IsCorrect looks only at the position.
    for (const auto& owned : entries) {
        if (owned->item != nullptr && IsCorrect(owned.get())) {
            candidates.push_back(owned.get());
        }
    }
    if (candidates.empty()) {
        return 0;
    }
    hom::HOMItem* target = candidates[size_t(util::Rand()) % candidates.size()]->item;
    room->HintItem(target, 0);
    room->HintItems({target});
    return 2;
}

bool MORVMinigameSafe::IsCorrect(hom::HOMSelectionEntry* entry) {
    return selection.size() < correctSet.size() && correctSet[selection.size()] == entry;
}

bool MORVMinigameSafe::IsSelectionCorrect() {
    return selection.size() == correctSet.size() &&
           std::equal(selection.begin(), selection.end(), correctSet.begin());
}

// --- Simon Says

MORVMinigameSwitchOrder::MORVMinigameSwitchOrder(hom::HOMRoom* gameRoom)
    : hom::HOMMinigameSimonSaysToggle(gameRoom) {
    startText = L"SWITCHES_START_MSG";
    correctText = L"SWITCHES_CORRECT_MSG";
    wrongText = L"SWITCHES_WRONG_MSG";
    winText = L"SWITCHES_WIN_MSG";
}

MORVMinigameSimonSays::MORVMinigameSimonSays(hom::HOMRoom* gameRoom) : hom::HOMMinigameSimonSays(gameRoom) {
    // Read before the volume is lowered, so without a store the fallback is the full device
    // volume. A setting of 75 gives the device 37, as the cast drops the half.
    savedMusicVolume = StoredMusicVolume(float(audio::BassAudio::Instance().GetMusicVolume()));
    // Only the device is ducked: the stored setting stays the player's, so a save or a crash meanwhile
    // keeps the full volume.
    audio::BassAudio::Instance().SetMusicVolume(int(savedMusicVolume * 0.5f));
}

MORVMinigameSimonSays::~MORVMinigameSimonSays() {
    // A change made in the settings while the game was open is the one to keep.
    audio::BassAudio::Instance().SetMusicVolume(int(StoredMusicVolume(savedMusicVolume)));
}

std::wstring MORVMinigameSimonSays::GetCorrectText() {
    // Remainders 0, 3 and 4 share the default, so the plain text covers three of the five cases.
    switch (util::Rand() % 5) {
    case 1:
        return L"SIMONSAYS_CORRECT_MSG1";
    case 2:
        return L"SIMONSAYS_CORRECT_MSG2";
    default:
        return L"SIMONSAYS_CORRECT_MSG";
    }
}

void MORVMinigameSimonSays::BuildSets() {
    hom::HOMMinigameSimonSays::BuildSets();
    indicators.clear();
    if (itemList == nullptr) {
        return;
    }
    ForEachListItem(
        this, itemList,
        [this](const std::string& name, const ItemListRow& row) {
            if (row.CustomData != "_indicator") {
                return;
            }
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                hom::HOMItem* item = (*it)->item;
                if (item == nullptr || item->name != name) {
                    continue;
                }
                indicators.push_back(item);
                item->SetVisible(false);
                // A lamp takes no part in the tune.
                entries.erase(it);
                // The erase has invalidated the iterator, so the loop must end here; one row
                // removes one entry at most.
                break;
            }
        },
        0);
}

void MORVMinigameSimonSays::ShowIndicators() {
    for (size_t i = 0; i < indicators.size(); ++i) {
        // With round at 2 the indicators 0 and 1 show and the rest are hidden.
        indicators[i]->SetVisible(int(i) < round);
    }
}

int MORVMinigameSimonSays::ClickItem(hom::HOMMinigameItem& gameItem) {
    if (IsReplayControl(gameItem.item))
        return Replay() ? kUsed : kNotUsed;
    // The selection base is called directly below, so any click handling in HOMMinigameSimonSays
    // is passed over. The press may move round on, hence the value kept from before.
    const int before = round;
    // Taken also while the tune is shown.
    const int result = hom::HOMMinigameSelectionBase::ClickItem(gameItem);
    if (round != before) {
        ShowIndicators();
    }
    return result;
}

// Each tick goes through the stages in a fixed order and stops at the first that claims it: pacing
// pause, timed marks, pending item actions, demo, message, next round. Except in the pause,
// HOMMinigameBase::Tick runs once on every path; HOMMinigameSimonSays::Tick is not called at all.
void MORVMinigameSimonSays::Tick(float dt) {
    if (room != nullptr && !room->IsShowingMessage() && record != nullptr && !record->HintID.empty()) {
        room->ShowHintText(record->HintID, 4.0f, nullptr, -1);
    }
    pacing.Advance(dt);
    // A remaining time of exactly zero still waits; only a negative one lets the game go on. The
    // counter starts at kPacing, so the opening begins with a pause too.
    if (pacing.remaining >= 0.0f) {
        return;
    }
    if (UsesTimedMarks() && !marks.empty()) {
        TickMarks(dt);
        hom::HOMMinigameBase::Tick(dt);
        return;
    }
    for (hom::HOMSelectionEntry* entry : correctSet) {
        if (entry->item != nullptr && !entry->item->GetActions().empty()) {
            hom::HOMMinigameBase::Tick(dt);
            return;
        }
    }
    // The message is tested first, so TickDemo is not even called while a text is pending.
    if (message.empty() && TickDemo(dt)) {
        hom::HOMMinigameBase::Tick(dt);
        return;
    }
    TickWrong(dt);
    hom::HOMMinigameBase::Tick(dt);
    if (IsEnding()) {
        return;
    }
    if (!message.empty()) {
        if (!MessageDue(dt)) {
            return;
        }
        // The texts are not shown on the panel: each one is a pause of a second instead.
        if (!disableMessage && room != nullptr) {
            // Restarting the counter makes the following ticks return early. The message is
            // cleared in this tick, so StartNextRound is reached only after the pause.
            pacing.remaining = pacing.duration;
        }
        message.clear();
    } else if (roundOver) {
        StartNextRound();
    }
}

// --- clock levers

hom::HOMSelectionEntry* MORVMinigameClockTimer::NextEntry() const {
    if (ordered) {
        return selection.size() < correctSet.size() ? correctSet[selection.size()] : nullptr;
    }
    // Without an order any unpulled lever would do, so the first one in correctSet is taken.
    for (hom::HOMSelectionEntry* entry : correctSet) {
        if (!IsSelected(entry)) {
            return entry;
        }
    }
    return nullptr;
}

int MORVMinigameClockTimer::Hint(int mode) {
    const int result = hom::HOMMinigameTimer::Hint(mode);
    // Asked after the base's hint, which may have changed the selection, so the ring goes to the
    // lever that is next now. A result of 0 gives no ring.
    hom::HOMSelectionEntry* next = result > 0 && room != nullptr ? NextEntry() : nullptr;
    if (next != nullptr && next->item != nullptr) {
        room->HintItem(next->item, 0);
    }
    return result;
}

// A new kind needs a constructor taking a room, for MakeKind, and a line here with the name the
// factory is to know it by.
void RegisterMORVSelectionKinds(hom::HOMMinigameFactory& factory) {
    factory.Register("clock_timer", &MakeKind<MORVMinigameClockTimer>, false);
    factory.Register("light_switch", &MakeKind<MORVMinigameLightSwitch>, false);
    factory.Register("safe", &MakeKind<MORVMinigameSafe>, false);
    factory.Register("morv_simonsays", &MakeKind<MORVMinigameSimonSays>, false);
    factory.Register("switch_order", &MakeKind<MORVMinigameSwitchOrder>, false);
}
