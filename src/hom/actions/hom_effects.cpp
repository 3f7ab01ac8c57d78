/*
 * Keeps the list of running effects and sees them through from creation to removal. CreateEffect
 * finds the record by name, lets the factory build its kind, fills in the placement and starts it;
 * Update then ticks the list and deletes what has finished. The list is sorted by layer, and
 * splitIndex marks where the layers from 0 up begin, so that the two render calls can draw below
 * and above the UI. A change to the list or to a layer must be followed by Sort.
 */
#include "hom/actions/hom_effects.h"

#include <algorithm>

#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_effect_kinds.h"
#include "hom/data/hom_scene_data.h"

namespace hom {

namespace {
std::unique_ptr<HOMEffectManager>& Slot() {
    static std::unique_ptr<HOMEffectManager> manager;
    return manager;
}
} // namespace

HOMEffectManager& HOMEffectManager::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMEffectManager>();
    return *Slot();
}

void HOMEffectManager::ResetForTests() {
    Slot().reset();
}

// --- effects by name ---

void HOMEffect::Start() {
    HOMAudioManager& audio = HOMAudioManager::Instance();
    audio.PlayEffectEvent(record, kSoundOnActivate);
    if (PlaysActiveLoop())
        audio.PlayEffectEvent(record, kSoundActiveLoop);
}

void HOMEffect::Stop() {
    HOMAudioManager::Instance().PlayEffectEvent(record, kSoundOnDeactivate);
}

// False tells the kind to skip its own work for this frame. A remaining time of exactly 0 still
// counts as running.
bool HOMEffect::TickTimer(float dt) {
    if (finished)
        return false;
    if (!IsUntimed()) {
        timer.Advance(dt);
        if (timer.remaining < 0.0f) {
            Stop();
            finished = true;
            return false;
        }
    }
    return true;
}

void HOMEffect::Tick(float dt) {
    TickTimer(dt);
}

HOMEffectFactory& HOMEffectManager::Factory() {
    static HOMEffectFactory factory;
    return factory;
}

// The factory outlives the manager, so a manager made after ResetForTests registers the same names
// again and the first creators stay.
HOMEffectManager::HOMEffectManager() {
    RegisterEffectKinds(Factory());
}

HOMEffectManager::~HOMEffectManager() = default;

HOMEffect* HOMEffectManager::CreateEffect(const std::string& spec, const math::Vec2& pos,
                                          const math::Vec2& size, bool start, int layer, void* owner) {
    std::string name, arguments;
    util::SplitEnclosed(spec, name, arguments, '[', ']');
    const EffectInfo* record = EffectData::Instance().Find(name);
    if (!record)
        return nullptr;
    std::unique_ptr<HOMEffect> effect = Factory().Create(record->Type, record);
    if (!effect)
        return nullptr;
    // Filled in before Start, because kinds read the rectangle, the arguments and the owner there.
    effect->arguments = arguments;
    effect->owner = owner;
    effect->pos = pos;
    effect->size = size;
    effect->recordOffset = {record->OffsetX * screen::values.inverseWidth,
                            record->OffsetY * screen::values.inverseHeight};
    if (!start)
        return effect.release();
    effect->layer = layer;
    effect->Start();
    // The list owns the effect from here on; the returned pointer dangles once Update or
    // RemoveEffect deletes it.
    HOMEffect* started = effect.get();
    effects.push_back(std::move(effect));
    Sort();
    return started;
}

void HOMEffectManager::RemoveEffect(HOMEffect* effect, bool stopAndDelete) {
    auto it =
        std::find_if(effects.begin(), effects.end(), [&](const auto& held) { return held.get() == effect; });
    if (it == effects.end())
        return;
    // Without stopAndDelete, ownership passes to the caller and the erase below drops just an
    // empty slot.
    if (stopAndDelete)
        (*it)->Stop();
    else
        (void)it->release();
    effects.erase(it);
    Sort();
}

void HOMEffectManager::Update(float dt) {
    ++updates;
    bool removed = false;
    // Runs backwards, so that erasing entry 2 of 4 shifts just entry 3, whose turn is over.
    for (size_t i = effects.size(); i-- > 0;) {
        if (i >= effects.size())
            continue;
        HOMEffect* effect = effects[i].get();
        effect->Tick(dt);
        if (!effect->finished)
            continue;
        effect->Stop();
        effects.erase(effects.begin() + std::ptrdiff_t(i));
        removed = true;
    }
    if (removed)
        Sort();
}

void HOMEffectManager::RenderUnderUI(const math::Vec2& offset, float zoom) {
    const size_t end = splitIndex < 0 ? effects.size() : size_t(splitIndex);
    for (size_t i = 0; i < end && i < effects.size(); ++i)
        effects[i]->Render(offset, zoom);
}

void HOMEffectManager::RenderOverUI(const math::Vec2& offset, float zoom) {
    if (splitIndex < 0)
        return;
    for (size_t i = size_t(splitIndex); i < effects.size(); ++i)
        effects[i]->Render(offset, zoom);
}

void HOMEffectManager::Sort() {
    // Stable: effects of one layer keep their creation order.
    std::stable_sort(effects.begin(), effects.end(),
                     [](const auto& a, const auto& b) { return a->layer < b->layer; });
    // Layers 0, -1, 2, -1 are now -1, -1, 0, 2 and give a splitIndex of 2. With negative layers
    // alone it stays -1, and RenderOverUI draws nothing.
    splitIndex = -1;
    for (size_t i = 0; i < effects.size(); ++i) {
        if (effects[i]->layer >= 0) {
            splitIndex = int(i);
            break;
        }
    }
}

} // namespace hom
