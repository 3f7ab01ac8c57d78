// A table of four columns and 1,000 or 10,000 rows on the OpenGL renderer with a TrueType font: the
// time of its first layout, and the cost of one frame (tick and draw) while it scrolls, beside the same
// visible cells' texts drawn straight through the font (the raw baseline).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/font.h"
#include "graphics/font_manager.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"

namespace {

// Two benchmarks time a list widget, once for a forced layout and once per scrolled frame, and a
// third draws the same texts by hand. They share one lazily built device and font, so a benchmark
// has to fetch that device before it builds a list. The frame benchmark and the hand-drawn one
// take their top row from the same function of the frame number, which makes both pass through the
// same rows in the same order.
constexpr int kColumns = 4;
const math::Vec2 kPos(0.05f, 0.05f);
const math::Vec2 kSize(0.9f, 0.9f);

struct Device {
    Device() {
        for (uint32_t& route : util::Log::Instance().routing)
            route = 0;
        // SDL reads this variable when its video starts, so it has to be set before Init. An
        // existing display or driver choice is kept.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto g = std::make_unique<Dx8Graphics>();
        // Waits that go through this hook return at once and add nothing to the measured frames.
        g->sleep = [](int) {};
        if (g->Init() && g->CreateDevice(1024, 768, false, false)) {
            // The raw pointer is taken before the move empties g. If either call above fails,
            // graphics stays null and the drawing benchmarks skip themselves.
            graphics = g.get();
            Graphics::SetInstance(std::move(g));
        }
        screen::SetScreenSize(1024, 768);
        screen::values.pixelSnap = true;
        font = FontManager::Instance().AddFont("SmallFont", "DejaVu Sans", 0, 14, false, 400, 1);
        FontManager::Instance().SetDefaultFont(font);
    }
    Dx8Graphics* graphics = nullptr;
    Font* font = nullptr;
};

Device& TheDevice() {
    static Device device;
    return device;
}

std::unique_ptr<ui::UIListWidget> MakeList(int rows) {
    auto list = std::make_unique<ui::UIListWidget>(nullptr, "bench", ui::UIListWidget::kTable,
                                                   ui::UIListWidget::kCanScrollVert |
                                                       ui::UIListWidget::kFixedRowHeight);
    list->Init("bench", kPos, kSize);
    // Starts at 1 because AddRow below supplies the text of column 0; three columns are added
    // here.
    for (int c = 1; c < kColumns; ++c)
        list->AddColumn("");
    list->SetRowHeight(20.0f / 768.0f);
    for (int r = 0; r < rows; ++r) {
        const int at = list->AddRow("Item " + std::to_string(r), r);
        // Row 150, column 2 gives 1050 % 1000, so the text is "c2 50".
        for (int c = 1; c < kColumns; ++c)
            list->SetCellText("c" + std::to_string(c) + " " + std::to_string(r * 7 % 1000), at, c);
    }
    return list;
}

// The scroll position of frame i: down the list and back.
int ScrollRow(int64_t frame, int rows, int visible) {
    // The last full page starts at rows - visible. The minimum of 1 keeps the modulo below from
    // dividing by zero when all rows fit.
    const int span = std::max(rows - visible, 1);
    const int64_t step = (frame * 3) % (2 * span);
    // With 1000 rows and 30 visible, span is 970: frame 323 gives row 969, then frame 324 has step
    // 972 and turns back to row 968.
    return int(step < span ? step : 2 * span - step);
}

void BM_ListFirstLayout(benchmark::State& state) {
    if (!TheDevice().font) {
        state.SkipWithError("no TrueType font");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto list = MakeList(int(state.range(0)));
        state.ResumeTiming();
        list->Layout(true);
        benchmark::DoNotOptimize(list->GetColumns().data());
        state.PauseTiming();
        // Freed while the clock is paused; left to the end of the scope, the destruction would be
        // timed.
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The fixed count limits the untimed list building to three lists per run.
BENCHMARK(BM_ListFirstLayout)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ListFrame(benchmark::State& state) {
    Device& device = TheDevice();
    if (!device.graphics || !device.font) {
        state.SkipWithError("no OpenGL device or TrueType font");
        return;
    }
    const int rows = int(state.range(0));
    auto list = MakeList(rows);
    const int visible = list->GetVisibleRowCount(0);
    int64_t frame = 0;
    for (auto _ : state) {
        list->firstVisibleRow = ScrollRow(frame++, rows, visible);
        list->Tick(1.0f / 60.0f);
        device.graphics->BeginScene();
        device.graphics->SetDefaultRenderStates();
        list->Render(false);
        device.graphics->EndScene();
        device.graphics->Present();
    }
    state.counters["visible_rows"] = visible;
}
BENCHMARK(BM_ListFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same cells' texts in the same boxes, drawn one after another through the font.
void BM_RawTextFrame(benchmark::State& state) {
    Device& device = TheDevice();
    if (!device.graphics || !device.font) {
        state.SkipWithError("no OpenGL device or TrueType font");
        return;
    }
    const int rows = int(state.range(0));
    auto list = MakeList(rows);
    // The layout is forced before the column widths and display texts are read from the list.
    list->Layout(true);
    const int visible = list->GetVisibleRowCount(0);
    const float rowStep = list->rowHeight + list->rowSpacing;
    const auto& columns = list->GetColumns();
    // Texts are copied out up front, so the timed loop does no cell lookups.
    std::vector<std::vector<std::wstring>> texts(static_cast<size_t>(rows),
                                                 std::vector<std::wstring>(kColumns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c)
            texts[size_t(r)][size_t(c)] = list->CellAt(r, c)->textBox.GetDisplayText();
    const math::Vec2 border(0.005f, 0.005f);
    int64_t frame = 0;
    for (auto _ : state) {
        const int first = ScrollRow(frame++, rows, visible);
        device.graphics->BeginScene();
        device.graphics->SetDefaultRenderStates();
        // The second test keeps the index inside texts when fewer than a full page of rows
        // remains.
        for (int k = 0; k < visible && first + k < rows; ++k) {
            float x = kPos.x;
            const float y = kPos.y + float(k) * rowStep;
            for (int c = 0; c < kColumns; ++c) {
                const math::Vec2 box(columns[size_t(c)].width, list->rowHeight);
                // The border shifts the origin once and shrinks the box twice, leaving an equal
                // margin on both sides.
                device.font->DrawTextW(texts[size_t(first + k)][size_t(c)], math::Vec2(x, y) + border,
                                       box - border * 2.0f, Font::kCenter | Font::kVCenter, 0xFFFFFFFFu);
                x += columns[size_t(c)].width + list->columnSpacing;
            }
        }
        device.graphics->EndScene();
        device.graphics->Present();
    }
    state.counters["visible_rows"] = visible;
}
BENCHMARK(BM_RawTextFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
