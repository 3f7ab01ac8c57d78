#pragma once
// The base of full-screen overlays that the popup and overlay manager opens over the room: mini-games,
// dialogs, stories, the tutorial and the game's own screens. Overlay animations and overlay effects come
// with their own kinds; without them an overlay opens and closes at once.
#include <memory>
#include <string>

#include "foundation/vec2.h"

namespace background {
class BGScene;
}

namespace hom {

class HOMRoom;

// The animation that opens or closes an overlay; the overlay drops it once it has finished.
class HOMOverlayAnim {
public:
    virtual ~HOMOverlayAnim() = default;
    virtual void Tick(float step) = 0;
    virtual bool IsFinished() const = 0;
    // Passed on by the mini-game overlay as its room's render flag.
    bool flag = false;
};

// The backdrop effect of an overlay (shadow, blur); deleted once stopped and finished.
class HOMOverlayEffect {
public:
    virtual ~HOMOverlayEffect() = default;
    virtual void Start() {}
    virtual void Stop() {}
    virtual void Tick(float /*step*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*scale*/) {}
    virtual bool IsBusy() const { return false; }
    virtual bool IsFinished() const { return true; }
    virtual bool NeedsSceneBelow() const { return true; }
    virtual bool DrawsWhileAnimating() const { return false; }
};

class HOMOverlay {
public:
    // Type of the mini-game overlay.
    static constexpr int kTypeMinigame = 1;

    HOMOverlay(const std::string& name, HOMRoom* owner);
    virtual ~HOMOverlay();
    HOMOverlay(const HOMOverlay&) = delete;
    HOMOverlay& operator=(const HOMOverlay&) = delete;

    virtual bool ClosesAllOnOpen() { return false; }
    virtual bool ClosesSameTypeOnOpen() { return false; }
    virtual bool PausesGame() { return true; }
    virtual bool LetsOverlaysBelowRun() { return false; }
    virtual bool CanDelete() { return true; }
    virtual background::BGScene* GetInputTarget() { return nullptr; }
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
    virtual bool ShowsSceneBelow();

    bool IsEffectBusy() const;
    const std::string& GetName() const { return name; }
    int GetType() const { return type; }

    std::string name;
    int type = 0;
    HOMRoom* owner = nullptr;
    math::Vec2 position;
    float scale = 1.0f;
    std::unique_ptr<HOMOverlayAnim> animation;
    std::unique_ptr<HOMOverlayEffect> effect;
    bool open = false;
    bool animating = false;
    bool closeRequested = false;
    bool closed = false;
    bool active = true;

protected:
    // The opening or closing animation of that name; none until overlay animations exist.
    virtual std::unique_ptr<HOMOverlayAnim> CreateAnimation(const std::string& animationName);
    // The overlay effect of that name; none until overlay effects exist.
    virtual std::unique_ptr<HOMOverlayEffect> CreateEffect(const std::string& effectName);

private:
    bool closing = false;
    bool effectStopped = false;
};

// The overlay of a dialog scene, opened by actions and the tutorial.
class HOMDialogOverlay : public HOMOverlay {
public:
    HOMDialogOverlay(HOMRoom* owner, const std::string& dialogName);
    const std::string& GetDialogName() const { return dialogName; }

private:
    std::string dialogName;
};

} // namespace hom
