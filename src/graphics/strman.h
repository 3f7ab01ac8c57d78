#pragma once
// The localized string table: text ids resolve to the current language's wide text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/named_set.h"

namespace lang {

struct StrEntry {
    std::wstring text;
};

class StrMan : public num::NamedSet<StrEntry> {
public:
    // "bcol" read as a little-endian u32.
    static constexpr uint32_t kMagic = 0x6C6F6362;
    // Keys and texts hold fewer code units than this.
    static constexpr uint32_t kMaxLength = 1024;

    static StrMan& Instance();
    ~StrMan() override;

    // Replaces the table with the file's records; false (table empty) when the file is unreadable or
    // not a string table. A damaged record ends the reading but keeps what came before it.
    bool Load(const std::string& path);
    // The same over bytes already in memory; path only names the file in the log.
    bool LoadFromMemory(const uint8_t* bytes, size_t size, const std::string& path);

    // Empty text for an empty or unknown key, never the key itself.
    std::wstring GetText(const std::string& key) const;
    std::wstring GetTextW(const std::wstring& key) const;

private:
    StrMan();
};

} // namespace lang
