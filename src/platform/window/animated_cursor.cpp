/*
 * Loads a cursor file, makes one SDL cursor per decoded frame and plays them by time. Load must
 * succeed before Show starts the sequence; Update then moves it on with times from the same clock.
 * A step picks a frame number from the sequence, and that number picks the cursor.
 */
#include "platform/window/animated_cursor.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <iterator>

namespace window {

namespace {
constexpr double kJiffy = 1.0 / 60.0;
constexpr size_t kMaxFileSize = 4u << 20;
} // namespace

AnimatedCursor::~AnimatedCursor() {
    for (SDL_Cursor* cursor : cursors)
        if (cursor)
            SDL_FreeCursor(cursor);
}

bool AnimatedCursor::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() > kMaxFileSize) {
        error = "file too large";
        return false;
    }
    if (!DecodeAnimatedCursor(data.data(), data.size(), animation, error))
        return false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        error = "no video";
        return false;
    }
    for (CursorFrame& frame : animation.frames) {
        // The surface borrows the frame's pixels without copying them, so the frame must outlive
        // it. The format matches the packed 32-bit ARGB values.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.argb.data(), frame.width, frame.height, 32,
                                                                  frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, frame.hotX, frame.hotY) : nullptr;
        if (surface)
            SDL_FreeSurface(surface);
        if (!cursor) {
            error = SDL_GetError();
            return false;
        }
        // Kept in frame order, so the sequence's frame numbers index this list directly.
        cursors.push_back(cursor);
    }
    return true;
}

void AnimatedCursor::Show(double now) {
    step = 0;
    stepStart = now;
    if (!animation.sequence.empty())
        SDL_SetCursor(cursors[animation.sequence[0]]);
}

void AnimatedCursor::Update(double now) {
    if (animation.sequence.size() < 2)
        return;
    const size_t before = step;
    // Bounded: a long pause skips ahead at most one full cycle.
    for (size_t guard = 0; guard < animation.sequence.size(); ++guard) {
        const double length = double(animation.rates[step]) * kJiffy;
        // A step without a duration is held for good.
        if (length <= 0.0 || now - stepStart < length)
            break;
        // Adding the length, not taking now, keeps the remainder. With 0.1 s steps started at 0,
        // an update at 0.25 moves two steps and leaves 0.05 s already spent.
        stepStart += length;
        step = (step + 1) % animation.sequence.size();
    }
    if (step != before)
        SDL_SetCursor(cursors[animation.sequence[step]]);
}

void AnimatedCursor::Apply() {
    if (!animation.sequence.empty() && step < animation.sequence.size())
        SDL_SetCursor(cursors[animation.sequence[step]]);
}

} // namespace window
