#pragma once
// Where a room is drawn after a change of room or close-up: a room of the screen's size at offset 0, a
// wider one within its scroll bounds, the play screen's view at 0, each unless an automatic scroll runs;
// and a frame with no black band where the room should be. Shared by the play-throughs and the soak.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/screen_values.h"
#include "foundation/scrolling.h"
#include "hom/rooms/hom_room.h"

namespace view_checks {

inline bool ScrollRuns(const math::Scrolling& view) {
    return view.scrollCounter.remaining >= 0.0f;
}

inline std::string Describe(const math::Vec2& offset) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f) px", offset.x * screen::values.width,
                  offset.y * screen::values.height);
    return text;
}

// Empty when the room lies where it belongs; else what is wrong.
inline std::string RoomPlacement(hom::HOMRoom& room) {
    if (ScrollRuns(room))
        return std::string();
    const bool fitsTheScreen = float(room.widthPx) <= screen::values.width + 0.5f &&
                               float(room.heightPx) <= screen::values.height + 0.5f;
    math::Vec2 wanted(0.0f, 0.0f);
    if (room.IsScrollActive() && !fitsTheScreen) {
        wanted = room.offset;
        math::Vec2 min, max;
        room.GetBounds(min, max);
        math::Scrolling::ClampOffset(wanted, min, max, room.zoom);
    }
    constexpr float kSlack = 1e-4f;
    if (std::fabs(room.offset.x - wanted.x) <= kSlack && std::fabs(room.offset.y - wanted.y) <= kSlack)
        return std::string();
    return "the room " + room.GetName() + " (" + std::to_string(room.widthPx) + " x " +
           std::to_string(room.heightPx) + " px) is drawn scrolled by " + Describe(room.offset) +
           " where it belongs at " + Describe(wanted);
}

// Empty when the view stands at 0 or an automatic scroll moves it.
inline std::string ViewPlacement(const math::Scrolling& view) {
    if (ScrollRuns(view) || (view.offset.x == 0.0f && view.offset.y == 0.0f))
        return std::string();
    return "the play screen's view stands scrolled by " + Describe(view.offset) + " with no scroll running";
}

// Empty when no band of at least three cells' width (or height) runs across the frame whose cells are
// mostly black: the black the screen shows where a room shifted aside is no longer drawn. Panels drawn
// over the black (the bars, the buttons, a banner) leave most of such a band's cells black. The frame is
// given as cells of their mean colour, width x height of them, 8-bit RGB, top row first.
inline std::string BlackBand(const std::vector<uint8_t>& rgb, int width, int height) {
    constexpr int kBand = 3;
    constexpr int kBlack = 8;
    if (rgb.size() < size_t(width) * size_t(height) * 3)
        return "no frame to look at";
    auto black = [&](int x, int y) {
        const uint8_t* cell = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return cell[0] <= kBlack && cell[1] <= kBlack && cell[2] <= kBlack;
    };
    // Whether most cells of column (or row) i are black.
    auto mostlyBlack = [&](bool column, int i) {
        const int along = column ? height : width;
        int count = 0;
        for (int j = 0; j < along; ++j)
            count += column ? black(i, j) : black(j, i);
        return count * 2 >= along;
    };
    for (const bool column : {true, false}) {
        const int lines = column ? width : height;
        for (int first = 0; first < lines; ++first) {
            int last = first;
            while (last < lines && mostlyBlack(column, last))
                ++last;
            if (last - first >= kBand)
                return std::string("a black band across ") + (column ? "columns " : "rows ") +
                       std::to_string(first) + " to " + std::to_string(last - 1) + " of the frame's " +
                       std::to_string(lines) + " (16-pixel cells)";
            first = last;
        }
    }
    return std::string();
}

} // namespace view_checks
