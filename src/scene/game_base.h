#pragma once
// The base of objects the in-game editors save, load and reset (background scenes, particle grids,
// mini-games, cut-scene videos).
#include <string>

namespace editor {

class GameBase {
public:
    virtual ~GameBase() = default;
    virtual bool Save(const std::string& /*path*/) { return false; }
    virtual bool Load(const std::string& /*path*/) { return false; }
    virtual bool Reset() { return true; }
    virtual const char* GetTypeName() const { return "gamebase"; }
};

} // namespace editor
