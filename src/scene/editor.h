#pragma once
// An open in-game editor, as the objects it works on see it: they hold it, hand it their events and
// draw it, but never know its kind. The editors themselves live in the developer tools' library, above
// everything they edit, and register a maker for each kind when the program starts; a program built
// without them opens none.
#include <functional>
#include <memory>
#include <string>

#include "foundation/vec2.h"

namespace editor {

class GameBase;

class Editor {
public:
    // What happened to the edited object while the editor stays open.
    enum class EditedChange {
        Reset,    // emptied: nothing may point at what it held
        Reloaded, // read again from a file
        Gone,     // deleted before the editor
    };

    virtual ~Editor() = default;

    virtual void Update(float dt) = 0;
    virtual void Render(const math::Vec2& viewOffset, float zoom) = 0;
    virtual void OnKeyDown(int key) = 0;
    virtual void OnKeyHeld(int key) = 0;
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& pos) = 0;
    virtual void OnPress(int button, const math::Vec2& pos) = 0;
    virtual void OnMouseDown(int button, const math::Vec2& pos) = 0;
    virtual void OnMouseUp(int button, const math::Vec2& pos) = 0;
    virtual void OnWheel(int direction, const math::Vec2& pos) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    // The owner is about to delete the editor.
    virtual void Close() = 0;
    // The editor wants its owner to close it (or the owner asks it to close on its next update).
    virtual bool IsCloseRequested() const = 0;
    virtual void RequestClose() = 0;

    // A list panel of the editor is up: the scene under it shows no hover marks.
    virtual bool IsPanelVisible() const = 0;
    // The pointer's last position, as the editor saw it.
    virtual math::Vec2 GetPointer() const = 0;
    // The undo file the editor writes; the edited object reloading it keeps the editor's state.
    virtual std::string GetSnapshotPath() const = 0;
    // The edited object's own update runs the editor (true), or its owner does.
    virtual bool TickedByEdited() const { return false; }
    virtual void OnEditedChange(EditedChange /*change*/) {}
};

// Makes an editor of a kind for the edited object (which may be none); null when the object does not
// suit the kind.
using EditorMaker = std::function<std::unique_ptr<Editor>(GameBase* edited)>;

// False when the kind is taken already (the first maker stays).
bool RegisterEditorKind(const std::string& kind, EditorMaker maker);
bool HasEditorKind(const std::string& kind);
// The kind's editor for the object; null, with one log line, when this program has no such editor.
std::unique_ptr<Editor> MakeEditor(const std::string& kind, GameBase* edited);

} // namespace editor

#define EDITOR_KIND_JOIN2(a, b) a##b
#define EDITOR_KIND_JOIN(a, b) EDITOR_KIND_JOIN2(a, b)
// Registers an editor kind from its own file when the program starts; maker is an EditorMaker.
#define EDITOR_KIND(kind, maker)                                                                             \
    static const bool EDITOR_KIND_JOIN(editorKindRegistered_, __COUNTER__) =                                 \
        ::editor::RegisterEditorKind((kind), (maker))
