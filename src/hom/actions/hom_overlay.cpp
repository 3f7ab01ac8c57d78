/*
 * Runs a full-screen overlay from Open to closed: Open starts an optional backdrop effect and
 * animation, Tick advances both, and Close stops the effect and marks the overlay closed once no
 * animation is left. The factory builds animations from a spec; the overlay owns them and drops
 * them when their time runs out. The dialog overlay adds a player for one scene, and when that
 * player is empty it runs its after-actions and sets closeRequested, leaving Close to its caller.
 */
#include "hom/actions/hom_overlay.h"

#include <algorithm>

#include "cutscene/dialog_player.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_overlay_anims.h"
#include "hom/actions/hom_overlay_effects.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

HOMOverlayAnim::HOMOverlayAnim(HOMOverlay* owner, float duration)
    : overlay(owner), counter(duration, duration) {}

void HOMOverlayAnim::Tick(float dt) {
    counter.Advance(dt);
    // Exactly 0 still counts as running, so the zero step in SetAnim does not end an animation
    // without a duration. The flag is set before Finish so that a nested Tick cannot run it twice.
    if (counter.remaining < 0.0f && !finished) {
        finished = true;
        Finish();
    }
}

float HOMOverlayAnim::Progress() const {
    if (counter.duration <= 0.0f)
        return counter.remaining < 0.0f ? 1.0f : 0.0f;
    // With a duration of 0.5 and 0.2 left this gives 0.6; the clamp holds it at 1 once remaining
    // is negative.
    return std::clamp(1.0f - counter.remaining / counter.duration, 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------

HOMOverlay::HOMOverlay(const std::string& overlayName, HOMRoom* overlayOwner)
    : name(overlayName), owner(overlayOwner) {}

HOMOverlay::~HOMOverlay() = default;

std::unique_ptr<HOMOverlayEffect> HOMOverlay::CreateEffect(const std::string& effectName) {
    return HOMOverlayEffectFactory::Instance().Create(effectName, this);
}

void HOMOverlay::Open(const std::string& animationName, const std::string& effectName) {
    open = true;
    downsAtOpen = input::Mouse::Instance().downCount;
    closing = false;
    if (!effectName.empty()) {
        effect = CreateEffect(effectName);
        effectStopped = false;
        if (effect)
            effect->Start();
    }
    if (!animationName.empty())
        SetAnim(animationName);
}

// closing is set first so that whichever animation ends next closes the overlay. Without a new
// animation a running opening one is left to finish, and Tick closes behind it.
void HOMOverlay::Close(const std::string& animationName) {
    closing = true;
    if (!animationName.empty())
        SetAnim(animationName);
    // Stop runs once however often Close is called. An effect that merely sets finished there is
    // deleted just below; one that needs more time stays, and Tick deletes it.
    if (effect && !effectStopped) {
        effect->Stop();
        effectStopped = true;
    }
    if (effect && effect->IsFinished())
        effect.reset();
    // Also reached when the given spec was unknown, since SetAnim then leaves no animation: the
    // overlay closes at once instead of waiting.
    if (!animation)
        closed = true;
}

// The old animation is destroyed without its Finish, so replacing a closing animation does not
// close the overlay by itself. An unknown spec still drops the old one.
void HOMOverlay::SetAnim(const std::string& spec) {
    animating = false;
    animation.reset();
    std::unique_ptr<HOMOverlayAnim> made = HOMOverlayAnimFactory::Instance().Create(spec, this);
    if (!made)
        return;
    Tick(0.0f);
    animation = std::move(made);
    animation->Start();
    animation->Tick(0.0f);
    animating = true;
}

void HOMOverlay::Tick(float step) {
    if (animation) {
        animation->Tick(step);
        if (animation->IsFinished()) {
            animating = false;
            animation.reset();
            // Whatever kind ran the closing, the overlay must not stay half-closed behind it.
            if (closing)
                closed = true;
        }
    }
    if (effect) {
        effect->Tick(step);
        if (effectStopped && effect->IsFinished())
            effect.reset();
    }
}

void HOMOverlay::RenderEffect(const math::Vec2& offset, float renderScale) {
    if (!effect)
        return;
    if (animating && !effect->DrawsWhileAnimating())
        return;
    effect->Render(offset, renderScale);
}

void HOMOverlay::DebugDump() {
    const char* kind = "Unknown";
    switch (type) {
    case kTypeMinigame:
        kind = "Minigame";
        break;
    case kTypeDialog:
        kind = "Dialog";
        break;
    case kTypeStory:
        kind = "Story";
        break;
    case kTypeTutorial:
        kind = "Tutorial";
        break;
    default:
        break;
    }
    ELOG(MSG_COMMENT) << "OVERLAY TYPE : " << kind;
}

bool HOMOverlay::IsEffectBusy() const {
    return effect && effect->IsBusy();
}

// An effect that needs no scene decides alone. Otherwise the scene is hidden only while the effect
// is busy and no animation runs; with no effect the base class answers true.
bool HOMOverlay::ShowsSceneBelow() {
    if (effect && !effect->NeedsSceneBelow())
        return false;
    return animating || !IsEffectBusy();
}

// ---------------------------------------------------------------------------------------------

HOMOverlayAnimFactory& HOMOverlayAnimFactory::Instance() {
    static HOMOverlayAnimFactory factory;
    return factory;
}

HOMOverlayAnimFactory::HOMOverlayAnimFactory() {
    // Passes itself along: asking Instance() here would enter the initialisation of the static
    // again while it is still running.
    RegisterOverlayAnimKinds(*this);
}

void HOMOverlayAnimFactory::Register(const std::string& kindName, HOMOverlayAnimCreator creator) {
    if (kindName.empty() || !creator || kinds.Find(kindName))
        return;
    auto entry = std::make_unique<Entry>(Entry{creator});
    kinds.Add(kindName, entry);
}

bool HOMOverlayAnimFactory::IsRegistered(const std::string& kindName) const {
    return !kindName.empty() && kinds.Find(kindName) != nullptr;
}

// For fadein[0.3] the kind is fadein and the args are 0.3. The args are set after the creator
// returns, so a constructor cannot read them; Start is the first place that can.
std::unique_ptr<HOMOverlayAnim> HOMOverlayAnimFactory::Create(const std::string& spec,
                                                              HOMOverlay* overlay) const {
    std::string kind;
    std::string args;
    util::SplitEnclosed(spec, kind, args, '[', ']');
    if (kind.empty())
        return nullptr;
    const Entry* entry = kinds.Find(kind);
    if (!entry)
        return nullptr;
    std::unique_ptr<HOMOverlayAnim> made(entry->creator(overlay));
    if (made)
        made->args = args;
    return made;
}

// ---------------------------------------------------------------------------------------------

namespace {
// Moves the overlay to the room its own was linked from, so that answers and after-actions still
// have a room to run in. owner becomes null if there is no such room, which is why it is tested
// before each RunActions.
void FollowReleasedRoom(HOMRoom* released, int64_t, intptr_t value) {
    auto* overlay = reinterpret_cast<HOMDialogOverlay*>(value);
    if (overlay && overlay->owner == released)
        overlay->owner = released->linkedFrom;
}
} // namespace

HOMDialogOverlay* HOMDialogOverlay::Queue(HOMRoom* room, const std::string& sceneName,
                                          const std::string& actions) {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    if (hooks == nullptr)
        return nullptr;
    HOMDialogOverlay* dialog = hooks->CreateDialogOverlay(room, actions);
    if (dialog == nullptr)
        return nullptr;
    dialog->SetScene(sceneName);
    HOMPopupManager::Instance().QueueOverlay(dialog, true, std::string(), std::string());
    return dialog;
}

HOMDialogOverlay::HOMDialogOverlay(HOMRoom* room, const std::string& actions)
    : HOMOverlay("dialog", room), afterActions(actions) {
    type = kTypeDialog;
    flag = true;
    // The object's address is both the listener's key and its argument; the destructor erases by
    // the same key, or the pool would call back into a dead overlay.
    HOMRoomPool::Instance().AddListener(int64_t(reinterpret_cast<intptr_t>(this)), &FollowReleasedRoom,
                                        reinterpret_cast<intptr_t>(this));
}

HOMDialogOverlay::~HOMDialogOverlay() {
    player.reset();
    if (HOMRoomPool* pool = HOMRoomPool::Existing())
        pool->Erase(int64_t(reinterpret_cast<intptr_t>(this)));
}

void HOMDialogOverlay::SetScene(const std::string& sceneName) {
    scene = sceneName;
    name = sceneName;
}

void HOMDialogOverlay::Open(const std::string& animationName, const std::string& effectName) {
    HOMOverlay::Open(animationName, effectName);
    player.reset();
    player = std::make_unique<dialog::DialogPlayer>();
    player->Start(scene, false);
    player->SetOptionCallback(&RunOptionActions, this);
    // Over the game screen's bars, as the other overlays' panels.
    if (ui::UIWidget* panel = player->GetPanel())
        if (ui::UIManager* manager = ui::UIManager::Current())
            manager->BringToFront(panel);
    HOMCursorManager::Instance().RequestCursor(HOMCursorManager::kNormal, false, false);
}

void HOMDialogOverlay::RunOptionActions(const std::string& actions, void* user) {
    auto* overlay = static_cast<HOMDialogOverlay*>(user);
    if (overlay && overlay->owner)
        overlay->owner->RunActions(actions, false, std::string());
}

// A call with people still on stage only sends them out and does not keep animationName; closing
// needs another call once the player is idle, which Tick asks for through closeRequested.
void HOMDialogOverlay::Close(const std::string& animationName) {
    // Everybody walks out first; the overlay closes once the player is empty.
    if (!player || player->IsIdle())
        HOMOverlay::Close(animationName);
    else
        player->ExitAll();
}

void HOMDialogOverlay::Tick(float step) {
    HOMOverlay::Tick(step);
    if (!open || animating || closeRequested || closed)
        return;
    if (player)
        player->Tick(step);
    if (player && !(player->IsIdle() && player->HasNoSlots()))
        return;
    RunAfterActions();
    closeRequested = true;
}

// The hook sends the slots either here or to RenderOverUI; without hooks they are drawn here. Both
// ignore offset and scale.
void HOMDialogOverlay::RenderContent(const math::Vec2&, float) {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    if (player && !(hooks && hooks->DialogOverUI()))
        player->RenderSlots();
}

void HOMDialogOverlay::RenderOverUI(const math::Vec2&, float) {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    if (player && hooks && hooks->DialogOverUI())
        player->RenderSlots();
}

void HOMDialogOverlay::RunAfterActions() {
    if (afterActions.empty() || !owner)
        return;
    std::string list;
    // Emptied before the run, so actions that lead back here find nothing to repeat.
    list.swap(afterActions);
    owner->RunActions(list, false, std::string());
}

} // namespace hom
