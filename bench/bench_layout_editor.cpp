// The room-layout editor's undo step on a layout of 500 waypoints (with a link and a path through every
// ten), beside loading the same layout from its file. An undo or redo reads a whole snapshot file back,
// so it should stay within twice the plain load. "ratio" is undo / load in wall-clock time, "cpu_ratio"
// the same in the calling thread's CPU time.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "editor/editor_main.h"
#include "editor/hom_layout_editor.h"
#include "foundation/screen_values.h"
#include "hom/rooms/hom_layout.h"

namespace {

constexpr int kWaypoints = 500;

class UndoScene {
public:
    UndoScene() : workspace("bench_layout_editor", {"layouts", "autosave"}) {
        screen::SetScreenSize(1024, 768);
        editor::SetSnapshotFolder(workspace.root.string());
        editor::Snapshots() = editor::SnapshotState();
        for (int i = 0; i < kWaypoints; ++i)
            layout.AddWaypoint(math::Vec2(float(i % 25) / 25.0f, float(i / 25) / 20.0f), i % 9, float(i % 360),
                               i % 4);
        const auto& list = layout.GetWaypointList();
        for (int i = 0; i + 10 < kWaypoints; i += 10) {
            layout.AddLink(list[size_t(i)]->UID, list[size_t(i + 1)]->UID);
            hom::HOMLayoutPath* path = layout.AddPath(list[size_t(i)].get());
            layout.AddPathPoint(path, list[size_t(i + 5)].get());
            layout.AddPathPoint(path, list[size_t(i + 9)].get());
        }
        layout.RebuildPaths(nullptr);
        file = (workspace.root / "layouts" / "big.lua").string();
        layout.Save(file);
        editor = std::make_unique<hom::HOMLayoutEditor>(&layout);
        // Snapshots to step between: undo and redo then alternate over the same two.
        for (int i = 0; i < 3; ++i)
            editor->SaveSnapshot();
    }
    ~UndoScene() {
        editor.reset();
        editor::SetSnapshotFolder(std::string());
    }

    // One step back or forward through the history.
    void Step() {
        if (forward)
            editor->Redo();
        else
            editor->Undo();
        forward = !forward;
    }

    bench::Workspace workspace;
    hom::HOMLayout layout{nullptr, false};
    hom::HOMLayout reader{nullptr, false};
    std::unique_ptr<hom::HOMLayoutEditor> editor;
    std::string file;
    bool forward = false;
};

void BM_LayoutUndoBesideLoad(benchmark::State& state) {
    UndoScene scene;
    bench::Spent undo;
    bench::Spent load;
    for (auto _ : state) {
        undo += bench::Measure([&] { scene.Step(); });
        load += bench::Measure([&] { benchmark::DoNotOptimize(scene.reader.Load(scene.file)); });
    }
    if (scene.layout.GetWaypointList().size() != size_t(kWaypoints) ||
        scene.reader.GetWaypointList().size() != size_t(kWaypoints)) {
        state.SkipWithError("a step did not read the whole layout");
        return;
    }
    const double n = double(state.iterations());
    state.counters["undo_us"] = undo.wall / n * 1e6;
    state.counters["load_us"] = load.wall / n * 1e6;
    bench::SetRatios(state, undo, load);
}
BENCHMARK(BM_LayoutUndoBesideLoad)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
