#pragma once
// The game's help screen: its pages go round in a circle, and closing it goes back to the pause menu
// it was opened from.
#include "hom/rooms/hom_help_ui.h"

class MORVHelpUI : public hom::HOMHelpUI {
public:
    void NextPage() override;
    void ShowCurrentPage() override;

protected:
    void OnCloseClicked() override;
};
