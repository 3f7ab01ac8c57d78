#pragma once
// The plain game's hooks object: the framework's defaults, with the plain room, a sound map that knows the
// rooms' music, and the framework's mini-game panels under the panel types the sample content names.
#include <string>

#include "hom/rooms/hom_sys_opt.h"

class PlainSysOpt : public hom::HOMSysOpt {
public:
    hom::HOMRoom* CreateRoom() override;
    audio::MusicSource* CreateSoundBank(const std::string& path) override;
    void RegisterTypes() override;
    // The plain play screen has no panel of its own for mini-games: theirs show while they run.
    bool ActivateMinigamePanel() const override { return true; }
    // Swap puzzles with turning pieces show the rotate button on the selected piece.
    bool UseRotatorItem() const override { return true; }
};
