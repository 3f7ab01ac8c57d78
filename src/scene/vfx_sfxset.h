#pragma once
// The base of small effect sets that are ticked and drawn as a whole (floating texts, lightning).
#include <cstdint>

#include "foundation/vec2.h"

namespace vfx {

class SFXSet {
public:
    explicit SFXSet(uint32_t tag_) : tag(tag_) {}
    virtual ~SFXSet() = default;
    SFXSet(const SFXSet&) = delete;
    SFXSet& operator=(const SFXSet&) = delete;

    virtual void Render(const math::Vec2& offset, float scale) = 0;
    virtual void Tick(float dt) = 0;
    virtual void Reserved() {}

    uint32_t tag;
};

} // namespace vfx
