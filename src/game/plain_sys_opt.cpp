#include "game/plain_sys_opt.h"

#include <set>

#include "game/plain_room.h"
#include "hom/actions/hom_audio.h"
#include "hom/data/hom_item_data.h"

hom::HOMRoom* PlainSysOpt::CreateRoom() {
    return new PlainRoom();
}

audio::MusicSource* PlainSysOpt::CreateSoundBank(const std::string&) {
    auto* map = new hom::HOMSoundMap();
    // The sound map file is not read yet: the tracks are the music the rooms ask for.
    std::set<std::string> added;
    RoomData::Instance().records.ForEach([&](RoomInfo* room) {
        if (room && !room->Music.empty() && added.insert(room->Music).second)
            map->AddTrack(room->Music);
    });
    return map;
}
