#pragma once
// The single registry of UI skins read from skin files.
#include <string>

namespace ui {

class UISkinSet {
public:
    static UISkinSet& Instance();
    bool Load(const std::string& file);
};

} // namespace ui
