#pragma once
// The kinds of effects by name: particles (part, part_trigger, part_point), the hint ring, sprite
// sequences, videos, particles along an item's outline (edge_trigger, edge_part) and floating text.
#include <memory>
#include <string>

#include "hom/actions/hom_edge_shape.h"
#include "hom/actions/hom_effects.h"
#include "ui/ui_sprite.h"

namespace part2d {
class ParticleSystem;
}
namespace cutscene {
class Video;
}
namespace vfx {
class SimpleTextSFX;
}

namespace hom {

// Registers the nine kind names; a name already present keeps its creator.
void RegisterEffectKinds(HOMEffectFactory& factory);

class HOMEffectPart : public HOMEffect {
public:
    HOMEffectPart(const EffectInfo* record, bool trigger, bool point);
    ~HOMEffectPart() override;

    void Start() override;
    void End() override;
    void EndNow() override;
    bool IsUntimed() const override;
    bool PlaysActiveLoop() const override { return !trigger; }
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;

    part2d::ParticleSystem* GetSystem() const { return system; }
    float GetLongestLifespan() const { return longestLifespan; }
    bool IsEnding() const { return ending; }

protected:
    part2d::ParticleSystem* system = nullptr;
    float longestLifespan = 0.0f;
    bool trigger = false;
    bool point = false;
    bool ending = false;
};

// Six emitters circle the centre of the rectangle while the ring closes in on it.
class HOMEffectHint : public HOMEffectPart {
public:
    explicit HOMEffectHint(const EffectInfo* record) : HOMEffectPart(record, false, true) {}

    void Start() override;
    void Tick(float dt) override;

    float radius = 1.0f;
    float targetRadius = 0.09f;
    float angle = 0.0f;  // radians
    float wobble = 0.0f; // radians
    bool fast = true;
};

class HOMEffectSprite : public HOMEffect {
public:
    explicit HOMEffectSprite(const EffectInfo* record) : HOMEffect(record) {}

    void Start() override;
    bool IsUntimed() const override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;

    const ui::UISprite& GetSprite() const { return sprite; }
    // -1 while File shows, else the index of the Items image shown.
    int GetSequenceIndex() const { return sequenceIndex; }

private:
    void Show(const std::string& name);

    ui::UISprite sprite;
    int sequenceIndex = -1;
};

class HOMEffectVideo : public HOMEffect {
public:
    explicit HOMEffectVideo(const EffectInfo* record) : HOMEffect(record) {}
    ~HOMEffectVideo() override;

    void Start() override;
    void ResetTimer() override;
    void End() override { finished = true; }
    bool IsUntimed() const override { return true; }
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;

    cutscene::Video* GetVideo() const { return video; }

private:
    cutscene::Video* video = nullptr;
};

class HOMEffectEdge : public HOMEffect {
public:
    struct Args {
        float granularity = 4.0f;
        float offset = 0.0f;
        bool interpolate = true;
        int type = HOMEdgeShape::kLine;
    };
    // "key[value]" items split at ",", ";" and "|"; unknown keys and empty parts are skipped.
    static Args ParseArgs(const std::string& text);

    HOMEffectEdge(const EffectInfo* record, bool trigger);
    ~HOMEffectEdge() override;

    void Start() override;
    void End() override;
    bool IsUntimed() const override { return trigger; }
    bool PlaysActiveLoop() const override { return !trigger; }
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;

    const HOMEdgeShape& GetShape() const { return shape; }
    part2d::ParticleSystem* GetSystem() const { return system; }

private:
    part2d::ParticleSystem* system = nullptr;
    HOMEdgeShape shape;
    float longestLifespan = 0.0f;
    bool trigger = false;
    bool ending = false;
};

class HOMEffectText : public HOMEffect {
public:
    explicit HOMEffectText(const EffectInfo* record);
    ~HOMEffectText() override;

    void Start() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;

    vfx::SimpleTextSFX* GetText() const { return text.get(); }

    uint32_t color = 0xFFFFFFFFu;
    bool rising = true;

private:
    std::unique_ptr<vfx::SimpleTextSFX> text;
};

} // namespace hom
