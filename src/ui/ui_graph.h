#pragma once
// The widget kind "graph": a value curve from a list of node values, drawn as a filled band, a line of
// point images, vertical columns, horizontal level lines and marks, that rises from a baseline or drops
// back to it ("graph_risen", "graph_dropped").
#include <vector>

#include "foundation/color.h"
#include "ui/tr_sprite.h"
#include "ui/ui_widget.h"

namespace ui {

class UIGraph : public UIWidget {
public:
    enum State { kRising = 0, kDropping = 1, kRisen = 2, kDropped = 3 };

    struct LevelLine {
        float value = 0.0f;
        float y = 0.0f;
        math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
        bool additive = false;
    };
    struct Mark {
        int node = 0;
        math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
        bool additive = false;
    };

    explicit UIGraph(UIWidget* parent = nullptr, const std::string& name = std::string());

    bool Load(const script::LuaObject& table) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;

    // The callers' side of the state machine and the collections.
    void StartRise();
    void StartDrop();
    void AddLevelLine(float value, const math::Color& color, bool additive);
    void AddMark(int node, const math::Color& color, bool additive);
    void SetNodes(const std::vector<float>& values);
    void ComputeArea();
    void ComputeHeights();

    float heightSpeed = 1.0f;
    float heightAcceleration = 1.0f;
    bool rangeAuto = true;
    math::Vec2 range{0.0f, 100.0f};
    math::Vec2 tlOffset;
    math::Vec2 brOffset;
    std::vector<float> nodes;
    float zeroHeight = 0.0f;
    math::Vec2 pointSize;
    float columnWidth;
    math::Color columnColor{1.0f, 1.0f, 1.0f, 1.0f};
    int columnEvery = 1000;
    float levelHeight;
    float levelShift = 0.0f;
    math::Vec2 markSize;
    TrSprite fill, point, column, level, mark;
    float areaLeft = 0.0f, areaTop = 0.0f, areaWidth = 0.0f, areaHeight = 0.0f;
    bool areaValid = false;
    std::vector<float> heights;
    float levelValue = 0.0f;
    float speed = 1.0f;
    int graphState = kDropped;
    std::vector<LevelLine> levelLines;
    std::vector<Mark> marks;
};

} // namespace ui
