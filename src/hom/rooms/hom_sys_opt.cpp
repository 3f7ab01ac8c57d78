#include "hom/rooms/hom_sys_opt.h"

#include <cstdio>

namespace hom {

namespace {
HOMSysOpt* gInstance = nullptr;
} // namespace

HOMSysOpt* HOMSysOpt::Instance() {
    return gInstance;
}

HOMSysOpt::HOMSysOpt() {
    gInstance = this;
}

HOMSysOpt::~HOMSysOpt() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

std::string HOMSysOpt::FormatIndexedName(const std::string& name, int a, int b) const {
    return DefaultIndexedName(name, a, b);
}

std::string HOMSysOpt::GetMainSubGameName() const {
    return "main";
}

std::string HOMSysOpt::DefaultIndexedName(const std::string& name, int a, int b) {
    if (a < 0 && b < 0) {
        return name;
    }
    // The formatted name is at most 255 characters.
    char buffer[256];
    if (a < 0) {
        std::snprintf(buffer, sizeof buffer, "%s_%.3i", name.c_str(), b);
    } else if (b < 0) {
        std::snprintf(buffer, sizeof buffer, "%s%.3i", name.c_str(), a);
    } else {
        std::snprintf(buffer, sizeof buffer, "%s%.3i_%.3i", name.c_str(), a, b);
    }
    return buffer;
}

std::string FormatIndexedName(const std::string& name, int a, int b) {
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    return hooks != nullptr ? hooks->FormatIndexedName(name, a, b)
                            : HOMSysOpt::DefaultIndexedName(name, a, b);
}

} // namespace hom
