#include "hom/actions/hom_effects.h"

namespace hom {

namespace {
std::unique_ptr<HOMEffectManager>& Slot() {
    static std::unique_ptr<HOMEffectManager> manager;
    return manager;
}
} // namespace

HOMEffectManager& HOMEffectManager::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMEffectManager>();
    return *Slot();
}

void HOMEffectManager::ResetForTests() {
    Slot().reset();
}

} // namespace hom
