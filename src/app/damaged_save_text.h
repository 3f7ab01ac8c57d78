#pragma once
// The box that tells the player the save file was damaged says what came of it: the damaged file kept
// aside and the backup restored, or (nothing could be restored) the store reset.
#include <string>

std::string DamagedSaveCaption();
std::string DamagedSaveMessage(bool backupRestored);
