#pragma once
// A cursor file shown as SDL colour cursors, one per frame, stepped through its sequence by Update.
#include <string>
#include <vector>

#include "platform/window/ani_cursor.h"

struct SDL_Cursor;

namespace window {

class AnimatedCursor {
public:
    AnimatedCursor() = default;
    ~AnimatedCursor();
    AnimatedCursor(const AnimatedCursor&) = delete;
    AnimatedCursor& operator=(const AnimatedCursor&) = delete;

    // Reads and decodes the file and makes its cursors; false (with the reason) on failure.
    bool Load(const std::string& path, std::string& error);
    // Makes it the system cursor, from its first step.
    void Show(double now);
    // Advances the animation to the time (seconds) and shows the frame of the step reached.
    void Update(double now);
    // Makes the frame of the current step the system cursor again.
    void Apply();
    size_t GetFrameCount() const { return cursors.size(); }

private:
    CursorAnimation animation;
    std::vector<SDL_Cursor*> cursors;
    size_t step = 0;
    double stepStart = 0.0;
};

} // namespace window
