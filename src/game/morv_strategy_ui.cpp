#include "game/morv_strategy_ui.h"

#include <memory>

namespace {
std::unique_ptr<MORVStrategyUI>& Holder() {
    static std::unique_ptr<MORVStrategyUI> instance;
    return instance;
}
} // namespace

MORVStrategyUI& MORVStrategyUI::Instance() {
    if (!Holder())
        Holder() = std::make_unique<MORVStrategyUI>();
    return *Holder();
}

void MORVStrategyUI::ResetForTests() {
    Holder().reset();
}

void MORVStrategyUI::Open() {
    ++openCount;
}
