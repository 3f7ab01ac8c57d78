#pragma once
// The framework's overlay animations: zoom and fade of the overlay's picture, a fade of a snapshot of
// the whole screen, a crossfade from the screen to the overlay, and the mini-game zoom out of a point.
// Each captures the overlay's content into a render target every tick and draws that picture.
#include <string>

#include "foundation/named_set.h"
#include "hom/actions/hom_overlay.h"

class ImageCache;

namespace hom {

class HOMMinigameBase;

// Registers the 14 kinds into the factory.
void RegisterOverlayAnimKinds(HOMOverlayAnimFactory& factory);

// zoomfadein/out, fadein/out, zoomin/out.
class HOMOverlayZoomFade : public HOMOverlayAnim {
public:
    HOMOverlayZoomFade(HOMOverlay* overlay, float from, float to, bool zoom, bool fade, bool closing);
    ~HOMOverlayZoomFade() override;

    void Start() override;
    void Finish() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;

    float GetAlpha() const;
    float GetZoom() const;

    ImageCache* target = nullptr;
    float from;
    float to;
    bool noZoom;
    bool noFade;
    bool closing;
};

// statefadein/out: a snapshot of the game state and the UI, fading.
class HOMOverlayStateFade : public HOMOverlayAnim {
public:
    HOMOverlayStateFade(HOMOverlay* overlay, float from, float to);
    ~HOMOverlayStateFade() override;

    void Start() override;
    void Finish() override;
    void Render(const math::Vec2& offset, float scale) override;

    float GetAlpha() const { return from + (to - from) * Progress(); }

    ImageCache* target = nullptr;
    float from;
    float to;
};

// crossfadein/out and their fast forms.
class HOMOverlayCrossfade : public HOMOverlayAnim {
public:
    HOMOverlayCrossfade(HOMOverlay* overlay, bool opening, float duration);
    ~HOMOverlayCrossfade() override;

    void Start() override;
    void Finish() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;

    bool opening;
    ImageCache* content = nullptr;
    ImageCache* scene = nullptr;
};

// gamestart/gameend: the mini-game's play area zooms out of (or into) a point, with the properties of
// its argument text (key[value] pieces separated by "|").
class HOMMinigameOverlayAnim : public HOMOverlayAnim {
public:
    using PropertyHandler = void (*)(HOMMinigameOverlayAnim& anim, const std::string& value);

    HOMMinigameOverlayAnim(HOMOverlay* overlay, bool opening);
    ~HOMMinigameOverlayAnim() override;

    // The nine keys; registering again changes nothing.
    static void RegisterProperties();
    // Ignored for an empty or already registered key.
    static void RegisterProperty(const std::string& key, PropertyHandler handler);

    void Start() override;
    void Finish() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;

    math::Vec2 GetPosition() const;
    float GetZoom() const;
    float GetAlpha() const;
    // Degrees, 0 without turns.
    float GetAngle() const;

    // The point the zoom starts from when opening, or ends at when closing.
    void SetOuterPoint(const math::Vec2& point);
    const math::Vec2& GetOuterPoint() const { return opening ? startPos : endPos; }

    HOMMinigameBase* game = nullptr;
    ImageCache* target = nullptr;
    float from;
    float to;
    math::Vec2 captureOffset;
    math::Vec2 size;
    math::Vec2 startPos{0.5f, 0.5f};
    math::Vec2 endPos{0.5f, 0.5f};
    math::Vec2 uvMax{1.0f, 1.0f};
    int turns = 0;
    bool opening;
    bool zoom = true;
    bool fade = true;
    bool closing;

private:
    void ApplyProperties();
};

} // namespace hom
