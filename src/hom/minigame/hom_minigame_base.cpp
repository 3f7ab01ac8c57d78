/*
 * Runs the shared life of a mini-game: start, rounds, saving, winning and leaving. Tick drives the
 * parts in a fixed order: a pending solve, the item animation, the front step of the queue, the
 * ending effects, the panel, the hint and the editor. The flags done and won hold the result,
 * while the end delay set going by Win tells whether the ending is playing. Room, record and panel
 * may each be null, and the code tests them before use.
 */
#include "hom/minigame/hom_minigame_base.h"

#include <algorithm>

#include "cutscene/tutorial.h"
#include "foundation/log.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_effects.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_end_delay.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "scene/editor.h"

namespace hom {

namespace {

constexpr float kHintFirstSeconds = 1.0f;
constexpr float kHintRepeatSeconds = 4.0f;
// The play rectangle reaches the screen's edges within these margins.
constexpr float kEdgeMin = 0.000001f;
constexpr float kEdgeMax = 0.999995f;

} // namespace

HOMMinigameBase::HOMMinigameBase(HOMRoom* room) : room(room) {
    ComputePlayArea();
    HOMMinigameRegistry::Instance().Push(this);
}

HOMMinigameBase::~HOMMinigameBase() {
    // The derived part of the game is already gone here, so the steps are deleted without Stop,
    // which could call back into it.
    ClearAnimations(false);
    HOMMinigameRegistry::Instance().Remove(this);
}

bool HOMMinigameBase::Save(const std::string& /*path*/) {
    return true;
}

bool HOMMinigameBase::Load(const std::string& /*path*/) {
    return true;
}

bool HOMMinigameBase::Reset() {
    return true;
}

void HOMMinigameBase::Load(const MinigameInfo* data) {
    // Null data clears the record and skips ReadParams, so that method has a record whenever it is
    // called from here.
    record = data;
    if (data != nullptr) {
        ReadParams();
    }
}

void HOMMinigameBase::Start() {
    if (panel != nullptr) {
        panel->Show();
        RefreshUI();
    }
    if (record != nullptr && !record->HintID.empty() && room != nullptr) {
        room->ShowHintText(record->HintID, kHintFirstSeconds, nullptr, 0);
    }
    if (openEditorOnStart) {
        if (HasEditor()) {
            OpenEditor(true);
        }
        // Cleared even when there is no editor, so the request counts for one start and a later
        // Restart does not open it again.
        openEditorOnStart = false;
    }
    if (itemAnim) {
        itemAnim->SetStarted(true);
    }
}

void HOMMinigameBase::Stop() {
    ClearAnimations(true);
    if (itemAnim) {
        itemAnim->Stop();
    }
    if (panel != nullptr) {
        panel->Hide();
    }
}

void HOMMinigameBase::Tick(float dt) {
    elapsed += dt;
    // Solve may have queued steps or set items moving, so the win waits until neither the item
    // animation nor the front step is busy.
    if (solveRequested && !IsBusy()) {
        // A fast skip wins: the game is complete before its end starts, since most kinds look at their
        // pieces only until then and would otherwise close unwon, their reward and keyword lost.
        if (!done) {
            Complete();
        }
        // Win makes the end delay when none exists yet, so a fast skip never waits for it.
        Win(false);
        if (endDelay) {
            endDelay->Skip(true);
        }
        solveRequested = false;
    }
    if (itemAnim) {
        itemAnim->Tick(dt);
        // An animation can give itself up by setting done, as the recipe kind does when it has no
        // args.
        if (itemAnim->done) {
            itemAnim->Stop();
            itemAnim.reset();
        }
    }
    if (!steps.empty()) {
        steps.front()->Tick(dt);
        if (steps.front()->finished) {
            // The step leaves the queue before Stop and OnAnimationDone run, so these find it
            // without the finished step and may queue new ones. QueueAnimation starts a step that
            // is alone in the queue, hence the test of started before Start.
            std::unique_ptr<HOMMinigameStep> step = std::move(steps.front());
            steps.erase(steps.begin());
            step->Stop();
            step.reset();
            OnAnimationDone();
            if (!steps.empty() && !steps.front()->started) {
                steps.front()->Start();
            }
        }
    }
    if (endDelay) {
        endDelay->Tick(dt);
    }
    if (winRoundFx) {
        winRoundFx->Tick(dt);
    }
    if (panel != nullptr) {
        panel->Tick(dt);
    }
    // The clue is for a game still to be solved: once won, the line is left to what happened.
    if (!done && room != nullptr && record != nullptr && !record->HintID.empty() &&
        !room->IsShowingMessage()) {
        room->ShowHintText(record->HintID, kHintRepeatSeconds, nullptr, 0);
    }
    if (editor) {
        editor->Update(dt);
        // The editor is tested again because Update may have led to its removal.
        if (editor && editor->IsCloseRequested()) {
            editor->Deactivate();
            editor->Close();
            editor.reset();
            OnEditorClosed();
        }
    }
}

void HOMMinigameBase::SolveAndFinish() {
    // Further requests are ignored until Tick has carried out the first, so Solve does not queue
    // its moves twice.
    if (solveRequested) {
        return;
    }
    Solve();
    solveRequested = true;
}

void HOMMinigameBase::RenderBack(const math::Vec2& offset, float zoom) {
    if (itemAnim) {
        itemAnim->RenderBack(offset, zoom);
    }
    if (!steps.empty()) {
        steps.front()->RenderBack(offset, zoom);
    }
    if (endDelay) {
        endDelay->RenderBack(offset, zoom);
    }
    if (winRoundFx) {
        winRoundFx->RenderBack(offset, zoom);
    }
}

void HOMMinigameBase::RenderFront(const math::Vec2& offset, float zoom) {
    if (itemAnim) {
        itemAnim->RenderFront(offset, zoom);
    }
    if (!steps.empty()) {
        steps.front()->RenderFront(offset, zoom);
    }
    if (panel != nullptr) {
        panel->Render();
    }
    if (endDelay) {
        endDelay->RenderFront(offset, zoom);
    }
    if (winRoundFx) {
        winRoundFx->RenderFront(offset, zoom);
    }
}

void HOMMinigameBase::RenderEditor(const math::Vec2& offset, float zoom) {
    if (editor) {
        editor->Render(offset, zoom);
    }
    if (panel != nullptr) {
        panel->RenderOverlay();
    }
}

bool HOMMinigameBase::NextRound(int /*round*/) {
    Restart();
    return true;
}

bool HOMMinigameBase::IsRoundInRange(int min, int max) {
    // A minimum of 0 or less, or a maximum below the minimum, means no limit; so does a game with
    // fewer than two rounds or no holder.
    if (min <= 0 || max < min || record == nullptr || record->Rounds < 2 || holder == nullptr) {
        return true;
    }
    // The holder counts rounds from 0 and the limits count from 1: in holder round 0 the range 1
    // to 2 fits, in holder round 2 the current number is 3 and it does not.
    const int current = holder->round + 1;
    return min <= current && current <= max;
}

void HOMMinigameBase::Restart() {
    done = false;
    won = false;
    firstStart = true;
    Start();
}

void HOMMinigameBase::Complete() {
    // Both flags are set before OnComplete, so listeners to kCompleted already see a won game. The
    // end delay is not started here; that is left to Win.
    done = true;
    won = true;
    OnComplete();
}

void HOMMinigameBase::Abort() {
    done = true;
    won = false;
}

bool HOMMinigameBase::SaveState(const MinigameInfo& data) {
    HOMMinigameSaveRecord* saved = HOMMinigameSaveData::Instance().GetRecord(data);
    if (saved == nullptr || !saved->StoreFrom(*this)) {
        return false;
    }
    // The record becomes valid only after StoreFrom has succeeded; LoadState refuses one still
    // marked invalid.
    saved->invalid = false;
    return true;
}

bool HOMMinigameBase::LoadState(const MinigameInfo& data) {
    HOMMinigameSaveRecord* saved = HOMMinigameSaveData::Instance().GetRecord(data);
    if (saved == nullptr || saved->invalid || !saved->LoadInto(*this)) {
        return false;
    }
    restoredMark = saved->MarkRestored();
    return true;
}

bool HOMMinigameBase::ClampItem(HOMItem* item) {
    if (item == nullptr) {
        return false;
    }
    // The allowed area is the overlap of the play area and the panel's own, so an item has to fit
    // both.
    math::Vec2 areaMin = playMin;
    math::Vec2 areaMax = playMax;
    if (panel != nullptr) {
        math::Vec2 panelMin;
        math::Vec2 panelMax;
        panel->GetPlayArea(panelMin, panelMax);
        areaMin = math::Vec2(std::max(areaMin.x, panelMin.x), std::max(areaMin.y, panelMin.y));
        areaMax = math::Vec2(std::min(areaMax.x, panelMax.x), std::min(areaMax.y, panelMax.y));
    }
    // The limits use the rotated size, but position is the corner of the unrotated one, so the
    // work is done on the centre. An item 0.2 wide that is 0.1 wide when turned may have its
    // centre at 0.05 from the left edge, which puts its position at -0.05.
    const math::Vec2 half = item->GetRotatedSize() * 0.5f;
    const math::Vec2 ownHalf = item->size * 0.5f;
    math::Vec2 centre = item->position + ownHalf;
    bool moved = false;
    if (centre.x < areaMin.x + half.x) {
        centre.x = areaMin.x + half.x;
        moved = true;
    } else if (centre.x > areaMax.x - half.x) {
        centre.x = areaMax.x - half.x;
        moved = true;
    }
    if (centre.y < areaMin.y + half.y) {
        centre.y = areaMin.y + half.y;
        moved = true;
    } else if (centre.y > areaMax.y - half.y) {
        centre.y = areaMax.y - half.y;
        moved = true;
    }
    if (!moved) {
        return false;
    }
    item->SetPos(centre - ownHalf, true);
    return true;
}

void HOMMinigameBase::Win(bool onlyConfigured) {
    // With onlyConfigured and no EndDelayFX there is still no end delay after this, and OnWin is
    // not called. The test of started keeps a second Win from running Init and OnWin again during
    // the ending.
    if (!endDelay) {
        PrepareEndDelay(onlyConfigured);
    }
    if (endDelay && !endDelay->started) {
        endDelay->Init();
        OnWin();
    }
}

bool HOMMinigameBase::IsInPlayArea(const math::Vec2& pos) {
    // A play area that covers the screen accepts any position, even one outside the rectangle;
    // otherwise the edges count as inside.
    return coversScreen ||
           (playMin.x <= pos.x && pos.x <= playMax.x && playMin.y <= pos.y && pos.y <= playMax.y);
}

void HOMMinigameBase::OnComplete() {
    HOMMinigameRegistry::Instance().Fire(HOMMinigameRegistry::kCompleted, this, nullptr);
    if (panel != nullptr) {
        panel->OnMinigameComplete();
    }
}

void HOMMinigameBase::OnCorrectItem(HOMItem* item, bool playSound) {
    if (item == nullptr) {
        return;
    }
    HOMMinigameRegistry::Instance().FireItem(HOMMinigameRegistry::kCorrectItem, this, item);
    if (playSound) {
        HOMAudioManager::Instance().PlayItemEvent(item, kSoundOnCorrect);
    }
    // This is how the recipe kind learns of the item: it adds it to its present items here and
    // removes it in OnWrongItem.
    if (itemAnim) {
        itemAnim->OnCorrectItem(item, 0);
    }
}

void HOMMinigameBase::OnWrongItem(HOMItem* item) {
    if (item == nullptr) {
        return;
    }
    HOMMinigameRegistry::Instance().FireItem(HOMMinigameRegistry::kWrongItem, this, item);
    HOMAudioManager::Instance().PlayItemEvent(item, kSoundOnWrong);
    if (itemAnim) {
        itemAnim->OnWrongItem(item, 0);
    }
}

void HOMMinigameBase::OnPickupItem(HOMItem* item) {
    if (item == nullptr) {
        return;
    }
    HOMMinigameRegistry::Instance().FireItem(HOMMinigameRegistry::kPickup, this, item);
    HOMAudioManager::Instance().PlayItemEvent(item, kSoundOnPickup);
}

void HOMMinigameBase::OnChildClosed(HOMMinigameBase* child) {
    // This panel is shown again only after a child that had one of its own; the refresh below
    // happens in either case.
    if (child != nullptr && child->panel != nullptr && panel != nullptr) {
        panel->Show();
    }
    RefreshUI();
}

void HOMMinigameBase::EndRound(bool skip, bool roundWon) {
    if (skip || !roundWon) {
        return;
    }
    HOMAudioManager::Instance().PlayMinigameEvent(this, kSoundOnEndRound);
    PlayWinRoundFX();
}

void HOMMinigameBase::OnTriggerFailed(HOMItem* item) {
    if (record == nullptr || record->OnTriggerFailed.empty()) {
        return;
    }
    if (item != nullptr) {
        item->RunActions(record->OnTriggerFailed);
    } else if (room != nullptr) {
        room->RunActions(record->OnTriggerFailed, false, std::string());
    }
}

void HOMMinigameBase::SkipEndDelayOrLeave() {
    // The same request has two meanings: during the ending it skips the delay, before that it asks
    // to leave, unless a tutorial blocks navigation.
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    const tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    if (tutorial == nullptr || !tutorial->IsNavigationBlocked()) {
        exitRequested = true;
    }
}

bool HOMMinigameBase::CanExit(bool skipDelay) {
    // A game locked by a content error still lets the player leave.
    const tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    if (tutorial != nullptr && tutorial->IsNavigationBlocked()) {
        return false;
    }
    if (IsEnding()) {
        // Asking with skipDelay also acts, as it skips the running delay. The answer is still
        // false, because the game is then closing through its ending and not by an exit.
        if (skipDelay) {
            endDelay->Skip(true);
        }
        return false;
    }
    if (done || !CanLeave() || exitRequested) {
        return false;
    }
    return room == nullptr || !room->IsBusy(false);
}

bool HOMMinigameBase::IsBusy() {
    // Only the front step counts; the ones behind it have not started yet.
    return (itemAnim && itemAnim->IsBusy()) || (!steps.empty() && steps.front()->IsBusy());
}

bool HOMMinigameBase::IsItemAnimating(HOMItem* item, int flag) {
    if (item == nullptr) {
        return false;
    }
    return (itemAnim && itemAnim->IsAnimatingItem(item, flag)) ||
           (!steps.empty() && steps.front()->IsMovingItem(item)) || item->HasActiveEffect();
}

HOMItem* HOMMinigameBase::FindRoomItem(const std::string& name) const {
    return room != nullptr ? room->items.FindByName(name) : nullptr;
}

bool HOMMinigameBase::IsEnding() const {
    return endDelay && endDelay->started;
}

bool HOMMinigameBase::IsEndDelayDone() const {
    // No delay at all counts as done, but one that is prepared and not yet finished does not, even
    // before it has started. IsEnding tells those two apart.
    return !endDelay || endDelay->finished;
}

bool HOMMinigameBase::SkipEndDelay(bool force) {
    return !endDelay || endDelay->Skip(force);
}

void HOMMinigameBase::PrepareEndDelay(bool onlyIfConfigured) {
    // An existing delay is reset and used again instead of being built anew. Without
    // onlyIfConfigured the factory is asked even when the record names no effect.
    if (endDelay) {
        endDelay->Reset();
        return;
    }
    const std::string spec = record != nullptr ? record->EndDelayFX : std::string();
    if (onlyIfConfigured && spec.empty()) {
        return;
    }
    endDelay.reset(HOMMinigameEndDelayFactory::Instance().Create(spec, this));
}

void HOMMinigameBase::PlayWinRoundFX() {
    // The effect is kept from round to round: the first won round creates it, later ones reset it,
    // and Init then sets it going. It is separate from the end delay, so IsEnding does not see it.
    if (winRoundFx) {
        winRoundFx->Reset();
    } else if (record != nullptr && !record->WinRoundFX.empty()) {
        winRoundFx.reset(HOMMinigameEndDelayFactory::Instance().Create(record->WinRoundFX, this));
    }
    if (winRoundFx) {
        winRoundFx->Init();
    }
}

float HOMMinigameBase::GetParam(const std::string& name, float defaultValue) const {
    return record != nullptr ? record->Params.GetFloat(name, defaultValue) : defaultValue;
}

void HOMMinigameBase::SetItemAnim(const std::string& spec) {
    // An empty spec keeps the present animation; any other spec stops and deletes it first, even
    // if the factory then makes none.
    if (spec.empty()) {
        return;
    }
    if (itemAnim) {
        itemAnim->Stop();
        itemAnim.reset();
    }
    itemAnim.reset(HOMMinigameItemAnimFactory::Instance().Create(spec, this));
    if (itemAnim) {
        itemAnim->Start();
    }
}

void HOMMinigameBase::QueueAnimation(HOMMinigameStep* step) {
    if (step == nullptr) {
        return;
    }
    // The queue owns the step from here on. A step that is alone starts at once, and later ones
    // are started by Tick when the one before them is finished.
    steps.emplace_back(step);
    if (steps.size() == 1) {
        step->Start();
    }
}

void HOMMinigameBase::ClearAnimations(bool stop) {
    std::vector<std::unique_ptr<HOMMinigameStep>> old;
    // The list is swapped out first, so a Stop that queues a new step adds it to the emptied queue
    // and does not disturb this loop.
    old.swap(steps);
    for (auto& step : old) {
        if (stop) {
            step->Stop();
        }
    }
}

void HOMMinigameBase::ComputePlayArea() {
    if (room == nullptr || room->items.Count() == 0) {
        return;
    }
    // The box starts inside out, so the first item sets both corners. Items from 0.1 to 0.3 and
    // from 0.5 to 0.9 give 0.1 to 0.9. A room without items returns above and keeps the default
    // area.
    playMin = math::Vec2(1.0f, 1.0f);
    playMax = math::Vec2(0.0f, 0.0f);
    for (HOMItem* item : room->items) {
        if (item == nullptr) {
            continue;
        }
        const math::Vec2 end = item->position + item->size;
        playMin = math::Vec2(std::min(playMin.x, item->position.x), std::min(playMin.y, item->position.y));
        playMax = math::Vec2(std::max(playMax.x, end.x), std::max(playMax.y, end.y));
    }
    coversScreen =
        playMin.x < kEdgeMin && playMin.y < kEdgeMin && playMax.x > kEdgeMax && playMax.y > kEdgeMax;
}

void HOMMinigameBase::LoadLayout(const std::string& name) {
    if (name.empty() || room == nullptr) {
        return;
    }
    // The old layout is reset before the new one loads, so a failed load leaves the game with
    // none. The item animation is told in both cases.
    if (layout) {
        layout->Reset();
        layout.reset();
    }
    auto loaded = std::make_unique<HOMLayout>(room, false);
    if (loaded->Load("layouts/" + name + ".lua")) {
        layout = std::move(loaded);
    } else {
        ELOG(MSG_WARNING) << "Failed to load layout " << name << " for minigame!!!";
    }
    if (itemAnim) {
        itemAnim->OnLayoutChanged();
    }
}

int HOMMinigameBase::PlayEffect(const std::string& suffix, HOMItem* item, const math::Vec2& pos) {
    if (record == nullptr || room == nullptr || item == nullptr) {
        return 0;
    }
    // The item stands at pos while the effect is made, so that an edge effect traces it there.
    const math::Vec2 remembered = item->position;
    item->SetPos(pos, true);
    HOMEffectManager::Instance().CreateEffect(record->Name + suffix, item->position, item->size, true, 1,
                                              item);
    item->SetPos(remembered, true);
    return 0;
}

bool HOMMinigameBase::FindListEntry(const std::string& name, const ItemListRow** outEntry) const {
    if (itemList == nullptr) {
        return false;
    }
    for (const auto& row : itemList->Entries) {
        if (row && row->Matches(name)) {
            // The first matching row wins. When nothing matches, outEntry is left as it was, so
            // the caller has to look at the result.
            if (outEntry != nullptr) {
                *outEntry = row.get();
            }
            return true;
        }
    }
    return false;
}

void HOMMinigameBase::ForEachListItem(HOMMinigameBase* game, const ItemListInfo* list,
                                      const ListItemCallback& callback, int flags) {
    if (list == nullptr || !callback) {
        return;
    }
    for (const auto& owned : list->Entries) {
        if (!owned) {
            continue;
        }
        const ItemListRow& entry = *owned;
        if ((entry.IsGroup && !(flags & kListGroups)) || (entry.IsExternal && !(flags & kListExternal))) {
            continue;
        }
        // Without a game the round filter lets the row through, but a group to be expanded is
        // skipped below, since there is no room to search.
        if ((flags & kListRoundFilter) && game != nullptr &&
            !game->IsRoundInRange(entry.RoundMin, entry.RoundMax)) {
            continue;
        }
        if (entry.IsGroup && (flags & kListExpandGroups)) {
            HOMRoom* room = game != nullptr ? game->room : nullptr;
            if (room == nullptr) {
                continue;
            }
            const bool firstGroupOnly = !(flags & kListAnyGroup);
            std::vector<HOMItem*> members;
            // A GroupC below 1 takes the whole group; otherwise that many members are picked at
            // random. The callback gets the member's name together with the group's row.
            if (entry.GroupC < 1) {
                room->FindItems(entry.Item, &members, true, firstGroupOnly);
            } else {
                room->PickRandomItems(entry.Item, members, entry.GroupC, true, firstGroupOnly);
            }
            for (HOMItem* item : members) {
                if (item != nullptr) {
                    callback(item->name, entry);
                }
            }
        } else if (entry.VariationC > 1) {
            for (int i = 1; i <= entry.VariationC; ++i) {
                callback(FormatIndexedName(entry.Item, i, -1), entry);
            }
        } else {
            callback(entry.Item, entry);
        }
    }
}

} // namespace hom
