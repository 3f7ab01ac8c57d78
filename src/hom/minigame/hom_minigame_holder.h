#pragma once
// Runs one mini-game from opening to completion: finds its record, refuses games already open or
// completed, loads its room, makes the game and its panel, starts and stops it, passes input to it, counts
// rounds, notices completion, hands out the rewards and opens the next game of a chain. The mini-game
// overlay shows a holder through the popup and overlay manager.
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "hom/actions/hom_overlay.h"

struct MinigameInfo;

namespace hom {

class HOMRoom;
class HOMItem;
class HOMMinigameBase;
class HOMMinigameUIBase;

// One reward of a RewardItem text.
struct HOMRewardSpec {
    std::string name;
    int count = 1;
};

class HOMMinigameHolder {
public:
    explicit HOMMinigameHolder(HOMRoom* homeRoom);
    virtual ~HOMMinigameHolder();
    HOMMinigameHolder(const HOMMinigameHolder&) = delete;
    HOMMinigameHolder& operator=(const HOMMinigameHolder&) = delete;

    // Deletes the game and the panel; a room of its own goes back to the pool.
    virtual void Release();
    virtual bool Open(const std::string& name);
    // Changes the record of an open holder.
    virtual bool Switch(const std::string& name, bool activate);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float zoom, bool withRoom, bool roomFlag);
    // The input operations answer true: the overlay consumes the input.
    virtual bool OnKey(int key);
    virtual bool OnRelease(const math::Vec2& pos, int button);
    virtual bool OnReleaseOverUI(const math::Vec2& pos, int button);
    virtual bool OnMouseMove(const math::Vec2& previous, const math::Vec2& pos);
    virtual bool OnHint(int mode);
    virtual bool OnGlint();
    virtual void ContinueToNextGame(const std::string& spec);
    virtual void Finish(bool force, const MinigameInfo* otherRecord);
    virtual HOMRoom* LoadRoom(const MinigameInfo* data);
    virtual HOMItem* FindTriggerItem(const MinigameInfo* data);
    virtual HOMItem* FindExitItem(const MinigameInfo* data);
    virtual HOMMinigameBase* CreateMinigame(const MinigameInfo* data, HOMRoom* gameRoom);
    virtual HOMMinigameUIBase* CreateUI(const MinigameInfo* data, HOMMinigameBase* newGame);

    bool IsLastRound() const;

    // Splits a RewardItem text at , ; | (blank pieces dropped); each piece is a name with an optional
    // count in square brackets. False when a piece is malformed (it is skipped, the others kept).
    static bool ParseRewards(const std::string& text, std::vector<HOMRewardSpec>& out);
    // Splits a NextGame text into the game's name and its bracketed arguments; false when malformed.
    static bool ParseNextGame(const std::string& spec, std::string& name, std::string& args);

    HOMRoom* homeRoom = nullptr;
    HOMRoom* room = nullptr;
    const MinigameInfo* record = nullptr;
    std::unique_ptr<HOMMinigameBase> game;
    std::unique_ptr<HOMMinigameUIBase> panel;
    HOMItem* triggerItem = nullptr;
    HOMItem* exitItem = nullptr;
    int32_t round = 0;
    bool active = false;
    bool closeRequested = false;
    bool ignoreCompletion = false;
    bool triggerClicked = false;
    std::string finishRecordName;
    std::string pendingOnStart;
    // Kept for the game: given by the action that chained this game, and by one that opened another.
    std::string chainArgument;
    std::string returnArgument;
    std::string openAnim;
    std::string closeAnim;

protected:
    // Refused input: the panel blocks, no room or game, the room is busy or the game is editing.
    bool IsInputRefused();

    // Finish ran: the completion is not handed out again while the game closes.
    bool finished = false;
};

class HOMMinigameOverlay : public HOMOverlay {
public:
    HOMMinigameOverlay(HOMRoom* homeRoom, bool ignoreCompletion);
    ~HOMMinigameOverlay() override;

    // Opens the named game in the holder; false when it fails.
    bool Open(const std::string& name, bool withEditor);

    void Open(const std::string& animation, const std::string& effect) override;
    void Close(const std::string& animation) override;
    bool CanDelete() override;
    background::BGScene* GetInputTarget() override;
    void Tick(float step) override;
    void RenderContent(const math::Vec2& offset, float zoom) override;
    void RenderOverUI(const math::Vec2& offset, float zoom) override;
    bool OnKey(int key) override;
    bool OnRelease(const math::Vec2& pos, bool rightButton) override;
    bool OnReleaseOverUI(const math::Vec2& pos, bool rightButton) override;
    bool OnMouseMove(const math::Vec2& from, const math::Vec2& to) override;
    bool OnHintRequest(int mode) override;
    bool OnGlintRequest() override;
    void DebugDump() override;
    // The scene below shows unless the game covers the screen. A closing game (its holder deactivated)
    // shrinks back into the room, which must show around it and behind a reward box opened meanwhile.
    bool ShowsSceneBelow() override { return (animating && !holder->active) || !CoversScreen(); }
    bool CoversScreen();
    bool IsCloseup();

    HOMMinigameHolder* GetHolder() const { return holder.get(); }

    std::unique_ptr<HOMMinigameHolder> holder;
};

} // namespace hom
