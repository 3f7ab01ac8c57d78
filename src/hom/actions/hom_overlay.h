#pragma once
// The base of full-screen overlays that the popup and overlay manager opens over the room: mini-games,
// dialogs, stories, the tutorial and the game's own screens. Overlays open and close with an animation
// made by name (HOMOverlayAnimFactory); without one they open and close at once.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/counter.h"
#include "foundation/named_set.h"
#include "foundation/vec2.h"

namespace background {
class BGScene;
}

namespace cutscene {
class Video;
}

namespace dialog {
class DialogPlayer;
}

namespace hom {

class HOMRoom;
class HOMOverlay;

// The animation that opens or closes an overlay; the overlay drops it once its time is below 0.
class HOMOverlayAnim {
public:
    HOMOverlayAnim(HOMOverlay* owner, float duration);
    virtual ~HOMOverlayAnim() = default;
    HOMOverlayAnim(const HOMOverlayAnim&) = delete;
    HOMOverlayAnim& operator=(const HOMOverlayAnim&) = delete;

    virtual void Start() {}
    virtual void Finish() {}
    // Advances the counter; Finish runs once, in the tick the time runs out.
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& /*offset*/, float /*scale*/) {}

    bool IsFinished() const { return counter.remaining < 0.0f; }
    // 1 - remaining / duration, clamped to 0..1.
    float Progress() const;

    HOMOverlay* overlay = nullptr;
    std::string args;
    math::Counter counter;
    // The overlay draws its own content (into the animation's render target) while this is set.
    bool capturing = false;

private:
    bool finished = false;
};

// The backdrop effect of an overlay (shadow, blur), made by HOMOverlayEffectFactory; the overlay
// deletes it once it is stopped and finished.
class HOMOverlayEffect {
public:
    explicit HOMOverlayEffect(HOMOverlay* owner) : overlay(owner) {}
    virtual ~HOMOverlayEffect() = default;
    HOMOverlayEffect(const HOMOverlayEffect&) = delete;
    HOMOverlayEffect& operator=(const HOMOverlayEffect&) = delete;

    virtual void Start() = 0;
    virtual void Stop() { finished = true; }
    virtual void Tick(float /*step*/) {}
    // False when nothing could be drawn.
    virtual bool Render(const math::Vec2& offset, float scale) = 0;
    virtual bool IsBusy() const { return false; }
    bool IsFinished() const { return finished; }
    virtual bool NeedsSceneBelow() const { return true; }
    virtual bool DrawsWhileAnimating() const { return false; }

    HOMOverlay* overlay = nullptr;
    // The text in brackets of the effect's name.
    std::string argument;
    bool finished = false;
};

class HOMOverlay {
public:
    static constexpr int kTypeNone = 0;
    static constexpr int kTypeMinigame = 1;
    static constexpr int kTypeDialog = 2;
    static constexpr int kTypeStory = 3;
    static constexpr int kTypeTutorial = 4;

    HOMOverlay(const std::string& name, HOMRoom* owner);
    virtual ~HOMOverlay();
    HOMOverlay(const HOMOverlay&) = delete;
    HOMOverlay& operator=(const HOMOverlay&) = delete;

    virtual bool IsEffectBusy() const;
    virtual bool ShowsSceneBelow();
    // Opening this overlay closes every other one.
    virtual bool ReplacesAll() { return false; }
    // Opening this overlay closes the others of its type.
    virtual bool ReplacesSameType() { return false; }
    // While any overlay answers true the game counts as blocked.
    virtual bool IsModal() { return true; }
    // Overlays behind this one keep running and a queued one may open beside it.
    virtual bool LetsOthersRun() { return false; }
    virtual bool CanDelete() { return true; }
    virtual background::BGScene* GetInputTarget() { return nullptr; }
    // The keyframed video the overlay plays, which a developer may edit in place.
    virtual cutscene::Video* GetVideoTarget() { return nullptr; }
    virtual void Open(const std::string& animation, const std::string& effect);
    virtual void Close(const std::string& animation);
    virtual void Tick(float step);
    virtual void RenderContent(const math::Vec2& /*offset*/, float /*scale*/) {}
    virtual void RenderEffect(const math::Vec2& offset, float scale);
    virtual void RenderOverUI(const math::Vec2& /*offset*/, float /*scale*/) {}
    virtual bool OnKey(int /*key*/) { return false; }
    virtual bool OnRelease(const math::Vec2& /*pos*/, bool /*rightButton*/) { return true; }
    virtual bool OnReleaseOverUI(const math::Vec2& /*pos*/, bool /*rightButton*/) { return true; }
    virtual bool OnMouseMove(const math::Vec2& /*from*/, const math::Vec2& /*to*/) { return true; }
    virtual bool OnHintRequest(int /*mode*/) { return true; }
    virtual bool OnGlintRequest() { return true; }
    virtual void DebugDump();

    // Replaces the running animation by a new one of that spec (none for an empty or unknown one).
    void SetAnim(const std::string& spec);
    // An animation exists and draws the overlay in its place (it is not capturing the content).
    bool AnimationDraws() const { return animation && !animation->capturing && !animation->IsFinished(); }

    const std::string& GetName() const { return name; }
    int GetType() const { return type; }

    std::string name;
    int type = kTypeNone;
    HOMRoom* owner = nullptr;
    math::Vec2 position;
    float scale = 1.0f;
    // What the overlay covers, in screen units; the drop shadow frames it.
    math::Vec2 size{1.0f, 1.0f};
    std::unique_ptr<HOMOverlayAnim> animation;
    std::unique_ptr<HOMOverlayEffect> effect;
    bool open = false;
    bool animating = false;
    bool closeRequested = false;
    bool closed = false;
    bool active = true;
    // The mouse's count of button downs when the overlay opened: a press held at its closing that began
    // later began in it. Unset until it opens.
    int64_t downsAtOpen = -1;
    // Not read by the framework; true for the dialog overlay once asked for a glint.
    bool flag = false;

protected:
    // The overlay effect of that spec from HOMOverlayEffectFactory; none for an unknown name.
    virtual std::unique_ptr<HOMOverlayEffect> CreateEffect(const std::string& effectName);

private:
    // Close ran: the overlay is closed when its animation ends, whatever kind it was.
    bool closing = false;
    bool effectStopped = false;
};

using HOMOverlayAnimCreator = HOMOverlayAnim* (*)(HOMOverlay* overlay);

// The overlay animations by name: the framework's 14 kinds, and those the game adds.
class HOMOverlayAnimFactory {
public:
    static HOMOverlayAnimFactory& Instance();

    HOMOverlayAnimFactory();
    // Ignored for an empty or already registered name.
    void Register(const std::string& name, HOMOverlayAnimCreator creator);
    // The kind of spec "name[args]" made for the overlay with its args; none for an unknown kind.
    std::unique_ptr<HOMOverlayAnim> Create(const std::string& spec, HOMOverlay* overlay) const;
    bool IsRegistered(const std::string& name) const;

private:
    struct Entry {
        HOMOverlayAnimCreator creator = nullptr;
    };
    num::NamedSet<Entry> kinds{true, true};
};

// The overlay of a dialog scene, opened by actions and the tutorial. It plays the scene with a dialog
// player, hands the answers' action texts to its room and closes once everybody has walked out.
class HOMDialogOverlay : public HOMOverlay {
public:
    // The one way a dialog scene starts (START_DIALOG, the tutorial's dialog step): a dialog overlay
    // made by the hooks object for the room, queued on top; null without hooks.
    static HOMDialogOverlay* Queue(HOMRoom* room, const std::string& scene, const std::string& afterActions);

    HOMDialogOverlay(HOMRoom* room, const std::string& afterActions);
    ~HOMDialogOverlay() override;
    // The scene to play; it also becomes the overlay's name, so the overlay search finds it.
    void SetScene(const std::string& scene);
    const std::string& GetScene() const { return scene; }
    dialog::DialogPlayer* GetPlayer() const { return player.get(); }

    void Open(const std::string& animation, const std::string& effect) override;
    void Close(const std::string& animation) override;
    void Tick(float step) override;
    void RenderContent(const math::Vec2& offset, float scale) override;
    void RenderOverUI(const math::Vec2& offset, float scale) override;

    std::string afterActions;

private:
    static void RunOptionActions(const std::string& actions, void* user);
    void RunAfterActions();

    std::unique_ptr<dialog::DialogPlayer> player;
    std::string scene;
};

} // namespace hom
