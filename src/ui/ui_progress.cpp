/*
 * Draws a bar from two images laid over each other: the empty one whole, then the full one cut,
 * faded or both, depending on the type. Load chooses the images and the type, SetProgress keeps
 * the value between 0 and 1, and Render derives the cut and the fade from that value on each call.
 * Both images live in slots of the widget's sprite array, and their colours are copies of the
 * widget's colour, renewed by Load and SetColor.
 */
#include "ui/ui_progress.h"

#include <algorithm>

#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "foundation/write_lua.h"
#include "ui/ui_manager.h"

namespace ui {

namespace {
// Indexed by the ProgressType value, so the order must match the enum. The names are lower case
// because Load lowers the script's text before comparing.
const char* const kProgressNames[5] = {"horz", "vert", "fade", "fade_horz", "fade_vert"};
}

UIProgress::UIProgress(UIWidget* parent, const std::string& widgetName) : UIWidget(parent, widgetName) {
    type = kTypeProgress;
}

UIProgress::~UIProgress() = default;

void UIProgress::SetProgress(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
}

std::string UIProgress::ProgressTypeName(int t) {
    // A type outside the table is named "horz".
    return t >= 0 && t < 5 ? kProgressNames[t] : kProgressNames[0];
}

bool UIProgress::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    std::string full, empty;
    script::GetString(full, table, "ProgressFull", "");
    if (!full.empty()) {
        sprites[kFullSprite].Setup(full, uv1, uv2, false);
        sprites[kFullSprite].Update(0.0f);
    }
    script::GetString(empty, table, "ProgressEmpty", "");
    if (!empty.empty()) {
        sprites[kEmptySprite].Setup(empty, uv1, uv2, false);
        sprites[kEmptySprite].Update(0.0f);
    }
    SetProgress(script::GetFloat(table, "Progress", 0.0f));
    std::string typeName;
    script::GetString(typeName, table, "ProgressType", "");
    // Without a ProgressType, HorizProgress decides, and a table with neither gives a vertical
    // bar. A name that is not in the list gives a horizontal one.
    if (typeName.empty()) {
        progressType = script::GetBool(table, "HorizProgress", false) ? kHorz : kVert;
    } else {
        progressType = kHorz;
        const std::string lower = util::ToLower(typeName);
        for (int i = 0; i < 5; ++i)
            if (lower == kProgressNames[i])
                progressType = i;
    }
    flipped = script::GetBool(table, "Flipped", false);
    // FlipFade follows Flipped unless the table sets it, so Flipped has to be read first.
    flipFade = script::GetBool(table, "FlipFade", flipped);
    fullColor = color;
    emptyColor = color;
    return true;
}

bool UIProgress::SaveExtra(script::WriteLua& w) {
    if (sprites[kEmptySprite].HasImage())
        w.WriteString("ProgressEmpty", sprites[kEmptySprite].GetName());
    if (sprites[kFullSprite].HasImage())
        w.WriteString("ProgressFull", sprites[kFullSprite].GetName());
    w.WriteFloat("Progress", value);
    w.WriteInt("HorizProgress", progressType == kHorz ? 1 : 0);
    w.WriteString("ProgressType", ProgressTypeName(progressType));
    w.WriteInt("Flipped", flipped ? 1 : 0);
    if (progressType >= kFade)
        w.WriteInt("FlipFade", flipFade ? 1 : 0);
    return true;
}

void UIProgress::SetColor(float r, float g, float b, float a) {
    // The base call comes first because both layers copy the colour it leaves; separate colours
    // given to the two layers before are overwritten.
    UIWidget::SetColor(r, g, b, a);
    fullColor = color;
    emptyColor = color;
}

bool UIProgress::Tick(float dt) {
    sprites[kFullSprite].Update(dt);
    sprites[kEmptySprite].Update(dt);
    UIWidget::Tick(dt);
    return true;
}

std::unique_ptr<UIWidget> UIProgress::Clone() {
    auto copy = std::make_unique<UIProgress>(parent, NextCloneName());
    CopyInto(*copy);
    // The fields of this class are copied one by one; a new field needs a line here or the clone
    // keeps its default.
    copy->progressType = progressType;
    copy->value = value;
    copy->fullColor = fullColor;
    copy->emptyColor = emptyColor;
    copy->flipped = flipped;
    copy->flipFade = flipFade;
    return copy;
}

bool UIProgress::Render(bool force) {
    if (!force && (!visible || IsDragged()))
        return false;
    // Flipping mirrors the value and not the side the cut starts from: at 0.3 a flipped horizontal
    // bar shows its left 70 percent, and a flipped vertical one its lowest 30 percent.
    const float v = flipped ? 1.0f - value : value;
    math::Vec2 clipMin = pos, clipMax = pos + size;
    if (progressType == kHorz || progressType == kFadeHorz) {
        clipMax = pos + math::Vec2(v * size.x, size.y);
    } else if (progressType == kVert || progressType == kFadeVert) {
        // The part below v x height shows: a vertical bar shrinks downward as the value grows.
        clipMin = pos + math::Vec2(0.0f, v * size.y);
    }
    uint32_t full = fullColor;
    if (progressType >= kFade) {
        const float f = flipFade ? 1.0f - value : value;
        // Only the top byte, the alpha, is scaled: at a factor of 0.5, 0xFF becomes 127 (0x7F) and
        // 0xFFFFFFFF becomes 0x7FFFFFFF.
        full = (full & 0x00FFFFFFu) | (uint32_t(int(float(full >> 24) * f)) & 0xFFu) << 24;
    }
    UISprite& emptySprite = sprites[kEmptySprite];
    emptySprite.SetRect(pos, size, rotation, scale, emptyColor);
    emptySprite.Render();
    UISprite& fullSprite = sprites[kFullSprite];
    fullSprite.SetRect(pos, size, rotation, scale, full);
    if (progressType == kFade) {
        // The plain fade has no cut. The other types skip the full image when the cut is empty, as
        // for a horizontal bar at v = 0 or a vertical one at v = 1.
        fullSprite.Render();
    } else if (clipMax.x > clipMin.x && clipMax.y > clipMin.y) {
        if (v < 1.0f) {
            // The snapping flag is global, so it is saved, switched off for this one draw and put
            // back at once.
            const bool snap = screen::values.pixelSnap;
            screen::values.pixelSnap = false;
            fullSprite.RenderClipped(clipMin, clipMax);
            screen::values.pixelSnap = snap;
        } else {
            fullSprite.Render();
        }
    }
    // The base class's Render is not called here, so the text, the children and the count of drawn
    // widgets are handled directly, after the bar so that they lie over it.
    textBox.Render();
    for (const auto& e : Entries())
        e.item->Render(false);
    ++manager->widgetsDrawn;
    return true;
}

} // namespace ui
