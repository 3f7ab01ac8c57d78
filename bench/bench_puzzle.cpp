// A physics puzzle of 50 pieces (20 pivots, 15 sliders on long splines, 15 pickups over their slots)
// ticked, hit-tested under the pointer and drawn while one pickup is dragged round the screen, beside the
// same pictures drawn as plain sprites at the pieces' places. "ratio" is puzzle time / plain time in
// wall-clock time, "cpu_ratio" the same in the calling thread's CPU time; the target is within 1.3.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "foundation/mouse.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "ui/ui_sprite.h"

namespace {

using bench::Measure;
using bench::SetRatios;
using bench::Spent;

// Set-up checks the sum of these three counts, 50, against the number of objects loaded, so a
// change here carries through to the check by itself.
constexpr int kPivots = 20;
constexpr int kSliders = 15;
constexpr int kPickups = 15;
constexpr int kPathPoints = 40;

// Builds the Lua text from three tables. One id runs on through all the objects, so pivots get 0
// to 19, sliders 20 to 34 and pickups 35 to 49, while volumes count from 1 and paths from 0. The
// objects refer to volumes and paths by those numbers.
std::string PuzzleFile() {
    std::ostringstream out;
    out << "Volumes = {\n";
    for (int i = 0; i < kPickups; ++i) {
        const float x = 0.05f + 0.06f * float(i);
        out << "{ ID = " << i + 1 << ", Volumes = { { Min = { " << x << ", 0.80 }, Max = { " << x + 0.05f
            << ", 0.88 } } } },\n";
    }
    out << "}\nPaths = {\n";
    for (int p = 0; p < kSliders; ++p) {
        out << "{ ID = " << p << ", Spline = { ";
        for (int k = 0; k < kPathPoints; ++k) {
            // Dividing by kPathPoints - 1 makes the last point land on the far end: k = 0 gives
            // 0.02 and k = 39 gives 0.98.
            const float x = 0.02f + 0.96f * float(k) / float(kPathPoints - 1);
            const float y = 0.40f + 0.025f * float(p) + 0.02f * std::sin(float(k));
            out << "{ Pos = { " << x << ", " << y << " } }, ";
        }
        out << "} },\n";
    }
    out << "}\nObjects = {\n";
    int id = 0;
    for (int i = 0; i < kPivots; ++i, ++id) {
        const float x = 0.04f + 0.048f * float(i);
        // The product is taken before the remainder, so pivot 10 starts at 370 % 360 = 10 degrees.
        out << "{ Type = 'pivot', ID = " << id << ", Pos = { " << x << ", 0.15 }, Pivot = { " << x
            << ", 0.15 }, InitialRotation = " << 37 * i % 360
            << ", TargetRotation = 0, SnapAngle = 90, Vis = 'sprite', idle = 'piece.tga' },\n";
    }
    for (int p = 0; p < kSliders; ++p, ++id) {
        // The slider starts on the first point of its own path, because sin(0) adds nothing to
        // that point's height.
        out << "{ Type = 'slider', ID = " << id << ", Pos = { 0.02, " << 0.40f + 0.025f * float(p)
            << " }, Vis = 'sprite', idle = 'piece.tga', Path = { ID = " << p << " } },\n";
    }
    for (int i = 0; i < kPickups; ++i, ++id) {
        // Each pickup shares its x with the left edge of its slot and names that slot as i + 1,
        // the number the volume was given above.
        out << "{ Type = 'pickup', ID = " << id << ", Pos = { " << 0.05f + 0.06f * float(i)
            << ", 0.65 }, SnapDistance = 0.05, Vis = 'sprite', idle = 'piece.tga', Volumes = { { ID = "
            << i + 1 << ", Correct = true } } },\n";
    }
    out << "}\n";
    return out.str();
}

// Set-up stops early without a device, which leaves system empty and loaded false. Callers must
// therefore test graphics and loaded before they use the rest.
struct Puzzle {
    Puzzle() {
        graphics = bench::OpenDevice();
        if (!graphics)
            return;
        bench::WriteBytes("piece.tga", bench::DiscTga(32, false, 0x30, 0x90, 0xD0));
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before Load reads it.
        std::ofstream("puzzle.lua") << PuzzleFile();
        system = std::make_unique<puzzle::PuzzleSystem>();
        loaded = system->Load("puzzle.lua") && system->objects.size() == size_t(kPivots + kSliders + kPickups);
        // One sprite for each loaded object, in the same order, so that index i means the same
        // piece in PlainFrames.
        for (size_t i = 0; i < system->objects.size(); ++i) {
            plain.push_back(std::make_unique<ui::UISprite>());
            plain.back()->Setup("piece.tga", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        }
        // The first pickup is taken up and stays held.
        for (puzzle::PuzzleObject* object : system->objects)
            if (dynamic_cast<puzzle::PickupObject*>(object) != nullptr) {
                dragged = object;
                break;
            }
        if (dragged == nullptr) {
            loaded = false;
            return;
        }
        input::Mouse& mouse = input::Mouse::Instance();
        // The mouse is moved onto the piece and its button put down before the system hears of the
        // press. The GetHeld check below then shows whether the piece was really taken.
        mouse.OnMove(dragged->Pos);
        mouse.OnButtonDown(0);
        system->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        system->OnMouseDown(0, dragged->Pos);
        loaded = loaded && system->GetHeld() == dragged;
    }
    ~Puzzle() { input::Mouse::Instance().OnButtonUp(0); }
    // The pointer on a circle round the middle of the screen, a step per frame.
    math::Vec2 Pointer() {
        // The angle is in radians, so a full turn takes about 126 calls. Both sides advance the
        // same angle, and each batch carries on where the other stopped.
        angle += 0.05f;
        return math::Vec2(0.5f + 0.3f * std::cos(angle), 0.5f + 0.3f * std::sin(angle));
    }

    // Declared first, so it exists before the constructor's body writes files and is destroyed
    // after the system and the sprites.
    bench::Workspace workspace{"bench_puzzle", {"infos"}};
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<puzzle::PuzzleSystem> system;
    std::vector<std::unique_ptr<ui::UISprite>> plain;
    puzzle::PuzzleObject* dragged = nullptr;
    bool loaded = false;
    float angle = 0.0f;
};

Puzzle& ThePuzzle() {
    // Built on the first call and kept, so repeated runs of the benchmark go on with the same held
    // piece and pointer angle.
    static Puzzle puzzle;
    return puzzle;
}

Spent PuzzleFrames(Puzzle& p, int64_t iterations) {
    return Measure([&] {
        int hits = 0;
        for (int64_t n = 0; n < iterations; ++n) {
            const math::Vec2 at = p.Pointer();
            input::Mouse::Instance().OnMove(at);
            p.graphics->BeginScene();
            p.graphics->SetDefaultRenderStates();
            // The step is fixed at a sixtieth of a second, so the puzzle's progress does not
            // depend on how fast the frames run.
            p.system->Tick(1.0f / 60.0f);
            hits += p.system->ObjectAt(p.system->ToPuzzle(at), -1) != nullptr;
            p.system->Render(math::Vec2(0.0f, 0.0f), 1.0f);
            p.graphics->EndScene();
            p.graphics->Present();
        }
        // Using the count keeps the compiler from dropping the hit tests as unused work.
        benchmark::DoNotOptimize(hits);
    });
}

// The same picture at each piece's place and size, plain quads.
Spent PlainFrames(Puzzle& p, int64_t iterations) {
    // The places are gathered before the clock starts and stay fixed for the batch, so the dragged
    // piece is drawn where the last puzzle batch left it. Pos is treated as the centre, hence the
    // half size taken off.
    std::vector<math::Vec2> places;
    std::vector<math::Vec2> sizes;
    for (const puzzle::PuzzleObject* object : p.system->objects) {
        places.push_back(object->Pos - object->Size * 0.5f);
        sizes.push_back(object->Size);
    }
    return Measure([&] {
        for (int64_t n = 0; n < iterations; ++n) {
            // The pointer moves here too, so that both sides pay for it.
            input::Mouse::Instance().OnMove(p.Pointer());
            p.graphics->BeginScene();
            p.graphics->SetDefaultRenderStates();
            for (size_t i = 0; i < p.plain.size() && i < places.size(); ++i) {
                p.plain[i]->SetRect(places[i], sizes[i], 0.0f, 0.0f, 0xFFFFFFFFu);
                p.plain[i]->Render();
            }
            p.graphics->EndScene();
            p.graphics->Present();
        }
    });
}

void BM_PuzzleDragFrame(benchmark::State& state) {
    Puzzle& p = ThePuzzle();
    if (!p.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    if (!p.loaded) {
        state.SkipWithError("the puzzle did not load or nothing is held");
        return;
    }
    Spent puzzle;
    Spent plain;
    // One iteration is 20 frames of each side back to back, so a slow spell of the machine tends
    // to weigh on both.
    for (auto _ : state) {
        const Spent a = PuzzleFrames(p, 20);
        const Spent b = PlainFrames(p, 20);
        puzzle += a;
        plain += b;
    }
    state.counters["pieces"] = double(p.system->objects.size());
    // Shows whether the piece was still held at the end; at 0 the run did not measure a drag all
    // the way through.
    state.counters["held"] = p.system->GetHeld() == p.dragged ? 1.0 : 0.0;
    SetRatios(state, puzzle, plain);
}
BENCHMARK(BM_PuzzleDragFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
