#pragma once
// Lightning strikes: two bolts between two points, the second half a flash later. A bolt's shape comes
// from recursive midpoint displacement with random branches; each flash fades over the bolt duration
// and is rebuilt with a new shape a set number of times, telling the owner through a callback.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "foundation/color.h"
#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "scene/vfx_sfxset.h"
#include "ui/ui_sprite.h"

namespace vfx {

class Lightning : public SFXSet {
public:
    using FlashCallback = void (*)(const math::Vec2& from, const math::Vec2& to, int repeatsDone,
                                   void* context);

    struct Branch {
        math::Vec2 from;
        math::Vec2 to;
        float jitter = 0.0f;
        float alpha = 0.0f;
        int depth = 0;
    };
    struct Segment {
        math::Vec2 from;
        math::Vec2 to;
        math::Vec2 normal;
        float alpha = 0.0f;
        float jitter = 0.0f;
    };
    struct Bolt {
        std::deque<Branch> branchQueue;
        std::vector<Segment> segments;
        math::Counter wait;
        math::Counter fade;
        int repeats = 0;
        int repeatsDone = 0;
        bool main = true;
        math::Vec2 from;
        math::Vec2 to;
        FlashCallback callback = nullptr;
        void* context = nullptr;
    };

    explicit Lightning(uint32_t tag);
    ~Lightning() override;

    void Render(const math::Vec2& offset, float scale) override;
    void Tick(float dt) override;

    // The second bolt, or none for a strike of no length.
    Bolt* AddStrike(const math::Vec2& from, const math::Vec2& to, FlashCallback callback, void* context);
    Bolt* CreateBolt(const math::Vec2& from, const math::Vec2& to);
    static int DepthForLength(float length);
    void Subdivide(Bolt& bolt, const math::Vec2& from, const math::Vec2& to, float jitter, int depth,
                   float alpha);

    const std::vector<std::unique_ptr<Bolt>>& Bolts() const { return bolts; }

    std::vector<std::unique_ptr<Bolt>> bolts;
    ui::UISprite sprite;
    float jitter = 0.14f;
    float jitterReduction = 0.3f;
    int recursions = 5;
    int branchProbability = 30;
    float branchDeviation = 0.2f;
    float branchAlpha = 0.3f;
    float branchLength = 0.55f;
    float duration = 0.1f;
    int repeatCount = 3;
    float rayWidth = 1.0f;
    math::Color color{1.0f, 1.0f, 1.0f, 1.0f};

private:
    // Builds the bolt's shape from its ends: the main line, then every queued branch.
    void Shape(Bolt& bolt);
};

} // namespace vfx
