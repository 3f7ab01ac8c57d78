/*
 * Specializes the drop game for targets that show their value either as a color or as an image
 * whose name ends in the value. The parameters choose between the two looks and decide whether a
 * value that does not match may show at all. FindEntryItem ties an entry to its room item,
 * ApplyValue records a value on the entry and repaints that item, and DrawCursor shows the carried
 * value as a named cursor state or as an icon centered on the mouse.
 */
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_drop.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

struct Tint {
    const char* name;
    float r;
    float g;
    float b;
};

constexpr Tint kTints[] = {
    {"red", 1.0f, 0.0f, 0.0f},    {"green", 0.0f, 1.0f, 0.0f},  {"blue", 0.0f, 0.0f, 1.0f},
    {"yellow", 1.0f, 1.0f, 0.0f}, {"orange", 1.0f, 0.5f, 0.0f}, {"cyan", 0.0f, 1.0f, 1.0f},
    {"purple", 0.5f, 0.0f, 1.0f}, {"brown", 0.5f, 0.25f, 0.0f}, {"pink", 1.0f, 0.5f, 0.5f},
};

} // namespace

HOMMinigameColorDropper::HOMMinigameColorDropper(HOMRoom* room) : HOMMinigameDropBase(room) {}

HOMMinigameColorDropper::~HOMMinigameColorDropper() {
    cursorSource = nullptr;
}

void HOMMinigameColorDropper::ReadParams() {
    HOMMinigameDropBase::ReadParams();
    // The tests are strictly above zero, so both 0 and the -1 fallback leave a switch off.
    colorOnly = GetParam("ColorOnly", -1.0f) > 0.0f;
    useCursor = GetParam("UseCursor", -1.0f) > 0.0f;
    colorCorrectOnly = GetParam("ColorCorrectOnly", -1.0f) > 0.0f;
}

bool HOMMinigameColorDropper::TintOf(const std::string& name, float& r, float& g, float& b) {
    for (const Tint& tint : kTints) {
        if (EqualNoCase(name, tint.name)) {
            r = tint.r;
            g = tint.g;
            b = tint.b;
            return true;
        }
    }
    // An unknown name gives white as well as false, so a caller such as ApplyValue that ignores
    // the result still has usable channels.
    r = g = b = 1.0f;
    return false;
}

bool HOMMinigameColorDropper::FindEntryItem(DropEntry& entry) {
    if (!HasRoom() || entry.listEntry == nullptr) {
        return false;
    }
    // Item "jar_" with value "red" looks for "jar_red". A failed search leaves entry.item null,
    // which ApplyValue tolerates.
    const std::string name = entry.listEntry->Item + entry.value;
    entry.item = FindRoomItem(name);
    if (entry.item == nullptr) {
        ELOG(MSG_WARNING) << "Could not find item " << name << " in room!";
        return false;
    }
    return true;
}

void HOMMinigameColorDropper::ApplyValue(DropEntry& entry, const std::string& value) {
    entry.current = value;
    const bool correct = Matches(entry, value);
    if (colorOnly) {
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        // With colorCorrectOnly a wrong value keeps the white set above, which also wipes the tint
        // of an earlier correct one.
        if (!colorCorrectOnly || correct) {
            TintOf(value, r, g, b);
        }
        if (entry.item != nullptr) {
            entry.item->color = math::Color(r, g, b, 1.0f);
        }
        return;
    }
    if (entry.item == nullptr || entry.listEntry == nullptr) {
        return;
    }
    std::string image = entry.listEntry->Item;
    bool flag = false;
    if (!colorCorrectOnly) {
        image += value;
    } else if (correct) {
        image += value;
        flag = true;
    }
    // The item animation gets the first chance to swap the image; SetImage is the fallback when
    // there is none or it declines.
    if (!itemAnim || !itemAnim->ChangeImage(entry.item, image, flag ? 1 : 0, 0)) {
        entry.item->SetImage(image);
    }
}

void HOMMinigameColorDropper::DrawCursor(DropEntry* source, const math::Vec2& /*offset*/, float /*zoom*/) {
    if (source == nullptr) {
        return;
    }
    if (useCursor) {
        HOMCursorManager::Instance().SetCursorState("cursor_" + source->value, false, false);
        return;
    }
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    const std::string icon = hooks != nullptr && source->item != nullptr
                                 ? hooks->GetSmallIconName(source->item->name)
                                 : std::string();
    // The icon's name is compared too: rebuilt entries may reuse a freed entry's address.
    if (source != cursorSource || icon != cursorIcon) {
        cursorSource = source;
        cursorIcon = icon;
        cursorSprite.Release();
        if (!icon.empty()) {
            cursorSprite.Setup(icon, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        }
    }
    if (!cursorSprite.HasImage()) {
        return;
    }
    math::Vec2 size = cursorSprite.size;
    cursorSprite.GetSize(size, 1.0f);
    cursorSprite.size = size;
    // Half the size is taken off to center the icon: a 64 by 64 icon with the mouse at (200, 100)
    // gets position (168, 68).
    cursorSprite.pos = input::Mouse::Instance().GetPosition() - size * 0.5f;
    cursorSprite.Render();
}

} // namespace hom
