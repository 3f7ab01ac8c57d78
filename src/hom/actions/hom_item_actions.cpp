/*
 * Turns keyword rows into short-lived action objects that each work on one room item or on the
 * room around it. RegisterItemActions hands the factory one creator per keyword, and a creator
 * builds the action with its room, row and item. Execute then checks the row's variables and
 * either does the whole job and sets finished, or starts a timed change that Tick advances and
 * Finish brings to its exact end state. Fades and scales share StartAppearance for sounds,
 * visibility and the saved record. Animation actions also register themselves with the item's
 * biped, video or character, so they have to unregister before they are destroyed.
 */
#include "hom/actions/hom_item_actions.h"

#include <memory>

#include "cutscene/character.h"
#include "cutscene/video.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_factory.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_complex_light.h"
#include "hom/rooms/kinds/hom_scroll_item.h"
#include "scene/biped.h"

namespace hom {

namespace {
// Separates an end value that means "gone" from one that means "shown". The creators below pass 0
// or 1, so an end of 0 takes the hiding branches and an end of 1 the showing ones.
constexpr float kInvisible = 0.001f;

void Sound(HOMItem* item, int event) {
    HOMAudioManager::Instance().PlayItemEvent(item, event);
}

// On unless empty or starting with "0".
bool FlagOf(const std::string& text) {
    // Just the first character counts: "1", "yes" and "false" are all on, while "0", "01" and
    // "0.5" are off.
    return !text.empty() && text[0] != '0';
}

// The item in the profile's store as hidden, its other recorded flags unchanged.
void RecordHidden(HOMItem* item) {
    HOMItemSaveData* records = HOMProfileData::Instance().GetItemSaveData();
    if (!records)
        return;
    // The store applies a request only to a record it holds.
    if (!records->Find(item->GetSaveKey()))
        records->Store(*item);
    HOMItemFlagRequest request;
    request.item = item;
    request.visible = 0;
    records->SetFlags(request);
}

// The common start of a fade and a scale: its running time, or 0 when the action has already ended
// (no item, or a time of 0 or less, whose end state applies now so that the item is not held busy).
float StartAppearance(HOMAction& action, const char* keywordName, float to, bool& instant) {
    HOMItem* item = action.item;
    if (!item) {
        ELOG(MSG_ERROR) << "No valid item passed to " << keywordName << " " << action.Var(1);
        action.finished = true;
        return 0.0f;
    }
    // An action without Var1 runs for 1 second, while an explicit "0" takes the immediate path
    // below.
    const float seconds = ActionFloat(action.Var(1), 1.0f);
    if (seconds <= 0.0f) {
        if (to < kInvisible)
            Sound(item, kSoundOnDrop);
        // Must be set before Finish: this path skips the SetVisible call further down, so Finish
        // needs the flag to know that it has to make the item visible itself.
        instant = true;
        action.Finish();
        // Finish may be called again for an action that ended here; its applied flag makes the
        // second call do nothing.
        action.finished = true;
        return 0.0f;
    }
    // A showing item has to be visible from the start, or the rise in alpha or scale would not be
    // seen. A hiding item stays visible until Finish.
    if (to > kInvisible) {
        Sound(item, kSoundOnShow);
        Sound(item, kSoundActiveLoop);
        if (!item->visible)
            item->SetVisible(true);
    } else {
        Sound(item, kSoundOnDrop);
        // The record says hidden as soon as the change begins, ahead of the item itself, which is
        // hidden when Finish runs.
        RecordHidden(item);
    }
    return seconds;
}

// Sets the full time and the time left together, so that the countdown starts from the beginning.
void SetTimed(HOMAction& action, float seconds) {
    action.duration.duration = seconds;
    action.duration.remaining = seconds;
}

// Args are fixed at compile time and follow the item in the constructor call, so every
// instantiation is a plain function that fits the factory's creator type. For example,
// Make<HOMActionScroll, 1> builds HOMActionScroll(room, row, item, 1). The order of item and room
// is swapped between the creator and the constructor.
template <typename T, auto... Args> HOMAction* Make(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new T(room, row, item, Args...);
}

// For action classes whose constructor takes nothing beyond room, row and item.
template <typename T> HOMAction* MakePlain(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new T(room, row, item);
}

HOMAction* MakeShow(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new HOMActionFade(room, row, item, 0.0f, 1.0f, false);
}
HOMAction* MakeHide(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new HOMActionFade(room, row, item, 1.0f, 0.0f, false);
}
// The same fade as HIDE_ITEM; the last argument makes Finish mark the item as deleted as well.
HOMAction* MakeDelete(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new HOMActionFade(room, row, item, 1.0f, 0.0f, true);
}
HOMAction* MakeGrow(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new HOMActionScale(room, row, item, 0.0f, 1.0f);
}
HOMAction* MakeShrink(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new HOMActionScale(room, row, item, 1.0f, 0.0f);
}
HOMAction* MakeGlow(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new HOMActionGlow(room, row, item, 4.0f);
}
HOMAction* MakeDemoGlow(HOMItem* item, const ActionInfo* row, HOMRoom* room) {
    return new HOMActionGlow(room, row, item, 1.0f);
}
} // namespace

// Several keywords share one class and differ in the constructor arguments chosen here:
// SET_VISIBLE and KILL_ITEM both make a HOMActionItemFlag, with different modes. A new keyword
// needs a row in this table to be reachable through the factory.
void RegisterItemActions(HOMActionFactory& factory) {
    struct Keyword {
        const char* name;
        HOMActionFactory::Creator creator;
    };
    // In the framework's order of registration.
    const Keyword keywords[] = {
        {"SHOW_ITEM", &MakeShow},
        {"HIDE_ITEM", &MakeHide},
        {"DELETE_ITEM", &MakeDelete},
        {"GLOW_ITEM", &MakeGlow},
        {"DEMO_GLOW", &MakeDemoGlow},
        {"HINT_ITEM", &MakePlain<HOMActionHintItem>},
        {"SHOW_HINT", &MakePlain<HOMActionShowHint>},
        {"SET_ANIMATION", &Make<HOMActionAnimation, true>},
        {"CHANGE_ANIMATION", &Make<HOMActionAnimation, false>},
        {"SET_ACTIVE", &Make<HOMActionItemFlag, int(HOMActionItemFlag::kActive)>},
        {"SET_VISIBLE", &Make<HOMActionItemFlag, int(HOMActionItemFlag::kVisible)>},
        {"KILL_ITEM", &Make<HOMActionItemFlag, int(HOMActionItemFlag::kKill)>},
        {"ENABLE_HINTING", &Make<HOMActionItemFlag, int(HOMActionItemFlag::kHinting)>},
        {"ENABLE_SPARKLING", &Make<HOMActionItemFlag, int(HOMActionItemFlag::kSparkling)>},
        {"ENABLE_GLOWING", &Make<HOMActionItemFlag, int(HOMActionItemFlag::kGlowing)>},
        {"CREATE_EFFECT", &MakePlain<HOMActionCreateEffect>},
        {"START_CUTSCENE", &MakePlain<HOMActionStartCutscene>},
        {"GROW_ITEM", &MakeGrow},
        {"SHRINK_ITEM", &MakeShrink},
        {"MOVE_ITEM", &MakePlain<HOMActionMove>},
        {"SET_CURSOR", &MakePlain<HOMActionSetCursor>},
        {"PLACE_ITEM", &MakePlain<HOMActionPlaceItem>},
        {"COMPLEX_LIGHT", &MakePlain<HOMComplexLightAction>},
        {"START_SCROLL", &Make<HOMActionScroll, 0>},
        {"STOP_SCROLL", &Make<HOMActionScroll, 1>},
        {"RESET_SCROLL", &Make<HOMActionScroll, 2>},
        {"SET_STATE", &MakePlain<HOMActionSetState>},
    };
    for (const Keyword& keyword : keywords)
        factory.Register(keyword.name, keyword.creator, false);
}

// --- fade ---

HOMActionFade::HOMActionFade(HOMRoom* actionRoom, const ActionInfo* actionRow, HOMItem* actionItem,
                             float fromAlpha, float toAlpha, bool deleteAtEnd)
    : HOMAction(actionRoom, actionRow, actionItem), from(fromAlpha), to(toAlpha), remove(deleteAtEnd) {
    // Read at construction because Execute may overwrite the item's alpha. Without an item, full
    // alpha stands in.
    createdAlpha = actionItem ? actionItem->alpha : 1.0f;
}

void HOMActionFade::Execute() {
    const float seconds = StartAppearance(*this, "Action_Hide", to, instant);
    if (seconds <= 0.0f)
        return;
    // StartAppearance has just made the item visible, so its own alpha is lowered to the start
    // value as well. A hiding item keeps its alpha, and the fade shows in alphaFactor alone.
    if (to > kInvisible)
        item->alpha = from;
    alphaFactor = from;
    SetTimed(*this, seconds);
}

// The base class advances the time first, so the progress already includes this frame. The blend
// is linear: hiding goes from 1 to 0, so at progress 0.25 the factor is 1 + (0 - 1) * 0.25 = 0.75.
// The item's own alpha is not touched here.
void HOMActionFade::Tick(float dt) {
    HOMAction::Tick(dt);
    alphaFactor = from + (to - from) * GetProgress();
}

void HOMActionFade::Finish() {
    if (applied || !item)
        return;
    applied = true;
    if (to < kInvisible) {
        // The item is hidden before its alpha comes back, so the restored value does not flash up.
        // An item made with alpha 0.6 ends hidden with alpha 0.6, ready for a later SET_VISIBLE.
        item->SetVisible(false);
        item->alpha = createdAlpha;
    } else {
        item->alpha = to;
        // A timed show made the item visible at its start. If something hid the item during the
        // fade, it stays hidden; the immediate path alone turns it on here.
        if (instant && !item->visible)
            item->SetVisible(true);
    }
    if (remove)
        item->SetDeleted(true);
}

// --- scale ---

HOMActionScale::HOMActionScale(HOMRoom* actionRoom, const ActionInfo* actionRow, HOMItem* actionItem,
                               float fromScale, float toScale)
    : HOMAction(actionRoom, actionRow, actionItem), from(fromScale), to(toScale) {}

// Unlike the fade, this leaves the item's own scale alone and sets just the factor; Finish writes
// the lasting value when the item grows.
void HOMActionScale::Execute() {
    const float seconds = StartAppearance(*this, "Action_Scale", to, instant);
    if (seconds <= 0.0f)
        return;
    scaleFactor = from;
    SetTimed(*this, seconds);
}

void HOMActionScale::Tick(float dt) {
    HOMAction::Tick(dt);
    scaleFactor = from + (to - from) * GetProgress();
}

void HOMActionScale::Finish() {
    if (applied || !item)
        return;
    applied = true;
    // A shrunk item is hidden and its stored scale is left as it is, so this method does not leave
    // a scale of 0 behind for a later show.
    if (to < kInvisible) {
        if (item->visible)
            item->SetVisible(false);
        return;
    }
    // The runner writes the scale only while the action runs: the last frame's factor is short of the end.
    item->scale = to;
    if (instant && !item->visible)
        item->SetVisible(true);
}

// --- move ---

void HOMActionMove::Execute() {
    if (!item) {
        ELOG(MSG_WARNING) << "Mover action needs a valid item!";
        finished = true;
        return;
    }
    if (Var(1).empty() || Var(2).empty()) {
        ELOG(MSG_WARNING) << "Mover action need at least Var1 and Var2 set!";
        finished = true;
        return;
    }
    start = item->GetPos(false);
    const float x = ActionFloat(Var(1), -1.0f);
    const float y = ActionFloat(Var(2), -1.0f);
    // A negative coordinate is refused. On this and the earlier exits moving is still false, so a
    // later Finish leaves the item where it is.
    if (x < 0.0f || y < 0.0f) {
        ELOG(MSG_WARNING) << "Mover action needs valid coordinates in Var1 and Var2!!!";
        finished = true;
        return;
    }
    // Pixels become fractions of the screen, the unit that SetPos takes here: x = 512 on a screen
    // 1024 wide gives 0.5.
    target = math::Vec2(x / screen::values.Width(), y / screen::values.Height());
    // Has to come before the direct call of Finish below, which does nothing while this is false.
    moving = true;
    if (!Var(3).empty())
        SetTimed(*this, ActionFloat(Var(3), 1.0f));
    if (duration.duration <= 0.0f) {
        // No time to move in: there at once (a negative time would end the action before it moved).
        Finish();
        finished = true;
    }
}

// moving is set after Execute has found an item, so neither this method nor Finish checks for one.
// From 0.2 to 0.6 at progress 0.5 the item stands at 0.2 + 0.4 * 0.5 = 0.4.
void HOMActionMove::Tick(float dt) {
    HOMAction::Tick(dt);
    if (moving && !finished)
        item->SetPos(start + (target - start) * GetProgress(), false);
}

// Puts the item exactly on the target, since the last Tick may have stopped short of it. Clearing
// moving makes a repeated call harmless.
void HOMActionMove::Finish() {
    if (!moving)
        return;
    moving = false;
    item->SetPos(target, false);
}

// --- glow ---

HOMActionGlow::HOMActionGlow(HOMRoom* actionRoom, const ActionInfo* actionRow, HOMItem* actionItem,
                             float seconds)
    : HOMAction(actionRoom, actionRow, actionItem) {
    // The keyword's own time is set first and stays in force unless Execute reads a whole number
    // above 0 from Var1; "0" or a negative number keeps it.
    SetTimed(*this, seconds);
}

void HOMActionGlow::Execute() {
    if (!item) {
        ELOG(MSG_ERROR) << "No valid item to glow!";
        finished = true;
        return;
    }
    const int seconds = ActionInt(Var(1), 0);
    if (!Var(1).empty() && seconds > 0)
        SetTimed(*this, float(seconds));
    item->SetSelected(true, false, true);
}

// An action that ends before it has fired never selected the item, so it must not clear a
// selection made by something else.
void HOMActionGlow::Finish() {
    if (item && fired)
        item->SetSelected(false, false, false);
}

// --- item flags ---

HOMActionItemFlag::HOMActionItemFlag(HOMRoom* actionRoom, const ActionInfo* actionRow, HOMItem* actionItem,
                                     int flagMode)
    : HOMAction(actionRoom, actionRow, actionItem), mode(flagMode) {}

// The work is done within this one call, so finished is set first and holds for every exit. Sounds
// and setters run on a real change: asking for the state the item already has is silent.
void HOMActionItemFlag::Execute() {
    finished = true;
    const bool flag = FlagOf(Var(1));
    if (!item) {
        ELOG(MSG_WARNING) << "Set Item Attribute needs a valid item to work!";
        return;
    }
    bool changed = false;
    switch (mode) {
    case kActive:
        if (flag == item->active)
            break;
        Sound(item, flag ? kSoundOnActivate : kSoundOnDeactivate);
        item->SetActive(flag);
        changed = true;
        break;
    case kVisible:
        if (flag == item->IsVisible())
            break;
        if (flag) {
            Sound(item, kSoundOnShow);
            Sound(item, kSoundActiveLoop);
        } else {
            Sound(item, kSoundOnHide);
        }
        item->SetVisible(flag);
        // removed must be the opposite of visible. Showing an item with removed set clears it,
        // hiding one without it sets it, and ApplyState runs just when the two disagreed.
        if (item->removed == flag) {
            item->removed = !flag;
            item->ApplyState();
        }
        changed = true;
        break;
    // Var1 plays no part here: the item is deleted even when the flag reads as off.
    case kKill:
        item->SetDeleted(true);
        break;
    case kHinting:
        // The field is written directly, without a setter, so the record has to be stored by hand.
        // The glow and glint cases work the same way.
        if (flag != item->hint) {
            item->hint = flag;
            item->StoreRecord();
        }
        break;
    case kGlowing:
        if (flag != item->glow) {
            item->glow = flag;
            item->StoreRecord();
        }
        break;
    case kSparkling:
        if (flag != item->glint) {
            item->glint = flag;
            item->StoreRecord();
        }
        // Runs even when the flag did not change, so a repeated ENABLE_SPARKLING asks the room for
        // the sparkle again. Switching off needs the effect's name from the item's data.
        if (room) {
            if (item->glint)
                room->SparkleItem(item);
            else if (item->data && !item->data->SparkleFX.empty())
                room->StopItemEffect(item->data->SparkleFX, false);
        }
        break;
    default:
        break;
    }
    // The active and visible cases are the ones that set changed, so a glinting item has its
    // sparkle requested again after either of them switches.
    if (changed && item->glint && room)
        room->SparkleItem(item);
}

// --- animation ---

namespace {
// The end callbacks just mark the action as finished; restoring the image and unregistering are
// left to Finish, outside the callback.
void OnBipedLoop(bones::Biped*, const bones::BipedAnimation*, void* context) {
    static_cast<HOMAction*>(context)->finished = true;
}

// The kind name tells what the kind data points to, so it has to match before the cast. The video
// and character lookups follow the same rule.
bones::Biped* BipedOf(HOMItem* item) {
    if (!item || item->GetKindName() != "biped")
        return nullptr;
    return static_cast<bones::Biped*>(item->GetKindData());
}

// Execute packs a HOMAction pointer into the value, so it must be read back as exactly that type.
void OnCharacterAnimationEnd(const cutscene::CharacterAnim*, int64_t, intptr_t value) {
    reinterpret_cast<HOMAction*>(value)->finished = true;
}

void OnVideoEnd(cutscene::Video*, int64_t, intptr_t value) {
    reinterpret_cast<HOMAction*>(value)->finished = true;
}

// Null while the item is being destroyed, as for a character below.
cutscene::Video* VideoOf(HOMItem* item) {
    if (!item || item->GetKindName() != "video")
        return nullptr;
    return static_cast<cutscene::Video*>(item->GetKindData());
}

// Null while the item is being destroyed: its kind is gone by then, and its character with it.
cutscene::Character* CharacterOf(HOMItem* item) {
    if (!item || item->GetKindName() != "character")
        return nullptr;
    return static_cast<cutscene::Character*>(item->GetKindData());
}
} // namespace

HOMActionAnimation::HOMActionAnimation(HOMRoom* actionRoom, const ActionInfo* actionRow, HOMItem* actionItem,
                                       bool restoreAtEnd)
    : HOMAction(actionRoom, actionRow, actionItem), restore(restoreAtEnd) {}

// The biped, video or character may still hold a pointer to this action, which would dangle after
// destruction. Each release returns at once if there is nothing to undo, so running them after
// Finish is harmless. They reach their object through item, which must therefore still be valid or
// null.
HOMActionAnimation::~HOMActionAnimation() {
    ReleaseBiped();
    ReleaseCharacter();
    ReleaseVideo();
}

void HOMActionAnimation::ReleaseVideo() {
    if (!watchedVideo)
        return;
    // A video the item has given back to the cache was cleared of its listeners there.
    if (cutscene::Video* video = VideoOf(item); video && video == watchedVideo)
        video->GetEndCallbacks().Remove(cutscene::Video::EndCallbacks::KeyOf(this));
    // Cleared whether or not the video still matched, so a second call returns at the top.
    watchedVideo = nullptr;
}

void HOMActionAnimation::ReleaseCharacter() {
    if (!waitsOnCharacter)
        return;
    waitsOnCharacter = false;
    if (cutscene::Character* character = CharacterOf(item))
        character->GetEventCallbacks(cutscene::Character::kAnimationEnded)
            .Remove(cutscene::Character::Callbacks::KeyOf(this));
}

void HOMActionAnimation::ReleaseBiped() {
    if (!waitsOnBiped)
        return;
    waitsOnBiped = false;
    // A biped has a single callback slot, not a list. If a later action has put itself there, the
    // context differs and its registration must stay.
    if (bones::Biped* biped = BipedOf(item); biped && biped->loopCallback.context == this)
        biped->loopCallback = bones::Biped::LoopCallback{};
}

void HOMActionAnimation::Execute() {
    if (!item) {
        ELOG(MSG_ERROR) << "Set animation action needs a valid item!";
        finished = true;
        return;
    }
    const std::string kind = item->GetKindName();
    const std::string& animation = Var(1);
    if (kind == "biped") {
        if (animation.empty())
            ELOG(MSG_ERROR) << "Set animation action need at least Var1 set!";
        bones::Biped* biped = BipedOf(item);
        if (!biped) {
            finished = true;
            return;
        }
        // Remembered before the image changes, as Finish needs it to restore. The video and
        // character branches keep the same order.
        previous = item->GetImage();
        item->SetImage(animation);
        biped->loopCallback.context = this;
        biped->loopCallback.function = &OnBipedLoop;
        // Looping stays off after the action too, unless Finish restores the previous animation
        // and turns it on again.
        biped->looping = false;
        waitsOnBiped = true;
    } else if (kind == "video") {
        if (animation.empty())
            ELOG(MSG_ERROR) << "Set animation action need at least Var1 set!";
        previous = item->GetImage();
        item->SetImage(animation);
        // The lookup below has to see the video that belongs to the new image, so it follows both
        // the image change and this short step.
        item->Update(0.01f);
        // Without a video the action ends after its usual duration.
        if (cutscene::Video* video = VideoOf(item)) {
            video->GetEndCallbacks().Add(cutscene::Video::EndCallbacks::KeyOf(this), &OnVideoEnd,
                                         reinterpret_cast<intptr_t>(static_cast<HOMAction*>(this)));
            video->SetLooping(false);
            watchedVideo = video;
            duration = math::Counter(kVideoDuration);
        }
    } else if (kind == "smoke") {
        // Nothing is registered that could report an end for smoke, so the action is over at once.
        item->SetImage(animation);
        finished = true;
    } else if (kind == "character") {
        previous = item->GetImage();
        item->SetImage(animation);
        // The character says when its animation ends; moving on by NextAnim keeps the item's image name,
        // so the name alone would hold the action to its full duration.
        if (cutscene::Character* character = CharacterOf(item)) {
            character->GetEventCallbacks(cutscene::Character::kAnimationEnded)
                .Add(cutscene::Character::Callbacks::KeyOf(this), &OnCharacterAnimationEnd,
                     reinterpret_cast<intptr_t>(static_cast<HOMAction*>(this)));
            waitsOnCharacter = true;
        }
    } else {
        finished = true;
    }
}

// Ends the wait when something else has given the item another image. The fired check matters
// because before Execute the item does not yet show Var1 and the action would end too early.
void HOMActionAnimation::Tick(float dt) {
    HOMAction::Tick(dt);
    if (fired && item && item->GetImage() != Var(1))
        finished = true;
}

void HOMActionAnimation::Finish() {
    if (duration.remaining < 0.0f)
        finished = true;
    // The follow-up actions named by Var2 run even without an item, and before anything is
    // restored, while the item can still show Var1.
    if (room)
        room->RunActions(Var(2), false, GetItemID());
    if (!item)
        return;
    const std::string kind = item->GetKindName();
    // Worked out after the follow-up actions: if one of them gave the item a new image, the names
    // differ and that image is kept. An empty previous name also means there is nothing to go back
    // to.
    const bool restoreNow = restore && item->GetImage() == Var(1) && !previous.empty();
    if (kind == "biped") {
        // Read before ReleaseBiped clears it. It limits the restore to an action that was really
        // waiting, so a second Finish does not restore again.
        const bool wasWaiting = waitsOnBiped;
        ReleaseBiped();
        if (restoreNow && wasWaiting) {
            item->SetImage(previous);
            if (bones::Biped* biped = BipedOf(item))
                biped->looping = true;
        }
    } else if (kind == "smoke") {
        item->SetImage(Var(1));
    } else if (kind == "character") {
        ReleaseCharacter();
        if (restoreNow)
            item->SetImage(previous);
    } else if (kind == "video") {
        ReleaseVideo();
        if (restoreNow)
            item->SetImage(previous);
    }
}

// --- scroll ---

HOMActionScroll::HOMActionScroll(HOMRoom* actionRoom, const ActionInfo* actionRow, HOMItem* actionItem,
                                 int scrollMode)
    : HOMAction(actionRoom, actionRow, actionItem), mode(scrollMode) {}

void HOMActionScroll::Execute() {
    finished = true;
    // The kind check has to come before the cast of the kind data to a scroll layer below.
    if (!item || item->GetKindName() != "scroll") {
        ELOG(MSG_WARNING) << "Need valid scroll item!";
        return;
    }
    // A scroll item whose record could not be set up has no layer and ignores the action.
    auto* layer = static_cast<HOMScrollLayer*>(item->GetKindData());
    if (!layer)
        return;
    // The modes come from the keyword table: 0 starts, 1 stops, and any other value restarts.
    if (mode == 0)
        layer->Start();
    else if (mode == 1)
        layer->Finish();
    else
        layer->Restart();
}

// --- place, hint, state, cursor ---

void HOMActionPlaceItem::Execute() {
    finished = true;
    if (!item) {
        ELOG(MSG_WARNING) << "Item " << GetItemID() << " doesn't exist!";
        return;
    }
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "PLACE_ITEM action need Var1 to place item!";
        return;
    }
    HOMItem* place = room ? room->items.FindByName(Var(1)) : nullptr;
    if (!place) {
        ELOG(MSG_WARNING) << "Item " << Var(1) << " doesn't exist!";
        return;
    }
    // Var2 is tested just for being empty: without it the item goes to where the place item began,
    // with any text, even "0", to where that item is now.
    item->SetPos(Var(2).empty() ? place->initialPosition : place->GetPos(false), false);
}

void HOMActionHintItem::Execute() {
    finished = true;
    if (!item) {
        ELOG(MSG_ERROR) << "No valid item to hint!";
        return;
    }
    if (!room) {
        ELOG(MSG_ERROR) << "No valid room to hint item!";
        return;
    }
    room->HintItem(item, 0);
}

void HOMActionShowHint::Execute() {
    finished = true;
    if (!item) {
        ELOG(MSG_WARNING) << "Show hint need a valid item!";
        return;
    }
    if (!room) {
        ELOG(MSG_WARNING) << "Show hint need a valid room!";
        return;
    }
    // An item without a hint text is a normal case, so the action ends without a warning.
    if (!item->data || item->data->HintID.empty())
        return;
    // Whole seconds: "7" shows the text for 7 seconds, and no Var1 means 4.
    const float seconds = Var(1).empty() ? 4.0f : float(ActionInt(Var(1), 4));
    const int hintMode = ActionInt(Var(2), 0);
    room->ShowHintText(item->data->HintID, seconds, nullptr, hintMode);
}

void HOMActionSetState::Execute() {
    finished = true;
    if (!item) {
        ELOG(MSG_WARNING) << "Set state requires a valid item!!";
        return;
    }
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Set state requires at least Var1 set!!";
        return;
    }
    item->SetState(Var(1), false);
}

void HOMActionSetCursor::Execute() {
    finished = true;
    if (!item) {
        ELOG(MSG_WARNING) << "Item " << GetItemID() << " doesn't exists";
        return;
    }
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "SET_CURSOR action need Var1 for cursor name!";
        return;
    }
    item->cursorName = Var(1);
    // cursorName is set directly, so the change reaches the item's record through this call.
    item->StoreRecord();
}

// --- effect and cut-scene items ---

void HOMActionCreateEffect::Execute() {
    finished = true;
    if (!item) {
        ELOG(MSG_WARNING) << "Create effect needs a valid item!";
        return;
    }
    if (!room) {
        ELOG(MSG_WARNING) << "Create effect needs a valid room!";
        return;
    }
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Create effect need at least Var1 set!";
        return;
    }
    // The target is optional: with an empty Var2 the effect is created with the item alone. Var3
    // counts as empty or not, so "0" selects 9999 just like any other text.
    HOMItem* target = Var(2).empty() ? nullptr : room->items.FindByName(Var(2));
    if (!room->AddItemEffect(Var(1), item, target, Var(3).empty() ? 1 : 9999))
        ELOG(MSG_WARNING) << "Create effect failed, " << Var(1) << " does not exist!!!";
}

// Needs a room but no item: without one the scene covers the whole screen.
void HOMActionStartCutscene::Execute() {
    finished = true;
    if (!room) {
        ELOG(MSG_WARNING) << "Start cutscene needs valid room!";
        return;
    }
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Start cutscene need at least Var1 set!";
        return;
    }
    // Without the cut-scene kind the factory would make a plain sprite of the name: nothing to play.
    HOMItemFactory& kinds = HOMItemFactory::Instance();
    if (!kinds.IsRegistered("cutscene"))
        return;
    std::string itemName;
    std::string kind;
    std::string extra;
    // CreateItem fills in the name, kind and extra text that Init needs below. The scene is held
    // by a unique_ptr until the room takes it.
    std::unique_ptr<HOMItem> scene = kinds.CreateItem(Var(1) + "[cutscene]", room, itemName, kind, extra);
    if (!scene)
        return;
    const screen::ScreenValues& screenValues = screen::values;
    int x = 0;
    int y = 0;
    int width = int(screenValues.width);
    int height = int(screenValues.height);
    int depth = -2;
    // With an item, and Var2 empty or starting with "0", the scene takes the item's rectangle;
    // Var2 "1" keeps the full screen. Positions and sizes turn from fractions into pixels: 0.25 on
    // a screen 1024 wide gives 256. The depth is one less than the item's, so 10 becomes 9.
    if (item && !FlagOf(Var(2))) {
        const math::Vec2 local = item->GetPos(false);
        x = int(local.x * screenValues.Width());
        y = int(local.y * screenValues.Height());
        width = int(item->size.x * screenValues.Width());
        height = int(item->size.y * screenValues.Height());
        depth = item->depth - 1;
    }
    scene->Init(itemName, Var(1), x, y, width, height, depth, extra);
    // release gives up the pointer as the room's list receives it; otherwise the scene would be
    // deleted at the end of this method while still listed. Sorting comes afterwards so that it
    // includes the new item.
    room->items.Add(scene.release());
    room->SortItems(false);
}

} // namespace hom
