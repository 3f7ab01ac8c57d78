/*
 * Times the wait between a won game and its closing, as a counter or as a particle-grid show, and
 * creates the kind named by a spec string. Init normally starts the wait, Tick moves it on and
 * reports whether it has finished, and Skip can cut it short. The counter kind is over once its
 * remaining time is below zero, the grid kind once its grids finish or a skip sets done. Both use
 * the same message code, which acts only for games that continue on a click.
 */
#include "hom/minigame/hom_minigame_end_delay.h"

#include "foundation/log.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

constexpr float kClickMessageSeconds = 4.0f;
constexpr float kClearMessageSeconds = 0.1f;
// Above every other message of the room.
constexpr int kMessagePriority = 9999;

HOMMinigameEndDelay* CreateDefault(HOMMinigameBase* game, const std::string& args) {
    return new HOMMinigameEndDelay(game, args);
}

HOMMinigameEndDelay* CreateGraphFX(HOMMinigameBase* game, const std::string& args) {
    return new HOMMinigameEndDelayGraphFX(game, args);
}

const MinigameInfo* RecordOf(const HOMMinigameBase* game) {
    return game != nullptr ? game->record : nullptr;
}

float DefaultLength() {
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    // Falls back to 2 when there is no hooks object.
    return hooks != nullptr ? hooks->GetEndDelayTime() : 2.0f;
}

} // namespace

HOMMinigameEndDelay::HOMMinigameEndDelay(HOMMinigameBase* game, const std::string& args)
    : game(game), args(args), counter(DefaultLength()) {}

bool HOMMinigameEndDelay::WaitsForClick() const {
    const MinigameInfo* record = RecordOf(game);
    return record != nullptr && record->ClickContinue;
}

void HOMMinigameEndDelay::Init() {
    if (const MinigameInfo* record = RecordOf(game)) {
        // A WinDelay of 3 replaces the default length, while 0 or less keeps the one set at
        // construction.
        if (record->WinDelay > 0.0f)
            counter.duration = record->WinDelay;
        // With ClickContinue the counter stands still at its full length, so only Skip can bring
        // it below zero.
        ticks = !record->ClickContinue;
    }
    counter.remaining = counter.duration;
    started = true;
    UpdateMessage();
}

void HOMMinigameEndDelay::Reset() {
    started = false;
    finished = false;
    counter.remaining = counter.duration;
}

bool HOMMinigameEndDelay::Skip(bool force) {
    if (started || force) {
        started = true;
        // The end test is strictly below zero, so 0 would not do. An unforced skip of a timed
        // delay leaves the counter alone.
        if (force || WaitsForClick())
            counter.remaining = -1.0f;
    }
    const bool over = counter.remaining < 0.0f;
    // The game counts as closable at once, and the click message goes with it.
    if (over && started && !finished) {
        finished = true;
        OnFinished();
    }
    return over;
}

bool HOMMinigameEndDelay::Tick(float dt) {
    if (finished)
        return true;
    if (!started)
        return false;
    if (ticks)
        counter.Advance(dt);
    if (counter.remaining < 0.0f) {
        // Set before OnFinished, because the message code reads the flag to choose between showing
        // the click text and clearing it.
        finished = true;
        OnFinished();
    } else {
        // Repeated on each tick, so that the message, shown for 4 seconds at a time, lasts through
        // a longer wait.
        UpdateMessage();
    }
    return finished;
}

void HOMMinigameEndDelay::UpdateMessage() {
    HOMRoom* room = game != nullptr ? game->room : nullptr;
    if (room == nullptr || !WaitsForClick())
        return;
    // The empty text goes out at the same priority as the click text, to take its place.
    if (!finished)
        room->ShowMessage(room->GetClickToContinueText(), kClickMessageSeconds, kMessagePriority);
    else
        room->ShowMessage(std::string(), kClearMessageSeconds, kMessagePriority);
}

void HOMMinigameEndDelay::OnFinished() {
    if (finished)
        UpdateMessage();
}

HOMMinigameEndDelayGraphFX::HOMMinigameEndDelayGraphFX(HOMMinigameBase* game, const std::string& args)
    : HOMMinigameEndDelay(game, args) {
    // This kind is timed by its grids and its own Tick does not use the counter.
    ticks = false;
}

void HOMMinigameEndDelayGraphFX::Init() {
    if (args.empty()) {
        const MinigameInfo* record = RecordOf(game);
        ELOG(MSG_WARNING) << "No graphfx file specified for minigame "
                          << (record ? record->Name : std::string()) << " !!!";
        finished = true;
        return;
    }
    // For "graphfx[stars]" args is "stars", and the path becomes "effects/stars.lua".
    grids.Load("effects/" + args + ".lua");
    started = true;
    UpdateMessage();
}

void HOMMinigameEndDelayGraphFX::Reset() {
    HOMMinigameEndDelay::Reset();
    grids.Reset();
    done = false;
}

bool HOMMinigameEndDelayGraphFX::Skip(bool force) {
    if (!started && !force)
        return false;
    started = true;
    // Only marks the show as done; finished follows on the next Tick. An unforced skip ends a
    // looping show, which might not end by itself, while another show plays on.
    done = force || grids.looping;
    return done;
}

bool HOMMinigameEndDelayGraphFX::Tick(float dt) {
    if (!started)
        return false;
    grids.Tick(dt);
    finished = done || grids.IsFinished();
    if (finished)
        OnFinished();
    else
        UpdateMessage();
    return finished;
}

void HOMMinigameEndDelayGraphFX::RenderFront(const math::Vec2& offset, float zoom) {
    // Nothing is drawn before the start, when the grids may not be loaded yet.
    if (started)
        grids.Render(offset, zoom);
}

HOMMinigameEndDelayFactory& HOMMinigameEndDelayFactory::Instance() {
    static HOMMinigameEndDelayFactory factory;
    return factory;
}

HOMMinigameEndDelayFactory::HOMMinigameEndDelayFactory() {
    Register("default", CreateDefault, false);
    Register("graphfx", CreateGraphFX, false);
}

void HOMMinigameEndDelayFactory::Register(const std::string& name, Creator creator, bool replace) {
    creators.Register(name, creator, replace);
}

HOMMinigameEndDelay* HOMMinigameEndDelayFactory::Create(const std::string& spec, HOMMinigameBase* game) {
    std::string kind;
    std::string args;
    // "graphfx[stars]" splits into the kind "graphfx" and the arguments "stars".
    util::SplitEnclosed(spec, kind, args, '[', ']');
    Creator creator = creators.Find(kind);
    if (creator == nullptr) {
        creator = creators.Find("default");
        // The arguments were meant for the unknown kind, so the default kind does not get them.
        args.clear();
    }
    if (creator == nullptr)
        return nullptr;
    // The built-in creators allocate with new, so the caller takes ownership of the result.
    return creator(game, args);
}

} // namespace hom
