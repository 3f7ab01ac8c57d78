#pragma once
// The credits screen: a game state whose panel holds 17 text rows that carry the lines of the credits
// file up the screen, one after another, without end.
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "gameflow/ui_state.h"

namespace camera {
class AbstractCamera;
}
namespace ui {
class UIWidget;
}

class CreditState : public gameflow::UIState {
public:
    static constexpr int kRows = 17;
    static constexpr float kRowTime = 7.0f;
    static constexpr const char* kPanelFile = "ui/credits.ui";
    static constexpr const char* kCreditsFile = "scripts/credits.lua";

    struct Row {
        ui::UIWidget* widget = nullptr;
        math::Counter counter{kRowTime};
    };
    struct Line {
        std::string text;
        bool heading = false;
    };

    explicit CreditState(camera::AbstractCamera* camera);
    ~CreditState() override;

    // False when the credits cannot be shown (no file, or no panel).
    bool Enter() override;
    bool Exit() override;
    bool Update(float dt) override;
    const char* GetTypeName() const override { return "credit_state"; }

    // The row shows the next line and the line after that becomes next.
    void AssignNextLine(Row& row);

    Row rows[kRows];
    std::vector<Line> lines;
    int nextLine = 0;
    float endHeight = 0.0f;
    float startHeight = 1.0f;

private:
    bool LoadLines();
};
