/*
 * Plays a drawn sequence back to the player and then checks the clicks against it by position.
 * Drawing a round's set only flags a demo as pending; Tick lets TickDemo light the items one by
 * one and hands frames to the selection base once the demo is over. The number of items already
 * selected is the index of the next expected one, for clicks and hints alike. Marks, demo, wrong
 * sign and selection frame wait for each other in Tick, so the order of its checks matters.
 */
#include "hom/minigame/hom_minigame_simonsays.h"

#include <algorithm>

#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {
constexpr const char* kGlowActions = "DEMO_GLOW";
} // namespace

HOMMinigameSimonSays::HOMMinigameSimonSays(HOMRoom* room) : HOMMinigameSelectionBase(room) {}

HOMMinigameSimonSays::~HOMMinigameSimonSays() = default;

void HOMMinigameSimonSays::Load(const MinigameInfo* data) {
    HOMMinigameSelectionBase::Load(data);
    disableDemo = GetParam("DisableDemo", -1.0f) > 0.0f;
}

void HOMMinigameSimonSays::Stop() {
    // These lists and the wrong item are raw pointers, so they are dropped before the base stops.
    marks.clear();
    replayControls.clear();
    wrongItem = nullptr;
    HOMMinigameSelectionBase::Stop();
}

std::wstring HOMMinigameSimonSays::GetStartText() {
    return startText.empty() ? L"SIMONSAYS_START_MSG" : startText;
}

std::wstring HOMMinigameSimonSays::GetCorrectText() {
    return startText.empty() ? L"SIMONSAYS_CORRECT_MSG" : correctText;
}

std::wstring HOMMinigameSimonSays::GetWrongText() {
    return startText.empty() ? L"SIMONSAYS_WRONG_MSG" : wrongText;
}

std::wstring HOMMinigameSimonSays::GetWinText() {
    return startText.empty() ? L"SIMONSAYS_WIN_MSG" : winText;
}

int HOMMinigameSimonSays::ClickItem(HOMMinigameItem& gameItem) {
    // Controls are tested ahead of the demo check; Replay itself refuses while a demo is pending
    // or running.
    if (IsReplayControl(gameItem.item)) {
        return Replay() ? kUsed : kNotUsed;
    }
    if (demoIndex >= 0) {
        return kNotUsed;
    }
    return HOMMinigameSelectionBase::ClickItem(gameItem);
}

bool HOMMinigameSimonSays::IsCorrect(HOMSelectionEntry* entry) {
    // With two items selected the third, correctSet[2], is expected. The size test comes first so
    // that a full selection never indexes past the end.
    return selection.size() < correctSet.size() && correctSet[selection.size()] == entry;
}

bool HOMMinigameSimonSays::IsSelectionCorrect() {
    if (selection.size() != correctSet.size()) {
        return false;
    }
    // The order needs comparing only for kinds that let wrong items into the selection. The size
    // test above keeps std::equal inside the correct set.
    return !SelectsWrongItems() || std::equal(selection.begin(), selection.end(), correctSet.begin());
}

void HOMMinigameSimonSays::BuildSets() {
    HOMMinigameSelectionBase::BuildSets();
    replayControls.clear();
    for (auto it = entries.begin(); it != entries.end();) {
        const ItemListRow* row = (*it)->listEntry;
        if (row == nullptr || row->CustomData != kReplayData || (*it)->item == nullptr) {
            ++it;
            continue;
        }
        // The item is saved first because erasing destroys the entry. erase returns the next
        // position, so the loop advances by itself only past rows that are kept.
        replayControls.push_back((*it)->item);
        it = entries.erase(it);
    }
}

bool HOMMinigameSimonSays::IsReplayControl(const HOMItem* item) const {
    return item != nullptr &&
           std::find(replayControls.begin(), replayControls.end(), item) != replayControls.end();
}

bool HOMMinigameSimonSays::Replay() {
    if (disableDemo || done || locked || IsEnding() || roundOver || round >= RoundCount() ||
        correctSet.empty() || demoIndex >= 0 || demoPending || wrongShown) {
        return false;
    }
    // Shown from its start, the tune is answered from its start.
    for (const auto& mark : marks) {
        MarkItem(mark.first, false);
    }
    marks.clear();
    DeselectAll();
    demoPending = true;
    // A full pause passes before the first item lights up; TickDemo counts it down and then calls
    // StartDemo.
    demoTimer.remaining = demoTimer.duration;
    RefreshUI();
    return true;
}

void HOMMinigameSimonSays::BuildCorrectSet() {
    HOMMinigameSelectionBase::BuildCorrectSet();
    if (!disableDemo) {
        // Only flagged here: Tick does not run the demo until the pending message has gone.
        demoPending = true;
    }
}

void HOMMinigameSimonSays::Select(HOMSelectionEntry* entry) {
    AddMark(entry);
    HOMMinigameSelectionBase::Select(entry);
}

void HOMMinigameSimonSays::MarkItem(HOMSelectionEntry* entry, bool on) {
    // The wrong sign holds its item until its time is over.
    if (entry == nullptr || entry->item == nullptr || (wrongItem != nullptr && entry->item == wrongItem)) {
        return;
    }
    // An entry with its own sprite is switched both ways by the base. Without one, switching on
    // runs the glow actions and switching off does nothing.
    if (!entry->spriteName.empty()) {
        HOMMinigameSelectionBase::MarkItem(entry, on);
    } else if (on) {
        entry->item->RunActions(kGlowActions);
    }
}

void HOMMinigameSimonSays::OnWrongItem(HOMItem* item) {
    // Further wrong clicks while the sign is up are dropped before the base hears of them.
    if (wrongShown) {
        return;
    }
    HOMMinigameSelectionBase::OnWrongItem(item);
    ShowWrong(item);
}

int HOMMinigameSimonSays::Hint(int /*mode*/) {
    if (IsEnding() || roundOver || round >= RoundCount() || selection.size() >= correctSet.size()) {
        return 0;
    }
    // The same index IsCorrect uses, kept in range by the size check above.
    HOMItem* target = correctSet[selection.size()]->item;
    if (target == nullptr) {
        return 0;
    }
    QueueAnimation(HOMAutoClickStep::Create(this, {target}, -1.0f));
    if (room != nullptr) {
        room->HintItems({target});
    }
    return 2;
}

void HOMMinigameSimonSays::StartDemo() {
    if (disableDemo || demoIndex >= 0 || correctSet.empty()) {
        return;
    }
    demoPending = false;
    demoTimer.remaining = demoTimer.duration;
    demoIndex = 0;
    DemoStep(correctSet.front());
}

void HOMMinigameSimonSays::DemoStep(HOMSelectionEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    // The selection is left alone, so what the demo shows does not count as part of the answer.
    OnCorrectSelect(entry->item);
    MarkItem(entry, true);
    AddMark(entry);
}

void HOMMinigameSimonSays::AddMark(HOMSelectionEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    for (auto& mark : marks) {
        if (mark.first == entry) {
            // A sequence such as A, A renews the one mark. A second record would let the older one
            // switch the item off too early.
            mark.second = kMarkSeconds;
            return;
        }
    }
    marks.emplace_back(entry, kMarkSeconds);
}

void HOMMinigameSimonSays::SetEntriesActive(bool on) {
    for (const auto& entry : entries) {
        if (entry->item != nullptr) {
            entry->item->SetActive(on);
        }
    }
}

bool HOMMinigameSimonSays::TickDemo(float dt) {
    if (disableDemo) {
        return false;
    }
    demoTimer.Advance(dt);
    // True holds the game back while the pause between two items runs.
    if (demoTimer.remaining >= 0.0f) {
        return true;
    }
    if (demoPending) {
        StartDemo();
        if (demoIndex < 0) {
            // Nothing to show (an empty sequence): waiting for it would hold the game for good.
            demoPending = false;
            return false;
        }
        // The items stay inactive from the first demo step until the last one is over.
        SetEntriesActive(false);
        return true;
    }
    if (demoIndex < 0) {
        return false;
    }
    // For three entries the index runs 0, 1, 2; at 3 the demo ends, the index returns to -1 and
    // the items become active again.
    ++demoIndex;
    if (size_t(demoIndex) < correctSet.size()) {
        DemoStep(correctSet[size_t(demoIndex)]);
        demoTimer.remaining = demoTimer.duration;
        return true;
    }
    demoIndex = -1;
    SetEntriesActive(true);
    if (!disableMessage && ShowsReadyMessage()) {
        message = L"SIMONSAYS_READY_MSG";
        // Sets the delay as already run out, where QueueMessage would wait the full time.
        messageTimer.remaining = -1.0f;
    }
    return false;
}

void HOMMinigameSimonSays::TickMarks(float dt) {
    // Runs backwards so that an erase does not shift the marks still to be visited.
    for (size_t i = marks.size(); i-- > 0;) {
        marks[i].second -= dt;
        if (marks[i].second < 0.0f) {
            HOMSelectionEntry* entry = marks[i].first;
            marks.erase(marks.begin() + long(i));
            MarkItem(entry, false);
        }
    }
}

void HOMMinigameSimonSays::Tick(float dt) {
    // A lit mark also stops the demo timer. A demo item is therefore lit for 0.75 s, then the 0.5
    // s pause runs, and the next one follows after about 1.25 s.
    if (UsesTimedMarks() && !marks.empty()) {
        TickMarks(dt);
        HOMMinigameBase::Tick(dt);
        return;
    }
    // Items without a sprite glow through actions, so the demo and the answer wait until the
    // actions of the whole sequence have run out.
    for (HOMSelectionEntry* entry : correctSet) {
        if (entry->item != nullptr && !entry->item->GetActions().empty()) {
            HOMMinigameBase::Tick(dt);
            return;
        }
    }
    if (message.empty() && TickDemo(dt)) {
        HOMMinigameBase::Tick(dt);
        return;
    }
    TickWrong(dt);
    HOMMinigameSelectionBase::Tick(dt);
}

void HOMMinigameSimonSays::ShowWrong(HOMItem* item) {
    if (item == nullptr || wrongItem != nullptr || !enableWrong || wrongShown) {
        return;
    }
    // Both phases restart here; TickWrong runs them one after the other.
    wrongImageTimer.remaining = wrongImageTimer.duration;
    wrongHoldTimer.remaining = wrongHoldTimer.duration;
    wrongItem = item;
    wrongShown = true;
    // A mark of the same item running out would put its plain picture back over the sign at once.
    marks.erase(std::remove_if(marks.begin(), marks.end(),
                               [item](const auto& mark) { return mark.first->item == item; }),
                marks.end());
    item->SetImage(item->name + wrongSuffix);
}

void HOMMinigameSimonSays::TickWrong(float dt) {
    if (!enableWrong || !wrongShown) {
        return;
    }
    // The sign stays for 0.5 s, then the plain picture for another 0.5 s, so the round is given up
    // about one second after the wrong click.
    wrongImageTimer.Advance(dt);
    if (wrongImageTimer.remaining >= 0.0f) {
        return;
    }
    if (wrongItem != nullptr) {
        wrongItem->SetImage(wrongItem->name);
        wrongItem = nullptr;
    }
    wrongHoldTimer.Advance(dt);
    if (wrongHoldTimer.remaining >= 0.0f) {
        return;
    }
    if (resetAllRounds) {
        round = 0;
    }
    // Set only after the round number has been put back, so that the selection base goes on from
    // the right round.
    roundOver = true;
    wrongShown = false;
}

} // namespace hom
