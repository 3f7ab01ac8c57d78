// The tangram's two editors: the mini-game's editor (grid elements selected into pieces, piece and layout
// pictures chosen and shifted into place) and the grid's element editor inside it (elements from images,
// displaced copies, dragging, turning and rotation counts).
#include "editor/hom_tangram_editor.h"

#include <algorithm>
#include <cmath>

#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "graphics/game_script.h"
#include "hom/minigame/hom_minigame_tangram.h"
#include "hom/minigame/hom_tangram.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

// The mini-game's editor key opens it.
EDITOR_KIND("tangram", [](editor::GameBase* edited) -> std::unique_ptr<editor::Editor> {
    auto* game = dynamic_cast<HOMMinigameTangram*>(edited);
    if (!game)
        return nullptr;
    return std::make_unique<HOMTangramEditor>(game);
});

constexpr int kTangramKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kTangramKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
constexpr int kTangramKey1 = '1';
constexpr int kKey2 = '2';
constexpr int kKeyE = 'E';
constexpr int kTangramKeyG = 'G';
constexpr int kKeyN = 'N';
constexpr int kTangramKeyS = 'S';
constexpr int kTangramKeyV = 'V';
constexpr int kKeyComma = 188;
constexpr int kKeyPeriod = 190;

constexpr float kBoxHalf = 0.005f;
constexpr uint32_t kOwnBoxColour = 0xFF00FF00u;
constexpr uint32_t kCopyLineColour = 0xFF00FFFFu;
constexpr uint32_t kCopyBoxColour = 0xFF0000C8u;

// Letters typed into a text box are also command keys here, so both key handlers ask this before
// they call their base handler.
bool TextBoxHasFocus() {
    const ui::UIManager* manager = ui::UIManager::Current();
    return manager != nullptr && manager->textFocus != nullptr;
}

// The first of Left, Right, Up and Down that is held, as a step of that size; (0, 0) when none is.
math::Vec2 HeldArrow(float step) {
    const input::Keyboard& keys = input::Keyboard::Instance();
    if (keys.IsKeyDown(kTangramKeyLeft)) {
        return math::Vec2(-step, 0.0f);
    }
    if (keys.IsKeyDown(kTangramKeyRight)) {
        return math::Vec2(step, 0.0f);
    }
    if (keys.IsKeyDown(kKeyUp)) {
        return math::Vec2(0.0f, -step);
    }
    if (keys.IsKeyDown(kKeyDown)) {
        return math::Vec2(0.0f, step);
    }
    return math::Vec2(0.0f, 0.0f);
}

// The open dialog for a picture of the tangram folder: its content name, or empty.
std::string ChooseImage() {
    GameScript* script = GameScript::Instance();
    std::string path;
    // A path shorter than four characters could not even hold ".png", so it counts as no choice,
    // like a cancelled dialog. Callers take the empty name as a sign to change nothing.
    if (script == nullptr || !script->LoadFileDialog(path, "png", "Select image", "tangram") ||
        path.size() < 4) {
        return std::string();
    }
    return TangramAssetName(path);
}

} // namespace

// Tangram editor --------------------------------------------------------------------------------------

HOMTangramEditor::HOMTangramEditor(HOMMinigameTangram* tangram) : MinigameEditor(tangram), game(tangram) {
    helpText = kHelp;
    fileFolder = "tangram";
}

// The snapshot state is shared with the element editor, which puts its own name and counters
// there. Both counters go back to zero before the save, so that the tangram as it is now becomes
// the first state of the new history.
void HOMTangramEditor::StartHistory() {
    editor::SnapshotState& history = editor::Snapshots();
    history.baseName = "Tng";
    history.index = 0;
    history.top = 0;
    SaveSnapshot();
}

void HOMTangramEditor::Activate() {
    StartHistory();
    MinigameEditor::Activate();
}

void HOMTangramEditor::Close() {
    // With the pointer dropped, the null tests in Update, Render and the input handlers stop any
    // later work on the game.
    game = nullptr;
    MinigameEditor::Close();
}

void HOMTangramEditor::Update(float dt) {
    MinigameEditor::Update(dt);
    if (game == nullptr || IsClosed()) {
        return;
    }
    // An open sub-editor has the arrow keys to itself. The flag stays set until the first update
    // that finds the sub-editor gone, which is when the history has to start over.
    if (GetSubEditor() != nullptr) {
        elementEditorOpen = true;
        return;
    }
    if (elementEditorOpen) {
        // The element editor's snapshots were of the grid: the history goes on from the tangram as it is.
        elementEditorOpen = false;
        StartHistory();
    }
    // Odd but kept: the step is per frame, not per second, so the speed follows the frame rate.
    const math::Vec2 step = HeldArrow(kNudge);
    HOMTangramElementSet* current = game->GetEditorSelection();
    if ((step.x != 0.0f || step.y != 0.0f) && current != nullptr) {
        current->MoveSprite(step);
    }
}

void HOMTangramEditor::Render(const math::Vec2& viewOffset, float zoom) {
    MinigameEditor::Render(viewOffset, zoom);
    HOMTangramOutline* layout = game != nullptr ? game->GetBoard() : nullptr;
    if (!layoutSprite || layout == nullptr) {
        return;
    }
    // Drawn once more over the pieces; its own visibility in the room stays as it was.
    const bool wasVisible = layout->visible;
    layout->SetVisible(true);
    layout->Render(viewOffset, zoom);
    layout->SetVisible(wasVisible);
}

void HOMTangramEditor::OnMouseUp(int button, const math::Vec2& pos) {
    MinigameEditor::OnMouseUp(button, pos);
    // Only button 0 selects, and a click made while the element editor is open must not change the
    // selection beneath it.
    if (game == nullptr || IsClosed() || GetSubEditor() != nullptr || button != 0) {
        return;
    }
    // The flag is true without Ctrl, when the click replaces the selection instead of adding to
    // it.
    game->ToggleSelectionAt(pos, !editor::IsCtrlHeld());
}

void HOMTangramEditor::OnKeyDown(int key) {
    // The base ignores the key while closed or just opened; so do the keys below.
    const bool ignored = IsClosed() || IsJustActivated() || TextBoxHasFocus();
    MinigameEditor::OnKeyDown(key);
    // The closed state is tested again after the base call, since the base handler may have closed
    // the editor in the meantime.
    if (ignored || IsClosed() || game == nullptr || GetSubEditor() != nullptr) {
        return;
    }
    switch (key) {
    case kKeyDelete:
        if (editor::IsCtrlHeld()) {
            ClearAll();
        } else {
            RemoveSelectedElements();
        }
        break;
    case kTangramKey1:
        CreatePieceFromSelection();
        break;
    case kKeyE:
        if (HOMTangramGrid* grid = game->GetGrid()) {
            // A changed grid can leave the layout invalid: its pieces go first.
            game->Reset();
            HOMTangramElementEditor::Open(grid, this);
            // Set here as well as in Update, so that the history starts over even if the element
            // editor closes before the next update could see it.
            elementEditorOpen = true;
        }
        break;
    case kTangramKeyG:
        game->LoadGrid();
        break;
    case kKeyN:
        game->SelectPiece(nullptr);
        break;
    case kTangramKeyS:
        LoadPieceSprite();
        break;
    case kTangramKeyV:
        layoutSprite = !layoutSprite;
        break;
    default:
        break;
    }
}

// The pieces, the selected elements and the current piece are separate state in the game, so each
// has its own call. The game must not be null; OnKeyDown has tested it.
void HOMTangramEditor::ClearAll() {
    game->Reset();
    game->ClearSelection();
    game->SelectPiece(nullptr);
}

void HOMTangramEditor::RemoveSelectedElements() {
    // The selection is gathered into a list of its own before anything is removed, and the marks
    // are cleared only once the removal is done.
    std::vector<HOMTangramElement*> selected;
    game->GetSelectedPieces(selected);
    game->RemoveElements(selected);
    game->ClearSelection();
}

void HOMTangramEditor::CreatePieceFromSelection() {
    std::vector<HOMTangramElement*> selected;
    game->GetSelectedPieces(selected);
    // Without this test, pressing 1 with nothing selected would ask the game for a piece with no
    // elements.
    if (selected.empty()) {
        return;
    }
    game->CreatePiece(selected);
    game->ClearSelection();
}

void HOMTangramEditor::LoadPieceSprite() {
    HOMTangramElementSet* current = game->GetEditorSelection();
    if (current == nullptr) {
        return;
    }
    const std::string name = ChooseImage();
    // A cancelled dialog leaves the current picture as it was.
    if (!name.empty()) {
        current->SetSprite(name);
    }
}

// Element editor --------------------------------------------------------------------------------------

HOMTangramElementEditor::HOMTangramElementEditor(editor::EditorMain* parentEditor, HOMTangramGrid* editedGrid)
    : SubEditor(parentEditor, editedGrid), grid(editedGrid) {
    helpText = kHelp;
    fileFolder = "tangram";
    // Undo in here must cover the grid alone, so the shared snapshot state gets this editor's name
    // and a fresh start. The tangram editor takes it back through StartHistory once this editor
    // has gone.
    editor::SnapshotState& history = editor::Snapshots();
    history.baseName = "TngGrid";
    history.index = 0;
    history.top = 0;
    SaveSnapshot();
    Rebuild();
}

HOMTangramElementEditor::~HOMTangramElementEditor() {
    dragged = nullptr;
    hovered = nullptr;
    entries.clear();
    // The grid is told only if it still names this editor. After ForgetGrid the pointer is null,
    // and the grid may by now belong to another editor.
    if (grid != nullptr && grid->GetEditor() == this) {
        grid->OnEditorClosed();
    }
}

HOMTangramElementEditor* HOMTangramElementEditor::Open(HOMTangramGrid* grid, editor::EditorMain* parent) {
    if (grid == nullptr || parent == nullptr) {
        return nullptr;
    }
    // An editor of another parent lets go of the grid; a parent deletes its own old sub-editor.
    if (auto* old = static_cast<HOMTangramElementEditor*>(grid->editor);
        old != nullptr && old->parent != parent) {
        // After these two lines neither side points at the other, so the old editor's destructor
        // will leave the grid alone when its own parent deletes it.
        grid->editor = nullptr;
        old->ForgetGrid();
    }
    grid->keepsName = true;
    auto created = std::make_unique<HOMTangramElementEditor>(parent, grid);
    HOMTangramElementEditor* raw = created.get();
    parent->SetSubEditor(std::move(created));
    // Set only after SetSubEditor. If that call deletes this parent's earlier element editor, its
    // destructor still finds itself named by the grid and can report its closing before the new
    // editor takes the place.
    grid->editor = raw;
    // Set a second time because an earlier editor may have reported its closing to the grid since
    // the first. The first setting comes before the constructor, which already saves a snapshot.
    grid->keepsName = true;
    return raw;
}

// Entries hold plain pointers to the grid's elements, so a change to the grid means making them
// anew rather than patching them.
void HOMTangramElementEditor::OnEditedChange(EditedChange change) {
    if (change == EditedChange::Gone) {
        ForgetGrid();
    } else {
        Rebuild();
    }
}

void HOMTangramElementEditor::ForgetGrid() {
    dragged = nullptr;
    hovered = nullptr;
    entries.clear();
    grid = nullptr;
    // The base class holds its own pointer to the same grid, which must be dropped along with this
    // one.
    edited = nullptr;
}

void HOMTangramElementEditor::Deactivate() {
    if (grid != nullptr && grid->GetEditor() == this) {
        grid->OnEditorClosed();
    }
}

void HOMTangramElementEditor::Close() {
    Deactivate();
}

// Turns a count of steps into degrees: rotation 3 on a grid with 12 steps per turn gives 3 * 360 /
// 12 = 90. Without a grid the divisor is 1, which avoids a division by zero.
float HOMTangramElementEditor::AngleOf(const HOMTangramGridElement& element) const {
    const int count = grid != nullptr ? grid->GetStepsPerTurn() : 1;
    return float(element.rotation) * 360.0f / float(count);
}

void HOMTangramElementEditor::Rebuild() {
    // Both pointers refer to objects owned by entries, so they are cleared before the list is
    // emptied. A drag under way ends here without being committed.
    dragged = nullptr;
    hovered = nullptr;
    entries.clear();
    if (grid == nullptr) {
        return;
    }
    for (const auto& element : grid->GetGridElements()) {
        // The element's own entry must come before its copies, because AddEntry looks for a copy's
        // parent among the entries already made.
        AddEntry(element.get(), -1);
        for (size_t i = 0; i < element->displacements.size(); ++i) {
            AddEntry(element.get(), int(i));
        }
    }
}

HOMTangramElementEditor::Entry* HOMTangramElementEditor::AddEntry(HOMTangramGridElement* element, int index) {
    if (element == nullptr) {
        return nullptr;
    }
    auto entry = std::make_unique<Entry>();
    entry->element = element;
    entry->displacement = index;
    entry->sprite = std::make_unique<ui::UISprite>();
    ui::UISprite& sprite = *entry->sprite;
    // An element without a base or an image name still gets an entry, only with no picture set up.
    if (element->base != nullptr && !element->base->GetImageName().empty()) {
        sprite.Setup(element->base->GetImageName(), math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    }
    sprite.pos = element->position;
    sprite.rotation = AngleOf(*element);
    sprite.GetSize(sprite.size, 1.0f);
    sprite.BuildHitMask();
    if (index >= 0) {
        // A displacement is relative to the element, so a copy's place is the element's position
        // plus its displacement.
        sprite.pos = sprite.pos + grid->GetDisplacement(element, index);
        for (const auto& other : entries) {
            if (other->element == element && other->displacement < 0) {
                entry->parent = other.get();
                break;
            }
        }
    }
    entries.push_back(std::move(entry));
    // The entries are allocated one by one, so this pointer, like parent, hovered and dragged,
    // stays valid when the vector grows. It ends only when the entry itself is erased.
    return entries.back().get();
}

HOMTangramElementEditor::Entry* HOMTangramElementEditor::EntryAt(const math::Vec2& point) const {
    for (const auto& entry : entries) {
        const ui::UISprite& sprite = *entry->sprite;
        // The picture's mask decides where there is one; otherwise the sprite's bounds have to do.
        const bool hit =
            sprite.HasHitMask() ? sprite.HitTest(point, true, 0.0f) : sprite.HitTestBounds(point, true);
        if (hit) {
            return entry.get();
        }
    }
    return nullptr;
}

void HOMTangramElementEditor::CommitEntry(Entry& entry) {
    if (grid == nullptr) {
        return;
    }
    // A copy is stored as its offset from the element: a copy at (0.30, 0.40) with its element at
    // (0.25, 0.40) is saved as (0.05, 0).
    if (entry.parent != nullptr) {
        grid->SetDisplacement(entry.element, entry.displacement,
                              entry.sprite->pos - entry.parent->sprite->pos);
        return;
    }
    grid->SetElementPos(entry.element, entry.sprite->pos);
    // The stored displacements do not change when the element moves, so the sprites of its copies
    // have to be placed again to follow it.
    for (const auto& other : entries) {
        if (other->element == entry.element && other->displacement >= 0) {
            other->sprite->pos =
                entry.sprite->pos + grid->GetDisplacement(entry.element, other->displacement);
        }
    }
}

// Unlike a drag, which is committed on release, each arrow step is written to the grid at once.
void HOMTangramElementEditor::MoveHovered(const math::Vec2& delta) {
    if (hovered == nullptr) {
        return;
    }
    hovered->sprite->pos = hovered->sprite->pos + delta;
    CommitEntry(*hovered);
}

void HOMTangramElementEditor::Update(float /*dt*/) {
    if (grid == nullptr) {
        return;
    }
    const math::Vec2 pointer = input::Mouse::Instance().GetPosition();
    if (dragged != nullptr) {
        math::Vec2 target = pointer;
        if (dragged->parent != nullptr && editor::IsCtrlHeld()) {
            // A copy keeps to the lines through its element: level, 45 degrees or upright.
            const math::Vec2 origin = dragged->parent->sprite->pos;
            // The larger distance picks the line. From an origin of (0.5, 0.5), a pointer at (0.8,
            // 0.6) has dx 0.3, more than twice dy 0.1, and is held level at y 0.5. At (0.6, 0.7),
            // dx 0.1 is below dy 0.2, so x is held at 0.5.
            const float dx = std::fabs(origin.x - target.x);
            const float dy = std::fabs(origin.y - target.y);
            if (dx > 2.0f * dy) {
                target.y = origin.y;
            } else if (dx > dy) {
                target.y = origin.y + (target.x - origin.x);
            } else {
                target.x = origin.x;
            }
        }
        // Only the sprite moves during the drag. The grid gets the new place from CommitEntry on
        // release, and the copies of a dragged element follow then.
        dragged->sprite->pos = target;
        // With nothing hovered, the clone, delete and turn keys do nothing during a drag, and the
        // wheel acts on the grid's count.
        hovered = nullptr;
        return;
    }
    // Looked up again on each update, so the mouse and key handlers act on the entry found by the
    // latest one.
    hovered = EntryAt(pointer);
    // Odd but kept: per frame, not per second.
    const math::Vec2 step = HeldArrow(kNudge);
    if (step.x != 0.0f || step.y != 0.0f) {
        MoveHovered(step);
    }
}

void HOMTangramElementEditor::Render(const math::Vec2& viewOffset, float zoom) {
    EditorMain::Render(viewOffset, zoom);
    // Shows the number the wheel would change now: the hovered element's period, or the grid's
    // count when nothing is hovered.
    int count = grid != nullptr ? grid->GetRotationCount() : 0;
    if (hovered != nullptr && hovered->element->base != nullptr) {
        count = hovered->element->base->GetPeriod();
    }
    FontManager::Instance().Print(math::Vec2(0.0f, 0.0f), "Rotation count : %i\n", count);
    dd::DebugDraw& draw = dd::DebugDraw::Instance();
    const math::Vec2 half(kBoxHalf, kBoxHalf);
    for (const auto& entry : entries) {
        entry->sprite->RenderRotated();
        const math::Vec2 at = entry->sprite->pos;
        if (entry->parent == nullptr) {
            draw.AddBox2D(at - half, at + half, kOwnBoxColour, false);
        } else {
            // The line ties a copy to the element it belongs to, which matters when several
            // elements share the same picture.
            draw.AddLine2D(at, entry->parent->sprite->pos, kCopyLineColour, false);
            draw.AddBox2D(at - half, at + half, kCopyBoxColour, false);
        }
    }
}

void HOMTangramElementEditor::OnMouseDown(int /*button*/, const math::Vec2& /*pos*/) {
    // Any button starts a drag, and a second press during one does not change what is dragged.
    // With nothing hovered, dragged stays null.
    if (dragged == nullptr) {
        dragged = hovered;
    }
}

void HOMTangramElementEditor::OnMouseUp(int /*button*/, const math::Vec2& /*pos*/) {
    if (dragged != nullptr) {
        CommitEntry(*dragged);
        dragged = nullptr;
    }
}

void HOMTangramElementEditor::OnWheel(int direction, const math::Vec2& /*pos*/) {
    if (grid == nullptr) {
        return;
    }
    // A direction of zero counts as a step down.
    const int n = direction < 1 ? -1 : 1;
    if (hovered == nullptr) {
        grid->SetRotationCount(grid->GetRotationCount() + n);
        // The grid's count may alter what one rotation step is worth, so the angles of all entries
        // are worked out again.
        for (const auto& entry : entries) {
            entry->sprite->rotation = AngleOf(*entry->element);
        }
        return;
    }
    HOMTangramElementBase* base = hovered->element->base;
    if (base == nullptr) {
        return;
    }
    const int count = grid->GetRotationCount();
    int b = base->GetPeriod() + n;
    // Ends the walk at either limit. It also keeps b between 1 and count, which the loop below
    // needs in order to stop and never divide by zero.
    if (b < 1 || b > count) {
        return;
    }
    // On to the next count that divides the grid's: 1 and the grid's own always do.
    while (count % b != 0) {
        b += n;
    }
    base->SetPeriod(b);
}

void HOMTangramElementEditor::OnKeyDown(int key) {
    // Read before the base call, so the key is judged by the focus it was pressed under.
    const bool focus = TextBoxHasFocus();
    EditorMain::OnKeyDown(key);
    if (focus || grid == nullptr) {
        return;
    }
    switch (key) {
    case kKeyDelete:
        if (editor::IsCtrlHeld()) {
            ClearAll();
        } else {
            DeleteHovered();
        }
        break;
    case kTangramKey1:
        AddElementFromImage();
        break;
    case kKey2:
        CloneHovered();
        break;
    case kKeyE:
        if (parent != nullptr) {
            // The parent may delete this editor during the call, so no member is touched after it.
            parent->CloseSubEditor(false);
        }
        break;
    case kKeyComma:
        RotateHovered(-1);
        break;
    case kKeyPeriod:
        RotateHovered(1);
        break;
    default:
        break;
    }
}

bool HOMTangramElementEditor::BeforeSave(const std::string& path) {
    // AfterSave gets no path, so it is kept here until the grid can take its name from it.
    filePath = path;
    return true;
}

void HOMTangramElementEditor::AfterSave() {
    if (grid != nullptr) {
        grid->SetNameFromPath(filePath);
    }
}

bool HOMTangramElementEditor::BeforeLoad(const std::string& path) {
    filePath = path;
    return true;
}

void HOMTangramElementEditor::AfterLoad() {
    // Loading may have replaced the grid's elements, and the old entries would then point at ones
    // that no longer exist.
    Rebuild();
    if (grid != nullptr) {
        grid->SetNameFromPath(filePath);
    }
}

void HOMTangramElementEditor::ClearAll() {
    // The entries point into the grid's elements, so they go before the grid is reset. The grid
    // must not be null; OnKeyDown has tested it.
    dragged = nullptr;
    hovered = nullptr;
    entries.clear();
    grid->Reset();
}

void HOMTangramElementEditor::AddElementFromImage() {
    const std::string name = ChooseImage();
    if (name.empty()) {
        return;
    }
    // A throwaway sprite measures the picture first, so that one that fails to load, seen by its
    // zero size, never reaches the grid.
    ui::UISprite probe;
    probe.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    math::Vec2 size(0.0f, 0.0f);
    probe.GetSize(size, 1.0f);
    if (size.x == 0.0f && size.y == 0.0f) {
        ELOG(MSG_WARNING) << "Cannot load image " << name;
        return;
    }
    probe.size = size;
    // The index -1 marks the element's own entry, and AddEntry makes none if the grid returns no
    // element.
    AddEntry(grid->AddElement(probe, 0), -1);
}

void HOMTangramElementEditor::CloneHovered() {
    if (hovered == nullptr) {
        return;
    }
    // Passing -1 asks for a new displacement, and the number returned links the new entry to it.
    // The offset counts from the element even when a copy is hovered, and keeps the clone from
    // lying exactly on the element.
    const int index = grid->SetDisplacement(hovered->element, -1, math::Vec2(kCloneOffset, kCloneOffset));
    AddEntry(hovered->element, index);
}

// Clears dragged if it names this entry, but not hovered: the caller has to drop that first, as
// DeleteHovered does.
void HOMTangramElementEditor::DeleteEntry(Entry* entry) {
    if (entry == dragged) {
        dragged = nullptr;
    }
    auto it =
        std::find_if(entries.begin(), entries.end(), [entry](const auto& own) { return own.get() == entry; });
    if (it != entries.end()) {
        entries.erase(it);
    }
}

void HOMTangramElementEditor::DeleteHovered() {
    if (hovered == nullptr) {
        return;
    }
    Entry* gone = hovered;
    hovered = nullptr;
    HOMTangramGridElement* element = gone->element;
    if (gone->parent != nullptr) {
        // The other copies keep their places under new numbers.
        grid->ClearDisplacements(element);
        // The offsets are worked out from the sprites, which still hold their places after the
        // grid's list was cleared. Each remaining copy must take the number it is given now, or
        // later moves would be stored under the wrong one.
        for (size_t i = entries.size(); i-- > 0;) {
            Entry& other = *entries[i];
            if (&other == gone || other.element != element || other.parent == nullptr) {
                continue;
            }
            other.displacement =
                grid->SetDisplacement(element, -1, other.sprite->pos - other.parent->sprite->pos);
        }
        DeleteEntry(gone);
        return;
    }
    // Going from the back keeps the remaining indices right after each erase. It also removes the
    // copies before the element's own entry, which was added first and is their parent.
    for (size_t i = entries.size(); i-- > 0;) {
        if (entries[i]->element == element) {
            DeleteEntry(entries[i].get());
        }
    }
    // The element goes last, once no entry points to it any more.
    grid->RemoveElement(element);
}

void HOMTangramElementEditor::RotateHovered(int n) {
    if (hovered == nullptr) {
        return;
    }
    HOMTangramGridElement* element = hovered->element;
    grid->RotateElement(element, n);
    // An element and its copies share one rotation, so all their sprites turn together. The angle
    // is read back from the element instead of adding n, so it matches whatever the grid has
    // stored.
    for (const auto& entry : entries) {
        if (entry->element == element) {
            entry->sprite->rotation = AngleOf(*element);
        }
    }
}

} // namespace hom
