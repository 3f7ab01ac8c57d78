#include "hom/rooms/kinds/hom_item_manipulator.h"

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

bool SetupIcon(ui::UISprite& icon, const std::string& name) {
    if (name.empty()) {
        icon.Release();
        return false;
    }
    return icon.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

} // namespace

HOMItemManipulator::HOMItemManipulator(HOMRoom* room) : HOMItem(room) {}

HOMItemManipulator::~HOMItemManipulator() = default;

void HOMItemManipulator::Init(const std::string& itemName, const std::string& itemImage, int x, int y,
                              int width, int height, int itemDepth, const std::string& itemExtra) {
    Detach();
    HOMItem::Init(itemName, itemImage, x, y, width, height, itemDepth, itemExtra);
    SetActive(true);
}

void HOMItemManipulator::Attach(HOMItem* newTarget, Callback newCallback, void* newUser) {
    target = newTarget;
    callback = newCallback;
    user = newUser;
    if (target == nullptr) {
        return;
    }
    std::string off = "icon_rotate_off";
    std::string over = "icon_rotate_over";
    std::string click = "icon_rotate_click";
    if (HOMSysOpt* hooks = HOMSysOpt::Instance()) {
        hooks->GetRotateIconNames(off, &over, &click);
    }
    SetupIcon(offIcon, off);
    SetupIcon(overIcon, over);
    SetupIcon(pressedIcon, click);
    if (offIcon.HasImage()) {
        offIcon.BuildHitMask();
    }
    current = &offIcon;
    depth = target->depth - 1;
    if (target->room != nullptr) {
        target->room->SortItems(false);
    }
}

void HOMItemManipulator::Detach() {
    target = nullptr;
    callback = nullptr;
    user = nullptr;
    hovering = false;
    pressed = false;
}

void HOMItemManipulator::Notify(int event) {
    if (callback != nullptr) {
        callback(this, event, user);
    }
}

void HOMItemManipulator::PlaceHitIcon() {
    math::Vec2 natural = size;
    offIcon.GetSize(natural, 1.0f);
    offIcon.size = natural;
    offIcon.pos = position + (size - natural) * 0.5f;
}

void HOMItemManipulator::Update(float dt) {
    HOMItem::Update(dt);
    if (!IsVisible()) {
        target = nullptr;
        hovering = false;
        pressed = false;
        return;
    }
    if (target != nullptr) {
        position = target->GetPos(true);
        size = target->size;
    }
    const input::Mouse& mouse = input::Mouse::Instance();
    const HOMSysOpt* hooks = HOMSysOpt::Instance();
    const bool clickRotates = hooks == nullptr || hooks->ClickRotatesPieces();
    const int button = clickRotates ? input::Mouse::kLeft : input::Mouse::kRight;
    PlaceHitIcon();
    math::Vec2 point = mouse.GetPosition();
    if (room != nullptr) {
        point = HOMGameState::ToViewPosition(point, room->offset, room->zoom);
    }
    Track(offIcon.HitTest(point, false, 0.0f), mouse.IsButtonDown(button));
    if (current != nullptr) {
        current->Update(dt);
    }
}

void HOMItemManipulator::Track(bool over, bool buttonDown) {
    if (over) {
        if (!hovering) {
            ELOG(MSG_COMMENT) << "mouseinside";
            Notify(kEntered);
        }
        if (buttonDown) {
            if (pressedIcon.HasImage()) {
                current = &pressedIcon;
            }
            pressed = true;
            ELOG(MSG_COMMENT) << "mousedown";
        } else {
            if (pressed) {
                ELOG(MSG_COMMENT) << "mouseclick";
                pressed = false;
                Notify(kClicked);
            }
            if (overIcon.HasImage()) {
                current = &overIcon;
            }
        }
        hovering = true;
        return;
    }
    if (hovering) {
        ELOG(MSG_COMMENT) << "mouseout";
        Notify(kLeft);
    }
    current = &offIcon;
    hovering = false;
    pressed = false;
}

void HOMItemManipulator::RenderImage(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    if (!IsVisible() || current == nullptr || !current->HasImage()) {
        return;
    }
    math::Vec2 natural = size;
    current->GetSize(natural, 1.0f);
    const math::Vec2 savedPos = current->pos;
    const math::Vec2 savedSize = current->size;
    current->pos = ((itemPosition - offset) + (size - natural) * 0.5f) * zoom;
    current->size = natural * zoom;
    current->Render();
    current->pos = savedPos;
    current->size = savedSize;
}

bool HOMItemManipulator::HitTest(const math::Vec2& point) {
    if (!IsVisible()) {
        return false;
    }
    PlaceHitIcon();
    math::Vec2 p = point;
    if (room != nullptr) {
        p = HOMGameState::ToViewPosition(point, room->offset, room->zoom);
    }
    return offIcon.HitTest(p, false, GetClickTolerance());
}

} // namespace hom
