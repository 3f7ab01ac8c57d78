#include "game/morv_journal_ui.h"

void MORVJournalUI::RebuildGoals() {}
