#include "hom/actions/hom_item_transition.h"

namespace hom {

namespace {
std::unique_ptr<HOMItemTransitionManager>& Slot() {
    static std::unique_ptr<HOMItemTransitionManager> manager;
    return manager;
}
} // namespace

HOMItemTransitionManager& HOMItemTransitionManager::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMItemTransitionManager>();
    return *Slot();
}

void HOMItemTransitionManager::ResetForTests() {
    Slot().reset();
}

HOMItemTransitionManager::~HOMItemTransitionManager() = default;

HOMItemTransition* HOMItemTransitionManager::Create(const std::string&, HOMItem*, HOMRoom*, HOMItem*) {
    return nullptr;
}

HOMItemTransition* HOMItemTransitionManager::CreateForRecord(const std::string&, const ItemInfo*, HOMRoom*,
                                                             bool) {
    return nullptr;
}

void HOMItemTransitionManager::Add(HOMItemTransition* transition) {
    if (transition)
        transitions.emplace_back(transition);
}

void HOMItemTransitionManager::Cancel(const HOMRoom* room, const HOMItem* item) {
    ++cancelCount;
    for (auto& transition : transitions)
        if ((!room || transition->room == room) && (!item || transition->item == item))
            transition->Finish();
    std::erase_if(transitions, [](const auto& transition) { return transition->finished; });
}

bool HOMItemTransitionManager::IsBusy() const {
    return !transitions.empty();
}

bool HOMItemTransitionManager::IsBlocking() const {
    for (const auto& transition : transitions)
        if (transition->IsBlocking())
            return true;
    return false;
}

bool HOMItemTransitionManager::IsRecordFlying(const ItemInfo* record) const {
    for (const auto& transition : transitions)
        if (record && transition->record == record)
            return true;
    return false;
}

void HOMItemTransitionManager::Tick(float dt) {
    for (size_t i = 0; i < transitions.size(); ++i)
        transitions[i]->Tick(dt);
    std::erase_if(transitions, [](const auto& transition) { return transition->finished; });
}

void HOMItemTransitionManager::RenderAll(const math::Vec2& offset, float zoom) {
    for (const auto& transition : transitions)
        transition->Render(offset, zoom);
}

} // namespace hom
