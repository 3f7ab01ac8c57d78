// The game's save store with a full framework tail (seven profiles, each with three sub-games of 40
// inventory entries and 500 changed room items; 50 unfinished mini-games; 1,000 keywords): one save with
// and without the syncs to disk, one load, and the framework tail alone written and read in memory. Each
// sits beside a plain program doing the same visible job with the same records held in plain structs:
// written field by field into one buffer in the same fields and sizes (the fixed block of seven
// profile records, then the profiles' sub-games, inventories and item records, the keywords, the
// mini-games and the tutorial step), checksummed with the same hash, and saved with the same disk steps
// (a temporary file synced, the last save kept as the backup by a link, the rename, the folder synced);
// its load reads the file, checks the sum and parses every record back into plain structs, the keywords
// and item records into hash maps by name and the inventory's names looked up among the known items, as
// the store's tables do. The two sides take turns; "ratio" is store / plain in wall-clock time,
// "cpu_ratio" the same in the calling thread's CPU time ("bytes" and "plain_bytes": the two files'
// sizes). Also 100 keyword changes at the top save level, each of which saves, and the file's checksum
// alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "bench_support.h"

#include "foundation/file_io.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/vfs.h"
#include "game/morv_game_rms.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/rooms/hom_inventory.h"

namespace {

// The disk steps without the syncs.
class NoSyncFileSystem : public SaveFileSystem {
public:
    // Reports success without flushing anything; the steps not overridden here stay those of the
    // base class.
    bool Sync() override { return true; }
    bool SyncFolder(const std::string&) override { return true; }
};

// ---------------------------------------------------------------------------------------------
// The same records in a plain program.

namespace plain {

// The last byte of a field stays zero, so a text keeps at most 249 bytes.
constexpr size_t kText = 250; // every text field, as the store's
// The sizes and offsets come from the store's own constants, so the plain file follows them. The
// small offsets inside the block and the records are written out by hand in WriteFixed and
// ReadFixed, and those two must agree.
constexpr uint32_t kFixedSize = GameRMS::kFixedBlockSize;
constexpr uint32_t kRecordSize = GameRMS::kProfileRecordSize;
constexpr uint32_t kRecordsAt = GameRMS::kProfileOffset;
constexpr uint32_t kSumAt = GameRMS::kChecksumOffset;
constexpr int kTableInts = GameRMS::kTableEntries * 3;
constexpr int kValues = GameRMS::kProfileInts;
// Opens the file and also stands between the blocks of the tail, where a reader that has lost its
// place will fail to find it.
constexpr uint32_t kMagic = 0x504c4e31;

struct InventoryEntry {
    std::string item;
    int32_t count = 0;
    int32_t uses = 0;
};
struct SubGame {
    std::string name, previousRoom, currentRoom;
    std::vector<InventoryEntry> inventory;
};
// On disk this is three text fields, six flag bytes, three floats and then the state with a
// one-byte length, so records differ in size only by their state.
struct ItemRecord {
    std::string key, room, cursor;
    uint8_t flags[6] = {1, 1, 0, 0, 0, 0};
    float x = 0.0f, y = 0.0f, rotation = 0.0f;
    std::string state;
};
// Both number lists are created at full length and filled with zeros. WriteFixed writes them
// whole, so their lengths must stay as they are for the record to keep its layout.
struct Profile {
    std::string name, language, location;
    std::vector<int32_t> table = std::vector<int32_t>(kTableInts);
    std::vector<int32_t> values = std::vector<int32_t>(kValues);
    std::vector<SubGame> subGames;
    std::vector<ItemRecord> items;
};
struct HOItem {
    std::string name;
    uint8_t found = 0;
    uint8_t absent = 0;
};
struct Minigame {
    std::string kind, name;
    int32_t profile = 0;
    std::vector<HOItem> items;
    int32_t counters[4] = {};
};
using Keywords = std::vector<std::pair<std::string, int32_t>>;
struct Store {
    float soundVolume = 1.0f, musicVolume = 1.0f;
    std::string language = "english";
    int32_t currentProfile = 0;
    std::vector<Profile> profiles;
    // Slot p uses set p + 1, because set 0 is the shared one.
    Keywords keywords[8]; // everyone's, then one set per profile slot
    std::vector<Minigame> minigames;
    std::string tutorialStep;
};

// What a load gives: the same records, with the keywords and item records kept by name.
struct LoadedProfile {
    std::string name, language, location;
    std::array<int32_t, kTableInts> table;
    std::array<int32_t, kValues> values;
    std::vector<SubGame> subGames;
    std::unordered_map<std::string, ItemRecord> items;
};
struct Loaded {
    float soundVolume = 0.0f, musicVolume = 0.0f;
    std::string language;
    int32_t currentProfile = 0;
    std::vector<LoadedProfile> profiles;
    std::unordered_map<std::string, int32_t> keywords[8];
    std::vector<Minigame> minigames;
    std::string tutorialStep;
};

// The records the full store holds, made the same way.
Store MakeStore() {
    Store store;
    for (int p = 0; p < 7; ++p) {
        Profile profile;
        profile.name = "player" + std::to_string(p);
        profile.language = "english";
        profile.location = "somewhere";
        // Steps from entry to entry, three numbers at a time, and sets the third number of each;
        // the other two stay zero.
        for (int i = 0; i < kTableInts; i += 3)
            profile.table[size_t(i) + 2] = 10000;
        // Profile 0 gets only zeros, while profile 6 has 60 at index 10. FullStore fills its
        // profiles by the same product.
        for (int i = 0; i < kValues; ++i)
            profile.values[size_t(i)] = i * p;
        for (const char* name : {"chapter2", "bonus", "main"}) {
            // The order is name, previous room, current room, so rm001 is the current one, as in
            // FullStore.
            SubGame sub{name, "rm002", "rm001", {}};
            for (int i = 0; i < 40; ++i)
                sub.inventory.push_back({"item_" + std::to_string(i), 1, 0});
            profile.subGames.push_back(std::move(sub));
        }
        // Item 57 becomes "rm7_item_57" in room "rm7" with the state "open", since 57 is odd. The
        // keys are all different, so the map built on loading keeps all 500.
        for (int i = 0; i < 500; ++i) {
            ItemRecord record;
            record.key = "rm" + std::to_string(i % 50) + "_item_" + std::to_string(i);
            record.room = "rm" + std::to_string(i % 50);
            record.state = i % 2 ? "open" : "";
            profile.items.push_back(std::move(record));
        }
        store.profiles.push_back(std::move(profile));
    }
    // Mini-game 8 belongs to profile 1, as 8 % 7 is 1. Items 0, 3, 6 and so on are marked found,
    // which makes 7 of the 20.
    for (int m = 0; m < 50; ++m) {
        Minigame game{"ho_normal", "ho" + std::to_string(m), m % 7, {}, {}};
        for (int i = 0; i < 20; ++i)
            game.items.push_back({"item_" + std::to_string(i), uint8_t(i % 3 == 0), 1});
        store.minigames.push_back(std::move(game));
    }
    // Even numbers go to the shared set and odd ones to a profile's set: keyword 8 lands in set 0,
    // keyword 9 in set 1 + 9 % 7 = 3.
    for (int k = 0; k < 1000; ++k)
        store.keywords[k % 2 == 1 ? 1 + k % 7 : 0].emplace_back("keyword_" + std::to_string(k), k);
    return store;
}

// Appends to a vector it does not own, which must outlive it. Numbers are stored with the lowest
// byte first, whatever the machine's own order.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& into) : out(into) {}
    void U8(uint8_t v) { out.push_back(v); }
    void U32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        out.insert(out.end(), b, b + 4);
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    // A zero-padded field of kText bytes.
    void Text(const std::string& text) {
        // Kept as an index and not a pointer, because the resize may move the buffer. The resize
        // also supplies the zero padding: a text of 300 bytes is cut to 249 and still followed by
        // a zero.
        const size_t at = out.size();
        out.resize(at + kText, 0);
        std::memcpy(out.data() + at, text.data(), std::min(text.size(), kText - 1));
    }

private:
    std::vector<uint8_t>& out;
};

// Writes in place and does not grow anything, so the caller must have sized the buffer already.
void PutU32(uint8_t* at, uint32_t v) {
    for (int b = 0; b < 4; ++b)
        at[b] = uint8_t(v >> (8 * b));
}

// Copies the characters only. The ending zero and the padding come from the buffer, which
// WriteFixed has cleared beforehand.
void PutText(uint8_t* at, const std::string& text) {
    std::memcpy(at, text.data(), std::min(text.size(), kText - 1));
}

void WriteFixed(const Store& store, std::vector<uint8_t>& out) {
    // Replaces whatever the vector held. The zeros matter: they end the texts, fill the unused
    // profile slots and leave the checksum field at zero for hashing.
    out.assign(kFixedSize, 0);
    uint8_t* b = out.data();
    PutU32(b, kMagic);
    PutU32(b + 4, 1);
    b[17] = 1;
    // The offsets 19 and 23 are not aligned for a float, so the bytes are copied and not stored
    // through a float pointer.
    std::memcpy(b + 19, &store.soundVolume, 4);
    std::memcpy(b + 23, &store.musicVolume, 4);
    PutText(b + 27, store.language);
    // The language field starts at 27 and takes 250 bytes, which puts the profile count at 277.
    PutU32(b + 277, uint32_t(store.profiles.size()));
    PutU32(b + 281, uint32_t(store.currentProfile));
    for (size_t i = 0; i < store.profiles.size(); ++i) {
        const Profile& profile = store.profiles[i];
        uint8_t* p = b + kRecordsAt + i * kRecordSize;
        PutText(p, profile.name);
        PutText(p + 250, profile.language);
        PutText(p + 500, profile.location);
        // Three text fields of 250 bytes come before the numbers. The table follows at once and
        // the values start right behind it, at 750 + 4 * kTableInts.
        uint8_t* q = p + 750;
        for (int32_t v : profile.table) {
            PutU32(q, uint32_t(v));
            q += 4;
        }
        for (int32_t v : profile.values) {
            PutU32(q, uint32_t(v));
            q += 4;
        }
    }
}

// ReadTail takes the fields in exactly this order, so a change to one needs the same change in the
// other. Lists of varying length are preceded by their count.
void WriteTail(const Store& store, Writer& w) {
    w.U32(kMagic);
    w.U32(uint32_t(store.profiles.size()));
    for (const Profile& profile : store.profiles) {
        // The name is already in the fixed block; ReadTail reads this copy only to step over it.
        w.Text(profile.name);
        w.U32(uint32_t(profile.subGames.size()));
        for (const SubGame& sub : profile.subGames) {
            w.Text(sub.name);
            w.Text(sub.previousRoom);
            w.Text(sub.currentRoom);
            w.U32(kMagic);
            w.U32(uint32_t(sub.inventory.size()));
            for (const InventoryEntry& entry : sub.inventory) {
                w.Text(entry.item);
                w.U32(uint32_t(entry.count));
                w.U32(uint32_t(entry.uses));
            }
        }
        w.U32(kMagic);
        w.U32(uint32_t(profile.items.size()));
        for (const ItemRecord& record : profile.items) {
            w.Text(record.key);
            w.Text(record.room);
            w.Text(record.cursor);
            for (uint8_t flag : record.flags)
                w.U8(flag);
            w.F32(record.x);
            w.F32(record.y);
            w.F32(record.rotation);
            // The length counts the ending zero: "open" is written as 5, four letters and a zero,
            // and an empty state as 1 and a zero. One byte holds it, so a state may have at most
            // 254 characters.
            w.U8(uint8_t(record.state.size() + 1));
            for (char c : record.state)
                w.U8(uint8_t(c));
            w.U8(0);
        }
    }
    w.U32(kMagic);
    // The eight sets are written without a count of sets, since the reader's array has the same
    // fixed size.
    for (const Keywords& set : store.keywords) {
        w.U32(uint32_t(set.size()));
        for (const auto& [name, value] : set) {
            w.Text(name);
            w.U32(uint32_t(value));
        }
    }
    w.U32(kMagic);
    w.U32(uint32_t(store.minigames.size()));
    for (const Minigame& game : store.minigames) {
        w.Text(game.kind);
        w.Text(game.name);
        w.U32(uint32_t(game.profile));
        w.U32(uint32_t(game.items.size()));
        for (const HOItem& item : game.items) {
            w.Text(item.name);
            w.U8(item.found);
            w.U8(item.absent);
        }
        // A count that is always zero here; ReadTail refuses a file with another value, as it has
        // no code to read what would follow.
        w.U32(0);
        for (int32_t counter : game.counters)
            w.U32(uint32_t(counter));
        w.U32(kMagic);
    }
    w.U32(kMagic);
    w.Text(store.tutorialStep);
    w.U32(kMagic);
}

// The whole file, its checksum in place.
void Serialise(const Store& store, std::vector<uint8_t>& out) {
    // The order is fixed: WriteFixed clears the vector, the tail is appended to it, and the sum
    // goes in last. The hash covers the whole file while the sum's own field is still zero, which
    // is the state Intact recreates.
    WriteFixed(store, out);
    Writer w(out);
    WriteTail(store, w);
    PutU32(out.data() + kSumAt, util::HashBytes(out.data(), out.size()));
}

// Walks over bytes it does not own. Each read first checks that enough bytes are left, and returns
// false without moving if not, so a file cut short ends in a failed read.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : at(data), end(data + size) {}
    bool U8(uint8_t& v) {
        if (end - at < 1)
            return false;
        v = *at++;
        return true;
    }
    bool U32(uint32_t& v) {
        if (end - at < 4)
            return false;
        // Each byte is widened to unsigned before the shift; shifting a plain int by 24 could
        // reach the sign bit.
        v = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        at += 4;
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t bits = 0;
        // If the read fails, v becomes 0 and does not keep its old value.
        const bool ok = U32(bits);
        v = int32_t(bits);
        return ok;
    }
    bool F32(float& v) {
        uint32_t bits = 0;
        const bool ok = U32(bits);
        std::memcpy(&v, &bits, 4);
        return ok;
    }
    bool Text(std::string& text) {
        if (size_t(end - at) < kText)
            return false;
        // The search for the ending zero stops after 249 bytes, so a field without one cannot run
        // into the next. The position then moves on by the full 250, however short the text is.
        text.assign(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), kText - 1));
        at += kText;
        return true;
    }
    bool Bytes(std::string& text, size_t n) {
        if (size_t(end - at) < n)
            return false;
        // The stored length includes the ending zero, and strnlen leaves it out again: 5 bytes
        // give the four letters of "open".
        text.assign(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), n));
        at += n;
        return true;
    }
    // Both too few bytes and a wrong value count as failure, so a reader that has slipped out of
    // step stops at the next tag.
    bool Tag() {
        uint32_t tag = 0;
        return U32(tag) && tag == kMagic;
    }

private:
    const uint8_t* at;
    const uint8_t* end;
};

// Has no bounds check of its own. The calls for the fixed block rely on Intact having found the
// file at least that long.
uint32_t GetU32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

std::string GetText(const uint8_t* at) {
    return std::string(reinterpret_cast<const char*>(at),
                       strnlen(reinterpret_cast<const char*>(at), kText - 1));
}

bool ReadFixed(const uint8_t* b, Loaded& out) {
    if (GetU32(b) != kMagic || GetU32(b + 4) != 1)
        return false;
    std::memcpy(&out.soundVolume, b + 19, 4);
    std::memcpy(&out.musicVolume, b + 23, 4);
    out.language = GetText(b + 27);
    const uint32_t count = GetU32(b + 277);
    out.currentProfile = int32_t(GetU32(b + 281));
    // Tested before the resize, so a wrong count can neither claim a huge amount of memory nor
    // lead the loop past the seven records.
    if (count > 7)
        return false;
    out.profiles.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        LoadedProfile& profile = out.profiles[i];
        const uint8_t* p = b + kRecordsAt + i * kRecordSize;
        profile.name = GetText(p);
        profile.language = GetText(p + 250);
        profile.location = GetText(p + 500);
        // Follows the same path as WriteFixed: the table first, then the values, with q running on
        // from one to the other.
        const uint8_t* q = p + 750;
        for (int32_t& v : profile.table) {
            v = int32_t(GetU32(q));
            q += 4;
        }
        for (int32_t& v : profile.values) {
            v = int32_t(GetU32(q));
            q += 4;
        }
    }
    return true;
}

// Needs the profiles already in place, because it fills them and compares its own count with
// theirs; ReadFixed creates them. On failure it returns at once, with the records read so far left
// in out.
bool ReadTail(Reader& r, const std::unordered_map<std::string, int>& knownItems, Loaded& out) {
    uint32_t count = 0;
    if (!r.Tag() || !r.U32(count) || count != out.profiles.size())
        return false;
    for (LoadedProfile& profile : out.profiles) {
        std::string name;
        uint32_t subGames = 0;
        if (!r.Text(name) || !r.U32(subGames))
            return false;
        // BM_ReadFrameworkTail reads into the same object again and again, so the lists and maps
        // are emptied before they are filled. Without this the sub-games would pile up with every
        // pass.
        profile.subGames.clear();
        for (uint32_t s = 0; s < subGames; ++s) {
            SubGame sub;
            uint32_t entries = 0;
            if (!r.Text(sub.name) || !r.Text(sub.previousRoom) || !r.Text(sub.currentRoom) || !r.Tag() ||
                !r.U32(entries))
                return false;
            for (uint32_t e = 0; e < entries; ++e) {
                InventoryEntry entry;
                if (!r.Text(entry.item) || !r.I32(entry.count) || !r.I32(entry.uses))
                    return false;
                // The entry is read in full before its name is looked up, so leaving out an
                // unknown item does not upset the position of the next one.
                if (knownItems.find(entry.item) != knownItems.end())
                    sub.inventory.push_back(std::move(entry));
            }
            profile.subGames.push_back(std::move(sub));
        }
        uint32_t items = 0;
        if (!r.Tag() || !r.U32(items))
            return false;
        profile.items.clear();
        for (uint32_t i = 0; i < items; ++i) {
            ItemRecord record;
            uint8_t length = 0;
            if (!r.Text(record.key) || !r.Text(record.room) || !r.Text(record.cursor))
                return false;
            for (uint8_t& flag : record.flags)
                if (!r.U8(flag))
                    return false;
            if (!r.F32(record.x) || !r.F32(record.y) || !r.F32(record.rotation) || !r.U8(length) ||
                !r.Bytes(record.state, length))
                return false;
            // The key is copied first, because the record is moved into the map and keeps its own
            // key as well. With two records of one key, emplace keeps the first.
            std::string key = record.key;
            profile.items.emplace(std::move(key), std::move(record));
        }
    }
    if (!r.Tag())
        return false;
    for (auto& set : out.keywords) {
        uint32_t entries = 0;
        if (!r.U32(entries))
            return false;
        set.clear();
        // The count is not checked beforehand; if it is too high, the reads run out of bytes and
        // the load fails.
        for (uint32_t e = 0; e < entries; ++e) {
            std::string name;
            int32_t value = 0;
            if (!r.Text(name) || !r.I32(value))
                return false;
            set.emplace(std::move(name), value);
        }
    }
    uint32_t games = 0;
    if (!r.Tag() || !r.U32(games))
        return false;
    out.minigames.clear();
    for (uint32_t g = 0; g < games; ++g) {
        Minigame game;
        uint32_t items = 0, groups = 0;
        if (!r.Text(game.kind) || !r.Text(game.name) || !r.I32(game.profile) || !r.U32(items))
            return false;
        for (uint32_t i = 0; i < items; ++i) {
            HOItem item;
            if (!r.Text(item.name) || !r.U8(item.found) || !r.U8(item.absent))
                return false;
            game.items.push_back(std::move(item));
        }
        // Matches the zero that WriteTail puts after the items.
        if (!r.U32(groups) || groups != 0)
            return false;
        for (int32_t& counter : game.counters)
            if (!r.I32(counter))
                return false;
        if (!r.Tag())
            return false;
        out.minigames.push_back(std::move(game));
    }
    return r.Tag() && r.Text(out.tutorialStep) && r.Tag();
}

// The checksum over the file with its own field read as zero, without a copy.
bool Intact(const std::vector<uint8_t>& file) {
    // Comes first because the sum is read from inside the fixed block.
    if (file.size() < kFixedSize)
        return false;
    // The start value and the multiplier have to give the same result as util::HashBytes, which
    // made the sum in Serialise.
    uint32_t h = 17;
    // The subtraction is unsigned, so a position before the field wraps round to a huge number and
    // only the four bytes of the field pass the test. They count as zero but still take their turn
    // in the multiplication, as they did when the sum was made.
    for (size_t i = 0; i < file.size(); ++i)
        h = (h * 65599u) ^ (i - kSumAt < 4 ? 0u : uint32_t(file[i]));
    return h == GetU32(file.data() + kSumAt);
}

// With sync off nothing is flushed and the step counts as done.
bool Sync(int fd, bool sync) {
    return !sync || fsync(fd) == 0;
}

// The store's disk steps: a temporary file written and synced, the last save kept as the backup, the
// rename over the save, the folder synced.
bool WriteFile(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes,
               bool sync) {
    // The folder and the name are simply joined, so the folder must end in a slash.
    const std::string path = folder + name;
    const std::string temp = path + ".tmp";
    // A temporary file left by an earlier save is emptied by O_TRUNC and used again.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A write that takes only part of the bytes counts as a failure, and then the sync is skipped.
    bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && Sync(fd, sync);
    // The close stands before "&& ok" so that it also runs after a failed write.
    ok = close(fd) == 0 && ok;
    const std::string backup = path + ".bak";
    const std::string backupTemp = backup + ".tmp";
    // The first save in a folder finds no earlier file and makes no backup.
    if (access(path.c_str(), F_OK) == 0) {
        // link fails if its target exists, so a leftover is removed first. Usually there is none,
        // and the result is ignored.
        unlink(backupTemp.c_str());
        // The link gives the last save a second name without copying its bytes, and the rename
        // then puts that name in the backup's place in one step. The save itself keeps its own
        // name all the while.
        ok = ok && link(path.c_str(), backupTemp.c_str()) == 0 &&
             std::rename(backupTemp.c_str(), backup.c_str()) == 0;
    }
    // Replaces the save in one step, so a reader finds the old file or the new one, never a
    // half-written one. After an earlier failure it is skipped and the last save stays.
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (sync) {
        // The renames are changes to the folder, so syncing the file alone would not put them on
        // disk.
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dir >= 0 && fsync(dir) == 0 && ok;
        if (dir >= 0)
            close(dir);
    }
    return ok;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    struct stat info {};
    // Only an ordinary file is accepted, as the size from stat decides how much is read.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    out.resize(size_t(info.st_size));
    // Fewer bytes than stat promised is a failure; the descriptor is closed in both cases.
    const bool ok = read(fd, out.data(), out.size()) == ssize_t(out.size());
    close(fd);
    return ok;
}

// A plain program's save and load of its records.
class Program {
public:
    // The known names are the same 40 the inventories use, so no entry is dropped on loading. The
    // unsynced save at the end leaves a file for Load to read and sets size.
    Program(std::string folder_) : folder(std::move(folder_)), store(MakeStore()) {
        for (int i = 0; i < 40; ++i)
            knownItems.emplace("item_" + std::to_string(i), i);
        Save(false);
    }
    bool Save(bool sync) {
        std::vector<uint8_t> bytes;
        // Only a starting size: the 3,500 item records alone take over 2.6 million bytes, so the
        // buffer still grows several times within the measured save.
        bytes.reserve(kFixedSize + 65536);
        Serialise(store, bytes);
        size = bytes.size();
        return WriteFile(folder, "plain.sav", bytes, sync);
    }
    bool Load() {
        std::vector<uint8_t> file;
        // The sum is checked before anything is parsed, which also makes sure that the fixed block
        // is complete and the subtraction below cannot go under zero.
        if (!ReadFile(folder + "plain.sav", file) || !Intact(file))
            return false;
        loaded = Loaded{};
        if (!ReadFixed(file.data(), loaded))
            return false;
        Reader r(file.data() + kFixedSize, file.size() - kFixedSize);
        // The namespace has to be named here, because the member of the same name hides the free
        // function.
        return plain::ReadTail(r, knownItems, loaded);
    }
    // The tail alone, in memory.
    size_t WriteTail() {
        std::vector<uint8_t> bytes;
        bytes.reserve(65536);
        Writer w(bytes);
        plain::WriteTail(store, w);
        // Kept for ReadTail, which reads from this copy.
        tail = bytes;
        return bytes.size();
    }
    bool ReadTail() {
        // Works only after WriteTail has filled tail and Load has filled loaded, whose number of
        // profiles must match the tail's.
        Reader r(tail.data(), tail.size());
        return plain::ReadTail(r, knownItems, loaded);
    }

    std::string folder;
    Store store;
    Loaded loaded;
    std::unordered_map<std::string, int> knownItems;
    std::vector<uint8_t> tail;
    size_t size = 0;
};

} // namespace plain

// Sets up the real store in a temporary folder with the records MakeStore describes, saves it once
// and keeps the file's bytes. It changes the working directory and tables shared by the whole
// process, so two of these must not be alive at once.
struct FullStore {
    FullStore() {
        // mkdtemp writes the final name into this array, so it cannot be a string literal. The
        // slash added below is what WriteFile needs to join paths.
        char pattern[] = "/tmp/bench_saveXXXXXX";
        folder = std::string(mkdtemp(pattern)) + "/";
        previous = std::filesystem::current_path();
        for (uint32_t& route : util::Log::Instance().routing) {
            route = 0;
        }
        std::string items = "Items = {\n";
        // The same names that the inventories and the mini-game items below look up with Find.
        for (int i = 0; i < 40; ++i) {
            items += "{ Name = 'item_" + std::to_string(i) + "', MaxQuantity = 5 },\n";
        }
        std::filesystem::create_directories(folder + "infos");
        std::ofstream(folder + "infos/items.lua") << items << "}\n";
        std::filesystem::current_path(folder);
        // The tables are shared by the whole process, and each benchmark builds its own FullStore,
        // so they are reset both here and in the destructor.
        hom::ResetDataTablesForTests();
        HOMProfileData::ResetForTests();
        hom::HOMMinigameSaveData::ResetForTests();
        hom::HOMMinigameSaveData::Instance().RegisterKinds();
        hom::JournalEnabled = true;

        store = std::make_unique<MORVGameRMS>(folder, "corvane.sav");
        GameRMS::SetInstance(store.get());
        // The folder is new and holds no save yet; the result is not looked at.
        store->Load();
        // The calls below fill whichever profile is current, so each pass relies on AddProfile
        // having made the new one current.
        for (int p = 0; p < 7; ++p) {
            store->AddProfile("player" + std::to_string(p), "english", "somewhere");
            for (int i = 0; i < 3000; ++i) {
                store->SetProfileInt(i, i * p);
            }
            hom::HOMProfile& profile = *HOMProfileData::Instance().GetCurrent();
            for (const char* subGame : {"chapter2", "bonus", "main"}) {
                hom::HOMSubGame* sub = profile.SelectSubGame(subGame);
                sub->currentRoom = "rm001";
                sub->previousRoom = "rm002";
                for (int i = 0; i < 40; ++i) {
                    auto entry = std::make_unique<hom::HOMInventoryEntry>();
                    entry->item = ItemData::Instance().Find("item_" + std::to_string(i));
                    entry->count = 1;
                    sub->inventory->entries.push_back(std::move(entry));
                }
            }
            for (int i = 0; i < 500; ++i) {
                auto record = std::make_unique<hom::HOMItemSaveRecord>();
                record->key = "rm" + std::to_string(i % 50) + "_item_" + std::to_string(i);
                record->room = "rm" + std::to_string(i % 50);
                record->state = i % 2 ? "open" : "";
                profile.itemRecords->Add(std::move(record));
            }
        }
        // One scene with 20 items serves as the source for all 50 records, which differ in name
        // and profile.
        hom::HOMMinigameHO scene;
        for (int i = 0; i < 20; ++i) {
            auto entry = std::make_unique<hom::HOMHOItemEntry>();
            entry->info = ItemData::Instance().Find("item_" + std::to_string(i));
            entry->found = i % 3 == 0;
            scene.items.push_back(std::move(entry));
        }
        for (int m = 0; m < 50; ++m) {
            // The slot is set straight in the header, to the same m % 7 that the plain mini-games
            // carry as their profile.
            store->header.currentProfile = m % 7;
            hom::HOMMinigameSaveRecord* record =
                hom::HOMMinigameSaveData::Instance().GetRecord("ho_normal", "ho" + std::to_string(m));
            record->StoreFrom(scene);
            record->invalid = false;
        }
        // The same split as in MakeStore: odd numbers go to the profile k % 7, even ones to
        // everyone.
        for (int k = 0; k < 1000; ++k) {
            const bool perProfile = k % 2 == 1;
            store->header.currentProfile = k % 7;
            store->GetKeywords().SetValue("keyword_" + std::to_string(k), perProfile, k, false);
        }
        store->Save();
        // The saved file is read back as it is on disk; the benchmarks take their sizes, the
        // checksum input and the tail from these bytes.
        std::ifstream in(store->GetSavePath(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~FullStore() {
        // The global pointer is cleared before the store is deleted, so it never points at a dead
        // object. The working directory is put back before its folder is removed.
        GameRMS::SetInstance(nullptr);
        store.reset();
        HOMProfileData::ResetForTests();
        hom::HOMMinigameSaveData::ResetForTests();
        hom::ResetDataTablesForTests();
        std::filesystem::current_path(previous);
        // With an error code remove_all reports trouble without throwing, which a destructor must
        // not do.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string folder;
    std::filesystem::path previous;
    std::unique_ptr<MORVGameRMS> store;
    std::vector<uint8_t> bytes;
};

using bench::Measure;
using bench::Spent;

// Turns the summed seconds into milliseconds for one iteration. "bytes" is the size of the whole
// file, so the tail benchmarks set it again after this call.
void Report(benchmark::State& state, const Spent& store, const Spent& plainSide, const FullStore& full,
            size_t plainBytes) {
    bench::SetRatios(state, store, plainSide);
    const double n = double(state.iterations());
    state.counters["store_ms"] = store.wall * 1e3 / n;
    state.counters["plain_ms"] = plainSide.wall * 1e3 / n;
    state.counters["bytes"] = double(full.bytes.size());
    state.counters["plain_bytes"] = double(plainBytes);
}

// One save, the store's and the plain program's by turns.
void BM_Save(benchmark::State& state) {
    FullStore full;
    // Both programs save in the same folder under different names, so they use the same disk and
    // do not touch each other's files.
    plain::Program program(full.folder);
    const bool sync = state.range(0) != 0;
    // The store is switched by giving it another file system, the plain program by the flag passed
    // to Save.
    if (!sync) {
        full.store->SetFileSystem(std::make_unique<NoSyncFileSystem>());
    }
    Spent store, plainSide;
    bool ok = true;
    for (auto _ : state) {
        // The save stands before "&& ok", so it still runs after an earlier failure and every pass
        // does the same work.
        store += Measure([&] { ok = full.store->Save() && ok; });
        plainSide += Measure([&] { ok = program.Save(sync) && ok; });
    }
    if (!ok) {
        state.SkipWithError("a save failed");
        return;
    }
    Report(state, store, plainSide, full, program.size);
}
BENCHMARK(BM_Save)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One load of the file the save wrote, by turns.
void BM_Load(benchmark::State& state) {
    FullStore full;
    plain::Program program(full.folder);
    Spent store, plainSide;
    bool ok = true;
    for (auto _ : state) {
        store += Measure([&] { ok = full.store->Load() && ok; });
        plainSide += Measure([&] { ok = program.Load() && ok; });
    }
    // The counts show that the plain program's last load really produced its records, and not just
    // a true result.
    if (!ok || program.loaded.profiles.size() != 7 || program.loaded.minigames.size() != 50) {
        state.SkipWithError("a load failed");
        return;
    }
    Report(state, store, plainSide, full, program.size);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The framework blocks alone, in memory, beside the plain program's same records: what the store adds
// to the engine store's checksum and disk steps.
void BM_WriteFrameworkTail(benchmark::State& state) {
    FullStore full;
    plain::Program program(full.folder);
    Spent store, plainSide;
    size_t plainTail = 0;
    for (auto _ : state) {
        store += Measure([&] {
            // A new memory file for each pass, so its growth belongs to the measured time, as the
            // plain side's new buffer does.
            util::MemoryFile file;
            file.Open("memory", 0);
            benchmark::DoNotOptimize(full.store->WriteExtra(file));
        });
        plainSide += Measure([&] { plainTail = program.WriteTail(); });
    }
    Report(state, store, plainSide, full, plainTail);
    // Replaces the whole file's size from Report with that of the part after the fixed block.
    state.counters["bytes"] = double(full.bytes.size() - GameRMS::kFixedBlockSize);
}
BENCHMARK(BM_WriteFrameworkTail)->Unit(benchmark::kMillisecond);

void BM_ReadFrameworkTail(benchmark::State& state) {
    FullStore full;
    plain::Program program(full.folder);
    const std::vector<uint8_t> tail(full.bytes.begin() + GameRMS::kFixedBlockSize, full.bytes.end());
    // Put back before each read, so that every pass starts from the same header, whatever the last
    // read did to it.
    const auto header = full.store->header;
    // Both calls prepare program.ReadTail: the first gives it the bytes, the second the seven
    // profiles that the tail's count is compared with.
    program.WriteTail();
    bool ok = program.Load();
    Spent store, plainSide;
    for (auto _ : state) {
        store += Measure([&] {
            full.store->header = header;
            vfs::FileData reader;
            // The reader is handed the address of tail, which stays alive and unchanged for the
            // whole loop.
            reader.Borrow(tail.data(), static_cast<uint32_t>(tail.size()));
            ok = full.store->ReadExtra(reader) && ok;
        });
        plainSide += Measure([&] { ok = program.ReadTail() && ok; });
    }
    if (!ok) {
        state.SkipWithError("a read failed");
        return;
    }
    Report(state, store, plainSide, full, program.tail.size());
    state.counters["bytes"] = double(tail.size());
}
BENCHMARK(BM_ReadFrameworkTail)->Unit(benchmark::kMillisecond);

// The file's checksum alone: the name hash over every byte, one byte after the other.
void BM_ChecksumOfTheFile(benchmark::State& state) {
    FullStore full;
    for (auto _ : state) {
        // The hash is used only to keep the compiler from dropping the call.
        benchmark::DoNotOptimize(util::HashBytes(full.bytes.data(), full.bytes.size()));
    }
}
BENCHMARK(BM_ChecksumOfTheFile)->Unit(benchmark::kMillisecond);

// 100 keyword changes at save level 5: every change writes the whole store.
void BM_KeywordChangesAtTopSaveLevel(benchmark::State& state) {
    FullStore full;
    const bool sync = state.range(0) != 0;
    if (!sync) {
        full.store->SetFileSystem(std::make_unique<NoSyncFileSystem>());
    }
    full.store->SelectProfile(0);
    // The level is static and outlives this store, so it is set to 2 again after the loop.
    HOMGameRMS::SetSaveLevel(5);
    for (auto _ : state) {
        // The reported time is for all 100 changes together, not for one.
        for (int i = 0; i < 100; ++i) {
            full.store->SetKeywords("bench_counter[+1]", false, nullptr, false);
        }
    }
    HOMGameRMS::SetSaveLevel(2);
}
BENCHMARK(BM_KeywordChangesAtTopSaveLevel)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
