#include "hom/minigame/hom_minigame_end_delay.h"

#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

constexpr float kClickMessageSeconds = 4.0f;

HOMMinigameEndDelay* CreateDefault(HOMMinigameBase* game, const std::string& args) {
    return new HOMMinigameEndDelay(game, args);
}

} // namespace

HOMMinigameEndDelay::HOMMinigameEndDelay(HOMMinigameBase* game, const std::string& args)
    : game(game), args(args) {}

void HOMMinigameEndDelay::Init() {
    const MinigameInfo* record = game != nullptr ? game->record : nullptr;
    float length = 0.0f;
    if (record != nullptr && record->WinDelay > 0.0f) {
        length = record->WinDelay;
    } else {
        const HOMSysOpt* hooks = HOMSysOpt::Instance();
        length = hooks != nullptr ? hooks->GetEndDelayTime() : 2.0f;
    }
    timer = math::Counter(length, length);
    waitsForClick = record != nullptr && record->ClickContinue;
    started = true;
    finished = false;
    if (waitsForClick && game->room != nullptr) {
        game->room->ShowMessage(game->room->GetClickToContinueText(), kClickMessageSeconds, 0);
    }
}

void HOMMinigameEndDelay::Reset() {
    started = false;
    finished = false;
    timer.remaining = timer.duration;
}

bool HOMMinigameEndDelay::Skip(bool force) {
    if (force || waitsForClick) {
        finished = true;
        timer.remaining = math::Counter::kDoneValue;
    }
    return finished;
}

bool HOMMinigameEndDelay::Tick(float dt) {
    if (!started || finished) {
        return finished;
    }
    // A click-to-continue delay ends only through Skip.
    if (waitsForClick) {
        return false;
    }
    timer.remaining -= dt;
    if (timer.remaining < 0.0f) {
        finished = true;
    }
    return finished;
}

HOMMinigameEndDelayFactory& HOMMinigameEndDelayFactory::Instance() {
    static HOMMinigameEndDelayFactory factory;
    return factory;
}

HOMMinigameEndDelayFactory::HOMMinigameEndDelayFactory() {
    Register("default", CreateDefault, false);
}

void HOMMinigameEndDelayFactory::Register(const std::string& name, Creator creator, bool replace) {
    if (name.empty()) {
        return;
    }
    if (Entry* entry = entries.Find(name)) {
        if (replace) {
            entry->creator = creator;
        }
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    entry->creator = creator;
    entries.Add(name, entry);
}

HOMMinigameEndDelay* HOMMinigameEndDelayFactory::Create(const std::string& spec, HOMMinigameBase* game) {
    std::string kind;
    std::string args;
    util::SplitEnclosed(spec, kind, args, '[', ']');
    const Entry* entry = entries.Find(kind);
    if (entry == nullptr || entry->creator == nullptr) {
        entry = entries.Find("default");
    }
    if (entry == nullptr || entry->creator == nullptr) {
        return nullptr;
    }
    return entry->creator(game, args);
}

} // namespace hom
