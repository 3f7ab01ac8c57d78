#pragma once
// Animated cursor files (RIFF "ACON": a header, optional rate and sequence tables, and a list of icon or
// cursor images) and plain ".cur"/".ico" files, decoded into ARGB frames with their hot spots.
#include <cstdint>
#include <string>
#include <vector>

namespace window {

struct CursorFrame {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> argb; // rows top-down
};

struct CursorAnimation {
    std::vector<CursorFrame> frames;
    std::vector<uint32_t> sequence; // frame index per step
    std::vector<uint32_t> rates;    // duration of each step in 1/60 s
};

// Decodes the first image of an icon or cursor file. False on anything malformed or unsupported.
bool DecodeIconFile(const uint8_t* data, size_t size, CursorFrame& out, std::string& error);
// Decodes an animated cursor; a plain icon or cursor file becomes a one-frame animation.
bool DecodeAnimatedCursor(const uint8_t* data, size_t size, CursorAnimation& out, std::string& error);

} // namespace window
