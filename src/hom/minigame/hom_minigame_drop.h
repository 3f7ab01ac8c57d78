#pragma once
// The drop games (sources dropped on targets) and the colour dropper. So far the entries and the two
// operations their saved progress needs; playing them comes with the mini-game framework's own work.
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_base.h"

namespace hom {

class HOMMinigameDropBase : public HOMMinigameBase {
public:
    struct DropEntry {
        HOMItem* item = nullptr;
        std::string value;
        // The value last applied to the entry.
        std::string current;
        std::string startValue;
        bool isSource = false;
        bool done = false;
    };

    // Builds the entry list afresh from the game's data.
    virtual void BuildEntries() {}
    // Shows the value on the entry and makes it the entry's current value.
    virtual void ApplyValue(DropEntry& entry, const std::string& value) { entry.current = value; }

    std::vector<std::unique_ptr<DropEntry>> entries;
};

class HOMMinigameColorDropper : public HOMMinigameDropBase {};

} // namespace hom
