#pragma once
// A keyframed cut-scene played inside a room by its holder (the cut-scene room item). Until the cut-scene
// player exists a cut-scene loads nothing, says so once, and neither ticks nor draws anything.
#include <string>

#include "foundation/vec2.h"

namespace cutscene {

class Cutscene {
public:
    // Called for a frame's custom action: the action list, its target ("" for the holder itself), a value
    // the holder may ignore, and the holder's user value.
    using ActionFunction = void (*)(const std::string& actions, const std::string& target, void* extra,
                                    void* user);
    struct ActionCallback {
        ActionFunction function = nullptr;
        void* user = nullptr;
    };

    Cutscene() = default;
    virtual ~Cutscene() = default;
    Cutscene(const Cutscene&) = delete;
    Cutscene& operator=(const Cutscene&) = delete;

    // Reads the cut-scene file; false when nothing could be read.
    virtual bool Load(const std::string& path);
    virtual void Tick(float /*dt*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}

    ActionCallback actionCallback;
};

} // namespace cutscene
