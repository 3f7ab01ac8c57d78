#include "hom/actions/hom_audio_manager.h"

#include <memory>

#include "audio/audio_manager.h"

namespace hom {

namespace {
// The record of calls is for tests and the developer's dump; a long session keeps only the latest.
constexpr size_t kMaxCalls = 256;

std::unique_ptr<HOMAudioManager>& Slot() {
    static std::unique_ptr<HOMAudioManager> manager;
    return manager;
}
} // namespace

HOMAudioManager& HOMAudioManager::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMAudioManager>();
    return *Slot();
}

void HOMAudioManager::ResetForTests() {
    Slot().reset();
}

void HOMAudioManager::Record(const char* what, const void* object, int event, const std::string& name) {
    if (calls.size() >= kMaxCalls)
        calls.erase(calls.begin(), calls.begin() + long(kMaxCalls / 2));
    calls.push_back(Call{what, object, event, name});
}

void HOMAudioManager::PlayRoomEvent(HOMRoom* room, int event) {
    Record("room", room, event);
}

void HOMAudioManager::PlayItemEvent(HOMItem* item, int event) {
    Record("item", item, event);
}

void HOMAudioManager::PlayItemDataEvent(const void* record, int event) {
    Record("itemdata", record, event);
}

void HOMAudioManager::PlayMinigameEvent(HOMMinigameBase* game, int event) {
    Record("minigame", game, event);
}

void HOMAudioManager::StopAll(bool fade) {
    Record("stopall", nullptr, fade ? 1 : 0);
    ambientLoop.clear();
}

void HOMAudioManager::StopObjectSounds(const void* object) {
    Record("stop", object, -1);
}

void HOMAudioManager::SetAmbientLoop(const std::string& name, float) {
    Record("loop", nullptr, -1, name);
    ambientLoop = name;
}

bool HOMAudioManager::IsLoopPlaying(const std::string& name) const {
    return !name.empty() && name == ambientLoop;
}

void HOMAudioManager::Update(float) {}

bool HOMAudioManager::LoadSoundMap(const std::string&, bool) {
    return false;
}

void HOMAudioManager::PlaySoundSet(const std::string& name, bool looped) {
    Record("soundset", nullptr, looped ? 1 : 0, name);
}

void HOMAudioManager::PlayMusic(const std::string& music, const std::string& secondTrack) {
    Record("music", nullptr, -1, music + "|" + secondTrack);
    if (!music.empty())
        audio::AudioManager::Instance().PlayMusic(music, true);
}

} // namespace hom
