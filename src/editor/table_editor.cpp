/*
 * Puts objects on a table board cell by cell under the mouse and takes them off again. The tool's
 * one object travels between the tool and the board: Render puts it down tinted as a preview, and
 * RenderInfo lifts it before looking up the topmost object, so the two calls belong around the
 * drawing of the board. A click leaves the object there and gives the tool a fresh one of the same
 * type and kind. Positions are kept without the board's offset, which is added at each lookup.
 */
#include "editor/table_editor.h"

#include <algorithm>

#include "editor/editor_main.h"
#include "foundation/mouse.h"
#include "graphics/font_manager.h"
#include "hom/minigame/table_base.h"
#include "ui/ui_manager.h"

namespace table {

// Tools -----------------------------------------------------------------------------------------------

TableTool::TableTool(TableEditor* editor_, const std::string& typeName_)
    : editor(editor_), typeName(typeName_) {}

TableBoard* TableTool::GetBoard() const {
    return editor != nullptr ? editor->GetBoard() : nullptr;
}

void TableTool::StepLayer(int n) {
    const TableBoard* board = GetBoard();
    const int top = board != nullptr ? board->GetLayerCount() : 0;
    // Both ends are allowed: with three layers the value runs from 0 to 3, and without a board it
    // stays at 0.
    layer = std::clamp(layer + n, 0, top);
}

TablePlaceTool::TablePlaceTool(TableEditor* editor_, const std::string& typeName_, int kind_)
    : TableTool(editor_, typeName_), kind(kind_) {
    if (TableBoard* board = GetBoard()) {
        held = board->CreateObject(typeName, kind);
        // This pointer stays set while the board owns the object, which is how Lift knows what to
        // ask back.
        object = held.get();
    }
}

TablePlaceTool::~TablePlaceTool() {
    // Takes a preview that is still on the board back into `held`, which then frees it; otherwise
    // the red object would stay behind.
    Lift();
}

void TablePlaceTool::Lift() {
    if (object == nullptr || held) {
        return;
    }
    TableBoard* board = GetBoard();
    held = board != nullptr ? board->RemoveObject(object) : nullptr;
    // A board that dropped the object behind the tool's back leaves it nothing to hold.
    if (!held) {
        object = nullptr;
    }
}

bool TablePlaceTool::PutDown(uint32_t tint) {
    // The object has to be in hand again before it can be placed, and its own last preview must
    // not occupy the cell.
    Lift();
    TableBoard* board = GetBoard();
    if (!held || board == nullptr) {
        return false;
    }
    held->color = tint;
    int col = 0;
    int row = 0;
    board->PositionToCell(position + board->boardOffset, col, row);
    return board->PlaceObject(held, layer, col, row);
}

void TablePlaceTool::Preview() {
    PutDown(kPreviewTint);
}

void TablePlaceTool::Place() {
    if (!PutDown(kPlacedTint)) {
        // A taken cell keeps the object in the tool instead of losing it.
        return;
    }
    // The placed object now belongs to the board. Replacing both pointers keeps the next Lift from
    // taking it back.
    held = GetBoard()->CreateObject(typeName, kind);
    object = held.get();
}

// Editor ----------------------------------------------------------------------------------------------

TableEditor::TableEditor(TableBoard* board_) : board(board_) {}

TableEditor::~TableEditor() {
    // The tool gives its object back through the board while the editor is still whole.
    tool.reset();
}

void TableEditor::SetTool(const std::string& typeName, int kind) {
    toolMode = true;
    // The old tool lifts its preview before the new one is built; the assignment alone would build
    // the new one first.
    tool.reset();
    tool = std::make_unique<TablePlaceTool>(this, typeName, kind);
}

void TableEditor::DeleteTool() {
    tool.reset();
}

void TableEditor::LiftPreview() {
    if (tool) {
        tool->Lift();
    }
}

void TableEditor::Render() {
    if (tool) {
        tool->Preview();
    }
    if (showHelp) {
        FontManager::Instance().Print(math::Vec2(0.0f, 0.5f), "%s", helpText.c_str());
    }
    editor::RenderNotice();
}

void TableEditor::RenderInfo() {
    if (!tool) {
        return;
    }
    FontManager& fonts = FontManager::Instance();
    fonts.Print(math::Vec2(0.01f, 0.01f), "Layer : %i", tool->layer);
    // Without this the lookup could find the preview instead of the object placed below it.
    tool->Lift();
    const TableObject* top =
        board != nullptr ? board->ObjectAt(tool->position + board->boardOffset) : nullptr;
    fonts.Print(math::Vec2(0.01f, 0.02f), "Top : %i", top != nullptr ? top->GetLayerIndex() : 0);
}

void TableEditor::RemoveAt(const math::Vec2& boardPos) {
    if (TableDeco* deco = board->DecoAt(boardPos)) {
        board->RemoveDeco(deco);
        return;
    }
    if (TableObject* object = board->ObjectAt(boardPos)) {
        // The returned owner is not kept, so the object is freed here.
        board->RemoveObject(object);
        return;
    }
    if (TransientElement* element = board->TransientAt(boardPos)) {
        board->RemoveTransient(element, true);
    }
}

void TableEditor::OnMouseDown(int button, const math::Vec2& pos) {
    // RemoveAt uses the board untested and relies on this check.
    if (!tool || board == nullptr) {
        return;
    }
    if (const ui::UIManager* manager = ui::UIManager::Current(); manager && manager->IsPointOverUI(pos)) {
        return;
    }
    tool->SetPosition(pos);
    if (button == 0) {
        tool->Place();
    } else if (button == 1) {
        // The preview leaves first, so that the click removes what was placed and not the tool's
        // own object.
        tool->Lift();
        RemoveAt(pos + board->boardOffset);
    }
}

void TableEditor::OnPress(int button, const math::Vec2& pos) {
    if (toolMode && button == 0) {
        OnMouseDown(button, pos);
    }
}

void TableEditor::OnMouseMove(const math::Vec2& pos) {
    if (tool) {
        tool->SetPosition(pos);
    }
    // Holding the button paints: each move tries to place, and a taken cell simply refuses.
    if (input::Mouse::Instance().IsButtonDown(input::Mouse::kLeft)) {
        OnMouseDown(0, pos);
    }
}

void TableEditor::OnWheel(int direction) {
    if (tool) {
        tool->StepLayer(direction < 1 ? -1 : 1);
    }
}

void TableEditor::OnKey(int key) {
    switch (key) {
    case kKeySpace:
        DeleteTool();
        break;
    case kKeyUp:
        if (tool) {
            tool->StepLayer(1);
        }
        break;
    case kKeyDown:
        if (tool) {
            tool->StepLayer(-1);
        }
        break;
    case kKeyH:
        showHelp = !showHelp;
        break;
    default:
        break;
    }
}

} // namespace table
