// A tangram piece of four shapes (two by two) over an outline of the full 10,000-slot lattice: the cost of
// one TrySnapPiece per drag frame (the release that undoes it is not timed), beside a plain loop doing the
// same search over flat arrays of the slots' places, turns and covered flags: one walk in slot order
// that passes over places outside a box round the wanted places, stops at the first free place the
// piece's first element fits, moves the piece by that much and gives the other elements the first free
// places they fit among those noted on the way (then further on). The piece is dropped in the middle of
// the lattice in slot order (a typical frame) and at its end (the snap walks nearly every slot); both
// sides must take the same slots. "ratio" is snap time / loop time in wall-clock time, "cpu_ratio" the
// same in the calling thread's CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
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
            flatTurns.push_back(slot->element->rotation);
        }
        covered.assign(flat.size(), 0);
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
        reach = base->GetImageSize() * 0.5f; // the snap's tolerance: half a shape each way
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
    // The piece's places and turns as dropped, for the plain loop.
    void KeepDropped() {
        plainDropped.clear();
        pieceTurns.clear();
        for (const auto& element : piece->GetElements()) {
            plainDropped.push_back(element->position);
            pieceTurns.push_back(element->rotation);
        }
        pieceAt = plainDropped;
    }
    // A box round some places.
    struct Box {
        math::Vec2 low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
        math::Vec2 high{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
        void Grow(const math::Vec2& at, const math::Vec2& around) {
            low.x = std::min(low.x, at.x - around.x);
            low.y = std::min(low.y, at.y - around.y);
            high.x = std::max(high.x, at.x + around.x);
            high.y = std::max(high.y, at.y + around.y);
        }
        bool Holds(const math::Vec2& p) const {
            return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
        }
    };
    bool Fits(size_t slot, size_t element) const {
        return std::fabs(flat[slot].x - pieceAt[element].x) < reach.x &&
               std::fabs(flat[slot].y - pieceAt[element].y) < reach.y &&
               (flatTurns[slot] - pieceTurns[element]) % 4 == 0;
    }
    // The plain loop's snap: true with the slots taken marked covered and the piece moved onto them.
    bool PlainSnap() {
        constexpr size_t kNone = std::numeric_limits<size_t>::max();
        const math::Vec2 margin = reach * 1.01f + math::Vec2(1e-6f, 1e-6f);
        Box first, later;
        first.Grow(pieceAt[0], margin);
        for (size_t i = 1; i < pieceAt.size(); ++i)
            later.Grow(pieceAt[i], margin * 2.0f);
        noted.clear();
        size_t taken = kNone;
        for (size_t at = 0; at < flat.size(); ++at) {
            const bool inFirst = first.Holds(flat[at]);
            if ((!inFirst && !later.Holds(flat[at])) || covered[at])
                continue;
            if (inFirst && Fits(at, 0)) {
                taken = at;
                break;
            }
            noted.push_back(at);
        }
        if (taken == kNone)
            return false;
        const math::Vec2 shift = flat[taken] - pieceAt[0];
        for (math::Vec2& at : pieceAt)
            at = at + shift;
        matches.assign(pieceAt.size(), kNone);
        matches[0] = taken;
        size_t missing = pieceAt.size() - 1;
        const auto offer = [&](size_t slot) {
            for (size_t i = 1; i < pieceAt.size(); ++i)
                if (matches[i] == kNone && Fits(slot, i)) {
                    matches[i] = slot;
                    --missing;
                    return;
                }
        };
        for (size_t slot : noted) {
            if (missing == 0)
                break;
            offer(slot);
        }
        Box others;
        for (size_t i = 1; i < pieceAt.size(); ++i)
            others.Grow(pieceAt[i], margin);
        for (size_t slot = taken + 1; slot < flat.size() && missing > 0; ++slot)
            if (others.Holds(flat[slot]) && !covered[slot] && slot != taken)
                offer(slot);
        if (missing > 0) {
            pieceAt = plainDropped;
            return false;
        }
        for (size_t slot : matches)
            covered[slot] = 1;
        return true;
    }
    // Frees the slots and puts the plain piece back (outside the timed part).
    void PlainUndo() {
        for (size_t slot : matches)
            if (slot < covered.size())
                covered[slot] = 0;
        matches.clear();
        pieceAt = plainDropped;
    }
    // The slots the engine's snap covers, in slot order, left covered.
    std::vector<size_t> EngineTaken() {
        std::vector<size_t> taken;
        const auto& elements = outline->GetElements();
        for (size_t i = 0; i < elements.size(); ++i)
            if (static_cast<const hom::HOMTangramOutlineElement*>(elements[i].get())->coveredBy != nullptr)
                taken.push_back(i);
        return taken;
    }

    hom::HOMTangramGrid grid;
    std::unique_ptr<hom::HOMTangramOutline> outline;
    std::unique_ptr<hom::HOMTangramPiece> piece;
    std::vector<math::Vec2> flat;
    std::vector<int> flatTurns;
    std::vector<uint8_t> covered;
    std::vector<math::Vec2> pieceAt, plainDropped;
    std::vector<int> pieceTurns;
    std::vector<size_t> noted, matches;
    math::Vec2 reach;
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
    // Both sides must take the same slots.
    scene.KeepDropped();
    const bool snapped = scene.outline->TrySnapPiece(*scene.piece);
    const std::vector<size_t> engineTaken = scene.EngineTaken();
    scene.Undo();
    const bool plainSnapped = scene.PlainSnap();
    std::vector<size_t> plainTaken = scene.matches;
    std::sort(plainTaken.begin(), plainTaken.end());
    scene.PlainUndo();
    if (!snapped || !plainSnapped || engineTaken != plainTaken) {
        state.SkipWithError("the plain loop does not take the slots the snap takes");
        return;
    }
    bench::Spent snap;
    bench::Spent loop;
    for (auto _ : state) {
        snap += bench::Measure([&] { benchmark::DoNotOptimize(scene.outline->TrySnapPiece(*scene.piece)); });
        scene.Undo();
        loop += bench::Measure([&] { benchmark::DoNotOptimize(scene.PlainSnap()); });
        scene.PlainUndo();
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
