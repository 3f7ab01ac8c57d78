#pragma once
// The checks over a built content folder as a whole (the working folder while they run): every data and
// panel file is run in a script state of its own and its tables are read back, so that what content
// names can be checked against what the build made: the inventory items' bar and cursor pictures, the
// text ids against every language's string table, and the file names against the files.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace datacheck {

// One table met in a file: its place ("Items[3]") and its fields that hold a text.
struct ContentRecord {
    std::string file;
    std::string where;
    std::map<std::string, std::string> fields;
    const std::string& Get(const std::string& key) const;
    bool IsTrue(const std::string& key) const;
};

// Every text a file holds, with where it stands.
struct ContentText {
    std::string file;
    std::string where;
    std::string value;
};

class ContentScan {
public:
    // Lists the working folder's files and runs the script files; false when the folder holds none.
    bool Scan();

    std::set<std::string> files;
    std::map<std::string, std::vector<std::string>> byLowerCase;
    std::vector<ContentRecord> records;
    std::vector<ContentText> texts;
    // The languages of localization/*.bin.
    std::vector<std::string> languages;
    // Script files that do not run, with the interpreter's word.
    std::vector<std::pair<std::string, std::string>> broken;

    // The records of one file, or of the files a pattern ("ui/*.ui") matches.
    std::vector<const ContentRecord*> RecordsOf(const std::string& pattern) const;
};

// Each check appends its findings, one line each, and returns how many it added.
int CheckItemPictures(const ContentScan& scan, std::vector<std::string>& findings);
int CheckTextIds(const ContentScan& scan, std::vector<std::string>& findings);
int CheckFileNames(const ContentScan& scan, std::vector<std::string>& findings);
// What the player reads must read in the language chosen: a storyboard's or the credits' text written as
// it stands rather than as a text id, and a picture in one language's folder that another's lacks.
int CheckOneLanguage(const ContentScan& scan, std::vector<std::string>& findings);
// A close-up that shows a hint in the room's banner (HintID) must clear it when it closes (ClearTooltip of
// 0 or more: the hint's own priority), or the banner outlives it.
int CheckCloseUpHints(const ContentScan& scan, std::vector<std::string>& findings);
// A room's thing the player takes, or one that shows later and answers a click, must have a view of its
// room where none of the game screen's standing bars covers any of it.
int CheckItemsUnderBars(const ContentScan& scan, std::vector<std::string>& findings);
// A thing of a room or close-up that moves only when dragged (its item state can be dragged and a click does
// nothing) must say so where the player looks: a line on a click (its state's OnLeftClick shows a text),
// its hint (the hint button can point at it), or, in a close-up, the close-up's hint shown when it opens.
// None of the engine's cursors says "drag", so no cursor counts.
int CheckDragOnlyItems(const ContentScan& scan, std::vector<std::string>& findings);
// An item the player can carry that nothing in the game asks for must say what it is for: its
// description is more than its name (the tooltip's text id).
int CheckKeptItems(const ContentScan& scan, std::vector<std::string>& findings);
// A journal page whose layout has a picture (the layout's name + "_image") must name an Image, or the
// page shows an empty frame.
int CheckJournalPictures(const ContentScan& scan, std::vector<std::string>& findings);
// A panel the game cannot do without must hold every widget the game binds in it by name
// (app/bound_widgets.h), or the player meets a screen where nothing answers.
int CheckBoundWidgets(const ContentScan& scan, std::vector<std::string>& findings);
// Every character of every language's string table must have a glyph in each bitmap font (fonts/*.lua),
// or the lettering drops it from the word; the string table's own markers and the line controls need none.
int CheckFontGlyphs(const ContentScan& scan, std::vector<std::string>& findings);
// A guillemet is bound to the words it quotes by a non-breaking space, so that a line never begins with a
// closing one or ends with an opening one.
int CheckBoundGuillemets(const ContentScan& scan, std::vector<std::string>& findings);

} // namespace datacheck
