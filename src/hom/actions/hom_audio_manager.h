#pragma once
// The sound-event manager: the sounds of rooms, items and mini-games by event, the ambient loops and the
// sound map. The calls are recorded here; the sounds themselves come with the sound-event tables.
#include <string>
#include <vector>

namespace hom {

class HOMRoom;
class HOMItem;
class HOMMinigameBase;

enum SoundEvent : int {
    kSoundOnPickup = 0,
    kSoundOnUse = 1,
    kSoundOnInventory = 2,
    kSoundOnDrop = 3,
    kSoundOnShow = 4,
    kSoundOnHide = 5,
    kSoundOnHint = 6,
    kSoundOnHover = 7,
    kSoundOnActivate = 8,
    kSoundOnDeactivate = 9,
    kSoundOnEndRound = 10,
    kSoundOnCorrect = 11,
    kSoundOnWrong = 12,
    kSoundActiveLoop = 13,
    kSoundOnEnter = 14,
};

class HOMAudioManager {
public:
    // One call, as the tests read it back: what was asked, of which object, with which event.
    struct Call {
        std::string what;
        const void* object = nullptr;
        int event = -1;
        std::string name;
    };

    static HOMAudioManager& Instance();
    // Tests only: the next Instance() makes a fresh manager.
    static void ResetForTests();

    HOMAudioManager() = default;
    virtual ~HOMAudioManager() = default;
    HOMAudioManager(const HOMAudioManager&) = delete;
    HOMAudioManager& operator=(const HOMAudioManager&) = delete;

    virtual void PlayRoomEvent(HOMRoom* room, int event);
    virtual void PlayItemEvent(HOMItem* item, int event);
    virtual void PlayItemDataEvent(const void* record, int event);
    virtual void PlayMinigameEvent(HOMMinigameBase* game, int event);
    virtual void StopAll(bool fade);
    // Stops the sounds started for that room or item.
    virtual void StopObjectSounds(const void* object);
    // An empty name fades every loop out.
    virtual void SetAmbientLoop(const std::string& name, float fadeSeconds);
    virtual bool IsLoopPlaying(const std::string& name) const;
    virtual void Update(float dt);
    // The hooks object makes the sound bank; the music manager takes it.
    virtual bool LoadSoundMap(const std::string& path, bool flag);
    virtual void PlaySoundSet(const std::string& name, bool looped);
    virtual void PlayMusic(const std::string& music, const std::string& secondTrack);

    const std::vector<Call>& GetCalls() const { return calls; }
    void ClearCalls() { calls.clear(); }
    const std::string& GetAmbientLoop() const { return ambientLoop; }

protected:
    void Record(const char* what, const void* object, int event, const std::string& name = std::string());

    std::vector<Call> calls;
    std::string ambientLoop;
    bool soundMapLoaded = false;
};

} // namespace hom
