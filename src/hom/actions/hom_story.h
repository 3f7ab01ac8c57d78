#pragma once
// The story player plays one story at a time in the "story" panel: storyboard pages of
// infos/cutscene.lua, or video pages, through a step player of the matching kind. The story overlay
// shows a story over the room, runs its follow-up actions when it is over and closes.
#include <memory>
#include <string>

#include "foundation/counter.h"
#include "foundation/named_set.h"
#include "hom/actions/hom_overlay.h"
#include "ui/ui_bindings.h"

namespace gameflow {
class Storyboard;
}
namespace cutscene {
class VideoStoryboard;
}
namespace hom {

class HOMStoryPlayer;

class HOMStoryStepPlayer {
public:
    explicit HOMStoryStepPlayer(HOMStoryPlayer* player) : player(player) {}
    virtual ~HOMStoryStepPlayer() = default;
    HOMStoryStepPlayer(const HOMStoryStepPlayer&) = delete;
    HOMStoryStepPlayer& operator=(const HOMStoryStepPlayer&) = delete;

    virtual void Start() = 0;
    virtual void Play(const std::string& name) = 0;
    virtual void Stop() = 0;
    virtual void Tick(float dt) = 0;
    virtual void Render(const math::Vec2& offset, float scale) = 0;
    virtual void DebugRender(const math::Vec2& /*offset*/, float /*scale*/) {}
    virtual void AfterWidgets() {}
    virtual void Skip() = 0;
    virtual void Previous() = 0;
    virtual void Next() = 0;
    virtual bool IsFinished() = 0;
    virtual bool IsBusy() { return false; }
    virtual bool ShowsUI() = 0;
    virtual bool AutoAdvances() = 0;
    bool ToggleDebug() { return debug = !debug; }
    virtual std::string GetText() { return std::string(); }
    virtual background::BGScene* GetInputTarget() { return nullptr; }
    virtual cutscene::Video* GetVideoTarget() { return nullptr; }

    HOMStoryPlayer* player = nullptr;
    bool debug = false;
};

// Storyboard pages of infos/cutscene.lua.
class HOMStoryboardStep : public HOMStoryStepPlayer {
public:
    using HOMStoryStepPlayer::HOMStoryStepPlayer;
    ~HOMStoryboardStep() override;

    void Start() override;
    void Play(const std::string& name) override;
    void Stop() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;
    void AfterWidgets() override;
    void Skip() override;
    void Previous() override;
    void Next() override;
    bool IsFinished() override;
    bool IsBusy() override;
    bool ShowsUI() override;
    bool AutoAdvances() override;
    std::string GetText() override;
    background::BGScene* GetInputTarget() override;

    std::unique_ptr<gameflow::Storyboard> storyboard;

private:
    bool Missing();
};

// Video pages of infos/video_storyboard.lua.
class HOMVideoStep : public HOMStoryStepPlayer {
public:
    using HOMStoryStepPlayer::HOMStoryStepPlayer;
    ~HOMVideoStep() override;

    void Start() override;
    void Play(const std::string& name) override;
    void Stop() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;
    void DebugRender(const math::Vec2& offset, float scale) override;
    void AfterWidgets() override;
    void Skip() override;
    void Previous() override;
    void Next() override;
    bool IsFinished() override;
    bool ShowsUI() override;
    bool AutoAdvances() override;
    std::string GetText() override;
    cutscene::Video* GetVideoTarget() override;

    std::unique_ptr<cutscene::VideoStoryboard> video;

private:
    bool Missing();
};

using HOMStoryStepCreator = HOMStoryStepPlayer* (*)(HOMStoryPlayer* player);

class HOMStoryStepFactory {
public:
    static HOMStoryStepFactory& Instance();
    HOMStoryStepFactory();
    void Register(const std::string& type, HOMStoryStepCreator creator);
    // The step of that type (a storyboard step for an unknown one), started.
    std::unique_ptr<HOMStoryStepPlayer> Create(const std::string& type, HOMStoryPlayer* player) const;

private:
    struct Entry {
        HOMStoryStepCreator creator = nullptr;
    };
    num::NamedSet<Entry> creators{true, true};
};

class HOMStoryPlayer {
public:
    struct Callback {
        void (*function)(void* user) = nullptr;
        void* user = nullptr;
    };
    struct TickCallback {
        void (*function)(float dt, void* user) = nullptr;
        void* user = nullptr;
    };

    static constexpr float kClickGuard = 0.5f;
    static constexpr int kKeyF7 = 118;
    static constexpr int kKeyF8 = 119;

    static HOMStoryPlayer& Instance();
    // Tests only: deletes the player; the next Instance() makes a fresh one.
    static void ResetForTests();

    HOMStoryPlayer() = default;
    ~HOMStoryPlayer();
    HOMStoryPlayer(const HOMStoryPlayer&) = delete;
    HOMStoryPlayer& operator=(const HOMStoryPlayer&) = delete;

    // spec is name or name[type]; ignored while a story plays.
    void Start(const std::string& spec);
    void End();
    void Tick(float dt);
    void Render(bool force);
    void OnKey(int key);
    // The framework's game state lets go of the step when it exits.
    void ReleaseStep();

    void OnSkipClicked();
    void OnLeftClicked();
    void OnRightClicked();
    void ShowNext();
    void UpdateWidgets();
    // The skip button's text id; the button is written only when it changes.
    void SetSkipLabel(const std::string& id);

    bool IsPlaying() const { return active && !done; }
    bool IsActive() const { return active; }
    bool IsDone() const { return done; }
    bool ClickGuardRunning() const { return clickGuard.remaining >= 0.0f; }
    void RestartClickGuard() { clickGuard = math::Counter(kClickGuard, kClickGuard); }
    HOMStoryStepPlayer* GetStep() const { return step.get(); }
    const std::string& GetStoryName() const { return storyName; }
    const std::string& GetStepType() const { return stepType; }

    ui::UIWidget* panel = nullptr;
    ui::UIWidget* mainFrame = nullptr;
    ui::UIWidget* textContainer = nullptr;
    ui::UIWidget* text = nullptr;
    ui::UIWidget* skipButton = nullptr;
    ui::UIWidget* leftButton = nullptr;
    ui::UIWidget* rightButton = nullptr;

    Callback onStart;
    Callback onEnd;
    TickCallback onTick;

private:
    void MakeStep(const std::string& type);
    void SetText();

    std::unique_ptr<HOMStoryStepPlayer> step;
    bool active = false;
    bool done = false;
    std::string storyName;
    std::string stepType;
    // What the skip button was last given; empty: the panel's own text.
    std::string skipLabel;
    // The buttons' handlers: the story panel outlives the player.
    ui::UIBindings bindings;
    math::Counter clickGuard{0.0f, 0.0f};
};

// A story shown over the room; the story action makes it and the overlay manager runs it.
class HOMStoryOverlay : public HOMOverlay {
public:
    explicit HOMStoryOverlay(HOMRoom* room);
    ~HOMStoryOverlay() override;

    bool IsEffectBusy() const override { return true; }
    bool ReplacesSameType() override { return true; }
    background::BGScene* GetInputTarget() override;
    cutscene::Video* GetVideoTarget() override;
    void Open(const std::string& animation, const std::string& effect) override;
    void Close(const std::string& animation) override;
    void Tick(float step) override;
    void RenderContent(const math::Vec2& offset, float scale) override;
    bool OnKey(int key) override;
    bool OnRelease(const math::Vec2& pos, bool rightButton) override;

    // animations: the open and close animation names separated by any of ",;|".
    void Setup(const std::string& spec, const std::string& actions, const std::string& animations);

    HOMRoom* room = nullptr;
    std::string spec;
    std::string afterActions;
    std::string openAnimation;
    std::string closeAnimation;
    bool started = false;

private:
    void RunAfterActions();
    bool played = false; // the player started this overlay's story
};

} // namespace hom
