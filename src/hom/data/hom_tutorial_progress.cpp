/*
 * Saves and restores the name of the current tutorial step as a fixed-size block between two
 * markers. Both directions use the one string that SavedTutorialStep returns by reference, so
 * assigning to it changes what the next write stores.
 */
#include "hom/data/hom_tutorial_progress.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/vfs.h"

namespace hom {

std::string& SavedTutorialStep() {
    static std::string step;
    return step;
}

bool WriteTutorialProgress(util::AbstractFile& file) {
    if (!util::WriteU32(file, kTutorialBlockMagic))
        return false;
    char field[kTutorialNameField] = {};
    const std::string& step = SavedTutorialStep();
    std::memcpy(field, step.data(), std::min<size_t>(step.size(), kTutorialNameField - 1));
    if (!file.Write(field, kTutorialNameField))
        return false;
    return util::WriteU32(file, kTutorialBlockEnd);
}

bool ReadTutorialProgress(vfs::FileData& data) {
    uint32_t magic = 0;
    // A wrong magic or a short name field returns before the saved step is touched.
    if (!util::ReadU32(data, magic) || magic != kTutorialBlockMagic)
        return false;
    char field[kTutorialNameField];
    if (!data.Read(field, kTutorialNameField))
        return false;
    SavedTutorialStep().assign(field, strnlen(field, kTutorialNameField));
    uint32_t end = 0;
    return util::ReadU32(data, end) && end == kTutorialBlockEnd;
}

} // namespace hom
