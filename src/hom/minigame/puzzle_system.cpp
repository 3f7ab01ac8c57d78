#include "hom/minigame/puzzle_system.h"

#include "foundation/log.h"

namespace puzzle {

bool PuzzleSystem::Load(const std::string& path) {
    ELOG(MSG_WARNING) << "Puzzle " << path << " not loaded: physics puzzles are not available";
    return false;
}

bool PuzzleSystem::IsSolved() const {
    for (const auto& object : objects)
        if (!object->IsCorrect())
            return false;
    return true;
}

PuzzleObject* PuzzleSystem::ObjectAt(const math::Vec2& point, int order) const {
    if (!enabled)
        return nullptr;
    const int count = int(objects.size());
    for (int n = 0; n < count; ++n) {
        PuzzleObject* object = objects[size_t(order < 0 ? count - 1 - n : n)].get();
        if (object->enabled && object->visible && object->Contains(point))
            return object;
    }
    return nullptr;
}

} // namespace puzzle
