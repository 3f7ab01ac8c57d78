// A tangram piece of four shapes (two by two) over an outline of the full 10,000-slot lattice: the cost of
// one TrySnapPiece per drag frame (the release that undoes it is not timed), beside a plain loop that finds
// the nearest slot of each of the piece's elements in a flat array of positions. The piece is dropped in the
// middle of the lattice in slot order (a typical frame) and at its end (the snap walks nearly every slot).
// "ratio" is snap time / loop time in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_support.h"
#include "graphics/image.h"
#include "hom/minigame/hom_tangram.h"
#include "ui/sprite_set.h"

namespace {

// 6 x 5 pixels of the 1024 x 768 screen, repeated by its own size: more places than the lattice takes.
constexpr int kShapeW = 6;
constexpr int kShapeH = 5;

// A picture of a size without a renderer.
class SizedImage : public Image {
public:
    SizedImage(int w, int h) {
        width = w;
        height = h;
        name = "sized";
    }
};

struct Scene {
    Scene() {
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        sprites.deferredLoading = true;
        ui::SpriteInstance* entry =
            sprites.AddSprite("cell", "cell.png", 1, 10, false, false, 0, 0, false, -1, false);
        entry->image = std::make_unique<SizedImage>(kShapeW, kShapeH);
        entry->right = 1.0f;
        entry->bottom = 1.0f;
        sprites.deferredLoading = false;
        const float w = float(kShapeW) / 1024.0f;
        const float h = float(kShapeH) / 768.0f;
        ui::UISprite holder;
        holder.Setup("cell", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        grid.SetRotationCount(4);
        hom::HOMTangramGridElement* seed = grid.AddElement(holder, 0);
        grid.SetElementPos(seed, grid.boundsMin + math::Vec2(w * 0.5f, h * 0.5f));
        grid.SetDisplacement(seed, -1, math::Vec2(w, 0.0f));
        grid.SetDisplacement(seed, -1, math::Vec2(0.0f, h));
        grid.RebuildSlots();
        outline = std::make_unique<hom::HOMTangramOutline>(nullptr, &grid);
        outline->SetStepsPerTurn(4);
        for (const auto& slot : grid.GetSlots()) {
            outline->AddElement(*slot->element);
            flat.push_back(slot->element->position);
        }
        outline->RecomputeBounds();
        piece = std::make_unique<hom::HOMTangramPiece>(nullptr, &grid);
        piece->SetStepsPerTurn(4);
        hom::HOMTangramElementBase* base = grid.GetBase(0);
        for (int i = 0; i < 4; ++i) {
            hom::HOMTangramElement element;
            element.base = base;
            element.position = math::Vec2(0.1f + w * float(i % 2), 0.1f + h * float(i / 2));
            piece->AddElement(element);
        }
        piece->RecomputeBounds();
        shape = math::Vec2(w, h);
    }
    // The piece's first element a third of a shape off the slot.
    void DropAt(size_t slot) {
        const math::Vec2 target = grid.GetSlots()[slot]->element->position + shape * 0.3f;
        piece->SetPos(piece->GetPos(true) + (target - piece->GetElement(0)->position), true);
        dropped = piece->GetPos(true);
    }
    // The latest slot in lattice order from which the whole piece snaps, at or before the one given.
    bool DropAtOrBefore(size_t slot) {
        for (size_t i = slot + 1; i-- > 0;) {
            DropAt(i);
            if (Snap()) {
                return true;
            }
        }
        return false;
    }
    bool Snap() {
        const bool snapped = outline->TrySnapPiece(*piece);
        Undo();
        return snapped;
    }
    // Frees the outline and puts the piece back where it was dropped (outside the timed part).
    void Undo() {
        outline->ReleasePiece(*piece);
        piece->SetPos(dropped, true);
    }
    int Nearest() {
        int total = 0;
        for (const auto& element : piece->GetElements()) {
            const math::Vec2 p = element->position;
            float best = 1e30f;
            int bestIndex = -1;
            for (size_t i = 0; i < flat.size(); ++i) {
                const float dx = flat[i].x - p.x;
                const float dy = flat[i].y - p.y;
                const float d = dx * dx + dy * dy;
                if (d < best) {
                    best = d;
                    bestIndex = int(i);
                }
            }
            total += bestIndex;
        }
        return total;
    }

    hom::HOMTangramGrid grid;
    std::unique_ptr<hom::HOMTangramOutline> outline;
    std::unique_ptr<hom::HOMTangramPiece> piece;
    std::vector<math::Vec2> flat;
    math::Vec2 shape;
    math::Vec2 dropped;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// where: the drop's place in lattice order, 0 first and 1 last.
void SnapBesideNearest(benchmark::State& state, double where) {
    Scene& scene = TheScene();
    if (scene.grid.GetSlots().size() != size_t(hom::kTangramMaxSlots)) {
        state.SkipWithError("the lattice is not 10,000 slots");
        return;
    }
    if (!scene.DropAtOrBefore(size_t(where * double(scene.grid.GetSlots().size() - 1)))) {
        state.SkipWithError("the piece does not snap");
        return;
    }
    bench::Spent snap;
    bench::Spent loop;
    for (auto _ : state) {
        const bench::Spent s =
            bench::Measure([&] { benchmark::DoNotOptimize(scene.outline->TrySnapPiece(*scene.piece)); });
        scene.Undo();
        const bench::Spent l = bench::Measure([&] { benchmark::DoNotOptimize(scene.Nearest()); });
        snap.wall += s.wall;
        snap.cpu += s.cpu;
        loop.wall += l.wall;
        loop.cpu += l.cpu;
    }
    const double n = double(state.iterations());
    state.counters["snap_us"] = snap.wall / n * 1e6;
    state.counters["loop_us"] = loop.wall / n * 1e6;
    bench::SetRatios(state, snap, loop);
}

void BM_SnapMiddle(benchmark::State& state) {
    SnapBesideNearest(state, 0.5);
}
void BM_SnapLastCorner(benchmark::State& state) {
    SnapBesideNearest(state, 1.0);
}

} // namespace

BENCHMARK(BM_SnapMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapLastCorner)->Unit(benchmark::kMicrosecond);
