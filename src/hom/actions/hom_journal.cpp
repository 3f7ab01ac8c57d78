#include "hom/actions/hom_journal.h"

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/log.h"
#include "foundation/vfs.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/data/hom_save_fields.h"

namespace hom {

bool JournalEnabled = false;

std::unique_ptr<HOMJournal> CreateJournal() {
    return std::make_unique<HOMJournal>();
}

HOMJournalEntry::HOMJournalEntry(HOMJournal* journal, JournalInfo* record)
    : journal(journal), record(record), pageStates(record != nullptr ? record->Pages.size() : 0, 0) {}

HOMJournalEntry::~HOMJournalEntry() = default;

bool HOMJournalEntry::Save(util::AbstractFile& file) {
    if (!util::WriteU32(file, kTag) || !WriteSaveI32(file, currentPage) ||
        !util::WriteU32(file, static_cast<uint32_t>(pageStates.size()))) {
        return false;
    }
    for (int32_t state : pageStates) {
        if (!WriteSaveI32(file, state)) {
            return false;
        }
    }
    return true;
}

bool HOMJournalEntry::Load(vfs::FileData& reader) {
    uint32_t tag = 0;
    uint32_t stored = 0;
    if (!util::ReadU32(reader, tag) || tag != kTag || !ReadSaveI32(reader, currentPage) ||
        !util::ReadU32(reader, stored)) {
        return false;
    }
    const size_t pages = pageStates.size();
    if (stored != pages) {
        ELOG(MSG_WARNING) << "Warning: Number of journal entries for entry " << (record ? record->ID : "")
                          << " has changed since last load!";
    }
    std::fill(pageStates.begin(), pageStates.end(), 0);
    // State by state: the stored count comes from the file; states past the record's pages are dropped.
    for (uint32_t i = 0; i < stored; ++i) {
        int32_t state = 0;
        if (!ReadSaveI32(reader, state)) {
            return false;
        }
        if (i < pages) {
            pageStates[i] = state;
        }
    }
    return true;
}

HOMJournal* HOMJournal::Current() {
    if (!JournalEnabled) {
        return nullptr;
    }
    const HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
    if (profile == nullptr || profile->currentSubGame == nullptr) {
        return nullptr;
    }
    return profile->currentSubGame->journal.get();
}

HOMJournal::HOMJournal() = default;
HOMJournal::~HOMJournal() = default;

void HOMJournal::Clear() {
    entries.clear();
}

bool HOMJournal::Save(util::AbstractFile& file) {
    if (!util::WriteU32(file, kTag) || !WriteSaveI32(file, currentIndex) || !WriteSaveText(file, filter) ||
        !util::WriteU32(file, static_cast<uint32_t>(entries.size()))) {
        return false;
    }
    for (const auto& entry : entries) {
        if (!WriteSaveText(file, entry->record != nullptr ? entry->record->ID : std::string()) ||
            !entry->Save(file)) {
            return false;
        }
    }
    return true;
}

bool HOMJournal::Load(vfs::FileData& reader) {
    Clear();
    uint32_t tag = 0;
    uint32_t count = 0;
    if (!util::ReadU32(reader, tag) || tag != kTag || !ReadSaveI32(reader, currentIndex) ||
        !ReadSaveText(reader, filter) || !util::ReadU32(reader, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::string id;
        if (!ReadSaveText(reader, id)) {
            return false;
        }
        JournalInfo* record = JournalData::Instance().Find(id);
        if (record == nullptr) {
            ELOG(MSG_ERROR) << "Loaded journal entry " << id << " does not exist in data!!!";
            return false;
        }
        auto entry = std::make_unique<HOMJournalEntry>(this, record);
        if (!entry->Load(reader)) {
            return false;
        }
        entries.push_back(std::move(entry));
    }
    const int total = static_cast<int>(entries.size());
    if (currentIndex > 0 && currentIndex >= total) {
        currentIndex = total - 1;
        ELOG(MSG_WARNING) << "Warning: Current and total page mismatch after loading Journal data!!!";
    }
    return true;
}

} // namespace hom
