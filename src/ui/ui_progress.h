#pragma once
// The widget kind "progress": a bar drawn from an empty image and a full image cut (or faded) to a
// value between 0 and 1.
#include "ui/ui_widget.h"

namespace ui {

class UIProgress : public UIWidget {
public:
    enum ProgressType { kHorz = 0, kVert = 1, kFade = 2, kFadeHorz = 3, kFadeVert = 4 };
    // The state sprites that hold the two images.
    static constexpr int kFullSprite = 3;
    static constexpr int kEmptySprite = 4;

    explicit UIProgress(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIProgress() override;

    void SetProgress(float value);
    float GetProgress() const { return value; }
    static std::string ProgressTypeName(int type);

    bool Load(const script::LuaObject& table) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    void SetColor(float r, float g, float b, float a) override;
    std::unique_ptr<UIWidget> Clone() override;
    bool SaveExtra(script::WriteLua& writer) override;

    int progressType = kHorz;
    float value = 0.0f;
    bool flipped = false;
    bool flipFade = false;
    uint32_t fullColor = 0xFFFFFFFFu;
    uint32_t emptyColor = 0xFFFFFFFFu;
};

} // namespace ui
