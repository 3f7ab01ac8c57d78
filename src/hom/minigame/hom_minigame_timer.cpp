/*
 * Runs a selection game in which an item counts only at the right moment. List entries with a
 * Timer param become parts, which turn an item or watch a video and know whether it is within its
 * good range; other entries name the parts they depend on in UseTimer. BuildSets creates the parts
 * and then links them to the entries, which hold plain pointers into the parts list. A correct
 * choice stops the parts it depended on, and EndRound starts them again unless the round is
 * skipped.
 */
#include "hom/minigame/hom_minigame_timer.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_video_item.h"

namespace hom {

namespace {

// Cuts spaces and tabs at both ends; text of nothing else gives an empty string.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// An angle Param in whole degrees, kept to -360..360 and made positive.
float AngleParam(const ItemListRow* entry, const char* name) {
    int angle = entry != nullptr ? entry->Params.GetInt(name, 0) : 0;
    // Clamped first, so that a single addition is enough below: -90 becomes 270, -360 becomes 0
    // and 400 becomes 360.
    angle = std::clamp(angle, -360, 360);
    if (angle < 0) {
        angle += 360;
    }
    return float(angle);
}

// Gives the constructors one common signature, so that the factory can store them as function
// pointers. The caller owns the new part.
template <typename T> HOMTimerPart* MakePart(const ItemListRow* entry, HOMItem* item) {
    return new T(entry, item);
}

// Gives null for a missing item or one of another kind, so callers must test the result.
HOMVideoItem* AsVideo(HOMItem* item) {
    if (item == nullptr || item->GetKindName() != "video") {
        return nullptr;
    }
    return dynamic_cast<HOMVideoItem*>(item);
}

} // namespace

HOMTimerRotatePart::HOMTimerRotatePart(const ItemListRow* entry, HOMItem* item) : HOMTimerPart(entry, item) {
    angle1 = AngleParam(entry, "Angle1");
    angle2 = AngleParam(entry, "Angle2");
    // Equal angles leave no usable range, as when both params are missing; half a turn is taken
    // instead.
    if (std::fabs(angle1 - angle2) < 0.01f) {
        angle1 = 0.0f;
        angle2 = 180.0f;
    }
    float time = entry != nullptr ? entry->Params.GetFloat("Time", 0.0f) : 0.0f;
    // Written so that a NaN takes the default too.
    if (!(time >= 0.1f)) {
        time = kDefaultTime;
    }
    counter.duration = counter.remaining = time;
}

void HOMTimerRotatePart::Tick(float dt) {
    if (!running || item == nullptr) {
        return;
    }
    counter.Advance(dt);
    // Starts the next turn once the time has run out, so the item keeps turning until it is
    // stopped.
    if (counter.remaining < 0.0f) {
        counter.remaining = counter.duration;
    }
    // One run of the counter is one full turn: a progress of 0.25 gives 90 degrees.
    item->SetRotation(counter.GetProgress() * 360.0f);
}

bool HOMTimerRotatePart::IsCorrect() {
    if (item == nullptr) {
        return false;
    }
    const float r = item->rotation;
    // When the first angle is the larger, the range runs through 0. Angle1 = -10 and Angle2 = 10
    // are stored as 350 and 10, so 355 and 5 are accepted and 180 is not.
    if (angle1 < angle2) {
        return angle1 <= r && r <= angle2;
    }
    return r < angle2 || r > angle1;
}

HOMTimerVideoPart::HOMTimerVideoPart(const ItemListRow* entry, HOMItem* item) : HOMTimerPart(entry, item) {
    frame1 = entry != nullptr ? entry->Params.GetInt("Frame1", 0) : 0;
    frame2 = entry != nullptr ? entry->Params.GetInt("Frame2", 0) : 0;
    // Puts the frames in order, so that 30 and 10 mean 10 to 30. Both ends count as correct.
    if (frame2 < frame1) {
        std::swap(frame1, frame2);
    }
}

void HOMTimerVideoPart::Start() {
    if (HOMVideoItem* video = AsVideo(item)) {
        video->frozen = false;
    }
    running = true;
}

void HOMTimerVideoPart::Stop() {
    if (HOMVideoItem* video = AsVideo(item)) {
        video->frozen = true;
    }
    running = false;
}

bool HOMTimerVideoPart::IsCorrect() {
    const HOMVideoItem* video = AsVideo(item);
    // An item that is not a video is never correct, so an entry depending on it cannot be chosen.
    if (video == nullptr) {
        return false;
    }
    const int frame = video->GetFrame();
    return frame1 <= frame && frame <= frame2;
}

HOMTimerPartFactory::HOMTimerPartFactory() {
    // The names are the values a list entry may give in its Timer param.
    Register("rotate", &MakePart<HOMTimerRotatePart>, false);
    Register("video", &MakePart<HOMTimerVideoPart>, false);
}

HOMTimerPartFactory& HOMTimerPartFactory::Instance() {
    static HOMTimerPartFactory factory;
    return factory;
}

void HOMTimerPartFactory::Register(const std::string& name, Creator creator, bool replace) {
    creators.Register(name, creator, replace);
}

HOMTimerPart* HOMTimerPartFactory::Create(const std::string& key, const ItemListRow* entry,
                                          HOMItem* item) const {
    const Creator creator = creators.Find(key);
    // An unknown key gives null, which SkipListItem treats as an ordinary entry.
    return creator != nullptr ? creator(entry, item) : nullptr;
}

void HOMMinigameTimer::Load(const MinigameInfo* data) {
    HOMMinigameSelectionBase::Load(data);
    // A missing param gives -1, so the order is free unless a value above zero is set.
    ordered = GetParam("Ordered", -1.0f) > 0.0f;
}

// Returns true when the entry has been turned into a timer part. An entry without a Timer param,
// without its item in the room, or with an unknown kind returns false.
bool HOMMinigameTimer::SkipListItem(const std::string& name, const ItemListRow& entry) {
    const std::string key = entry.Params.GetString("Timer", std::string());
    if (key.empty() || room == nullptr) {
        return false;
    }
    HOMItem* item = room->items.FindByName(name);
    if (item == nullptr) {
        return false;
    }
    HOMTimerPart* part = HOMTimerPartFactory::Instance().Create(key, &entry, item);
    if (part == nullptr) {
        return false;
    }
    parts.emplace_back(part);
    return true;
}

void HOMMinigameTimer::BuildSets() {
    for (const auto& part : parts) {
        part->Stop();
    }
    // Emptied before the base builds its sets, so that parts of an earlier build do not stay
    // beside the new ones.
    parts.clear();
    HOMMinigameSelectionBase::BuildSets();
    for (const auto& owned : entries) {
        // The cast relies on every entry of this game being created as a HOMTimerEntry.
        auto* entry = static_cast<HOMTimerEntry*>(owned.get());
        if (entry->listEntry == nullptr) {
            continue;
        }
        const std::string names = entry->listEntry->Params.GetString("UseTimer", std::string());
        if (names.empty()) {
            continue;
        }
        // "clock, door" gives the names clock and door. A name that matches no part is passed
        // over, and one that matches several links them all.
        for (const std::string& raw : util::Split(names, ",", false)) {
            const std::string piece = Trim(raw);
            if (piece.empty()) {
                continue;
            }
            for (const auto& part : parts) {
                // The exact name: same length, same characters.
                if (part->item != nullptr && part->item->name == piece) {
                    entry->parts.push_back(part.get());
                }
            }
        }
    }
}

// More than a test: when it returns true, it has also stopped the entry's parts. Call it just when
// the choice is really meant.
bool HOMMinigameTimer::IsCorrect(HOMSelectionEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    if (ordered) {
        // The number of entries chosen so far is the index of the next one expected: after two,
        // correctSet[2] must follow.
        const size_t next = selection.size();
        if (next >= correctSet.size() || correctSet[next] != entry) {
            return false;
        }
    } else if (!IsInCorrectSet(entry)) {
        return false;
    }
    auto* timed = static_cast<HOMTimerEntry*>(entry);
    for (HOMTimerPart* part : timed->parts) {
        if (!part->IsCorrect()) {
            return false;
        }
    }
    // Stopped after all have passed, so a wrong choice leaves every part running.
    for (HOMTimerPart* part : timed->parts) {
        part->Stop();
    }
    return true;
}

bool HOMMinigameTimer::IsSelectionCorrect() {
    if (selection.size() != correctSet.size()) {
        return false;
    }
    for (size_t i = 0; i < selection.size(); ++i) {
        // The timers are not asked again; they were judged when each entry was chosen.
        if (ordered ? selection[i] != correctSet[i] : !IsInCorrectSet(selection[i])) {
            return false;
        }
    }
    return true;
}

void HOMMinigameTimer::Start() {
    HOMMinigameSelectionBase::Start();
    for (const auto& part : parts) {
        part->Start();
    }
}

void HOMMinigameTimer::Stop() {
    HOMMinigameSelectionBase::Stop();
    for (const auto& part : parts) {
        part->Stop();
    }
}

void HOMMinigameTimer::EndRound(bool skip, bool won) {
    // Parts stopped by correct choices run again before the base ends the round.
    if (!skip) {
        for (const auto& part : parts) {
            part->Start();
        }
    }
    HOMMinigameSelectionBase::EndRound(skip, won);
}

void HOMMinigameTimer::Tick(float dt) {
    HOMMinigameSelectionBase::Tick(dt);
    // Parts move before the hint is looked at, so it is judged by their positions in this tick.
    for (const auto& part : parts) {
        part->Tick(dt);
    }
    if (!hintPending) {
        return;
    }
    for (const auto& owned : entries) {
        HOMSelectionEntry* entry = owned.get();
        // IsCorrect comes last because it stops the parts. That holds them within their range
        // until the queued click arrives.
        if (entry->item == nullptr || IsSelected(entry) || !IsCorrect(entry)) {
            continue;
        }
        QueueAnimation(HOMAutoClickStep::Create(this, {entry->item}, -1.0f));
        hintPending = false;
        return;
    }
}

int HOMMinigameTimer::Hint(int /*mode*/) {
    if (IsEnding() || roundOver || round >= RoundCount()) {
        return 0;
    }
    // Just a request: Tick waits for a moment when some unchosen entry is correct and then queues
    // the click.
    hintPending = true;
    return 2;
}

void HOMMinigameTimer::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    hintPending = false;
    // Puts the game past its last round, so that Hint refuses from here on.
    round = RoundCount();
    if (!done) {
        Complete();
    }
}

std::wstring HOMMinigameTimer::GetStartText() {
    // Without a text of its own the game uses a message key; the getters below do the same.
    return startText.empty() ? L"TIMER_START_MSG" : startText;
}

std::wstring HOMMinigameTimer::GetCorrectText() {
    return correctText.empty() ? L"TIMER_CORRECT_MSG" : correctText;
}

std::wstring HOMMinigameTimer::GetWrongText() {
    return wrongText.empty() ? L"TIMER_WRONG_MSG" : wrongText;
}

std::wstring HOMMinigameTimer::GetWinText() {
    return winText.empty() ? L"TIMER_WIN_MSG" : winText;
}

} // namespace hom
