/*
 * Edits a particle system while it plays. PartEditor runs the system and an emitter each frame,
 * and its brushes write into the group that `selected` points to: one picks, adds and moves
 * groups, the node brushes turn pointer positions into forces, sizes and times, and the ramp brush
 * keeps a colour list. PartScene hands the system to the framework for saving and loading, and a
 * finished save also refreshes the particle cache. `selected` and the emitter's system are raw
 * pointers, so both must be cleared before what they point to is destroyed.
 */
#include "editor/part_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "editor/editor_panel.h"
#include "foundation/keyboard.h"
#include "foundation/screen_values.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "scene/part2d_force.h"
#include "ui/ui_manager.h"

namespace part2d {

namespace {

constexpr int kKeyTab = 9;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyA = 65;
constexpr int kKeyF = 70;
constexpr int kKeyR = 82;
constexpr int kKeyS = 83;

constexpr uint32_t kRed = 0xFFFF0000u;

// Positions here are fractions of the screen, so this converts pixels: at a width of 1000, 20
// pixels are 0.02.
float PixelX() {
    return 1.0f / screen::values.Width();
}
float PixelY() {
    return 1.0f / screen::values.Height();
}

math::Vec2 View(const math::Vec2& p, const math::Vec2& offset, float zoom) {
    // The offset is taken off before scaling: a point at 0.75 with offset 0.25 and zoom 2 lands at
    // 1.0.
    return (p - offset) * zoom;
}

// A running game holds copies of the file's system from the particle cache: the saved file replaces
// the cached template, so that what the game acquires next is what was saved.
void RefreshCachedSystem(const std::string& path) {
    namespace fs = std::filesystem;
    // The cache may know the file by the path given or by its path relative to the working
    // directory, so both are tried. From /game, "/game/effects/a.p2d" also gives "effects/a.p2d".
    std::vector<std::string> names{path};
    // The overloads that take an error code report failure through it instead of throwing, so a
    // path that can't be resolved merely leaves out the second name.
    std::error_code error;
    const fs::path here = fs::weakly_canonical(fs::current_path(error), error);
    if (!error) {
        const fs::path relative =
            fs::weakly_canonical(fs::absolute(path, error), error).lexically_relative(here);
        // An empty result means no relative path exists, and a leading ".." means the file lies
        // outside the working directory; neither is added.
        if (!error && !relative.empty() && *relative.begin() != "..")
            names.push_back(relative.generic_string());
    }
    Part2DCache& cache = Part2DCache::Instance();
    for (const std::string& name : names) {
        // Only systems already in the cache are refreshed; a name it doesn't know is skipped, not
        // added.
        Part2DCache::PART_CACHE* entry = cache.FindEntry(name);
        if (!entry)
            continue;
        // The file is read into a separate object first, so a failed or empty read leaves the
        // cached template as it was.
        ParticleSystem fresh;
        if (!fresh.Load(name) || fresh.GetGroupCount() == 0)
            continue;
        ParticleSystem::Clone(fresh, &entry->templateSystem);
        entry->valid = true;
        // The spare copies are dropped after the template has been replaced and before the refill,
        // so that none made from the old one is handed out.
        entry->freeList.clear();
        cache.Refill(*entry, 0);
    }
}

// A room's particle key opens it on a scene of its own.
EDITOR_KIND("particles", [](editor::GameBase* /*edited*/) -> std::unique_ptr<editor::Editor> {
    return std::make_unique<PartEditor>();
});

} // namespace

// Scene ----------------------------------------------------------------------------------------------

bool PartScene::Save(const std::string& path) {
    if (!owner)
        return false;
    ParticleSystem* system = owner->GetSystem();
    // A system of no groups is never written.
    if (!system || system->GetGroupCount() == 0)
        return true;
    return system->Save(path);
}

bool PartScene::Load(const std::string& path) {
    return owner && owner->LoadSystem(path);
}

// Editor ---------------------------------------------------------------------------------------------

PartEditor::PartEditor(ParticleSystem* given)
    : EditorMain(nullptr), scene(std::make_unique<PartScene>(this)) {
    // The scene is attached only now: the framework's opening snapshot would find no editor to save.
    edited = scene.get();
    helpText = kHelp;
    AddBrush("Groups", '1', [this](editor::EditorMain*) { return new GroupBrush(this); });
    AddBrush("SetTexture", '2', [this](editor::EditorMain*) { return new SpriteSelectBrush(this); });
    AddBrush("InitialForce", '3', [this](editor::EditorMain*) { return new InitialForceBrush(this); });
    AddBrush("ParticleSize", '4', [this](editor::EditorMain*) { return new ParticleSizeBrush(this); });
    AddBrush("Gravity", '5', [this](editor::EditorMain*) { return new GravityBrush(this); });
    AddBrush("Lifespan", '6', [this](editor::EditorMain*) { return new LifespanBrush(this); });
    AddBrush("StretchPart", '7', [this](editor::EditorMain*) { return new StretchPartBrush(this); });
    AddBrush("ColorRamp", '0', [this](editor::EditorMain*) { return new ColorRampBrush(this); });
    Instance = this;
    // A given system is borrowed: ownedSystem stays null and the destructor leaves the given one
    // alone. Without one the editor creates and owns an empty system.
    if (given) {
        system = given;
    } else {
        ownedSystem = std::make_unique<ParticleSystem>();
        system = ownedSystem.get();
    }
    // The emitter copies the `system` pointer, so the system must be chosen before this call.
    MakeEmitter();
    system->position = math::Vec2(0.5f, 0.5f);
    fileExtension = "p2d";
    autosave = true;
    // The history starts here, so that undo reaches back to the opening state by this editor's name.
    editor::SnapshotState& history = editor::Snapshots();
    history.baseName = "p2d";
    history.index = 0;
    history.top = 0;
    SaveSnapshot();
}

PartEditor::~PartEditor() {
    // The brushes reach the system while they go.
    SetBrush(nullptr);
    SetPanel(nullptr);
    // The emitter goes before the system it points to; the owned system is released last, once no
    // pointer here refers to it.
    emitter.reset();
    if (ui::UIManager* manager = ui::UIManager::Current())
        manager->enabled = true;
    // A later editor may have put itself in Instance, and that entry must survive this one's
    // destruction.
    if (Instance == this)
        Instance = nullptr;
    selected = nullptr;
    system = nullptr;
    ownedSystem.reset();
}

// Called again for each new system, because an emitter stays tied to the system it was made with.
void PartEditor::MakeEmitter() {
    emitter = std::make_unique<Part2DEmitter>();
    emitter->accumulator = 0.0f;
    emitter->interval = 0.01f;
    emitter->boxMin = math::Vec2(0.0f, 0.0f);
    emitter->boxMax = math::Vec2(0.0f, 0.0f);
    emitter->mode = 2;
    emitter->system = system;
}

// Replaces the edited system only after the new file has been read. Success is judged by the
// groups it brought: with none, the function returns false and the current system, selection and
// emitter remain.
bool PartEditor::LoadSystem(const std::string& path) {
    auto loaded = std::make_unique<ParticleSystem>();
    loaded->Load(path);
    if (loaded->GetGroupCount() == 0)
        return false;
    // Both refer to the old system, which the move into ownedSystem destroys if it was owned. A
    // borrowed system is merely let go.
    selected = nullptr;
    emitter.reset();
    ownedSystem = std::move(loaded);
    system = ownedSystem.get();
    MakeEmitter();
    // The position is set to the middle of the screen, whatever the file held.
    system->position = math::Vec2(0.5f, 0.5f);
    return true;
}

math::Vec2 PartEditor::GroupCentre(const ParticleGroup& group) const {
    // Group offsets are relative to the system: a position of 0.5 and an offset of 0.2 put the
    // centre at 0.7.
    return (system ? system->position : math::Vec2()) + group.offset;
}

bool PartEditor::GetGroupBox(int index, math::Vec2& min, math::Vec2& max) const {
    const ParticleGroup* group = system ? system->GetGroup(index) : nullptr;
    if (!group)
        return false;
    // The margin of 20 pixels on each side keeps a group with no birth spread clickable, as a box
    // 40 pixels wide. On failure min and max are left untouched.
    const math::Vec2 half = group->fuzzyBirth + math::Vec2(20.0f * PixelX(), 20.0f * PixelY());
    const math::Vec2 centre = GroupCentre(*group);
    min = centre - half;
    max = centre + half;
    return true;
}

// Tests the boxes in group order with their edges included, so where groups overlap the one with
// the lowest index is returned.
ParticleGroup* PartEditor::GroupAt(const math::Vec2& point) const {
    if (!system)
        return nullptr;
    for (int i = 0; i < system->GetGroupCount(); ++i) {
        math::Vec2 min, max;
        if (GetGroupBox(i, min, max) && min.x <= point.x && point.x <= max.x && min.y <= point.y &&
            point.y <= max.y)
            return system->GetGroup(i);
    }
    return nullptr;
}

void PartEditor::Update(float dt) {
    EditorMain::Update(dt);
    if (system && emitter) {
        system->Update(dt);
        emitter->Tick(dt);
        // The offsets are overwritten in the groups themselves on every frame, so switching the
        // option off does not bring the old ones back.
        if (forceSingleOffset)
            for (int i = 0; i < system->GetGroupCount(); ++i)
                system->GetGroup(i)->offset = math::Vec2(0.0f, 0.0f);
    }
    if (!selected)
        return;
    const ParticleGroup& g = *selected;
    // A rate of 0 would make the division's result unrepresentable as an integer.
    const int perSecond = g.genRate > 0.0f && 1.0f / g.genRate < 2.0e9f ? int(1.0f / g.genRate) : 0;
    FontManager::Instance().Print(
        math::Vec2(0.0f, 0.5f),
        "Force offset\t\t\t: %sMax PartC              : %i\nParts / second\t        : %i\nParticle lifespan  "
        "    : "
        "(%1.2f to %1.2f)\nSprite\t                : %s\nInitial Size           : (%.2f, %.2f) to (%.2f, "
        "%.2f) "
        "\nFinal Size             : (%.2f, %.2f) to (%.2f, %.2f) \nStretch Speed\t\t\t: (%.2f), %s, %s",
        forceSingleOffset ? "Forcing groups centered" : "", g.maxC, perSecond, double(g.lifespan.x),
        double(g.lifespan.y), g.GetImage().c_str(), double(g.sizeFromMin.x), double(g.sizeFromMin.y),
        double(g.sizeFromMax.x), double(g.sizeFromMax.y), double(g.sizeToMin.x), double(g.sizeToMin.y),
        double(g.sizeToMax.x), double(g.sizeToMax.y), double(g.stretchSpeed),
        g.lockRect ? "Force Rectangular" : "", g.lockSize ? "Lock Size" : "");
}

void PartEditor::Render(const math::Vec2& offset, float newZoom) {
    EditorMain::Render(offset, newZoom);
    if (!system)
        return;
    system->Render(offset, newZoom, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    for (int i = 0; i < system->GetGroupCount(); ++i)
        system->GetGroup(i)->RenderDebug(offset, newZoom);
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    // Centre and radius both follow the zoom, so at zoom 2 the 30-pixel radius becomes 60 and the
    // ring keeps its size relative to the group.
    if (selected)
        debug.AddCircle2D(View(GroupCentre(*selected), offset, newZoom), 30.0f * PixelX() * newZoom, kRed,
                          false);
    const math::Vec2 at = system->position;
    debug.AddLine2D(at - math::Vec2(4.0f * PixelX(), 0.0f), at + math::Vec2(4.0f * PixelX(), 0.0f), kRed,
                    false);
    debug.AddLine2D(at - math::Vec2(0.0f, 5.0f * PixelY()), at + math::Vec2(0.0f, 5.0f * PixelY()), kRed,
                    false);
    FontManager::Instance().PrintCentered(at, "%s", "System center");
}

void PartEditor::OnKeyDown(int key) {
    // The framework handles the key first. Of the keys below, A, R and S need a selected group and
    // otherwise do nothing, while F affects every group.
    EditorMain::OnKeyDown(key);
    switch (key) {
    case kKeyTab:
        if (emitter)
            emitter->CycleMode();
        break;
    case kKeyA:
        if (selected)
            selected->additive = !selected->additive;
        break;
    case kKeyF:
        forceSingleOffset = !forceSingleOffset;
        break;
    case kKeyR:
        if (selected)
            selected->lockRect = !selected->lockRect;
        break;
    case kKeyS:
        if (selected)
            selected->lockSize = !selected->lockSize;
        break;
    default:
        break;
    }
}

bool PartEditor::BeforeSave(const std::string& path) {
    // Nothing is written for a system without groups, and that is no failure to report.
    if (!system || system->GetGroupCount() == 0)
        return false;
    // AfterSave receives no path, so the target is remembered here for it.
    savingTo = path;
    return true;
}

void PartEditor::AfterSave() {
    // The writer named the system after the temporary file it wrote.
    if (system)
        system->name = savingTo;
    // This reads the file back from disk, so it can run only once the write is complete.
    RefreshCachedSystem(savingTo);
}

// Groups ---------------------------------------------------------------------------------------------

GroupBrush::GroupBrush(PartEditor* owner) : EditorBrush(owner), owner(owner) {
    helpText = kHelp;
}

void GroupBrush::Render(const math::Vec2& /*viewOffset*/, float /*zoom*/) {}

// With Ctrl held a click adds a group at the pointer and selects it; a plain click selects the
// group under the pointer. A plain click on empty space keeps the current selection.
void GroupBrush::OnMouseUp() {
    ParticleSystem* system = owner->GetSystem();
    if (!system)
        return;
    const math::Vec2 pointer = GetCursorScenePos();
    if (editor::IsCtrlHeld()) {
        ParticleGroup* group = system->AddGroup();
        if (!group)
            return;
        // The offset is stored relative to the system: a click at 0.7 with the system at 0.5 gives
        // 0.2.
        group->offset = pointer - system->position;
        group->Rebuild(100, PartEditor::DefaultTexture);
        // The count is read after the rebuild, so the arrow keys in Update continue from the size
        // the group really has.
        count = float(group->GetLiveCount());
        owner->selected = group;
        return;
    }
    if (ParticleGroup* group = owner->GroupAt(pointer)) {
        owner->selected = group;
        count = float(group->GetLiveCount());
    }
}

bool GroupBrush::OnRightClick(const math::Vec2& /*pos*/) {
    ParticleSystem* system = owner->GetSystem();
    ParticleGroup* group = owner->GroupAt(GetCursorScenePos());
    if (!system || !group)
        return false;
    // The selection must be cleared before the group is removed, since Update and Render of the
    // editor follow that pointer.
    if (owner->selected == group)
        owner->selected = nullptr;
    system->RemoveGroup(group);
    return true;
}

void GroupBrush::Update(float dt) {
    ParticleGroup* group = owner->selected;
    ParticleSystem* system = owner->GetSystem();
    if (!group || !system)
        return;
    const math::Vec2 pointer = GetCursorScenePos();
    // Shift wins when both keys are held. Shift moves the group to the pointer, while Alt leaves
    // its centre in place and sets the birth spread to the distance from centre to pointer.
    if (editor::IsShiftHeld())
        group->offset = pointer - system->position;
    else if (editor::IsAltHeld())
        group->fuzzyBirth = pointer - owner->GroupCentre(*group);
    const input::Keyboard& keyboard = input::Keyboard::Instance();
    // The pool grows or shrinks by 100 particles per second of holding, whatever the frame rate.
    float step = 0.0f;
    if (keyboard.IsKeyDown(kKeyUp))
        step = 100.0f * dt;
    else if (keyboard.IsKeyDown(kKeyDown))
        step = -100.0f * dt;
    else
        return;
    // The count is kept as a float so that fractions add up: with dt 0.016 it goes from 100 to
    // 101.6 and 103.2, and the pool gets 101, then 103. It stays within 1 and 2000, so the pool is
    // never empty.
    count = std::clamp(count + step, 1.0f, 2000.0f);
    // A new pool: the group starts again every frame the key is held.
    group->Allocate(int(count));
}

// Texture --------------------------------------------------------------------------------------------

SpriteSelectBrush::SpriteSelectBrush(PartEditor* owner) : EditorBrush(owner), owner(owner) {
    // The panel reports the chosen sprite back to this brush through OnSelect; if none could be
    // opened, there is simply no list.
    if (editor::ImagePanel* panel = owner->OpenImagePanel(this, "Sprites"))
        panel->LoadSpriteList("effects/sprites.lua", true);
}

void SpriteSelectBrush::OnSelect(const std::string& name) {
    // A sprite chosen while no group is selected is ignored.
    if (owner->selected)
        owner->selected->SetImage(name);
}

// Node brushes ---------------------------------------------------------------------------------------

NodeBrush::NodeBrush(PartEditor* owner, int nodeCount)
    : EditorBrush(owner), count(nodeCount), nodes(size_t(nodeCount + 1), math::Vec2(0.0f, 0.0f)),
      owner(owner) {}

// Looked up afresh on each call, never stored, because the selected group can be removed or
// replaced while the brush is active. Null tells the callers to do nothing.
ParticleGroup* NodeBrush::Group() const {
    return owner->GetSystem() ? owner->selected : nullptr;
}

math::Vec2 NodeBrush::Centre() const {
    const ParticleGroup* group = Group();
    return group ? owner->GroupCentre(*group) : math::Vec2();
}

void NodeBrush::Update(float /*dt*/) {
    // A finished brush no longer follows the pointer: what its last click (or a clearing right click)
    // left stays.
    if (done || !Group())
        return;
    UpdateNodes();
}

void NodeBrush::OnMouseUp() {
    if (!Group())
        return;
    // Each click fixes the current node and moves on. With two nodes the first click makes index
    // 1, the second makes it 2 and finishes the brush; further clicks hold it at 2.
    if (++index >= count) {
        index = count;
        done = true;
    }
}

bool NodeBrush::OnRightClick(const math::Vec2& /*pos*/) {
    // Steps back one node, stopping at the first. While the brush is unfinished, the next update
    // puts that node under the pointer again and resets those after it.
    if (index > 0)
        --index;
    return false;
}

Force2Brush::Force2Brush(PartEditor* owner, int nodeCount) : NodeBrush(owner, nodeCount) {
    helpText = kHelp;
}

// The current node follows the pointer and those not yet reached rest on the group's centre, where
// they stand for a zero vector. Writing to the group on every frame shows the effect before the
// click.
void Force2Brush::UpdateNodes() {
    nodes[size_t(index)] = GetCursorScenePos();
    const math::Vec2 centre = Centre();
    for (int i = index + 1; i < count; ++i)
        nodes[size_t(i)] = centre;
    ApplyToGroup();
}

void Force2Brush::Render(const math::Vec2& viewOffset, float zoom) {
    if (!Group())
        return;
    const math::Vec2 centre = Centre();
    // After the last click index equals count, so the second bound keeps the loop to the real
    // nodes. Nodes still to come are not drawn.
    for (int i = 0; i <= index && i < count; ++i) {
        dd::DebugDraw::Instance().AddLine2D(View(centre, viewOffset, zoom),
                                            View(nodes[size_t(i)], viewOffset, zoom), kRed, false);
        const std::string label = GetNodeLabel(i);
        FontManager::Instance().PrintCentered(View((centre + nodes[size_t(i)]) * 0.5f, viewOffset, zoom),
                                              "%s", label.c_str());
    }
}

Box2Brush::Box2Brush(PartEditor* owner, int nodeCount) : NodeBrush(owner, nodeCount) {
    helpText = kHelp;
}

// Here a node is a size, not a position: the pointer's distance from a fixed anchor on each axis,
// made positive so that any side of the anchor works. Sizes not yet reached are zero.
void Box2Brush::UpdateNodes() {
    const math::Vec2 pointer = GetCursorScenePos();
    const math::Vec2 anchor = GetNodeAnchor(index);
    nodes[size_t(index)] = math::Vec2(std::fabs(pointer.x - anchor.x), std::fabs(pointer.y - anchor.y));
    for (int i = index + 1; i < count; ++i)
        nodes[size_t(i)] = math::Vec2(0.0f, 0.0f);
    ApplyToGroup();
}

void Box2Brush::Render(const math::Vec2& viewOffset, float zoom) {
    if (!Group())
        return;
    for (int i = 0; i <= index && i < count; ++i) {
        const math::Vec2 anchor = GetNodeAnchor(i);
        // Half the size goes to each side of the anchor. With the anchor at 0.25 and the pointer
        // at 0.35 the size is 0.1 and the box spans 0.2 to 0.3, so the pointer lies outside it.
        const math::Vec2 half = nodes[size_t(i)] * 0.5f;
        dd::DebugDraw::Instance().AddBox2D(View(anchor - half, viewOffset, zoom),
                                           View(anchor + half, viewOffset, zoom), kRed, false);
        const std::string label = GetNodeLabel(i);
        FontManager::Instance().PrintCentered(View(anchor, viewOffset, zoom), "%s", label.c_str());
    }
}

void InitialForceBrush::ApplyToGroup() {
    ParticleGroup* group = Group();
    if (!group)
        return;
    // Sorting each axis by itself gives a valid range whatever order or direction the two points
    // were placed in.
    const math::Vec2 lo(std::min(nodes[0].x, nodes[1].x), std::min(nodes[0].y, nodes[1].y));
    const math::Vec2 hi(std::max(nodes[0].x, nodes[1].x), std::max(nodes[0].y, nodes[1].y));
    const math::Vec2 centre = Centre();
    // Speeds are measured from the centre and tripled: with the centre at 0.5 and nodes at 0.7 and
    // 0.4, that axis runs from -0.3 to 0.6.
    group->SetSpeeds((lo - centre) * 3.0f, (hi - centre) * 3.0f, 0.0f);
}

math::Vec2 ParticleSizeBrush::GetNodeAnchor(int i) {
    // Spreads the four boxes over the quarters of the screen: nodes 0 and 1 sit at x 0.25, nodes 2
    // and 3 at x 0.75, and the odd ones at y 0.75 instead of 0.25.
    return math::Vec2(float(i / 2) * 0.5f + 0.25f, float(i % 2) * 0.5f + 0.25f);
}

std::string ParticleSizeBrush::GetNodeLabel(int i) {
    static const char* const labels[] = {"Min From", "Max From", "Min To", "Max To"};
    // An index outside the four labels gives an empty text instead of reading past the array.
    return i >= 0 && i < 4 ? labels[i] : "";
}

void ParticleSizeBrush::ApplyToGroup() {
    // All four sizes are written each time, so the group's old sizes are lost from the first
    // update on and the boxes not yet set count as zero.
    if (ParticleGroup* group = Group())
        group->SetSizes(nodes[0], nodes[1], nodes[2], nodes[3]);
}

GravityBrush::GravityBrush(PartEditor* owner) : Force2Brush(owner, 1) {
    helpText = "[LMB] set gravity direction and magnitude";
}

// Runs on every frame until the click, so it must find and change the same force each time;
// creating one without looking would pile up a new force per frame.
void GravityBrush::ApplyToGroup() {
    ParticleGroup* group = Group();
    if (!group)
        return;
    P2DForceLinear* linear = nullptr;
    for (const auto& force : group->GetForces())
        if (force->kind == P2DForce::kLinear) {
            // The kind was checked just above, which is what makes this unchecked cast valid. Only
            // the first linear force is changed.
            linear = static_cast<P2DForceLinear*>(force.get());
            break;
        }
    if (!linear)
        linear = static_cast<P2DForceLinear*>(group->CreateForce("linear"));
    if (linear)
        linear->force = (GetCursorScenePos() - Centre()) * 3.0f;
}

std::string LifespanBrush::GetNodeLabel(int i) {
    // Computed from the nodes as they stand, so the label follows the pointer. Until the first
    // click the second node rests on the centre, and its time is therefore 0.00.
    const math::Vec2 life = ComputeLifespan();
    char text[64];
    if (i == 0)
        std::snprintf(text, sizeof text, "Min life range %1.2f", double(life.x));
    else
        std::snprintf(text, sizeof text, "Max life range %1.2f", double(life.y));
    return text;
}

math::Vec2 LifespanBrush::ComputeLifespan() const {
    const math::Vec2 centre = Centre();
    // Only the distance counts, not the direction: a node 0.1 from the centre gives 5. The first
    // node supplies the minimum and the second the maximum, in the order of the clicks.
    return math::Vec2((centre - nodes[0]).Length(), (centre - nodes[1]).Length()) * 50.0f;
}

void LifespanBrush::ApplyToGroup() {
    if (ParticleGroup* group = Group())
        group->lifespan = ComputeLifespan();
}

StretchPartBrush::StretchPartBrush(PartEditor* owner) : Force2Brush(owner, 1) {
    helpText = "[LMB] Set speed-stretching\n[RMB] Clear speed-stretch";
}

void StretchPartBrush::ApplyToGroup() {
    // A length is never negative, so the direction has no effect: a pointer 0.5 away gives 0.35.
    if (ParticleGroup* group = Group())
        group->stretchSpeed = (GetCursorScenePos() - Centre()).Length() * 0.7f;
}

bool StretchPartBrush::OnRightClick(const math::Vec2& /*pos*/) {
    if (ParticleGroup* group = Group())
        group->stretchSpeed = 0.0f;
    // Finishing the brush keeps the next update from measuring the pointer again and overwriting
    // the zero.
    done = true;
    return false;
}

// Colour ramp ----------------------------------------------------------------------------------------

ColorRampBrush::ColorRampBrush(PartEditor* owner) : ColorPickerBrush(owner), owner(owner) {
    helpText = kHelp;
    ramp.Setup("framework/color_current.png", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (ParticleGroup* group = owner->selected) {
        // The brush works on its own copy of the keys, which lets ApplyToGroup clear the group's
        // list and fill it again.
        keys = group->colorKeys;
        ApplyToGroup();
    }
}

void ColorRampBrush::ApplyToGroup() {
    ParticleGroup* group = owner->selected;
    if (!group)
        return;
    group->colorKeys.clear();
    // This build covers the case of no keys, where the loop does not run. Otherwise the ramp is
    // built again after each key, and the last build includes them all.
    group->BuildColorRamp();
    for (const math::Color& key : keys) {
        group->colorKeys.push_back(key);
        group->BuildColorRamp();
    }
}

void ColorRampBrush::AddColor(float r, float g, float b, float a) {
    keys.emplace_back(r, g, b, a);
    ApplyToGroup();
}

void ColorRampBrush::SetLastColor(float r, float g, float b, float a) {
    auto setLast = [&](std::vector<math::Color>& list) {
        if (list.empty())
            list.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
        else
            list.back() = math::Color(r, g, b, a);
    };
    // The brush's list and the group's list are changed separately, so a single ramp build is
    // enough. ApplyToGroup would refill the group and build once per key.
    setLast(keys);
    if (ParticleGroup* group = owner->selected) {
        setLast(group->colorKeys);
        group->BuildColorRamp();
    }
}

bool ColorRampBrush::OnRightClick(const math::Vec2& /*pos*/) {
    // With no keys left there is nothing to take away, and the call below still clears the
    // selected group's keys.
    if (!keys.empty())
        keys.pop_back();
    ApplyToGroup();
    return false;
}

void ColorRampBrush::Render(const math::Vec2& viewOffset, float zoom) {
    ColorPickerBrush::Render(viewOffset, zoom);
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return;
    const float width = 200.0f * PixelX();
    const float height = 20.0f * PixelY();
    // The strip starts 30 pixels before the picker in y and is 20 high, which leaves a gap of 10
    // pixels between them.
    const math::Vec2 start = pickerPos + math::Vec2(0.0f, -30.0f * PixelY());
    gfx::Vertex* vertices = gfx::ScratchVertices();
    int used = 0;
    // Without keys one white bar of full width is drawn, so the strip stays visible.
    if (keys.empty()) {
        used = gfx::BuildQuad(start, math::Vec2(width, height), math::Vec2(0.0f, 0.0f),
                              math::Vec2(1.0f, 1.0f), 0xFFFFFFFFu, vertices);
    } else {
        // Each key gets an equal share of the width: four keys make four blocks of 50 pixels.
        const float step = width / float(keys.size());
        // A quad takes six vertices, two triangles, so the loop stops before one would run past
        // the scratch buffer; keys beyond that are not drawn.
        for (size_t i = 0; i < keys.size() && used + 6 <= gfx::kScratchVertices; ++i)
            used += gfx::BuildQuad(start + math::Vec2(float(i) * step, 0.0f), math::Vec2(step, height),
                                   math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::PackColor(keys[i]),
                                   vertices + used);
    }
    // The texture must be bound before the draw call, and all quads then go out in a single call.
    ramp.BindTexture();
    graphics->DrawPrimitive(vertices, uint32_t(used), gfx::kTriangleList);
}

} // namespace part2d
