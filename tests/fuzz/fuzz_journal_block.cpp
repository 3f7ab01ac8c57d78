// fuzz-libs: hom game
// Journal block reader: the input is the journal block of a save file, read against a small journal
// table (jn001 with three pages, jn002 with one). What loads is walked page by page, saved, and read
// back; the second save must equal the first.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/log.h"
#include "foundation/vfs.h"
#include "fuzz/fuzz_support.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data.h"

namespace {

std::vector<uint8_t> Saved(hom::HOMJournal& journal) {
    util::MemoryFile file;
    file.Open("memory", 0);
    if (!journal.Save(file))
        std::abort();
    return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

bool Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_journal", {"infos"});
    if (FILE* f = std::fopen("infos/journal.lua", "wb")) {
        const char text[] = "Journal = { { ID = 'jn001', Title = 'a' }, { ID = 'jn001', Title = 'b' },\n"
                            "  { ID = 'jn001', Title = 'c' }, { ID = 'jn002', Title = 'd', Group = 'g' } }\n";
        std::fwrite(text, 1, sizeof(text) - 1, f);
        std::fclose(f);
    }
    return JournalData::Instance().GetRecordCount() == 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready || size > 65536)
        return 0;
    vfs::FileData reader;
    reader.Assign(data, static_cast<uint32_t>(size));
    hom::HOMJournal journal;
    const bool loaded = journal.Load(reader);
    if (reader.GetPosition() > size)
        std::abort();

    int current = 0;
    int total = 0;
    for (int i = 0; i < 8; ++i) {
        journal.NextPage();
        journal.PageNumbers(&current, &total);
    }
    for (int i = 0; i < 8; ++i) {
        journal.PreviousPage();
        journal.PageNumbers(&current, &total);
    }
    journal.IsAtFirstPage();
    journal.IsAtLastPage();
    journal.HasNewPages(true);
    journal.AddEntry("jn002", "1-3", true);

    const std::vector<uint8_t> first = Saved(journal);
    // A block that failed to read leaves what it read so far, current index unchecked; the profile
    // around it is dropped, so only a good block has to come back the same.
    if (!loaded)
        return 0;
    hom::HOMJournal again;
    vfs::FileData second;
    second.Assign(first.data(), static_cast<uint32_t>(first.size()));
    if (!again.Load(second) || second.Remaining() != 0)
        std::abort();
    if (Saved(again) != first)
        std::abort();
    return 0;
}
