/*
 * Keeps one unplaced element riding under the pointer and turns clicks into placed elements. The
 * scene owns the held element from the start and the brush keeps a raw pointer, so to delete or
 * re-sort it the brush must first take it back with RemoveElement. Derived brushes build their
 * kind of element in CreateElement and pass it through HoldNew and SetElement into the scene.
 * Render moves the held element; OnMouseUp lets go of it and creates the next.
 */
#include "editor/bg_element_brush.h"

#include "editor/bg_editor.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "scene/bg_element.h"
#include "scene/bg_scene.h"
#include "scene/biped.h"

namespace background {

namespace {

constexpr uint32_t kMotionLineColour = 0xFFFFFFFFu;

// Position and start position move together.
void PlaceAt(BGElement& element, const math::Vec2& pos) {
    element.position = pos;
    element.initialPosition = pos;
}

} // namespace

// ElementBrush -----------------------------------------------------------------------------------------

ElementBrush::ElementBrush(BGEditor* owner) : EditorBrush(owner) {}

ElementBrush::~ElementBrush() {
    DeleteHeld();
}

void ElementBrush::DeleteHeld() {
    // Taken back from the scene, it is ours; a scene that already let go of its elements deleted it.
    if (element && GetScene().RemoveElement(element)) {
        std::unique_ptr<BGElement> gone(element);
    }
    // Cleared in both cases, since after a refused removal the pointer may refer to a deleted
    // element.
    element = nullptr;
}

BGScene& ElementBrush::GetScene() const {
    return *static_cast<BGEditor*>(editor)->scene;
}

void ElementBrush::Render(const math::Vec2& viewOffset, float zoom) {
    FontManager& fonts = FontManager::Instance();
    if (editor->showHelp) {
        fonts.Print(math::Vec2(0.02f, 0.675f),
                    "Layer : %.1f. [Up/Down for single steps, PgUp/PgDown for steps of 10]. >0 is above the "
                    "game board, ",
                    double(layer));
        fonts.Print(
            math::Vec2(0.02f, 0.7f),
            "Rotation : %.1f. [Left/Right to rotation 90 degrees. Mousewheel to rotate single degrees",
            double(rotation));
        fonts.Print(math::Vec2(0.02f, 0.725f), "Alpha : %.3f. [Ins/Del]", double(value));
    }
    if (!element)
        return;
    if (inMotion) {
        dd::DebugDraw::Instance().AddLine2D(motionStart, editor->mousePos, kMotionLineColour, false);
        // Render updates state besides drawing. The motion is the pointer's way on screen since
        // the first click: from 0.40 to 0.55 gives 0.15.
        motion = editor->mousePos - motionStart;
        if (PreviewsMotion())
            element->direction = motion;
        if (editor->showHelp)
            fonts.Print(math::Vec2(0.04f, 0.75f), "%s", "[Enter] to turn off motion");
    } else {
        PlaceAt(*element, GetCursorScenePos());
    }
    if (editor->IsShowingInfo())
        element->RenderBounds(viewOffset, zoom);
}

void ElementBrush::PlaceElement(const math::Vec2& pos) {
    if (element) {
        if (!inMotion) {
            const math::Vec2 cursor = GetCursorScenePos();
            // Centred on the pointer; the next draw puts the corner back on it.
            PlaceAt(*element, editor->snapToGrid ? cursor : cursor - element->size * 0.5f);
        } else if (PreviewsMotion()) {
            element->direction = motion;
        }
        ApplyElement();
    }
    lastPos = pos;
}

void ElementBrush::ApplyElement() {
    if (!element)
        return;
    // A changed sort takes effect by taking the element out and adding it again. Between the two
    // the brush owns it, and since the object itself does not move, the pointer in element stays
    // valid.
    BGScene& scene = GetScene();
    if (!scene.RemoveElement(element)) {
        // The scene dropped it: nothing is held any more.
        element = nullptr;
        return;
    }
    // Added again, into the layer its sort now asks for.
    scene.AddElement(std::unique_ptr<BGElement>(element));
}

void ElementBrush::CreateElement(const std::string& /*resource*/) {
    PlaceElement(lastPos);
}

void ElementBrush::SetElement(std::unique_ptr<BGElement> created) {
    BGScene& scene = GetScene();
    // The old element goes first, because DeleteHeld acts on element and clears it, and the next
    // line stores the new one there. Pickable is turned off before the scene gets the element, so
    // a right click cannot delete it while held. A null argument leaves the brush holding nothing.
    DeleteHeld();
    element = created.get();
    if (created) {
        created->pickable = false;
        scene.AddElement(std::move(created));
    }
}

void ElementBrush::HoldNew(std::unique_ptr<BGElement> created, const std::string& resource) {
    // created must not be null. The resource and a first place go in before the scene receives the
    // element; PlaceElement then uses its size to centre it, unless snapping or a motion is on.
    created->SetResource(resource);
    PlaceAt(*created, GetCursorScenePos());
    SetElement(std::move(created));
    PlaceElement(lastPos);
}

void ElementBrush::OnMouseUp() {
    if (!element)
        return;
    if (!inMotion) {
        // The first click fixes the place. Kinds that start a motion wait here for a second click,
        // which sets the direction; the others fall through and are placed at once.
        motionStart = editor->mousePos;
        inMotion = true;
        if (StartsMotion())
            return;
    }
    element->direction = motion;
    const float zoom = GetZoom() != 0.0f ? GetZoom() : 1.0f;
    // Uses the first click's point, not the present one: offset 1.0, start 0.5 and zoom 2 give
    // 1.25.
    PlaceAt(*element, GetViewOffset() + motionStart * (1.0f / zoom));
    motion = math::Vec2(0.0f, 0.0f);
    // Placed: the scene keeps it and it can be picked like any other.
    element->pickable = true;
    // Let go before CreateElement, whose DeleteHeld would otherwise delete the element just
    // placed.
    element = nullptr;
    CreateElement(name);
    inMotion = false;
}

bool ElementBrush::OnRightClick(const math::Vec2& /*pos*/) {
    // The held element stays out of picking the whole time it is held.
    const bool deleted = GetScene().DeleteElementAt(GetCursorScenePos());
    inMotion = false;
    return deleted;
}

void ElementBrush::StepVertical(int n) {
    layer += float(n);
    if (!element)
        return;
    element->sort = layer;
    ApplyElement();
}

void ElementBrush::ApplyRotation() {
    if (!element)
        return;
    element->rotation = rotation;
    element->UpdateRadius();
}

void ElementBrush::Step(int n) {
    // One correction is enough for steps up to a full turn: 358 + 5 = 363 becomes 3, and 2 - 5 =
    // -3 becomes 357.
    rotation += float(n);
    if (rotation > 360.0f)
        rotation -= 360.0f;
    if (rotation < 0.0f)
        rotation += 360.0f;
    ApplyRotation();
}

void ElementBrush::StepSnapped(int n) {
    rotation += float(n);
    if (rotation > 360.0f)
        rotation -= 360.0f;
    if (rotation < 0.0f)
        rotation += 360.0f;
    // The thresholds lie 10 degrees below the quarter turns: above 80 gives 90, above 170 gives
    // 180, above 260 gives 270, the rest 0. From 0, a step of -90 wraps to 270 and stays there.
    if (rotation > 260.0f)
        rotation = 270.0f;
    else if (rotation > 170.0f)
        rotation = 180.0f;
    else if (rotation > 80.0f)
        rotation = 90.0f;
    else
        rotation = 0.0f;
    ApplyRotation();
}

// DecalBrush -------------------------------------------------------------------------------------------

const char* DecalBrush::TypeName(int type) {
    // The index is decalType, so the order has to follow the switch in CreateElement. A kind added
    // without a name would leave a null entry, which UpdateHelp would append to a string.
    static constexpr const char* kNames[kTypeCount] = {"Plain",   "transient", "Rotating",
                                                       "Bobbing", "UV",        "GLOW"};
    return type >= 0 && type < kTypeCount ? kNames[type] : "";
}

DecalBrush::DecalBrush(BGEditor* owner) : ElementBrush(owner) {
    // No sprite yet: the panel's choice gives the next decal one.
    CreateElement(name);
}

void DecalBrush::UpdateHelp() {
    helpText = std::string("Decal Type [CTRL]: \"") + TypeName(decalType) + "\"\n" +
               (additive ? "[SHIFT] Toggle Non-Additive" : "[SHIFT] Toggle Additive");
}

void DecalBrush::CreateElement(const std::string& resource) {
    name = resource;
    inMotion = false;
    std::unique_ptr<BGDecal> decal;
    BGScene* scene = &GetScene();
    switch (decalType) {
    case 1:
        decal = std::make_unique<BGPanDecal>(scene);
        break;
    case 2:
        decal = std::make_unique<BGRotDecal>(scene);
        break;
    case 3:
        decal = std::make_unique<BGBobDecal>(scene);
        break;
    case 4:
        decal = std::make_unique<BGUVDecal>(scene);
        break;
    case 5:
        decal = std::make_unique<BGGlowDecal>(scene);
        break;
    default:
        decal = std::make_unique<BGDecal>(scene);
        break;
    }
    decal->direction = motion;
    decal->rotation = rotation;
    decal->UpdateRadius();
    // Needed before HoldNew, because the scene picks the layer from sort when the element is
    // added.
    decal->sort = layer;
    HoldNew(std::move(decal), resource);
    UpdateHelp();
}

void DecalBrush::OnCtrl() {
    auto* old = dynamic_cast<BGDecal*>(element);
    if (!old)
        return;
    // The size goes over only once the old decal has one (its picture gives it on its first tick).
    const bool keepSize = old->IsLoaded() || old->sizeFromFile;
    // Copied now, since CreateElement deletes the old decal.
    const math::Vec2 size = old->size;
    decalType = (decalType + 1) % kTypeCount;
    CreateElement(name);
    if (auto* decal = dynamic_cast<BGDecal*>(element); decal && keepSize) {
        decal->size = size;
        // Also makes keepSize true on the next press, even if the new picture has not loaded by
        // then.
        decal->sizeFromFile = true;
        decal->UpdateRadius();
    }
}

void DecalBrush::OnShift() {
    additive = !additive;
    if (auto* decal = dynamic_cast<BGDecal*>(element))
        decal->additive = additive;
    UpdateHelp();
}

void DecalBrush::OnDrag(const math::Vec2& delta) {
    if (element)
        element->size += delta * 2.0f;
}

void DecalBrush::AdjustValue(float delta) {
    EditorBrush::AdjustValue(delta);
    if (auto* decal = dynamic_cast<BGDecal*>(element)) {
        // The base call has already clamped value to the range 0 to 1. The tick of 0 runs the
        // decal's update without letting time pass.
        decal->alpha = value;
        decal->Tick(0.0f);
    }
}

// PartBrush --------------------------------------------------------------------------------------------

void PartBrush::OnDrag(const math::Vec2& delta) {
    if (element)
        element->size += delta;
}

void PartBrush::OnSelect(const std::string& selected) {
    // Stored because OnMouseUp creates the next element from name, and this brush's CreateElement
    // does not store it.
    name = selected;
    CreateElement(selected);
}

void PartBrush::CreateElement(const std::string& resource) {
    HoldNew(std::make_unique<BGPartSys>(&GetScene()), resource);
}

// SoftbodyBrush ----------------------------------------------------------------------------------------

SoftbodyBrush::SoftbodyBrush(BGEditor* owner) : ElementBrush(owner) {
    UpdateHelp();
}

void SoftbodyBrush::UpdateHelp() {
    helpText = additive ? "[SHIFT] Toggle Non-Additive" : "[SHIFT] Toggle Additive";
}

void SoftbodyBrush::OnShift() {
    additive = !additive;
    if (auto* body = dynamic_cast<BGSoftbody*>(element))
        body->additive = additive;
    UpdateHelp();
}

void SoftbodyBrush::OnDrag(const math::Vec2& delta) {
    if (element)
        element->size += delta;
}

void SoftbodyBrush::AdjustValue(float delta) {
    EditorBrush::AdjustValue(delta);
    if (auto* body = dynamic_cast<BGSoftbody*>(element))
        body->alpha = value;
}

void SoftbodyBrush::OnSelect(const std::string& selected) {
    name = selected;
    CreateElement(selected);
}

void SoftbodyBrush::CreateElement(const std::string& resource) {
    auto body = std::make_unique<BGSoftbody>(&GetScene());
    body->additive = additive;
    HoldNew(std::move(body), resource);
}

// BipedBrush -------------------------------------------------------------------------------------------

BipedBrush::BipedBrush(BGEditor* owner) : ElementBrush(owner) {
    helpText = "[CTRL]: toggle Biped flipping";
}

void BipedBrush::OnCtrl() {
    // Only the one still held: a placed one belongs to the scene, which may have dropped it.
    if (biped && biped == element)
        if (bones::Biped* instance = biped->GetBiped())
            instance->SetFlipped(!instance->IsFlipped());
}

void BipedBrush::OnSelect(const std::string& selected) {
    name = selected;
    CreateElement(selected);
}

void BipedBrush::CreateElement(const std::string& resource) {
    auto made = std::make_unique<BGBiped>(&GetScene());
    // Recorded before the move empties made. HoldNew stores the same address in element, so the
    // comparison in OnCtrl holds until the biped is placed.
    biped = made.get();
    HoldNew(std::move(made), resource);
}

} // namespace background
