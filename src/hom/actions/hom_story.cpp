/*
 * Plays one story at a time, as storyboard or video pages, and shows it over a room. The overlay's
 * Open passes its spec to the shared player, which has the factory build and start a step and then
 * plays the named story on it. Once the opening animation is over, the overlay's Tick drives the
 * player and the player its step; when the story is done, the overlay runs its follow-up actions
 * and requests its own closing. Ending a story hides the panel but keeps the step, so that the
 * last page can still be drawn during the closing animation.
 */
#include "hom/actions/hom_story.h"

#include "app/game_application.h"
#include "audio/audio_manager.h"
#include "cutscene/video_storyboard.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "gameflow/storyboard.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_sys_opt.h"
#include "scene/bg_scene.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

constexpr const char* kAssert = "--- PROGRAMMER ASSERT!!! ---";
constexpr const char* kStoryFile = "infos/cutscene.lua";
constexpr const char* kPanelName = "story";
constexpr const char* kSkipLabel = "STORY_SKIP_TXT";
constexpr const char* kContinueLabel = "STORY_CONTINUE_TXT";

void SetVisible(ui::UIWidget* widget, bool on) {
    if (widget)
        widget->SetVisible(on);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Storyboard step

HOMStoryboardStep::~HOMStoryboardStep() = default;

// True, with a logged assert, when Start has not yet made the storyboard; the calling method then
// does nothing. The query methods below test the pointer themselves and fall back to defaults
// without logging.
bool HOMStoryboardStep::Missing() {
    if (storyboard)
        return false;
    ELOG(MSG_FATAL) << kAssert;
    return true;
}

void HOMStoryboardStep::Start() {
    storyboard = std::make_unique<gameflow::Storyboard>();
    storyboard->naturalSizeImages = true;
    storyboard->Start();
    storyboard->Load(kStoryFile);
}

void HOMStoryboardStep::Play(const std::string& name) {
    if (!Missing())
        storyboard->GoToPage(name);
}

void HOMStoryboardStep::Stop() {
    if (!Missing())
        storyboard->End();
}

void HOMStoryboardStep::Tick(float dt) {
    if (!Missing())
        storyboard->Update(dt);
}

void HOMStoryboardStep::Render(const math::Vec2&, float) {
    if (!Missing())
        storyboard->Render();
}

// Puts the plain skip text back, which matters when an earlier video story left the button on its
// continue text: both kinds of step share one panel.
void HOMStoryboardStep::AfterWidgets() {
    if (player)
        player->SetSkipLabel(kSkipLabel);
}

void HOMStoryboardStep::Skip() {
    if (!Missing())
        storyboard->End();
}

void HOMStoryboardStep::Previous() {
    if (!Missing())
        storyboard->PrevPage();
}

void HOMStoryboardStep::Next() {
    if (!Missing())
        storyboard->NextPage();
}

bool HOMStoryboardStep::IsFinished() {
    return storyboard && storyboard->IsEnded();
}

// An ended storyboard can still have a page waiting. The player's Tick does not call the story
// done until this is false.
bool HOMStoryboardStep::IsBusy() {
    return storyboard && storyboard->GetPendingPage() != nullptr;
}

bool HOMStoryboardStep::ShowsUI() {
    const gameflow::Storyboard::Page* page = storyboard ? storyboard->GetCurrentPage() : nullptr;
    return page ? page->showUI : true;
}

bool HOMStoryboardStep::AutoAdvances() {
    const gameflow::Storyboard::Page* page = storyboard ? storyboard->GetCurrentPage() : nullptr;
    return page && page->autoAdvance != 0;
}

std::string HOMStoryboardStep::GetText() {
    const gameflow::Storyboard::Page* page = storyboard ? storyboard->GetCurrentPage() : nullptr;
    return page ? page->text : std::string();
}

background::BGScene* HOMStoryboardStep::GetInputTarget() {
    return storyboard ? &storyboard->GetScene() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Video step

HOMVideoStep::~HOMVideoStep() {
    // A step can be dropped without Stop, as when the overlay releases it or a new story starts,
    // so the panel is hidden here too.
    if (video)
        video->ShowPanel(false);
}

bool HOMVideoStep::Missing() {
    if (video)
        return false;
    ELOG(MSG_FATAL) << kAssert;
    return true;
}

void HOMVideoStep::Start() {
    video = std::make_unique<cutscene::VideoStoryboard>();
}

void HOMVideoStep::Play(const std::string& name) {
    if (Missing())
        return;
    video->Start(name);
    video->ShowPanel(true);
}

void HOMVideoStep::Stop() {
    if (Missing())
        return;
    video->Skip();
    video->ShowPanel(false);
}

void HOMVideoStep::Tick(float dt) {
    if (Missing())
        return;
    // A page that does not go on by itself waits at its last frame for the player.
    video->SetHoldAtEnd(!AutoAdvances());
    video->Tick(dt);
}

void HOMVideoStep::Render(const math::Vec2& offset, float scale) {
    if (Missing())
        return;
    video->Render(offset, scale);
    if (debug)
        DebugRender(offset, scale);
}

void HOMVideoStep::DebugRender(const math::Vec2& offset, float scale) {
    if (!Missing())
        video->RenderDebug(offset, scale);
}

void HOMVideoStep::AfterWidgets() {
    // On a page without the story UI the arrow buttons keep what UpdateWidgets has just given
    // them; only the label is reset.
    if (!video || !ShowsUI()) {
        if (player)
            player->SetSkipLabel(kSkipLabel);
        return;
    }
    // The story player's buttons: back on every page but the first, forward on every page (on the last
    // it ends the story, as the skip button, which then reads as going on, does).
    const int index = video->GetPageIndex();
    const int count = video->GetPageCount();
    if (!player)
        return;
    // With 3 pages, index 0 shows only the right arrow, while 1 and 2 show both, and at 2 the skip
    // button gets the continue text. At index 3 the story is over, so both arrows go and the skip
    // text returns.
    SetVisible(player->leftButton, index > 0 && index < count);
    SetVisible(player->rightButton, index < count);
    player->SetSkipLabel(index == count - 1 ? kContinueLabel : kSkipLabel);
}

void HOMVideoStep::Skip() {
    if (!Missing())
        video->Skip();
}

void HOMVideoStep::Previous() {
    if (!Missing())
        video->PrevPage();
}

void HOMVideoStep::Next() {
    if (!Missing())
        video->NextPage();
}

cutscene::Video* HOMVideoStep::GetVideoTarget() {
    return video ? video->GetVideo() : nullptr;
}

// Finished means an index past the last page: with 3 pages, 2 is still playing and 3 is over. With
// no pages, index 0 already counts as finished.
bool HOMVideoStep::IsFinished() {
    return video && video->GetPageIndex() >= video->GetPageCount();
}

bool HOMVideoStep::ShowsUI() {
    const cutscene::VideoStoryboardPage* page = video ? video->GetCurrentPage() : nullptr;
    return page ? page->ShowUI : true;
}

bool HOMVideoStep::AutoAdvances() {
    const cutscene::VideoStoryboardPage* page = video ? video->GetCurrentPage() : nullptr;
    return page && page->AutoAdvance;
}

std::string HOMVideoStep::GetText() {
    const cutscene::VideoStoryboardPage* page = video ? video->GetCurrentPage() : nullptr;
    return page ? page->Text : std::string();
}

// ---------------------------------------------------------------------------------------------
// Step factory

HOMStoryStepFactory& HOMStoryStepFactory::Instance() {
    static HOMStoryStepFactory factory;
    return factory;
}

HOMStoryStepFactory::HOMStoryStepFactory() {
    Register("storyboard", [](HOMStoryPlayer* p) -> HOMStoryStepPlayer* { return new HOMStoryboardStep(p); });
    Register("video", [](HOMStoryPlayer* p) -> HOMStoryStepPlayer* { return new HOMVideoStep(p); });
}

void HOMStoryStepFactory::Register(const std::string& type, HOMStoryStepCreator creator) {
    // The first creator registered for a name stays; an empty name, a null creator or a repeated
    // name is ignored.
    if (type.empty() || !creator || creators.Find(type))
        return;
    auto entry = std::make_unique<Entry>(Entry{creator});
    creators.Add(type, entry);
}

std::unique_ptr<HOMStoryStepPlayer> HOMStoryStepFactory::Create(const std::string& type,
                                                                HOMStoryPlayer* player) const {
    const Entry* entry = type.empty() ? nullptr : creators.Find(type);
    // An empty or unregistered type falls back to a storyboard step. Only a registered creator can
    // yield null here, and then the caller gets null. The step is started before it is returned,
    // so the caller can go straight to Play.
    std::unique_ptr<HOMStoryStepPlayer> step(entry ? entry->creator(player) : new HOMStoryboardStep(player));
    if (step)
        step->Start();
    return step;
}

// ---------------------------------------------------------------------------------------------
// Story player

HOMStoryPlayer::~HOMStoryPlayer() = default;

void HOMStoryPlayer::MakeStep(const std::string& type) {
    step.reset();
    step = HOMStoryStepFactory::Instance().Create(type, this);
    if (!step) {
        ELOG(MSG_FATAL) << kAssert;
        return;
    }
    ui::UIManager& manager = ui::UIManager::Instance();
    ui::UIWidget* oldPanel = panel;
    panel = manager.FindPanel(kPanelName);
    if (!panel)
        panel = manager.LoadPanel(std::string("ui/") + kPanelName + ".ui");
    // The button of a different panel has its own text, so what was written to the old one no
    // longer counts. With the same panel the label is kept, since the button still carries it.
    if (panel != oldPanel)
        skipLabel.clear();
    // Cleared before the lookup, so that a missing panel leaves null pointers, which the player
    // tests for, and not widgets of an old panel.
    mainFrame = textContainer = text = skipButton = leftButton = rightButton = nullptr;
    if (!panel)
        return;
    mainFrame = panel->FindChild("story_main_frame");
    textContainer = panel->FindChild("story_text_container");
    text = panel->FindChild("story_text2");
    skipButton = panel->FindChild("btn_skip");
    leftButton = panel->FindChild("btn_left");
    rightButton = panel->FindChild("btn_right");
    bindings.Bind(skipButton, ui::kEventLmbRelease, this, [](void* self, int, ui::UIWidget*) {
        static_cast<HOMStoryPlayer*>(self)->OnSkipClicked();
    });
    bindings.Bind(leftButton, ui::kEventLmbRelease, this, [](void* self, int, ui::UIWidget*) {
        static_cast<HOMStoryPlayer*>(self)->OnLeftClicked();
    });
    bindings.Bind(rightButton, ui::kEventLmbRelease, this, [](void* self, int, ui::UIWidget*) {
        static_cast<HOMStoryPlayer*>(self)->OnRightClicked();
    });
}

// An empty skipLabel stands for the panel's own text, which is taken to be the plain skip text. So
// a first request for STORY_SKIP_TXT writes nothing, a change to STORY_CONTINUE_TXT is written
// once, and its repeats on later frames are dropped.
void HOMStoryPlayer::SetSkipLabel(const std::string& id) {
    if (!skipButton || id == (skipLabel.empty() ? kSkipLabel : skipLabel))
        return;
    skipButton->SetText(id);
    skipLabel = id;
}

void HOMStoryPlayer::SetText() {
    if (text && step)
        text->SetText(step->GetText());
}

void HOMStoryPlayer::Start(const std::string& spec) {
    if (active)
        return;
    step.reset();
    // The spec intro[video] gives the name intro and the type video. An empty type makes the
    // factory fall back to a storyboard step.
    util::SplitEnclosed(spec, storyName, stepType, '[', ']');
    MakeStep(stepType);
    if (step)
        step->Play(storyName);
    SetText();
    active = true;
    // A previous End leaves done set; unless it is cleared here, Tick would return at once and the
    // overlay would close.
    done = false;
    RestartClickGuard();
    if (onStart.function)
        onStart.function(onStart.user);
    audio::AudioManager::Instance().MuteLoops(true);
    UpdateWidgets();
}

// Runs on each drawn frame as well as at Start, so the widgets follow the page the step is at.
// AfterWidgets comes last because the step may override what is set here.
void HOMStoryPlayer::UpdateWidgets() {
    SetText();
    if (mainFrame && step) {
        if (step->ShowsUI()) {
            SetVisible(mainFrame, true);
            SetVisible(text, false);
            SetVisible(textContainer, true);
        } else {
            SetVisible(mainFrame, false);
            SetVisible(text, true);
            SetVisible(textContainer, false);
            // Without the frame a click anywhere turns the page, through the overlay's OnRelease;
            // the arrow is offered only where the page does not go on by itself.
            SetVisible(rightButton, !step->AutoAdvances());
        }
    }
    if (step)
        step->AfterWidgets();
}

void HOMStoryPlayer::Tick(float dt) {
    if (!active || done)
        return;
    clickGuard.Advance(dt);
    if (!step)
        return;
    step->Tick(dt);
    // A finished step that is still busy is neither done nor passed on to onTick; it is simply
    // ticked again next time.
    if (step->IsFinished() && !step->IsBusy()) {
        done = true;
        return;
    }
    if (!step->IsFinished() && onTick.function)
        onTick.function(dt, onTick.user);
}

void HOMStoryPlayer::End() {
    if (!active)
        return;
    if (onEnd.function)
        onEnd.function(onEnd.user);
    if (step && !step->IsFinished())
        step->Stop();
    SetVisible(panel, false);
    active = false;
    // Setting done here lets the overlay notice an end forced by a key. The player's Tick returns
    // early once active is false, but IsDone is already true, so the overlay still runs its
    // follow-up actions and closes.
    done = true;
    audio::AudioManager::Instance().MuteLoops(false);
}

// With force, a story that has already ended is drawn too, as long as its step has not been
// released.
void HOMStoryPlayer::Render(bool force) {
    if ((!active && !force) || !step)
        return;
    UpdateWidgets();
    step->Render({0.0f, 0.0f}, 1.0f);
}

void HOMStoryPlayer::ReleaseStep() {
    step.reset();
}

void HOMStoryPlayer::OnSkipClicked() {
    if (IsPlaying() && step)
        step->Skip();
}

void HOMStoryPlayer::OnLeftClicked() {
    if (IsPlaying() && step)
        step->Previous();
}

// Only going forward is guarded: a click that comes while the 0.5 of the guard is still running is
// dropped, so a quick double click turns one page. Going back and skipping act at once.
void HOMStoryPlayer::OnRightClicked() {
    if (!IsPlaying() || ClickGuardRunning())
        return;
    ShowNext();
    RestartClickGuard();
}

void HOMStoryPlayer::ShowNext() {
    if (!step)
        return;
    step->Next();
    SetText();
}

void HOMStoryPlayer::OnKey(int key) {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    if (key == kKeyF8 && hooks && hooks->IsCheatEnabled()) {
        MakeStep(stepType);
        return;
    }
    GameApp* app = GameApp::Instance();
    if (key == kKeyF7 && app && app->IsCheatMode()) {
        if (step)
            step->ToggleDebug();
        return;
    }
    // Reached by any key not taken above, including F7 and F8 when their cheat switch is off.
    if (IsPlaying())
        End();
}

// ---------------------------------------------------------------------------------------------
// Story overlay

namespace {
// Moves the overlay from a released room to the room that one was linked from, so that room and
// owner do not go on pointing at the released one. A null linkedFrom leaves room null, which the
// overlay's methods test for.
void FollowReleasedRoom(HOMRoom* released, int64_t, intptr_t value) {
    auto* overlay = reinterpret_cast<HOMStoryOverlay*>(value);
    if (!overlay)
        return;
    if (overlay->room == released)
        overlay->room = released->linkedFrom;
    if (overlay->owner == released)
        overlay->owner = released->linkedFrom;
}

int64_t ListenerKey(const HOMStoryOverlay* overlay) {
    return int64_t(reinterpret_cast<intptr_t>(overlay));
}
} // namespace

HOMStoryOverlay::HOMStoryOverlay(HOMRoom* storyRoom) : HOMOverlay("story", storyRoom), room(storyRoom) {
    type = kTypeStory;
    // The pool is given a raw pointer to this overlay, so the destructor has to erase the listener
    // under the same key.
    HOMRoomPool::Instance().AddListener(ListenerKey(this), &FollowReleasedRoom,
                                        reinterpret_cast<intptr_t>(this));
}

HOMStoryOverlay::~HOMStoryOverlay() {
    const RoomInfo* record = room ? room->info : nullptr;
    if (record && !record->Music.empty())
        audio::AudioManager::Instance().PlayMusic(record->Music, true);
    if (HOMRoomPool* pool = HOMRoomPool::Existing())
        pool->Erase(ListenerKey(this));
    // The ended story's last page stays drawable through the closing animation; with the overlay gone
    // nothing draws it, and its pictures go with it.
    if (played && !HOMStoryPlayer::Instance().IsActive())
        HOMStoryPlayer::Instance().ReleaseStep();
}

void HOMStoryOverlay::Setup(const std::string& storySpec, const std::string& actions,
                            const std::string& animations) {
    started = false;
    spec = storySpec;
    afterActions = actions;
    // An empty list leaves both names as they are, and a single name sets only the opening. The
    // text rise,sink opens with rise and closes with sink.
    if (!animations.empty()) {
        const std::vector<std::string> names = util::Split(animations, ",;|", true);
        if (!names.empty())
            openAnimation = names[0];
        if (names.size() > 1)
            closeAnimation = names[1];
    }
    if (room)
        room->StopAmbient(true);
}

// The animation argument is ignored in favour of the name from Setup. The story starts before the
// base class opens, so there is already a page to draw while the opening animation runs.
void HOMStoryOverlay::Open(const std::string&, const std::string& effectName) {
    HOMStoryPlayer::Instance().Start(spec);
    played = true;
    HOMCursorManager::Instance().RequestCursor(HOMCursorManager::kNormal, false, false);
    started = true;
    HOMOverlay::Open(openAnimation, effectName);
}

void HOMStoryOverlay::Close(const std::string&) {
    HOMOverlay::Close(closeAnimation);
    HOMStoryPlayer::Instance().End();
    started = false;
    if (room)
        room->StartAmbient(true);
}

void HOMStoryOverlay::Tick(float step) {
    HOMOverlay::Tick(step);
    // The story stands still until the opening animation is over, and closeRequested keeps the end
    // below from being handled twice.
    if (!started || !open || animating || closeRequested || closed)
        return;
    HOMStoryPlayer& player = HOMStoryPlayer::Instance();
    player.Tick(step);
    if (player.IsDone()) {
        RunAfterActions();
        closeRequested = true;
    }
}

void HOMStoryOverlay::RunAfterActions() {
    if (afterActions.empty() || !room)
        return;
    // The list is emptied before it runs, so actions that lead back here find nothing to repeat.
    std::string list;
    list.swap(afterActions);
    room->RunActions(list, false, std::string());
}

void HOMStoryOverlay::RenderContent(const math::Vec2& offset, float renderScale) {
    if (AnimationDraws()) {
        animation->Render(offset, renderScale);
        return;
    }
    HOMStoryPlayer::Instance().Render(animation != nullptr);
}

bool HOMStoryOverlay::OnKey(int key) {
    HOMStoryPlayer& player = HOMStoryPlayer::Instance();
    if (!player.IsActive())
        return false;
    player.OnKey(key);
    return true;
}

bool HOMStoryOverlay::OnRelease(const math::Vec2&, bool) {
    HOMStoryPlayer& player = HOMStoryPlayer::Instance();
    // Only pages without the story frame turn on a click anywhere; with the frame shown, the right
    // arrow does it. Both ways share the click guard, so one click cannot turn two pages.
    if (player.mainFrame && !player.mainFrame->visible && !player.ClickGuardRunning()) {
        player.ShowNext();
        player.RestartClickGuard();
    }
    return true;
}

background::BGScene* HOMStoryOverlay::GetInputTarget() {
    HOMStoryPlayer& player = HOMStoryPlayer::Instance();
    return player.IsPlaying() && player.GetStep() ? player.GetStep()->GetInputTarget() : nullptr;
}

cutscene::Video* HOMStoryOverlay::GetVideoTarget() {
    HOMStoryPlayer& player = HOMStoryPlayer::Instance();
    return player.IsPlaying() && player.GetStep() ? player.GetStep()->GetVideoTarget() : nullptr;
}

} // namespace hom
