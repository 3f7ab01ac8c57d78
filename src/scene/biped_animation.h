#pragma once
// The shared, read-only records of one skeletal animation: bones with their image, length, drawing
// order and one fixed-point key per frame. The biped library owns them; bipeds only read them.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/vec2.h"

namespace bones {

// One key of one bone, 8 bytes in the files.
struct BipedFrame {
    static constexpr uint16_t kVisible = 0x1;

    int16_t rotation = 0; // degrees * 8; 0 points up the screen
    int16_t x = 0;        // pixels * 20
    int16_t y = 0;        // pixels * 20
    uint16_t flags = 0;
};

struct BipedBone {
    uint32_t id = 0; // upper-cased name hash
    std::string name;
    std::string image;
    float height = 0.0f; // pixels
    int16_t sortLeft = 0;
    int16_t sortRight = 0;
    std::vector<BipedFrame> frames;
};

struct BipedAnimation {
    std::string name;
    std::string source;
    std::vector<BipedBone> bones;
    float duration = 0.0f; // seconds
    int frameCount = 0;
    math::Vec2 extentMin; // pixels
    math::Vec2 extentMax;
};

} // namespace bones
