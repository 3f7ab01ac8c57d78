#include "hom/actions/hom_item_glow.h"

namespace hom {

std::unique_ptr<HOMItemGlow> HOMItemGlowFactory::Create(const std::string&, HOMItem* item) {
    return std::make_unique<HOMItemGlow>(item);
}

} // namespace hom
