#pragma once
// The game's named integer variables: one set shared by all players and one per profile slot of the
// save store, selected by the store's current profile index.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/named_set.h"

class GameRMS;

namespace util {
class AbstractFile;
}
namespace vfs {
class FileData;
}

class Keywords {
public:
    struct KEYWORD_DATA {
        std::string name;
        int32_t value = 0;
    };
    using Set = num::NamedSet<KEYWORD_DATA>;

    static constexpr int kProfileSlots = 7;
    static constexpr uint32_t kTag = 0x6b776400;
    static constexpr uint32_t kEndTag = 0x075db389;
    static constexpr uint32_t kNameSize = 250;
    static constexpr uint32_t kEntrySize = kNameSize + 4;

    // The per-profile slot is read from store (its current profile index); without one there is none.
    explicit Keywords(const GameRMS* store = nullptr);
    ~Keywords();
    Keywords(const Keywords&) = delete;
    Keywords& operator=(const Keywords&) = delete;

    KEYWORD_DATA* Find(const std::string& name, bool perProfile);
    int32_t SetValue(const std::string& name, bool perProfile, int32_t value, bool add);
    int32_t GetValue(const std::string& name, bool local, bool global) const;
    bool IsAtLeast(const std::string& name, int32_t minimum, bool local, bool global) const;

    bool Read(vfs::FileData& reader);
    bool Write(util::AbstractFile& file);

    void OnProfileDeleted(int index);
    void ClearProfile(int index);
    void ClearAll();
    void LogAll() const;

    // Set 0 is the global set, set k (1..7) belongs to profile slot k-1.
    Set& GetSet(int index) { return *sets[index]; }
    // The current profile slot 0..6, or -1 when the store's index is outside it.
    int CurrentSlot() const;

private:
    bool ReadEntries(vfs::FileData& reader, Set& set);
    bool WriteSet(util::AbstractFile& file, const Set& set);

    const GameRMS* store;
    std::array<std::unique_ptr<Set>, kProfileSlots + 1> sets;
};
