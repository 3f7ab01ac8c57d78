#pragma once
// The plain game's hooks object: the framework's defaults, with the plain room and a sound map that
// knows the rooms' music.
#include <string>

#include "hom/rooms/hom_sys_opt.h"

class PlainSysOpt : public hom::HOMSysOpt {
public:
    hom::HOMRoom* CreateRoom() override;
    audio::MusicSource* CreateSoundBank(const std::string& path) override;
};
