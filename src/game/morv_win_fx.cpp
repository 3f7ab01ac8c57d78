/*
 * Plays the particle effect that delays the end of a mini-game. Init acquires the systems and
 * measures the room's background, Tick moves the emission line and runs three counters one after
 * another, and RenderFront draws while IsShown holds. The started, failed and finished flags steer
 * all of this: nothing moves before started is set, and a failed start reports itself finished so
 * that the mini-game is not held up.
 */
#include "game/morv_win_fx.h"

#include <algorithm>
#include <new>

#include "foundation/log.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"

MORVMinigameWinFX::MORVMinigameWinFX(hom::HOMMinigameBase* owner, const std::string& arguments)
    : hom::HOMMinigameEndDelay(owner, arguments) {}

// The systems come from the cache, so each one acquired is handed back with Release and not
// deleted.
MORVMinigameWinFX::~MORVMinigameWinFX() {
    part2d::Part2DCache& cache = part2d::Part2DCache::Instance();
    for (part2d::ParticleSystem* system : systems)
        cache.Release(system);
    for (part2d::ParticleSystem* system : poofs)
        cache.Release(system);
}

hom::HOMMinigameEndDelay* MORVMinigameWinFX::Create(hom::HOMMinigameBase* game, const std::string& args) {
    // If memory for the object runs out the result is null instead of an exception.
    return new (std::nothrow) MORVMinigameWinFX(game, args);
}

void MORVMinigameWinFX::Fail(const char* what) {
    const std::string gameName = game && game->record ? game->record->Name : std::string();
    ELOG(MSG_WARNING) << what << gameName << " !!!";
    // With failed set, Tick returns the finished value at once, without emitting or calling
    // OnFinished, and IsShown is false.
    failed = true;
    started = true;
    finished = true;
}

void MORVMinigameWinFX::Init() {
    if (args.empty()) {
        Fail("No particle file specified for minigame ");
        return;
    }
    // The argument is the base of two file names: "stars" gives effects/stars.p2d and
    // effects/stars_poof.p2d. Both loops include emitterCount itself, since 10 gaps between
    // columns need 11 systems. One that cannot be acquired is left out, and those after it move up
    // a column.
    part2d::Part2DCache& cache = part2d::Part2DCache::Instance();
    for (int i = 0; i <= emitterCount; ++i)
        if (part2d::ParticleSystem* system = cache.Acquire("effects/" + args + ".p2d", 0))
            systems.push_back(system);
    for (int i = 0; i <= emitterCount; ++i)
        if (part2d::ParticleSystem* system = cache.Acquire("effects/" + args + "_poof.p2d", 0))
            poofs.push_back(system);
    if (!game)
        return;
    if (!game->room || game->room->items.Count() == 0) {
        Fail("No room found for minigame ");
        return;
    }
    // The room's first item is taken as the background, and its position and size set the area of
    // the whole effect.
    const hom::HOMItem* background = game->room->items.At(0);
    if (!background) {
        Fail("No BG found for minigame ");
        return;
    }
    bgOrigin = background->GetPos(false);
    bgSize = background->size;
    // The sweep lasts twice the background's height, so a taller picture takes longer at the same
    // speed: a height of 0.8 gives 1.6.
    sweep = math::Counter(2.0f * bgSize.y, 2.0f * bgSize.y);
    started = true;
    columnStep = bgSize.x / float(emitterCount);
    UpdateMessage();
}

void MORVMinigameWinFX::Reset() {
    hom::HOMMinigameEndDelay::Reset();
    skipRequested = false;
    failed = false;
}

// A forced call also starts an effect that has not started, and the next Tick then ends it. On a
// started effect an unforced call takes an earlier request back.
bool MORVMinigameWinFX::Skip(bool force) {
    if (started || force) {
        started = true;
        skipRequested = force;
    }
    return skipRequested;
}

bool MORVMinigameWinFX::Tick(float dt) {
    if (failed)
        return finished;
    if (!started)
        return false;
    // A background of no height has nothing to sweep: the line stands at its top at once.
    const float p =
        sweep.duration > 0.0f ? std::clamp(1.0f - sweep.remaining / sweep.duration, 0.0f, 1.0f) : 1.0f;
    float x = bgOrigin.x;
    // The line climbs as p goes from 0 to 1. With origin 0, height 0.8 and 0.4 of 1.6 remaining, p
    // is 0.75 and the line stands at 0.2. The clamp holds it at the top edge while the later
    // counters run.
    lineY = bgOrigin.y + bgSize.y - p * bgSize.y;
    for (part2d::ParticleSystem* system : systems) {
        system->Update(dt);
        system->EmitInRect(dt, math::Vec2(x, lineY), emissionSize);
        x += columnStep;
    }
    x = bgOrigin.x;
    const float bottom = bgOrigin.y + bgSize.y;
    for (part2d::ParticleSystem* system : poofs) {
        system->Update(dt);
        // The poofs emit on the first running Tick only, with a fixed step of 1.0 so that the
        // burst does not depend on the frame time; afterwards they are just updated.
        if (!emittedOnce)
            system->EmitInRect(1.0f, math::Vec2(x, bottom), emissionSize);
        x += columnStep;
    }
    emittedOnce = true;
    sweep.Advance(dt);
    // The counters run in a chain, each starting once the one before is below zero. Drawing stops
    // when fade runs out, so pause passes with nothing shown.
    if (sweep.remaining < 0.0f) {
        fade.Advance(dt);
        if (fade.remaining < 0.0f)
            pause.Advance(dt);
    }
    finished = skipRequested || pause.remaining < 0.0f;
    if (finished)
        OnFinished();
    else
        UpdateMessage();
    return finished;
}

void MORVMinigameWinFX::RenderFront(const math::Vec2& offset, float) {
    if (!IsShown())
        return;
    // The poofs are drawn second and so lie over the sweeping systems.
    for (part2d::ParticleSystem* system : systems)
        system->Render(offset, 1.0f, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    for (part2d::ParticleSystem* system : poofs)
        system->Render(offset, 1.0f, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
}

void MORVRegisterWinFX() {
    hom::HOMMinigameEndDelayFactory::Instance().Register("MORVWinFX", &MORVMinigameWinFX::Create, false);
}
