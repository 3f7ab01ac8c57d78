#pragma once
// The hidden-object layer's save store: the engine store plus the framework's blocks in the file's tail
// (profile data, keywords, mini-game records, tutorial progress, in that order), the keyword interface
// every part of the framework uses (lists that set, test, stage, commit and clear keywords, and
// listeners told of every change) and the process-wide save level.
#include <cstdint>
#include <memory>
#include <string>

#include "app/game_rms.h"
#include "app/keywords.h"
#include "foundation/keyed_map.h"
#include "foundation/named_set.h"
#include "hom/data/hom_tutorial_progress.h"

struct lua_State;

class HOMGameRMS : public GameRMS {
public:
    static constexpr uint32_t kProfileDataMagic = 0x48505203;
    static constexpr int kMaxSaveLevel = 5;

    // A keyword held back until its owner (the tag) commits or clears it; never saved.
    struct StagedKeyword {
        std::string name;
        int count = 0;
        const void* tag = nullptr;
    };

    // Called with the listening object, the keyword entry as it was given (empty after a clearing) and
    // the value the listener was registered with.
    using KeywordCallback = void (*)(void* object, const std::string& keyword, int value);
    struct KeywordListener {
        KeywordCallback callback = nullptr;
        void* object = nullptr;
        int value = 0;
    };

    // One entry of a keyword list: "name", "name[n]" or, when setting, "name[+n]".
    struct KeywordEntry {
        std::string name;
        int count = 1;
        bool add = false;
    };

    HOMGameRMS(const std::string& saveFolder, const std::string& saveFileName);
    ~HOMGameRMS() override;

    // The application's store when it is a hidden-object store, else null.
    static HOMGameRMS* Instance();

    // How eagerly the framework saves: 0 (only when asked) to 5 (every keyword and item-record change).
    static int GetSaveLevel();
    static void SetSaveLevel(int level);
    // The developer keys' way: sets the level and logs its name; a level outside 0..5 changes nothing.
    static void ChangeSaveLevel(int level);
    // "Save level set to ..." of a level 0..5, null for any other.
    static const char* GetSaveLevelText(int level);

    static KeywordEntry ParseKeyword(const std::string& entry, bool setting);

    // The developer console's keyword and save-level functions, added to its "Engine" table; each works
    // on the application's store and does nothing without one.
    static void RegisterConsoleCommands(lua_State* state);

    void SetKeywords(const std::string& text, bool staged, const void* tag, bool notify);
    void SetKeyword(const std::string& entry, bool staged, const void* tag, bool notify);
    bool TestKeywords(const std::string& text);
    bool TestKeyword(const std::string& entry);
    // Sets the staged keywords of the tag (all of them for null) into the store, telling the listeners.
    void CommitKeywords(const void* tag);
    // Drops the staged keywords of the tag (all of them for null).
    void ClearKeywords(const void* tag, bool notify);
    void AddKeywordListener(void* object, KeywordCallback callback, int value, bool replace);
    void RemoveKeywordListener(void* object);

    // A file that passes its checksum but whose framework blocks do not read is treated as damaged: the
    // player is told and a backup comes back; the engine store has kept the file aside.
    bool Load() override;
    bool OnProfileSelected(int index) override;
    void OnProfileChanged(int index) override;
    void ResetProfileData(int index) override;
    bool ReadExtra(vfs::FileData& reader) override;
    bool WriteExtra(util::AbstractFile& file) override;
    void OnProfileDeleted(int index) override;
    void ResetExtra() override;
    virtual int GetDifficulty();
    virtual bool AllowKeywordLists();
    virtual void DumpInfo();

    Keywords& GetKeywords() { return keywords; }
    const StagedKeyword* FindStaged(const std::string& name) const { return staged.Find(name); }
    int GetStagedCount() const { return staged.Count(); }
    int GetListenerCount() const { return listeners.Count(); }
    // The highest Level among the keywords in play (staged or set); nothing tests against it.
    int GetKeywordLevel() const { return keywordLevel; }
    // Name of the tutorial step in progress, carried by the last block.
    const std::string& GetSavedTutorialStep() const { return hom::SavedTutorialStep(); }
    void SetSavedTutorialStep(const std::string& step) { hom::SavedTutorialStep() = step; }

protected:
    void ShowCorruptSaveMessage(const std::string& caption, const std::string& message) override;

private:
    bool ReadProfileData(vfs::FileData& reader);
    bool WriteProfileData(util::AbstractFile& file);
    bool ReadMinigameData(vfs::FileData& reader);
    bool WriteMinigameData(util::AbstractFile& file);
    bool ReadTutorial(vfs::FileData& reader);
    bool WriteTutorial(util::AbstractFile& file);

    void AlignProfiles();
    void Notify(const std::string& keyword);
    void SaveAtTopLevel();
    void DropStaged();
    void RecomputeKeywordLevel();

    Keywords keywords;
    num::NamedSet<StagedKeyword> staged{true, true};
    // By the listening object's address, in ascending order.
    num::KeyedMap<KeywordListener> listeners{true};
    int keywordLevel = 0;
    // Set while loading: the tail did not read, or the player was told of a damaged file.
    bool tailFailed = false;
    bool playerTold = false;
    // The bytes the last tail written into memory took: the room the next one is given at once.
    uint32_t lastTailSize = 0;
};
