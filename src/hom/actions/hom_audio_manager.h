#pragma once
// The sound-event manager: turns the events of items, rooms, mini-games and effects into sounds from
// "infos/sounds.lua", keeps the loops that objects hold and the room's ambient loop with its fades, and
// hands set and music changes to the sound map. Every call it makes of the music manager is also noted,
// so that tests and the developer's dump can read what was asked.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/counter.h"
#include "foundation/named_set.h"

struct ItemInfo;
struct EffectInfo;
struct SoundInfo;

namespace hom {

class HOMRoom;
class HOMItem;
class HOMMinigameBase;
class HOMSoundMap;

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
    // One call, as the tests read it back: what was asked, of which object, with which event, name and
    // value.
    struct Call {
        std::string_view what; // always a literal
        const void* object = nullptr;
        int event = -1;
        std::string name;
        float value = 0.0f;
    };
    // What PlayEvent did.
    enum Result : int { kNothing = 0, kNoRecord = 1, kNoSound = 2, kPlayed = 3 };

    struct LoopEntry {
        std::string name;
        std::vector<const void*> objects; // each at most once
    };
    enum AmbientState : int { kFadingIn = 0, kFadingOut = 1, kSteady = 2 };
    struct AmbientLoop {
        std::string name;
        uint32_t hash = 0;
        math::Counter counter;
        int state = kFadingIn;
    };

    static HOMAudioManager& Instance();
    // Tests only: the next Instance() makes a fresh manager.
    static void ResetForTests();

    HOMAudioManager() = default;
    virtual ~HOMAudioManager();
    HOMAudioManager(const HOMAudioManager&) = delete;
    HOMAudioManager& operator=(const HOMAudioManager&) = delete;

    // The hooks object makes the sound map; the music manager takes it.
    virtual bool LoadSoundMap(const std::string& path, bool genericSounds);

    int PlayEvent(const std::string& name, int context, int event, const void* object);
    int PlayNamedEvent(const std::string& name, int event);
    int PlayGenericEvent(int context, int event);
    virtual int PlayItemEvent(HOMItem* item, int event);
    virtual int PlayItemDataEvent(const ItemInfo* record, int event);
    virtual int PlayRoomEvent(HOMRoom* room, int event);
    virtual int PlayMinigameEvent(HOMMinigameBase* game, int event);
    virtual int PlayEffectEvent(const EffectInfo* record, int event);

    void StartActiveLoop(const std::string& name, const void* object);
    void StopActiveLoop(const std::string& name, const void* object);
    void ReleaseObject(const void* object, bool stopLoops);
    // The loops held by the room and its items, stopped with all their references.
    void ReleaseRoom(HOMRoom* room);

    // In any state, fading out included.
    bool IsAmbientLoop(const std::string& name) const;
    void StartAmbientLoop(const std::string& name, float fadeIn);
    // An empty name fades every ambient loop out.
    void FadeOutAmbient(const std::string& name, float duration);
    // The newest ambient loop that is not fading out; empty when none.
    std::string GetAmbientLoop() const;

    virtual void Update(float dt);
    virtual void StopAll(bool fadeAmbient);
    virtual void PlaySoundSet(const std::string& name, bool force);
    virtual void PlayMusic(const std::string& music, const std::string& sting);
    void PlaySoundAtVolume(const std::string& name, float volume);

    HOMSoundMap* GetSoundMap() const;
    // Tests: the map in use without the music manager's initialisation.
    void SetSoundMap(HOMSoundMap* map, bool genericSounds) {
        soundMap = map;
        genericSoundsOn = genericSounds;
    }
    bool GenericSoundsOn() const { return genericSoundsOn; }
    const LoopEntry* FindLoop(const std::string& name) const { return activeLoops.Find(name); }
    int LoopEntryCount() const { return int(loopOrder.size()); }
    const std::vector<std::unique_ptr<AmbientLoop>>& GetAmbientLoops() const { return ambientLoops; }
    const void* GetLastHovered() const { return lastHovered; }

    // Oldest first.
    std::vector<Call> GetCalls() const;
    void ClearCalls() {
        calls.clear();
        oldestCall = 0;
    }

protected:
    // A view: the events without a name (most) make no string.
    void Record(std::string_view what, const void* object, int event, std::string_view name = {},
                float value = 0.0f);
    void PlayTyped(const std::string& name, int type, const void* object);
    // PlayEvent; an item's record is the one its name last found while the sounds table is unchanged.
    int PlayEventOf(const std::string& name, int context, int event, const void* object, const HOMItem* item);
    static const SoundInfo* ItemSound(const HOMItem& item);
    // What an event does with the record found for it; kNoRecord without one.
    int PlayRecord(const SoundInfo* record, int event, const void* object);
    void UpdateAmbientFades(float dt);
    void RemoveLoopEntry(const std::string& name);

    // The music manager's side, noted in the calls.
    void SoundPlay(const std::string& name, float volume);
    void MusicStartLoop(const std::string& name);
    void MusicStopLoop(const std::string& name, bool all);
    void MusicSetLoopVolume(const std::string& name, float volume);
    void MusicPlaySting(const std::string& name);
    void MusicPlayMusic(const std::string& name, bool startNow);

    // A call as kept: half a cache line, its name (most calls have none) apart. The events of a click
    // write here, so it stays small.
    struct CallSlot {
        const void* object = nullptr;
        const char* what = "";
        int event = -1;
        float value = 0.0f;
        uint32_t whatSize = 0;
        bool named = false;
    };
    static_assert(sizeof(CallSlot) <= 32);
    // A ring once full: a long session keeps the latest calls, and a call moves none along.
    std::vector<CallSlot> calls;
    // The names of the named calls, by the slot's place; read only where the slot says it has one.
    std::vector<std::string> callNames;
    size_t oldestCall = 0;
    HOMSoundMap* soundMap = nullptr;
    const void* lastHovered = nullptr;
    bool genericSoundsOn = false;
    num::NamedSet<LoopEntry> activeLoops{true, true};
    std::vector<std::string> loopOrder; // names of the entries in order of creation
    std::vector<std::unique_ptr<AmbientLoop>> ambientLoops;
    // The generic records of the item, room and mini-game events, as found under a sounds table's stamp.
    struct GenericLookup {
        const SoundInfo* record = nullptr;
        uint32_t stamp = 0;
    };
    static constexpr size_t kGenericContexts = 3; // item, room, mini-game
    std::array<std::array<GenericLookup, kSoundOnEnter + 1>, kGenericContexts> genericLookups{};
};

} // namespace hom
