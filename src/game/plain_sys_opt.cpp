#include "game/plain_sys_opt.h"

#include <set>

#include "game/plain_room.h"
#include "hom/actions/hom_audio.h"
#include "hom/data/hom_item_data.h"

hom::HOMRoom* PlainSysOpt::CreateRoom() {
    return new PlainRoom();
}

audio::MusicSource* PlainSysOpt::CreateSoundBank(const std::string& path) {
    auto* map = new hom::HOMSoundMap(path);
    // Music a room asks for that the sound map does not list still plays.
    std::set<std::string> added;
    RoomData::Instance().records.ForEach([&](RoomInfo* room) {
        if (room && !room->Music.empty() && added.insert(room->Music).second &&
            map->TrackName(map->TrackIndex(room->Music)) != room->Music)
            map->AddTrack(room->Music);
    });
    return map;
}
