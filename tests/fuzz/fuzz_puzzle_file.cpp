// fuzz-libs: hom game
// Bytes as a physics puzzle file: byte 0 picks where the pointer presses and drags, the rest is the
// file's text. What loads is ticked, pressed, dragged, released and drawn for a few frames, written, read
// back (it must describe the same) and written again (the same text). Loops and functions are refused up
// front: a script that never ends would only stall the fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "foundation/mouse.h"
#include "fuzz/fuzz_support.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"

namespace {

constexpr size_t kMaxInput = 8192;

// A visual that hits everywhere in its piece's box.
class Plain : public puzzle::PuzzleVisual {
public:
    using PuzzleVisual::PuzzleVisual;
    bool HitTest(const math::Vec2&) override { return true; }
    static puzzle::PuzzleVisual* Make(puzzle::PuzzleObject* owner) { return new Plain(owner); }
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Describe(const puzzle::PuzzleSystem& system) {
    std::string out;
    for (const puzzle::PuzzleVolume* volume : system.volumes)
        out += "v" + std::to_string(volume->ID) + "/" + std::to_string(volume->rects.size()) + "\n";
    for (const puzzle::PuzzlePath* path : system.paths)
        out += "p" + std::to_string(path->ID) + "/" + std::to_string(path->spline.GetPointCount()) + "\n";
    for (const puzzle::PuzzleObject* object : system.objects) {
        out += object->kindName + std::to_string(object->ID);
        if (object->visual) {
            out += " " + object->visual->kindName;
            for (int s = 0; s < puzzle::kStateCount; ++s)
                out += " [" + object->visual->GetStateImage(s) + "]";
        }
        for (const auto& entry : object->volumes)
            out += " in" + std::to_string(entry.volume->ID) + (entry.correct ? "+" : "-");
        out += "\n";
    }
    return out;
}

void Play(puzzle::PuzzleSystem& system, uint8_t control) {
    input::Mouse& mouse = input::Mouse::Instance();
    const math::Vec2 press(float(control & 15) / 15.0f, float(control >> 4) / 15.0f);
    mouse.position = press;
    mouse.buttons[0].down = false;
    system.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    system.Tick(0.02f);
    mouse.buttons[0].down = true;
    system.OnMouseDown(1, press);
    for (int frame = 0; frame < 8; ++frame) {
        mouse.position = press + math::Vec2(0.03f * float(frame), -0.02f * float(frame));
        system.Tick(0.05f);
    }
    mouse.buttons[0].down = false;
    system.OnMouseUp(1, mouse.position);
    for (int frame = 0; frame < 4; ++frame)
        system.Tick(0.1f);
    system.ObjectAt(press, 1);
    system.AllCorrect();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::SilenceLog();
        fuzz::EnterScratchFolder("fuzz_puzzle_file", {"puzzle"});
        // Picture and animation names come from the input: keep them off the disk.
        puzzle::VisualFactory::Instance().Register("sprite", &Plain::Make, true);
        puzzle::VisualFactory::Instance().Register("biped", &Plain::Make, true);
        return true;
    }();
    (void)ready;
    if (size < 1 || size > kMaxInput)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (fuzz::HasLoops(text))
        return 0;
    std::ofstream("puzzle/in.lua", std::ios::binary).write(text.data(), std::streamsize(text.size()));

    puzzle::PuzzleSystem system;
    if (!system.Load("puzzle/in.lua"))
        return 0;
    // Written numbers keep six decimals, so the first writing may round (a rectangle can become flat);
    // from then on what is written reads back the same and writes the same text.
    if (!system.Save("puzzle/first.lua"))
        std::abort();
    puzzle::PuzzleSystem once;
    if (!once.Load("puzzle/first.lua") || !once.Save("puzzle/second.lua"))
        std::abort();
    puzzle::PuzzleSystem again;
    if (!again.Load("puzzle/second.lua") || !again.Save("puzzle/third.lua"))
        std::abort();
    if (Describe(again) != Describe(once))
        std::abort();
    if (ReadText("puzzle/second.lua") != ReadText("puzzle/third.lua"))
        std::abort();

    Play(system, data[0]);
    system.RenderDebug(math::Vec2(0.1f, 0.0f), 1.0f);
    system.Reset();
    Play(again, uint8_t(data[0] ^ 0x5A));
    once.Reset();
    return 0;
}
