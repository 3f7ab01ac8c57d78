// fuzz-libs: cutscene hom game
// Bytes as a cut-scene file (global table Cutscene and its actor tables), read by a cut-scene that then
// plays 300 ticks of what it read, drawn on each. A small character file lies beside it so that the
// character kind has something to bind. Loops and functions are refused up front: a cut-scene file is
// data.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "cutscene/actor.h"
#include "cutscene/character.h"
#include "cutscene/cutscene.h"
#include "foundation/frame_timer.h"
#include "fuzz/fuzz_support.h"
#include "hom/rooms/hom_item_factory.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr int kTicks = 300;

bool Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_cutscene_file", {"cutscenes", "character"});
    std::ofstream("character/cat.lua")
        << "Character = { Idle = { 'idle' }, Animations = { 'idle', 'talk' } }\n"
           "idle = { Layers = { { Frames = 'a' } } }\n"
           "talk = { NextAnim = 'idle', Layers = { { Frames = { 'a', 'b' } } } }\n";
    // The room-item kind comes with the framework's item kinds.
    hom::HOMItemFactory::Instance();
    util::FrameTimer::Instance().dt = 1.0f / 30.0f;
    return true;
}

void Ignore(const std::string&, const std::string&, cutscene::ActorTrack*, void*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (!fuzz::WriteLuaInput(data, size, "cutscenes/fuzz.lua", kMaxInput))
        return 0;
    cutscene::Cutscene scene;
    scene.actionCallback.function = &Ignore;
    scene.Load("cutscenes/fuzz.lua");
    fuzz::PlayTicks(kTicks, [&](int) {
        if (scene.IsFinished())
            return false;
        scene.Tick(1.0f / 30.0f);
        scene.Render(math::Vec2(0.1f, 0.0f), 1.0f);
        return true;
    });
    return 0;
}
