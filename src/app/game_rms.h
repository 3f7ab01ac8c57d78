#pragma once
// The store of everything that lasts from one run to the next: global options and up to seven player
// profiles, kept in one fixed block that starts the save file, followed by a tail that subclasses write.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "platform/os/replace_file.h"

namespace vfs {
class FileData;
}

// The disk steps of a save, each one call that may fail, so that a test can break any of them. Nothing
// here opens what might block (a pipe) or follows a link: what stands at a path is looked at first.
class SaveFileSystem {
public:
    virtual ~SaveFileSystem();

    // The temporary file: made new (refused when anything stands at the path), written, flushed to disk,
    // closed.
    virtual bool Create(const std::string& path);
    virtual bool Write(const void* data, uint32_t size);
    virtual bool Sync();
    virtual bool Close();

    virtual bool Exists(const std::string& path);
    // What stands at the path itself, links not followed: nothing, a regular file, or anything else (a
    // folder, a pipe, a device, a symbolic link, live or dangling).
    using Entry = os::EntryKind;
    virtual Entry Inspect(const std::string& path);
    // A second name for the file at from (a hard link, or a synced copy where links are refused); refused
    // when anything stands at to.
    virtual bool Link(const std::string& from, const std::string& to);
    // Atomically replaces to.
    virtual bool Rename(const std::string& from, const std::string& to);
    // Moves the entry at from (whatever it is) to the free name to, never replacing anything there.
    virtual bool MoveAside(const std::string& from, const std::string& to);
    virtual bool Remove(const std::string& path);
    virtual bool SyncFolder(const std::string& folder);

    // The system's error number of the last step that failed, and the path it failed on; 0 and "" when
    // none did since the last clearing, or the step gave none.
    int GetLastError() const { return lastError; }
    const std::string& GetLastPath() const { return lastPath; }
    void ClearLastError() {
        lastError = 0;
        lastPath.clear();
    }

protected:
    // Logs the failed step with the system's reason and keeps that reason; false.
    bool Fail(const char* what, const std::string& path);

    int lastError = 0;
    std::string lastPath;

private:
    int fd = -1;
    std::string fileName;
};

class GameRMS {
public:
    static constexpr uint32_t kFixedBlockSize = 285549;
    static constexpr uint32_t kProfileRecordSize = 40752;
    static constexpr uint32_t kProfileOffset = 285;
    static constexpr uint32_t kChecksumOffset = 12;
    static constexpr int kMaxProfiles = 7;
    static constexpr int kTextSize = 250;
    static constexpr int kTableEntries = 2000;
    static constexpr int kProfileInts = 3000;
    static constexpr int kProfileReserved = 4000;

    static constexpr int kErrorBadData = 5;
    static constexpr int kErrorCorrupt = 6;
    static constexpr int kErrorCannotCreate = 9;
    static constexpr int kErrorWrite = 10;
    static constexpr int kErrorBlankName = 11;
    static constexpr int kErrorNameTooLong = 12;
    static constexpr int kErrorNameAllBlanks = 13;
    static constexpr int kErrorDuplicateName = 14;

    // One player's record; text fields hold 8-bit (UTF-8) text ended by a zero inside the field.
    struct ProfileRecord {
        char name[kTextSize];
        char language[kTextSize];
        char location[kTextSize];
        int32_t table[kTableEntries][3];
        int32_t values[kProfileInts];
        uint8_t reserved[kProfileReserved];
        uint8_t cheat;
        uint8_t fullscreen;
    };

    // The options at the start of the fixed block; read and written directly by the settings menus.
    struct Header {
        uint32_t magic;
        uint32_t version;
        uint32_t reserved;
        uint32_t checksum;
        uint8_t systemCursor;
        uint8_t fullscreen;
        uint8_t hints;
        float soundVolume;
        float musicVolume;
        char language[kTextSize];
        int32_t profileCount;
        int32_t currentProfile;
    };

    // savePath = the save folder (ending in '/') followed by the save-file name.
    GameRMS(const std::string& saveFolder, const std::string& saveFileName);
    virtual ~GameRMS();
    GameRMS(const GameRMS&) = delete;
    GameRMS& operator=(const GameRMS&) = delete;

    // The store of the running application, or null; the application sets and clears it.
    static GameRMS* Instance();
    static void SetInstance(GameRMS* store);

    // Always leaves the store loaded; true when it holds a save read from disk (or its backup), false
    // when the defaults were taken or the tail did not read.
    virtual bool Load();
    // True only when the new image is on disk under the save path. The first save that fails after one
    // that worked (or since the start) tells the player, who otherwise plays on and loses the progress
    // at quit. The previous save kept as the backup is no condition: what stands at the backup path is
    // named to the player once, and the save goes through.
    virtual bool Save();
    virtual void ReportError(int code);
    virtual bool UsePerProfileScreenMode();
    virtual bool AddProfile(const std::string& name, const std::string& language,
                            const std::string& location);
    virtual bool CheckProfileName(const std::string& name);
    virtual bool CheckProfileNameW(const std::wstring& name);
    virtual bool OnProfileSelected(int index);
    virtual void OnProfileChanged(int index);
    virtual void ResetProfileData(int index);
    virtual bool ReadExtra(vfs::FileData& reader);
    virtual bool WriteExtra(util::AbstractFile& file);
    virtual void OnProfileDeleted(int index);
    virtual void ResetExtra();
    virtual uint32_t GetMagic();
    virtual uint32_t GetVersion();
    virtual bool UseBackups();
    // Moves from onto to, replacing it; the result is whether the move happened.
    virtual bool ReplaceFile(const std::string& from, const std::string& to);
    virtual bool FileExists(const std::string& path);
    virtual std::string GetBackupName();
    virtual float GetDefaultMusicVolume();
    virtual float GetDefaultSoundVolume();

    void Reset();
    void SelectProfile(int index);
    void DeleteProfile(int index);
    ProfileRecord* GetCurrentProfile();
    const ProfileRecord* GetCurrentProfile() const;
    std::string GetProfileName() const;
    std::string GetProfileNameAt(int index) const;
    void SetLanguage(const std::string& language);
    std::string GetLanguage() const;
    bool IsFullscreen();
    void SetFullscreen(bool on);
    int32_t GetProfileInt(int index) const;
    void SetProfileInt(int index, int32_t value);

    bool IsLoaded() const { return loaded; }
    const std::string& GetSavePath() const { return savePath; }
    // The save path without the extension of its file name, case kept.
    std::string GetStem() const;
    std::string GetTempName() const { return GetStem() + ".tmp"; }
    std::string GetDamagedName() const { return GetStem() + ".crc"; }

    // Name compared without regard to case when a profile is added; the application's cheat profile.
    void SetCheatProfileName(const std::string& name) { cheatProfileName = name; }
    // Tests replace the disk steps to make any of them fail.
    void SetFileSystem(std::unique_ptr<SaveFileSystem> fileSystem);

    // The fixed block as it lies in the file: little-endian, field by field, no padding.
    void WriteFixedBlock(uint8_t* out) const;
    void ReadFixedBlock(const uint8_t* in);

    Header header;
    std::unique_ptr<std::array<ProfileRecord, kMaxProfiles>> profiles;

protected:
    // Tells the player once that the save was damaged; the base shows the platform's message box.
    virtual void ShowCorruptSaveMessage(const std::string& caption, const std::string& message);
    // Tells the player that the game could not be saved, or saved without its backup, and why; the base
    // shows the platform's message box.
    virtual void ShowSaveFailedMessage(const std::string& caption, const std::string& message);

    // Where the last Load set aside the damaged files it met (copies named ".crc", ".crc1", ...).
    const std::vector<std::string>& GetKeptAside() const { return keptAside; }

    // Profiles 0..n-1 in use, whatever the count field holds.
    int ProfilesInUse() const;
    bool HasCurrentProfile() const;
    static void ResetRecord(ProfileRecord& record);
    static void SetText(char (&field)[kTextSize], const std::string& text);
    static std::string GetText(const char (&field)[kTextSize]);

private:
    // source: a file read in place of the save (a backup where it stands), empty for the save itself.
    bool LoadPass(bool mayRestore, const std::string& source = std::string());
    bool RestoreMissingSave();
    // The whole backup beside the link the save is reached through, when the save behind it is missing.
    bool FindBackupBesideLink(std::string& backup);
    bool RestoreBehindLink(const std::string& backup);
    // Regular files only: opening a pipe would block.
    bool HasRegularFile(const std::string& path);
    bool BuildAndWrite();
    bool WriteImage(const uint8_t* image, uint32_t size);
    // The save at the save path becomes the backup; when it cannot, backupProblem says why.
    void KeepBackup();
    std::string FreeDamagedName();
    // A name at which a temporary file can be made: the given one, a file left there by an earlier save
    // removed, or (something else stands there, kept as it is and named to the player) one beside it.
    std::string FreeTempName(const std::string& name);
    // What stands at the save path and is no regular file is moved aside, named to the player; false
    // when it cannot be.
    bool ClearSavePath();
    // A sentence for the player about an entry at path, kept for the box after the save; told once a run.
    void Note(const std::string& path, const std::string& text);

    std::string savePath;
    // The save's path as the application names it, before its links are followed.
    std::string linkPath;
    std::string cheatProfileName;
    bool loaded = false;
    // The player knows the last save failed; cleared by the next one that works.
    bool saveFailureTold = false;
    // Why the last save failed: the system's error number, or 0 without one.
    int saveError = 0;
    // What the player is to be told of the backup the last save could not keep; "" when it was kept.
    std::string backupProblem;
    // The player knows the backup could not be kept; cleared by the next backup kept.
    bool backupFailureTold = false;
    // Why the last save failed in the player's words, when an entry at one of its paths refused it; ""
    // leaves the reason to the system's error number.
    std::string saveProblem;
    // What the last save found in its way and kept or moved aside, for the player.
    std::vector<std::string> notes;
    // The entries the player has been told of in this run.
    std::set<std::string> toldEntries;
    std::vector<std::string> keptAside;
    std::unique_ptr<SaveFileSystem> disk;
};
