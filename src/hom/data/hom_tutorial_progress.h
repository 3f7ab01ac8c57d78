#pragma once
// The tutorial's progress in the save file: the name of the step in progress, one for the whole file,
// carried by the last block of the save tail (u32 magic, a 250-byte zero-terminated name, u32 end
// marker; 258 bytes).
#include <cstdint>
#include <string>

namespace util {
class AbstractFile;
}
namespace vfs {
class FileData;
}

namespace hom {

inline constexpr uint32_t kTutorialBlockMagic = 0x484d4701;
inline constexpr uint32_t kTutorialBlockEnd = 0x454f4301;
inline constexpr uint32_t kTutorialNameField = 250;
inline constexpr uint32_t kTutorialBlockSize = 4 + kTutorialNameField + 4;

// The step in progress; empty when none.
std::string& SavedTutorialStep();

// A longer name is cut to 249 bytes so that the field always ends in a zero byte.
bool WriteTutorialProgress(util::AbstractFile& file);
// True only when both markers match and all 258 bytes were there. The name is taken over before the end
// marker is checked; a field without a zero byte gives its 250 bytes.
bool ReadTutorialProgress(vfs::FileData& data);

} // namespace hom
