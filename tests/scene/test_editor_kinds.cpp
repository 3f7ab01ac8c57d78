// The makers of editors by kind: what is edited opens its editor through them, and a program built
// without the editors' library opens none.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "scene/editor.h"
#include "scene/game_base.h"

namespace {

// Checks how editor kinds are registered, looked up and made, using a stub editor and a captured
// log. The log hook appends to one list that lives as long as the program, and each capture
// empties it before use. The stub carries a number and the object it was given, which shows which
// maker ran and with what argument. The last test uses the registrations already present in the
// program instead of adding its own.
std::vector<std::string>& EditorKindLogLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Captures must not be nested: the destructor sets the hook to null and does not restore an
// earlier one.
struct EditorKindLogCapture {
    EditorKindLogCapture() {
        EditorKindLogLines().clear();
        util::Log::Instance().firstHook = [](const char* text) { EditorKindLogLines().emplace_back(text); };
    }
    ~EditorKindLogCapture() { util::Log::Instance().firstHook = nullptr; }
};

class StubEditor : public editor::Editor {
public:
    // The remaining overrides do nothing; they exist so that the class can be instantiated.
    explicit StubEditor(editor::GameBase* on, int maker) : edited(on), maker(maker) {}
    void Update(float) override {}
    void Render(const math::Vec2&, float) override {}
    void OnKeyDown(int) override {}
    void OnKeyHeld(int) override {}
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override {}
    void OnPress(int, const math::Vec2&) override {}
    void OnMouseDown(int, const math::Vec2&) override {}
    void OnMouseUp(int, const math::Vec2&) override {}
    void OnWheel(int, const math::Vec2&) override {}
    void Activate() override {}
    void Deactivate() override {}
    void Close() override {}
    bool IsCloseRequested() const override { return false; }
    void RequestClose() override {}
    bool IsPanelVisible() const override { return false; }
    math::Vec2 GetPointer() const override { return math::Vec2(0.0f, 0.0f); }
    std::string GetSnapshotPath() const override { return std::string(); }

    // A plain pointer to the caller's object, which the stub neither owns nor uses.
    editor::GameBase* edited;
    int maker;
};

TEST(EditorKinds, AKindWithoutAMakerOpensNothingAndSaysSoInOneLine) {
    EditorKindLogCapture capture;
    editor::GameBase edited;
    EXPECT_FALSE(editor::HasEditorKind("no such kind"));
    EXPECT_EQ(editor::MakeEditor("no such kind", &edited), nullptr);
    // Both calls above asked for the unknown kind, yet only one line appears, so the HasEditorKind
    // query is silent and MakeEditor reports.
    ASSERT_EQ(EditorKindLogLines().size(), 1u);
    EXPECT_NE(EditorKindLogLines()[0].find("No no such kind editor in this build"), std::string::npos) << EditorKindLogLines()[0];
}

TEST(EditorKinds, TheFirstMakerOfAKindStaysAndGetsTheEditedObject) {
    const auto first = [](editor::GameBase* on) -> std::unique_ptr<editor::Editor> {
        return std::make_unique<StubEditor>(on, 1);
    };
    const auto second = [](editor::GameBase* on) -> std::unique_ptr<editor::Editor> {
        return std::make_unique<StubEditor>(on, 2);
    };
    EXPECT_TRUE(editor::RegisterEditorKind("stub kind", first));
    // A refused registration leaves the earlier maker in force, which the number 1 in the stub
    // confirms below.
    EXPECT_FALSE(editor::RegisterEditorKind("stub kind", second));
    EXPECT_FALSE(editor::RegisterEditorKind("empty kind", editor::EditorMaker()));
    EXPECT_FALSE(editor::HasEditorKind("empty kind")) << "an empty maker is refused";
    editor::GameBase edited;
    std::unique_ptr<editor::Editor> made = editor::MakeEditor("stub kind", &edited);
    // The cast gives null both for a missing editor and for one of another class, so a single
    // assertion covers both. The unique pointer keeps ownership.
    auto* stub = dynamic_cast<StubEditor*>(made.get());
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->maker, 1);
    EXPECT_EQ(stub->edited, &edited);
}

// This program links the game, and with it the editors' library: every kind the engine opens is there,
// even though nothing here names the files that register them.
TEST(EditorKinds, TheEditorsLibraryRegistersEveryKindTheEngineOpens) {
    // The names must match the registered strings exactly as written here. EXPECT lets the loop go
    // on, so one run names every missing kind.
    for (const char* kind : {"video", "room layout", "particle grid", "particles", "physics puzzle",
                             "puzzle game", "tangram", "tripeaks"})
        EXPECT_TRUE(editor::HasEditorKind(kind)) << kind;
}

} // namespace
