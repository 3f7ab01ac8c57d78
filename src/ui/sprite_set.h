#pragma once
// The single registry of named sprite frames read from sprite-set files.
#include <cstdint>
#include <set>
#include <string>

namespace ui {

class SpriteSet {
public:
    static constexpr uint32_t kLoaded = 0x10;
    static constexpr uint32_t kLocalized = 0x20;

    static SpriteSet& Instance();

    bool Load(const std::string& file, int flag);
    bool LoadPacked(const std::string& file);

private:
    std::set<std::string> loadedFiles;
};

} // namespace ui
