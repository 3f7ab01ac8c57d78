/*
 * Builds background objects from scene-file tables or type names, moves and draws them, and writes
 * them back. The factory turns a name into a code and the code into a class; Load then scales the
 * table's vectors and keeps a copy of the result, which RestoreState returns to. A position is a
 * top-left corner in screen fractions, and GetScreenPos turns it into the screen centre that both
 * the visibility test and drawing use. Decals set up their picture in their first Tick, so that
 * must come before a useful Render, while the other kinds build their resource in SetResource.
 * CopyFrom carries placement and resource names, never the live resource.
 */
#include "scene/bg_element.h"

#include <algorithm>
#include <cmath>

#include "foundation/color.h"
#include "foundation/frame_timer.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "foundation/write_lua.h"
#include "graphics/debug_draw.h"
#include "scene/bg_scene.h"
#include "scene/biped.h"
#include "scene/part2d_cache.h"
#include "scene/sfx_softbody.h"

namespace background {

namespace {

// The order must match BGElement::Code, since a name's index is its type code: "bobdecal" at index
// 3 is kBobDecal. The names are lower case because TypeCodeOf lowers its input before comparing.
constexpr const char* kTypeNames[] = {"partsys",   "decal",    "uvdecal", "bobdecal", "rotdecal",
                                      "glowdecal", "pandecal", "biped",   "softbody"};

math::Vec2 Scaled(const math::Vec2& v, const math::Vec2& ratio) {
    return math::Vec2(v.x * ratio.x, v.y * ratio.y);
}

// Alpha goes into the top byte and the other 24 bits are all ones, so the colour channels stay at
// full and only the opacity changes.
uint32_t AlphaColor(float alpha) {
    return (math::PackChannel(alpha) << 24) | 0xFFFFFFu;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// BGElement

BGElement::BGElement(BGScene* owner, int code, const math::Vec2& defaultSize)
    : size(defaultSize), radius(32.0f / screen::values.Width(), 32.0f / screen::values.Height()),
      scene(owner), typeCode(code) {}

BGElement::~BGElement() = default;

// The match ignores case, so "BobDecal" gives 3. An unknown name gives kNone, which lies outside
// the name table and makes CreateByType return null.
int BGElement::TypeCodeOf(const std::string& typeName) {
    const std::string name = util::ToLower(typeName);
    for (int code = 0; code < 9; ++code)
        if (name == kTypeNames[code])
            return code;
    return kNone;
}

const char* BGElement::TypeNameOf(int code) {
    return code >= 0 && code < 9 ? kTypeNames[code] : "";
}

// The new element has its constructor defaults and no resource yet; the caller owns it and follows
// up with Load or CopyFrom.
std::unique_ptr<BGElement> BGElement::CreateByType(BGScene* scene, const std::string& typeName) {
    switch (TypeCodeOf(typeName)) {
    case kPartSys:
        return std::make_unique<BGPartSys>(scene);
    case kDecal:
        return std::make_unique<BGDecal>(scene);
    case kUVDecal:
        return std::make_unique<BGUVDecal>(scene);
    case kBobDecal:
        return std::make_unique<BGBobDecal>(scene);
    case kRotDecal:
        return std::make_unique<BGRotDecal>(scene);
    case kGlowDecal:
        return std::make_unique<BGGlowDecal>(scene);
    case kPanDecal:
        return std::make_unique<BGPanDecal>(scene);
    case kBiped:
        return std::make_unique<BGBiped>(scene);
    case kSoftbody:
        return std::make_unique<BGSoftbody>(scene);
    default:
        return nullptr;
    }
}

// Returns null when the entry is no table, has no Type or names an unknown one, so callers can
// skip bad entries. Load is virtual, so the created kind reads its own fields too.
std::unique_ptr<BGElement> BGElement::CreateFromTable(BGScene* scene, const script::LuaObject& table) {
    if (!table.IsTable())
        return nullptr;
    std::string type;
    script::GetString(type, table, "Type", "");
    if (type.empty())
        return nullptr;
    std::unique_ptr<BGElement> element = CreateByType(scene, type);
    if (element)
        element->Load(table);
    return element;
}

// The copy belongs to the same scene but is not added to it. CopyFrom leaves size out, so the copy
// keeps its constructor size until a resource or the caller sets one.
std::unique_ptr<BGElement> BGElement::Clone() const {
    std::unique_ptr<BGElement> copy = CreateByType(scene, GetTypeName());
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

// An element without a scene sees a camera at the origin and, in SceneZoom, a zoom of 1.
math::Vec2 BGElement::SceneCamera() const {
    return scene ? scene->GetCamera() : math::Vec2();
}

float BGElement::SceneZoom() const {
    return scene ? scene->GetZoom() : 1.0f;
}

math::Vec2 BGElement::ScreenRatio() const {
    return BGScene::ScreenRatio();
}

void BGElement::Load(const script::LuaObject& table) {
    const math::Vec2 ratio = ScreenRatio();
    math::Vec2 value;
    script::GetVec2(value, table, "Pos", math::Vec2(0.0f, 0.0f));
    position = Scaled(value, ratio);
    // A missing Size falls back to the size the element already has, and that default is scaled
    // like a value from the file.
    script::GetVec2(value, table, "Size", size);
    size = Scaled(value, ratio);
    script::GetVec2(value, table, "Dir", math::Vec2(0.0f, 0.0f));
    direction = Scaled(value, ratio);
    sort = script::GetFloat(table, "Sort", 0.0f);
    rotation = script::GetFloat(table, "Rotation", 0.0f);
    initialPosition = position;
    // Taken after scaling, so RestoreState can assign these values directly. Fields of derived
    // kinds are not in it; those keep their own saved copies and restore them in Reset.
    saved = SavedState{position, size, direction, initialPosition, sort, rotation};
    hasSaved = true;
}

// Writes bare fields without a table around them: each derived Save opens the table, calls this,
// adds its own fields and closes it.
void BGElement::Save(script::WriteLua& writer) const {
    writer.WriteString("Type", GetTypeName());
    writer.WriteVec2("Pos", position);
    writer.WriteVec2("Size", size);
    writer.WriteVec2("Dir", direction);
    writer.WriteFloat("Sort", sort);
    writer.WriteFloat("Rotation", rotation);
}

// GetScreenPos already applies the zoom to the centre, so only the half size still needs it here.
void BGElement::RenderBounds(const math::Vec2& camera, float zoom) {
    const math::Vec2 centre = GetScreenPos(camera, zoom);
    const math::Vec2 half = size * (zoom * 0.5f);
    dd::DebugDraw::Instance().AddBox2D(centre - half, centre + half, 0xFFFF0000u, false);
}

// Both axes get half of the longer side, so a turned decal is not judged by its short side: a size
// of 0.2 x 0.1 gives a radius of 0.1 x 0.1.
void BGElement::UpdateRadius() {
    const float r = std::max(size.x, size.y) * 0.5f;
    radius = math::Vec2(r, r);
}

// Leaves out size, initialPosition, radius and pickable. A caller that needs them in the copy must
// set them itself, as CreatePrefab does for the first three.
void BGElement::CopyFrom(const BGElement& other) {
    position = other.position;
    direction = other.direction;
    sort = other.sort;
    rotation = other.rotation;
    saved = other.saved;
    hasSaved = other.hasSaved;
}

// Returns the centre, not the corner. With position 0.5, size 0.2, camera 0.1 and zoom 2 the
// result is (0.5 - 0.1 + 0.1) * 2 = 1.0, the right or lower screen edge.
math::Vec2 BGElement::GetScreenPos(const math::Vec2& camera, float zoom) const {
    return (position - camera + size * 0.5f) * zoom;
}

// Tests the box of radius around the centre against the screen from 0 to 1. A centre at 1.1 with a
// radius of 0.1 starts at 1.0, within the 1.05 limit, so it counts as visible. BGScene::Tick skips
// elements that fail this test, so it decides about updating as well as drawing.
bool BGElement::IsVisible(const math::Vec2& camera, float zoom) const {
    const math::Vec2 c = GetScreenPos(camera, zoom);
    const math::Vec2 r = radius * zoom;
    // A margin of 5 % of the screen on every side.
    return !(c.x - r.x > 1.05f || c.y - r.y > 1.05f || c.x + r.x < -0.05f || c.y + r.y < -0.05f);
}

// Works in scene coordinates on the unrotated rectangle, with all four edges included.
bool BGElement::Contains(const math::Vec2& point) const {
    return position.x <= point.x && point.x <= position.x + size.x && position.y <= point.y &&
           point.y <= position.y + size.y;
}

// The corners may come in any order, as a dragged rectangle gives them. Rectangles that only touch
// count as overlapping.
bool BGElement::Overlaps(const math::Vec2& a, const math::Vec2& b) const {
    const math::Vec2 lo(std::min(a.x, b.x), std::min(a.y, b.y));
    const math::Vec2 hi(std::max(a.x, b.x), std::max(a.y, b.y));
    return position.x <= hi.x && position.x + size.x >= lo.x && position.y <= hi.y &&
           position.y + size.y >= lo.y;
}

// Elements that were never loaded keep their current state. Reset runs last, so a derived kind
// finds the base fields already restored.
void BGElement::RestoreState() {
    if (!hasSaved)
        return;
    position = saved.position;
    size = saved.size;
    direction = saved.direction;
    initialPosition = saved.initialPosition;
    sort = saved.sort;
    rotation = saved.rotation;
    Reset();
}

// ---------------------------------------------------------------------------------------------
// Decals

BGDecal::BGDecal(BGScene* owner, int code) : BGElement(owner, code, math::Vec2(0.0f, 0.0f)) {
    // A random start keeps decals that swing or glow at the same rate from moving in step.
    // CopyFrom copies the phase, so a clone does stay in step with its source.
    phase = util::Random::Instance().Float(0.0f, 10.0f);
}

void BGDecal::SetResource(const std::string& name) {
    imageName = name;
    // Clearing the flag makes the next Tick set the sprite up with the new name.
    loaded = false;
}

void BGDecal::Load(const script::LuaObject& table) {
    std::string image;
    script::GetString(image, table, "SpriteImg", "");
    SetResource(image);
    additive = script::GetBool(table, "Additive", false);
    alpha = script::GetFloat(table, "Alpha", 1.0f);
    BGElement::Load(table);
    // Drawing may overwrite both values, as BGGlowDecal does, so Reset needs these copies to get
    // back to the file's values.
    savedAlpha = alpha;
    savedAdditive = additive;
    // Tells the first Tick to keep the size just read instead of taking the picture's own.
    sizeFromFile = true;
}

void BGDecal::Save(script::WriteLua& writer) const {
    writer.BeginTable("");
    BGElement::Save(writer);
    writer.WriteString("SpriteImg", imageName);
    writer.WriteInt("Additive", additive ? 1 : 0);
    writer.WriteFloat("Alpha", alpha);
    writer.EndTable(true);
}

void BGDecal::Tick(float dt) {
    sprite.Update(dt);
    if (loaded)
        return;
    // Pictures load on the first tick the decal is visible.
    sprite.Setup(imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    // Decals made without a table have no size yet and take the picture's natural one.
    if (!sizeFromFile)
        sprite.GetSize(size, 1.0f);
    // Must follow the size. Before this point the visibility test uses the radius from the
    // constructor, 32 pixels, unless someone has called UpdateRadius.
    UpdateRadius();
    // Set without checking for a picture, so a missing file is not tried again on each tick.
    loaded = true;
}

uint32_t BGDecal::Color() const {
    return AlphaColor(alpha);
}

// The sprite's rectangle, colour and blending are written from the element's fields at each draw,
// so changes to the fields show without any extra call.
void BGDecal::DrawAt(const math::Vec2& centre, float zoom) {
    sprite.SetRect(centre, size * zoom, rotation, 0.0f, Color());
    sprite.additive = additive;
    sprite.RenderRotated();
}

void BGDecal::Render(const math::Vec2& camera, float zoom) {
    DrawAt(GetScreenPos(camera, zoom), zoom);
}

void BGDecal::ReleaseResource() {
    sprite.UnloadImage();
}

void BGDecal::Reset() {
    alpha = savedAlpha;
    additive = savedAdditive;
}

// Matches any part of the name, with case: "sky" finds "night_sky.png".
bool BGDecal::UsesResource(const std::string& text) const {
    return imageName.find(text) != std::string::npos;
}

// A source of another kind gives only the base fields. The sprite is not copied; clearing loaded
// lets the copy set up its own. sizeFromFile is left out, so the copy takes the picture's size
// unless the caller sets the flag.
void BGDecal::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    if (const auto* decal = dynamic_cast<const BGDecal*>(&other)) {
        additive = decal->additive;
        imageName = decal->imageName;
        phase = decal->phase;
        alpha = decal->alpha;
        savedAlpha = decal->savedAlpha;
        savedAdditive = decal->savedAdditive;
        loaded = false;
    }
}

void BGPanDecal::Tick(float dt) {
    position += direction * dt;
    const math::Vec2 camera = SceneCamera();
    // The scene stops ticking an element once it is out of view, so the wrap has to happen in the
    // same tick as the move that left the screen. Moving right with size 0.2 x 0.2 and the camera
    // at 0, the decal leaves when x passes 1.05 and returns at x = -0.2. The other axis goes back
    // to its initial value; equal or zero speeds take the vertical case.
    if (!IsVisible(camera, SceneZoom())) {
        // Out of view: in again on the far side, across the motion.
        if (std::fabs(direction.y) < std::fabs(direction.x))
            position =
                math::Vec2(direction.x > 0.0f ? camera.x - size.x : camera.x + 1.0f, initialPosition.y);
        else
            position =
                math::Vec2(initialPosition.x, direction.y > 0.0f ? camera.y - size.y : camera.y + 1.0f);
    }
    BGDecal::Tick(dt);
}

void BGRotDecal::Tick(float dt) {
    // For this kind direction is a turning rate and not a motion: (0.1, 0) adds 30 to the rotation
    // per unit of dt, and opposite components cancel out.
    rotation += (direction.x + direction.y) * dt * 300.0f;
    BGDecal::Tick(dt);
}

void BGBobDecal::Tick(float dt) {
    phase += dt;
    BGDecal::Tick(dt);
}

void BGBobDecal::Render(const math::Vec2& camera, float zoom) {
    // The swing is added to the drawn centre only, so picking and visibility still use the resting
    // position. A direction.x of 0.5 at zoom 1 swings 0.05 to each side.
    const float s = std::sin(phase);
    DrawAt(GetScreenPos(camera, zoom) +
               math::Vec2(zoom * s * direction.x * 0.1f, zoom * s * direction.y * 0.1f),
           zoom);
}

void BGUVDecal::Tick(float dt) {
    phase += dt;
    BGDecal::Tick(dt);
}

void BGUVDecal::Render(const math::Vec2& camera, float zoom) {
    // Render gets no dt, so the frame timer supplies it. The offset advances once per call, which
    // makes the scroll speed depend on one draw per frame.
    textureOffset += direction * (2.0f * util::FrameTimer::Instance().GetDt());
    // Three is a whole number of texture repeats, so going from 3.02 to 0.02 shows the same
    // picture without a jump.
    if (textureOffset.x > 3.0f)
        textureOffset.x -= 3.0f;
    if (textureOffset.y > 3.0f)
        textureOffset.y -= 3.0f;
    // The texture corners move for this draw only; the texture repeats.
    sprite.uv1 += textureOffset;
    sprite.uv2 += textureOffset;
    BGDecal::Render(camera, zoom);
    // Taken off again because the offset already holds the whole scroll; left in, it would be
    // added on top of itself at the next draw.
    sprite.uv1 -= textureOffset;
    sprite.uv2 -= textureOffset;
}

void BGGlowDecal::Tick(float dt) {
    phase += dt;
    BGDecal::Tick(dt);
}

void BGGlowDecal::Render(const math::Vec2& camera, float zoom) {
    // Swings between 0.5 and 1.0, with one full cycle in about 4 units of phase. This overwrites
    // the alpha read from the file.
    alpha = std::sin(phase * 1.57f) * 0.25f + 0.75f;
    additive = true;
    BGDecal::Render(camera, zoom);
}

// ---------------------------------------------------------------------------------------------
// Soft body

BGSoftbody::BGSoftbody(BGScene* owner) : BGElement(owner, kSoftbody, math::Vec2(0.1f, 0.1f)) {}

BGSoftbody::~BGSoftbody() = default;

void BGSoftbody::Load(const script::LuaObject& table) {
    BGElement::Load(table);
    std::string file;
    script::GetString(file, table, "Softbody", "");
    alpha = savedAlpha = script::GetFloat(table, "Alpha", 1.0f);
    additive = savedAdditive = script::GetBool(table, "Additive", false);
    // Comes after the base Load because a body that loads replaces the size read from the table
    // with its natural size.
    SetResource(file);
}

void BGSoftbody::Save(script::WriteLua& writer) const {
    writer.BeginTable("");
    BGElement::Save(writer);
    writer.WriteString("Softbody", fileName);
    writer.WriteFloat("Alpha", alpha);
    writer.WriteInt("Additive", additive ? 1 : 0);
    writer.EndTable(true);
}

// Builds a new body each time. When loading fails the size stays as it was, but the body object
// still exists.
void BGSoftbody::SetResource(const std::string& name) {
    fileName = name;
    softbody = std::make_unique<vfx::SFXSoftbody>(true);
    if (softbody->Load(name))
        size = softbody->GetNaturalSize();
}

void BGSoftbody::Tick(float dt) {
    if (!softbody)
        return;
    softbody->origin = GetScreenPos(SceneCamera(), SceneZoom());
    softbody->Tick(dt);
    // The whole size, twice the half extent, so the body still counts as visible somewhat outside
    // its resting rectangle.
    radius = size;
    // The tilt comes from the simulation, so each tick overwrites whatever rotation was set
    // before.
    rotation = softbody->GetTilt();
}

void BGSoftbody::Render(const math::Vec2& camera, float zoom) {
    if (!softbody)
        return;
    softbody->color = AlphaColor(alpha);
    softbody->additive = additive;
    // The corner of the body when it is scaled about its centre, in scene coordinates. With
    // position 0.4, size 0.2 and zoom 2 it is 0.5 - 0.2 = 0.3; at zoom 1 it equals position.
    softbody->origin = (position + size * 0.5f) - size * (0.5f * zoom);
    softbody->Render(camera, zoom);
}

void BGSoftbody::RenderBounds(const math::Vec2& camera, float zoom) {
    BGElement::RenderBounds(camera, zoom);
    if (softbody)
        softbody->RenderDebug(camera, zoom);
}

void BGSoftbody::Reset() {
    alpha = savedAlpha;
    additive = savedAdditive;
    // A fresh body loaded from the same file drops all deformation and motion gathered so far.
    softbody = std::make_unique<vfx::SFXSoftbody>(true);
    softbody->Load(fileName);
}

// Only the file name is taken over. The copy has no body until SetResource or Reset builds one,
// and Tick and Render do nothing until then.
void BGSoftbody::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    if (const auto* body = dynamic_cast<const BGSoftbody*>(&other))
        fileName = body->fileName;
}

// ---------------------------------------------------------------------------------------------
// Biped

BGBiped::BGBiped(BGScene* owner) : BGElement(owner, kBiped, math::Vec2(0.1f, 0.1f)) {}

BGBiped::~BGBiped() = default;

void BGBiped::Load(const script::LuaObject& table) {
    BGElement::Load(table);
    std::string name;
    script::GetString(name, table, "Biped", "");
    const bool flipped = script::GetBool(table, "Flipped", false);
    SetResource(name);
    // Has to follow SetResource, which replaces the biped and with it any earlier flip.
    if (biped)
        biped->SetFlipped(flipped);
}

void BGBiped::Save(script::WriteLua& writer) const {
    writer.BeginTable("");
    BGElement::Save(writer);
    writer.WriteString("Biped", animationName);
    if (biped)
        writer.WriteInt("Flipped", biped->IsFlipped() ? 1 : 0);
    writer.EndTable(true);
}

// An empty name is stored but leaves the present biped in place. Otherwise a new one is built, and
// its animation bounds, when there are any, replace the size.
void BGBiped::SetResource(const std::string& name) {
    animationName = name;
    if (name.empty())
        return;
    biped = std::make_unique<bones::Biped>();
    biped->SetAnimation(name, false);
    biped->LoadImages();
    math::Vec2 min, max;
    if (biped->GetAnimationBounds(min, max))
        size = max - min;
    UpdateRadius();
}

// Each axis keeps its own half extent, unlike the base version, since Render passes no rotation to
// the biped.
void BGBiped::UpdateRadius() {
    radius = size * 0.5f;
}

void BGBiped::Tick(float dt) {
    if (biped)
        biped->Tick(dt);
}

void BGBiped::Render(const math::Vec2& camera, float zoom) {
    if (!biped)
        return;
    biped->scale = zoom;
    // Camera and zoom are already contained in this position, so the biped is rendered with a zero
    // camera to avoid applying them twice.
    biped->position = GetScreenPos(camera, zoom);
    biped->Render(math::Vec2(0.0f, 0.0f));
}

void BGBiped::Reset() {
    if (biped)
        biped->RestartTime();
}

void BGBiped::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    if (const auto* element = dynamic_cast<const BGBiped*>(&other))
        animationName = element->animationName;
}

// ---------------------------------------------------------------------------------------------
// Particle system

BGPartSys::BGPartSys(BGScene* owner) : BGElement(owner, kPartSys, math::Vec2(0.1f, 0.1f)) {}

// The system belongs to the cache and is handed back, not deleted.
BGPartSys::~BGPartSys() {
    if (system)
        part2d::Part2DCache::Instance().Release(system);
}

void BGPartSys::Load(const script::LuaObject& table) {
    BGElement::Load(table);
    std::string name;
    script::GetString(name, table, "PartSys", "");
    SetResource(name);
}

void BGPartSys::Save(script::WriteLua& writer) const {
    writer.BeginTable("");
    BGElement::Save(writer);
    writer.WriteString("PartSys", fileName);
    writer.EndTable(true);
}

// Each system acquired is released exactly once, either here when the name changes or in the
// destructor.
void BGPartSys::SetResource(const std::string& name) {
    fileName = name;
    if (system)
        part2d::Part2DCache::Instance().Release(system);
    system = part2d::Part2DCache::Instance().Acquire(name, 0);
}

void BGPartSys::Tick(float dt) {
    if (!system)
        return;
    system->Update(dt);
    system->position = GetScreenPos(SceneCamera(), SceneZoom());
    // Emission takes the element's rectangle in scene coordinates, while the system's own position
    // is the centre on screen.
    system->EmitInRect(dt, position, size);
    radius = size;
}

void BGPartSys::Render(const math::Vec2& camera, float zoom) {
    if (!system)
        return;
    system->position = GetScreenPos(camera, zoom);
    system->Render(camera, zoom, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
}

void BGPartSys::Reset() {
    if (system)
        system->Reset();
}

// The pointer must not be copied: both elements would release the same acquisition. SetResource
// gets the copy a system of its own.
void BGPartSys::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    if (const auto* element = dynamic_cast<const BGPartSys*>(&other))
        fileName = element->fileName;
}

} // namespace background
