/*
 * Keeps the player profiles and settings in memory and stores them as one checksummed image, which
 * survives a failed write or a damaged file. Save builds the image in memory, writes it to a
 * temporary file, keeps the previous save as the backup and renames the new file over the save
 * path. Load goes the other way: it checks the image, falls back to a backup where it can, and
 * otherwise starts a fresh store. Disk steps go through the replaceable SaveFileSystem, whose
 * first error becomes the reason the player reads. Profile records stay packed from index 0, and
 * the current one can be reached once Load has run.
 */
#include "app/game_rms.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/damaged_save_text.h"
#include "foundation/byte_order.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "graphics/lang_rules.h"
#include "platform/os/replace_file.h"
#include "platform/window/message_box.h"

namespace {

// Not owned: SetInstance stores the pointer, and the destructor clears it if it still names the
// store being destroyed.
GameRMS* gInstance = nullptr;

constexpr uint32_t kDefaultMagic = 0x64666C74;
constexpr uint32_t kDefaultVersion = 130;
// ResetRecord puts this into the third number of each table entry; the rest of a reset record is
// zero.
constexpr int32_t kTableDefault = 10000;

// Folds the ASCII letters a to z and no others, so accented letters that differ in case count as
// different. The sizes are compared first because std::equal reads as many characters from b as a
// has.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
               return upper(x) == upper(y);
           });
}

// Takes an unsigned char because a plain char may be signed: the byte 255 would then arrive as -1
// and miss the last comparison.
bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 255;
}

// Keeps at most count bytes without splitting a UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t count) {
    if (text.size() <= count) {
        return text;
    }
    size_t end = count;
    // Looks at the first byte that would be dropped; while it is a continuation byte, the cut
    // moves back to the start of its character. With the bytes 61 C3 A9 and count 2, byte 2 is A9,
    // so end becomes 1; byte 1 is C3, a lead byte, and only 61 is kept.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

std::string FolderOf(const std::string& path) {
    return os::FolderOf(path);
}

std::string Narrow(const std::wstring& text) {
    return util::ToNarrow(text);
}

// The fallback is used when no string table lookup is set and also when the table gives an empty
// text, so a message is never blank for lack of a translation.
std::string Localized(const char* key, const char* fallback) {
    util::StringLookup lookup = util::GetStringLookup();
    std::wstring text = lookup != nullptr ? lookup(key) : std::wstring();
    return text.empty() ? std::string(fallback) : Narrow(text);
}

std::string SaveFailedCaption() {
    return Localized("SAVE_FAILED_HEADER", "Game Not Saved");
}

// The common reasons in the player's words, the others as the system words them, with the path.
std::string SaveFailedReason(int error, const std::string& folder, const std::string& path) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Localized("SAVE_FAILED_FULL", "the disk is full") + ": " + folder;
    case EROFS:
    case EACCES:
    case EPERM:
        return Localized("SAVE_FAILED_DENIED", "the save folder cannot be written to") + ": " + folder;
    // No disk step recorded an error, as when WriteExtra refuses and the image is never written.
    case 0:
        return Localized("SAVE_FAILED_OTHER", "the save file could not be written") + ": " + folder;
    default:
        return std::string(std::strerror(error)) + (path.empty() ? "" : ": " + path);
    }
}

// Replaces the first occurrence of each placeholder; 8 and 7 are the lengths of "%PARAM2%" and
// "%PARAM%". A text without them comes back unchanged, so a translation may leave one out.
std::string WithParams(std::string text, const std::string& param, const std::string& param2 = "") {
    // The second first: "%PARAM%" is no part of "%PARAM2%", but the player's path might hold either.
    const size_t second = text.find("%PARAM2%");
    if (second != std::string::npos) {
        text.replace(second, 8, param2);
    }
    const size_t at = text.find("%PARAM%");
    if (at != std::string::npos) {
        text.replace(at, 7, param);
    }
    return text;
}

std::string WithParam(const std::string& text, const std::string& param) {
    return WithParams(text, param);
}

std::string SaveFailedMessage(const std::string& reason) {
    return WithParam(Localized("SAVE_FAILED_MSG", "Your progress could not be saved: %PARAM%.\nYour last "
                                                  "saved game is unchanged; the game tries again at its next "
                                                  "save."),
                     reason);
}

// The entry at path refused to be replaced (made immutable, for instance), though its folder is writable.
std::string NotReplaced(const std::string& path, int error) {
    std::string text = WithParam(Localized("ENTRY_NOT_REPLACED", "%PARAM% cannot be replaced"), path);
    if (error != 0) {
        text += " (" + std::string(std::strerror(error)) + ")";
    }
    return text;
}

std::string InTheWay(const std::string& path) {
    return WithParam(Localized("BACKUP_IN_THE_WAY", "something else stands at %PARAM%"), path);
}

std::string BackupFailedCaption() {
    return Localized("BACKUP_FAILED_HEADER", "Game Saved Without a Backup");
}

std::string BackupFailedMessage(const std::string& reason) {
    return WithParam(Localized("BACKUP_FAILED_MSG", "Your progress is saved, but the backup of your last "
                                                    "save could not be kept: %PARAM%."),
                     reason);
}

std::string SaveNoticeCaption() {
    return Localized("SAVE_NOTICE_HEADER", "Game Saved");
}

std::string SaveNoticeMessage(const std::string& notes) {
    return WithParam(Localized("SAVE_NOTICE_MSG", "Your progress is saved. %PARAM%"), notes);
}

// At least the fixed block, and the hash of the image with its checksum field zeroed matches that field.
bool ImageIntact(const vfs::FileData& data) {
    // The size is checked before the checksum field is touched. It also covers ReadFixedBlock,
    // which reads this many bytes without a check of its own.
    if (data.GetSize() < GameRMS::kFixedBlockSize) {
        return false;
    }
    // The hash needs the checksum field at zero, as BuildAndWrite had it, so the work is done on a
    // copy and the caller's data stays as read.
    std::vector<uint8_t> image(data.GetData(), data.GetData() + data.GetSize());
    const uint32_t stored = util::GetU32(image.data() + GameRMS::kChecksumOffset);
    util::PutU32(image.data() + GameRMS::kChecksumOffset, 0);
    return util::HashBytes(image.data(), image.size()) == stored;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// SaveFileSystem

SaveFileSystem::~SaveFileSystem() {
    Close();
}

// Must be called straight after the step that failed, since errno is read here and later calls may
// change it. Returns false so that callers can return its result directly.
bool SaveFileSystem::Fail(const char* what, const std::string& path) {
    const int error = errno;
    // The first failure is the reason; the clean-up steps after it may fail too.
    if (lastError == 0) {
        lastError = error;
        lastPath = path;
    }
    ELOG(MSG_ERROR) << what << path << ": " << std::strerror(error);
    return false;
}

bool SaveFileSystem::Create(const std::string& path) {
    // A file still open from an earlier Create is closed first, or its descriptor would leak.
    if (fd >= 0) {
        close(fd);
    }
    fd = os::CreateNewFile(path);
    // Remembered because Write, Sync and Close report their errors under this name.
    fileName = path;
    if (fd < 0) {
        return Fail("Unable to create ", path);
    }
    return true;
}

bool SaveFileSystem::Write(const void* data, uint32_t size) {
    if (fd < 0) {
        // No system call has run here to set errno, so the reason is set by hand before Fail reads
        // it.
        errno = EBADF;
        return Fail("Unable to write ", fileName);
    }
    if (!os::WriteAll(fd, static_cast<const uint8_t*>(data), size)) {
        return Fail("Unable to write ", fileName);
    }
    return true;
}

// Forces the written bytes to the disk. WriteImage needs this before its rename: otherwise a power
// loss could leave the save path naming a file whose contents never arrived.
bool SaveFileSystem::Sync() {
    if (fd < 0 || fsync(fd) != 0) {
        return Fail("Unable to sync ", fileName);
    }
    return true;
}

bool SaveFileSystem::Close() {
    // Closing with nothing open counts as success, so error paths and the destructor may call this
    // freely.
    if (fd < 0) {
        return true;
    }
    const int closing = fd;
    // Forgotten before the close, whatever its result: after a failed close the number may already
    // belong to another file, and closing it again would hit that one.
    fd = -1;
    if (close(closing) != 0) {
        return Fail("Unable to close ", fileName);
    }
    return true;
}

bool SaveFileSystem::Exists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a link that leads nowhere still counts as something present.
    return lstat(path.c_str(), &info) == 0;
}

SaveFileSystem::Entry SaveFileSystem::Inspect(const std::string& path) {
    return os::InspectEntry(path);
}

// Gives the file at from a second name, to, without replacing anything there. Callers may get a
// hard link or a separate copy; both keep the old contents when a new file is later renamed over
// from.
bool SaveFileSystem::Link(const std::string& from, const std::string& to) {
    if (link(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    // With these two errors a copy would not help: the target name is taken, or the source or a
    // folder on the way is missing.
    if (errno == EEXIST || errno == ENOENT) {
        return Fail("Unable to link ", to);
    }
    // Folders on file systems without hard links get a synced copy instead.
    const int source = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    // The type is checked on the opened descriptor rather than on the path, so the file checked is
    // the file read. Opening with O_NONBLOCK keeps a pipe at that path from hanging the game
    // before this check.
    if (source < 0 || fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Reported before the close below, which could change errno.
        Fail("Unable to read ", from);
        if (source >= 0) {
            close(source);
        }
        return false;
    }
    std::vector<uint8_t> copy(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < copy.size()) {
        const ssize_t n = read(source, copy.data() + got, copy.size() - got);
        // A read interrupted by a signal is tried again. Any other error, or an end of file before
        // the size seen by fstat, leaves the loop with got too small and fails the copy.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    close(source);
    if (got != copy.size()) {
        return Fail("Unable to read ", from);
    }
    const int target = os::CreateNewFile(to);
    if (target < 0) {
        return Fail("Unable to copy to ", to);
    }
    // The copy counts once it is written in full and synced; fsync is skipped when the write has
    // failed, so errno still tells why.
    const bool copied = os::WriteAll(target, copy.data(), copy.size()) && fsync(target) == 0;
    const int error = errno;
    // The close stands first in the condition so that it runs in either case. If the copy itself
    // failed, its saved errno is put back as the reason, since the close may have changed it.
    if (close(target) != 0 || !copied) {
        if (!copied) {
            errno = error;
        }
        Fail("Unable to copy to ", to);
        // A partial copy must not stay under a name that would later pass for a save. This comes
        // after Fail, as unlink can change errno.
        unlink(to.c_str());
        return false;
    }
    return true;
}

bool SaveFileSystem::Rename(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return Fail("Unable to rename ", from);
    }
    return true;
}

bool SaveFileSystem::MoveAside(const std::string& from, const std::string& to) {
    return os::MoveAside(from, to) || Fail("Unable to move aside ", from);
}

// Does not go through Fail: it serves for clean-up, and a file that cannot be removed must not
// become the reason given to the player.
bool SaveFileSystem::Remove(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

bool SaveFileSystem::SyncFolder(const std::string& folder) {
    return os::SyncFolder(folder) || Fail("Unable to sync folder ", folder);
}

// ---------------------------------------------------------------------------------------------------
// GameRMS

namespace {

// What stands at a path that is not a regular file, in the player's words.
std::string DescribeEntry(const std::string& path) {
    struct stat info;
    // lstat describes the entry itself; stat would describe what a link leads to and never report
    // a link.
    if (lstat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return Localized("ENTRY_FOLDER", "a folder");
        }
        if (S_ISFIFO(info.st_mode)) {
            return Localized("ENTRY_PIPE", "a pipe");
        }
        if (S_ISLNK(info.st_mode)) {
            return WithParam(Localized("ENTRY_LINK_TO_NOTHING", "a link to %PARAM% (where nothing is found)"),
                             util::FileIO::ResolveLinks(path));
        }
    }
    return Localized("ENTRY_OTHER", "something that is not a file");
}

} // namespace

// Reads nothing from disk; Load does that. The folder and the name are joined as they are, so
// saveFolder must end with its separator. linkPath keeps the path as given, and the two paths
// differ when a link was resolved.
GameRMS::GameRMS(const std::string& saveFolder, const std::string& saveFileName)
    : header{}, profiles(std::make_unique<std::array<ProfileRecord, kMaxProfiles>>()),
      // A save file linked elsewhere (into a synced folder) is kept where the link leads, with its backup
      // and temporary files beside it; renamed over, the link would become a file of its own.
      savePath(util::FileIO::ResolveLinks(saveFolder + saveFileName)), linkPath(saveFolder + saveFileName),
      disk(std::make_unique<SaveFileSystem>()) {}

GameRMS::~GameRMS() {
    // Another store may have been made current since, and its pointer must stay.
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

GameRMS* GameRMS::Instance() {
    return gInstance;
}
void GameRMS::SetInstance(GameRMS* store) {
    gInstance = store;
}

void GameRMS::SetFileSystem(std::unique_ptr<SaveFileSystem> fileSystem) {
    // Passing null brings back the real disk, so disk is never null and the other methods use it
    // unchecked.
    disk = fileSystem ? std::move(fileSystem) : std::make_unique<SaveFileSystem>();
}

// From here on, the defaults for the steps a game can give its own version of. They do nothing or
// report success, so a store with the fixed block alone still loads and saves.
void GameRMS::ReportError(int) {}
bool GameRMS::UsePerProfileScreenMode() {
    return false;
}
bool GameRMS::OnProfileSelected(int) {
    return true;
}
void GameRMS::OnProfileChanged(int) {}
void GameRMS::ResetProfileData(int) {}
// LoadPass calls this with the position just behind the fixed block. A false result makes the load
// fail, and a copy of the file is kept aside.
bool GameRMS::ReadExtra(vfs::FileData&) {
    return true;
}
// Appends behind the fixed block what ReadExtra reads back, in the same order. A false result
// stops the save before any file is touched.
bool GameRMS::WriteExtra(util::AbstractFile&) {
    return true;
}
void GameRMS::OnProfileDeleted(int) {}
void GameRMS::ResetExtra() {}
uint32_t GameRMS::GetMagic() {
    return kDefaultMagic;
}
// Stored in each save and compared by LoadPass: a file with another version or magic is not
// converted, and the store starts afresh.
uint32_t GameRMS::GetVersion() {
    return kDefaultVersion;
}
bool GameRMS::UseBackups() {
    return true;
}
bool GameRMS::FileExists(const std::string& path) {
    return util::FileIO::Exists(path);
}
// Built from the resolved path, so the backup lies beside the real file; one beside the link has
// the name FindBackupBesideLink builds.
std::string GameRMS::GetBackupName() {
    return savePath + "_";
}
float GameRMS::GetDefaultMusicVolume() {
    return 100.0f;
}
float GameRMS::GetDefaultSoundVolume() {
    return 100.0f;
}

// A rename, so a file already at the target is replaced in one step, and both paths must be on the
// same file system.
bool GameRMS::ReplaceFile(const std::string& from, const std::string& to) {
    return disk->Rename(from, to);
}

void GameRMS::ShowCorruptSaveMessage(const std::string& caption, const std::string& message) {
    window::ShowMessageBox(caption, message);
}

void GameRMS::ShowSaveFailedMessage(const std::string& caption, const std::string& message) {
    window::ShowMessageBox(caption, message);
}

std::string DamagedSaveCaption() {
    return Localized("CORRUPT_SAVE_HEADER", "Saved Game Corrupted");
}

std::string NoSaveFoundCaption() {
    return Localized("SAVE_NOT_FOUND_HEADER", "Saved Game Not Found");
}

namespace {

// Where the copies set aside went, in one sentence; empty when none was.
std::string KeptSentence(const std::vector<std::string>& kept) {
    if (kept.empty()) {
        return std::string();
    }
    if (kept.size() == 1) {
        return WithParam(Localized("CORRUPT_SAVE_KEPT", "The damaged file has been kept as %PARAM%."),
                         kept[0]);
    }
    // The last name goes to %PARAM2% and the others are joined with commas: for a, b and c, first
    // is "a, b" and the sentence ends "kept as a, b and c."
    std::string first;
    for (size_t i = 0; i + 1 < kept.size(); ++i) {
        first += (i > 0 ? ", " : "") + kept[i];
    }
    return WithParams(
        Localized("CORRUPT_SAVES_KEPT", "The damaged files have been kept as %PARAM% and %PARAM2%."), first,
        kept.back());
}

} // namespace

std::string DamagedSaveMessage(bool backupRestored, const std::vector<std::string>& kept) {
    // One sentence can name the copy when exactly one was kept. With none, because the damaged
    // file could not be moved, or with several, the texts below are put together from parts.
    if (backupRestored && kept.size() == 1) {
        return WithParam(Localized("CORRUPT_SAVE_RESTORED_MSG",
                                   "Your saved game was damaged. It has been kept "
                                   "as %PARAM%, and its last backup has been "
                                   "restored."),
                         kept[0]);
    }
    if (backupRestored) {
        const std::string told = KeptSentence(kept);
        return Localized("CORRUPT_SAVE_RESTORED_PLAIN_MSG",
                         "Your saved game was damaged, and its last backup has been restored.") +
               (told.empty() ? "" : "\n" + told);
    }
    // The first sentence is the one the game has always shown; where the copies went follows it.
    const std::string told = KeptSentence(kept);
    return Localized("CORRUPT_SAVE_MSG", "Your profile has been corrupted, and is being reset.") +
           (told.empty() ? "" : "\n" + told);
}

// Empty strings choose the wording: an empty movedTo says the entry stays where it is, and an
// empty backup says the game starts afresh.
std::string NoSaveFoundMessage(const std::string& path, const std::string& found, const std::string& movedTo,
                               const std::string& backup, const std::vector<std::string>& damaged) {
    std::string text =
        WithParams(Localized("SAVE_NOT_A_FILE_MSG", "Your game is saved at %PARAM%, but %PARAM2% "
                                                    "stood there instead of a saved game."),
                   path, found);
    text +=
        " " + (movedTo.empty()
                   ? Localized("SAVE_NOT_A_FILE_STAYS", "It cannot be moved, and is left as it is.")
                   : WithParam(Localized("SAVE_NOT_A_FILE_MOVED", "It has been moved to %PARAM%."), movedTo));
    text += "\n";
    text +=
        !backup.empty()
            ? WithParam(Localized("SAVE_BACKUP_RESTORED", "Your last backup, %PARAM%, has been restored."),
                        backup)
            : Localized("SAVE_STARTS_AFRESH", "The game starts afresh.");
    const std::string told = KeptSentence(damaged);
    return text + (told.empty() ? "" : " " + told);
}

std::string GameRMS::GetStem() const {
    // Only a dot inside the file name starts an extension; a leading dot names a hidden file.
    const size_t slash = savePath.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = savePath.find_last_of('.');
    // For "/a.b/save" the last dot is at 2 and the name starts at 5, so the whole path is the
    // stem. For "/a/.save" both are 3, and again nothing is cut. "/a/save.dat" gives "/a/save".
    if (dot == std::string::npos || dot <= nameStart) {
        return savePath;
    }
    return savePath.substr(0, dot);
}

// --- fixed block ---

void GameRMS::ResetRecord(ProfileRecord& record) {
    std::memset(&record, 0, sizeof(record));
    for (auto& entry : record.table) {
        entry[2] = kTableDefault;
    }
}

// Keeps one byte for the terminator and clears the field first, so nothing of a longer earlier
// text reaches the file. It cuts by bytes, which is why languages pass through CutUtf8 beforehand.
void GameRMS::SetText(char (&field)[kTextSize], const std::string& text) {
    std::memset(field, 0, kTextSize);
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), kTextSize - 1));
}

// A field read from a file may lack its terminator; strnlen stops at the end of the field in that
// case.
std::string GameRMS::GetText(const char (&field)[kTextSize]) {
    return std::string(field, strnlen(field, kTextSize));
}

// Changes memory only. The loaded flag and the file on disk stay as they are, so callers that want
// the fresh store kept must call Save.
void GameRMS::Reset() {
    header = Header{};
    header.magic = GetMagic();
    header.version = GetVersion();
    header.fullscreen = 1;
    header.musicVolume = GetDefaultMusicVolume();
    header.soundVolume = GetDefaultSoundVolume();
    for (ProfileRecord& record : *profiles) {
        ResetRecord(record);
    }
    ResetExtra();
}

// Writes the fields at fixed byte offsets, independent of how the compiler lays out the structs.
// ReadFixedBlock must mirror each offset, and moving one makes existing saves unreadable unless
// GetVersion changes too.
void GameRMS::WriteFixedBlock(uint8_t* out) const {
    std::memset(out, 0, kFixedBlockSize);
    util::PutU32(out + 0, header.magic);
    util::PutU32(out + 4, header.version);
    util::PutU32(out + 8, header.reserved);
    util::PutU32(out + 12, header.checksum);
    out[16] = header.systemCursor;
    out[17] = header.fullscreen;
    out[18] = header.hints;
    // The three single bytes before it put this at offset 19, which is not aligned for a float, so
    // the values go through the byte helpers instead of a cast.
    util::PutF32(out + 19, header.soundVolume);
    util::PutF32(out + 23, header.musicVolume);
    std::memcpy(out + 27, header.language, kTextSize);
    // The language field starts at 27 and takes 250 bytes, which gives 277; the two counters fill
    // 277 to 284.
    util::PutU32(out + 277, static_cast<uint32_t>(header.profileCount));
    util::PutU32(out + 281, static_cast<uint32_t>(header.currentProfile));
    for (int i = 0; i < kMaxProfiles; ++i) {
        const ProfileRecord& record = (*profiles)[i];
        uint8_t* p = out + kProfileOffset + i * kProfileRecordSize;
        std::memcpy(p, record.name, kTextSize);
        std::memcpy(p + 250, record.language, kTextSize);
        std::memcpy(p + 500, record.location, kTextSize);
        // The three texts take 750 bytes. From there q runs through the table, the values and the
        // reserved bytes in turn, while the two flags below have offsets of their own counted from
        // p.
        uint8_t* q = p + 750;
        for (const auto& entry : record.table) {
            for (int32_t v : entry) {
                util::PutU32(q, static_cast<uint32_t>(v));
                q += 4;
            }
        }
        for (int32_t v : record.values) {
            util::PutU32(q, static_cast<uint32_t>(v));
            q += 4;
        }
        std::memcpy(q, record.reserved, kProfileReserved);
        p[40750] = record.cheat;
        p[40751] = record.fullscreen;
    }
}

// Needs kFixedBlockSize readable bytes, which ImageIntact has checked. The counters are taken as
// stored, so other methods go through ProfilesInUse and HasCurrentProfile rather than trust them.
void GameRMS::ReadFixedBlock(const uint8_t* in) {
    header.magic = util::GetU32(in + 0);
    header.version = util::GetU32(in + 4);
    header.reserved = util::GetU32(in + 8);
    header.checksum = util::GetU32(in + 12);
    header.systemCursor = in[16];
    header.fullscreen = in[17];
    header.hints = in[18];
    header.soundVolume = util::GetF32(in + 19);
    header.musicVolume = util::GetF32(in + 23);
    std::memcpy(header.language, in + 27, kTextSize);
    header.profileCount = static_cast<int32_t>(util::GetU32(in + 277));
    header.currentProfile = static_cast<int32_t>(util::GetU32(in + 281));
    for (int i = 0; i < kMaxProfiles; ++i) {
        ProfileRecord& record = (*profiles)[i];
        const uint8_t* p = in + kProfileOffset + i * kProfileRecordSize;
        std::memcpy(record.name, p, kTextSize);
        std::memcpy(record.language, p + 250, kTextSize);
        std::memcpy(record.location, p + 500, kTextSize);
        const uint8_t* q = p + 750;
        for (auto& entry : record.table) {
            for (int32_t& v : entry) {
                v = static_cast<int32_t>(util::GetU32(q));
                q += 4;
            }
        }
        for (int32_t& v : record.values) {
            v = static_cast<int32_t>(util::GetU32(q));
            q += 4;
        }
        std::memcpy(record.reserved, q, kProfileReserved);
        record.cheat = p[40750];
        record.fullscreen = p[40751];
    }
}

// --- load and save ---

bool GameRMS::Load() {
    // Cleared here and not in LoadPass, because a nested pass adds to the same list and the first
    // pass then names all the copies. A false result still leaves a usable store: it says that the
    // player's data was not read in full.
    keptAside.clear();
    return LoadPass(false);
}

// restored marks the second pass, which does not look for a backup again, so the recursion ends
// after one step. A non-empty source is read in place of the save path, without moving the file.
bool GameRMS::LoadPass(bool restored, const std::string& source) {
    Reset();
    const std::string& reading = source.empty() ? savePath : source;
    const SaveFileSystem::Entry entry = disk->Inspect(reading);
    vfs::FileData data;
    const bool opened =
        entry != SaveFileSystem::Entry::kOther && vfs::VFS::Instance().ReadDiskFile(reading, data, 0);
    const bool intact = opened && ImageIntact(data);
    if (!source.empty() && !intact) {
        // A backup read where it stands was whole a moment ago; it is left as it is.
        ELOG(MSG_ERROR) << "Savegame's backup cannot be read: " << source;
        // No Save follows here, unlike the other fresh starts: the save's folder may be away, and
        // this backup is the one copy left.
        Reset();
        loaded = true;
        return false;
    }

    if (!opened && entry == SaveFileSystem::Entry::kMissing) {
        // The next saves would turn the fresh store into the backup: a whole backup comes back first.
        if (!restored && RestoreMissingSave()) {
            return LoadPass(true);
        }
        std::string besideLink;
        if (!restored && FindBackupBesideLink(besideLink)) {
            return RestoreBehindLink(besideLink);
        }
        ELOG(MSG_ERROR) << "Savegame doesn't exist. Recreating!: " << savePath;
    } else if (!intact) {
        // Something that is there but cannot be read is damaged as well: left in place, it would become
        // the backup and then be lost, or make every save fail.
        const bool notAFile = entry == SaveFileSystem::Entry::kOther;
        // Described before it moves: the player is told what stood at the save's path.
        const std::string found = notAFile ? DescribeEntry(savePath) : std::string();
        if (notAFile) {
            ELOG(MSG_ERROR) << "Savegame is not a regular file: " << savePath;
        } else if (!opened) {
            ELOG(MSG_ERROR) << "Savegame cannot be read: " << savePath;
        }
        // Reported before the file moves or the player is told; a damaged backup met in the second
        // pass reports once more.
        ReportError(kErrorCorrupt);
        data.Clear();
        const std::string damagedCopy = FreeDamagedName();
        const bool moved = ReplaceFile(savePath, damagedCopy);
        // Only a damaged save file is listed as a kept copy. Another kind of entry is named in its
        // own message through damagedCopy.
        if (moved && !notAFile) {
            keptAside.push_back(damagedCopy);
        }
        // The backup is moved onto the save path, so a second pass cannot restore again. The first pass
        // tells the player what came of it: the backup back in place, or (it did not load whole) a reset.
        const std::string backup = GetBackupName();
        bool result = false;
        const bool backupBack =
            !restored && UseBackups() && HasRegularFile(backup) && ReplaceFile(backup, savePath);
        // When the backup is damaged too, the nested pass moves it aside as well, saves a fresh
        // store and returns false; keptAside then names both files.
        if (backupBack) {
            ELOG(MSG_ERROR) << "Invalid CRC32! Savegame kept as " << damagedCopy << ", restoring its backup";
            result = LoadPass(true);
        } else {
            ELOG(MSG_ERROR) << "Invalid CRC32! Resetting savegame";
        }
        // The nested pass stays silent, so the player gets one message, shown once the outcome is
        // known.
        if (!restored) {
            if (notAFile) {
                ShowCorruptSaveMessage(NoSaveFoundCaption(),
                                       NoSaveFoundMessage(savePath, found,
                                                          moved ? damagedCopy : std::string(),
                                                          result ? backup : std::string(), keptAside));
            } else {
                ShowCorruptSaveMessage(DamagedSaveCaption(), DamagedSaveMessage(result, keptAside));
            }
        }
        // The nested pass has already filled the store and, where needed, saved it; going on would
        // reset a backup just restored.
        if (backupBack) {
            return result;
        }
    } else {
        // Set before ReadExtra runs, so that GetCurrentProfile already works inside it.
        loaded = true;
        ReadFixedBlock(data.GetData());
        // A whole image can still come from another version or another game; the checksum says
        // nothing about that.
        if (header.version == GetVersion() && header.magic == GetMagic()) {
            data.SetPosition(kFixedBlockSize);
            if (!ReadExtra(data)) {
                ReportError(kErrorBadData);
                // The store now starts over and its next saves replace this file and then its backup;
                // a copy keeps the player's data on disk.
                const std::string copy = FreeDamagedName();
                if (disk->Link(savePath, copy)) {
                    ELOG(MSG_WARNING) << "Unreadable savegame kept as " << copy;
                    keptAside.push_back(copy);
                }
                return false;
            }
            return true;
        }
        ReportError(kErrorBadData);
        ELOG(MSG_ERROR) << "Unable to load RMS.. invalid version# or Magic#";
        Reset();
        // The file with the other version or magic is still at the save path, so with backups on
        // this save tries to keep it as the backup before replacing it.
        Save();
        return false;
    }

    // Reached with no save to use: none was found, or the damaged one was set aside and no backup
    // took its place. The fresh store is written at once, so the next start finds a file.
    Reset();
    Save();
    loaded = true;
    return false;
}

// True when a whole backup now stands at the save path, which leaves no backup until the next save
// makes one. The backup is checked before it is moved.
bool GameRMS::RestoreMissingSave() {
    const std::string backup = GetBackupName();
    if (!UseBackups() || !HasRegularFile(backup)) {
        return false;
    }
    vfs::FileData data;
    if (!vfs::VFS::Instance().ReadDiskFile(backup, data, 0) || !ImageIntact(data)) {
        // Kept aside like a damaged save: the fresh store's next saves would replace it.
        ReportError(kErrorCorrupt);
        const std::string copy = FreeDamagedName();
        ELOG(MSG_ERROR) << "Savegame doesn't exist and its backup is damaged; backup kept as " << copy;
        // Names the place where the damaged backup really is: its new name, or its old one if the
        // move failed.
        const std::string kept = ReplaceFile(backup, copy) ? copy : backup;
        // Both copies are lost to the player, who would otherwise take the fresh store for a first start;
        // the damaged one is still on disk, for the player or support to look at.
        ShowCorruptSaveMessage(DamagedSaveCaption(),
                               WithParam(Localized("CORRUPT_BACKUP_KEPT_MSG",
                                                   "Your saved game was missing and its backup was damaged. "
                                                   "The damaged backup has been kept as %PARAM%, and your "
                                                   "profile is being reset."),
                                         kept));
        return false;
    }
    data.Clear();
    ELOG(MSG_ERROR) << "Savegame doesn't exist. Restoring its backup: " << backup;
    return ReplaceFile(backup, savePath);
}

bool GameRMS::FindBackupBesideLink(std::string& backup) {
    // A save reached through a link whose file is gone: a backup made before the link was, or while its
    // folder was away, stands beside the link rather than beside the file it leads to.
    backup = linkPath + "_";
    // Without a link the two paths are equal, and RestoreMissingSave has already tried that
    // backup. The backup argument is filled in even when the result is false.
    if (linkPath == savePath || !UseBackups() || !HasRegularFile(backup)) {
        return false;
    }
    vfs::FileData data;
    if (!vfs::VFS::Instance().ReadDiskFile(backup, data, 0) || !ImageIntact(data)) {
        ELOG(MSG_ERROR) << "Savegame doesn't exist, and the backup beside its link is damaged: " << backup;
        return false;
    }
    return true;
}

bool GameRMS::RestoreBehindLink(const std::string& backup) {
    // A copy: the backup beside the link stays as it is, and the saves go on where the link leads.
    const bool copied = disk->Link(backup, savePath);
    // A failed copy has been dealt with here and must not appear as the reason for a later
    // failure.
    disk->ClearLastError();
    ELOG(MSG_ERROR) << "Savegame doesn't exist behind its link " << linkPath << ". "
                    << (copied ? "Restored from the backup beside the link: "
                               : "Loading the backup beside "
                                 "the link: ")
                    << backup;
    // Where the link's folder is gone, the backup is read where it stands; the next save goes where the
    // link leads, and tells the player while that folder is away.
    const bool result = LoadPass(true, copied ? std::string() : backup);
    std::string text =
        WithParams(Localized("SAVE_BEHIND_LINK_MISSING",
                             "No saved game was found at %PARAM%, where the link %PARAM2% leads."),
                   savePath, linkPath);
    text += "\n";
    text += copied
                ? WithParam(Localized("SAVE_LINK_BACKUP_RESTORED",
                                      "Its backup beside the link, %PARAM%, has been restored there."),
                            backup)
                : WithParam(Localized("SAVE_LINK_BACKUP_LOADED",
                                      "That folder cannot be reached. The backup beside the link, %PARAM%, "
                                      "has been loaded and is left as it is; the game saves where the link "
                                      "leads once that folder is back."),
                            backup);
    ShowCorruptSaveMessage(NoSaveFoundCaption(), text);
    return result;
}

bool GameRMS::HasRegularFile(const std::string& path) {
    return disk->Inspect(path) == SaveFileSystem::Entry::kFile && FileExists(path);
}

// Tries the base name, then the base with 1 to 99 behind it: with the base and base1 taken, it
// gives base2. With all 100 taken the base comes back although it is in use.
std::string GameRMS::FreeDamagedName() {
    // An earlier damaged copy is kept: the player or support may still want it. A folder or other
    // entry under a name takes it too.
    const std::string base = GetDamagedName();
    if (disk->Inspect(base) == SaveFileSystem::Entry::kMissing) {
        return base;
    }
    for (int i = 1; i < 100; ++i) {
        std::string name = base + std::to_string(i);
        if (disk->Inspect(name) == SaveFileSystem::Entry::kMissing) {
            return name;
        }
    }
    return base;
}

// Writes the store and tells the player about it at most once for a lasting problem. What the
// steps below find out is gathered in backupProblem, saveProblem and notes, so all three and the
// last disk error are cleared first.
bool GameRMS::Save() {
    disk->ClearLastError();
    backupProblem.clear();
    saveProblem.clear();
    notes.clear();
    if (BuildAndWrite()) {
        // A save that works ends the series of failures, so a later failure is told again.
        saveFailureTold = false;
        std::string told;
        for (const std::string& note : notes) {
            told += (told.empty() ? "" : " ") + note;
        }
        // Told once as well, after the save is whole on disk.
        if (!backupProblem.empty() && !backupFailureTold) {
            backupFailureTold = true;
            ShowSaveFailedMessage(BackupFailedCaption(),
                                  BackupFailedMessage(backupProblem) + (told.empty() ? "" : "\n" + told));
        } else if (!told.empty()) {
            ShowSaveFailedMessage(SaveNoticeCaption(), SaveNoticeMessage(told));
        }
        return true;
    }
    // Told once: at the highest save level every change saves, and the reason stays the same.
    if (!saveFailureTold) {
        saveFailureTold = true;
        const std::string reason =
            !saveProblem.empty()
                ? saveProblem
                : SaveFailedReason(disk->GetLastError(), FolderOf(savePath), disk->GetLastPath());
        ShowSaveFailedMessage(SaveFailedCaption(), SaveFailedMessage(reason));
    }
    return false;
}

void GameRMS::Note(const std::string& path, const std::string& text) {
    // insert reports whether the path is new, so an obstacle is noted once in the life of this
    // store and not at each save.
    if (toldEntries.insert(path).second) {
        notes.push_back(text);
    }
}

std::string GameRMS::FreeTempName(const std::string& name) {
    // The rule every replaced file follows, through this store's disk steps.
    os::TemporarySteps steps;
    // Both steps go through disk, so a file system given to SetFileSystem is asked here as well
    // and not the real one.
    steps.inspect = [this](const std::string& path) { return disk->Inspect(path); };
    steps.remove = [this](const std::string& path) { return disk->Remove(path); };
    std::vector<std::string> passed;
    const std::string free = os::FreeTemporaryName(name, passed, steps);
    for (const std::string& candidate : passed) {
        ELOG(MSG_ERROR) << "Savegame's temporary file cannot go to " << candidate
                        << ": something else is in the way, and is left as it is";
        Note(candidate, WithParam(Localized("TEMP_IN_THE_WAY", "Something else stands at %PARAM%, where the "
                                                               "game writes a temporary file; it is left as "
                                                               "it is."),
                                  candidate));
    }
    return free;
}

// Makes sure that the final rename can put a file at the save path. A missing entry or a regular
// file is fine; a folder, which a file cannot be renamed over, is moved aside.
bool GameRMS::ClearSavePath() {
    if (disk->Inspect(savePath) != SaveFileSystem::Entry::kOther) {
        return true;
    }
    // The save must go to its path to be found at the next start; what stands there is kept beside it,
    // as a load keeps it.
    const std::string aside = FreeDamagedName();
    if (!disk->MoveAside(savePath, aside)) {
        ELOG(MSG_ERROR) << "Savegame is not a regular file: " << savePath << ", and cannot be moved aside";
        saveProblem = InTheWay(savePath);
        return false;
    }
    ELOG(MSG_ERROR) << "Savegame is not a regular file: " << savePath << "; moved aside to " << aside;
    Note(savePath, WithParams(Localized("SAVE_PATH_MOVED", "What stood at %PARAM%, where your game is saved, "
                                                           "has been moved to %PARAM2%."),
                              savePath, aside));
    return true;
}

bool GameRMS::BuildAndWrite() {
    util::MemoryFile memory;
    memory.Open("memory", 0);
    // Room for the fixed block and 64 KiB of extra data.
    memory.Reserve(kFixedBlockSize + 65536);
    std::vector<uint8_t> fixed(kFixedBlockSize);
    WriteFixedBlock(fixed.data());
    // The hash is taken with this field at zero, as ImageIntact will do; whatever checksum the
    // last load left in the header must not enter it.
    util::PutU32(fixed.data() + kChecksumOffset, 0);
    // An image that could not be built whole is never written: it would replace a good save.
    if (!memory.Write(fixed.data(), kFixedBlockSize) || !WriteExtra(memory)) {
        ReportError(kErrorWrite);
        return false;
    }
    const uint32_t size = memory.GetSize();
    std::vector<uint8_t> image(memory.GetBuffer(), memory.GetBuffer() + size);
    memory.Close();
    // Covers the whole image, extra data included, and is written into the copy alone;
    // header.checksum in memory is not updated.
    util::PutU32(image.data() + kChecksumOffset, util::HashBytes(image.data(), image.size()));
    return WriteImage(image.data(), size);
}

// Called while the old save is still at the save path. It gives that file a temporary name and
// renames it onto the backup, so the earlier backup stays until its successor is ready. A failure
// here does not stop the save: it is left in backupProblem for Save to tell.
void GameRMS::KeepBackup() {
    const std::string backup = GetBackupName();
    // Whatever is not a regular file where the backup goes (a folder, a pipe, a link, live or not) is not
    // the game's to replace.
    if (disk->Inspect(backup) == SaveFileSystem::Entry::kOther) {
        ELOG(MSG_ERROR) << "Savegame written without a backup: " << backup << " is in the way";
        backupProblem = InTheWay(backup);
        return;
    }
    const std::string backupTemp = FreeTempName(backup + ".tmp");
    if (!disk->Link(savePath, backupTemp)) {
        disk->Remove(backupTemp);
        ELOG(MSG_ERROR) << "Savegame written without a backup: " << backupTemp << " could not be written";
        std::string reason =
            WithParam(Localized("BACKUP_NOT_WRITTEN", "%PARAM% could not be written"), backup);
        if (disk->GetLastError() != 0) {
            reason += " (" + SaveFailedReason(disk->GetLastError(), FolderOf(savePath), "") + ")";
        }
        backupProblem = reason;
        // Cleared because Fail keeps the first error: a later failure of the save itself would
        // otherwise be explained with the backup's error.
        disk->ClearLastError();
        return;
    }
    if (!disk->Rename(backupTemp, backup)) {
        // The copy was made in the folder: the entry at the backup path refused, not the folder.
        disk->Remove(backupTemp);
        ELOG(MSG_ERROR) << "Savegame written without a backup: " << backup << " cannot be replaced";
        backupProblem = NotReplaced(backup, disk->GetLastError());
        disk->ClearLastError();
        return;
    }
    backupFailureTold = false;
}

// The order matters: write, sync and close the temporary file, keep the old save as the backup,
// rename, then sync the folder. Until the rename the old save is untouched at its path, so each
// earlier failure leaves it in place.
bool GameRMS::WriteImage(const uint8_t* image, uint32_t size) {
    if (!ClearSavePath()) {
        ReportError(kErrorWrite);
        return false;
    }
    // The previous save stays under the save path until the new one is whole on disk.
    const std::string temp = FreeTempName(GetTempName());
    if (!disk->Create(temp)) {
        ReportError(kErrorCannotCreate);
        // No new file was made, so there is nothing to remove; whatever stands at the temporary
        // name is not this store's.
        disk->Close();
        return false;
    }
    if (!disk->Write(image, size) || !disk->Sync()) {
        disk->Close();
        disk->Remove(temp);
        ReportError(kErrorWrite);
        return false;
    }
    // Some file systems, network ones above all, report a failed write only at the close, so the
    // file must pass this step before it may replace the old save.
    if (!disk->Close()) {
        disk->Remove(temp);
        ReportError(kErrorWrite);
        return false;
    }
    // A save that exists but cannot be read is still kept as the backup.
    if (UseBackups() && disk->Inspect(savePath) == SaveFileSystem::Entry::kFile) {
        KeepBackup();
    }
    if (!disk->Rename(temp, savePath)) {
        // The temporary file was made in the folder: what refused is the entry at the save path.
        const int error = disk->GetLastError();
        // These errors point at the entry itself, so the message names that file. Others, such as
        // a full disk, are left to SaveFailedReason.
        if (error == EPERM || error == EACCES || error == EBUSY) {
            saveProblem = NotReplaced(savePath, error);
        }
        disk->Remove(temp);
        ReportError(kErrorWrite);
        return false;
    }
    // The rename is an entry in the folder, and after a power loss it is sure to be there only if
    // the folder has been synced too.
    if (!disk->SyncFolder(FolderOf(savePath))) {
        ReportError(kErrorWrite);
        return false;
    }
    return true;
}

// --- profiles ---

int GameRMS::ProfilesInUse() const {
    // The count comes from the file and is used to index the records, so it is held in range: -1
    // counts as 0, and a number above kMaxProfiles as kMaxProfiles.
    return std::clamp<int32_t>(header.profileCount, 0, kMaxProfiles);
}

bool GameRMS::HasCurrentProfile() const {
    return header.currentProfile >= 0 && header.currentProfile < ProfilesInUse();
}

// Adds the profile behind the last one and makes it current, in memory only. Blank and duplicate
// names are not checked here; CheckProfileName does that.
bool GameRMS::AddProfile(const std::string& name, const std::string& language, const std::string& location) {
    const int n = ProfilesInUse();
    if (n >= kMaxProfiles) {
        ELOG(MSG_WARNING) << "Unable to add a profile.. delete one first!";
        return false;
    }
    // A refused profile changes nothing: the current player stays current.
    if (name.size() >= static_cast<size_t>(kTextSize) || location.size() >= static_cast<size_t>(kTextSize)) {
        return false;
    }
    header.currentProfile = n;
    ProfileRecord& record = (*profiles)[n];
    std::memset(&record, 0, sizeof(record));
    // Runs before the texts and the cheat mark are set, so a game's reset cannot wipe them. The
    // count does not include n yet, so GetCurrentProfile gives null inside this call and the index
    // must be used.
    ResetProfileData(n);
    if (!cheatProfileName.empty() && EqualIgnoringCase(name, cheatProfileName)) {
        record.cheat = 1;
    }
    SetText(record.name, name);
    // A long language is cut, while a long name or location has been refused above.
    SetText(record.language, CutUtf8(language, kTextSize - 1));
    SetText(record.location, location);
    ELOG(MSG_COMMENT) << "Adding profile " << name << " [ " << language << "] to index " << n;
    // Raised before OnProfileSelected, which can therefore reach the new profile as the current
    // one. If that step returns false, the profile has been added all the same.
    header.profileCount = n + 1;
    return OnProfileSelected(n);
}

// Reports the first rule the name breaks and stops there, so at most one error is raised for a
// name.
bool GameRMS::CheckProfileName(const std::string& name) {
    if (name.empty()) {
        ReportError(kErrorBlankName);
        return false;
    }
    // Counts bytes, not characters: the longest name accepted is 248 bytes, which is 124 letters
    // of two bytes each.
    if (name.size() >= 249) {
        ReportError(kErrorNameTooLong);
        return false;
    }
    if (std::all_of(name.begin(), name.end(),
                    [](char c) { return IsBlank(static_cast<unsigned char>(c)); })) {
        ReportError(kErrorNameAllBlanks);
        return false;
    }
    for (int i = 0; i < ProfilesInUse(); ++i) {
        if (EqualIgnoringCase(name, GetText((*profiles)[i].name))) {
            ReportError(kErrorDuplicateName);
            return false;
        }
    }
    return true;
}

bool GameRMS::CheckProfileNameW(const std::wstring& name) {
    return CheckProfileName(Narrow(name));
}

void GameRMS::SelectProfile(int index) {
    if (index < 0 || index >= ProfilesInUse()) {
        ELOG(MSG_WARNING) << "Invalid profile ID " << index;
        return;
    }
    header.currentProfile = index;
    // Called with the new profile already current, so the step can read it through
    // GetCurrentProfile.
    OnProfileChanged(index);
    ELOG(MSG_COMMENT) << "Setting profile " << index;
}

void GameRMS::DeleteProfile(int index) {
    const int count = ProfilesInUse();
    if (index < 0 || index >= count) {
        ELOG(MSG_WARNING) << "Invalid profile ID " << index;
        return;
    }
    std::memset(&(*profiles)[index], 0, sizeof(ProfileRecord));
    // Closes the gap so that the records stay packed. Of 3 profiles, deleting 1 copies record 2 to
    // place 1. Place 2 keeps its bytes, but lies beyond the new count, and AddProfile clears it
    // before use.
    for (int i = index; i < count - 1; ++i) {
        std::memcpy(&(*profiles)[i], &(*profiles)[i + 1], sizeof(ProfileRecord));
    }
    // At this point the records have moved, but the count and the current index are still the old
    // ones.
    OnProfileDeleted(index);
    header.profileCount = count - 1;
    ELOG(MSG_COMMENT) << "Deleting profile " << index << ", " << header.profileCount << " profiles left";
    // Follows the current player to the new place: with 2 current, deleting 1 makes it 1. Deleting
    // the current profile selects the one before it, and deleting 0 while it is current gives -1,
    // which is no profile at all.
    if (header.currentProfile >= index) {
        --header.currentProfile;
    }
}

// Null before a load and while no profile is current. The pointer leads into the record array, so
// it must not be kept across DeleteProfile, which moves other players' records into the same
// places.
GameRMS::ProfileRecord* GameRMS::GetCurrentProfile() {
    return loaded && HasCurrentProfile() ? &(*profiles)[header.currentProfile] : nullptr;
}

const GameRMS::ProfileRecord* GameRMS::GetCurrentProfile() const {
    return loaded && HasCurrentProfile() ? &(*profiles)[header.currentProfile] : nullptr;
}

std::string GameRMS::GetProfileName() const {
    const ProfileRecord* record = GetCurrentProfile();
    return record != nullptr ? GetText(record->name) : std::string();
}

std::string GameRMS::GetProfileNameAt(int index) const {
    if (index < 0 || index >= ProfilesInUse()) {
        return std::string();
    }
    return GetText((*profiles)[index].name);
}

void GameRMS::SetLanguage(const std::string& language) {
    SetText(header.language, CutUtf8(language, kTextSize - 1));
    // Reads the stored value back, so the rules get the same text as the save, cut if it was too
    // long.
    lang::Rules::Instance().SetLanguage(GetLanguage());
}

std::string GameRMS::GetLanguage() const {
    return GetText(header.language);
}

bool GameRMS::IsFullscreen() {
    const ProfileRecord* record = GetCurrentProfile();
    // Without a current profile the common setting answers, even when the screen mode is kept for
    // each profile.
    if (UsePerProfileScreenMode() && record != nullptr) {
        return record->fullscreen != 0;
    }
    return header.fullscreen != 0;
}

void GameRMS::SetFullscreen(bool on) {
    // The common setting is written in either case, so it holds the latest choice for the time
    // before a profile is current.
    header.fullscreen = on ? 1 : 0;
    ProfileRecord* record = GetCurrentProfile();
    if (UsePerProfileScreenMode() && record != nullptr) {
        record->fullscreen = on ? 1 : 0;
    }
}

int32_t GameRMS::GetProfileInt(int index) const {
    const ProfileRecord* record = GetCurrentProfile();
    // 0 stands for no profile and for an index out of range, so a caller cannot tell these from a
    // stored 0.
    if (record == nullptr || index < 0 || index >= kProfileInts) {
        return 0;
    }
    return record->values[index];
}

// Ignored without a report when there is no current profile or the index is out of range. The
// value reaches the disk with the next Save.
void GameRMS::SetProfileInt(int index, int32_t value) {
    ProfileRecord* record = GetCurrentProfile();
    if (record != nullptr && index >= 0 && index < kProfileInts) {
        record->values[index] = value;
    }
}
