#pragma once
// The small editor attached to a table board while it is edited: a tool places board objects cell by
// cell on a chosen layer, a right click takes away what lies under the pointer, and the help and layer
// numbers are shown. The board keeps it, draws it and deletes it.
#include <memory>
#include <string>

#include "foundation/vec2.h"
#include "hom/minigame/table_base.h"

namespace table {

class TableEditor;

class TableTool {
public:
    TableTool(TableEditor* editor, const std::string& typeName);
    virtual ~TableTool() = default;
    TableTool(const TableTool&) = delete;
    TableTool& operator=(const TableTool&) = delete;

    // Shows what the tool would do at its position.
    virtual void Preview() = 0;
    virtual void Place() = 0;
    virtual void SetPosition(const math::Vec2& pos) { position = pos; }
    // Up to the board's layer count: placing there adds a layer.
    virtual void StepLayer(int n);
    // Takes the preview off the board again.
    virtual void Lift() = 0;

    TableBoard* GetBoard() const;

    math::Vec2 position;
    TableEditor* editor;
    std::string typeName;
    int layer = 0;
};

// Holds one unplaced object: shown red at the pointer's cell, white and left on the board once placed.
class TablePlaceTool : public TableTool {
public:
    static constexpr uint32_t kPreviewTint = 0xFFFF0000u;
    static constexpr uint32_t kPlacedTint = 0xFFFFFFFFu;

    TablePlaceTool(TableEditor* editor, const std::string& typeName, int kind);
    ~TablePlaceTool() override;

    void Preview() override;
    void Place() override;
    void Lift() override;

    TableObject* GetObject() const { return object; }
    int GetKind() const { return kind; }

private:
    // Puts the object on the tool's layer at the cell under its position; false when the cell is taken.
    bool PutDown(uint32_t tint);

    // The object being placed; owned through `held` while it is off the board.
    TableObject* object = nullptr;
    std::unique_ptr<TableObject> held;
    int kind;
};

class TableEditor : public BoardEditor {
public:
    static constexpr int kKeySpace = 32;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyDown = 40;
    static constexpr int kKeyH = 72;

    explicit TableEditor(TableBoard* board);
    ~TableEditor() override;
    TableEditor(const TableEditor&) = delete;
    TableEditor& operator=(const TableEditor&) = delete;

    // Before the board's layers are drawn: the tool's preview goes on the board.
    void Render() override;
    // After them: the layer numbers, and the preview leaves the board.
    void RenderInfo() override;
    void OnMouseDown(int button, const math::Vec2& pos) override;
    virtual void OnPress(int button, const math::Vec2& pos);
    void OnMouseMove(const math::Vec2& pos) override;
    void OnWheel(int direction) override;
    void OnKey(int key) override;

    // A new place tool for that type and kind replaces the current one.
    void SetTool(const std::string& typeName, int kind);
    void DeleteTool() override;
    void LiftPreview() override;

    TableTool* GetTool() const { return tool.get(); }
    TableBoard* GetBoard() const { return board; }

    bool toolMode = false;
    bool showHelp = true;
    std::string helpText;

private:
    // Right click: a decoration, else a board object, else a backdrop element under the point goes.
    void RemoveAt(const math::Vec2& boardPos);

    std::unique_ptr<TableTool> tool;
    TableBoard* board;
};

} // namespace table
