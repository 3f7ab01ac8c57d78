#pragma once
// The content check: every data table of a content folder loaded through the engine's loaders, with the
// record count per table and every finding: rows that left no record and why, keys whose Lua type made
// them fall back to their default, and the warnings and errors the loaders log; then what the content
// names against what the build made (content_check.h).
#include <ostream>
#include <string>

namespace datacheck {

// What to check: the data tables, the script files that do not run, the inventory items' bar and cursor
// pictures, the text ids against every language's string table, the file names content writes, the
// close-ups that leave their hint standing, the things to take or click that lie under a bar, the things
// only a drag moves that nothing says so of, the carried things nothing uses that do not say what they are
// for, the texts and pictures that read in one language only, the journal pages that leave their layout's
// picture empty, the panels that lack a widget the game binds, the strings' characters that a bitmap
// font has no glyph for, the guillemets a line may part from their words.
enum Checks {
    kTables = 1,
    kScripts = 2,
    kItemPictures = 4,
    kTextIds = 8,
    kFileNames = 16,
    kCloseUpHints = 32,
    kItemsUnderBars = 64,
    kDragOnly = 128,
    kKeptItems = 256,
    kOneLanguage = 512,
    kJournalPictures = 1024,
    kBoundWidgets = 2048,
    kFontGlyphs = 4096,
    kBoundGuillemets = 8192,
    kAllChecks = 16383,
};

// Writes the report to out and returns the number of findings; -1 when the folder cannot be entered.
// The working folder is the content folder while the check runs and is restored afterwards. The checks
// beyond the tables expect a built content folder: the pictures and sounds made and the string tables
// compiled.
int CheckContent(const std::string& folder, std::ostream& out, int checks = kAllChecks);
// The content sources' picture recipes: words drawn anywhere but in the lettering recipe
// (recipe_check.h). Writes its section and returns the number of findings; -1 when the folder holds no
// recipe.
int CheckRecipes(const std::string& sourceFolder, std::ostream& out);

} // namespace datacheck
