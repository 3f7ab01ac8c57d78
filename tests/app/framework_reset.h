#pragma once
// Puts back the framework objects a game keeps for the whole process, so that a second game started in
// the same process (a test, a benchmark's next run) begins as the first did.
#include "hom/rooms/tutorial_hom.h"
#include "cutscene/character.h"
#include "cutscene/dialog_data.h"
#include "cutscene/dialog_player.h"
#include "game/morv_cheat_panels.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_offset.h"
#include "game/morv_pause_panel.h"
#include "game/morv_strategy_data.h"
#include "game/morv_strategy_ui.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_room_services.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/kinds/hom_bgscene_item.h"
#include "scene/part2d_cache.h"

namespace harness {

// Whether the game runs the sample's tutorial; off, the tutorial has no steps, so tests of other things
// meet no tutorial popups or click lists. A tutorial test turns it on for its own run.
inline bool& TutorialSteps() {
    static bool on = false;
    return on;
}

// Everything the framework keeps for the whole process; a test that leaves any of it behind would
// change the next test's game.
inline void ResetFramework() {
    hom::ResetDataTablesForTests();
    HOMProfileData::ResetForTests();
    hom::HOMRoomPool::ResetForTests();
    hom::HOMPopupManager::ResetForTests();
    hom::HOMCursorManager::ResetForTests();
    hom::HOMDragItem::ResetForTests();
    hom::HOMItemTransitionManager::ResetForTests();
    hom::HOMMinigameSaveData::ResetForTests();
    hom::HOMAudioManager::ResetForTests();
    hom::HOMRoomAssets::ResetForTests();
    // After the rooms, whose scene items give their scenes back to this pool. Pooled scenes keep their
    // particle systems, and with them pictures that a fixture's resource reset frees; they go before
    // the particle cache, giving their systems back to it.
    hom::HOMBGScenePool::ResetForTests();
    // The particle templates hold their sprites' pictures, which another fixture's sprite reset frees.
    part2d::Part2DCache::ResetForTests();
    hom::HOMEffectManager::ResetForTests();
    hom::HOMRewardPopup::ResetForTests();
    hom::HOMStoryPlayer::ResetForTests();
    MORVGameUI::ResetForTests();
    MORVPausePanel::ResetForTests();
    MORVPromptIcon::ResetForTests();
    MORVStrategyUI::ResetForTests();
    // The guide's tables, which tests may fill with their own rows.
    MORVHintOffsetData::ResetForTests();
    StrategyMenuData::ResetForTests();
    StrategyStepsData::ResetForTests();
    ResetCheatPanelsForTests();
    hom::HOMHelpUI::ResetForTests();
    // The tutorial: its steps and the step in progress, which only the save file brings back.
    tutorial::TutorialData::ResetForTests();
    if (!TutorialSteps())
        tutorial::TutorialData::UseEmptyForTests();
    hom::SavedTutorialStep().clear();
    // The dialogs' data and the characters read from the content.
    dialog::DialogDatabase::ResetForTests();
    dialog::SlotAnimationFactory::ResetForTests();
    cutscene::CharacterDatabase::ResetForTests();
}

} // namespace harness
