#pragma once
// The base of every mini-game. So far what its saved progress needs: saving and restoring the game's
// state through its record, and the game's room as the records see it. The rest comes with the
// mini-game framework's own work.
#include <string>

struct MinigameInfo;

namespace hom {

class HOMItem;

class HOMMinigameBase {
public:
    HOMMinigameBase() = default;
    virtual ~HOMMinigameBase();
    HOMMinigameBase(const HOMMinigameBase&) = delete;
    HOMMinigameBase& operator=(const HOMMinigameBase&) = delete;

    // Fills the current profile's record of the game; false without a record kind for its type.
    bool SaveState(const MinigameInfo& data);
    // Restores the game from a stored record; false without one.
    bool LoadState(const MinigameInfo& data);

    // The game's room: none before the game is loaded.
    virtual bool HasRoom() const { return false; }
    // The room item of that name in the game's room, or none.
    virtual HOMItem* FindRoomItem(const std::string& /*name*/) const { return nullptr; }
};

} // namespace hom
