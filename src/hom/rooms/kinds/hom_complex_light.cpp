/*
 * Runs a set of lights in a room as an action. Execute checks its inputs and calls Load, which
 * reads the set from Lua, adds a lighting effect to the room and pairs each light with an item.
 * After that, Tick adds lights as they fall due until the done keywords are set, then fades the
 * scene and marks the action finished. The room owns the lighting scene, so Tick confirms that it
 * still exists before using it.
 */
#include "hom/rooms/kinds/hom_complex_light.h"

#include <algorithm>
#include <cmath>

#include "foundation/color.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_cache.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

HOMComplexLightAction::HOMComplexLightAction(HOMRoom* actionRoom, const ActionInfo* actionRow,
                                             HOMItem* actionItem)
    : HOMAction(actionRoom, actionRow, actionItem) {
    // The entries hold plain item pointers, so the action listens for destroyed items for its
    // whole life; the destructor removes the callback under the same key.
    HOMItemRegistry::Instance().OnItemDestroyed.Add(num::CallbackList<HOMItem*>::KeyOf(this), &ItemRemoved,
                                                    reinterpret_cast<intptr_t>(this));
}

HOMComplexLightAction::~HOMComplexLightAction() {
    HOMItemRegistry::Instance().OnItemDestroyed.Remove(num::CallbackList<HOMItem*>::KeyOf(this));
}

void HOMComplexLightAction::ItemRemoved(HOMItem* removed, int64_t, intptr_t value) {
    reinterpret_cast<HOMComplexLightAction*>(value)->OnItemRemoved(removed);
}

void HOMComplexLightAction::OnItemRemoved(HOMItem* removed) {
    for (auto it = lights.begin(); it != lights.end(); ++it) {
        if ((*it)->item != removed)
            continue;
        // The light is taken out of the scene while the entry still holds the pointer to it.
        if (lighting && (*it)->light)
            lighting->RemoveLight((*it)->light);
        lights.erase(it);
        return;
    }
}

void HOMComplexLightAction::Execute() {
    if (!room) {
        ELOG(MSG_WARNING) << "Warning!!! Complex light requires a valid room!!!";
        finished = true;
        return;
    }
    if (Var(1).empty()) {
        ELOG(MSG_WARNING) << "Warning!!! Complex light needs VAR1 to be set!!!";
        finished = true;
        return;
    }
    // Load also returns false when the done keywords are already set, so a set that has ended
    // before finishes here without adding an effect.
    if (!Load(Var(1)))
        finished = true;
}

bool HOMComplexLightAction::Load(const std::string& name) {
    if (!room) {
        ELOG(MSG_FATAL) << "--- PROGRAMMER ASSERT!!! ---";
        return false;
    }
    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState(kFile);
    if (!state)
        return false;
    {
        // The handles must be gone before the state is released.
        script::LuaObject set;
        script::GetGlobal(set, state, name);
        if (!set.IsTable()) {
            ELOG(MSG_ERROR) << "Unable to find entry " << name << " in complex light data!!!";
        } else {
            std::string lightImage;
            script::GetString(lightImage, set, "LightImg", "");
            script::GetString(doneKeyword, set, "KeywordDone", "");
            float fadeTime = script::GetFloat(set, "FadeOutTime", kDefaultFadeOutTime);
            // A NaN, infinite or negative time would upset the fade arithmetic below. Zero is
            // accepted and gives a fade that jumps straight to its end.
            if (!std::isfinite(fadeTime) || fadeTime < 0.0f) {
                ELOG(MSG_WARNING) << "Complex light " << name << " has a bad FadeOutTime; using 0.5";
                fadeTime = kDefaultFadeOutTime;
            }
            fadeTimer.duration = fadeTimer.remaining = fadeTime;
            // The keywords are tested before the room effect is added, so a set that is already
            // over leaves nothing behind in the room.
            if (DoneKeywordsSet()) {
                ELOG(MSG_COMMENT) << "Complex light " << name << " already ended; not loading again";
            } else {
                HOMItemEffect* effect = room->AddRoomEffect("lighting[" + lightImage + "]");
                if (!effect || !effect->GetEffectObject()) {
                    ELOG(MSG_ERROR) << "Failed to create lightscene lighting[" << lightImage << "] !!!";
                } else {
                    // The cast is unchecked: the effect made for a "lighting[...]" name must hold
                    // a LightingScene.
                    lighting = static_cast<vfx::LightingScene*>(effect->GetEffectObject());
                    script::LuaObject list;
                    script::GetField(list, set, "Lights");
                    const int count = list.IsTable() ? list.GetCount() : 0;
                    // Lua lists count from 1, so the last index is count itself. Elements that are
                    // not tables are passed over.
                    for (int i = 1; i <= count; ++i) {
                        const script::LuaObject each = list.GetByIndex(i);
                        if (!each.IsTable())
                            continue;
                        auto entry = std::make_unique<LightEntry>();
                        std::string itemName;
                        script::GetString(itemName, each, "Item", "");
                        script::GetString(entry->keyword, each, "Keyword", "");
                        script::GetString(entry->image, each, "Image", "");
                        // The item is looked up once, at load time. An entry whose item is not in
                        // the room by then is dropped with a warning, and the other lights still
                        // load.
                        entry->item = room->items.FindByName(itemName);
                        if (!entry->item) {
                            ELOG(MSG_WARNING)
                                << "Warning!!! Could not find item " << itemName << " for complex light!!!";
                            continue;
                        }
                        lights.push_back(std::move(entry));
                    }
                }
            }
        }
    }
    cache.ReleaseState(state);
    // Success means that a lighting scene exists; a set with an empty or absent Lights list still
    // counts as loaded.
    return lighting != nullptr;
}

bool HOMComplexLightAction::DoneKeywordsSet() const {
    HOMGameRMS* store = HOMGameRMS::Instance();
    // An empty keyword never counts as set, so a set without KeywordDone does not start its fade
    // by itself.
    return store && !doneKeyword.empty() && store->TestKeywords(doneKeyword);
}

void HOMComplexLightAction::Finish() {
    // The effect is stopped through the pointer first and the pointer cleared after, so a later
    // Tick cannot reach the stopped scene.
    if (room && lighting)
        room->StopRoomEffectOf(lighting, true);
    lighting = nullptr;
}

void HOMComplexLightAction::Tick(float dt) {
    if (!fired) {
        // Only the start delay runs; the light set has no running time of its own.
        HOMAction::Tick(dt);
        return;
    }
    if (finished)
        return;
    // A lighting effect removed by someone else takes the light set with it.
    if (!room || !lighting || !room->FindRoomEffect("", lighting)) {
        lighting = nullptr;
        finished = true;
        return;
    }
    if (fading) {
        // The test comes before the subtraction, so the fully faded state is applied for one tick
        // before the action finishes. With a duration of 0.5 and steps of 0.2, p goes 0.4, 0.8,
        // then 1 by clamping, and the fourth tick finishes.
        if (fadeTimer.remaining < 0.0f) {
            finished = true;
            return;
        }
        fadeTimer.remaining -= dt;
        const float p = fadeTimer.duration > 0.0f
                            ? std::clamp(1.0f - fadeTimer.remaining / fadeTimer.duration, 0.0f, 1.0f)
                            : 1.0f;
        // Ambient rises from black to white while the lights' intensity falls from 1 to 0, so the
        // room passes to plain full light without a jump at the end.
        lighting->ambient = math::PackColor(p, p, p, 1.0f);
        lighting->SetIntensity(1.0f - p);
        return;
    }
    if (DoneKeywordsSet()) {
        // The timer is refilled here because the fade may begin long after loading; the fade
        // itself starts on the next tick.
        fadeTimer.remaining = fadeTimer.duration;
        fading = true;
        return;
    }
    ShowDueLights();
}

void HOMComplexLightAction::ShowDueLights() {
    HOMGameRMS* store = HOMGameRMS::Instance();
    for (const auto& entry : lights) {
        // A light that was added is not looked at again, so hiding the item or clearing the
        // keywords later does not remove it.
        if (entry->light || !entry->item)
            continue;
        // Keywords, when given, replace the visibility test: a light with keywords can show on a
        // hidden item.
        const bool due =
            entry->keyword.empty() ? entry->item->IsVisible() : store && store->TestKeywords(entry->keyword);
        // The light sits at the centre of the item as it is now: position (100, 40) and size (60,
        // 20) give (130, 50). It is not moved along with the item afterwards.
        if (due)
            entry->light = lighting->AddLight(entry->image, entry->item->position + entry->item->size * 0.5f,
                                              0xFFFFFFFFu, true);
    }
}

} // namespace hom
