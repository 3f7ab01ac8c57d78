#include "hom/actions/hom_room_services.h"

#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {
template <typename T> std::unique_ptr<T>& SlotOf() {
    static std::unique_ptr<T> slot;
    return slot;
}

template <typename T> T& Made() {
    if (!SlotOf<T>())
        SlotOf<T>() = std::make_unique<T>();
    return *SlotOf<T>();
}
} // namespace

HOMRoomAssets& HOMRoomAssets::Instance() {
    return Made<HOMRoomAssets>();
}
void HOMRoomAssets::ResetForTests() {
    SlotOf<HOMRoomAssets>().reset();
}

HOMRoomTransitions& HOMRoomTransitions::Instance() {
    return Made<HOMRoomTransitions>();
}
void HOMRoomTransitions::ResetForTests() {
    SlotOf<HOMRoomTransitions>().reset();
}

bool HOMRoomTransitions::Start(const TransitionInfo*, const std::string&, const std::string&, HOMGameState*,
                               gameflow::GameTransition*&, gameflow::GameTransition*&) {
    return false;
}

HOMRewardPopup& HOMRewardPopup::Instance() {
    return Made<HOMRewardPopup>();
}
void HOMRewardPopup::ResetForTests() {
    SlotOf<HOMRewardPopup>().reset();
}

HOMStoryPlayer& HOMStoryPlayer::Instance() {
    return Made<HOMStoryPlayer>();
}
void HOMStoryPlayer::ResetForTests() {
    SlotOf<HOMStoryPlayer>().reset();
}

HOMGoalTracker* HOMGoalTracker::Instance() {
    std::unique_ptr<HOMGoalTracker>& slot = SlotOf<HOMGoalTracker>();
    if (!slot)
        if (HOMSysOpt* hooks = HOMSysOpt::Instance())
            slot.reset(hooks->CreateGoalTracker());
    return slot.get();
}
void HOMGoalTracker::ResetForTests() {
    SlotOf<HOMGoalTracker>().reset();
}

HOMJournalUI* HOMJournalUI::Instance() {
    std::unique_ptr<HOMJournalUI>& slot = SlotOf<HOMJournalUI>();
    if (!slot && HOMSysOpt::IsJournalReady())
        if (HOMSysOpt* hooks = HOMSysOpt::Instance())
            slot.reset(hooks->CreateJournalUI());
    return slot.get();
}
void HOMJournalUI::ResetForTests() {
    SlotOf<HOMJournalUI>().reset();
}

} // namespace hom
