#pragma once
// One playing skeletal animation: a part per bone, each a sprite drawn as a quad along its bone, keyed
// 30 times a second with positions blended between keys and directions blended as vectors.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "scene/biped_animation.h"
#include "ui/ui_sprite.h"

namespace bones {

class Biped;

struct BipedPart {
    uint32_t id = 0;
    std::string name;
    ui::UISprite sprite;
    float sortLeft = 0.0f;
    float sortRight = 0.0f;
    const BipedBone* bone = nullptr;
};

class Biped {
public:
    static constexpr float kFrameRate = 30.0f;

    struct LoopCallback {
        using Function = void (*)(Biped* biped, const BipedAnimation* animation, void* context);
        void* context = nullptr;
        Function function = nullptr;
    };

    Biped();
    ~Biped();
    Biped(const Biped&) = delete;
    Biped& operator=(const Biped&) = delete;

    void Clear();
    bool SetAnimation(const std::string& name, bool force);
    bool LoadImages();
    bool Tick(float dt);
    bool Render(const math::Vec2& camera);
    void SetFlipped(bool on);
    bool IsFlipped() const { return flipped; }
    void SetPixelHitTest(bool on, bool force);
    bool GetBounds(math::Vec2& min, math::Vec2& max) const;
    bool GetAnimationBounds(math::Vec2& min, math::Vec2& max) const;
    int GetFrameCount() const;
    float GetDuration() const;
    BipedPart* HitTest(const math::Vec2& point, float tolerance);
    BipedPart* HitTestBones(const math::Vec2& point) const;

    // A part's bone sampled at the biped's time: position (scaled, in bone space) and direction, with
    // the flip applied. False for a part that has no bone or whose bone has no keys.
    bool PartTransform(const BipedPart& part, math::Vec2& position, math::Vec2& direction) const;

    const BipedAnimation* GetAnimation() const { return animation; }
    const std::string& GetAnimationName() const { return animationName; }
    const std::vector<std::unique_ptr<BipedPart>>& GetParts() const { return parts; }
    float GetTime() const { return time; }
    void RestartTime() { time = 0.0f; }
    // Frames.
    void SetTime(float frames) { time = frames; }
    int GetFrameIndex() const;

    // Owners set these directly.
    math::Vec2 position{0.5f, 0.9f};
    float scale = 1.0f;
    bool looping = true;
    uint32_t color = 0xFFFFFFFFu;
    bool additive = false;
    bool trackBounds = false;
    math::Vec2 boundsMin;
    math::Vec2 boundsMax;
    LoopCallback loopCallback;

private:
    void RebuildParts();
    void SortParts();
    void RenderPart(BipedPart& part, const math::Vec2& camera);

    std::vector<std::unique_ptr<BipedPart>> parts;
    const BipedAnimation* animation = nullptr;
    std::string animationName;
    float time = 0.0f; // frames
    bool partsDirty = false;
    bool flipped = false;
    bool pixelHitTest = false;
};

} // namespace bones
