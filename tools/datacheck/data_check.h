#pragma once
// The content check: every data table of a content folder loaded through the engine's loaders, with the
// record count per table and every finding: rows that left no record and why, keys whose Lua type made
// them fall back to their default, and the warnings and errors the loaders log.
#include <ostream>
#include <string>

namespace datacheck {

// Writes the report to out and returns the number of findings; -1 when the folder cannot be entered.
// The working folder is the content folder while the check runs and is restored afterwards.
int CheckContent(const std::string& folder, std::ostream& out);

} // namespace datacheck
