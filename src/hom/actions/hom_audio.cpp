#include "hom/actions/hom_audio.h"

#include <cstdlib>
#include <utility>

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"

namespace hom {

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && util::ToLower(a) == util::ToLower(b);
}

// Runs the file in a fresh state without the standard libraries; null, after the error line, when it
// does not run.
lua_State* RunFile(const std::string& file) {
    lua_State* state = script::NewState(false);
    if (!state || !script::DoFile(state, file)) {
        ELOG(MSG_ERROR) << "Unable to load script " << file << "!";
        script::CloseState(state);
        return nullptr;
    }
    return state;
}

// The table elements of a global array, in order, up to its first hole.
std::vector<script::LuaObject> ArrayOf(lua_State* state, const char* name) {
    std::vector<script::LuaObject> out;
    script::LuaObject array;
    script::GetGlobal(array, state, name);
    if (!array.IsTable())
        return out;
    for (int k = 1;; ++k) {
        script::LuaObject element = array.GetByIndex(k);
        if (element.IsNil())
            break;
        if (element.IsTable())
            out.push_back(std::move(element));
    }
    return out;
}

} // namespace

HOMSoundMap::HOMSoundMap() = default;

HOMSoundMap::HOMSoundMap(const std::string& path) {
    Load(path, SoundFolder() + BankFile());
}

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

HOMSoundMap::SoundSet& HOMSoundMap::SetNamed(const std::string& name) {
    if (SoundSet* present = sets.Find(name))
        return *present;
    auto created = std::make_unique<SoundSet>();
    created->name = name;
    SoundSet* set = created.get();
    sets.Add(name, created);
    return *set;
}

void HOMSoundMap::Load(const std::string& path, const std::string& bankPath) {
    std::vector<std::string> bank;
    if (lua_State* state = RunFile(bankPath)) {
        for (const script::LuaObject& element : ArrayOf(state, "SoundBank")) {
            std::string name;
            script::GetString(name, element, "Name", std::string());
            if (!name.empty())
                bank.push_back(name);
        }
        script::CloseState(state);
    }

    if (lua_State* state = RunFile(path)) {
        for (const script::LuaObject& element : ArrayOf(state, "SoundMap")) {
            std::string name, type, setText;
            script::GetString(name, element, "Name", std::string());
            if (name.empty())
                continue;
            script::GetString(type, element, "Type", std::string());
            const bool music = SameNoCase(type, "music");
            const bool sting = SameNoCase(type, "sting");
            if (SameNoCase(type, "loop")) {
                auto it = bank.begin();
                while (it != bank.end() && !SameNoCase(*it, name))
                    ++it;
                if (it == bank.end()) {
                    ELOG(MSG_WARNING) << "Loop sound " << name << " does not exist in SoundBank!!!";
                    continue;
                }
                bank.erase(it);
                AddLoop(name);
                continue;
            }
            if (!music && !sting) {
                ELOG(MSG_WARNING) << "Unknown type " << type << " for sound " << name << " !!!";
                continue;
            }
            if (music)
                AddTrack(name);
            else
                AddSting(name);
            script::GetString(setText, element, "Set", std::string());
            for (const std::string& setName : util::Split(setText, ",/;|", true)) {
                SoundSet& set = SetNamed(setName);
                (music ? set.tracks : set.stings).push_back(name);
            }
        }
        script::CloseState(state);
    }

    for (const std::string& name : bank)
        AddSound(name);
}

void HOMSoundMap::SetRoomTracks(std::vector<std::string> names) {
    roomTracks = std::move(names);
    roomPosition = 0;
}

void HOMSoundMap::NextTrack(int& index) {
    if (currentSet && !currentSet->tracks.empty()) {
        setIndex = (setIndex + 1) % int(currentSet->tracks.size());
        index = TrackIndex(currentSet->tracks[size_t(setIndex)]);
        return;
    }
    if (roomTracks.empty()) {
        return;
    }
    roomPosition = (roomPosition + 1) % roomTracks.size();
    index = TrackIndex(roomTracks[roomPosition]);
}

void HOMSoundMap::PlaySet(const std::string& name, bool force) {
    const SoundSet* set = FindSet(name);
    if (!force && set == currentSet)
        return;
    currentSet = set;
    setIndex = 0;
    if (!set)
        return;
    if (!set->stings.empty())
        StartSting(set->stings[size_t(std::rand()) % set->stings.size()]);
    if (!set->tracks.empty()) {
        setIndex = int(size_t(std::rand()) % set->tracks.size());
        StartMusic(set->tracks[size_t(setIndex)], set->stings.empty());
    }
}

void HOMSoundMap::PlayMusic(const std::string& music, const std::string& sting) {
    if (music.empty()) {
        if (!sting.empty())
            StartSting(sting);
        return;
    }
    if (currentSet)
        PlaySet(std::string(), true);
    if (!sting.empty()) {
        StartSting(sting);
        StartMusic(music, false);
        return;
    }
    if (TrackIndex(music) == CurrentTrack())
        return;
    StartMusic(music, true);
}

void HOMSoundMap::StartSting(const std::string& name) {
    audio::AudioManager::Instance().PlaySting(name);
}

void HOMSoundMap::StartMusic(const std::string& name, bool startNow) {
    audio::AudioManager::Instance().PlayMusic(name, startNow);
}

int HOMSoundMap::CurrentTrack() {
    return audio::AudioManager::Instance().GetCurrentTrack();
}

} // namespace hom
