#pragma once
// The board editor's controller as the table boards see it: attached to a board while it is edited,
// ticked, drawn and fed the board's input. The board editor's tools come with the editors; until then
// the controller holds no tool and edits nothing.
#include "foundation/vec2.h"

namespace table {
class TableBoard;
}

namespace editor {

class TableEditController {
public:
    explicit TableEditController(table::TableBoard* board_) : board(board_) {}
    virtual ~TableEditController() = default;
    TableEditController(const TableEditController&) = delete;
    TableEditController& operator=(const TableEditController&) = delete;

    virtual void OnKey(int /*key*/) {}
    virtual void OnMouseButton(int /*button*/, const math::Vec2& /*pos*/) {}
    virtual void OnMouseMove(const math::Vec2& /*from*/, const math::Vec2& /*to*/) {}
    virtual void OnMouseWheel(int /*delta*/, const math::Vec2& /*pos*/) {}
    virtual void Render() {}
    virtual void Tick(float /*dt*/) {}
    // Deletes the current tool, taking its preview object off the board.
    virtual void DeleteTool() {}
    // The tool's preview object leaves the board while the board is counted or drawn.
    virtual void HidePreview() {}
    virtual void ShowPreview() {}

    table::TableBoard* GetBoard() const { return board; }

private:
    table::TableBoard* board;
};

} // namespace editor
