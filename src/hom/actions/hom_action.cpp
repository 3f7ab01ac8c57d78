#include "hom/actions/hom_action.h"

namespace hom {

namespace {
std::unique_ptr<HOMActionFactory>& Slot() {
    static std::unique_ptr<HOMActionFactory> factory;
    return factory;
}
} // namespace

HOMAction::HOMAction(HOMRoom* actionRoom, const ActionInfo* actionRecord, HOMItem* actionItem)
    : room(actionRoom), record(actionRecord), item(actionItem) {}

void HOMAction::Start() {
    started = true;
    if (duration.duration > 0.0f)
        duration.remaining = duration.duration;
    Execute();
}

void HOMAction::Tick(float dt) {
    if (HasPendingDelay())
        delay.Advance(dt);
    else if (started && duration.remaining >= 0.0f)
        duration.Advance(dt);
}

bool HOMAction::IsFinished() const {
    return finished || (started && duration.duration > 0.0f && duration.IsDone());
}

HOMActionFactory& HOMActionFactory::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMActionFactory>();
    return *Slot();
}

void HOMActionFactory::SetInstance(std::unique_ptr<HOMActionFactory> factory) {
    Slot() = std::move(factory);
}

void HOMActionFactory::CreateActions(std::vector<HOMAction*>&, const std::string&, HOMRoom*, HOMItem*) {}

} // namespace hom
