#pragma once
// The boxes that tell the player the save file was damaged or was no save at all say what came of it:
// what was found at the save's path, where it was kept aside, and the backup restored or the store reset.
#include <string>
#include <vector>

std::string DamagedSaveCaption();
// kept: where the damaged files were kept aside.
std::string DamagedSaveMessage(bool backupRestored, const std::vector<std::string>& kept);
std::string NoSaveFoundCaption();
// path: the save's path; found: what stood there instead, in the player's words; movedTo: where it went
// (empty: it stayed); backup: the backup restored (empty: none was); damaged: damaged copies kept aside.
std::string NoSaveFoundMessage(const std::string& path, const std::string& found, const std::string& movedTo,
                               const std::string& backup, const std::vector<std::string>& damaged);
