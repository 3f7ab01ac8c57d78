#include "content_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <lua.hpp>

#include "app/bound_widgets.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "graphics/font.h"
#include "graphics/strman.h"
#include "log_redirect.h"

namespace datacheck {

namespace fs = std::filesystem;

namespace {

const std::string kEmpty;

std::string Lower(const std::string& text) {
    return util::ToLower(text);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool SameName(const std::string& a, const std::string& b) {
    return Lower(a) == Lower(b);
}

// "ui/*.ui" matches the .ui files straight inside ui/; any other pattern is a file's own path.
bool Matches(const std::string& pattern, const std::string& file) {
    const size_t star = pattern.find('*');
    if (star == std::string::npos)
        return pattern == file;
    const std::string head = pattern.substr(0, star);
    const std::string tail = pattern.substr(star + 1);
    if (file.size() < head.size() + tail.size() || file.compare(0, head.size(), head) != 0 ||
        !EndsWith(file, tail))
        return false;
    return file.find('/', head.size()) == std::string::npos;
}

bool IsScriptFile(const std::string& file) {
    return EndsWith(file, ".lua") || EndsWith(file, ".ui") || EndsWith(file, ".skin") ||
           EndsWith(file, ".ini");
}

// Reads the table on top of the stack into records and texts, depth first.
class Walker {
public:
    Walker(lua_State* state, const std::string& file, ContentScan& scan) : L(state), file(file), scan(scan) {}

    void Table(const std::string& where, int depth) {
        const void* identity = lua_topointer(L, -1);
        if (depth > 24 || !seen.insert(identity).second)
            return;
        ContentRecord record;
        record.file = file;
        record.where = where;
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            // The key is read from a copy: converting it in place would mislead lua_next.
            lua_pushvalue(L, -2);
            std::string key;
            bool named = false;
            if (lua_type(L, -1) == LUA_TSTRING) {
                key = lua_tostring(L, -1);
                named = true;
            } else if (lua_type(L, -1) == LUA_TNUMBER) {
                char number[32];
                std::snprintf(number, sizeof number, "%g", lua_tonumber(L, -1));
                key = number;
            }
            lua_pop(L, 1);
            const std::string place = named ? where + "." + key : where + "[" + key + "]";
            if (lua_type(L, -1) == LUA_TSTRING) {
                const std::string value = lua_tostring(L, -1);
                if (named)
                    record.fields[key] = value;
                scan.texts.push_back({file, place, value});
            } else if (lua_type(L, -1) == LUA_TBOOLEAN && named) {
                record.fields[key] = lua_toboolean(L, -1) ? "true" : "false";
            } else if (lua_type(L, -1) == LUA_TNUMBER) {
                // Positional numbers too: a widget's Pos and Size are lists.
                char number[32];
                std::snprintf(number, sizeof number, "%g", lua_tonumber(L, -1));
                record.fields[key] = number;
            } else if (lua_type(L, -1) == LUA_TTABLE) {
                Table(place, depth + 1);
            }
            lua_pop(L, 1);
        }
        scan.records.push_back(std::move(record));
    }

private:
    lua_State* L;
    const std::string& file;
    ContentScan& scan;
    std::set<const void*> seen;
};

void RunScript(const std::string& file, ContentScan& scan) {
    lua_State* L = script::NewState(false);
    if (L == nullptr)
        return;
    std::vector<std::string> logged;
    bool ran = false;
    {
        LogRedirect redirect(logged);
        ran = script::DoFile(L, file);
    }
    if (!ran) {
        std::string word;
        for (const std::string& line : logged)
            word += (word.empty() ? "" : " / ") + line.substr(0, line.find('\n'));
        scan.broken.emplace_back(file, word);
    } else {
        Walker walker(L, file, scan);
        lua_pushnil(L);
        while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                const std::string name = lua_tostring(L, -2);
                if (lua_type(L, -1) == LUA_TTABLE)
                    walker.Table(name, 0);
                else if (lua_type(L, -1) == LUA_TSTRING)
                    scan.texts.push_back({file, name, lua_tostring(L, -1)});
            }
            lua_pop(L, 1);
        }
    }
    script::CloseState(L);
}

} // namespace

const std::string& ContentRecord::Get(const std::string& key) const {
    const auto found = fields.find(key);
    return found == fields.end() ? kEmpty : found->second;
}

bool ContentRecord::IsTrue(const std::string& key) const {
    const std::string& value = Get(key);
    return value == "true" || (!value.empty() && value != "false" && value != "0");
}

bool ContentScan::Scan() {
    std::error_code error;
    for (fs::recursive_directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) {
            if (it->path().filename() == "CMakeFiles")
                it.disable_recursion_pending();
            continue;
        }
        std::string file = it->path().lexically_relative(".").generic_string();
        files.insert(file);
        byLowerCase[Lower(file)].push_back(file);
        if (file.rfind("localization/", 0) == 0 && EndsWith(file, ".bin") &&
            file.find('/', 13) == std::string::npos)
            languages.push_back(file.substr(13, file.size() - 17));
    }
    std::sort(languages.begin(), languages.end());
    for (const std::string& file : files)
        if (IsScriptFile(file))
            RunScript(file, *this);
    return !files.empty();
}

std::vector<const ContentRecord*> ContentScan::RecordsOf(const std::string& pattern) const {
    std::vector<const ContentRecord*> out;
    for (const ContentRecord& record : records)
        if (Matches(pattern, record.file))
            out.push_back(&record);
    return out;
}

// ---- items' pictures

namespace {

struct Sprites {
    std::set<std::string> names; // lower-cased: sprite names ignore case
    bool Has(const std::string& name) const { return names.count(Lower(name)) != 0; }
};

Sprites CollectSprites(const ContentScan& scan) {
    Sprites sprites;
    for (const ContentRecord& record : scan.records)
        if (record.where.rfind("Sprites[", 0) == 0 && !record.Get("Name").empty())
            sprites.names.insert(Lower(record.Get("Name")));
    return sprites;
}

const ContentRecord* FindItem(const ContentScan& scan, const std::string& name) {
    for (const ContentRecord* record : scan.RecordsOf("infos/items.lua"))
        if (SameName(record->Get("Name"), name))
            return record;
    return nullptr;
}

// A room item with actions of its own when taken goes to no slot itself.
bool TakenToTheBar(const ContentRecord& item) {
    return item.IsTrue("IsInventory") && (item.Get("OnPickup").empty() || !item.Get("AddInventory").empty());
}

void AddCarried(std::map<std::string, std::string>& carried, const std::string& name,
                const std::string& why) {
    if (!name.empty() && carried.find(Lower(name)) == carried.end())
        carried[Lower(name)] = why;
}

// What a reward puts in the bar: the item its record adds, when it names one, else itself.
std::string RewardCarries(const ContentScan& scan, const std::string& reward) {
    const ContentRecord* item = FindItem(scan, reward);
    return item && !item->Get("AddInventory").empty() ? item->Get("AddInventory") : reward;
}

// What an action row adds to the bar: ADD_INVENTORY's and ADD_INVENTORY_INSTANT's names, ADD_REWARD's item.
void ActionItems(const ContentScan& scan, const std::string& keyword, const std::vector<std::string>& vars,
                 const std::string& why, std::map<std::string, std::string>& carried) {
    if (keyword == "ADD_INVENTORY" || keyword == "ADD_INVENTORY_INSTANT") {
        for (const std::string& var : vars)
            AddCarried(carried, var, why);
    } else if (keyword == "ADD_REWARD" && !vars.empty()) {
        AddCarried(carried, RewardCarries(scan, vars[0]), why);
    }
}

// "KEYWORD[a|b|c]": an action written out where an action list's name may stand.
bool SplitInlineAction(const std::string& text, std::string& keyword, std::vector<std::string>& vars) {
    const size_t open = text.find('[');
    if (open == std::string::npos || open == 0 || text.back() != ']')
        return false;
    keyword = text.substr(0, open);
    for (char c : keyword)
        if (!(std::isupper(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    vars.clear();
    const std::string inner = text.substr(open + 1, text.size() - open - 2);
    size_t from = 0;
    for (size_t bar = inner.find('|'); from <= inner.size(); bar = inner.find('|', from)) {
        vars.push_back(inner.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    return true;
}

std::vector<std::string> Vars(const ContentRecord& row) {
    return {row.Get("Var1"), row.Get("Var2"), row.Get("Var3")};
}

// Every item that can reach the bar (lower-cased), with the first place that puts it there.
std::map<std::string, std::string> CarriedItems(const ContentScan& scan) {
    std::map<std::string, std::string> carried;
    for (const ContentRecord* item : scan.RecordsOf("infos/items.lua")) {
        const std::string where = item->file + " " + item->where;
        if (!item->Get("AddInventory").empty())
            AddCarried(carried, item->Get("AddInventory"), where);
        else if (TakenToTheBar(*item))
            AddCarried(carried, item->Get("Name"), where);
    }
    for (const ContentRecord* rule : scan.RecordsOf("infos/combinations.lua"))
        AddCarried(carried, rule->Get("Result"), rule->file + " " + rule->where);
    for (const ContentRecord* game : scan.RecordsOf("infos/minigames.lua")) {
        const std::string& reward = game->Get("RewardItem");
        const ContentRecord* item = reward.empty() ? nullptr : FindItem(scan, reward);
        if (!reward.empty() && (item == nullptr || item->Get("OnPickup").empty()))
            AddCarried(carried, RewardCarries(scan, reward), game->file + " " + game->where);
    }
    for (const ContentRecord* row : scan.RecordsOf("infos/actions.lua"))
        ActionItems(scan, row->Get("Action"), Vars(*row), row->file + " " + row->where, carried);
    for (const ContentText& text : scan.texts) {
        std::string keyword;
        std::vector<std::string> vars;
        if (SplitInlineAction(text.value, keyword, vars))
            ActionItems(scan, keyword, vars, text.file + " " + text.where, carried);
    }
    return carried;
}

// Rewards that go into another item (lower-cased), with the first place that gives each: their box shows
// their own picture.
std::map<std::string, std::string> BoxedRewards(const ContentScan& scan) {
    std::map<std::string, std::string> boxed;
    auto add = [&](const std::string& reward, const std::string& why) {
        if (!reward.empty() && !SameName(RewardCarries(scan, reward), reward))
            AddCarried(boxed, reward, why);
    };
    for (const ContentRecord* game : scan.RecordsOf("infos/minigames.lua"))
        add(game->Get("RewardItem"), game->file + " " + game->where);
    for (const ContentRecord* row : scan.RecordsOf("infos/actions.lua"))
        if (row->Get("Action") == "ADD_REWARD")
            add(row->Get("Var1"), row->file + " " + row->where);
    for (const ContentText& text : scan.texts) {
        std::string keyword;
        std::vector<std::string> vars;
        if (SplitInlineAction(text.value, keyword, vars) && keyword == "ADD_REWARD" && !vars.empty())
            add(vars[0], text.file + " " + text.where);
    }
    return boxed;
}

} // namespace

int CheckItemPictures(const ContentScan& scan, std::vector<std::string>& findings) {
    const Sprites sprites = CollectSprites(scan);
    const std::map<std::string, std::string> carried = CarriedItems(scan);
    int count = 0;
    for (const auto& [lower, why] : carried) {
        const ContentRecord* item = FindItem(scan, lower);
        const std::string name = item ? item->Get("Name") : lower;
        std::vector<std::string> wanted;
        if (item && item->IsTrue("UseIndexedIcon")) {
            const int most = std::max(1, std::atoi(item->Get("MaxQuantity").c_str()));
            for (int n = 1; n <= most; ++n)
                wanted.push_back("icon_" + name + "_sm_" + std::to_string(n));
        } else {
            wanted.push_back("icon_" + name + "_sm");
        }
        // A skeletal cursor picture is an animation, not a sprite.
        if (!item || !SameName(item->Get("IconType"), "biped"))
            wanted.push_back("icon_" + name + "_lg");
        for (const std::string& sprite : wanted) {
            if (sprites.Has(sprite))
                continue;
            const bool bar = sprite.find("_sm") != std::string::npos;
            findings.push_back("item " + name + " (taken by " + why + ") has no " +
                               (bar ? "bar picture " : "cursor picture ") + sprite + " in a sprite set");
            ++count;
        }
    }
    for (const auto& [lower, why] : BoxedRewards(scan)) {
        const ContentRecord* item = FindItem(scan, lower);
        const std::string name = item ? item->Get("Name") : lower;
        if (sprites.Has("icon_" + name + "_lg"))
            continue;
        findings.push_back("item " + name + " (given by " + why + ") has no box picture icon_" + name +
                           "_lg in a sprite set");
        ++count;
    }
    return count;
}

// ---- things kept in the bar for nothing

namespace {

// Whether every row of the action list only takes the item away.
bool OnlyTakesAway(const ContentScan& scan, const std::string& list, const std::string& item) {
    bool any = false;
    for (const ContentRecord* row : scan.RecordsOf("infos/actions.lua")) {
        if (!SameName(row->Get("Name"), list))
            continue;
        if (row->Get("Action") != "REMOVE_INVENTORY" || !SameName(row->Get("Var1"), item))
            return false;
        any = true;
    }
    return any;
}

// An action that asks for an item the player holds: its test (unless the test only leads to taking it
// away) or its loan to a close-up.
void ActionUses(const ContentScan& scan, const std::string& keyword, const std::vector<std::string>& vars,
                std::set<std::string>& used) {
    if (vars.empty() || vars[0].empty())
        return;
    if (keyword == "TEMP_REMOVE_INVENTORY" ||
        (keyword == "TEST_INVENTORY" &&
         !(vars.size() > 1 && OnlyTakesAway(scan, vars[1], vars[0]) && (vars.size() < 3 || vars[2].empty()))))
        used.insert(Lower(vars[0]));
}

} // namespace

int CheckKeptItems(const ContentScan& scan, std::vector<std::string>& findings) {
    // What the game asks of the bar: either side of a combination, an item's connections, a close-up's
    // trigger or its own pieces (a reverse hidden-object scene hands them out to be put back), an action's
    // test or loan. Taking an item away at a chapter's end is no use of it.
    std::set<std::string> used;
    std::set<std::string> closeUps;
    for (const ContentRecord* game : scan.RecordsOf("infos/minigames.lua"))
        closeUps.insert(Lower(game->Get("Room").empty() ? game->Get("Name") : game->Get("Room")));
    for (const ContentRecord* room : scan.RecordsOf("infos/room.lua"))
        if (closeUps.count(Lower(room->Get("Name"))) && !room->Get("File").empty())
            for (const ContentRecord* piece : scan.RecordsOf(room->Get("File")))
                used.insert(Lower(piece->Get("Name")));
    for (const ContentRecord* rule : scan.RecordsOf("infos/combinations.lua"))
        for (const char* side : {"ItemA", "ItemB"})
            used.insert(Lower(rule->Get(side)));
    for (const ContentRecord* item : scan.RecordsOf("infos/items.lua"))
        for (const std::string& name : util::Split(item->Get("Connections"), ",; ", true))
            used.insert(Lower(name));
    for (const ContentRecord* game : scan.RecordsOf("infos/minigames.lua"))
        used.insert(Lower(game->Get("TriggerItem")));
    for (const ContentRecord* row : scan.RecordsOf("infos/actions.lua"))
        ActionUses(scan, row->Get("Action"), Vars(*row), used);
    for (const ContentText& text : scan.texts) {
        std::string keyword;
        std::vector<std::string> vars;
        if (SplitInlineAction(text.value, keyword, vars))
            ActionUses(scan, keyword, vars, used);
    }

    int count = 0;
    for (const auto& [lower, why] : CarriedItems(scan)) {
        if (used.count(lower))
            continue;
        const ContentRecord* item = FindItem(scan, lower);
        const std::string name = item ? item->Get("Name") : lower;
        const std::string description = item ? item->Get("Description") : std::string();
        if (!description.empty() && !SameName(description, item->Get("Tooltip")))
            continue;
        findings.push_back("item " + name + " (taken by " + why + ") is used nowhere and its description (" +
                           (description.empty() ? std::string("none") : description) +
                           ") says no more than its name: say what it is for");
        ++count;
    }
    return count;
}

// ---- text ids

namespace {

struct TextRule {
    const char* file;
    std::vector<const char*> keys;
};

// The fields whose texts are text ids, by file.
const TextRule kTextRules[] = {
    {"infos/items.lua", {"Tooltip", "Description", "CombineFailed"}},
    {"infos/groups.lua", {"Singular", "Plural", "Zero"}},
    {"infos/hints.lua", {"DefaultDesc", "Desc1", "Desc2", "Desc3", "RoomDesc1", "RoomDesc2", "RoomDesc3"}},
    {"infos/combinations.lua", {"RequisiteString"}},
    {"infos/minigames.lua", {"CompletedMessage"}},
    {"infos/journal.lua", {"Title", "Body", "Caption"}},
    {"infos/goals.lua", {"Name", "GroupName"}},
    {"infos/help.lua", {"Text"}},
    {"infos/strategy_guide_menu.lua", {"Title"}},
    {"infos/cutscene.lua", {"Title", "Text"}},
    {"dialog/dialog_scene.lua", {"TextBubble", "OptionText1", "OptionText2", "OptionText3"}},
};

// Actions that show a text: the numbers of the variables that hold text ids.
struct TextAction {
    const char* keyword;
    std::vector<int> vars;
};
const TextAction kTextActions[] = {
    {"SET_TOOLTIP", {1}}, {"SHOW_POPUP", {1}},   {"CHANGE_CHAPTER", {1, 2}}, {"CHANGE_CHAPTER_EXIT", {1, 2}},
    {"START_YESNO", {1}}, {"START_PROMPT", {1}}, {"ADD_REWARD", {3}},
};

// A panel's text is an id when it is written as one; labels such as "<" or "Load Room" are shown as they
// stand.
bool LooksLikeId(const std::string& text) {
    if (text.size() < 2 || !std::isupper(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
               c == '_';
    });
}

class UsedIds {
public:
    void Add(const std::string& id, const std::string& where) {
        if (!id.empty())
            ids.emplace(id, where);
    }
    std::map<std::string, std::string> ids; // first place of use
};

void ActionTexts(const std::string& keyword, const std::vector<std::string>& vars, const std::string& where,
                 UsedIds& used) {
    for (const TextAction& action : kTextActions) {
        if (keyword != action.keyword)
            continue;
        for (int n : action.vars) {
            if (size_t(n) > vars.size())
                continue;
            std::string id = vars[size_t(n) - 1];
            // A prompt's "message[title]".
            if (keyword == "START_PROMPT" && id.find('[') != std::string::npos && id.back() == ']') {
                const size_t open = id.find('[');
                used.Add(id.substr(open + 1, id.size() - open - 2), where);
                id = id.substr(0, open);
            }
            used.Add(id, where);
        }
    }
}

bool HasLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    });
}

// The texts the player reads that a file may write either as text ids or as they stand: the video
// storyboards' titles and lines, and the credits' lines (without their heading mark).
std::vector<ContentText> ShownTexts(const ContentScan& scan) {
    std::vector<ContentText> shown;
    for (const ContentRecord* page : scan.RecordsOf("infos/video_storyboard.lua")) {
        if (page->where.rfind("VideoStoryboard[", 0) != 0 || page->where.find('.') != std::string::npos)
            continue;
        for (const char* key : {"Title", "Text"})
            if (!page->Get(key).empty())
                shown.push_back({page->file, page->where + "." + key, page->Get(key)});
    }
    for (const ContentText& line : scan.texts) {
        if (line.file != "scripts/credits.lua" || line.where.rfind("CREDITS[", 0) != 0)
            continue;
        std::string text = line.value;
        if (!text.empty() && (text[0] == '#' || text[0] == '*'))
            text.erase(0, 1);
        if (!text.empty())
            shown.push_back({line.file, line.where, text});
    }
    return shown;
}

void CollectIds(const ContentScan& scan, UsedIds& used) {
    // The storyboards' and credits' texts written as ids; those written as they stand are the languages'
    // check's.
    for (const ContentText& text : ShownTexts(scan))
        if (LooksLikeId(text.value))
            used.Add(text.value, text.file + " " + text.where);
    for (const TextRule& rule : kTextRules)
        for (const ContentRecord* record : scan.RecordsOf(rule.file))
            for (const char* key : rule.keys)
                used.Add(record->Get(key), record->file + " " + record->where + "." + key);
    for (const ContentRecord* record : scan.RecordsOf("ui/*.ui"))
        for (const char* key : {"Text", "ColumnTitle1", "ColumnTitle2", "ColumnTitle3"})
            if (LooksLikeId(record->Get(key)))
                used.Add(record->Get(key), record->file + " " + record->where + "." + key);
    // The strategy guide's titles and lines (its thumbnails name pictures).
    for (const ContentRecord* step : scan.RecordsOf("infos/strategy_guide_steps.lua"))
        if (step->Get("Type") == "title" || step->Get("Type") == "text")
            used.Add(step->Get("Value"), step->file + " " + step->where + ".Value");
    // A tutorial step's message, but a dialog step's names a dialog scene; a prompt is titled by its name.
    for (const ContentRecord* step : scan.RecordsOf("infos/tutorial.lua")) {
        const std::string where = step->file + " " + step->where;
        if (!SameName(step->Get("Type"), "dialog"))
            used.Add(step->Get("Message"), where + ".Message");
        if (SameName(step->Get("Type"), "prompt"))
            used.Add(step->Get("Name"), where + ".Name");
    }
    for (const ContentRecord* row : scan.RecordsOf("infos/actions.lua"))
        ActionTexts(row->Get("Action"), Vars(*row), row->file + " " + row->where, used);
    for (const ContentText& text : scan.texts) {
        std::string keyword;
        std::vector<std::string> vars;
        if (SplitInlineAction(text.value, keyword, vars))
            ActionTexts(keyword, vars, text.file + " " + text.where, used);
    }
    // The find messages of items that have them.
    for (const ContentRecord* item : scan.RecordsOf("infos/items.lua")) {
        if (!item->IsTrue("ShowFindMessage"))
            continue;
        const std::string& name = item->Get("Name");
        const std::string where = item->file + " " + item->where + ".ShowFindMessage";
        used.Add("FOUND_ALL_" + name, where);
        if (std::atoi(item->Get("MaxQuantity").c_str()) > 1) {
            used.Add("FIND_MORE_" + name, where);
            used.Add("FOUND_PARTIAL_" + name, where);
        }
    }
    // A hint's name (an item's, a close-up's, a global hint's) shows its hint record's texts, or itself
    // when there is no record.
    std::set<std::string> hintNames;
    for (const ContentRecord* hint : scan.RecordsOf("infos/hints.lua"))
        hintNames.insert(Lower(hint->Get("Name")));
    const std::pair<const char*, const char*> hintFields[] = {
        {"infos/items.lua", "HintID"}, {"infos/minigames.lua", "HintID"}, {"infos/globalhints.lua", "Hint"}};
    for (const auto& [file, key] : hintFields)
        for (const ContentRecord* record : scan.RecordsOf(file)) {
            const std::string& hint = record->Get(key);
            if (!hint.empty() && hintNames.count(Lower(hint)) == 0)
                used.Add(hint, record->file + " " + record->where + "." + key);
        }
    // Hidden-object lists written as texts: every listed object's name (group rows show their group's
    // texts); a pair game's summary line, whose ids are its CustomData with the count's ending.
    for (const ContentRecord* game : scan.RecordsOf("infos/minigames.lua")) {
        const std::string ui = Lower(game->Get("UIType"));
        const std::string where = game->file + " " + game->where;
        if (ui == "morv_ho_pair" && !game->Get("CustomData").empty())
            for (const char* ending : {"_DONE", "_SINGLE", "_PLURAL"})
                used.Add(game->Get("CustomData") + ending, where + ".CustomData");
        if (ui != "morv_ho" && ui != "ui_ho")
            continue;
        for (const ContentRecord* row : scan.RecordsOf("infos/itemlist.lua")) {
            if (!SameName(row->Get("Name"), game->Get("ItemList")) || row->IsTrue("IsGroup"))
                continue;
            const int from = std::atoi(row->Get("FromIdx").c_str());
            const int to = std::atoi(row->Get("ToIdx").c_str());
            if (from > 0 && to >= from) {
                for (int n = from; n <= to; ++n) {
                    char number[16];
                    std::snprintf(number, sizeof number, "%03d", n);
                    used.Add(row->Get("Item") + number, where + " list " + row->where);
                }
            } else {
                used.Add(row->Get("Item"), where + " list " + row->where);
            }
        }
    }
    // A room's text item shows its Image as a text.
    for (const ContentRecord& record : scan.records)
        if (record.Get("Name").find("[font:") != std::string::npos)
            used.Add(record.Get("Image"), record.file + " " + record.where + ".Image");
}

} // namespace

namespace {

// The languages whose string table has no string for a text, by text; a table that does not load is told
// in unreadable.
std::map<std::string, std::vector<std::string>> LanguagesWithout(const ContentScan& scan,
                                                                 const std::set<std::string>& texts,
                                                                 std::vector<std::string>& unreadable) {
    std::map<std::string, std::vector<std::string>> missing;
    lang::StrMan& strings = lang::StrMan::Instance();
    for (const std::string& language : scan.languages) {
        std::vector<std::string> logged;
        bool loaded = false;
        {
            LogRedirect redirect(logged);
            loaded = strings.Load("localization/" + language + ".bin");
        }
        if (!loaded) {
            unreadable.push_back("localization/" + language + ".bin: not a string table");
            continue;
        }
        for (const std::string& text : texts)
            if (strings.GetText(text).empty())
                missing[text].push_back(language);
    }
    // The table is the game's: the check leaves it empty, as before the game picks its language.
    strings.Clear();
    return missing;
}

std::string List(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

} // namespace

int CheckTextIds(const ContentScan& scan, std::vector<std::string>& findings) {
    if (scan.languages.empty()) {
        findings.push_back("localization/: no string table (*.bin)");
        return 1;
    }
    UsedIds used;
    CollectIds(scan, used);
    const size_t before = findings.size();
    std::set<std::string> ids;
    for (const auto& entry : used.ids)
        ids.insert(entry.first);
    // id -> languages without it
    const std::map<std::string, std::vector<std::string>> missing = LanguagesWithout(scan, ids, findings);
    for (const auto& [id, languages] : missing)
        findings.push_back(used.ids[id] + ": text id " + id + " has no string in " + List(languages));
    return int(findings.size() - before);
}

// ---- texts and pictures in one language only

int CheckOneLanguage(const ContentScan& scan, std::vector<std::string>& findings) {
    const size_t before = findings.size();
    std::vector<ContentText> plain;
    std::set<std::string> texts;
    for (const ContentText& text : ShownTexts(scan)) {
        if (LooksLikeId(text.value) || !HasLetter(text.value))
            continue;
        plain.push_back(text);
        texts.insert(text.value);
    }
    std::vector<std::string> unreadable; // the text ids' check tells them
    const std::map<std::string, std::vector<std::string>> missing = LanguagesWithout(scan, texts, unreadable);
    for (const ContentText& text : plain) {
        const auto found = missing.find(text.value);
        if (found == missing.end())
            continue;
        if (found->second.size() == scan.languages.size())
            findings.push_back(
                text.file + " " + text.where + ": \"" + text.value +
                "\" is shown as it stands, in one language whatever the player chose: make it a "
                "text id with a string in each language");
        else
            findings.push_back(text.file + " " + text.where + ": text id " + text.value +
                               " has no string in " + List(found->second));
    }
    // A picture of a language's own (its words in that language) needs its like in every other language's
    // folder, or that language shows none, or another's.
    for (const std::string& file : scan.files) {
        const size_t slash = file.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string language = Lower(file.substr(0, slash));
        if (std::find(scan.languages.begin(), scan.languages.end(), language) == scan.languages.end())
            continue;
        std::vector<std::string> lacking;
        for (const std::string& other : scan.languages)
            if (other != language && scan.byLowerCase.count(Lower(other + file.substr(slash))) == 0)
                lacking.push_back(other);
        if (!lacking.empty())
            findings.push_back(file + ": a picture of " + language + "'s own that " + List(lacking) +
                               " lacks: its words read in one language only");
    }
    return int(findings.size() - before);
}

// ---- close-ups' hints

int CheckCloseUpHints(const ContentScan& scan, std::vector<std::string>& findings) {
    int count = 0;
    for (const ContentRecord* game : scan.RecordsOf("infos/minigames.lua")) {
        if (game->Get("HintID").empty())
            continue;
        const std::string& clear = game->Get("ClearTooltip");
        if (!clear.empty() && std::atof(clear.c_str()) >= 0.0)
            continue;
        findings.push_back(game->file + " " + game->where + ": close-up " + game->Get("Name") +
                           " shows hint " + game->Get("HintID") +
                           " but does not clear it on closing (ClearTooltip " +
                           (clear.empty() ? std::string("absent") : clear) + ")");
        ++count;
    }
    return count;
}

// ---- items under the bars

namespace {

// A rectangle in design pixels of the screen.
struct Box {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    bool Overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool Holds(const Box& other) const {
        return left <= other.left && other.right <= right && top <= other.top && other.bottom <= bottom;
    }
};

// The game screen's bars that stand over every room and close-up (a close-up's own bar takes the bottom
// bar's place), each with its place on the screen; the goals drawer opens only when asked.
std::vector<std::pair<std::string, Box>> Bars(const ContentScan& scan) {
    static const char* const kBars[] = {"panel_bottom", "panel_left", "panel_right", "goal_bg"};
    const double width = screen::kDesignWidth;
    const double height = screen::kDesignHeight;
    std::vector<std::pair<std::string, Box>> bars;
    const std::vector<const ContentRecord*> records = scan.RecordsOf("ui/game_screen.ui");
    auto find = [&](const std::string& where) -> const ContentRecord* {
        for (const ContentRecord* record : records)
            if (record->where == where)
                return record;
        return nullptr;
    };
    for (const char* name : kBars) {
        for (const ContentRecord* widget : records) {
            if (widget->Get("Name") != name)
                continue;
            const ContentRecord* pos = find(widget->where + ".Pos");
            const ContentRecord* size = find(widget->where + ".Size");
            if (!pos || !size)
                break;
            Box box;
            box.left = std::atof(pos->Get("1").c_str()) * width;
            box.top = std::atof(pos->Get("2").c_str()) * height;
            box.right = box.left + std::atof(size->Get("1").c_str()) * width;
            box.bottom = box.top + std::atof(size->Get("2").c_str()) * height;
            bars.emplace_back(name, box);
            break;
        }
    }
    return bars;
}

// The views of a room that scrolls by up to range pixels, a few pixels apart, both ends among them.
std::vector<double> Offsets(double range) {
    std::vector<double> offsets;
    for (double at = 0.0; at < range; at += 4.0)
        offsets.push_back(at);
    offsets.push_back(range);
    return offsets;
}

// A thing the player takes, or one that shows during play and answers a click.
bool MustBeReachable(const ContentRecord& item) {
    if (item.IsTrue("IsInventory"))
        return true;
    if (item.IsTrue("IsVisible"))
        return false;
    return !item.Get("Tooltip").empty() || !item.Get("OnUse").empty() || !item.Get("OnPickup").empty();
}

// A thing in view from the start that names itself or answers a click. Large ones may run under the
// bottom bar, which hides only their foot; the small bars in the corners would hide a corner of it.
bool ShownToClick(const ContentRecord& item) {
    return item.IsTrue("IsVisible") && (!item.Get("Tooltip").empty() || !item.Get("OnUse").empty());
}

bool IsBottomBar(const std::string& name) {
    return name == "panel_bottom";
}

} // namespace

int CheckItemsUnderBars(const ContentScan& scan, std::vector<std::string>& findings) {
    const std::vector<std::pair<std::string, Box>> bars = Bars(scan);
    if (bars.empty())
        return 0;
    const double screenWidth = screen::kDesignWidth;
    const double screenHeight = screen::kDesignHeight;
    const Box screenBox{0.0, 0.0, screenWidth, screenHeight};
    int count = 0;
    for (const ContentRecord* room : scan.RecordsOf("infos/room.lua")) {
        const std::string& file = room->Get("File");
        if (file.empty() || room->Get("Name").empty())
            continue;
        const std::vector<const ContentRecord*> records = scan.RecordsOf(file);
        double width = screenWidth;
        double height = screenHeight;
        for (const ContentRecord* record : records) {
            if (record->where != "Info")
                continue;
            if (std::atoi(record->Get("Width").c_str()) >= 1)
                width = std::atoi(record->Get("Width").c_str());
            if (std::atoi(record->Get("Height").c_str()) >= 1)
                height = std::atoi(record->Get("Height").c_str());
        }
        // A room larger than the screen that scrolls keeps screen pixels and is seen through a moving
        // view; any other room is fitted to the screen.
        const bool scrolls = room->IsTrue("CanScroll") && (width > screenWidth || height > screenHeight);
        const double scaleX = scrolls ? 1.0 : screenWidth / width;
        const double scaleY = scrolls ? 1.0 : screenHeight / height;
        const double rangeX = scrolls ? std::max(0.0, width - screenWidth) : 0.0;
        const double rangeY = scrolls ? std::max(0.0, height - screenHeight) : 0.0;
        // The pointer near an edge moves the view on, while it can still move that way.
        const std::string& threshold = room->Get("ScrollThreshold");
        const double margin = scrolls && room->IsTrue("CanMouseScroll")
                                  ? (threshold.empty() ? 0.1 : std::atof(threshold.c_str()))
                                  : 0.0;
        for (const ContentRecord* layer : records) {
            if (layer->where.rfind("Layers[", 0) != 0 || layer->where.find('.') != std::string::npos)
                continue;
            const std::string& spec = layer->Get("Name");
            const ContentRecord* item = FindItem(scan, spec.substr(0, spec.find('[')));
            if (!item)
                continue;
            // A physics puzzle is handled by its pieces, and its OnUse runs when it is solved, not on a
            // click.
            if (spec.find("[puzzle") != std::string::npos)
                continue;
            const bool whole = MustBeReachable(*item);
            if (!whole && !ShownToClick(*item))
                continue;
            const double x = std::atof(layer->Get("X").c_str()) * scaleX;
            const double y = std::atof(layer->Get("Y").c_str()) * scaleY;
            const double w = std::atof(layer->Get("Width").c_str()) * scaleX;
            const double h = std::atof(layer->Get("Height").c_str()) * scaleY;
            // Reachable in a view that shows it whole, clear of every bar, and not only where the pointer
            // would move the view; else named by the bars over it in the views that show it.
            std::vector<bool> over(bars.size(), false);
            bool reachable = false;
            for (double dy : Offsets(rangeY)) {
                for (double dx : Offsets(rangeX)) {
                    const Box box{x - dx, y - dy, x - dx + w, y - dy + h};
                    if (scrolls && !screenBox.Holds(box))
                        continue;
                    Box still = screenBox;
                    if (dx > 0.0)
                        still.left = margin * screenWidth;
                    if (dx < rangeX)
                        still.right = screenWidth - margin * screenWidth;
                    if (dy > 0.0)
                        still.top = margin * screenHeight;
                    if (dy < rangeY)
                        still.bottom = screenHeight - margin * screenHeight;
                    bool clear = true;
                    for (size_t i = 0; i < bars.size(); ++i)
                        if ((whole || !IsBottomBar(bars[i].first)) && box.Overlaps(bars[i].second)) {
                            over[i] = true;
                            clear = false;
                        }
                    reachable = clear && box.Overlaps(still);
                    if (reachable)
                        break;
                }
                if (reachable)
                    break;
            }
            std::string names;
            for (size_t i = 0; i < bars.size(); ++i)
                if (over[i])
                    names += (names.empty() ? "" : ", ") + bars[i].first;
            if (reachable || names.empty())
                continue;
            findings.push_back(layer->file + " " + layer->where + ": item " + spec + " of room " +
                               room->Get("Name") + " lies under the bar " + names +
                               (scrolls ? " in every view" : ""));
            ++count;
        }
    }
    return count;
}

// ---- file names

namespace {

const char* const kFileKinds[] = {".png", ".jpg", ".jpeg", ".tga", ".bmp", ".dds", ".wav", ".ogg",
                                  ".mp3", ".mod", ".xm",   ".it",  ".s3m", ".lua", ".ui",  ".skin",
                                  ".p2d", ".avi", ".ttf",  ".otf", ".ani", ".cur", ".sbp", ".sbd"};

bool NamesAFile(const std::string& text) {
    if (text.empty() || text.find_first_of(" \n\t%") != std::string::npos)
        return false;
    const std::string lower = Lower(text);
    return std::any_of(std::begin(kFileKinds), std::end(kFileKinds), [&](const char* kind) {
        return EndsWith(lower, kind) && lower.size() > strlen(kind);
    });
}

std::string Normal(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return fs::path(path).lexically_normal().generic_string();
}

} // namespace

int CheckFileNames(const ContentScan& scan, std::vector<std::string>& findings) {
    int count = 0;
    std::set<std::string> reported;
    const Sprites sprites = CollectSprites(scan);
    for (const ContentText& text : scan.texts) {
        if (!NamesAFile(text.value))
            continue;
        const std::string name = Normal(text.value);
        // Named from the content folder, or from the naming file's own folder (a room's pictures).
        const std::string folder = fs::path(text.file).parent_path().generic_string();
        std::vector<std::string> places = {name};
        if (!folder.empty())
            places.push_back(Normal(folder + "/" + name));
        // A sprite set's entry of that name gives the picture (a room's picture in the player's language).
        bool found = std::any_of(places.begin(), places.end(), [&](const std::string& p) {
            return scan.files.count(p) != 0 || sprites.Has(p);
        });
        // Or a picture of a language's own, in the language's folder (looked up in lower case); one that
        // some language lacks is the languages' check's.
        if (!found)
            found =
                std::any_of(scan.languages.begin(), scan.languages.end(), [&](const std::string& language) {
                    return scan.files.count(Lower(language + "/" + name)) != 0;
                });
        if (found)
            continue;
        std::string other;
        for (const std::string& place : places) {
            const auto alike = scan.byLowerCase.find(Lower(place));
            if (alike != scan.byLowerCase.end()) {
                other = alike->second.front();
                break;
            }
        }
        const std::string key = text.file + "|" + name;
        if (!reported.insert(key).second)
            continue;
        if (!other.empty())
            findings.push_back(text.file + " " + text.where + ": names " + text.value +
                               ", which exists only as " + other);
        else
            findings.push_back(text.file + " " + text.where + ": names " + text.value +
                               ", which the build does not make");
        ++count;
    }
    return count;
}

// ---- things worked only by a drag

namespace {

bool IsDraggable(const ContentRecord& state) {
    return state.IsTrue("CanDragX") || state.IsTrue("CanDragY") || !state.Get("CanDragRotate").empty() ||
           !state.Get("CanDragPath").empty();
}

// A room file's layer name is the item's, but for a kind ("name[kind:...]") and a prefix ("#", "$").
std::string LayerItemName(std::string name) {
    name = name.substr(0, name.find('['));
    while (!name.empty() && (name[0] == '#' || name[0] == '$'))
        name.erase(0, 1);
    return name;
}

// The states an item can be in: its first, those actions set on it, and those its states lead to.
std::vector<std::string> StatesOf(const ContentScan& scan, const ContentRecord& item,
                                  const std::map<std::string, const ContentRecord*>& states) {
    std::vector<std::string> todo;
    if (!item.Get("State").empty())
        todo.push_back(Lower(item.Get("State")));
    for (const ContentRecord* row : scan.RecordsOf("infos/actions.lua"))
        if (row->Get("Action") == "SET_STATE" && SameName(row->Get("ItemID"), item.Get("Name")))
            todo.push_back(Lower(row->Get("Var1")));
    std::vector<std::string> reached;
    while (!todo.empty()) {
        const std::string name = todo.back();
        todo.pop_back();
        if (name.empty() || std::find(reached.begin(), reached.end(), name) != reached.end())
            continue;
        reached.push_back(name);
        const auto found = states.find(name);
        if (found == states.end())
            continue;
        const ContentRecord& state = *found->second;
        for (const char* key : {"LeftClick", "RightClick", "AnimationEnd"})
            todo.push_back(Lower(state.Get(key)));
        // "keywords:state, keywords:state"
        std::string pairs = state.Get("Keywords");
        for (size_t colon = pairs.find(':'); colon != std::string::npos; colon = pairs.find(':')) {
            const size_t comma = pairs.find(',', colon);
            std::string target =
                pairs.substr(colon + 1, comma == std::string::npos ? std::string::npos : comma - colon - 1);
            target.erase(0, target.find_first_not_of(' '));
            target.erase(target.find_last_not_of(' ') + 1);
            todo.push_back(Lower(target));
            pairs = comma == std::string::npos ? std::string() : pairs.substr(comma + 1);
        }
    }
    return reached;
}

// The action list shows a line: one of its rows is an action that shows a text.
bool ShowsALine(const ContentScan& scan, const std::string& list) {
    if (list.empty())
        return false;
    std::string keyword;
    std::vector<std::string> vars;
    if (SplitInlineAction(list, keyword, vars)) {
        UsedIds used;
        ActionTexts(keyword, vars, std::string(), used);
        return !used.ids.empty();
    }
    for (const ContentRecord* row : scan.RecordsOf("infos/actions.lua")) {
        if (!SameName(row->Get("Name"), list))
            continue;
        UsedIds used;
        ActionTexts(row->Get("Action"), Vars(*row), std::string(), used);
        if (!used.ids.empty())
            return true;
    }
    return false;
}

bool HintButtonNames(const ContentRecord& item) {
    return !item.Get("HintID").empty() &&
           (item.IsTrue("ShowHint") || !item.Get("Keyword_Hint").empty() || item.IsTrue("ShowExplicitHint"));
}

} // namespace

int CheckDragOnlyItems(const ContentScan& scan, std::vector<std::string>& findings) {
    std::map<std::string, const ContentRecord*> states;
    for (const ContentRecord* state : scan.RecordsOf("infos/itemstates.lua"))
        states.emplace(Lower(state->Get("Name")), state);
    // Where each item stands: the room files of infos/room.lua, and the close-ups that show a hint as they
    // open.
    std::map<std::string, std::string> placeOf;
    for (const ContentRecord* room : scan.RecordsOf("infos/room.lua"))
        for (const ContentRecord* layer : scan.RecordsOf(room->Get("File")))
            if (layer->where.rfind("Layers[", 0) == 0 && !layer->Get("Name").empty())
                placeOf.emplace(Lower(LayerItemName(layer->Get("Name"))), room->Get("Name"));
    std::set<std::string> hintedCloseUps;
    for (const ContentRecord* game : scan.RecordsOf("infos/minigames.lua"))
        if (!game->Get("HintID").empty())
            hintedCloseUps.insert(Lower(game->Get("Room").empty() ? game->Get("Name") : game->Get("Room")));

    int count = 0;
    for (const ContentRecord* item : scan.RecordsOf("infos/items.lua")) {
        const auto place = placeOf.find(Lower(item->Get("Name")));
        if (place == placeOf.end())
            continue;
        if (HintButtonNames(*item) || hintedCloseUps.count(Lower(place->second)))
            continue;
        for (const std::string& name : StatesOf(scan, *item, states)) {
            const auto found = states.find(name);
            if (found == states.end())
                continue;
            const ContentRecord& state = *found->second;
            // A click that works it, or says how it is worked.
            if (!IsDraggable(state) || !state.Get("LeftClick").empty() ||
                ShowsALine(scan, state.Get("OnLeftClick")))
                continue;
            findings.push_back(item->file + " " + item->where + ": " + item->Get("Name") + " in " +
                               place->second + " moves only when dragged (state " + state.Get("Name") +
                               ") and nothing says so: no line on a click and no hint");
            ++count;
            break;
        }
    }
    return count;
}

// ---- journal pages' pictures

int CheckJournalPictures(const ContentScan& scan, std::vector<std::string>& findings) {
    int count = 0;
    for (const ContentRecord* page : scan.RecordsOf("infos/journal.lua")) {
        const std::string& layout = page->Get("Layout");
        if (layout.empty() || page->Get("ID").empty() || !page->Get("Image").empty())
            continue;
        const std::string picture = layout + "_image";
        for (const ContentRecord* widget : scan.RecordsOf("ui/" + layout + ".ui")) {
            if (!SameName(widget->Get("Name"), picture))
                continue;
            findings.push_back("journal page " + page->Get("ID") + " (" + page->file + " " + page->where +
                               ") names no Image: its layout's picture " + picture + " stays empty");
            ++count;
            break;
        }
    }
    return count;
}

int CheckBoundWidgets(const ContentScan& scan, std::vector<std::string>& findings) {
    int count = 0;
    for (const bound_widgets::Panel& panel : bound_widgets::kPanels) {
        const std::string file(panel.file);
        const bool broken = std::any_of(scan.broken.begin(), scan.broken.end(),
                                        [&file](const auto& entry) { return entry.first == file; });
        if (broken)
            continue; // a finding of the script files already
        if (!scan.files.count(file)) {
            findings.push_back(file + " is missing: the game binds its widgets");
            ++count;
            continue;
        }
        const std::vector<const ContentRecord*> records = scan.RecordsOf(file);
        for (std::string_view widget : panel.widgets) {
            const bool there =
                std::any_of(records.begin(), records.end(), [widget](const ContentRecord* record) {
                    return bound_widgets::SameName(record->Get("Name"), widget);
                });
            if (there)
                continue;
            findings.push_back(file + " has no widget " + std::string(widget) +
                               ", which the game binds: the screen would not answer it");
            ++count;
        }
    }
    return count;
}

} // namespace datacheck

// ---- the strings' characters in the fonts

namespace datacheck {

namespace {

// Every string of one language's table, or false when the table does not load.
bool LanguageStrings(const std::string& language, std::vector<std::wstring>& strings) {
    lang::StrMan& table = lang::StrMan::Instance();
    std::vector<std::string> logged;
    bool loaded = false;
    {
        LogRedirect redirect(logged);
        loaded = table.Load("localization/" + language + ".bin");
    }
    if (loaded)
        table.ForEach([&](const lang::StrEntry* entry) { strings.push_back(entry->text); });
    // The table's own order is its hashes'; the findings come in the texts' order.
    std::sort(strings.begin(), strings.end());
    table.Clear();
    return loaded;
}

std::string Excerpt(const std::wstring& text, size_t at) {
    const size_t from = at > 20 ? at - 20 : 0;
    return "\"" + util::ToNarrow(text.substr(from, 40)) + "\"";
}

std::string CodeName(wchar_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
    return util::ToNarrow(std::wstring(1, code)) + " (" + name + ")";
}

} // namespace

int CheckFontGlyphs(const ContentScan& scan, std::vector<std::string>& findings) {
    std::map<std::string, std::set<wchar_t>> fonts;
    for (const ContentRecord& record : scan.records) {
        if (record.file.rfind("fonts/", 0) != 0 || !EndsWith(record.file, ".lua") ||
            record.where.rfind("Font[", 0) != 0)
            continue;
        std::set<wchar_t>& codes = fonts[record.file];
        const std::string& glyph = record.Get("Glyph");
        if (!glyph.empty())
            codes.insert(wchar_t(static_cast<unsigned char>(glyph[0])));
        else if (!record.Get("GlyphID").empty())
            codes.insert(wchar_t(std::atoi(record.Get("GlyphID").c_str())));
    }
    const size_t before = findings.size();
    for (const std::string& language : scan.languages) {
        std::vector<std::wstring> strings;
        if (!LanguageStrings(language, strings))
            continue; // the text ids' check tells it
        // code -> the first string that holds it, and where
        std::map<wchar_t, std::pair<const std::wstring*, size_t>> used;
        for (const std::wstring& text : strings)
            for (size_t i = 0; i < text.size(); ++i)
                used.emplace(text[i], std::make_pair(&text, i));
        for (const auto& [code, where] : used) {
            // Line controls, and the markers the lettering reads as a highlight or a bound space.
            if (code < 32 || code == wchar_t(Font::kHighlightMarker) ||
                code == wchar_t(Font::kNonBreakingSpace))
                continue;
            std::string without;
            for (const auto& [font, codes] : fonts)
                if (codes.count(code) == 0)
                    without += (without.empty() ? "" : ", ") + font;
            if (!without.empty())
                findings.push_back("localization/" + language + ".bin: " + CodeName(code) + " in " +
                                   Excerpt(*where.first, where.second) + " has no glyph in " + without);
        }
    }
    return int(findings.size() - before);
}

int CheckBoundGuillemets(const ContentScan& scan, std::vector<std::string>& findings) {
    const size_t before = findings.size();
    for (const std::string& language : scan.languages) {
        std::vector<std::wstring> strings;
        if (!LanguageStrings(language, strings))
            continue;
        for (const std::wstring& text : strings)
            for (size_t i = 0; i < text.size(); ++i) {
                const bool opening = text[i] == L'\u00AB' && i + 1 < text.size() && text[i + 1] == L' ';
                const bool closing = text[i] == L'\u00BB' && i > 0 && text[i - 1] == L' ';
                if (opening || closing)
                    findings.push_back("localization/" + language + ".bin: " + Excerpt(text, i) + ": the " +
                                       (opening ? "opening" : "closing") +
                                       " guillemet is parted from its word by a breaking space: use a "
                                       "non-breaking one (U+00A0)");
            }
    }
    return int(findings.size() - before);
}

} // namespace datacheck
