#include "hom/actions/hom_audio.h"

#include <utility>

namespace hom {

HOMSoundMap::HOMSoundMap() = default;
HOMSoundMap::~HOMSoundMap() = default;

int HOMSoundMap::NameList::Add(const std::string& name) {
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    entry->index = Count();
    byName.Add(name, entry.get()); // the set does not own its entries; the first of a name stays
    entries.push_back(std::move(entry));
    return entries.back()->index;
}

std::string HOMSoundMap::NameList::Name(int index) const {
    if (index < 0 || index >= Count()) {
        return std::string();
    }
    return entries[size_t(index)]->name;
}

int HOMSoundMap::NameList::Index(const std::string& name) const {
    const Entry* entry = byName.Find(name);
    return entry != nullptr ? entry->index : 0;
}

void HOMSoundMap::SetRoomTracks(std::vector<std::string> names) {
    roomTracks = std::move(names);
    roomPosition = 0;
}

void HOMSoundMap::NextTrack(int& index) {
    if (roomTracks.empty()) {
        return;
    }
    roomPosition = (roomPosition + 1) % roomTracks.size();
    index = TrackIndex(roomTracks[roomPosition]);
}

} // namespace hom
