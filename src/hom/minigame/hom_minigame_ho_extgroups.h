#pragma once
// A hidden-object scene whose list holds only groups, each with its own count of items to find; a line
// whose group needs more items than the scene still shows is coloured.
#include <string>

#include "hom/minigame/hom_minigame_ho.h"

namespace hom {

class HOMMinigameHOExtGroups : public HOMMinigameHO {
public:
    explicit HOMMinigameHOExtGroups(HOMRoom* room = nullptr);
    ~HOMMinigameHOExtGroups() override;

    void BuildItemSet() override;
    void OnListBuilt(int& rowCount) override { ColorListEntries(rowCount); }

    virtual void ColorListEntries(int count);
    // The group entry of the groups-table record of that name, or none.
    HOMHOGroupEntry* FindGroupEntry(const std::string& name) const;
};

} // namespace hom
