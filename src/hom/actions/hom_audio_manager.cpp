#include "hom/actions/hom_audio_manager.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "hom/actions/hom_audio.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_scene_data.h"
#include "hom/data/hom_sound_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {
// The record of calls is for tests and the developer's dump; a long session keeps only the latest.
constexpr size_t kMaxCalls = 256;
constexpr float kLeaveFade = 2.0f;
static_assert(kSoundOnEnter + 1 == kSoundEventCount && kContextMinigame + 1 == 3);

std::unique_ptr<HOMAudioManager>& Slot() {
    static std::unique_ptr<HOMAudioManager> manager;
    return manager;
}

// The generic sound of a context and event; empty when the pair has none.
const char* GenericName(int context, int event) {
    switch (context) {
    case kContextItem:
        switch (event) {
        case kSoundOnPickup:
            return "GENERIC_ITEM_PICKUP";
        case kSoundOnUse:
            return "GENERIC_ITEM_USE";
        case kSoundOnInventory:
            return "GENERIC_ITEM_INVENTORY";
        case kSoundOnDrop:
            return "GENERIC_ITEM_DROP";
        case kSoundOnHint:
            return "GENERIC_ITEM_HINT";
        case kSoundOnCorrect:
            return "GENERIC_ITEM_CORRECT";
        case kSoundOnWrong:
            return "GENERIC_ITEM_WRONG";
        default:
            return "";
        }
    case kContextRoom:
        switch (event) {
        case kSoundOnActivate:
            return "GENERIC_ROOM_ACTIVATE";
        case kSoundOnDeactivate:
            return "GENERIC_ROOM_DEACTIVATE";
        case kSoundOnEnter:
            return "GENERIC_ROOM_ENTER";
        default:
            return "";
        }
    case kContextMinigame:
        switch (event) {
        case kSoundOnActivate:
            return "GENERIC_MINIGAME_ACTIVATE";
        case kSoundOnDeactivate:
            return "GENERIC_MINIGAME_DEACTIVATE";
        case kSoundOnCorrect:
            return "GENERIC_MINIGAME_COMPLETE";
        default:
            return "";
        }
    default:
        return "";
    }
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

// Frees its records; the sounds themselves are the music manager's.
HOMAudioManager::~HOMAudioManager() = default;

void HOMAudioManager::Record(std::string_view what, const void* object, int event, std::string_view name,
                             float value) {
    size_t at = oldestCall;
    if (calls.size() < kMaxCalls) {
        if (calls.capacity() < kMaxCalls)
            calls.reserve(kMaxCalls);
        at = calls.size();
        calls.emplace_back();
    } else {
        oldestCall = (oldestCall + 1) % kMaxCalls;
    }
    CallSlot& call = calls[at];
    call.object = object;
    call.what = what.data();
    call.whatSize = uint32_t(what.size());
    call.event = event;
    call.value = value;
    call.named = !name.empty();
    if (call.named) {
        if (callNames.size() <= at)
            callNames.resize(at + 1);
        callNames[at].assign(name);
    }
}

std::vector<HOMAudioManager::Call> HOMAudioManager::GetCalls() const {
    std::vector<Call> ordered;
    ordered.reserve(calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        const size_t at = (oldestCall + i) % calls.size();
        const CallSlot& slot = calls[at];
        Call& call = ordered.emplace_back();
        call.what = std::string_view(slot.what, slot.whatSize);
        call.object = slot.object;
        call.event = slot.event;
        if (slot.named)
            call.name = callNames[at];
        call.value = slot.value;
    }
    return ordered;
}

bool HOMAudioManager::LoadSoundMap(const std::string& path, bool genericSounds) {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    audio::MusicSource* bank = hooks ? hooks->CreateSoundBank(path) : nullptr;
    if (!bank)
        return false;
    audio::AudioManager::Instance().Init(bank, true);
    soundMap = dynamic_cast<HOMSoundMap*>(bank);
    genericSoundsOn = genericSounds;
    return true;
}

HOMSoundMap* HOMAudioManager::GetSoundMap() const {
    // The music manager owns the map; once it has dropped it the map is gone here too.
    if (soundMap && audio::AudioManager::Instance().GetSource() != soundMap)
        return nullptr;
    return soundMap;
}

void HOMAudioManager::SoundPlay(const std::string& name, float volume) {
    if (std::fabs(volume - 1.0f) < 0.000005f) {
        Record("PlaySound", nullptr, -1, name, 1.0f);
        audio::AudioManager::Instance().PlaySound(name, false);
    } else {
        Record("PlaySoundAtVolume", nullptr, -1, name, volume);
        audio::AudioManager::Instance().PlaySoundAtVolume(name, volume, false);
    }
}

void HOMAudioManager::MusicStartLoop(const std::string& name) {
    Record("StartLoop", nullptr, -1, name);
    audio::AudioManager::Instance().StartLoop(name);
}

void HOMAudioManager::MusicStopLoop(const std::string& name, bool all) {
    Record("StopLoop", nullptr, all ? 1 : 0, name);
    audio::AudioManager::Instance().StopLoop(name, all);
}

void HOMAudioManager::MusicSetLoopVolume(const std::string& name, float volume) {
    Record("SetLoopVolume", nullptr, -1, name, volume);
    audio::AudioManager::Instance().SetLoopVolume(name, volume);
}

void HOMAudioManager::MusicPlaySting(const std::string& name) {
    Record("PlaySting", nullptr, -1, name);
    audio::AudioManager::Instance().PlaySting(name);
}

void HOMAudioManager::MusicPlayMusic(const std::string& name, bool startNow) {
    Record("PlayMusic", nullptr, startNow ? 1 : 0, name);
    audio::AudioManager::Instance().PlayMusic(name, startNow);
}

int HOMAudioManager::PlayEvent(const std::string& name, int context, int event, const void* object) {
    return PlayEventOf(name, context, event, object, nullptr);
}

int HOMAudioManager::PlayEventOf(const std::string& name, int context, int event, const void* object,
                                 const HOMItem* item) {
    if (name.empty())
        return kNothing;
    if (event == kSoundOnHover && object) {
        if (object == lastHovered)
            return kNothing;
        lastHovered = object; // a hover without a sound counts too
    }
    if (event < 0 || event >= kSoundEventCount || context < 0 || context > kContextEvent)
        return kNoRecord;
    return PlayRecord(item ? ItemSound(*item) : SoundData::Instance().FindSound(name, context), event,
                      object);
}

int HOMAudioManager::PlayRecord(const SoundInfo* record, int event, const void* object) {
    if (!record)
        return kNoRecord;
    const std::string& sound = record->Sounds[size_t(event)];
    const int type = record->SoundTypes[size_t(event)];
    if (event == kSoundOnDrop || event == kSoundOnHide || event == kSoundOnDeactivate) {
        const std::string& loop = record->Sounds[kSoundActiveLoop];
        if (object && !loop.empty())
            StopActiveLoop(loop, object);
        if (sound.empty()) {
            if (object)
                ReleaseObject(object, false);
            return kNoSound;
        }
        PlayTyped(sound, type, object);
        return kPlayed;
    }
    if (sound.empty())
        return kNoSound;
    if (event == kSoundActiveLoop) {
        if (!object)
            return kNothing;
        StartActiveLoop(sound, object);
        return kPlayed;
    }
    PlayTyped(sound, type, object);
    return kPlayed;
}

void HOMAudioManager::PlayTyped(const std::string& name, int type, const void* object) {
    if (name.empty())
        return;
    switch (type) {
    case kSoundLoop:
        if (object)
            StartActiveLoop(name, object);
        break;
    case kSoundSting:
        MusicPlaySting(name);
        break;
    case kSoundMusic:
        MusicPlayMusic(name, true);
        break;
    case kSoundSet:
        if (HOMSoundMap* map = GetSoundMap())
            map->PlaySet(name, false);
        break;
    default:
        SoundPlay(name, 1.0f);
        break;
    }
}

int HOMAudioManager::PlayNamedEvent(const std::string& name, int event) {
    if (name.empty())
        return kNothing;
    return PlayEvent(name, kContextEvent, event, nullptr);
}

int HOMAudioManager::PlayGenericEvent(int context, int event) {
    if (!genericSoundsOn)
        return kNothing;
    if (context == kContextEffect || context < kContextItem || context > kContextMinigame)
        return kNothing;
    const char* generic = GenericName(context, event);
    if (*generic == '\0')
        return kNoRecord;
    // Each generic record is looked up again only once the sounds table has changed.
    const SoundData& table = SoundData::Instance();
    GenericLookup& seen = genericLookups[size_t(context)][size_t(event)];
    if (seen.stamp != table.GetStamp()) {
        seen.record = table.FindSound(generic, kContextEvent);
        seen.stamp = table.GetStamp();
    }
    // A generic record's OnActivate names its sound, whatever event led here.
    return PlayRecord(seen.record, kSoundOnActivate, nullptr);
}

const SoundInfo* HOMAudioManager::ItemSound(const HOMItem& item) {
    // An item's events look its name up again only once the table or the name has changed.
    const SoundData& table = SoundData::Instance();
    HOMItem::SoundLookup& seen = item.soundLookup;
    if (seen.stamp != table.GetStamp() || seen.name != item.name) {
        seen.record = table.FindSound(item.name, kContextItem);
        seen.stamp = table.GetStamp();
        seen.name = item.name;
    }
    return seen.record;
}

int HOMAudioManager::PlayItemEvent(HOMItem* item, int event) {
    Record("item", item, event);
    if (!item)
        return kNothing;
    const int result = PlayEventOf(item->name, kContextItem, event, item, item);
    if (result != kNoRecord)
        return result;
    if (item->data && item->data->DisableGenericSound)
        return kNoRecord;
    return PlayGenericEvent(kContextItem, event);
}

int HOMAudioManager::PlayItemDataEvent(const ItemInfo* record, int event) {
    Record("itemdata", record, event);
    if (!record)
        return kNothing;
    const int result = PlayEvent(record->Name, kContextItem, event, record);
    if (result != kNoRecord)
        return result;
    if (record->DisableGenericSound)
        return kNoRecord;
    return PlayGenericEvent(kContextItem, event);
}

int HOMAudioManager::PlayRoomEvent(HOMRoom* room, int event) {
    Record("room", room, event);
    if (!room || !room->info)
        return kNothing;
    const int result = PlayEvent(room->info->Name, kContextRoom, event, room);
    if (result != kNoRecord)
        return result;
    if (room->info->DisableGenericSound)
        return kNoRecord;
    return PlayGenericEvent(kContextRoom, event);
}

int HOMAudioManager::PlayMinigameEvent(HOMMinigameBase* game, int event) {
    Record("minigame", game, event);
    if (!game || !game->record)
        return kNothing;
    const int result = PlayEvent(game->record->Name, kContextMinigame, event, game);
    return result != kNoRecord ? result : PlayGenericEvent(kContextMinigame, event);
}

int HOMAudioManager::PlayEffectEvent(const EffectInfo* record, int event) {
    Record("effect", record, event);
    if (!record)
        return kNothing;
    const int result = PlayEvent(record->Name, kContextEffect, event, record);
    return result != kNoRecord ? result : PlayGenericEvent(kContextEffect, event);
}

void HOMAudioManager::StartActiveLoop(const std::string& name, const void* object) {
    if (!object)
        return;
    if (IsAmbientLoop(name)) {
        ELOG(MSG_WARNING) << "Sound " << name
                          << " is being used as ambient loop; ignoring this EVENT_ACTIVELOOP event!!!";
        return;
    }
    if (LoopEntry* entry = activeLoops.Find(name)) {
        if (std::find(entry->objects.begin(), entry->objects.end(), object) != entry->objects.end())
            return;
        entry->objects.push_back(object);
    } else {
        auto created = std::make_unique<LoopEntry>();
        created->name = name;
        created->objects.push_back(object);
        if (activeLoops.Add(name, created))
            loopOrder.push_back(name);
    }
    MusicStartLoop(name);
}

void HOMAudioManager::StopActiveLoop(const std::string& name, const void* object) {
    if (!object)
        return;
    LoopEntry* entry = activeLoops.Find(name);
    if (!entry)
        return;
    auto it = std::find(entry->objects.begin(), entry->objects.end(), object);
    if (it == entry->objects.end())
        return;
    MusicStopLoop(name, false);
    entry->objects.erase(it); // the entry stays, even when empty
}

void HOMAudioManager::RemoveLoopEntry(const std::string& name) {
    const uint32_t key = activeLoops.Hash(name);
    std::erase_if(loopOrder, [&](const std::string& other) { return activeLoops.Hash(other) == key; });
    activeLoops.Remove(name);
}

void HOMAudioManager::ReleaseObject(const void* object, bool stopLoops) {
    if (!object)
        return;
    std::vector<std::string> emptied;
    for (const std::string& name : loopOrder) {
        LoopEntry* entry = activeLoops.Find(name);
        if (!entry)
            continue;
        std::erase(entry->objects, object);
        if (entry->objects.empty())
            emptied.push_back(entry->name);
    }
    for (const std::string& name : emptied) {
        if (stopLoops)
            MusicStopLoop(name, true);
        RemoveLoopEntry(name);
    }
}

void HOMAudioManager::ReleaseRoom(HOMRoom* room) {
    if (!room || loopOrder.empty())
        return;
    ReleaseObject(room, true);
    for (HOMItem* item : room->items) {
        if (loopOrder.empty())
            break;
        ReleaseObject(item, true);
    }
}

bool HOMAudioManager::IsAmbientLoop(const std::string& name) const {
    if (name.empty())
        return false;
    const uint32_t hash = util::HashName(name, true);
    for (const auto& loop : ambientLoops)
        if (loop->hash == hash)
            return true;
    return false;
}

void HOMAudioManager::StartAmbientLoop(const std::string& name, float fadeIn) {
    if (name.empty() || IsAmbientLoop(name))
        return;
    auto loop = std::make_unique<AmbientLoop>();
    loop->name = name;
    loop->hash = util::HashName(name, true);
    loop->counter = math::Counter(fadeIn, fadeIn);
    loop->state = kFadingIn;
    ambientLoops.push_back(std::move(loop));
    MusicStartLoop(name);
    MusicSetLoopVolume(name, 0.01f);
}

void HOMAudioManager::FadeOutAmbient(const std::string& name, float duration) {
    const uint32_t hash = util::HashName(name, true);
    for (const auto& loop : ambientLoops) {
        if (!name.empty() && loop->hash != hash)
            continue;
        math::Counter& counter = loop->counter;
        if (loop->state == kSteady) {
            loop->state = kFadingOut;
            counter = math::Counter(duration, duration);
        } else {
            if (loop->state == kFadingIn) {
                // The fade turns round from the volume reached.
                counter.remaining = counter.duration - counter.remaining;
                loop->state = kFadingOut;
            }
            if (counter.duration > duration) {
                counter.duration = duration;
                counter.remaining = std::min(counter.remaining, duration);
            }
        }
        if (!name.empty())
            break;
    }
}

std::string HOMAudioManager::GetAmbientLoop() const {
    for (size_t i = ambientLoops.size(); i-- > 0;)
        if (ambientLoops[i]->state != kFadingOut)
            return ambientLoops[i]->name;
    return std::string();
}

void HOMAudioManager::UpdateAmbientFades(float dt) {
    for (size_t i = ambientLoops.size(); i-- > 0;) {
        AmbientLoop& loop = *ambientLoops[i];
        if (loop.state == kSteady)
            continue;
        loop.counter.remaining -= dt;
        if (loop.counter.remaining < 0.0f) {
            if (loop.state == kFadingIn) {
                loop.state = kSteady;
                MusicSetLoopVolume(loop.name, 1.0f);
            } else {
                MusicStopLoop(loop.name, false);
                ambientLoops.erase(ambientLoops.begin() + long(i));
            }
            continue;
        }
        const float progress =
            loop.counter.duration > 0.0f
                ? std::clamp(1.0f - loop.counter.remaining / loop.counter.duration, 0.0f, 1.0f)
                : 1.0f;
        MusicSetLoopVolume(loop.name, loop.state == kFadingIn ? progress : 1.0f - progress);
    }
}

void HOMAudioManager::Update(float dt) {
    UpdateAmbientFades(dt);
}

void HOMAudioManager::StopAll(bool fadeAmbient) {
    Record("stopall", nullptr, fadeAmbient ? 1 : 0);
    lastHovered = nullptr;
    for (const std::string& name : loopOrder)
        MusicStopLoop(name, true);
    loopOrder.clear();
    activeLoops.Clear();
    if (fadeAmbient)
        FadeOutAmbient(std::string(), kLeaveFade);
}

void HOMAudioManager::PlaySoundSet(const std::string& name, bool force) {
    Record("soundset", nullptr, force ? 1 : 0, name);
    if (HOMSoundMap* map = GetSoundMap())
        map->PlaySet(name, force);
}

void HOMAudioManager::PlayMusic(const std::string& music, const std::string& sting) {
    Record("music", nullptr, -1, music + "|" + sting);
    if (HOMSoundMap* map = GetSoundMap())
        map->PlayMusic(music, sting);
}

void HOMAudioManager::PlaySoundAtVolume(const std::string& name, float volume) {
    SoundPlay(name, volume);
}

} // namespace hom
