#pragma once
// The playing surface of the board mini-games: a background picture, a stack of layers whose half-cell
// grids hold table objects, and decorations under or over the layers; read from and written to board
// files (global table "TableTop").
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "hom/minigame/transient_backdrop.h"
#include "ui/ui_sprite.h"

struct lua_State;

namespace script {
class LuaObject;
class WriteLua;
} // namespace script

namespace table {

class TableBoard;
class TableLayer;

// What a board needs of the editor attached while it is edited (the developer tools' TableEditor).
class BoardEditor {
public:
    virtual ~BoardEditor() = default;

    // Before the board's layers are drawn: the tool's preview goes on the board.
    virtual void Render() = 0;
    // After them: the layer numbers, and the preview leaves the board.
    virtual void RenderInfo() = 0;
    virtual void OnMouseDown(int button, const math::Vec2& pos) = 0;
    virtual void OnMouseMove(const math::Vec2& pos) = 0;
    virtual void OnWheel(int direction) = 0;
    virtual void OnKey(int key) = 0;
    // The tool goes, with the object it holds.
    virtual void DeleteTool() = 0;
    // Takes the tool's preview off the board (before the board is counted, cleared or saved).
    virtual void LiftPreview() = 0;
};

class TableObject {
public:
    TableObject(const std::string& typeName, int value);
    virtual ~TableObject();
    TableObject(const TableObject&) = delete;
    TableObject& operator=(const TableObject&) = delete;

    virtual void Tick(float dt);
    virtual void RenderAt(const math::Vec2& pos);
    virtual void Render();
    virtual void RenderExtra() {}
    virtual void RenderHook2() {}
    virtual void RenderHook3() {}
    virtual void Select() { state = kSelected; }
    virtual void Deselect() { state = kNormal; }
    virtual void SetState3() { state = 3; }
    virtual void SetState4() { state = 4; }
    // The object does not take clicks itself.
    virtual bool OnClick() { return false; }
    virtual void DrawFace();
    virtual void DrawLeftSide();
    virtual void DrawBottomSide();

    void DrawAt(const math::Vec2& pos, bool withSides, ui::UISprite* sprite);
    int GetLayerIndex() const;
    TableBoard* GetBoard() const;
    // CellToPosition of its cell plus its layer's offset.
    math::Vec2 GetScreenPos() const;

    static constexpr int kNormal = 0;
    static constexpr int kSelected = 2;

    TableLayer* layer = nullptr;
    int col = 0;
    int row = 0;
    std::string typeName;
    int value = 0;
    ui::UISprite face;
    ui::UISprite leftSide;
    ui::UISprite bottomSide;
    uint32_t color = 0xFFFFFFFFu;
    int state = kNormal;
};

using CellSlot = std::unique_ptr<TableObject>;
// Called with the cell slot itself, which it may replace or clear.
using ObjectCallback = std::function<void(CellSlot& slot, TableBoard* board, void* user)>;

class TableLayer {
public:
    TableLayer(TableBoard* board, int index);
    virtual ~TableLayer();
    TableLayer(const TableLayer&) = delete;
    TableLayer& operator=(const TableLayer&) = delete;

    virtual void Tick(float dt);
    virtual void Render(bool ascending);
    virtual void RenderExtras();
    virtual void Load(const script::LuaObject& table);
    virtual void Save(script::WriteLua& writer) const;
    // Objects of cells outside the new size are deleted.
    virtual void Resize(int oldWidth, int oldHeight, int newWidth, int newHeight);
    // Takes the object on success; on failure the caller keeps it.
    virtual bool Place(std::unique_ptr<TableObject>& object, int col, int row);

    TableObject* Get(int col, int row) const;
    bool Has(int col, int row) const { return Get(col, row) != nullptr; }
    bool HasAbove(int col, int row) const;
    bool IsFree(int col, int row) const;
    int CountObjects() const;
    // The object leaves its cell and is handed back; null when this layer does not hold it.
    std::unique_ptr<TableObject> RemoveObject(TableObject* object);
    void ForEach(const ObjectCallback& callback, void* user, int flags);
    math::Vec2 GetOffset() const;
    math::Vec2 GetShift() const;

    TableBoard* GetBoard() const { return board; }
    int GetIndex() const { return index; }
    void SetIndex(int i) { index = i; }

private:
    struct Range {
        int minCol, minRow, maxCol, maxRow;
    };
    Range VisibleRange() const;
    bool InGrid(int col, int row) const;

    TableBoard* board;
    int index;
    int width;
    int height;
    std::vector<CellSlot> cells;
};

class TableDeco {
public:
    TableDeco() = default;
    virtual ~TableDeco() = default;
    TableDeco(const TableDeco&) = delete;
    TableDeco& operator=(const TableDeco&) = delete;

    virtual void SetImage(const std::string& name);
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset);
    virtual void Draw(const math::Vec2& pos);
    bool Contains(const math::Vec2& point) const;

    ui::UISprite sprite;
    std::string imageName;
    int layer = 5;
    math::Vec2 position;
    int rotation = 0;
};

// Random values 1..n, each drawn at most `copies` times before the bag refills.
class ShuffleBag {
public:
    ShuffleBag(int n, int copies);
    int Draw();
    void Return(int value);
    int Remaining() const { return n * copies - drawn; }

private:
    int n;
    int copies;
    std::vector<int> counts;
    int drawn = 0;
};

class TableBoard : public TransientBackdropHolder {
public:
    static constexpr int kLoadHeader = 1;
    static constexpr int kLoadLayers = 2;
    static constexpr int kLoadDecos = 4;
    static constexpr int kLoadCustom = 8;
    static constexpr int kLoadAll = -1;
    // Bounds that keep a damaged file from asking for absurd amounts of memory.
    static constexpr int kMaxSide = 256;
    static constexpr int kMaxLayers = 64;

    TableBoard();
    ~TableBoard() override;

    virtual void Tick(float dt);
    virtual void Render(bool ascending);
    virtual void RenderExtras();
    virtual bool Load(const std::string& file, int flags);
    bool LoadAll(const std::string& file) { return Load(file, kLoadAll); }
    virtual bool Save(const std::string& file, int flags);
    bool SaveAll(const std::string& file) { return Save(file, kLoadAll); }
    virtual void Resize(int newWidth, int newHeight);
    virtual void Clear(int flags);
    void ClearAll() { Clear(kLoadAll); }
    // Takes the object on success; on failure the caller keeps it.
    virtual bool PlaceObject(std::unique_ptr<TableObject>& object, int layer, int col, int row);
    virtual std::unique_ptr<TableObject> CreateObject(const std::string& typeName, int value) = 0;
    virtual TableObject* GetHintObject() { return nullptr; }
    virtual void ForwardMouseButton(int button, const math::Vec2& pos);
    virtual void ForwardMouseMove(const math::Vec2& from, const math::Vec2& to);
    virtual void ForwardMouseWheel(int delta, const math::Vec2& pos);
    virtual void ForwardKey(int key);
    virtual TableLayer* GetFreeLayer(const TableObject* object) const;
    virtual void OnLoaded(lua_State* /*state*/) {}
    virtual void OnSaved(script::WriteLua& /*writer*/) {}
    virtual void ReadHeader(const script::LuaObject& table);
    virtual void WriteHeader(script::WriteLua& writer) const;
    virtual void ReadLayers(const script::LuaObject& table);
    virtual void WriteLayers(script::WriteLua& writer) const;
    virtual void ReadDecos(const script::LuaObject& table);
    virtual void WriteDecos(script::WriteLua& writer) const;
    virtual void ReadCustom(lua_State* /*state*/) {}
    virtual void WriteCustom(script::WriteLua& /*writer*/) {}

    // Geometry.
    math::Vec2 CellToPosition(int col, int row) const;
    math::Vec2 CellSize(float a, float b) const;
    void PositionToCell(const math::Vec2& pos, int& col, int& row) const;

    // Objects and layers.
    std::unique_ptr<TableObject> RemoveObject(TableObject* object);
    TableObject* ObjectAt(const math::Vec2& boardPos) const;
    TableObject* TopObjectAt(int col, int row) const;
    TableLayer* GetLayer(int index) const;
    int GetLayerCount() const { return int(layers.size()); }
    void ForEachObject(const ObjectCallback& callback, void* user, int flags);

    // Decorations and background.
    void SetBackground(const std::string& image);
    TableDeco* DecoAt(const math::Vec2& pos) const;
    void AddDeco(std::unique_ptr<TableDeco> deco);
    std::unique_ptr<TableDeco> RemoveDeco(TableDeco* deco);
    const std::vector<std::unique_ptr<TableDeco>>& GetDecos() const { return decos; }

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const std::string& GetFileName() const { return fileName; }
    // The file last read, for messages.
    const std::string& GetSource() const { return source; }
    const std::string& GetBackgroundName() const { return backgroundName; }
    // The editor attached while the board is edited, or null.
    BoardEditor* GetEditor() const { return boardEditor.get(); }
    // Replaces (and deletes) the attached editor.
    void SetEditor(std::unique_ptr<BoardEditor> newEditor);

    math::Vec2 cellSize;
    math::Vec2 origin;
    math::Vec2 sideFaceSize;
    math::Vec2 bottomFaceSize;
    math::Vec2 boardOffset;

protected:
    // Sets width and height as read, without touching the layers.
    void SetSize(int newWidth, int newHeight);

    std::string fileName;
    std::string source;
    int width = 10;
    int height = 10;
    std::vector<std::unique_ptr<TableLayer>> layers;
    std::vector<std::unique_ptr<TableDeco>> decos;
    ui::UISprite background;
    std::string backgroundName;
    std::unique_ptr<BoardEditor> boardEditor;
};

} // namespace table
