/*
 * Keeps named integer values in eight sets, one global and seven for the profile slots, and saves
 * them to and loads them from a binary block framed by two tags. Work on a profile's values goes
 * through CurrentSlot, which reads the store's index anew on each call, so switching profiles
 * needs no notice here. Deleting a profile does: OnProfileDeleted shifts the later sets down to
 * keep them lined up with their slots. Sets are filled by SetValue or by Read, which first drops
 * what was held.
 */
#include "app/keywords.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "app/game_rms.h"
#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/log.h"
#include "foundation/vfs.h"

namespace {

constexpr size_t kLogWidth = 75;

std::string Padded(const char* text) {
    std::string line(text);
    if (line.size() < kLogWidth) {
        line.append(kLogWidth - line.size(), ' ');
    }
    return line;
}

void LogLine(const std::string& text) {
    ELOG(MSG_COMMENT) << text;
}

void LogSet(const Keywords::Set& set) {
    for (const auto& entry : set) {
        ELOG(MSG_COMMENT) << "   -> " << entry.second->name << "   :: " << entry.second->value;
    }
}

} // namespace

// Every set exists from here until the destructor, which lets the other methods dereference
// sets[i] without a check. The store is kept as a plain pointer and has to outlive its use here.
Keywords::Keywords(const GameRMS* store) : store(store) {
    for (auto& set : sets) {
        set = std::make_unique<Set>(true, true);
    }
}

Keywords::~Keywords() {
    for (int i = kProfileSlots; i >= 1; --i) {
        sets[i].reset();
    }
    sets[0].reset();
}

int Keywords::CurrentSlot() const {
    if (store == nullptr) {
        return -1;
    }
    const int32_t index = store->header.currentProfile;
    return index >= 0 && index < kProfileSlots ? index : -1;
}

// With profile 2 current, a per-profile lookup goes to sets[3]. Null means either that the name is
// missing or that no profile is current.
Keywords::KEYWORD_DATA* Keywords::Find(const std::string& name, bool perProfile) {
    if (!perProfile) {
        return sets[0]->Find(name);
    }
    const int slot = CurrentSlot();
    return slot < 0 ? nullptr : sets[slot + 1]->Find(name);
}

// A missing entry is created with value 0, so adding 5 to a new name gives 5. Returns the
// resulting value; 0 is also the answer when nothing could be stored. The sum is made in unsigned
// arithmetic because signed overflow is undefined: 2147483647 plus 1 gives -2147483648.
int32_t Keywords::SetValue(const std::string& name, bool perProfile, int32_t value, bool add) {
    KEYWORD_DATA* entry = Find(name, perProfile);
    if (entry == nullptr) {
        // Find returns null for both a missing name and a missing profile, so the slot is asked
        // for again. Without the check below, slot -1 plus 1 would put a profile's value into the
        // global set.
        const int slot = perProfile ? CurrentSlot() : -1;
        if (perProfile && slot < 0) {
            return 0;
        }
        // The save file holds a name in 250 bytes with its terminating zero.
        if (name.size() >= kNameSize) {
            ELOG(MSG_WARNING) << "Keyword name too long: " << name.substr(0, 64);
            return 0;
        }
        auto created = std::make_unique<KEYWORD_DATA>();
        created->name = name;
        // Taken before Add, which receives the unique_ptr itself and may leave it empty.
        entry = created.get();
        if (!sets[perProfile ? slot + 1 : 0]->Add(name, created)) {
            return 0;
        }
    }
    // Values are not limited; a sum past the 32-bit range wraps.
    entry->value =
        add ? static_cast<int32_t>(static_cast<uint32_t>(entry->value) + static_cast<uint32_t>(value))
            : value;
    return entry->value;
}

// A local entry hides the global one of the same name, even when its value is 0. A name found
// nowhere counts as 0.
int32_t Keywords::GetValue(const std::string& name, bool local, bool global) const {
    const int slot = CurrentSlot();
    if (local && slot >= 0) {
        if (const KEYWORD_DATA* entry = sets[slot + 1]->Find(name)) {
            return entry->value;
        }
    }
    if (global) {
        if (const KEYWORD_DATA* entry = sets[0]->Find(name)) {
            return entry->value;
        }
    }
    return 0;
}

// An unknown name counts as 0, so it meets a minimum of 0 or less.
bool Keywords::IsAtLeast(const std::string& name, int32_t minimum, bool local, bool global) const {
    return GetValue(name, local, global) >= minimum;
}

bool Keywords::ReadEntries(vfs::FileData& reader, Set& set) {
    uint32_t count = 0;
    if (!util::ReadU32(reader, count)) {
        return false;
    }
    // The count comes from the file: entries are read one by one, each checked against the bytes left.
    for (uint32_t i = 0; i < count; ++i) {
        char field[kNameSize];
        uint32_t value = 0;
        if (!reader.Read(field, kNameSize) || !util::ReadU32(reader, value)) {
            return false;
        }
        // A field with no zero in its 250 bytes is refused, which limits names to 249 characters.
        // Bytes after the zero are ignored.
        const size_t length = strnlen(field, kNameSize);
        if (length == kNameSize) {
            return false;
        }
        auto entry = std::make_unique<KEYWORD_DATA>();
        entry->name.assign(field, length);
        entry->value = static_cast<int32_t>(value);
        set.Add(entry->name, entry); // a repeated name is dropped; the first stays
    }
    return true;
}

bool Keywords::Read(vfs::FileData& reader) {
    uint32_t tag = 0;
    if (!util::ReadU32(reader, tag) || tag != kTag) {
        return false;
    }
    // Reached once the tag has matched: a block with another tag leaves the values as they were,
    // while a failure further on leaves those read so far.
    ClearAll();
    if (!ReadEntries(reader, *sets[0])) {
        return false;
    }
    uint32_t setCount = 0;
    if (!util::ReadU32(reader, setCount) || setCount != kProfileSlots) {
        return false;
    }
    for (int slot = 0; slot < kProfileSlots; ++slot) {
        if (!ReadEntries(reader, *sets[slot + 1])) {
            return false;
        }
    }
    uint32_t endTag = 0;
    return util::ReadU32(reader, endTag) && endTag == kEndTag;
}

bool Keywords::WriteSet(util::AbstractFile& file, const Set& set) {
    const uint32_t count = static_cast<uint32_t>(set.Count());
    if (!util::WriteU32(file, count)) {
        return false;
    }
    // In the order of the names, so that a save written again with nothing changed is the same bytes:
    // the set's own order follows how the entries came in.
    std::vector<const KEYWORD_DATA*> entries;
    entries.reserve(set.Count());
    for (const auto& item : set) {
        entries.push_back(item.second);
    }
    std::sort(entries.begin(), entries.end(),
              [](const KEYWORD_DATA* a, const KEYWORD_DATA* b) { return a->name < b->name; });
    uint32_t written = 0;
    for (const KEYWORD_DATA* item : entries) {
        const KEYWORD_DATA& entry = *item;
        // SetValue refuses such names, but GetSet hands out the sets for direct changes, so the
        // length is checked again before the copy into the fixed field.
        if (entry.name.size() >= kNameSize) {
            return false;
        }
        uint8_t field[kEntrySize] = {};
        std::memcpy(field, entry.name.data(), entry.name.size());
        const uint32_t value = static_cast<uint32_t>(entry.value);
        for (int b = 0; b < 4; ++b) {
            // Lowest byte first: 258 is written as 2, 1, 0, 0.
            field[kNameSize + b] = static_cast<uint8_t>(value >> (8 * b));
        }
        if (!file.Write(field, kEntrySize)) {
            return false;
        }
        ++written;
    }
    return written == count;
}

bool Keywords::Write(util::AbstractFile& file) {
    if (!util::WriteU32(file, kTag) || !WriteSet(file, *sets[0]) || !util::WriteU32(file, kProfileSlots)) {
        return false;
    }
    for (int slot = 0; slot < kProfileSlots; ++slot) {
        if (!WriteSet(file, *sets[slot + 1])) {
            return false;
        }
    }
    return util::WriteU32(file, kEndTag);
}

void Keywords::OnProfileDeleted(int index) {
    if (index < 0 || index >= kProfileSlots) {
        return;
    }
    // Deleting profile 2 clears sets[3], then sets[3] takes over sets[4], and so on until sets[6]
    // takes over sets[7]. For the last profile, 6, the loop does not run.
    sets[index + 1]->Clear();
    // Entries move to the slot before without being copied; the emptied slot takes over nothing.
    for (int slot = index + 1; slot < kProfileSlots; ++slot) {
        *sets[slot] = std::move(*sets[slot + 1]);
    }
}

void Keywords::ClearProfile(int index) {
    if (index >= 0 && index < kProfileSlots) {
        sets[index + 1]->Clear();
    }
}

void Keywords::ClearAll() {
    for (auto& set : sets) {
        set->Clear();
    }
}

void Keywords::LogAll() const {
    const std::string equals(kLogWidth, '=');
    const std::string dashes(kLogWidth, '-');
    LogLine(equals);
    LogLine(Padded("= START LOGGING KEYWORDS"));
    LogLine(dashes);
    LogLine(" ");
    LogLine("GLOBAL KEYWORDS:");
    LogSet(*sets[0]);
    const int slot = CurrentSlot();
    if (slot >= 0) {
        LogLine(" ");
        LogLine("LOCAL KEYWORDS:");
        LogSet(*sets[slot + 1]);
    }
    LogLine(" ");
    LogLine(dashes);
    LogLine(Padded("= END LOGGING KEYWORDS"));
    LogLine(equals);
}
