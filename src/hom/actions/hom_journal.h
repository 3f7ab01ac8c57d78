#pragma once
// The journal of one sub-game: the entries of "infos/journal.lua" given to the player, with the state of
// each page (locked, new, read), page navigation across entries, the page layouts that put a page on
// screen, and the journal block of the save file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/named_set.h"

struct JournalInfo;
struct JournalPage;

namespace ui {
class UIWidget;
}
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

// The page layouts of journal.lua: one panel per Layout name, kept as hidden children of the journal
// panel, of which the shown page's is the only one visible.
class HOMPanelPreloader {
public:
    struct PageLayout {
        std::string name;
        ui::UIWidget* panel = nullptr;
        ui::UIWidget* widgets[4] = {nullptr, nullptr, nullptr, nullptr};
    };

    static HOMPanelPreloader& Instance();
    static void ResetForTests();
    // 0 "title", 1 "body", 2 "caption", 3 "image"; anything else empty.
    static std::string SlotName(int slot);

    // Once per process; later calls do nothing.
    void Load(ui::UIWidget* journalPanel);
    PageLayout* Find(const std::string& name) const;
    void ShowOnly(const PageLayout* layout);
    void SetText(const PageLayout* layout, int slot, const std::string& text);

    bool IsLoaded() const { return loaded; }
    const std::vector<PageLayout*>& GetLayouts() const { return ordered; }

private:
    num::NamedSet<PageLayout> layouts{true, true};
    std::vector<PageLayout*> ordered;
    bool loaded = false;
};

class HOMJournalEntry {
public:
    static constexpr uint32_t kTag = 0x484A4500;
    static constexpr int32_t kLocked = 0;
    static constexpr int32_t kNew = 1;
    static constexpr int32_t kRead = 2;

    HOMJournalEntry(HOMJournal* journal, JournalInfo* record);
    virtual ~HOMJournalEntry();
    HOMJournalEntry(const HOMJournalEntry&) = delete;
    HOMJournalEntry& operator=(const HOMJournalEntry&) = delete;

    virtual bool Load(vfs::FileData& reader);
    virtual bool Save(util::AbstractFile& file);
    virtual void Tick(float /*dt*/) {}
    virtual void InputA(int /*a*/, int /*b*/) {}
    virtual void InputB(int /*a*/, int /*b*/) {}
    virtual void ShowPage();
    // Keeps the panel and finds its "title", "body", "image" and "caption"; none forgets the panel.
    virtual void BindWidgets(ui::UIWidget* panel);

    bool IsPageUnlocked(int page) const;
    bool IsAtFirstPage() const;
    bool IsAtLastPage() const;
    int UnlockedBefore(bool count) const;
    int UnlockedCount(bool all) const;
    int NewCount() const;
    void GoFirst();
    void GoLast();
    bool PreviousPage();
    bool NextPage();
    int UnlockRange(int first, int last);
    void UnlockAll();
    void MarkAllRead();
    bool IsInFilter(const std::string& filter) const;
    // Puts the page's layout forward (or this entry's own widgets); the layout chosen, or none.
    const HOMPanelPreloader::PageLayout* SelectLayout(const JournalPage& page);

    const std::string& GetID() const;
    int PageCount() const { return static_cast<int>(pageStates.size()); }

    HOMJournal* journal;
    JournalInfo* record;
    int currentPage = 0;
    // 0 locked, 1 new, 2 read; one per page of the record.
    std::vector<int32_t> pageStates;
    // The saved states of pages past the record's last one (journal.lua lost pages since the save),
    // written back after the others so that they come back with the pages.
    std::vector<int32_t> unknownPageStates;
    ui::UIWidget* panel = nullptr;
    ui::UIWidget* title = nullptr;
    ui::UIWidget* body = nullptr;
    ui::UIWidget* image = nullptr;
    ui::UIWidget* caption = nullptr;

private:
    int LowestUnlocked() const;
    int HighestUnlocked() const;
};

class HOMJournal {
public:
    static constexpr uint32_t kTag = 0x484A5200;

    using EntryMaker = HOMJournalEntry* (*)(HOMJournal* journal, JournalInfo* record);
    using EntryListener = void (*)(JournalInfo* record, void* user);

    // The journal of the current profile's current sub-game; none while the journal is not enabled.
    static HOMJournal* Current();

    // Entry kinds by the record's Type (letter case ignored); the first registration of a name holds.
    static void RegisterEntryKind(const std::string& type, EntryMaker maker);
    // Told of every entry AddEntry makes or unlocks pages of, in the order they were added.
    static void AddEntryListener(EntryListener listener, void* user);
    static void RemoveEntryListener(EntryListener listener, void* user);
    // Tests: the registered kinds and listeners forgotten.
    static void ResetForTests();

    HOMJournal();
    virtual ~HOMJournal();
    HOMJournal(const HOMJournal&) = delete;
    HOMJournal& operator=(const HOMJournal&) = delete;

    virtual void Clear();
    // Entries journal.lua does not name are kept apart, in unknownEntries.
    virtual bool Load(vfs::FileData& reader);
    // The unknown entries go back at their places among the others.
    virtual bool Save(util::AbstractFile& file);

    HOMJournalEntry* AddEntry(const std::string& id, const std::string& pageRanges, bool select);
    void Show(const std::string& entryId, int page);
    void ShowEntry(HOMJournalEntry* entry);
    void PreviousPage();
    void NextPage();
    void OnClose();
    void Tick(float dt);
    void InputA(int a, int b);
    void InputB(int a, int b);
    int EntryCount(bool filtered) const;
    void PageNumbers(int* outCurrent, int* outTotal) const;
    bool HasNewPages(bool filtered) const;
    bool IsAtFirstPage() const;
    bool IsAtLastPage() const;
    void MarkAllRead();
    HOMJournalEntry* FindEntry(const std::string& id, int* outIndex) const;

    HOMJournalEntry* GetCurrentEntry() const;

    // A saved entry journal.lua does not name: its id and its entry block as they were read, and its
    // place among the saved entries. It stays out of the journal and is written back at that place, so
    // that the entry comes back once the table names it again.
    struct UnknownEntry {
        size_t place = 0;
        std::string id;
        std::vector<uint8_t> block;
    };

    std::vector<std::unique_ptr<HOMJournalEntry>> entries;
    // In the order of their places.
    std::vector<UnknownEntry> unknownEntries;
    // Indexes the entries; the saved index counts the unknown ones too.
    int currentIndex = 0;
    // The unknown entry that was current when the journal was loaded (-1: none) and the index that
    // stood in for it: while the journal stays at that index, saves keep the unknown entry current.
    int unknownCurrent = -1;
    int unknownCurrentStandIn = -1;
    std::string filter;
    bool markReadOnClose = true;

private:
    // The entry of the record's kind, else a plain one; none when nothing can be made.
    std::unique_ptr<HOMJournalEntry> MakeEntry(JournalInfo* record);
    static ui::UIWidget* ScreenPanel();
};

// The framework's journal factory: a new, empty journal.
std::unique_ptr<HOMJournal> CreateJournal();

} // namespace hom
