/*
 * Turns a save file's bytes into an indented listing, and makes damaged copies of a good file from
 * what that reading found. Dump runs a Dumper, which takes the fixed block at set offsets and then
 * the blocks behind it strictly in order through one Reader, noting their offsets in a Layout.
 * MakeFixtures needs the Layout of a complete read to know where to cut and splice, and seals each
 * copy so that its checksum matches again. FuzzSeed keeps only what follows the fixed block,
 * behind one leading byte.
 */
#include "save_dump.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/hash.h"

namespace savedump {

namespace {

// 285 + 7 * 40752 = 285549: the header and options, then room for seven profile records whether
// used or not. These numbers must change together, because the Reader starts where the fixed block
// ends.
constexpr size_t kFixedBlockSize = 285549;
constexpr size_t kChecksumOffset = 12;
constexpr size_t kProfileOffset = 285;
constexpr size_t kProfileRecordSize = 40752;
// Each text field takes 250 bytes in the file whatever its length, so a reader can step over it
// without looking inside.
constexpr size_t kTextSize = 250;
constexpr int kMaxProfiles = 7;

constexpr uint32_t kProfileDataMagic = 0x48505203;
constexpr uint32_t kInventoryMagic = 0x494e5601;
constexpr uint32_t kJournalTag = 0x484A5200;
constexpr uint32_t kJournalEntryTag = 0x484A4500;
constexpr uint32_t kItemRecordsMagic = 0x49545307;
constexpr uint32_t kKeywordTag = 0x6b776400;
constexpr uint32_t kKeywordEnd = 0x075db389;
// The mini-game and tutorial blocks open with the same value, so only their order in the file
// tells them apart.
constexpr uint32_t kMinigameMagic = 0x484d4701;
constexpr uint32_t kTutorialMagic = 0x484d4701;
constexpr uint32_t kEndMarker = 0x454f4301;

// A field that is full to its last byte has no terminator; strnlen then stops at size instead of
// running into the next field.
std::string Text(const uint8_t* field, size_t size) {
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, size));
}

// Declared apart from the definition to carry the attribute, which lets the compiler check the
// arguments against the format.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
    // Longer output is cut to 1023 characters; vsnprintf still terminates it.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Reads fields in order; the first field that runs past the end stops it with a message.
class Reader {
public:
    // Only a reference is kept, so the bytes must outlive the Reader. The position may lie past
    // the end here, but not when the first field is read.
    Reader(const std::vector<uint8_t>& bytes, size_t position) : bytes(bytes), position(position) {}

    bool Need(size_t size, const char* what) {
        // The subtraction is unsigned and holds only while position is at most the size, which is
        // why each method moves on only after Need has agreed. Comparing what is left also avoids
        // an overflow of position + size.
        if (bytes.size() - position < size) {
            error = Printf("%s at offset %zu: the file ends (%zu bytes left, %zu needed)", what, position,
                           bytes.size() - position, size);
            return false;
        }
        return true;
    }
    bool U8(uint8_t& value, const char* what) {
        if (!Need(1, what)) {
            return false;
        }
        value = bytes[position++];
        return true;
    }
    bool U32(uint32_t& value, const char* what) {
        if (!Need(4, what)) {
            return false;
        }
        value = util::GetU32(bytes.data() + position);
        position += 4;
        return true;
    }
    bool I32(int32_t& value, const char* what) {
        uint32_t bits = 0;
        if (!U32(bits, what)) {
            return false;
        }
        // The same 32 bits read as signed: 0xffffffff becomes -1.
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool F32(float& value, const char* what) {
        if (!Need(4, what)) {
            return false;
        }
        value = util::GetF32(bytes.data() + position);
        position += 4;
        return true;
    }
    bool Text(std::string& value, const char* what) {
        if (!Need(kTextSize, what)) {
            return false;
        }
        // The qualifier is needed, because inside the class the name Text means this method.
        value = savedump::Text(bytes.data() + position, kTextSize);
        position += kTextSize;
        return true;
    }
    bool Magic(uint32_t expected, const char* what) {
        uint32_t value = 0;
        if (!U32(value, what)) {
            return false;
        }
        if (value != expected) {
            // U32 has already moved past the value, so its place is position - 4.
            error = Printf("%s at offset %zu: 0x%08x, expected 0x%08x", what, position - 4, value, expected);
            return false;
        }
        return true;
    }

    const std::vector<uint8_t>& bytes;
    // Open to the Dumper, which reads it for offsets and moves it by hand for the item state,
    // whose length varies.
    size_t position;
    std::string error;
};

// Walks the file once and writes a line for each thing as soon as it is read, so a damaged file
// still shows everything before the damage. A method that returns false must have left the reason
// in in.error, since Run prints it from there.
class Dumper {
public:
    // The Reader is set behind the fixed block before the file's size is known to reach that far;
    // Run has to check the size before anything reads.
    Dumper(const std::vector<uint8_t>& file, std::string& out, Layout& layout)
        : file(file), out(out), layout(layout), in(file, kFixedBlockSize) {}

    bool Run() {
        if (file.size() < kFixedBlockSize) {
            Line(0, Printf("error: %zu bytes, too short for the fixed block of %zu bytes", file.size(),
                           kFixedBlockSize));
            return false;
        }
        FixedBlock();
        // The order is the order in the file. A block starts wherever the one before it stopped,
        // so the first failure ends the reading: nothing after it could be located.
        const bool whole = ProfileData() && KeywordBlock() && MinigameBlock() && TutorialBlock();
        if (!whole) {
            Line(0, "error: " + in.error);
            return false;
        }
        // Reached only after a whole read. On failure the layout keeps the offsets found so far
        // and complete is not set. Bytes left over are reported but are no error.
        layout.end = in.position;
        layout.complete = true;
        Line(0, Printf("end: %zu bytes read, %zu left over", in.position, file.size() - in.position));
        return true;
    }

private:
    void Line(int depth, const std::string& text) {
        out.append(static_cast<size_t>(depth) * 2, ' ');
        out += text;
        out += '\n';
    }

    // Run has checked the size, so the fixed offsets need no further checks. Nothing here fails
    // the dump: a wrong checksum or an odd profile count is shown and the reading goes on.
    void FixedBlock() {
        const uint8_t* p = file.data();
        const uint32_t stored = util::GetU32(p + kChecksumOffset);
        const uint32_t computed = Checksum(file);
        // The text from the inner Printf is a temporary that lives until the whole statement ends,
        // so its c_str() is still good when the outer Printf reads it.
        Line(0, Printf("file: %zu bytes, checksum 0x%08x (%s)", file.size(), stored,
                       stored == computed ? "ok" : Printf("wrong, computed 0x%08x", computed).c_str()));
        const int32_t count = static_cast<int32_t>(util::GetU32(p + 277));
        const int32_t current = static_cast<int32_t>(util::GetU32(p + 281));
        Line(0, Printf("fixed block: magic 0x%08x, version 0x%08x, %d profiles, current %d", util::GetU32(p),
                       util::GetU32(p + 4), count, current));
        // The language field at 27 takes 250 bytes and so ends at 277, where the profile count
        // begins.
        Line(1, Printf("options: language \"%s\", fullscreen %u, system cursor %u, hints %u, sound %.1f, "
                       "music %.1f",
                       Text(p + 27, kTextSize).c_str(), p[17], p[16], p[18], util::GetF32(p + 19),
                       util::GetF32(p + 23)));
        // The count comes from the file and there are only seven records: -1 shows none and 9
        // shows seven, while the line above prints the count as stored.
        const int shown = count < 0 ? 0 : (count > kMaxProfiles ? kMaxProfiles : count);
        for (int i = 0; i < shown; ++i) {
            const uint8_t* record = p + kProfileOffset + static_cast<size_t>(i) * kProfileRecordSize;
            // Three text fields start the record at 0, 250 and 500; the two flags are its last
            // bytes, 40750 and 40751 of 40752.
            Line(1, Printf("profile %d: \"%s\", language \"%s\", location \"%s\", cheat %u, fullscreen %u", i,
                           Text(record, kTextSize).c_str(), Text(record + 250, kTextSize).c_str(),
                           Text(record + 500, kTextSize).c_str(), record[40750], record[40751]));
        }
    }

    bool Inventory(int depth) {
        uint32_t count = 0;
        if (!in.Magic(kInventoryMagic, "inventory magic") || !in.U32(count, "inventory entry count")) {
            return false;
        }
        Line(depth, Printf("inventory: %u entries", count));
        // The count is not checked beforehand. Each turn reads 258 bytes or fails, so a huge count
        // in a damaged file stops at the end of the file, and nothing is reserved in advance. The
        // other counted lists rely on the same.
        for (uint32_t i = 0; i < count; ++i) {
            std::string name;
            int32_t number = 0;
            int32_t uses = 0;
            if (!in.Text(name, "inventory item name") || !in.I32(number, "inventory count") ||
                !in.I32(uses, "inventory use count")) {
                return false;
            }
            Line(depth + 1, Printf("%s: count %d, uses %d", name.c_str(), number, uses));
        }
        return true;
    }

    // The current entry and the filter come before the entries. Each entry's own tag stands behind
    // its ID, so a list that has slipped out of step is noticed at the next entry.
    bool Journal(int depth) {
        int32_t current = 0;
        std::string filter;
        uint32_t count = 0;
        if (!in.Magic(kJournalTag, "journal tag") || !in.I32(current, "journal current entry") ||
            !in.Text(filter, "journal filter") || !in.U32(count, "journal entry count")) {
            return false;
        }
        Line(depth, Printf("journal: current %d, filter \"%s\", %u entries", current, filter.c_str(), count));
        for (uint32_t i = 0; i < count; ++i) {
            std::string id;
            int32_t page = 0;
            uint32_t pages = 0;
            if (!in.Text(id, "journal entry ID") || !in.Magic(kJournalEntryTag, "journal entry tag") ||
                !in.I32(page, "journal entry page") || !in.U32(pages, "journal entry page count")) {
                return false;
            }
            std::string states;
            // One number for each page, gathered into a single line: three pages with 0, 2 and 1
            // print as "states 0 2 1".
            for (uint32_t s = 0; s < pages; ++s) {
                int32_t state = 0;
                if (!in.I32(state, "journal page state")) {
                    return false;
                }
                states += Printf(" %d", state);
            }
            Line(depth + 1, Printf("%s: page %d, states%s", id.c_str(), page, states.c_str()));
        }
        return true;
    }

    bool ItemRecords(int depth) {
        uint32_t count = 0;
        if (!in.Magic(kItemRecordsMagic, "item records magic") || !in.U32(count, "item record count")) {
            return false;
        }
        Line(depth, Printf("item records: %u", count));
        for (uint32_t i = 0; i < count; ++i) {
            std::string key, room, cursor;
            uint8_t flags[6] = {};
            float x = 0, y = 0, rotation = 0;
            uint8_t length = 0;
            if (!in.Text(key, "item record key") || !in.Text(room, "item record room") ||
                !in.Text(cursor, "item record cursor")) {
                return false;
            }
            for (uint8_t& flag : flags) {
                if (!in.U8(flag, "item record flag")) {
                    return false;
                }
            }
            // The state is the one text here that is not 250 bytes: a length byte, then that many
            // bytes, at most 255. Need must come last in this chain, because the bytes are then
            // taken straight from the file.
            if (!in.F32(x, "item record x") || !in.F32(y, "item record y") ||
                !in.F32(rotation, "item record rotation") || !in.U8(length, "item record state length") ||
                !in.Need(length, "item record state")) {
                return false;
            }
            const std::string state = Text(file.data() + in.position, length);
            // The Reader did not consume these bytes itself; without this step the next record
            // would be read from inside the state.
            in.position += length;
            Line(depth + 1,
                 Printf("%s: room %s, cursor \"%s\", active %u visible %u hint %u glint %u deleted %u "
                        "glow %u, position (%g, %g), rotation %g, state \"%s\"",
                        key.c_str(), room.c_str(), cursor.c_str(), flags[0], flags[1], flags[2], flags[3],
                        flags[4], flags[5], x, y, rotation, state.c_str()));
        }
        return true;
    }

    // Each profile holds a name, its sub-games with an inventory and a journal each, and then one
    // set of item records for the whole profile. MakeFixtures writes its empty profiles in this
    // same order.
    bool ProfileData() {
        layout.profileBlock = in.position;
        uint32_t count = 0;
        if (!in.Magic(kProfileDataMagic, "profile data magic") || !in.U32(count, "profile count")) {
            return false;
        }
        // Too many profiles is only remarked on. All of them are still read, because the keyword
        // block cannot be found otherwise.
        Line(0, Printf("profile data (offset %zu): %u profiles%s", layout.profileBlock, count,
                       count > kMaxProfiles ? " (more than 7: the game refuses this block)" : ""));
        for (uint32_t i = 0; i < count; ++i) {
            // Not touched when the count is 0, which MakeFixtures recognises by the value 0. A
            // real offset is never 0: it is at least 285549 + 8 = 285557.
            if (i == 0) {
                layout.firstProfile = in.position;
            }
            std::string name;
            uint32_t subGames = 0;
            if (!in.Text(name, "profile name") || !in.U32(subGames, "sub-game count")) {
                return false;
            }
            Line(1, Printf("profile %u \"%s\": %u sub-games", i, name.c_str(), subGames));
            for (uint32_t s = 0; s < subGames; ++s) {
                std::string subGame, previous, current;
                if (!in.Text(subGame, "sub-game name") || !in.Text(previous, "previous room") ||
                    !in.Text(current, "current room")) {
                    return false;
                }
                Line(2, Printf("sub-game \"%s\": current room \"%s\", previous room \"%s\"", subGame.c_str(),
                               current.c_str(), previous.c_str()));
                if (!Inventory(3) || !Journal(3)) {
                    return false;
                }
            }
            if (!ItemRecords(2)) {
                return false;
            }
            // The end lies behind the item records, so the range from firstProfile is one whole
            // profile that can be copied as it is.
            if (i == 0) {
                layout.firstProfileEnd = in.position;
            }
        }
        return true;
    }

    // Used for the shared set and for each profile slot; the title is all that tells them apart in
    // the listing.
    bool KeywordSet(int depth, const std::string& title) {
        uint32_t count = 0;
        if (!in.U32(count, "keyword count")) {
            return false;
        }
        Line(depth, Printf("%s: %u", title.c_str(), count));
        for (uint32_t i = 0; i < count; ++i) {
            std::string name;
            int32_t value = 0;
            if (!in.Text(name, "keyword name") || !in.I32(value, "keyword value")) {
                return false;
            }
            Line(depth + 1, Printf("%s = %d", name.c_str(), value));
        }
        return true;
    }

    bool KeywordBlock() {
        layout.keywordBlock = in.position;
        Line(0, Printf("keywords (offset %zu):", layout.keywordBlock));
        uint32_t sets = 0;
        if (!in.Magic(kKeywordTag, "keyword tag") || !KeywordSet(1, "shared") ||
            !in.U32(sets, "profile set count")) {
            return false;
        }
        // Unlike the count of profiles, this one must be exactly seven, since the loop below reads
        // a set for every slot, used or not. The count has just been read, so its place is
        // position - 4.
        if (sets != kMaxProfiles) {
            in.error = Printf("profile set count at offset %zu: %u, expected 7", in.position - 4, sets);
            return false;
        }
        for (int slot = 0; slot < kMaxProfiles; ++slot) {
            if (!KeywordSet(1, Printf("profile slot %d", slot))) {
                return false;
            }
        }
        // Checks that the seven sets ended where they should before the next block is read.
        return in.Magic(kKeywordEnd, "keyword end tag");
    }

    // Reads a count and then that many names. The same label serves for both in an error message.
    bool Strings(int depth, const char* what) {
        uint32_t count = 0;
        if (!in.U32(count, what)) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            std::string name;
            if (!in.Text(name, what)) {
                return false;
            }
            Line(depth, name);
        }
        return true;
    }

    // Items, then groups with their members, then four counters. ho_subset stores the same fields
    // in front of its own list, so Payload uses this for it as well.
    bool HiddenObjectPayload(int depth) {
        uint32_t items = 0;
        if (!in.U32(items, "hidden-object item count")) {
            return false;
        }
        Line(depth, Printf("items: %u", items));
        for (uint32_t i = 0; i < items; ++i) {
            std::string name;
            uint8_t found = 0, absent = 0;
            if (!in.Text(name, "hidden-object item") || !in.U8(found, "hidden-object found flag") ||
                !in.U8(absent, "hidden-object absent flag")) {
                return false;
            }
            Line(depth + 1, Printf("%s: found %u, absent %u", name.c_str(), found, absent));
        }
        uint32_t groups = 0;
        if (!in.U32(groups, "hidden-object group count")) {
            return false;
        }
        Line(depth, Printf("groups: %u", groups));
        for (uint32_t g = 0; g < groups; ++g) {
            std::string name;
            int32_t found = 0, toFind = 0, available = 0;
            if (!in.Text(name, "hidden-object group") || !in.I32(found, "group found count") ||
                !in.I32(toFind, "group to-find count") || !in.I32(available, "group available count")) {
                return false;
            }
            Line(depth + 1, Printf("%s: found %d of %d, %d available, members:", name.c_str(), found, toFind,
                                   available));
            if (!Strings(depth + 2, "group member")) {
                return false;
            }
        }
        int32_t counters[4] = {};
        for (int32_t& counter : counters) {
            if (!in.I32(counter, "hidden-object counter")) {
                return false;
            }
        }
        Line(depth, Printf("counters: %d %d %d %d", counters[0], counters[1], counters[2], counters[3]));
        return true;
    }

    // The kind alone decides how the record's body is read. No length is stored, so an unknown
    // kind cannot be stepped over and has to end the dump.
    bool Payload(const std::string& kind, int depth) {
        if (kind == "ho_normal" || kind == "ho_extgroups" || kind == "ho_slave" || kind == "ho_pair") {
            return HiddenObjectPayload(depth);
        }
        if (kind == "ho_subset") {
            uint32_t count = 0;
            if (!HiddenObjectPayload(depth) || !in.U32(count, "subset entry count")) {
                return false;
            }
            Line(depth, Printf("subset: %u", count));
            for (uint32_t i = 0; i < count; ++i) {
                std::string name;
                uint8_t group = 0, second = 0;
                if (!in.Text(name, "subset entry") || !in.U8(group, "subset is-group flag") ||
                    !in.U8(second, "subset second-list flag")) {
                    return false;
                }
                Line(depth + 1, Printf("%s: group %u, second list %u", name.c_str(), group, second));
            }
            return true;
        }
        if (kind == "colordrop" || kind == "morv_colordrop") {
            uint32_t count = 0;
            if (!in.U32(count, "colour entry count")) {
                return false;
            }
            Line(depth, Printf("colours: %u", count));
            for (uint32_t i = 0; i < count; ++i) {
                std::string item, color;
                if (!in.Text(item, "colour entry item") || !in.Text(color, "colour entry colour")) {
                    return false;
                }
                Line(depth + 1, Printf("%s: \"%s\"", item.c_str(), color.c_str()));
            }
            return true;
        }
        // Kind, name and profile number have been read by now, 250 + 250 + 4 = 504 bytes, so this
        // is where the record starts.
        in.error = Printf("mini-game record at offset %zu: unknown record kind \"%s\"", in.position - 504,
                          kind.c_str());
        return false;
    }

    bool MinigameBlock() {
        layout.minigameBlock = in.position;
        uint32_t count = 0;
        if (!in.Magic(kMinigameMagic, "mini-game records magic") ||
            !in.U32(count, "mini-game record count")) {
            return false;
        }
        Line(0, Printf("mini-game records (offset %zu): %u", layout.minigameBlock, count));
        for (uint32_t i = 0; i < count; ++i) {
            std::string kind, name;
            int32_t profile = 0;
            if (!in.Text(kind, "mini-game record kind") || !in.Text(name, "mini-game record name") ||
                !in.I32(profile, "mini-game record profile")) {
                return false;
            }
            // The number in the key is the profile plus one, so profile 0 gives a key ending in
            // "_1". It is widened first because adding one to the largest int32_t would overflow.
            Line(1, Printf("%s_%s_%lld: kind %s, mini-game %s, profile %d", kind.c_str(), name.c_str(),
                           static_cast<long long>(profile) + 1, kind.c_str(), name.c_str(), profile));
            // The end marker has to follow the body directly; a body read with the wrong shape
            // usually fails here and not somewhere in a later record.
            if (!Payload(kind, 2) || !in.Magic(kEndMarker, "mini-game record end marker")) {
                return false;
            }
        }
        return true;
    }

    // Its offset is also where the mini-game records end, which MakeFixtures uses as the far side
    // of its splice.
    bool TutorialBlock() {
        layout.tutorialBlock = in.position;
        std::string step;
        if (!in.Magic(kTutorialMagic, "tutorial magic") || !in.Text(step, "tutorial step") ||
            !in.Magic(kEndMarker, "tutorial end marker")) {
            return false;
        }
        Line(0, Printf("tutorial (offset %zu): step \"%s\"", layout.tutorialBlock, step.c_str()));
        return true;
    }

    const std::vector<uint8_t>& file;
    std::string& out;
    Layout& layout;
    Reader in;
};

// Writes the fixed field that Reader::Text reads back. Text of 250 bytes or more is cut to 249, so
// the zero-filled field keeps its terminator.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
    uint8_t field[kTextSize] = {};
    std::memcpy(field, text.data(), text.size() < kTextSize ? text.size() : kTextSize - 1);
    out.insert(out.end(), field, field + kTextSize);
}

// Replaces the bytes from `from` up to but not including `to`. Unless the new middle has the same
// length, everything behind it moves, so a Layout's later offsets hold for the original file only.
std::vector<uint8_t> Splice(const std::vector<uint8_t>& file, size_t from, size_t to,
                            const std::vector<uint8_t>& middle) {
    std::vector<uint8_t> result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(from));
    result.insert(result.end(), middle.begin(), middle.end());
    result.insert(result.end(), file.begin() + static_cast<std::ptrdiff_t>(to), file.end());
    return result;
}

} // namespace

// The hash covers the whole file with the checksum field set to zero, so the stored value has no
// part in its own calculation. It works on a copy and returns 0 for a file of under 16 bytes,
// which cannot hold the field.
uint32_t Checksum(const std::vector<uint8_t>& file) {
    if (file.size() < kChecksumOffset + 4) {
        return 0;
    }
    std::vector<uint8_t> image = file;
    util::PutU32(image.data() + kChecksumOffset, 0);
    return util::HashBytes(image.data(), image.size());
}

// Has to be the last change made to a file, because any later edit makes the checksum wrong again.
// A file too short for the field is left as it is.
void Seal(std::vector<uint8_t>& file) {
    if (file.size() >= kChecksumOffset + 4) {
        util::PutU32(file.data() + kChecksumOffset, Checksum(file));
    }
}

// Appends to out, also on failure, when the last line gives the error. A caller that does not want
// the offsets passes null and a local Layout takes them.
bool Dump(const std::vector<uint8_t>& file, std::string& out, Layout* layout) {
    Layout local;
    Dumper dumper(file, out, layout != nullptr ? *layout : local);
    return dumper.Run();
}

// Each copy carries one kind of damage and a correct checksum, so a reader that verifies the
// checksum still gets as far as the damage. The copies are appended to out.
bool MakeFixtures(const std::vector<uint8_t>& good, std::vector<Fixture>& out, std::string& error) {
    std::string text;
    Layout layout;
    if (!Dump(good, text, &layout)) {
        // Both ways Run can fail write an "error: " line last, so rfind finds it and substr is
        // never given npos.
        error = "the file does not read whole: " + text.substr(text.rfind("error: "));
        return false;
    }
    // The profile block cut inside its first profile (or right after its count).
    const size_t cut =
        layout.firstProfile != 0 ? layout.firstProfile + kTextSize / 2 : layout.profileBlock + 6;
    // With a profile present, 125 bytes of its 250-byte name remain, so reading stops at the
    // profile name with "125 bytes left, 250 needed".
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    Seal(truncated);
    out.push_back({"truncated_profile_block.rms", truncated});

    std::vector<uint8_t> magic = good;
    // One more than the expected value is enough to make Reader::Magic refuse the block; the rest
    // of the file stays as it was.
    util::PutU32(magic.data() + layout.profileBlock, kProfileDataMagic + 1);
    Seal(magic);
    out.push_back({"wrong_magic.rms", magic});

    std::vector<uint8_t> record;
    // A complete mini-game block with one record, in the order MinigameBlock reads it: magic,
    // count, kind, name, profile, end marker. The kind is the only thing wrong with it.
    util::AppendU32(record, kMinigameMagic);
    util::AppendU32(record, 1);
    PutText(record, "no_such_kind");
    PutText(record, "fixture");
    util::AppendU32(record, 0);
    util::AppendU32(record, kEndMarker);
    // Cutting up to the tutorial block drops the good file's own records and keeps everything
    // behind them.
    std::vector<uint8_t> unknown = Splice(good, layout.minigameBlock, layout.tutorialBlock, record);
    Seal(unknown);
    out.push_back({"unknown_record_kind.rms", unknown});

    // Eight whole profiles: the first one repeated, or empty ones when the file has none.
    std::vector<uint8_t> profiles;
    util::AppendU32(profiles, kProfileDataMagic);
    // One more than kMaxProfiles. The eight bodies below must be complete, so that the count is
    // the only thing wrong.
    util::AppendU32(profiles, 8);
    for (int i = 0; i < 8; ++i) {
        if (layout.firstProfile != 0) {
            profiles.insert(profiles.end(), good.begin() + static_cast<std::ptrdiff_t>(layout.firstProfile),
                            good.begin() + static_cast<std::ptrdiff_t>(layout.firstProfileEnd));
        } else {
            // An empty profile takes 250 + 4 + 4 + 4 = 262 bytes: its name, no sub-games, then the
            // item records' magic and a count of none.
            PutText(profiles, Printf("player%d", i));
            util::AppendU32(profiles, 0);
            util::AppendU32(profiles, kItemRecordsMagic);
            util::AppendU32(profiles, 0);
        }
    }
    std::vector<uint8_t> eight = Splice(good, layout.profileBlock, layout.keywordBlock, profiles);
    Seal(eight);
    out.push_back({"eight_profiles.rms", eight});
    return true;
}

std::vector<uint8_t> FuzzSeed(const std::vector<uint8_t>& file) {
    // Sealed, laid over the tail and cut after it, saved again afterwards.
    std::vector<uint8_t> seed = {0x0F};
    // A file no longer than the fixed block has no tail, and its seed is the leading byte alone.
    if (file.size() > kFixedBlockSize) {
        seed.insert(seed.end(), file.begin() + static_cast<std::ptrdiff_t>(kFixedBlockSize), file.end());
    }
    return seed;
}

} // namespace savedump
