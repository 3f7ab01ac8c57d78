/*
 * Adds keyword counts, profile data, minigame data and tutorial progress to the save store of
 * GameRMS. Keywords go straight into the keyword store or are staged in memory first and committed
 * later; setting and clearing them can raise or lower the keyword level and tells the listeners.
 * ReadExtra and WriteExtra handle the four added blocks and must keep them in the same order. When
 * one of them cannot be read, Load puts the backup in place of the file and reads once more. The
 * profile events pass the same index to the separate stores, so that one index means one player
 * throughout.
 */
#include "hom/data/hom_game_rms.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <lua.hpp>
#include <vector>

#include "app/damaged_save_text.h"
#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/data/hom_tutorial_progress.h"
#include "hom/data/keyword_def_data.h"
#include "hom/rooms/hom_inventory.h"

namespace {

// Shared by the whole process rather than kept per store, and not reset when a profile changes.
int gSaveLevel = 1;

// Indexed directly by level, so there must be a text for each value from 0 to kMaxSaveLevel.
const char* const kSaveLevelTexts[] = {
    "Save level set to default",
    "Save level set to per main room load",
    "Save level set to per room load",
    "Save level set to minigame completion mode",
    "Save level set to per inventory mode",
    "Save level set to paranoid mode",
};

const char* const kListSeparators = ",;/&";

// A decimal count with an optional sign; no number, or one below 1, counts 1.
int ParseCount(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin) {
        return 1;
    }
    // A long may be wider than an int, so the value is brought into range before the cast. "3x"
    // counts 3, "abc" and "-4" count 1, and a number too large for an int counts INT_MAX.
    const long clamped = std::clamp<long>(value, INT_MIN, INT_MAX);
    return clamped < 1 ? 1 : static_cast<int>(clamped);
}

// The console's functions. Texts arrive as string arguments, never as script code.
const char* TextArgument(lua_State* state) {
    const char* text = lua_tostring(state, 1);
    return text != nullptr ? text : "";
}

int NativeSetKeywords(lua_State* state) {
    // Instance is null while no store of this class exists; the command then does nothing.
    if (HOMGameRMS* store = HOMGameRMS::Instance()) {
        store->SetKeywords(TextArgument(state), false, nullptr, true);
    }
    return 0;
}

int NativeStageKeywords(lua_State* state) {
    if (HOMGameRMS* store = HOMGameRMS::Instance()) {
        store->SetKeywords(TextArgument(state), true, nullptr, true);
    }
    return 0;
}

int NativeTestKeywords(lua_State* state) {
    HOMGameRMS* store = HOMGameRMS::Instance();
    const char* text = TextArgument(state);
    // Without a store the answer is "not set", so the script gets a boolean either way.
    const bool set = store != nullptr && store->TestKeywords(text);
    ELOG(MSG_COMMENT) << "Keywords " << text << (set ? " are set" : " are not set");
    lua_pushboolean(state, set ? 1 : 0);
    return 1;
}

int NativeCommitKeywords(lua_State*) {
    if (HOMGameRMS* store = HOMGameRMS::Instance()) {
        store->CommitKeywords(nullptr);
    }
    return 0;
}

int NativeClearKeywords(lua_State*) {
    if (HOMGameRMS* store = HOMGameRMS::Instance()) {
        store->ClearKeywords(nullptr, true);
    }
    return 0;
}

int NativeSetSaveLevel(lua_State* state) {
    // lua_isnumber also accepts a string that reads as a number, so "3" works like 3.
    if (!lua_isnumber(state, 1)) {
        return 0;
    }
    const lua_Number level = lua_tonumber(state, 1);
    // Compared before the cast to int, so that -0.5 is refused instead of being cut to 0, while
    // 2.7 passes and becomes 2.
    if (level < 0 || level > HOMGameRMS::kMaxSaveLevel) {
        ELOG(MSG_WARNING) << "Save levels are 0 to " << HOMGameRMS::kMaxSaveLevel;
        return 0;
    }
    HOMGameRMS::ChangeSaveLevel(static_cast<int>(level));
    return 0;
}

int NativeDumpSaveInfo(lua_State*) {
    if (HOMGameRMS* store = HOMGameRMS::Instance()) {
        store->DumpInfo();
    }
    return 0;
}

} // namespace

void HOMGameRMS::RegisterConsoleCommands(lua_State* state) {
    if (state == nullptr) {
        return;
    }
    static const luaL_Reg natives[] = {
        {"SetKeywords", NativeSetKeywords},     {"StageKeywords", NativeStageKeywords},
        {"TestKeywords", NativeTestKeywords},   {"CommitKeywords", NativeCommitKeywords},
        {"ClearKeywords", NativeClearKeywords}, {"SetSaveLevel", NativeSetSaveLevel},
        {"DumpSaveInfo", NativeDumpSaveInfo},   {nullptr, nullptr}};
    luaL_register(state, "Engine", natives);
    // luaL_register leaves the Engine table on the stack; popping it gives the caller its stack
    // back unchanged.
    lua_pop(state, 1);
}

HOMGameRMS::HOMGameRMS(const std::string& saveFolder, const std::string& saveFileName)
    : GameRMS(saveFolder, saveFileName), keywords(this) {}

HOMGameRMS::~HOMGameRMS() = default;

HOMGameRMS* HOMGameRMS::Instance() {
    // Null both when there is no store and when the current one is of another class, so callers
    // have to check.
    return dynamic_cast<HOMGameRMS*>(GameRMS::Instance());
}

// --- save level ---

int HOMGameRMS::GetSaveLevel() {
    return gSaveLevel;
}

void HOMGameRMS::SetSaveLevel(int level) {
    gSaveLevel = level;
}

const char* HOMGameRMS::GetSaveLevelText(int level) {
    return level >= 0 && level <= kMaxSaveLevel ? kSaveLevelTexts[level] : nullptr;
}

// The lookup of the text doubles as the range check: a level without a text changes nothing and
// logs nothing. SetSaveLevel stores its argument directly, without check or message.
void HOMGameRMS::ChangeSaveLevel(int level) {
    const char* text = GetSaveLevelText(level);
    if (text == nullptr) {
        return;
    }
    gSaveLevel = level;
    ELOG(MSG_COMMENT) << text;
}

// Called after each operation that changes keywords; at any level but the highest it does nothing,
// and the change waits for another save.
void HOMGameRMS::SaveAtTopLevel() {
    if (gSaveLevel == kMaxSaveLevel) {
        Save();
    }
}

// --- keywords ---

HOMGameRMS::KeywordEntry HOMGameRMS::ParseKeyword(const std::string& entry, bool setting) {
    // Splits "name[count]" at the first "[" and the last "]": "gate[3]" gives the name "gate" and
    // the count 3, and "gate[]" counts 1. Whatever follows the last "]" is dropped.
    KeywordEntry result;
    const size_t open = entry.find('[');
    const size_t close = entry.rfind(']');
    // A text that begins with "[" is a plain name, brackets and all.
    if (open == std::string::npos || open == 0 || close == std::string::npos || close <= open) {
        result.name = entry;
        return result;
    }
    result.name = entry.substr(0, open);
    std::string countText = entry.substr(open + 1, close - open - 1);
    // Only setting knows the adding form: "gate[+2]" raises the count by 2, while "gate[2]"
    // replaces it. In a test the plus sign stays in the text and is read as the sign of the
    // number.
    if (setting && !countText.empty() && countText[0] == '+') {
        result.add = true;
        countText.erase(0, 1);
    }
    result.count = ParseCount(countText);
    return result;
}

// "a,b[2]" sets a to 1 only after the list is split, then b to 2, each with its own call to the
// listeners. The save check comes once, after the whole list.
void HOMGameRMS::SetKeywords(const std::string& text, bool stage, const void* tag, bool notify) {
    if (AllowKeywordLists()) {
        for (const std::string& piece : util::Split(text, kListSeparators, true)) {
            SetKeyword(piece, stage, tag, notify);
        }
    } else {
        SetKeyword(text, stage, tag, notify);
    }
    SaveAtTopLevel();
}

void HOMGameRMS::SetKeyword(const std::string& entry, bool stage, const void* tag, bool notify) {
    const KeywordEntry parsed = ParseKeyword(entry, true);
    // May be null, as a keyword needs no definition. Such a keyword goes into the profile's own
    // set and leaves the keyword level alone.
    const KeywordDefInfo* definition = KeywordDefData::Instance().Find(parsed.name);
    if (stage) {
        StagedKeyword* record = staged.Find(parsed.name);
        if (record == nullptr) {
            auto created = std::make_unique<StagedKeyword>();
            created->name = parsed.name;
            // Taken before Add, since the owning pointer may be empty afterwards. If Add refuses
            // the name, the call ends without touching the level or the listeners.
            record = created.get();
            if (!staged.Add(parsed.name, created)) {
                return;
            }
        }
        // Values are not limited; a sum past the 32-bit range wraps as the keyword store's does.
        record->count =
            parsed.add
                ? static_cast<int>(static_cast<unsigned>(record->count) + static_cast<unsigned>(parsed.count))
                : parsed.count;
        // The last caller to stage a keyword owns it. A commit or clear with an earlier caller's
        // tag then passes this record over.
        record->tag = tag;
    } else {
        // Odd but intended by the data: Global true puts the keyword into the profile's own set, and a
        // definition with Global false into the set shared by all players.
        const bool perProfile = definition == nullptr || definition->Global;
        keywords.SetValue(parsed.name, perProfile, parsed.count, parsed.add);
    }
    // Setting can only raise the level, and a staged keyword raises it at once, before any commit.
    // Lowering it takes RecomputeKeywordLevel.
    if (definition != nullptr && definition->Level > keywordLevel) {
        keywordLevel = definition->Level;
    }
    if (notify) {
        // Listeners get the entry as written, count included, such as "gate[+2]", not the bare
        // name.
        Notify(entry);
    }
}

bool HOMGameRMS::TestKeywords(const std::string& text) {
    if (!AllowKeywordLists()) {
        return TestKeyword(text);
    }
    // The pieces are joined by "and", whichever separator stands between them, and the first one
    // that fails ends the test. A list without pieces passes.
    for (const std::string& piece : util::Split(text, kListSeparators, true)) {
        if (!TestKeyword(piece)) {
            return false;
        }
    }
    return true;
}

bool HOMGameRMS::TestKeyword(const std::string& entry) {
    const KeywordEntry parsed = ParseKeyword(entry, false);
    // A staged record answers alone, whatever the store holds.
    if (const StagedKeyword* record = staged.Find(parsed.name)) {
        // With 2 staged and 5 in the store, "gate[3]" fails until the staged record is cleared.
        return record->count >= parsed.count;
    }
    return keywords.IsAtLeast(parsed.name, parsed.count, true, true);
}

void HOMGameRMS::CommitKeywords(const void* tag) {
    // The texts are taken first: a listener may stage or clear keywords while they are set.
    std::vector<std::string> texts;
    for (const auto& item : staged) {
        const StagedKeyword& record = *item.second;
        // A null tag commits everything that is staged, whoever staged it.
        if (tag == nullptr || record.tag == tag) {
            // Rebuilds text that ParseKeyword reads back: a count of 1 gives "gate" and 4 gives
            // "gate[4]". Without a plus sign, the staged count replaces the stored one instead of
            // being added to it.
            texts.push_back(record.count < 2 ? record.name
                                             : util::Format("%s[%i]", record.name.c_str(), record.count));
        }
    }
    // Committed records stay staged, as the data expects: the owner clears them when it is done.
    for (const std::string& text : texts) {
        SetKeywords(text, false, nullptr, true);
    }
    SaveAtTopLevel();
}

// Forgets staged records, all of them for a null tag, after which TestKeyword answers from the
// store again. When nothing is staged, or nothing carries the tag, it returns early without a
// notification or a save.
void HOMGameRMS::ClearKeywords(const void* tag, bool notify) {
    if (staged.Empty()) {
        return;
    }
    if (tag != nullptr) {
        // The names are copied out first, because removing records during the walk would disturb
        // the container being walked.
        std::vector<std::string> names;
        for (const auto& item : staged) {
            if (item.second->tag == tag) {
                names.push_back(item.second->name);
            }
        }
        if (names.empty()) {
            return;
        }
        for (const std::string& name : names) {
            staged.Remove(name);
        }
    } else {
        staged.Clear();
    }
    // Must follow the removal, as it works out the level from the records still staged and from
    // the store.
    RecomputeKeywordLevel();
    if (notify) {
        // No single keyword was set here, so listeners receive an empty text and must be ready for
        // it.
        Notify(std::string());
    }
    SaveAtTopLevel();
}

// Each object can have one listener, since the key is made from its address. A second registration
// is ignored unless replace is true, which swaps the callback and the value in place.
void HOMGameRMS::AddKeywordListener(void* object, KeywordCallback callback, int value, bool replace) {
    const num::KeyedMap<KeywordListener>::Key key = num::KeyedMap<KeywordListener>::KeyOf(object);
    if (KeywordListener* existing = listeners.Find(key)) {
        if (replace) {
            existing->callback = callback;
            existing->value = value;
        }
        return;
    }
    auto listener = std::make_unique<KeywordListener>();
    listener->callback = callback;
    listener->object = object;
    listener->value = value;
    // The pointer is released only once the map has accepted it; otherwise the listener is freed
    // here at the end of the scope.
    if (listeners.Insert(key, listener.get())) {
        listener.release();
    }
}

void HOMGameRMS::RemoveKeywordListener(void* object) {
    listeners.Erase(num::KeyedMap<KeywordListener>::KeyOf(object), true);
}

void HOMGameRMS::Notify(const std::string& keyword) {
    // A callback may add or remove listeners (a room that closes removes its own): the walk goes over
    // the keys as they were, and a listener removed meanwhile is not called.
    for (const num::KeyedMap<KeywordListener>::Key key : listeners.Keys()) {
        const KeywordListener* found = listeners.Find(key);
        if (found == nullptr) {
            continue;
        }
        // Copied because the callback may remove its own listener, and the map's record could be
        // gone before the call returns.
        const KeywordListener listener = *found;
        if (listener.callback != nullptr) {
            listener.callback(listener.object, keyword, listener.value);
        }
    }
}

// Unlike ClearKeywords, this neither notifies listeners nor saves. The profile events and
// ResetExtra use it when the staged records no longer belong to the current player.
void HOMGameRMS::DropStaged() {
    staged.Clear();
    RecomputeKeywordLevel();
}

// The level is the highest Level among the defined keywords that are staged or held in the store
// with a count of at least 1, and 0 when there are none. With a staged keyword of Level 2 and a
// stored one of Level 5 it becomes 5.
void HOMGameRMS::RecomputeKeywordLevel() {
    int level = 0;
    const KeywordDefData& definitions = KeywordDefData::Instance();
    for (const auto& item : staged) {
        const KeywordDefInfo* definition = definitions.Find(item.second->name);
        if (definition != nullptr) {
            level = std::max(level, definition->Level);
        }
    }
    for (const auto& item : definitions.definitions) {
        const KeywordDefInfo& definition = *item.second;
        // The cheap comparison comes first, so the store is asked only about definitions that
        // could still raise the result.
        if (definition.Level > level && keywords.IsAtLeast(definition.Name, 1, true, true)) {
            level = definition.Level;
        }
    }
    keywordLevel = level;
}

int HOMGameRMS::GetDifficulty() {
    return 0;
}

bool HOMGameRMS::AllowKeywordLists() {
    return true;
}

// --- loading ---

bool HOMGameRMS::Load() {
    // Both flags describe a single load. ReadExtra sets the first and ShowCorruptSaveMessage the
    // second while the base class loads, so a value left from an earlier load would start a
    // needless restore or silence the message.
    tailFailed = false;
    playerTold = false;
    const bool loaded = GameRMS::Load();
    // Only a failure in the blocks added by this class is dealt with below; for anything else the
    // base class's result stands.
    if (!tailFailed) {
        return loaded;
    }
    // Left as it is, the next save would make the unreadable file the backup in place of the last one
    // that was whole.
    const std::string backup = GetBackupName();
    std::error_code error;
    // Regular files only: opening a pipe would block.
    if (UseBackups() && std::filesystem::is_regular_file(backup, error) &&
        ReplaceFile(backup, GetSavePath())) {
        ELOG(MSG_ERROR) << "Savegame unreadable. Restoring its backup: " << backup;
        // ReadExtra only ever sets this flag, so it has to be cleared here, or a good backup would
        // still count as failed.
        tailFailed = false;
        // The second load starts its own list of copies; the player hears of both.
        std::vector<std::string> kept = GetKeptAside();
        const bool restored = GameRMS::Load() && !tailFailed;
        kept.insert(kept.end(), GetKeptAside().begin(), GetKeptAside().end());
        // The base class may already have shown a message during either load; the player should
        // not get a second one.
        if (!playerTold) {
            ShowCorruptSaveMessage(DamagedSaveCaption(), DamagedSaveMessage(restored, kept));
        }
        return restored;
    }
    // Reached when backups are off, there is no backup file, or it could not be put in place.
    if (!playerTold) {
        ShowCorruptSaveMessage(DamagedSaveCaption(), DamagedSaveMessage(false, GetKeptAside()));
    }
    return false;
}

void HOMGameRMS::ShowCorruptSaveMessage(const std::string& caption, const std::string& message) {
    playerTold = true;
    GameRMS::ShowCorruptSaveMessage(caption, message);
}

// --- profile events ---

bool HOMGameRMS::OnProfileSelected(int index) {
    const std::string name = GetProfileName();
    // Without a name no profile is made, and the data, the selection and the staged keywords stay
    // as they were.
    if (name.empty()) {
        return false;
    }
    HOMProfileData& data = HOMProfileData::Instance();
    // The slot gets a fresh profile before it is selected, so that Select finds the new player's
    // data there.
    data.SetProfile(std::make_unique<hom::HOMProfile>(name), index);
    data.Select(index);
    DropStaged();
    return true;
}

void HOMGameRMS::OnProfileChanged(int index) {
    HOMProfileData::Instance().Select(index);
    // Staged records carry no profile index, so the previous player's would otherwise answer
    // keyword tests for the new one.
    DropStaged();
}

void HOMGameRMS::ResetProfileData(int index) {
    if (index >= 0 && index < kMaxProfiles) {
        ProfileRecord& record = (*profiles)[index];
        for (auto& entry : record.table) {
            entry[0] = 0;
            entry[1] = 0;
            entry[2] = 10000;
        }
        std::fill(std::begin(record.values), std::end(record.values), 0);
        std::fill(std::begin(record.reserved), std::end(record.reserved), 0);
    }
    // These stores keep their own data under the same index. Leaving one out would let the reset
    // player keep part of the old progress.
    HOMProfileData::Instance().ResetProfile(index);
    keywords.ClearProfile(index);
    hom::HOMMinigameSaveData::Instance().ResetProfile(index, false);
}

// All three stores must hear of the deletion with the same index, or they would disagree on which
// index belongs to which player.
void HOMGameRMS::OnProfileDeleted(int index) {
    HOMProfileData::Instance().DeleteProfile(index);
    keywords.OnProfileDeleted(index);
    hom::HOMMinigameSaveData::Instance().ResetProfile(index, true);
}

void HOMGameRMS::ResetExtra() {
    HOMProfileData::Instance().Clear();
    keywords.ClearAll();
    hom::HOMMinigameSaveData::Instance().Reset();
    // Comes after the keyword store is cleared, because it recomputes the level and would
    // otherwise still count the old keywords.
    DropStaged();
    hom::SavedTutorialStep().clear();
}

void HOMGameRMS::DumpInfo() {
    ELOG(MSG_COMMENT) << "RMS INFO :";
    ELOG(MSG_COMMENT) << "----------";
    ELOG(MSG_COMMENT) << "    Current Profile Idx : " << header.currentProfile;
    // The index comes from the save header and may name no profile, so it is checked before it is
    // used on the array.
    if (header.currentProfile >= 0 && header.currentProfile < kMaxProfiles) {
        ELOG(MSG_COMMENT) << "    Current Profile     : " << GetText((*profiles)[header.currentProfile].name);
        ELOG(MSG_COMMENT) << "    Game Difficulty     : " << GetDifficulty();
    }
    if (const hom::HOMProfile* profile = HOMProfileData::Instance().GetCurrent()) {
        for (const auto& item : profile->subGames) {
            const hom::HOMSubGame& subGame = *item.second;
            ELOG(MSG_COMMENT) << "    SubGame\t\t\t : " << subGame.name;
            ELOG(MSG_COMMENT) << "    Current Room        : " << subGame.currentRoom;
            ELOG(MSG_COMMENT) << "    Prev Room           : " << subGame.previousRoom;
        }
        const hom::HOMInventory* inventory =
            profile->currentSubGame != nullptr ? profile->currentSubGame->inventory.get() : nullptr;
        if (inventory != nullptr) {
            ELOG(MSG_COMMENT) << "    Inventory Items     : ";
            for (int i = 0; i < inventory->GetEntryCount(); ++i) {
                const hom::HOMInventoryEntry* entry = inventory->GetEntry(i);
                // Entries without an item are skipped, but the printed number follows the
                // position: with the second one empty, the list shows 1 and 3.
                if (entry->item != nullptr) {
                    ELOG(MSG_COMMENT) << "        " << i + 1 << ") " << entry->item->Name << "    "
                                      << entry->count << "/" << entry->item->MaxQuantity;
                }
            }
        }
    }
    keywords.LogAll();
}

// --- the framework's blocks ---

bool HOMGameRMS::ReadExtra(vfs::FileData& reader) {
    const char* failed = nullptr;
    // The blocks have no other guide to their position than the order of reading, so the chain
    // stops at the first failure instead of reading the next block from the wrong place.
    if (!ReadProfileData(reader)) {
        failed = "Error loading HOMProfileData!";
    } else if (!keywords.Read(reader)) {
        failed = "Error loading Keywords!";
    } else if (!ReadMinigameData(reader)) {
        failed = "Error loading Minigame Data!";
    } else if (!ReadTutorial(reader)) {
        failed = "Error loading Tutorial Data!";
    }
    if (failed == nullptr) {
        // Alignment comes before Select, so that the profile named by the header has its data by
        // the time it is selected.
        AlignProfiles();
        HOMProfileData::Instance().Select(header.currentProfile);
        return true;
    }
    ELOG(MSG_ERROR) << failed;
    // Tells Load, once the base class returns, that the backup is worth trying.
    tailFailed = true;
    // The blocks before the failing one have already filled their stores, so everything is reset
    // rather than left half loaded.
    Reset();
    return false;
}

bool HOMGameRMS::WriteExtra(util::AbstractFile& file) {
    // A save in memory takes the room the last tail took (and a little more) at once, rather than
    // growing by half again, into a fresh buffer, many times over.
    auto* memory = dynamic_cast<util::MemoryFile*>(&file);
    const uint32_t start = memory != nullptr ? memory->GetPosition() : 0;
    if (memory != nullptr && memory->IsOpen() && lastTailSize > 0) {
        // Summed in 64 bits so that it cannot wrap. A start of 1000 and a last tail of 16000 ask
        // for 1000 + 16000 + 1000 + 4096 = 22096 bytes. A sum beyond 32 bits skips the reservation
        // and leaves the file to grow as it is written.
        const uint64_t room = uint64_t(start) + lastTailSize + lastTailSize / 16 + 4096;
        if (room > memory->GetCapacity() && room <= UINT32_MAX) {
            memory->Reserve(static_cast<uint32_t>(room));
        }
    }
    const char* failed = nullptr;
    // Same order as in ReadExtra; a block added or moved here must be added or moved there too.
    if (!WriteProfileData(file)) {
        failed = "Error saving HOMProfileData!";
    } else if (!keywords.Write(file)) {
        failed = "Error saving Keywords!";
    } else if (!WriteMinigameData(file)) {
        failed = "Error saving Minigame Data!";
    } else if (!WriteTutorial(file)) {
        failed = "Error saving Tutorial Data!";
    }
    if (failed == nullptr) {
        if (memory != nullptr) {
            // Measured only after a complete write, so a save that broke off cannot leave too
            // small an estimate for the next one.
            lastTailSize = memory->GetPosition() - start;
        }
        return true;
    }
    ELOG(MSG_ERROR) << failed;
    return false;
}

void HOMGameRMS::AlignProfiles() {
    // Profile slot i of the fixed block and profile i of the framework's data are one player; a file
    // whose two counts differ (never written so) is brought in line rather than mixing players.
    HOMProfileData& data = HOMProfileData::Instance();
    const int used = ProfilesInUse();
    if (data.GetCount() == used) {
        return;
    }
    ELOG(MSG_WARNING) << "Profile data holds " << data.GetCount() << " profiles for " << used << "; aligned";
    // The fixed block decides the count, and surplus profiles go from the end so that lower
    // indexes keep their players: with 4 held for 2 in use, index 3 goes first and then 2.
    while (data.GetCount() > used) {
        data.DeleteProfile(data.GetCount() - 1);
    }
    // Missing profiles are created empty, with the name that the fixed block holds for the same
    // index.
    for (int i = data.GetCount(); i < used; ++i) {
        data.SetProfile(std::make_unique<hom::HOMProfile>(GetProfileNameAt(i)), i);
    }
}

// This and the five methods after it only pass the call on; a false result selects the error text
// in ReadExtra or WriteExtra.
bool HOMGameRMS::ReadProfileData(vfs::FileData& reader) {
    return HOMProfileData::Instance().Read(reader);
}

bool HOMGameRMS::WriteProfileData(util::AbstractFile& file) {
    return HOMProfileData::Instance().Write(file);
}

bool HOMGameRMS::ReadMinigameData(vfs::FileData& reader) {
    return hom::HOMMinigameSaveData::Instance().Read(reader);
}

bool HOMGameRMS::WriteMinigameData(util::AbstractFile& file) {
    return hom::HOMMinigameSaveData::Instance().Write(file);
}

bool HOMGameRMS::ReadTutorial(vfs::FileData& reader) {
    return hom::ReadTutorialProgress(reader);
}

bool HOMGameRMS::WriteTutorial(util::AbstractFile& file) {
    return hom::WriteTutorialProgress(file);
}
