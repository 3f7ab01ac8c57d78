// fuzz-libs: hom game
// Bytes as a board file (byte 0 even) or a transient backdrop file (odd), the rest is the file's text.
// What loads is walked, looked up, resized and written; the written file must read back to the same
// board and write the same text again. A board file is also loaded as the board editor does, with the
// editor's card shown on the board, then edited and saved. Loops and functions are refused up front: a
// script that never ends would only stall the fuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "editor/hom_tripeaks_editor.h"
#include "editor/table_editor.h"
#include "fuzz/fuzz_support.h"
#include "hom/minigame/table_base.h"
#include "hom/minigame/transient_backdrop.h"

namespace {

constexpr size_t kMaxInput = 8192;

class FuzzBoard : public table::TableBoard {
public:
    FuzzBoard() { cellSize = math::Vec2(0.1f, 0.125f); }
    std::unique_ptr<table::TableObject> CreateObject(const std::string& name, int value) override {
        if (name == "none") {
            return nullptr;
        }
        return std::make_unique<table::TableObject>(name, value);
    }
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Describe(table::TableBoard& board) {
    std::string out = std::to_string(board.GetWidth()) + "x" + std::to_string(board.GetHeight()) + " " +
                      board.GetBackgroundName() + "\n";
    board.ForEachObject(
        [&](table::CellSlot& slot, table::TableBoard*, void*) {
            out += std::to_string(slot->GetLayerIndex()) + ":" + std::to_string(slot->col) + "," +
                   std::to_string(slot->row) + "=" + slot->typeName + "/" + std::to_string(slot->value) +
                   "\n";
        },
        nullptr, 0);
    for (const auto& deco : board.GetDecos()) {
        out += "deco " + deco->imageName + " " + std::to_string(deco->layer) + "\n";
    }
    return out;
}

void Exercise(FuzzBoard& board) {
    for (int flags = 0; flags < 16; flags += 5) {
        board.ForEachObject(
            [](table::CellSlot& slot, table::TableBoard* b, void*) {
                b->GetFreeLayer(slot.get());
                b->ObjectAt(slot->GetScreenPos() + math::Vec2(0.06f, 0.07f));
            },
            nullptr, flags);
    }
    board.DecoAt(math::Vec2(0.5f, 0.5f));
    board.Tick(0.016f);
}

void ReadBoard() {
    FuzzBoard board;
    if (!board.LoadAll("board.lua")) {
        return;
    }
    Exercise(board);
    if (!board.SaveAll("first.lua")) {
        return;
    }
    FuzzBoard again;
    if (!again.LoadAll("first.lua")) {
        std::abort();
    }
    std::string expected = Describe(board);
    // The writer turns backslashes into the path separator.
    std::replace(expected.begin(), expected.end(), '\\', '/');
    if (Describe(again) != expected) {
        std::abort();
    }
    again.SaveAll("second.lua");
    if (ReadText("first.lua") != ReadText("second.lua")) {
        std::abort();
    }
    board.Resize(board.GetWidth() / 2 + 1, board.GetHeight() + 3);
    Exercise(board);
    board.ClearAll();
}

void ReadInEditor() {
    FuzzBoard board;
    auto made = std::make_unique<table::TableEditor>(&board);
    table::TableEditor* editor = made.get();
    board.SetEditor(std::move(made));
    // The help would pile up in the font queue run after run.
    editor->showHelp = false;
    editor->SetTool("tile", 1);
    editor->OnMouseMove(math::Vec2(0.35f, 0.4f));
    editor->Render();
    const bool loaded = hom::HOMTripeaksBoardEditor::LoadBoard(board, "board.lua");
    for (int step = 0; step < 3; ++step) {
        editor->Render();
        editor->LiftPreview();
        editor->OnMouseDown(step == 1 ? 1 : 0, math::Vec2(0.1f * float(step + 2), 0.4f));
        editor->OnKey(table::TableEditor::kKeyUp);
    }
    editor->Render();
    if (loaded) {
        board.SaveAll("edited.lua");
    }
    editor->Render();
    board.ClearAll();
}

void ReadBackdrop() {
    table::TransientBackdrop backdrop;
    if (!backdrop.Load("backdrop.lua", true)) {
        return;
    }
    backdrop.Tick(0.5f, true);
    backdrop.RenderAll();
    backdrop.ElementAt(math::Vec2(0.5f, 0.5f));
    if (!backdrop.Save("first.lua")) {
        return;
    }
    table::TransientBackdrop again;
    again.Load("first.lua", true);
    if (again.GetElements().size() != backdrop.GetElements().size()) {
        std::abort();
    }
    again.Save("second.lua");
    if (ReadText("first.lua") != ReadText("second.lua")) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::SilenceLog();
        fuzz::EnterScratchFolder("fuzz_table_board", {});
        return true;
    }();
    (void)ready;
    if (size < 1 || size > kMaxInput) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (fuzz::HasLoops(text)) {
        return 0;
    }
    const bool board = data[0] % 2 == 0;
    std::ofstream(board ? "board.lua" : "backdrop.lua", std::ios::binary)
        .write(text.data(), std::streamsize(text.size()));
    if (board) {
        ReadBoard();
        ReadInEditor();
    } else {
        ReadBackdrop();
    }
    return 0;
}
