#pragma once
// The base of objects an editor can load, save and attach to.
#include <string>

namespace editor {

class GameBase {
public:
    virtual ~GameBase() = default;
    virtual bool Load(const std::string& path) = 0;
};

} // namespace editor
