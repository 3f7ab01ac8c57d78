#include "hom/rooms/kinds/hom_puzzle_item.h"

#include "foundation/mouse.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/rooms/kinds/hom_cutscene_item.h"

namespace hom {

namespace {
constexpr int kLeftButtons = 1;
}

HOMPuzzleItem::HOMPuzzleItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMPuzzleItem::~HOMPuzzleItem() = default;

void HOMPuzzleItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                         int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    SetImage(DefinitionName(itemName, imageName, itemExtra));
}

void HOMPuzzleItem::SetImage(const std::string& name) {
    if (!puzzle)
        puzzle = std::make_unique<puzzle::PuzzleSystem>();
    puzzle->Load("puzzle/" + name + ".lua");
    buttonHeld = false;
}

void HOMPuzzleItem::Update(float dt) {
    HOMItem::Update(dt);
    if (!puzzle || !IsVisible())
        return;
    input::Mouse& mouse = input::Mouse::Instance();
    const math::Vec2 p = mouse.GetPosition();
    const bool down = mouse.IsButtonDown(0);
    bool released = false;
    if (!active) {
        // An inactive item hands a held button back as a release.
        if (buttonHeld)
            puzzle->OnMouseUp(kLeftButtons, p);
        buttonHeld = false;
        lastPointer = p;
    }
    if (down == buttonHeld) {
        const math::Vec2 moved = p - lastPointer;
        if (moved.x * moved.x + moved.y * moved.y > 0.0f) {
            puzzle->OnMouseMove(lastPointer, p);
            lastPointer = p;
        }
    } else {
        if (down)
            puzzle->OnMouseDown(kLeftButtons, p);
        else
            puzzle->OnMouseUp(kLeftButtons, p);
        lastPointer = p;
        buttonHeld = down;
        released = !down;
    }
    if (!frozen)
        puzzle->Tick(dt);
    if (released)
        HOMAudioManager::Instance().PlayItemEvent(this, IsSolved() ? kSoundOnCorrect : kSoundOnWrong);
}

void HOMPuzzleItem::RenderImage(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (puzzle)
        puzzle->Render(offset, zoom);
}

void HOMPuzzleItem::RenderDebugText(const math::Vec2& offset, float zoom) {
    if (puzzle)
        puzzle->RenderDebug(offset, zoom);
}

bool HOMPuzzleItem::HitTest(const math::Vec2& point) {
    if (!puzzle)
        return false;
    if (puzzle->GetHeld())
        return true;
    const math::Vec2 at = puzzle->ToPuzzle(point);
    for (const puzzle::PuzzleObject* object : puzzle->objects)
        if (object->IsPickable() && object->HitTest(at))
            return true;
    return false;
}

void HOMPuzzleItem::ResetPuzzle() {
    if (puzzle)
        puzzle->Reset();
    buttonHeld = false;
}

bool HOMPuzzleItem::IsSolved() const {
    return puzzle && puzzle->AllCorrect();
}

bool HOMPuzzleItem::IsHolding() const {
    return puzzle && puzzle->GetHeld() != nullptr;
}

} // namespace hom
