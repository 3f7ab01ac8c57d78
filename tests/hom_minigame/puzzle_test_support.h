#pragma once
// What the physics-puzzle tests share: a visual hit wherever its piece's box is, and a puzzle described
// as text, field by field, so that two puzzles compare equal exactly when their files would.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"

namespace puzzle_test {

// Hit wherever the piece's box is: no pictures needed.
class Solid : public puzzle::PuzzleVisual {
public:
    using PuzzleVisual::PuzzleVisual;
    bool HitTest(const math::Vec2&) override { return true; }
    static puzzle::PuzzleVisual* Make(puzzle::PuzzleObject* owner) { return new Solid(owner); }
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(v));
    return text;
}

// Without shown, the angle and size a piece shows are left out: a load sets them from the pivot's initial
// rotation and the picture of the state shown.
inline std::string Describe(const puzzle::PuzzleSystem& system, bool shown = true) {
    std::string out;
    for (const puzzle::PuzzleVolume* volume : system.volumes) {
        out += "volume " + std::to_string(volume->ID);
        for (const auto& rect : volume->rects)
            out += " [" + Num(rect.min.x) + "," + Num(rect.min.y) + " " + Num(rect.max.x) + "," +
                   Num(rect.max.y) + "]";
        out += "\n";
    }
    for (const puzzle::PuzzlePath* path : system.paths) {
        out += "path " + std::to_string(path->ID);
        for (int i = 0; i < path->spline.GetPointCount(); ++i)
            out += " " + Num(path->spline.GetPoint(i)->x) + "," + Num(path->spline.GetPoint(i)->y);
        out += "\n";
    }
    for (const puzzle::PuzzleObject* object : system.objects) {
        out += object->kindName + " " + std::to_string(object->ID) + " pos " + Num(object->Pos.x) + "," +
               Num(object->Pos.y);
        if (shown)
            out += " size " + Num(object->Size.x) + "," + Num(object->Size.y) + " rot " +
                   Num(object->rotation.current);
        out += " snap " + Num(object->SnapDistance);
        if (object->visual) {
            out += " vis " + object->visual->kindName;
            for (int s = 0; s < puzzle::kStateCount; ++s)
                out += " " + object->visual->GetStateImage(s);
        }
        for (const auto& entry : object->volumes)
            out += " in " + std::to_string(entry.volume->ID) + (entry.correct ? "+" : "-");
        if (auto* pivot = dynamic_cast<const puzzle::PivotObject*>(object))
            out += " pivot at " + Num(object->Pivot.x) + "," + Num(object->Pivot.y) + " turns " +
                   Num(pivot->InitialRotation) + " " + Num(pivot->TargetRotation) + " " +
                   Num(pivot->SnapAngle);
        if (auto* slider = dynamic_cast<const puzzle::SliderObject*>(object))
            out += " path " + std::to_string(slider->path ? slider->path->ID : -1);
        out += "\n";
    }
    return out;
}

} // namespace puzzle_test
