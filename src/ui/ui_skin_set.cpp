/*
 * Reads named skins from a script file and draws them as frames of nine pieces or as one stretched
 * image. Load refills the registry and raises its generation counter, while each skin element
 * holds a plain pointer into the registry together with the generation it was found in. Rendering
 * and size clamping both go through GetData, which renews that pointer after a reload.
 */
#include "ui/ui_skin_set.h"

#include <cmath>

#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"

namespace ui {

namespace {

std::unique_ptr<UISkinSet>& Holder() {
    // The local static is built on first use, so it doesn't depend on the order in which other
    // statics are set up. Holding a pointer lets ResetForTests drop the set.
    static std::unique_ptr<UISkinSet> holder;
    return holder;
}

// The order gives the state index that Render receives: normal, hover, pressed. The piece keys
// below follow row x 3 + column.
const char* const kStateKeys[3] = {"MouseOff", "MouseOver", "MouseClick"};
const char* const kPieceKeys[9] = {"TL", "TC", "TR", "CL", "CC", "CR", "BL", "BC", "BR"};

void SetupPiece(UISprite& sprite, const std::string& image) {
    if (image.empty()) {
        sprite.Release();
        return;
    }
    sprite.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    // The natural size is stored because Render takes the cell size from the TL piece.
    sprite.GetSize(sprite.size, 1.0f);
}

void ReadState(UISkinData::State& state, const script::LuaObject& value) {
    // A string means one whole image and a table means nine pieces; any other value leaves the
    // state as it is, so in a new skin it has no picture.
    if (value.IsString()) {
        state.wholeImage = true;
        SetupPiece(state.sprites[9], value.GetString());
    } else if (value.IsTable()) {
        state.wholeImage = false;
        for (int i = 0; i < 9; ++i) {
            std::string image;
            script::GetString(image, value, kPieceKeys[i], "");
            SetupPiece(state.sprites[i], image);
        }
    }
}

} // namespace

UISkinSet& UISkinSet::Instance() {
    auto& holder = Holder();
    if (!holder)
        holder = std::make_unique<UISkinSet>();
    return *holder;
}

void UISkinSet::ResetForTests() {
    Holder().reset();
}

UISkinSet::UISkinSet() = default;
UISkinSet::~UISkinSet() = default;

void UISkinSet::Load(const std::string& file) {
    // Clearing and counting come before the file is read, so a failed load leaves an empty set and
    // elements still notice that their old pointers are out of date.
    skins.Clear();
    ++generation;
    script::StateHolder holder;
    if (!holder.LoadScript(file)) {
        ELOG(MSG_ERROR) << "Unable to load UI theme " << file << "!";
        return;
    }
    script::LuaObject table;
    holder.GetObject(table, "Skin");
    if (!table.IsTable())
        return;
    const int count = table.GetCount();
    for (int i = 1; i <= count; ++i) {
        const script::LuaObject element = table.GetByIndex(i);
        auto skin = std::make_unique<UISkinData>();
        if (element.IsTable()) {
            script::GetString(skin->name, element, "Name", "");
            skin->clampSize = script::GetBool(element, "ClampSize", true);
            for (int s = 0; s < 3; ++s)
                ReadState(skin->states[s], element.GetByName(kStateKeys[s]));
        }
        // The first skin of a name stays; a later one is dropped.
        skins.Add(skin->name, skin);
    }
}

std::unique_ptr<UISkinElement> UISkinSet::CreateElement(const std::string& name) {
    return std::make_unique<UISkinElement>(name);
}

// ---------------------------------------------------------------------------------------------------

UISkinElement::UISkinElement(const std::string& skinName) : name(skinName) {
    UISkinSet& set = UISkinSet::Instance();
    // The name may have no skin, so the users of the pointer test it for null. The generation is
    // stored with it for the later comparison in GetData.
    data = set.Find(name);
    generation = set.GetGeneration();
}

UISkinData* UISkinElement::GetData() {
    UISkinSet& set = UISkinSet::Instance();
    // After a reload of the skin file the old data is gone: look the name up again.
    if (generation != set.GetGeneration()) {
        data = set.Find(name);
        generation = set.GetGeneration();
    }
    // The pointer holds only until the next Load; fetch it again instead of keeping it.
    return data;
}

void UISkinElement::Render(int state, const math::Vec2& pos, const math::Vec2& size, uint32_t color) {
    util::ProfileScope scope("UISkinElement");
    UISkinData* skin = GetData();
    if (!skin)
        return;
    if (state < 0 || state > 2)
        state = 0;
    UISkinData::State* s = &skin->states[state];
    // Slot 9 or the TL piece stands for the whole state. A hover or pressed state without it falls
    // back to the normal one, and if that lacks it too, nothing is drawn.
    if (!s->sprites[s->wholeImage ? 9 : 0].HasImage()) {
        if (state == 0)
            return;
        s = &skin->states[0];
        if (!s->sprites[s->wholeImage ? 9 : 0].HasImage())
            return;
    }
    if (s->wholeImage) {
        UISprite& whole = s->sprites[9];
        whole.SetRect(pos, size, 0.0f, 0.0f, color);
        whole.Render();
        return;
    }
    // Every corner takes the TL piece's size, and the middle column and row get what is left. A
    // 0.5 x 0.3 frame with cells of 0.1 has a middle 0.3 wide and 0.1 high.
    const float cw = s->sprites[0].size.x;
    const float ch = s->sprites[0].size.y;
    const float cx = size.x - 2.0f * cw;
    const float cy = size.y - 2.0f * ch;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // In a small frame the middle goes first, then the far column or row. At width 0.15
            // with cells of 0.1, cx is -0.05, so the middle column is skipped and the right one
            // starts at 0.05, over the left one.
            if ((i == 1 && cx < 0.0f) || (j == 1 && cy < 0.0f) || (i == 2 && size.x <= cw) ||
                (j == 2 && size.y <= ch))
                continue;
            math::Vec2 at(pos.x + float(i) * cw, pos.y + float(j) * ch);
            math::Vec2 extent(cw, ch);
            // The last column and row are placed from the far edge, so the frame ends exactly at
            // the requested size.
            if (i == 2)
                at.x = pos.x + size.x - cw;
            if (j == 2)
                at.y = pos.y + size.y - ch;
            if (i == 1)
                extent.x = cx;
            if (j == 1)
                extent.y = cy;
            UISprite& piece = s->sprites[j * 3 + i];
            piece.SetRect(at, extent, 0.0f, 0.0f, color);
            piece.Render();
        }
    }
}

math::Vec2 UISkinElement::ClampSize(const math::Vec2& size) {
    UISkinData* skin = GetData();
    if (!skin || !skin->clampSize)
        return size;
    UISkinData::State& s = skin->states[0];
    math::Vec2 cell(0.0f, 0.0f);
    if (s.wholeImage)
        s.sprites[9].GetSize(cell, 1.0f);
    else if (s.sprites[0].HasImage())
        s.sprites[0].GetSize(cell, 1.0f);
    // A size of practically zero means none was given: the result is the whole image's own size,
    // or three cells by three.
    if (size.Length() < 0.001f)
        return s.wholeImage ? cell : cell * 3.0f;
    if (s.wholeImage)
        return size;
    // A skin without a cell size has nothing to round to.
    if (cell.x <= 0.0f || cell.y <= 0.0f)
        return size;
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    // Sizes round up to whole cells, less a small tolerance. With cells of 0.1 and W = 1000, 0.25
    // gives ceil(2.4995) = 3 cells, or 0.3, while 0.20003 gives ceil(1.9998) = 2 cells and isn't
    // pushed to a third.
    return math::Vec2(std::ceil(size.x / cell.x - 0.5f / W) * cell.x,
                      std::ceil(size.y / cell.y - 0.5f / H) * cell.y);
}

} // namespace ui
