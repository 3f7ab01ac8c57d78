/*
 * Runs one playable state built around a room: it loads rooms, paces room and state changes, draws
 * the scene in two passes around the UI and passes input on. Enter, Update and Exit share
 * pendingRoom, pendingState and pendingDelay; other code only leaves a request there and Update
 * carries it out when popups, tutorial and running transitions allow. Update also sets waitMode,
 * which the input handlers read to decide whether the room may react. An open editor goes before
 * everything else: it replaces the scene in drawing, takes the input and holds the room's turn.
 */
#include "hom/rooms/hom_game_state.h"

#include <algorithm>

#include "app/game_application.h"
#include "app/game_rms.h"
#include "cutscene/video.h"
#include "foundation/hash.h"
#include "foundation/input_host.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/transition.h"
#include "graphics/debug_draw.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_room_services.h"
#include "hom/actions/hom_room_transition.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_scene_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/tutorial_hom.h"
#include "scene/editor.h"
#include "scene/vfx_partgrid.h"
#include "ui/ui_manager.h"

namespace {
constexpr int kKeySpace = 32;
constexpr int kKeyF4 = 115;
constexpr int kKeyF5 = 116;
constexpr uint32_t kSafeAreaColour = 0xC80000FFu; // alpha 200, blue 255

// Both remaining times run out before a transition counts as ended.
bool TransitionEnded(const gameflow::GameTransition& transition) {
    // The test is strict, so a transition with exactly 0 left on either counter still runs for one
    // more update.
    return transition.counter.remaining < 0.0f && transition.hold.remaining < 0.0f;
}

// What the state asks of a running transition. The engine's screen transitions keep the scene running
// and showing, draw nothing under the UI and cover the frame over it; room transitions say for themselves.
bool KeepsSceneRunning(const gameflow::GameTransition& transition) {
    // A failed cast means the transition is not a room transition, and the answer is then true;
    // ShowsScene follows the same rule.
    const auto* room = dynamic_cast<const hom::GameTransitionRoom*>(&transition);
    return !room || room->KeepsRoomRunning();
}
bool ShowsScene(const gameflow::GameTransition& transition) {
    const auto* room = dynamic_cast<const hom::GameTransitionRoom*>(&transition);
    return !room || room->ShowsScene();
}
void RenderTransitionUnderUI(gameflow::GameTransition& transition) {
    if (auto* room = dynamic_cast<hom::GameTransitionRoom*>(&transition))
        room->RenderUnderUI();
}
void RenderTransitionOverUI(gameflow::GameTransition& transition) {
    transition.Render();
}

bool SameNoCase(const std::string& a, const std::string& b) {
    // Hashes are compared instead of characters, with the length test first, so names of different
    // length never match whatever their hashes are.
    return a.size() == b.size() && util::HashName(a, true) == util::HashName(b, true);
}

hom::HOMCursorManager& Cursors() {
    return hom::HOMCursorManager::Instance();
}
hom::HOMPopupManager& Popups() {
    return hom::HOMPopupManager::Instance();
}

// The played video whose keyframe editor is open: it takes the pointer and the keys.
cutscene::Video* EditedVideo() {
    cutscene::Video* video = Popups().GetVideoTarget();
    return video && video->GetEditor() ? video : nullptr;
}
} // namespace

HOMGameState::HOMGameState(camera::AbstractCamera* stateCamera, const std::string& panelFile,
                           const std::string& enter, const std::string& exit)
    : UIState(stateCamera, panelFile, enter, exit) {}

HOMGameState::~HOMGameState() {
    // Another state may already have entered and put itself in current; clearing without the test
    // would wipe that state's registration. Exit makes the same test.
    if (current == this)
        current = nullptr;
    hom::HOMItemTransitionManager::Instance().Cancel(nullptr, nullptr);
    Popups().CloseAll(false);
    if (room) {
        hom::HOMRoomPool::Instance().Free(room);
        room = nullptr;
    }
    editedLayout.reset();
    gridEditor.reset();
    tutorialHost.reset();
    roomTransition.reset();
    screenTransition.reset();
    // Stands after the reset of editedLayout, because that layout owns a room which was allocated
    // from this pool with this state as its owner.
    hom::HOMRoomPool::Instance().ForgetOwner(this);
}

bool HOMGameState::IsScrollActive() {
    // inTransition is true only while UpdateDuringTransition is running Update, so scrolling is
    // off during that call even when waitMode would allow it.
    if (inTransition || waitMode > 0)
        return false;
    return room && room->IsScrollActive();
}

void HOMGameState::GetBounds(math::Vec2& min, math::Vec2& max) {
    if (room) {
        room->GetBounds(min, max);
        return;
    }
    // Without a room the bounds are the unit square, so callers still get a usable area.
    min = math::Vec2(0.0f, 0.0f);
    max = math::Vec2(1.0f, 1.0f);
}

void HOMGameState::DropEditorsAndTransitions() {
    editedLayout.reset();
    gridEditor.reset();
    // The in-half first, so that dropping the out-half captures nothing for it.
    screenTransition.reset();
    roomTransition.reset();
}

void HOMGameState::ReleaseOtherRoomAssets() {
    hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
    // With cheats off, or without a hooks object, the other rooms' assets stay loaded.
    if (hooks && hooks->IsCheatEnabled() && room)
        hom::HOMRoomAssets::Instance().ReleaseOthers(room);
}

bool HOMGameState::Enter() {
    current = this;
    journalUI = hom::HOMJournalUI::Instance();
    // Input that depends on waitMode follows this value until the first Update chooses another
    // one.
    waitMode = kWaitEntered;
    pressOverUI = false;
    // A state change requested before entering is dropped here, while a room requested before
    // entering is kept and loaded just below.
    pendingState.clear();
    DropEditorsAndTransitions();
    if (!pendingRoom.empty()) {
        // The name is copied and the request cleared before loading, so a request made during the
        // load is not wiped afterwards. A delay given with the request is ignored: on entry the
        // room loads at once, without a transition.
        const std::string name = pendingRoom;
        pendingRoom.clear();
        pendingDelay = -1.0f;
        LoadRoom(name);
        ReleaseOtherRoomAssets();
    }
    if (hom::HOMGoalTracker* goals = hom::HOMGoalTracker::Instance())
        goals->Reset();
    PlayStateMusic(true);
    hom::HOMRoomPool::Instance().ClearUpdatedFlags(this);
    return UIState::Enter();
}

// Shuts down in a fixed order: room, item transitions and popups first, then the carried item goes
// back to the inventory, and only then is the game saved, so the save comes after all these
// changes.
bool HOMGameState::Exit() {
    if (current == this)
        current = nullptr;
    hom::HOMRewardPopup::Instance().Flush();
    if (room)
        room->Exit();
    hom::HOMItemTransitionManager::Instance().Cancel(nullptr, nullptr);
    Popups().CloseAll(false);
    if (hom::HOMDragItem* drag = hom::HOMDragItem::Instance())
        drag->ReturnToInventory();
    hom::HOMStoryPlayer::Instance().ReleaseStep();
    // Save level 0 leaves the state without saving. The debug keys can select it: Ctrl+Alt+1 gives
    // level 0.
    if (HOMGameRMS::GetSaveLevel() >= 1)
        if (GameRMS* store = GameRMS::Instance())
            store->Save();
    // exitMode counts for one exit only, since it is set back to 0 right after this test.
    if (exitMode != kKeepSounds)
        hom::HOMAudioManager::Instance().StopAll(true);
    exitMode = 0;
    waitMode = kWaitExited;
    pressOverUI = false;
    // Requests that were not carried out end with the state; otherwise the next Enter would load a
    // room asked for in this visit.
    pendingRoom.clear();
    pendingState.clear();
    pendingDelay = -1.0f;
    view.SnapToEnd();
    if (HOMGameRMS* store = HOMGameRMS::Instance())
        store->ClearKeywords(nullptr, true);
    Cursors().RequestCursor(hom::HOMCursorManager::kNormal, true, true);
    return UIState::Exit();
}

bool HOMGameState::BeforeEnter() {
    // The base class result is dropped: both passes are drawn once and the answer is true in any
    // case.
    UIState::BeforeEnter();
    RenderUnderUI();
    RenderOverUI();
    return true;
}

bool HOMGameState::UpdateDuringTransition(float step) {
    // The old value is put back instead of false, so a nested call does not end the outer one's
    // transition mode.
    const bool was = inTransition;
    inTransition = true;
    const bool result = Update(step);
    inTransition = was;
    return result;
}

// Swaps rooms without starting a transition. Update comes here when the in-half is waiting to
// reveal the new room, or when there is no room, or none with a record, to leave from.
void HOMGameState::LoadPendingRoomNow() {
    const std::string name = pendingRoom;
    pendingRoom.clear();
    if (room)
        room->Exit();
    Popups().CloseAll(false);
    // Called with false here and with true in Exit; likewise the music below is started with its
    // ambient sound, while Enter starts it without.
    hom::HOMAudioManager::Instance().StopAll(false);
    if (HOMGameRMS* store = HOMGameRMS::Instance())
        store->ClearKeywords(nullptr, true);
    LoadRoom(name);
    ReleaseOtherRoomAssets();
    PlayStateMusic(false);
}

bool HOMGameState::Update(float step) {
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    // The flags are cleared before anything updates a room, so that UpdateSkippedRooms further
    // down can tell which rooms had no turn in this frame.
    pool.ClearUpdatedFlags(this);

    // Set when the room's own turn (step 7) is skipped this frame.
    bool held = false;
    // Closing the layout editor takes two steps: the key handler closes the editor, and this
    // branch, finding none, removes the placements and destroys the layout. The room is still held
    // for that frame.
    if (editedLayout) {
        if (editor::Editor* editor = editedLayout->GetEditor()) {
            editor->Update(step);
        } else {
            editedLayout->RemoveAllPlacements();
            editedLayout.reset();
        }
        drawTransitionInRender = false;
        waitMode = kWaitHeld;
        held = true;
    } else if (gridEditor) {
        gridEditor->Update(step);
        waitMode = kWaitHeld;
        held = true;
    }

    // A tutorial that ends in this frame holds nothing, so the normal turn below follows at once.
    // OnTutorialEnded runs while the ended host still exists.
    if (!held && tutorialHost) {
        tutorialHost->Tick(step);
        if (tutorialHost->HasEnded()) {
            OnTutorialEnded();
            tutorialHost.reset();
        } else if (tutorialHost->IsGamePaused()) {
            // The maximum keeps a stronger wait that is already set; a paused tutorial can raise
            // waitMode but not lower it.
            waitMode = std::max(waitMode, kWaitPaused);
            held = true;
            // The step's own message must still open and close while the room holds still.
            hom::HOMPopupManager& popups = Popups();
            popups.Update(step);
            sceneVisible = popups.IsSceneVisible();
        } else if (tutorialHost->IsNavigationBlocked()) {
            // Requests are discarded, not postponed: the player has to ask again after the step.
            // The room's own request is cleared too, or it would be picked up further down in this
            // same frame.
            pendingState.clear();
            pendingRoom.clear();
            if (room)
                room->RoomRequest().clear();
        }
    }

    if (!held) {
        hom::HOMItemTransitionManager::Instance().Tick(step);
        if (hom::HOMDragItem* drag = hom::HOMDragItem::Instance())
            drag->Update(step);
        hom::HOMPopupManager& popups = Popups();
        popups.Update(step);
        sceneVisible = popups.IsSceneVisible();

        // While a popup pauses the game, no request counts down and the room gets no update. A
        // waiting state change closes the popups instead, so that its countdown can start once
        // they no longer pause.
        if (popups.IsPausing()) {
            // Transitions are hidden as long as a popup panel is visible.
            drawTransitionInRender = popups.visiblePanelCount == 0;
            waitMode = kWaitHeld;
            if (!pendingState.empty())
                popups.CloseAll(false);
        } else {
            drawTransitionInRender = true;
            // A state change goes before a room change, which is not even looked at while this one
            // waits. With a delay of 0.5 and steps of 0.25 the delay becomes 0.25, 0 and -0.25, so
            // the third frame makes the change; a delay of 0 makes it in the first.
            if (!pendingState.empty()) {
                waitMode = kWaitHeld;
                pendingDelay -= step;
                if (pendingDelay < 0.0f) {
                    // The name is copied because pendingState must be empty before the flow
                    // manager takes over. The return skips the rest of the turn, including
                    // effects, audio and the base class update.
                    const std::string target = pendingState;
                    pendingState.clear();
                    popups.CloseAll(false);
                    gameflow::GameFlowManager::Instance().ChangeStateWithTransition(
                        GetTransitionName(), target, "", nullptr, nullptr);
                    return true;
                }
            } else {
                // The room's own wish is taken only when no other room is pending, and then
                // without delay.
                if (pendingRoom.empty() && room && !room->RoomRequest().empty()) {
                    pendingRoom = room->RoomRequest();
                    pendingDelay = -1.0f;
                    room->RoomRequest().clear();
                }
                // A room change passes here twice. First ChangeRoom creates both halves and leaves
                // pendingRoom set. The out-half then blocks this branch until it has ended; after
                // that the waiting in-half, held in screenTransition, leads to LoadPendingRoomNow,
                // which loads the room and clears the request. Clearing pendingRoom when the
                // transition starts would mean that the new room is never loaded here.
                if (!pendingRoom.empty() && !roomTransition) {
                    waitMode = kWaitHeld;
                    // Unlike the state delay, this one is tested before it is reduced: 0.5 with
                    // steps of 0.25 leaves 0.25 and then 0, and the third frame goes on to the
                    // change.
                    if (pendingDelay > 0.0f) {
                        pendingDelay -= step;
                    } else if (screenTransition || !room || !room->info) {
                        LoadPendingRoomNow();
                        return true;
                    } else {
                        ChangeRoom(room->info, pendingRoom);
                    }
                } else {
                    view.Update(step);
                    if (roomTransition || screenTransition) {
                        waitMode = kWaitHeld;
                        // During the out-half the room gets no update here. During the in-half it
                        // is updated, but with a step of 0 if the transition wants it frozen, so
                        // its time stands still.
                        if (!roomTransition && room)
                            room->Update(KeepsSceneRunning(*screenTransition) ? step : 0.0f);
                    } else {
                        waitMode = kWaitNone;
                        if (room)
                            room->Update(step);
                        // The HUD is updated only when neither half of a transition is running.
                        UpdateHUD(step, false);
                    }
                }
            }
        }
    }

    // Runs for held frames too, so rooms that were passed over above are still accounted for.
    pool.UpdateSkippedRooms(this);

    // One half advances at a time: the in-half gets no time while the out-half exists, not even in
    // the frame that ends it. This stands outside the held test, so a paused tutorial or an open
    // editor does not stop a transition.
    if (roomTransition) {
        roomTransition->Update(step);
        if (TransitionEnded(*roomTransition))
            roomTransition.reset();
    } else if (screenTransition) {
        screenTransition->Update(step);
        if (TransitionEnded(*screenTransition)) {
            screenTransition.reset();
            if (room)
                room->OnTransitionDone();
        }
    }

    hom::HOMEffectManager::Instance().Update(step);
    Cursors().Apply(false);
    hom::HOMAudioManager::Instance().Update(step);
    return UIState::Update(step);
}

// Prepares the two halves of a transition; the room itself is swapped later by Update. The
// parameter hides the member current, so inside this method the name means the record of the room
// being left.
void HOMGameState::ChangeRoom(const RoomInfo* current, const std::string& target) {
    gameflow::GameTransition* out = nullptr;
    gameflow::GameTransition* in = nullptr;
    bool made = false;
    if (current) {
        // The key is both names joined without a separator, in the direction of travel: leaving
        // "hall" for "attic" looks up "hallattic", and the way back needs a record of its own.
        const TransitionInfo* record = TransitionData::Instance().Find(current->Name + target);
        made = record &&
               hom::HOMRoomTransitionFactory::Instance().Create(record, current->Name, target, this, out, in);
    }
    // Used when there is no record and also when the factory could not build the recorded
    // transition.
    if (!made)
        made = gameflow::GameFlowManager::Instance().transitions.CreatePair("fade", out, in);
    if (made) {
        roomTransition.reset(out);
        screenTransition.reset(in);
    }
    // The old room is still loaded at this point, so it is the one that is told.
    if (room)
        room->OnRoomChanged();
}

void HOMGameState::PlayStateMusic(bool withoutAmbient) {
    hom::HOMAudioManager& sounds = hom::HOMAudioManager::Instance();
    // A sound set takes the place of music and ambient sound together. When both names are empty,
    // whatever is playing goes on.
    const std::string soundSet = GetSoundSetName();
    if (!soundSet.empty()) {
        sounds.PlaySoundSet(soundSet, false);
        return;
    }
    const std::string music = GetMusicName();
    if (!music.empty())
        sounds.PlayMusic(music, withoutAmbient ? std::string() : GetAmbientName());
}

void HOMGameState::CloseRoom() {
    hom::HOMItemTransitionManager::Instance().Cancel(nullptr, nullptr);
    if (room) {
        hom::HOMRoomPool::Instance().Free(room);
        room = nullptr;
    }
    editedLayout.reset();
    gridEditor.reset();
    tutorialHost.reset();
}

// Stores the request for Update; the latest call wins. pendingDelay is shared with
// RequestStateChange, so a later request of either kind replaces the delay of an earlier one.
void HOMGameState::RequestRoomChange(const std::string& roomName, float delay, bool closePopups) {
    pendingRoom = roomName;
    pendingDelay = delay;
    if (closePopups)
        Popups().CloseAll(true);
}

void HOMGameState::RequestStateChange(const std::string& stateName, float delay, bool closePopups) {
    pendingState = stateName;
    pendingDelay = delay;
    if (closePopups)
        Popups().CloseAll(true);
}

void HOMGameState::RenderSceneForTransition() {
    // The flag is set just for this draw and then forced to false, not restored, so normal frames
    // draw the room without it.
    if (room)
        room->preserveAlpha = true;
    RenderUnderUI();
    if (room)
        room->preserveAlpha = false;
}

bool HOMGameState::IsBusy() const {
    return roomTransition || screenTransition || !pendingState.empty() || !pendingRoom.empty() ||
           (room && room->IsBusy(false));
}

// Asks the popups, then the room, then the global hints. The answer is true even if none of them
// had a hint to show; false means only that an editor is open.
bool HOMGameState::ShowHint(int mode) {
    if (editedLayout || gridEditor)
        return false;
    if (Popups().ShowHint(mode))
        return true;
    if (!room || !room->ShowHint(mode))
        ShowGlobalHint(mode);
    return true;
}

void HOMGameState::SparkleRandomItem() {
    if (editedLayout || gridEditor || Popups().ShowGlint())
        return;
    if (room)
        room->SparkleRandomItem();
}

const GlobalHintInfo* HOMGameState::FindGlobalHint() {
    GlobalHintData& hints = GlobalHintData::Instance();
    // Records are found by their number written as text. The search starts at globalHintIndex,
    // which TestGlobalHint may raise during the loop; i goes on by itself. Starting at 2 with
    // records 2 and 3 excluded, the index moves to 4; if 4 still lacks a keyword and 5 passes, 5
    // is returned and the next search starts at 4.
    for (int i = globalHintIndex; i < hints.GetRecordCount(); ++i) {
        const GlobalHintInfo* record = hints.Find(std::to_string(i));
        if (TestGlobalHint(record))
            return record;
    }
    return nullptr;
}

bool HOMGameState::TestGlobalHint(const GlobalHintInfo* record) {
    if (!record)
        return false;
    HOMGameRMS* store = HOMGameRMS::Instance();
    // Without a store there are no keywords to test, so the record counts as usable.
    if (!store)
        return true;
    for (const std::string& keyword : record->IncludeKeywords)
        if (!store->TestKeywords(keyword))
            return false;
    for (const std::string& keyword : record->ExcludeKeywords) {
        if (store->TestKeywords(keyword)) {
            // Only the record at the front of the queue moves the index. A later excluded record
            // must not, because an earlier one may still be waiting for its keywords. The index is
            // not lowered here, so a record passed this way is not tried again even if the keyword
            // is cleared.
            if (record->Index == globalHintIndex)
                ++globalHintIndex;
            return false;
        }
    }
    return true;
}

bool HOMGameState::ShowGlobalHint(int mode) {
    const GlobalHintInfo* record = FindGlobalHint();
    // False means that no record fits. A record that fits gives true even without a room, though
    // then neither its text nor its actions are used.
    if (!record)
        return false;
    if (!record->Hint.empty() && room)
        room->ShowHintText(record->Hint, 4.0f, nullptr, mode); // the room adds "_explicit" for mode 1
    if (!record->Actions.empty() && room)
        room->RunActions(record->Actions, false, std::string());
    return true;
}

void HOMGameState::StartTutorial(const std::string& stepName) {
    // The old tutorial is destroyed before the new one is created, so two never exist together.
    // Without a hooks object the state is left with no tutorial.
    tutorialHost.reset();
    if (hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance())
        tutorialHost.reset(hooks->CreateTutorial(this));
    if (tutorialHost)
        tutorialHost->Start(stepName);
}

void HOMGameState::ResumeTutorial() {
    // A tutorial that runs on through a room change keeps its step: started again, a step already
    // shown (a dialog) would show a second time.
    if (tutorialHost && !tutorialHost->HasEnded())
        return;
    tutorialHost.reset();
    const std::string saved = hom::SavedTutorialStep();
    if (!saved.empty())
        StartTutorial(saved);
}


void HOMGameState::EndTutorial() {
    tutorialHost.reset();
}

bool HOMGameState::IsBlocked() const {
    if (editedLayout || gridEditor)
        return true;
    // A mini-game's editor listens to the keys itself.
    if (hom::HOMMinigameBase* game = hom::HOMMinigameRegistry::Instance().Top(); game && game->IsEditing())
        return true;
    // When the state's own scene takes input, its editor alone decides; popup scenes and videos
    // are not asked.
    if (sceneInput)
        return scene.editor != nullptr;
    if (menuFlag)
        return false;
    background::BGScene* target = Popups().GetInputTarget();
    return (target && target->editor != nullptr) || EditedVideo() != nullptr;
}

bool HOMGameState::RenderUnderUI() {
    const math::Vec2& offset = view.offset;
    const float zoom = view.zoom;
    if (editedLayout) {
        editedLayout->RenderDebug(offset, zoom);
        return true;
    }
    if (gridEditor) {
        gridEditor->Render(offset, zoom);
        return true;
    }
    bool showScene = true;
    // Either half can hide the scene, including an in-half that is still waiting for its turn.
    if (drawTransitionInRender) {
        if (roomTransition && !ShowsScene(*roomTransition))
            showScene = false;
        if (screenTransition && !ShowsScene(*screenTransition))
            showScene = false;
    }
    if (showScene) {
        // sceneVisible hides just the room; effects, popup overlays and the tutorial are still
        // drawn.
        if (room && sceneVisible)
            room->Render(offset, zoom);
        hom::HOMEffectManager::Instance().RenderUnderUI(offset, zoom);
        Popups().RenderOverlaysUnderUI(offset, zoom);
        if (tutorialHost)
            tutorialHost->RenderUnderUI(offset, zoom);
    }
    if (drawTransitionInRender) {
        // If both halves exist, only the out-half is drawn. RenderOverUI chooses in the same way.
        if (roomTransition)
            RenderTransitionUnderUI(*roomTransition);
        else if (screenTransition)
            RenderTransitionUnderUI(*screenTransition);
    }
    return true;
}

bool HOMGameState::RenderOverUI() {
    const math::Vec2& offset = view.offset;
    const float zoom = view.zoom;
    if (editedLayout || gridEditor)
        return true;
    // Drawn from back to front: journal back, room extras, flying items, popup overlays, journal
    // front, tutorial, carried item, effects. Moving a call changes what covers what.
    if (journalUI)
        journalUI->RenderBack(offset, zoom);
    if (room)
        room->RenderExtra(offset, zoom);
    hom::HOMItemTransitionManager::Instance().RenderAll(offset, zoom);
    hom::HOMPopupManager& popups = Popups();
    popups.RenderOverlaysOverUI(offset, zoom);
    if (journalUI)
        journalUI->RenderFront(offset, zoom);
    if (tutorialHost)
        tutorialHost->RenderOverUI(offset, zoom);
    // The carried item disappears under a modal popup because it is simply not drawn then; it is
    // not put back.
    if (popups.HasNoModalPopup())
        if (hom::HOMDragItem* drag = hom::HOMDragItem::Instance())
            drag->Render();
    hom::HOMEffectManager::Instance().RenderOverUI(offset, zoom);
    // The box covers the full height and the middle three quarters of the width, from 0.125 to
    // 0.875.
    if (ShowSafeArea())
        dd::DebugDraw::Instance().AddBox2D(math::Vec2(0.12500001f, 0.0f), math::Vec2(0.875f, 1.0f),
                                           kSafeAreaColour, false);
    // Comes last so that the transition covers everything drawn in this pass.
    if (drawTransitionInRender) {
        if (roomTransition)
            RenderTransitionOverUI(*roomTransition);
        else if (screenTransition)
            RenderTransitionOverUI(*screenTransition);
    }
    return true;
}

void HOMGameState::DumpDebugInfo() {
    const std::string stars(80, '+');
    std::string frame = "+" + std::string(78, ' ') + "+";
    auto bannerLine = [](const std::string& text) {
        std::string line = text;
        // Padding to 79 and adding the plus gives 80 characters, the width of the other banner
        // rows. The 24 characters of the start line get 55 spaces; text longer than 79 would be
        // cut.
        line.resize(79, ' ');
        return line + "+";
    };
    ELOG(MSG_COMMENT) << stars;
    ELOG(MSG_COMMENT) << frame;
    ELOG(MSG_COMMENT) << bannerLine("+ START DEBUG LOG OUTPUT");
    ELOG(MSG_COMMENT) << frame;
    ELOG(MSG_COMMENT) << stars;
    ELOG(MSG_COMMENT) << " ";
    ELOG(MSG_COMMENT) << " ";
    ELOG(MSG_COMMENT) << "CURRENT STATE: " << name;
    ELOG(MSG_COMMENT) << "STATE TYPE:    " << GetTypeName();
    if (room && room->info) {
        ELOG(MSG_COMMENT) << "CURRENT ROOM:  " << room->info->Name;
        ELOG(MSG_COMMENT) << "ROOM FILE:     " << room->info->File;
        room->DumpDebugInfo();
    }
    ELOG(MSG_COMMENT) << " ";
    Popups().DumpDebugInfo();
    ELOG(MSG_COMMENT) << " ";
    if (HOMGameRMS* store = HOMGameRMS::Instance())
        store->DumpInfo();
    ELOG(MSG_COMMENT) << " ";
    ELOG(MSG_COMMENT) << " ";
    ELOG(MSG_COMMENT) << stars;
    ELOG(MSG_COMMENT) << frame;
    ELOG(MSG_COMMENT) << bannerLine("+ END DEBUG LOG OUTPUT");
    ELOG(MSG_COMMENT) << frame;
    ELOG(MSG_COMMENT) << stars;
}

// Input routing.

template <class ToGrid, class ToScene> bool HOMGameState::RouteToEditors(ToGrid toGrid, ToScene toScene) {
    // Callers have already given the event to the layout editor, so this only stops it from going
    // further. True means the event is used up.
    if (editedLayout)
        return true;
    if (gridEditor) {
        toGrid(*gridEditor);
        return true;
    }
    // The game's own scene sees every event; it keeps them only while its editor is open.
    if (sceneInput) {
        toScene(scene);
        return scene.editor != nullptr;
    }
    if (background::BGScene* target = Popups().GetInputTarget(); target && target->editor) {
        toScene(*target);
        return true;
    }
    return false;
}

void HOMGameState::OnClick(const input::MouseButton& button, const math::Vec2& pos) {
    // Remembered until the release, so that a press begun on the UI and released over the room
    // does not act on the room.
    pressOverUI = ui::UIManager::Instance().IsPointOverUI(pos);
    if (pressOverUI)
        return;
    if (editedLayout) {
        if (editor::Editor* editor = editedLayout->GetEditor())
            editor->OnMouseDown(button.id, pos);
        return;
    }
    if (RouteToEditors([&](editor::Editor& grid) { grid.OnMouseDown(button.id, pos); },
                       [&](background::BGScene& target) { target.OnMouseDown(button.id, pos); }))
        return;
    if (cutscene::Video* video = EditedVideo()) {
        video->OnMouseDown(button.id, pos);
        return;
    }
    if (!Cursors().IsLocked(hom::HOMCursorManager::kLockMouse) && waitMode <= 0 && room)
        room->OnClick(button.id, pos);
}

void HOMGameState::OnRelease(const input::MouseButton& button, const math::Vec2& pos) {
    const bool pressedOverUI = pressOverUI;
    pressOverUI = false;
    // Popups know only left and right here: any button other than 0, the middle one included,
    // counts as right.
    const bool rightButton = button.id != 0;
    const bool mouseLocked = Cursors().IsLocked(hom::HOMCursorManager::kLockMouse);
    hom::HOMPopupManager& popups = Popups();
    // Where the press began counts as much as where it ends: a press that started on the UI goes
    // this way even if the pointer has left it.
    if (pressedOverUI || ui::UIManager::Instance().IsPointOverUI(pos)) {
        if (editedLayout || gridEditor || (sceneInput && scene.editor))
            return;
        if (background::BGScene* target = popups.GetInputTarget(); target && target->editor) {
            target->OnMouseUp(button.id, pos);
            return;
        }
        // The editor's panels took it.
        if (EditedVideo())
            return;
        if (!mouseLocked && !popups.OnReleaseOverUI(pos, rightButton) && waitMode == 0 && room)
            room->OnReleaseOverUI(button.id, pos);
        return;
    }
    if (editedLayout) {
        if (editor::Editor* editor = editedLayout->GetEditor())
            editor->OnMouseUp(button.id, pos);
        return;
    }
    if (RouteToEditors([&](editor::Editor& grid) { grid.OnMouseUp(button.id, pos); },
                       [&](background::BGScene& target) { target.OnMouseUp(button.id, pos); }))
        return;
    if (cutscene::Video* video = EditedVideo()) {
        video->OnMouseUp(button.id, pos);
        return;
    }
    // Popups are asked even while the room is waiting, but a locked mouse stops both. The room
    // gets the release only if the popups decline it and waitMode is exactly 0; OnClick also lets
    // negative values through.
    if (!mouseLocked && !popups.OnRelease(pos, rightButton) && waitMode == 0 && room)
        room->OnRelease(button.id, pos);
}

void HOMGameState::OnPress(const input::MouseButton& button, const math::Vec2& pos) {
    if (editedLayout) {
        if (editor::Editor* editor = editedLayout->GetEditor())
            editor->OnPress(button.id, pos);
        return;
    }
    if (gridEditor) {
        gridEditor->OnPress(button.id, pos);
        return;
    }
    // Scenes take no part in this event, so after the two state editors only an edited video comes
    // before the room.
    if (cutscene::Video* video = EditedVideo()) {
        video->OnPress(button.id, pos);
        return;
    }
    if (!Cursors().IsLocked(hom::HOMCursorManager::kLockMouse) && waitMode <= 0 && room)
        room->OnPress(button.id, pos);
}

void HOMGameState::OnWheel(int direction, const math::Vec2& pos) {
    if (editedLayout) {
        if (editor::Editor* editor = editedLayout->GetEditor())
            editor->OnWheel(direction, pos);
        return;
    }
    if (RouteToEditors([&](editor::Editor& grid) { grid.OnWheel(direction, pos); },
                       [&](background::BGScene& target) { target.OnMouseWheel(direction, pos); }))
        return;
    if (cutscene::Video* video = EditedVideo()) {
        video->OnWheel(direction, pos);
        return;
    }
    if (!Cursors().IsLocked(hom::HOMCursorManager::kLockMouse) && waitMode <= 0 && room)
        room->OnWheel(direction, pos);
}

void HOMGameState::OnMouseMove(const math::Vec2& from, const math::Vec2& to) {
    if (pressOverUI) {
        // A press the mouse forgot sends no release: the button up ends it as well.
        const input::Mouse& mouse = input::Mouse::Instance();
        if (mouse.IsButtonDown(input::Mouse::kLeft) || mouse.IsButtonDown(input::Mouse::kRight) ||
            mouse.IsButtonDown(input::Mouse::kMiddle))
            return;
        pressOverUI = false;
    }
    if (editedLayout) {
        if (editor::Editor* editor = editedLayout->GetEditor())
            editor->OnMouseMove(from, to);
        return;
    }
    if (RouteToEditors([&](editor::Editor& grid) { grid.OnMouseMove(from, to); },
                       [&](background::BGScene& target) { target.OnMouseMove(from, to); }))
        return;
    if (cutscene::Video* video = EditedVideo()) {
        video->OnMouseMove(from, to);
        return;
    }
    if (Cursors().IsLocked(hom::HOMCursorManager::kLockMouse))
        return;
    // Popups see the move before the room does and, unlike the room, also while waitMode is above
    // 0.
    if (Popups().OnMouseMove(from, to))
        return;
    if (waitMode <= 0 && room)
        room->OnMouseMove(from, to);
}

bool HOMGameState::HandleDebugKeys(int key) {
    if (key < '1' || key > '6' || !input::IsCtrlDown() || !input::IsAltDown())
        return false;
    // Keys 1 to 6 give levels 0 to 5, so Ctrl+Alt+3 sets level 2.
    const int level = key - '1';
    HOMGameRMS::SetSaveLevel(level);
    ELOG(MSG_COMMENT) << HOMGameRMS::GetSaveLevelText(level);
    return true;
}

bool HOMGameState::HandleEditorKeys(int key) {
    hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
    const int editorKey = hooks ? hooks->GetRoomEditorKey() : 112;
    if (hooks && hooks->IsEditorEnabled() && key == editorKey) {
        hom::HOMRoom* root = room;
        // A linked room is followed back to the room it was opened from, so the editor opens the
        // outermost one.
        while (root && root->linkedFrom)
            root = root->linkedFrom;
        if (root && root->info) {
            const std::string roomName = root->info->Name;
            // Editing works on a second copy from the pool, leaving the played room as it is. If
            // loading fails the copy is freed at once; otherwise the layout takes ownership of it
            // below.
            hom::HOMRoom* fresh = hom::HOMRoomPool::Instance().Alloc(this);
            if (fresh && fresh->Load(roomName)) {
                editedLayout = fresh->DetachLayout(true);
                // When the loaded room has no layout to hand over, one is built from its file; a
                // room named "hall" reads "layouts/hall.lua".
                if (!editedLayout) {
                    editedLayout = std::make_unique<hom::HOMLayout>(fresh, true);
                    editedLayout->Load("layouts/" + roomName + ".lua");
                }
                editedLayout->SetOwnsRoom(true);
                editedLayout->OpenEditor();
            } else if (fresh) {
                hom::HOMRoomPool::Instance().Free(fresh);
            }
        }
        if (editedLayout)
            return true;
    }
    GameApp* app = GameApp::Instance();
    if (app && app->IsCheatMode() && key == kKeyF5) {
        // The grid set is created once and kept after the editor closes, because the editor works
        // on a plain pointer to it; opening it again continues with the same set.
        if (!gridSet)
            gridSet = std::make_unique<vfx::VFXGridSet>();
        gridEditor = editor::MakeEditor("particle grid", gridSet.get());
        return true;
    }
    return false;
}

void HOMGameState::OnKeyDown(const input::KeyState& keyState) {
    const int key = keyState.code;
    if (HandleDebugKeys(key))
        return;
    hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
    if (editedLayout) {
        if (key == (hooks ? hooks->GetRoomEditorKey() : 112)) {
            editedLayout->CloseEditor();
            // The played room reloads its layout if it is the one that was edited, so changes show
            // without leaving the room. Case is ignored in the comparison.
            if (room && room->GetLayout() &&
                SameNoCase(room->GetLayout()->GetName(), editedLayout->GetName()))
                room->LoadLayout(room->GetLayout()->GetName());
        } else if (editor::Editor* editor = editedLayout->GetEditor()) {
            editor->OnKeyDown(key);
        }
        return;
    }
    if (gridEditor) {
        if (key == kKeyF5)
            gridEditor.reset();
        else
            gridEditor->OnKeyDown(key);
        return;
    }
    hom::HOMPopupManager& popups = Popups();
    if (sceneInput) {
        scene.OnKeyDown(key);
        if (scene.editor)
            return;
    } else if (background::BGScene* target = popups.GetInputTarget()) {
        // The key may itself close the editor. Remembering the earlier state keeps that closing
        // key from also reaching the popups or the room.
        const bool hadEditor = target->editor != nullptr;
        target->OnKeyDown(key);
        if (hadEditor || target->editor)
            return;
    }
    // F4 opens a developer's keyframe editor on the video a story plays; while it is open the video
    // takes every key, and Space starts a video the editor left paused.
    if (cutscene::Video* video = popups.GetVideoTarget()) {
        GameApp* app = GameApp::Instance();
        const bool developer = app && app->IsCheatMode();
        const bool videoKey = key == kKeyF4 || (key == kKeySpace && video->IsPaused());
        if (video->GetEditor() || (developer && videoKey)) {
            video->OnKeyDown(key);
            return;
        }
    }
    // Popups come before the editor keys, so a key they use cannot open an editor.
    if (Cursors().IsLocked(hom::HOMCursorManager::kLockKeyboard) || popups.OnKeyDown(key))
        return;
    if (HandleEditorKeys(key))
        return;
    if (waitMode < 1 && room)
        room->OnKeyDown(key);
}

void HOMGameState::OnKeyHeld(const input::KeyState& keyState) {
    const int key = keyState.code;
    // Repeated keys are dropped while either editor is open; these two get single presses only,
    // through OnKeyDown.
    if (editedLayout || gridEditor)
        return;
    if (sceneInput) {
        scene.ForwardKey(key);
        if (scene.editor)
            return;
    } else if (background::BGScene* target = Popups().GetInputTarget(); target && target->editor) {
        target->ForwardKey(key);
        return;
    } else if (cutscene::Video* video = EditedVideo()) {
        video->OnKeyHeld(key);
        return;
    }
    if (!Cursors().IsLocked(hom::HOMCursorManager::kLockKeyboard) && waitMode <= 0 && room)
        room->OnKeyHeld(key);
}
