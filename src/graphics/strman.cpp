/*
 * Resolves text ids to wide strings from a binary table of length-prefixed UTF-16 keys and texts.
 * Load reads the file and passes its bytes to LoadFromMemory, which checks the magic and walks the
 * records through a bounds-checked Reader. The constructor installs LookupText as the foundation's
 * string lookup, so code that knows only that hook reaches this table once Instance has been
 * called.
 */
#include "graphics/strman.h"

#include <vector>

#include "foundation/byte_order.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"

namespace lang {

namespace {

// A null key becomes the empty one, since a std::string must not be built from a null pointer;
// GetText answers it with empty text.
std::wstring LookupText(const char* key) {
    return StrMan::Instance().GetText(key != nullptr ? key : "");
}

// Bounds-checked little-endian reader over the file's bytes.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : bytes(bytes), size(size) {}
    // pos moves only after a check against Left(), so it cannot pass size and this subtraction
    // cannot wrap.
    size_t Left() const { return size - pos; }
    bool ReadU32(uint32_t& value) {
        if (Left() < 4) {
            return false;
        }
        value = util::GetU32(bytes + pos);
        pos += 4;
        return true;
    }
    // count code units, cut at the first NUL.
    bool ReadUtf16(uint32_t count, std::wstring& out) {
        // Halving the bytes left, instead of doubling count, keeps a huge count from overflowing.
        // With 5 bytes left, 5 / 2 allows 2 units.
        if (Left() / 2 < count) {
            return false;
        }
        std::vector<char16_t> units;
        units.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const char16_t unit = util::GetU16(bytes + pos + 2 * i);
            if (unit == 0) {
                break;
            }
            units.push_back(unit);
        }
        // Skips the whole declared field even when a NUL cut the text short, so the next read
        // starts at the next field: a count of 8 moves pos by 16 even if 3 units were kept.
        pos += size_t(count) * 2;
        out = util::FromUtf16(units.data(), units.size());
        return true;
    }

private:
    const uint8_t* bytes;
    size_t size;
    size_t pos = 0;
};

} // namespace

StrMan& StrMan::Instance() {
    static StrMan instance;
    return instance;
}

StrMan::StrMan() : num::NamedSet<StrEntry>(true, true) {
    util::SetStringLookup(&LookupText);
}

StrMan::~StrMan() {
    // Unhooks only while the hook is still this one, so a lookup installed later by other code
    // stays in place.
    if (util::GetStringLookup() == &LookupText) {
        util::SetStringLookup(nullptr);
    }
}

bool StrMan::Load(const std::string& path) {
    Clear();
    vfs::FileData file;
    if (!vfs::VFS::Instance().ReadFile(path, file)) {
        ELOG(MSG_ERROR) << "Unable to load Language file " << path << "!";
        return false;
    }
    return LoadFromMemory(file.GetData(), file.GetSize(), path);
}

bool StrMan::LoadFromMemory(const uint8_t* bytes, size_t size, const std::string& path) {
    Clear();
    // Null bytes count as size 0, so the first read fails before anything is dereferenced.
    Reader reader(bytes, bytes != nullptr ? size : 0);
    uint32_t magic = 0;
    if (!reader.ReadU32(magic) || magic != kMagic) {
        ELOG(MSG_ERROR) << "Unable to load Language file " << path << "!";
        return false;
    }
    // At least one record is expected, so a file of only the magic is damaged.
    do {
        uint32_t keyLength = 0;
        uint32_t textLength = 0;
        std::wstring key;
        std::wstring text;
        if (!reader.ReadU32(keyLength)) {
            ELOG(MSG_ERROR) << "Error in reading Loc file!";
            break;
        }
        if (reader.Left() == 0) {
            // A trailing length with nothing after it closes the file.
            break;
        }
        // The tests follow the field order in the file. Each length is checked against kMaxLength
        // before its text is read, so no more than 1023 units are reserved.
        if (keyLength >= kMaxLength || !reader.ReadUtf16(keyLength, key) || !reader.ReadU32(textLength) ||
            textLength >= kMaxLength || !reader.ReadUtf16(textLength, text)) {
            ELOG(MSG_ERROR) << "Error in reading Loc file!";
            break;
        }
        // A record with an empty key or text is dropped only after it was read in full, which
        // keeps the loop aligned on the next record.
        if (keyLength != 0 && textLength != 0) {
            const std::string name = util::ToNarrow(key);
            // The first record with a given key wins; a later duplicate is ignored.
            if (!Has(name)) {
                Add(name, new StrEntry{std::move(text)});
            }
        }
    } while (reader.Left() > 0);
    return true;
}

std::wstring StrMan::GetText(const std::string& key) const {
    if (key.empty()) {
        return std::wstring();
    }
    const StrEntry* entry = Find(key);
    return entry != nullptr ? entry->text : std::wstring();
}

std::wstring StrMan::GetTextW(const std::wstring& key) const {
    if (key.empty()) {
        return std::wstring();
    }
    // Load stores keys narrowed, so a wide key must go through the same conversion to match.
    return GetText(util::ToNarrow(key));
}

} // namespace lang
