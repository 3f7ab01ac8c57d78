/*
 * Keeps a sub-game's journal: an ordered list of entries, each with a table record, a current page
 * and one state per page (locked, new or read). AddEntry makes or extends an entry, unlocks pages
 * and calls the listeners. Navigation turns pages within the current entry first, then moves to a
 * neighbour that passes the filter. An entry draws its page either into the widgets found by
 * BindWidgets or into a preloaded layout panel, so widgets must be bound before a plain page can
 * show. Save and Load use the same field order and carry along entries and page states that the
 * data tables do not know.
 */
#include "hom/actions/hom_journal.h"

#include <algorithm>
#include <climits>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "hom/actions/hom_journal_screen.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/data/hom_save_fields.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

// While this is false, HOMJournal::Current answers null even when a profile holds a journal.
bool JournalEnabled = false;

namespace {

// Wraps the maker's function pointer in an object, because the named set is filled with owned
// objects.
struct EntryKind {
    HOMJournal::EntryMaker maker = nullptr;
};

// Built on the first call, so a kind can be registered from another file's static initialiser
// whatever the order of initialisation.
num::NamedSet<EntryKind>& EntryKinds() {
    static num::NamedSet<EntryKind> kinds{true, true};
    return kinds;
}

// The function and the user pointer together identify a listener. The pointer is handed back on
// each call and is not deleted here.
struct Listener {
    HOMJournal::EntryListener function;
    void* user;
};

std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}

std::unique_ptr<HOMPanelPreloader>& PreloaderSlot() {
    static std::unique_ptr<HOMPanelPreloader> slot;
    return slot;
}

} // namespace

std::unique_ptr<HOMJournal> CreateJournal() {
    return std::make_unique<HOMJournal>();
}

// Page layouts -------------------------------------------------------------------------------------------

HOMPanelPreloader& HOMPanelPreloader::Instance() {
    std::unique_ptr<HOMPanelPreloader>& slot = PreloaderSlot();
    if (!slot)
        slot = std::make_unique<HOMPanelPreloader>();
    return *slot;
}

// Drops the preloader with its layout list, so the next Instance() starts with nothing loaded.
void HOMPanelPreloader::ResetForTests() {
    PreloaderSlot().reset();
}

// The slot numbers index PageLayout::widgets, and the names build the widget names: slot 2 of
// layout "map" is looked up as "map_caption". The order here must match the numbers ShowPage
// passes to SetText.
std::string HOMPanelPreloader::SlotName(int slot) {
    switch (slot) {
    case 0:
        return "title";
    case 1:
        return "body";
    case 2:
        return "caption";
    case 3:
        return "image";
    default:
        return std::string();
    }
}

// Takes each layout panel named by the journal data out of the UI manager and hangs it, hidden,
// under the journal panel. A layout that cannot be found, taken or attached is skipped, and Find
// then has no record of it.
void HOMPanelPreloader::Load(ui::UIWidget* journalPanel) {
    if (loaded)
        return;
    // Set before any work, so just the first call loads and later calls return at once.
    loaded = true;
    if (journalPanel == nullptr)
        return;
    // The panels go under a child called "layouts" when there is one, otherwise straight under the
    // journal panel.
    ui::UIWidget* container = journalPanel->FindChild("layouts");
    if (container == nullptr)
        container = journalPanel;
    ui::UIManager& manager = ui::UIManager::Instance();
    for (const std::string& name : JournalData::Instance().GetLayouts()) {
        // A name listed twice is loaded once; a second pass would try to take the same panel
        // again.
        if (layouts.Find(name) != nullptr)
            continue;
        // A panel the manager already has is used before the file is read.
        ui::UIWidget* panel = manager.FindPanel(name);
        if (panel == nullptr)
            panel = manager.LoadPanel("ui/" + name + ".ui");
        if (panel == nullptr)
            continue;
        // Ownership passes from the manager to this pointer and then to the container. The raw
        // panel pointer stays in use below, because AddChild gets the owning pointer.
        std::unique_ptr<ui::UIWidget> owned = manager.TakePanel(panel);
        if (!owned)
            continue;
        auto layout = std::make_unique<PageLayout>();
        layout->name = name;
        layout->panel = panel;
        for (int slot = 0; slot < 4; ++slot)
            layout->widgets[slot] = panel->FindChild(name + "_" + SlotName(slot));
        if (!container->AddChild(owned)) {
            // The name is taken in the container: the panel cannot be kept there, so it is left out.
            continue;
        }
        panel->SetVisible(false);
        // The raw pointer is stored before the layout is handed to the set. ShowOnly walks this
        // list, while Find uses the set by name.
        ordered.push_back(layout.get());
        layouts.Add(name, layout);
    }
}

HOMPanelPreloader::PageLayout* HOMPanelPreloader::Find(const std::string& name) const {
    return layouts.Find(name);
}

// With null no panel matches, so every layout is hidden; SelectLayout uses this for pages drawn in
// the entry's own widgets.
void HOMPanelPreloader::ShowOnly(const PageLayout* layout) {
    for (PageLayout* each : ordered)
        if (each->panel != nullptr)
            each->panel->SetVisible(each == layout);
}

// A layout may lack some of its widgets: a missing one is skipped. For slot 3 the text is an image
// name and becomes the picture of state 0.
void HOMPanelPreloader::SetText(const PageLayout* layout, int slot, const std::string& text) {
    if (layout == nullptr || slot < 0 || slot > 3 || layout->widgets[slot] == nullptr)
        return;
    if (slot == 3)
        layout->widgets[slot]->SetStateImage(0, text);
    else
        layout->widgets[slot]->SetText(text);
}

// Entries ------------------------------------------------------------------------------------------------

HOMJournalEntry::HOMJournalEntry(HOMJournal* journal, JournalInfo* record)
    : journal(journal), record(record), pageStates(record != nullptr ? record->Pages.size() : 0, 0) {}

HOMJournalEntry::~HOMJournalEntry() = default;

// Returns a reference, so the empty ID for an entry without a record has to be a static that
// outlives the call.
const std::string& HOMJournalEntry::GetID() const {
    static const std::string none;
    return record != nullptr ? record->ID : none;
}

// Accepts any page number, also one from a save file: the range is checked before the state is
// read, so callers need no check of their own.
bool HOMJournalEntry::IsPageUnlocked(int page) const {
    return page >= 0 && page < PageCount() && pageStates[static_cast<size_t>(page)] > kLocked;
}

int HOMJournalEntry::LowestUnlocked() const {
    for (int i = 0; i < PageCount(); ++i)
        if (IsPageUnlocked(i))
            return i;
    return -1;
}

int HOMJournalEntry::HighestUnlocked() const {
    for (int i = PageCount() - 1; i >= 0; --i)
        if (IsPageUnlocked(i))
            return i;
    return -1;
}

// With no page unlocked the lowest is -1; the sign test keeps a current page of -1 from matching
// it.
bool HOMJournalEntry::IsAtFirstPage() const {
    const int lowest = LowestUnlocked();
    return lowest >= 0 && lowest == currentPage;
}

// An entry without pages counts as being at its end, but one whose pages are all locked does not.
bool HOMJournalEntry::IsAtLastPage() const {
    if (PageCount() == 0)
        return true;
    const int highest = HighestUnlocked();
    return highest >= 0 && highest == currentPage;
}

// With count set, gives the number of unlocked pages before the current one: with pages 0 and 2
// unlocked and page 2 current, the result is 1. Without it, the plain page index is returned,
// locked pages included.
int HOMJournalEntry::UnlockedBefore(bool count) const {
    if (!count)
        return currentPage;
    int unlocked = 0;
    for (int i = 0; i < PageCount() && i < currentPage; ++i)
        if (IsPageUnlocked(i))
            ++unlocked;
    return unlocked;
}

int HOMJournalEntry::UnlockedCount(bool all) const {
    if (all)
        return PageCount();
    int unlocked = 0;
    for (int i = 0; i < PageCount(); ++i)
        if (IsPageUnlocked(i))
            ++unlocked;
    return unlocked;
}

int HOMJournalEntry::NewCount() const {
    return static_cast<int>(std::count(pageStates.begin(), pageStates.end(), kNew));
}

// Lands on the lowest unlocked page and marks it read. With nothing unlocked the page becomes 0
// and no state changes, so a locked page is not turned into a read one.
void HOMJournalEntry::GoFirst() {
    const int lowest = LowestUnlocked();
    currentPage = lowest >= 0 ? lowest : 0;
    if (lowest >= 0)
        pageStates[static_cast<size_t>(lowest)] = kRead;
}

void HOMJournalEntry::GoLast() {
    const int highest = HighestUnlocked();
    currentPage = highest >= 0 ? highest : 0;
    if (highest >= 0)
        pageStates[static_cast<size_t>(highest)] = kRead;
}

// Moves to the nearest unlocked page below and marks it read. False means there is none and the
// page is unchanged, which tells the journal to try an earlier entry.
bool HOMJournalEntry::PreviousPage() {
    // The current page may be anything a save file held (INT_MIN included); only pages that exist are
    // visited.
    for (int i = std::clamp(currentPage, 0, PageCount()) - 1; i >= 0; --i) {
        if (IsPageUnlocked(i)) {
            currentPage = i;
            pageStates[static_cast<size_t>(i)] = kRead;
            return true;
        }
    }
    return false;
}

bool HOMJournalEntry::NextPage() {
    // Clamping before the addition avoids overflow at INT_MAX. Any page below -1 starts the search
    // at page 0, and one past the end finds nothing.
    for (int i = std::clamp(currentPage, -1, PageCount()) + 1; i < PageCount(); ++i) {
        if (IsPageUnlocked(i)) {
            currentPage = i;
            pageStates[static_cast<size_t>(i)] = kRead;
            return true;
        }
    }
    return false;
}

// Turns locked pages in the range, both ends included and counted from 0, to new and returns how
// many changed. Pages already new or read keep their state, so unlocking again does not make them
// new. With three pages, -2 to 99 becomes 0 to 2.
int HOMJournalEntry::UnlockRange(int first, int last) {
    // Pages outside the record are ignored; clamping first keeps a huge range from looping.
    const int from = std::max(first, 0);
    const int to = std::min(last, PageCount() - 1);
    int changed = 0;
    for (int i = from; i <= to; ++i) {
        if (pageStates[static_cast<size_t>(i)] == kLocked) {
            pageStates[static_cast<size_t>(i)] = kNew;
            ++changed;
        }
    }
    return changed;
}

void HOMJournalEntry::UnlockAll() {
    UnlockRange(0, PageCount() - 1);
}

void HOMJournalEntry::MarkAllRead() {
    for (int32_t& state : pageStates)
        if (state == kNew)
            state = kRead;
}

bool HOMJournalEntry::IsInFilter(const std::string& filter) const {
    // An empty filter lets every entry in; otherwise the entry's groups must name it.
    if (filter.empty())
        return true;
    if (record == nullptr)
        return false;
    // An entry may belong to several groups, listed in one string; matching one of them, ignoring
    // case, is enough.
    for (const std::string& group : util::Split(record->Group, ",;|/ ", true))
        if (EqualNoCase(group, filter))
            return true;
    return false;
}

// Returns the page's layout, shown alone, or null when the page names none or an unloaded one. In
// the null case the entry's own widgets are looked up again and the layouts are hidden.
const HOMPanelPreloader::PageLayout* HOMJournalEntry::SelectLayout(const JournalPage& page) {
    HOMPanelPreloader& preloader = HOMPanelPreloader::Instance();
    const HOMPanelPreloader::PageLayout* layout = page.Layout.empty() ? nullptr : preloader.Find(page.Layout);
    if (layout == nullptr)
        BindWidgets(panel);
    preloader.ShowOnly(layout);
    return layout;
}

void HOMJournalEntry::ShowPage() {
    // The page number can come from a save file, so it is checked against the record here before
    // it indexes Pages.
    if (record == nullptr || currentPage < 0 || currentPage >= static_cast<int>(record->Pages.size()))
        return;
    const JournalPage& page = record->Pages[static_cast<size_t>(currentPage)];
    const HOMPanelPreloader::PageLayout* layout = SelectLayout(page);
    if (layout != nullptr) {
        HOMPanelPreloader& preloader = HOMPanelPreloader::Instance();
        preloader.SetText(layout, 0, page.Title);
        preloader.SetText(layout, 1, page.Body);
        preloader.SetText(layout, 3, page.Image);
        preloader.SetText(layout, 2, page.Caption);
        // The page is now drawn in the layout's widgets. The entry's own are emptied so that text
        // and picture of an earlier page do not stay visible beside it.
        if (title)
            title->SetText(std::string());
        if (body)
            body->SetText(std::string());
        if (caption)
            caption->SetText(std::string());
        if (image)
            image->SetStateImage(0, std::string());
        return;
    }
    if (title)
        title->SetText(page.Title);
    if (body)
        body->SetText(page.Body);
    if (caption)
        caption->SetText(page.Caption);
    if (image)
        image->SetStateImage(0, page.Image);
}

// A null panel clears the pointers, and ShowPage then skips those widgets. Call this again when
// the panel changes, since the old pointers belong to the old one.
void HOMJournalEntry::BindWidgets(ui::UIWidget* newPanel) {
    panel = newPanel;
    title = panel ? panel->FindChild("title") : nullptr;
    body = panel ? panel->FindChild("body") : nullptr;
    image = panel ? panel->FindChild("image") : nullptr;
    caption = panel ? panel->FindChild("caption") : nullptr;
}

// Writes tag, current page, state count and states. The count includes states beyond the record's
// pages: a record with 3 pages loaded from a file with 5 states writes 5 again, the 2 extra ones
// last.
bool HOMJournalEntry::Save(util::AbstractFile& file) {
    const size_t stored = pageStates.size() + unknownPageStates.size();
    if (!util::WriteU32(file, kTag) || !WriteSaveI32(file, currentPage) ||
        !util::WriteU32(file, static_cast<uint32_t>(stored))) {
        return false;
    }
    for (const std::vector<int32_t>* states : {&pageStates, &unknownPageStates}) {
        for (int32_t state : *states) {
            if (!WriteSaveI32(file, state)) {
                return false;
            }
        }
    }
    return true;
}

// False means the block was cut short or has the wrong tag, and the entry may be partly filled;
// the journal then discards it.
bool HOMJournalEntry::Load(vfs::FileData& reader) {
    uint32_t tag = 0;
    uint32_t stored = 0;
    if (!util::ReadU32(reader, tag) || tag != kTag || !ReadSaveI32(reader, currentPage) ||
        !util::ReadU32(reader, stored)) {
        return false;
    }
    const size_t pages = pageStates.size();
    // A different count is only reported. With fewer stored states than pages, the remaining pages
    // keep the 0 filled in below.
    if (stored != pages) {
        ELOG(MSG_WARNING) << "Warning: Number of journal entries for entry " << GetID()
                          << " has changed since last load!";
    }
    std::fill(pageStates.begin(), pageStates.end(), 0);
    unknownPageStates.clear();
    // State by state: the stored count comes from the file; states past the record's pages are kept
    // apart for the next save.
    for (uint32_t i = 0; i < stored; ++i) {
        int32_t state = 0;
        if (!ReadSaveI32(reader, state)) {
            return false;
        }
        if (i < pages) {
            pageStates[i] = state;
        } else {
            unknownPageStates.push_back(state);
        }
    }
    return true;
}

// The journal --------------------------------------------------------------------------------------------

HOMJournal* HOMJournal::Current() {
    if (!JournalEnabled) {
        return nullptr;
    }
    const HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
    if (profile == nullptr || profile->currentSubGame == nullptr) {
        return nullptr;
    }
    // A sub-game made before the journal was enabled gets its empty journal on first use, as the
    // profile block's writer gives it one.
    if (!profile->currentSubGame->journal) {
        profile->currentSubGame->journal = CreateJournal();
    }
    return profile->currentSubGame->journal.get();
}

// The first maker registered for a type stays; a second one for the same type is ignored, as are
// an empty type and a null maker.
void HOMJournal::RegisterEntryKind(const std::string& type, EntryMaker maker) {
    if (type.empty() || maker == nullptr || EntryKinds().Find(type) != nullptr)
        return;
    auto kind = std::make_unique<EntryKind>();
    kind->maker = maker;
    EntryKinds().Add(type, kind);
}

// Duplicates are kept, so a pair added twice is called twice for each change.
void HOMJournal::AddEntryListener(EntryListener listener, void* user) {
    if (listener != nullptr)
        Listeners().push_back({listener, user});
}

// Removes every listener with this function and user pointer; the same function with another user
// pointer stays.
void HOMJournal::RemoveEntryListener(EntryListener listener, void* user) {
    auto& listeners = Listeners();
    listeners.erase(
        std::remove_if(listeners.begin(), listeners.end(),
                       [&](const Listener& each) { return each.function == listener && each.user == user; }),
        listeners.end());
}

void HOMJournal::ResetForTests() {
    EntryKinds().Clear();
    Listeners().clear();
}

HOMJournal::HOMJournal() = default;
HOMJournal::~HOMJournal() = default;

// The two indexes must go with the unknown entries: Save uses unknownCurrent to index that list.
// The current index and the filter are kept here; Load reads new ones.
void HOMJournal::Clear() {
    entries.clear();
    unknownEntries.clear();
    unknownCurrent = -1;
    unknownCurrentStandIn = -1;
}

ui::UIWidget* HOMJournal::ScreenPanel() {
    HOMJournalUI* screen = HOMJournalUI::Instance();
    return screen != nullptr ? screen->GetPanel() : nullptr;
}

// The record must not be null. An unregistered type, or a maker that returns null, gives a plain
// entry. The journal deletes what the maker returns, so it must come from new.
std::unique_ptr<HOMJournalEntry> HOMJournal::MakeEntry(JournalInfo* record) {
    std::unique_ptr<HOMJournalEntry> entry;
    if (!record->Type.empty())
        if (const EntryKind* kind = EntryKinds().Find(record->Type))
            entry.reset(kind->maker(this, record));
    if (!entry)
        entry = std::make_unique<HOMJournalEntry>(this, record);
    return entry;
}

// The index is not kept in range everywhere, so this check is what lets other methods use the
// current entry; null stands for none.
HOMJournalEntry* HOMJournal::GetCurrentEntry() const {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(entries.size()))
        return nullptr;
    return entries[static_cast<size_t>(currentIndex)].get();
}

// Compares IDs without case and returns the first match. outIndex is written only on success, so a
// failed search leaves the caller's index alone.
HOMJournalEntry* HOMJournal::FindEntry(const std::string& id, int* outIndex) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (EqualNoCase(entries[i]->GetID(), id)) {
            if (outIndex)
                *outIndex = static_cast<int>(i);
            return entries[i].get();
        }
    }
    return nullptr;
}

// Adds the entry or unlocks more pages of one already there. Returns null when the table has no
// such record. A new entry without page ranges gets all its pages unlocked.
HOMJournalEntry* HOMJournal::AddEntry(const std::string& id, const std::string& pageRanges, bool select) {
    JournalInfo* record = JournalData::Instance().Find(id);
    if (record == nullptr) {
        ELOG(MSG_WARNING) << "Could not find journal entry " << id << " to add!!!";
        return nullptr;
    }
    const auto ranges = util::ParseIntRanges(pageRanges);
    // Page numbers count from 1; the first page to show is the lowest range start.
    auto unlockRanges = [&](HOMJournalEntry& entry, int& first) {
        // For the ranges 3 to 5 and 2 to 2 this unlocks indexes 2 to 4 and 1, and first ends as 1.
        // Without ranges first is -1, which selects page 0 below.
        int changed = 0;
        first = INT_MAX;
        for (const auto& range : ranges) {
            changed += entry.UnlockRange(range.first - 1, range.second - 1);
            first = std::min(first, range.first - 1);
        }
        if (ranges.empty())
            first = -1;
        return changed;
    };

    int first = -1;
    HOMJournalEntry* entry = nullptr;
    for (const auto& each : entries) {
        if (each->record == record) {
            entry = each.get();
            break;
        }
    }
    if (entry != nullptr) {
        // When no page changed, the call ends here: the selection stays, nothing is redrawn and no
        // listener is called.
        if (unlockRanges(*entry, first) == 0)
            return entry;
    } else {
        std::unique_ptr<HOMJournalEntry> made = MakeEntry(record);
        if (!made) {
            ELOG(MSG_WARNING) << "Warning: Invalid journal entry type " << record->Type << " !!!";
            return nullptr;
        }
        entry = made.get();
        entries.push_back(std::move(made));
        if (!ranges.empty()) {
            unlockRanges(*entry, first);
        } else {
            entry->UnlockAll();
            first = -1;
        }
        // With the screen already made, a new entry needs its widgets now, since it may be drawn a
        // few lines below. Entries made before the screen get theirs in Show.
        if (HOMJournalUI::Instance() != nullptr)
            entry->BindWidgets(ScreenPanel());
    }
    if (select) {
        // Used for its second result: it writes the entry's position straight into currentIndex.
        FindEntry(entry->GetID(), &currentIndex);
        entry->currentPage = first >= 0 ? first : 0;
    }
    if (ui::UIWidget* screenPanel = ScreenPanel(); screenPanel != nullptr && screenPanel->IsShown())
        ShowEntry(entry);
    // A copy: a listener may add or remove listeners.
    const std::vector<Listener> listeners = Listeners();
    for (const Listener& listener : listeners)
        listener.function(record, listener.user);
    return entry;
}

// Pages count from 0 here, unlike AddEntry's ranges. An unknown ID or a locked page leaves that
// part of the selection as it was, and the current entry is still drawn.
void HOMJournal::Show(const std::string& entryId, int page) {
    if (HOMJournalUI::Instance() == nullptr)
        return;
    ui::UIWidget* screenPanel = ScreenPanel();
    // Entries read by Load have no widgets until this point, so the whole list is bound, not just
    // the entry about to show.
    for (const auto& entry : entries)
        entry->BindWidgets(screenPanel);
    if (!entryId.empty()) {
        int index = 0;
        if (HOMJournalEntry* found = FindEntry(entryId, &index)) {
            currentIndex = index;
            if (page >= 0 && found->IsPageUnlocked(page))
                found->currentPage = page;
        }
    }
    if (HOMJournalEntry* current = GetCurrentEntry())
        ShowEntry(current);
}

void HOMJournal::ShowEntry(HOMJournalEntry* entry) {
    if (entry != nullptr)
        entry->ShowPage();
}

void HOMJournal::PreviousPage() {
    if (entries.empty())
        return;
    HOMJournalEntry* current = GetCurrentEntry();
    // An earlier page of the same entry comes first. When there is none, the search goes on to
    // entries before it and lands on the last unlocked page there, so paging back reads in reverse
    // order.
    if (current != nullptr && current->PreviousPage()) {
        ShowEntry(current);
        return;
    }
    // A current index a save file put out of range (INT_MIN included) walks from the last entry.
    const int count = static_cast<int>(entries.size());
    for (int i = std::clamp(currentIndex, 0, count) - 1; i >= 0; --i) {
        HOMJournalEntry* entry = entries[static_cast<size_t>(i)].get();
        if (entry->IsInFilter(filter)) {
            currentIndex = i;
            entry->GoLast();
            ShowEntry(entry);
            return;
        }
    }
}

void HOMJournal::NextPage() {
    if (entries.empty())
        return;
    HOMJournalEntry* current = GetCurrentEntry();
    if (current != nullptr && current->NextPage()) {
        ShowEntry(current);
        return;
    }
    const int count = static_cast<int>(entries.size());
    // From the entry after the current one; a negative index starts at entry 0. When no later
    // entry passes the filter, the selection stays.
    for (int i = std::clamp(currentIndex, -1, count) + 1; i < count; ++i) {
        HOMJournalEntry* entry = entries[static_cast<size_t>(i)].get();
        if (entry->IsInFilter(filter)) {
            currentIndex = i;
            entry->GoFirst();
            ShowEntry(entry);
            return;
        }
    }
}

void HOMJournal::OnClose() {
    if (markReadOnClose)
        MarkAllRead();
}

void HOMJournal::Tick(float dt) {
    if (HOMJournalEntry* current = GetCurrentEntry())
        current->Tick(dt);
}

void HOMJournal::InputA(int a, int b) {
    if (HOMJournalEntry* current = GetCurrentEntry())
        current->InputA(a, b);
}

void HOMJournal::InputB(int a, int b) {
    if (HOMJournalEntry* current = GetCurrentEntry())
        current->InputB(a, b);
}

int HOMJournal::EntryCount(bool filtered) const {
    if (!filtered)
        return static_cast<int>(entries.size());
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const auto& entry) { return entry->IsInFilter(filter); }));
}

// Counts unlocked pages over the entries in the filter. If they have 2, 3 and 1 unlocked pages and
// the second entry is on its second one, the result is page 2 + 1 + 1 = 4 of 6. Either pointer may
// be null.
void HOMJournal::PageNumbers(int* outCurrent, int* outTotal) const {
    int current = 0;
    int total = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const HOMJournalEntry& entry = *entries[i];
        if (!entry.IsInFilter(filter))
            continue;
        const int index = static_cast<int>(i);
        if (index == currentIndex)
            current += entry.UnlockedBefore(true) + 1;
        else if (index < currentIndex)
            current += entry.UnlockedCount(false);
        total += entry.UnlockedCount(false);
    }
    if (outCurrent)
        *outCurrent = current;
    if (outTotal)
        *outTotal = total;
}

bool HOMJournal::HasNewPages(bool filtered) const {
    for (const auto& entry : entries)
        if ((!filtered || entry->IsInFilter(filter)) && entry->NewCount() >= 1)
            return true;
    return false;
}

// The first entry in the filter decides: it must be the current one and at its first unlocked
// page. With no entry in the filter the answer is false.
bool HOMJournal::IsAtFirstPage() const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->IsInFilter(filter))
            return static_cast<int>(i) == currentIndex && entries[i]->IsAtFirstPage();
    return false;
}

bool HOMJournal::IsAtLastPage() const {
    if (entries.empty())
        return true;
    // The index is unsigned, so it is tested before it is decremented; a test for i >= 0 would
    // never end the loop.
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i]->IsInFilter(filter))
            return static_cast<int>(i) == currentIndex && entries[i]->IsAtLastPage();
    return false;
}

void HOMJournal::MarkAllRead() {
    for (const auto& entry : entries)
        entry->MarkAllRead();
}

bool HOMJournal::Save(util::AbstractFile& file) {
    // The entries in their saved order: the unknown ones at their places among the others.
    struct Placed {
        HOMJournalEntry* entry = nullptr;
        const UnknownEntry* unknown = nullptr;
    };
    std::vector<Placed> order;
    order.reserve(entries.size() + unknownEntries.size());
    for (const auto& entry : entries) {
        order.push_back({entry.get(), nullptr});
    }
    for (const UnknownEntry& unknown : unknownEntries) {
        // An entry the table names again meanwhile is the journal's own.
        if (FindEntry(unknown.id, nullptr) == nullptr) {
            // Places are positions in the loaded file and rise along the list, so inserting in
            // order rebuilds it. For A, X, B, Y with X and Y unknown, A, B becomes A, X, B and
            // then A, X, B, Y. The minimum keeps the position valid when the list is shorter than
            // before.
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(unknown.place, order.size())),
                         Placed{nullptr, &unknown});
        }
    }
    const HOMJournalEntry* current = GetCurrentEntry();
    // An unknown entry that was current in the file is saved as current again, but only while the
    // selection is still on the entry that stood in for it.
    const UnknownEntry* unknown = unknownCurrent >= 0 && currentIndex == unknownCurrentStandIn
                                      ? &unknownEntries[static_cast<size_t>(unknownCurrent)]
                                      : nullptr;
    int32_t savedIndex = currentIndex;
    for (size_t i = 0; i < order.size(); ++i) {
        if (unknown != nullptr && order[i].unknown == unknown) {
            savedIndex = static_cast<int32_t>(i);
            break;
        }
        if (current != nullptr && order[i].entry == current) {
            // No break here: the unknown entry that was current may come later in the order, and
            // it takes precedence.
            savedIndex = static_cast<int32_t>(i);
        }
    }
    if (!util::WriteU32(file, kTag) || !WriteSaveI32(file, savedIndex) || !WriteSaveText(file, filter) ||
        !util::WriteU32(file, static_cast<uint32_t>(order.size()))) {
        return false;
    }
    for (const Placed& placed : order) {
        if (placed.entry != nullptr) {
            if (!WriteSaveText(file, placed.entry->GetID()) || !placed.entry->Save(file)) {
                return false;
            }
        } else if (!WriteSaveText(file, placed.unknown->id) ||
                   !file.Write(placed.unknown->block.data(),
                               static_cast<uint32_t>(placed.unknown->block.size()))) {
            return false;
        }
    }
    return true;
}

namespace {

// The entry block of an entry journal.lua does not name: tag, page, count and the states, taken as
// they are so that the rest of the profile still reads from the right place.
bool ReadEntryBlock(vfs::FileData& reader, std::vector<uint8_t>& block) {
    const uint32_t start = reader.GetPosition();
    uint32_t tag = 0;
    int32_t page = 0;
    uint32_t stored = 0;
    if (!util::ReadU32(reader, tag) || tag != HOMJournalEntry::kTag || !ReadSaveI32(reader, page) ||
        !util::ReadU32(reader, stored)) {
        return false;
    }
    // Computed in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and pass the
    // check below.
    const uint64_t bytes = static_cast<uint64_t>(stored) * 4u;
    if (bytes > reader.Remaining()) {
        // A count larger than the data left moves the reader to its end, so later reads find
        // nothing instead of reading from the middle of this block.
        reader.SetPosition(reader.GetSize());
        return false;
    }
    reader.SetPosition(reader.GetPosition() + static_cast<uint32_t>(bytes));
    // Copied from the start position, so the tag, page and count are part of the block and Save
    // can write it unchanged.
    block.assign(reader.GetData() + start, reader.GetData() + reader.GetPosition());
    return true;
}

} // namespace

// The old entries are dropped first, so after a failure the journal holds only the entries read
// before it.
bool HOMJournal::Load(vfs::FileData& reader) {
    Clear();
    uint32_t tag = 0;
    uint32_t count = 0;
    int32_t savedIndex = 0;
    if (!util::ReadU32(reader, tag) || tag != kTag || !ReadSaveI32(reader, savedIndex) ||
        !ReadSaveText(reader, filter) || !util::ReadU32(reader, count)) {
        return false;
    }
    // An index past the entries stays as it was, for the check below.
    currentIndex = savedIndex;
    // Entry by entry: the count comes from the file and reserves nothing.
    for (uint32_t i = 0; i < count; ++i) {
        std::string id;
        if (!ReadSaveText(reader, id)) {
            return false;
        }
        const bool isCurrent = savedIndex >= 0 && static_cast<uint32_t>(savedIndex) == i;
        if (isCurrent) {
            // The saved index counts the unknown entries; a current one that is unknown gives way to the
            // entry after it.
            currentIndex = static_cast<int>(entries.size());
        }
        JournalInfo* record = JournalData::Instance().Find(id);
        if (record == nullptr) {
            ELOG(MSG_ERROR) << "Loaded journal entry " << id << " does not exist in data!!!";
            // The profile block does not frame this one, so stopping here would read the rest of the
            // profile from the middle of the journal; the entry's block describes its own length.
            UnknownEntry unknown;
            // The position among all entries of the file, known and unknown, which is what Save
            // needs to put it back.
            unknown.place = i;
            unknown.id = id;
            if (!ReadEntryBlock(reader, unknown.block)) {
                return false;
            }
            if (isCurrent) {
                unknownCurrent = static_cast<int>(unknownEntries.size());
            }
            unknownEntries.push_back(std::move(unknown));
            continue;
        }
        std::unique_ptr<HOMJournalEntry> entry = MakeEntry(record);
        if (!entry->Load(reader)) {
            return false;
        }
        entries.push_back(std::move(entry));
    }
    const int total = static_cast<int>(entries.size());
    if (unknownCurrent >= 0) {
        // For A, X, B with X unknown and current, the index 1 now means B. If X was last there is
        // no entry after it, and the one before stands in. With no known entries the index is 0.
        currentIndex = std::min(currentIndex, std::max(total - 1, 0));
        unknownCurrentStandIn = currentIndex;
    } else if (currentIndex > 0 && currentIndex >= total) {
        currentIndex = total - 1;
        ELOG(MSG_WARNING) << "Warning: Current and total page mismatch after loading Journal data!!!";
    }
    return true;
}

} // namespace hom
