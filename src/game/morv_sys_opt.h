#pragma once
// The game's hooks object: the framework's defaults with the game's room, pickup action, flights and
// journal tabs, a sound map that knows the rooms' music, and the game's registrations.
#include <string>

#include "hom/rooms/hom_sys_opt.h"

class MORVSysOpt : public hom::HOMSysOpt {
public:
    void Init() override;
    void RegisterTypes() override;
    hom::HOMRoom* CreateRoom() override;
    hom::HOMDragItem* CreateDragItem() override;
    hom::HOMHelpUI* CreateHelpUI() override;
    // The tutorial, with the play screen's parts it reveals step by step.
    hom::HOMTutorial* CreateTutorial(HOMGameState* state) override;
    audio::MusicSource* CreateSoundBank(const std::string& path) override;
    // A picked-up item flies in its own room picture and leaves the room for good.
    bool FlyInventoryIcon() const override { return false; }
    std::string GetPickupActionName() const override { return "DELETE_ITEM"; }
    bool HasGoalsTab() const override { return true; }
    // The framework's panel kinds bring panels of their own, shown while their mini-game runs.
    bool ActivateMinigamePanel() const override { return true; }
    // Swap puzzles with turning pieces show the rotate button on the selected piece.
    bool UseRotatorItem() const override { return true; }
};
