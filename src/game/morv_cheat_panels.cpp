#include "game/morv_cheat_panels.h"

#include <memory>

namespace {
template <typename T> std::unique_ptr<T>& Holder() {
    static std::unique_ptr<T> instance;
    return instance;
}

template <typename T> T& InstanceOf() {
    if (!Holder<T>())
        Holder<T>() = std::make_unique<T>();
    return *Holder<T>();
}
} // namespace

void MORVCheatPanel::Open(hom::HOMRoom* forRoom) {
    room = forRoom;
    ++openCount;
}

MORVChapterCheat& MORVChapterCheat::Instance() {
    return InstanceOf<MORVChapterCheat>();
}

MORVItemCheat& MORVItemCheat::Instance() {
    return InstanceOf<MORVItemCheat>();
}

MORVLevelCheat& MORVLevelCheat::Instance() {
    return InstanceOf<MORVLevelCheat>();
}

MORVMinigameCheat& MORVMinigameCheat::Instance() {
    return InstanceOf<MORVMinigameCheat>();
}

void ResetCheatPanelsForTests() {
    Holder<MORVChapterCheat>().reset();
    Holder<MORVItemCheat>().reset();
    Holder<MORVLevelCheat>().reset();
    Holder<MORVMinigameCheat>().reset();
}
