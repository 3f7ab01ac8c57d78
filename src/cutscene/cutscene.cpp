#include "cutscene/cutscene.h"

#include "foundation/log.h"

namespace cutscene {

bool Cutscene::Load(const std::string& path) {
    ELOG(MSG_WARNING) << "Cut-scene " << path << " not loaded: cut-scene playback is not available";
    return false;
}

} // namespace cutscene
