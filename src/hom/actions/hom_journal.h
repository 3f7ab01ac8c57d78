#pragma once
// The journal of one sub-game: the entries of "infos/journal.lua" given to the player, with the state of
// each page, and the journal block of the save file. So far its data and its block; adding entries and
// showing pages come with the journal's own work.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct JournalInfo;

namespace util {
class AbstractFile;
}
namespace vfs {
class FileData;
}

namespace hom {

// Raised once by the game layer at start-up, before the save store exists: from then on every new
// sub-game gets a journal and the profile block carries journal blocks. Nothing lowers it.
extern bool JournalEnabled;

class HOMJournal;

class HOMJournalEntry {
public:
    static constexpr uint32_t kTag = 0x484A4500;

    HOMJournalEntry(HOMJournal* journal, JournalInfo* record);
    virtual ~HOMJournalEntry();

    virtual bool Load(vfs::FileData& reader);
    virtual bool Save(util::AbstractFile& file);

    HOMJournal* journal;
    JournalInfo* record;
    int currentPage = 0;
    // 0 locked, 1 new, 2 read; one per page of the record.
    std::vector<int32_t> pageStates;
};

class HOMJournal {
public:
    static constexpr uint32_t kTag = 0x484A5200;

    // The journal of the current profile's current sub-game; none while the journal is not enabled.
    static HOMJournal* Current();

    HOMJournal();
    virtual ~HOMJournal();
    HOMJournal(const HOMJournal&) = delete;
    HOMJournal& operator=(const HOMJournal&) = delete;

    virtual void Clear();
    virtual bool Load(vfs::FileData& reader);
    virtual bool Save(util::AbstractFile& file);

    std::vector<std::unique_ptr<HOMJournalEntry>> entries;
    int currentIndex = 0;
    std::string filter;
};

// The framework's journal factory: a new, empty journal.
std::unique_ptr<HOMJournal> CreateJournal();

} // namespace hom
