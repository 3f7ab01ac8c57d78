#pragma once
// The game's journal screen. Its goals tab comes later; the game screen already asks it to rebuild the
// goals each time it is entered.
#include "hom/actions/hom_journal_screen.h"

class MORVJournalUI : public hom::HOMJournalUI {
public:
    // Rebuilds the goals tab of the current journal screen; nothing yet without one.
    static void RebuildGoals();
};
