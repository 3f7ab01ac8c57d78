#include "hom/actions/hom_room_services.h"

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
    return nullptr;
}
void HOMGoalTracker::ResetForTests() {
    SlotOf<HOMGoalTracker>().reset();
}

HOMJournalUI* HOMJournalUI::Instance() {
    return nullptr;
}
void HOMJournalUI::ResetForTests() {
    SlotOf<HOMJournalUI>().reset();
}

} // namespace hom
