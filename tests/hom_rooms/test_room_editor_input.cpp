// The room hands the mouse and the held keys to the selected background scene's editor only while the
// developer's editors are on.
#include <memory>
#include <vector>

#include "rooms_test_support.h"
#include "scene/bg_scene_editor.h"
#include "scene/bg_scene.h"

namespace rooms_test {
namespace {

// Counts the calls the room passes on; functions the test does not look at do nothing.
class ProbeEditor : public background::BGSceneEditor {
public:
    void Tick(float) override {}
    void Render(const math::Vec2&, float) override {}
    bool OnKeyDown(int) override { return true; }
    // Held keys come in here and not through OnKeyDown, so this is where they are kept.
    void ForwardKey(int key) override { forwarded.push_back(key); }
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override { ++moves; }
    void OnMouseDown(int, const math::Vec2&) override { ++downs; }
    void OnMouseUp(int, const math::Vec2&) override { ++ups; }
    void OnMouseWheel(int, const math::Vec2&) override { ++wheels; }
    void CloseSubEditor() override {}
    bool WantsOverlays() const override { return false; }
    bool HidesForeground() const override { return false; }

    int moves = 0, downs = 0, ups = 0, wheels = 0;
    std::vector<int> forwarded;
};

class RoomEditorInput : public RoomsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(RoomEditorInput, TheSelectedScenesEditorHearsTheRoomsInputOnlyWithTheEditorsOn) {
    hooks->editors = GetParam();
    hom::HOMRoom room;
    background::BGScene scene;
    auto owned = std::make_unique<ProbeEditor>();
    // Taken before the move; the scene owns the editor, so the pointer holds while the scene
    // lives.
    ProbeEditor* editor = owned.get();
    scene.editor = std::move(owned);
    // The one scene added is the selected one without a further call.
    room.AddBGScene(&scene);

    const math::Vec2 point(0.5f, 0.5f);
    room.OnClick(0, point);
    room.OnMouseMove(math::Vec2(0.4f, 0.4f), point);
    room.OnWheel(1, point);
    room.OnRelease(0, point);
    room.OnKeyHeld('K');
    // One call of each kind is made, so the counts are 1 with the editors on and 0 with them off.
    const int heard = GetParam() ? 1 : 0;
    EXPECT_EQ(editor->downs, heard);
    EXPECT_EQ(editor->moves, heard);
    EXPECT_EQ(editor->wheels, heard);
    EXPECT_EQ(editor->ups, heard);
    EXPECT_EQ(editor->forwarded, GetParam() ? std::vector<int>{'K'} : std::vector<int>{});
    // The scene is declared after the room and so destroyed first; it is taken out here so the
    // room is not left with its address.
    room.RemoveBGScene(&scene);
}

INSTANTIATE_TEST_SUITE_P(EditorsOnAndOff, RoomEditorInput, ::testing::Bool());

} // namespace
} // namespace rooms_test
