#include "hom/rooms/kinds/hom_lightning_item.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/scripthelper.h"
#include "foundation/state_cache.h"
#include "hom/rooms/hom_room.h"
#include "scene/vfx_lightning.h"

namespace hom {

namespace {

// The effect's tag among the scene's effect sets; a lightning item is not one of them.
constexpr uint32_t kLightningTag = 0;

// A value that is not a finite number takes the default: it would spread through every bolt.
float FiniteFloat(const script::LuaObject& table, const char* key, float def) {
    const float value = script::GetFloat(table, key, def);
    return std::isfinite(value) ? value : def;
}

} // namespace

HOMLightningController::HOMLightningController(HOMRoom* controllerRoom) : room(controllerRoom) {}

HOMLightningController::~HOMLightningController() = default;

void HOMLightningController::Load(const std::string& path) {
    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState(path);
    if (!state)
        return;
    {
        // The handles must be gone before the state goes back to the cache.
        script::LuaObject table;
        script::GetGlobal(table, state, "Lightning");
        if (!table.IsTable()) {
            table.Reset();
            cache.ReleaseState(state);
            ELOG(MSG_WARNING) << "Lightning file " << path << " has no table Lightning";
            return;
        }
        std::string image;
        script::GetString(image, table, "Image", "");
        effect = std::make_unique<vfx::Lightning>(kLightningTag);
        if (!image.empty())
            effect->sprite.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        minInterval = FiniteFloat(table, "MinInterval", 1.0f);
        maxInterval = FiniteFloat(table, "MaxInterval", 10.0f);
        minStrikes = script::GetInt(table, "MinTrigger", 1);
        maxStrikes = script::GetInt(table, "MaxTrigger", 1);
        vfx::Lightning& e = *effect;
        e.jitter = FiniteFloat(table, "Jitter", 0.14f);
        e.jitterReduction = FiniteFloat(table, "JitterReduction", 0.3f);
        e.recursions = script::GetInt(table, "Recursions", 5);
        e.branchProbability = script::GetInt(table, "BranchProb", 30);
        e.branchDeviation = FiniteFloat(table, "BranchDeviation", 0.2f);
        e.branchAlpha = FiniteFloat(table, "BranchAlpha", 0.3f);
        e.branchLength = FiniteFloat(table, "BranchLength", 0.55f);
        e.duration = FiniteFloat(table, "Duration", 0.1f);
        e.repeatCount = script::GetInt(table, "RepeatC", 3);
        e.rayWidth = FiniteFloat(table, "RayWidth", 1.0f);
        script::GetColor(e.color, table, "Color", math::Color{1.0f, 1.0f, 1.0f, 1.0f});
        script::GetString(flashLayer, table, "FlashLayer", "");
        script::GetString(triggerEvent, table, "TriggerEvent", "");
        script::GetString(triggerSound, table, "TriggerSound", "");
        flashLookupPending = !flashLayer.empty();
        bolts.clear();
        const script::LuaObject list = table.GetByName("Bolts");
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = list.GetByIndex(i);
            if (!entry.IsTable())
                continue;
            Bolt bolt;
            script::GetVec2(bolt.first, entry, "From", math::Vec2(0.0f, 0.0f));
            script::GetVec2(bolt.second, entry, "To", math::Vec2(0.0f, 0.0f));
            // A bolt of no length cannot strike; kept, it would turn every strike of a burst into a miss.
            const math::Vec2 d = bolt.second - bolt.first;
            if (!(d.x * d.x + d.y * d.y > 0.0f) || !std::isfinite(d.x) || !std::isfinite(d.y)) {
                ELOG(MSG_WARNING) << "Lightning file " << path << ": bolt " << i
                                  << " names no two distinct points and is skipped";
                continue;
            }
            bolts.push_back(bolt);
        }
    }
    if (bolts.empty())
        ELOG(MSG_WARNING) << "Lightning file " << path << " has no bolts: nothing strikes";
    if (minInterval < 0.01f)
        minInterval = 0.01f;
    if (maxInterval < minInterval)
        maxInterval = minInterval + 0.01f;
    if (minStrikes < 1)
        minStrikes = 1;
    if (maxStrikes < minStrikes)
        maxStrikes = minStrikes;
    interval.duration = interval.remaining = util::Random::Instance().Float(minInterval, maxInterval);
    strikesLeft = 0;
    cache.ReleaseState(state);
}

void HOMLightningController::ShowFlash() {
    if (flashItem && flashItem->removed) {
        flashItem->removed = false;
        flashItem->ApplyState();
    }
}

void HOMLightningController::HideFlash() {
    if (flashItem && !flashItem->removed) {
        flashItem->removed = true;
        flashItem->ApplyState();
    }
}

void HOMLightningController::ForgetFlash() {
    HideFlash();
    flashItem = nullptr;
}

void HOMLightningController::OnFlashEnd(const math::Vec2&, const math::Vec2&, int, void* context) {
    static_cast<HOMLightningController*>(context)->HideFlash();
}

void HOMLightningController::Update(float dt) {
    if (!effect)
        return;
    if (flashLookupPending && dt > 0.0f) {
        flashItem = room ? room->items.FindByName(flashLayer) : nullptr;
        if (flashItem) {
            flashItem->persistent = false;
            flashItem->SetActive(false);
            flashItem->SetVisible(true);
        }
        flashLookupPending = false;
    }
    if (!effect->Bolts().empty()) {
        ShowFlash();
    } else if (!bolts.empty()) {
        HideFlash();
        if (strikesLeft < 1)
            interval.Advance(dt);
        else
            interval.remaining = -1.0f;
        if (interval.remaining < 0.0f) {
            const Bolt& bolt = bolts[size_t(util::Rand()) % bolts.size()];
            effect->AddStrike(bolt.first, bolt.second, &HOMLightningController::OnFlashEnd, this);
            ++strikes;
            if (room && !triggerEvent.empty())
                room->RunActions(triggerEvent, false, std::string());
            if (!triggerSound.empty())
                audio::AudioManager::Instance().PlaySound(triggerSound, false);
            if (strikesLeft < 1)
                strikesLeft = maxStrikes < 2 ? 0 : util::Random::Instance().Int(minStrikes, maxStrikes) - 1;
            else
                --strikesLeft;
            if (strikesLeft < 1)
                interval.duration = interval.remaining =
                    util::Random::Instance().Float(minInterval, maxInterval);
        }
    }
    effect->Tick(dt);
}

HOMLightningItem::HOMLightningItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMLightningItem::~HOMLightningItem() = default;

void HOMLightningItem::Init(const std::string& itemName, const std::string& imageName, int x, int y,
                            int width, int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    if (!extra.empty())
        SetImage(extra);
    else if (!image.empty())
        SetImage(image);
    else
        SetImage(name);
    wasVisible = IsVisible();
}

void HOMLightningItem::SetImage(const std::string& definition) {
    if (controller)
        controller->ForgetFlash();
    controller = std::make_unique<HOMLightningController>(room);
    controller->Load("effects/" + definition + ".lua");
}

void HOMLightningItem::Update(float dt) {
    HOMItem::Update(dt);
    if (!controller)
        return;
    const bool shown = IsVisible();
    if (wasVisible && !shown) {
        controller->HideFlash();
        wasVisible = false;
        return;
    }
    wasVisible = shown;
    if (!frozen)
        controller->Update(dt);
}

void HOMLightningItem::RenderImage(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    if (!controller || !controller->effect)
        return;
    controller->effect->Render(offset + GetPos(true) - itemPosition, zoom);
}

} // namespace hom
