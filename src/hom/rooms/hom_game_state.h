#pragma once
// The base of every game state of the hidden-object framework. It owns the state's current room, drives
// room and state changes with delays and transitions, runs the framework's managers once a frame in a
// fixed order, routes mouse and key events to developer editors, background scenes, overlays and the
// room, draws the scene under and over the UI, hosts the tutorial and gives global hints. One state at a
// time is the current framework state.
#include <memory>
#include <string>

#include "foundation/scrolling.h"
#include "gameflow/ui_state.h"

struct RoomInfo;
struct GlobalHintInfo;

namespace gameflow {
class GameTransition;
}
namespace hom {
class HOMRoom;
class HOMLayout;
class HOMTutorial;
class HOMJournalUI;
} // namespace hom
namespace vfx {
class VFXGridSet;
}
namespace editor {
class Editor;
}

class HOMGameState : public gameflow::UIState {
public:
    // The state's scrolling part: the view offset and scale every render pass hands on. It asks the state
    // whether it may scroll and within which bounds. The room scrolls at the screen's edges itself; the
    // view moves only by automatic scrolls, so that the two offsets never add up to twice the way.
    class ViewScroll : public math::Scrolling {
    public:
        explicit ViewScroll(HOMGameState* state) : state(state) {}
        bool IsScrollActive() override { return state->IsScrollActive(); }
        bool CanEdgeScroll() override { return false; }
        void GetBounds(math::Vec2& min, math::Vec2& max) override { state->GetBounds(min, max); }

    private:
        HOMGameState* state;
    };

    // Wait modes: the room ran, something held it, the tutorial paused the game, then the values before
    // the first update (after Enter, after Exit, after construction).
    static constexpr int kWaitNone = 0;
    static constexpr int kWaitHeld = 1;
    static constexpr int kWaitPaused = 2;
    static constexpr int kWaitEntered = 3;
    static constexpr int kWaitExited = 4;
    static constexpr int kWaitConstructed = 5;

    HOMGameState(camera::AbstractCamera* camera, const std::string& panelFile, const std::string& enterScript,
                 const std::string& exitScript);
    ~HOMGameState() override;

    static HOMGameState* GetCurrent() { return current; }
    // A screen point in room space: the current state's view offset and scale are added in.
    // Inline: every item's hit test asks it.
    static math::Vec2 ToViewPosition(const math::Vec2& point, const math::Vec2& offset, float zoom) {
        math::Vec2 totalOffset = offset;
        float totalZoom = zoom;
        if (current) {
            totalOffset = totalOffset + current->view.offset;
            totalZoom *= current->view.zoom;
        }
        // The usual zoom of 1 needs no division.
        if (totalZoom == 1.0f)
            return point + totalOffset;
        if (totalZoom > 0.0f)
            return point / totalZoom + totalOffset;
        return point;
    }

    bool Enter() override;
    bool Exit() override;
    bool Update(float step) override;
    bool UpdateDuringTransition(float step) override;
    bool BeforeEnter() override;
    const char* GetTypeName() const override { return "hom_game_state"; }
    bool RenderUnderUI() override;
    bool RenderOverUI() override;

    virtual void CloseRoom();
    virtual bool ShowHint(int mode);
    virtual void SparkleRandomItem();
    virtual bool ShowGlobalHint(int mode);
    virtual const GlobalHintInfo* FindGlobalHint();
    virtual bool TestGlobalHint(const GlobalHintInfo* record);
    // Must leave the named room loaded as the state's room.
    virtual void LoadRoom(const std::string& name) = 0;
    virtual bool OnLoadHook() { return true; }
    virtual void StartTutorial(const std::string& stepName);
    virtual void ResumeTutorial();
    virtual void EndTutorial();
    virtual bool IsWaiting() const { return waitMode > 0; }
    virtual bool IsBlocked() const;
    virtual void DumpDebugInfo();
    virtual std::string GetSoundSetName() { return std::string(); }
    virtual std::string GetMusicName() { return std::string(); }
    virtual std::string GetAmbientName() { return std::string(); }
    virtual std::string GetTransitionName() { return std::string(); }
    virtual bool ShowSafeArea() { return false; }
    // Once per update while no transition runs.
    virtual void UpdateHUD(float step, bool flag) = 0;
    virtual void OnTutorialEnded() {}
    virtual void PlayStateMusic(bool withoutAmbient);
    virtual bool HandleDebugKeys(int key);
    virtual void ChangeRoom(const RoomInfo* current, const std::string& target);

    // Scrolling: the room's, and none while a transition runs or the state waits.
    virtual bool IsScrollActive();
    virtual void GetBounds(math::Vec2& min, math::Vec2& max);
    math::Scrolling& GetView() { return view; }
    const math::Vec2& GetViewOffset() const { return view.offset; }
    float GetViewScale() const { return view.zoom; }

    void RequestRoomChange(const std::string& roomName, float delay, bool closePopups);
    void RequestStateChange(const std::string& stateName, float delay, bool closePopups);
    void RenderSceneForTransition();
    bool IsBusy() const;

    // Mouse and key routing.
    void OnClick(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnRelease(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnPress(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnWheel(int direction, const math::Vec2& pos) override;
    void OnMouseMove(const math::Vec2& from, const math::Vec2& to) override;
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyHeld(const input::KeyState& key) override;

    hom::HOMRoom* GetRoom() const { return room; }
    int GetWaitMode() const { return waitMode; }
    const std::string& GetPendingRoom() const { return pendingRoom; }
    const std::string& GetPendingState() const { return pendingState; }
    float GetPendingDelay() const { return pendingDelay; }
    gameflow::GameTransition* GetRoomTransition() const { return roomTransition.get(); }
    gameflow::GameTransition* GetScreenTransition() const { return screenTransition.get(); }
    hom::HOMLayout* GetEditedLayout() const { return editedLayout.get(); }
    editor::Editor* GetGridEditor() const { return gridEditor.get(); }
    hom::HOMTutorial* GetTutorial() const { return tutorialHost.get(); }
    bool IsSceneVisible() const { return sceneVisible; }
    int GetGlobalHintIndex() const { return globalHintIndex; }

    // Exit keeps the sound events playing when this is kKeepSounds; Exit sets it back to 0.
    static constexpr int kKeepSounds = 2;
    int exitMode = 0;
    // A menu state: open overlays' input targets do not count as blocking it.
    bool menuFlag = false;

protected:
    // The process-wide current framework state.
    static inline HOMGameState* current = nullptr;

    // The room an immediate change loads, after the old room's exit.
    void LoadPendingRoomNow();
    void ReleaseOtherRoomAssets();
    void DropEditorsAndTransitions();
    // Developer keys of the room-layout editor and the particle grid; true when taken.
    bool HandleEditorKeys(int key);
    // Hands a pointer event to the open layout, grid or scene editor; true when the room must not see it.
    template <class ToGrid, class ToScene>
    bool RouteToEditors(ToGrid toGrid, ToScene toScene);

    ViewScroll view{this};
    hom::HOMRoom* room = nullptr;
    std::unique_ptr<hom::HOMLayout> editedLayout;
    std::unique_ptr<hom::HOMTutorial> tutorialHost;
    hom::HOMJournalUI* journalUI = nullptr;
    // The state's own particle-grid set, made by the first F5; declared first so its editor goes first.
    std::unique_ptr<vfx::VFXGridSet> gridSet;
    std::unique_ptr<editor::Editor> gridEditor;
    bool pressOverUI = false;
    bool sceneInput = false;
    bool inTransition = false;
    std::unique_ptr<gameflow::GameTransition> roomTransition;
    std::unique_ptr<gameflow::GameTransition> screenTransition;
    int waitMode = kWaitConstructed;
    std::string pendingRoom;
    std::string pendingState;
    float pendingDelay = -1.0f;
    bool sceneVisible = true;
    int globalHintIndex = 0;
};
