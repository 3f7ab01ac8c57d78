// fuzz-libs: hom
// Tutorial block reader: the input is the last block of a save file. Whatever it reads must stay within
// the input; a block that reads well is written again and must read back to the same step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/file_io.h"
#include "foundation/vfs.h"
#include "fuzz/fuzz_support.h"
#include "hom/data/hom_tutorial_progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::SilenceLog(), true);
    if (!ready || size > 4096)
        return 0;
    hom::SavedTutorialStep().clear();
    vfs::FileData reader;
    reader.Assign(data, static_cast<uint32_t>(size));
    const bool loaded = hom::ReadTutorialProgress(reader);
    if (reader.GetPosition() > size || hom::SavedTutorialStep().size() > hom::kTutorialNameField)
        std::abort();
    if (loaded && reader.GetPosition() != hom::kTutorialBlockSize)
        std::abort();

    const std::string step = hom::SavedTutorialStep();
    util::MemoryFile file;
    file.Open("memory", 0);
    if (!hom::WriteTutorialProgress(file) || file.GetSize() != hom::kTutorialBlockSize)
        std::abort();
    vfs::FileData again;
    again.Assign(file.GetBuffer(), static_cast<uint32_t>(file.GetSize()));
    if (!hom::ReadTutorialProgress(again))
        std::abort();
    if (hom::SavedTutorialStep() != step.substr(0, hom::kTutorialNameField - 1))
        std::abort();
    return 0;
}
