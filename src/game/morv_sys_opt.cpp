/*
 * Supplies the game's own objects wherever the framework asks its hooks object for one, and adds
 * the game's kinds to the framework's shared factories. The overrides of Init, RegisterTypes and
 * CreateTutorial keep the framework's behaviour by calling the base version, while the other
 * Create methods replace it outright. Those return a fresh object from new on each call and keep
 * no pointer to it.
 */
#include "game/morv_sys_opt.h"

#include <set>

#include "game/morv_drag_item.h"
#include "game/morv_game_actions.h"
#include "game/morv_help_ui.h"
#include "game/morv_journal_ui.h"
#include "game/morv_minigame_hints.h"
#include "game/morv_minigame_ho.h"
#include "game/morv_minigame_office.h"
#include "game/morv_minigame_selection.h"
#include "game/morv_minigame_slides.h"
#include "game/morv_minigame_swaps.h"
#include "game/morv_minigame_ui.h"
#include "game/morv_overlay_anim.h"
#include "game/morv_room.h"
#include "game/morv_tutorial_reveal.h"
#include "hom/actions/hom_audio.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "ui/ui_manager.h"

// The journal flag is set after the base Init, so the game's value stands whatever the base does
// with it.
void MORVSysOpt::Init() {
    hom::HOMSysOpt::Init();
    hom::JournalEnabled = true;
}

void MORVSysOpt::RegisterTypes() {
    hom::HOMSysOpt::RegisterTypes();
    // The game's mini-game panels, on the game screen's bars.
    RegisterMORVMinigameUIs(hom::HOMMinigameUIFactory::Instance());
    // The selection, swap, slide, hidden-object, office and hint kinds all go into one mini-game
    // factory, separate from the panel factory above.
    RegisterMORVSelectionKinds(hom::HOMMinigameFactory::Instance());
    RegisterMORVSwapKinds(hom::HOMMinigameFactory::Instance());
    RegisterMORVSlideKinds(hom::HOMMinigameFactory::Instance());
    RegisterMORVHOKinds(hom::HOMMinigameFactory::Instance());
    RegisterMORVOfficeKinds(hom::HOMMinigameFactory::Instance());
    RegisterMORVHintKinds(hom::HOMMinigameFactory::Instance());
    // The game's action keywords, after the framework's.
    RegisterMORVActions(hom::HOMActionFactory::Instance());
    MORVOverlayAnim::Register(hom::HOMOverlayAnimFactory::Instance());
}

hom::HOMRoom* MORVSysOpt::CreateRoom() {
    return new MORVRoom();
}

hom::HOMDragItem* MORVSysOpt::CreateDragItem() {
    return new MORVDragItem();
}

hom::HOMHelpUI* MORVSysOpt::CreateHelpUI() {
    return new MORVHelpUI();
}

hom::HOMJournalUI* MORVSysOpt::CreateJournalUI() {
    return new MORVJournalUI();
}

hom::HOMTutorial* MORVSysOpt::CreateTutorial(HOMGameState* state) {
    // Each tutorial reveals the play screen as it stands now: the screen may have been loaded again.
    ui::UIManager* manager = ui::UIManager::Current();
    // Without a manager or a loaded play screen this passes null, which still empties the old
    // list, so no entry keeps pointing at widgets of an earlier screen.
    RegisterTutorialReveal(manager ? manager->FindPanel("game_screen") : nullptr);
    return hom::HOMSysOpt::CreateTutorial(state);
}

audio::MusicSource* MORVSysOpt::CreateSoundBank(const std::string& path) {
    auto* map = new hom::HOMSoundMap(path);
    // Music a room asks for that the sound map does not list still plays.
    std::set<std::string> added;
    // The room records are walked once, here, so rooms added to them later bring no music into
    // this map. If two rooms both name "hall", the first insert succeeds and the map is checked,
    // while the second insert fails and the room is passed over. A track counts as missing when
    // looking up its index and then that index's name does not give the same name back.
    RoomData::Instance().records.ForEach([&](RoomInfo* room) {
        if (room && !room->Music.empty() && added.insert(room->Music).second &&
            map->TrackName(map->TrackIndex(room->Music)) != room->Music)
            map->AddTrack(room->Music);
    });
    return map;
}
