#pragma once
// The action keywords that change one room item: its visibility and alpha, scale, position, selection
// glow and hint, flags, state, cursor and animation, and the effect, cut-scene and scroll items tied to it.
#include <string>

#include "foundation/vec2.h"
#include "hom/actions/hom_action.h"

namespace hom {

class HOMActionFactory;

// Registers the item keywords into the factory (the first registration of a name wins).
void RegisterItemActions(HOMActionFactory& factory);

// SHOW_ITEM, HIDE_ITEM, DELETE_ITEM: Var1 seconds (default 1.0).
class HOMActionFade : public HOMAction {
public:
    HOMActionFade(HOMRoom* room, const ActionInfo* row, HOMItem* item, float from, float to, bool remove);
    void Execute() override;
    void Finish() override;
    void Tick(float dt) override;
    bool AffectsAlpha() const override { return true; }

    float from;
    float to;
    // The item's alpha when the action was made; a hidden item gets it back.
    float createdAlpha = 1.0f;
    bool remove;

private:
    bool applied = false;
    bool instant = false;
};

// GROW_ITEM, SHRINK_ITEM: Var1 seconds (default 1.0).
class HOMActionScale : public HOMAction {
public:
    HOMActionScale(HOMRoom* room, const ActionInfo* row, HOMItem* item, float from, float to);
    void Execute() override;
    void Finish() override;
    void Tick(float dt) override;
    bool AffectsScale() const override { return true; }

    float from;
    float to;

private:
    bool applied = false;
    bool instant = false;
};

// MOVE_ITEM[x px|y px|seconds]: item-local screen fractions.
class HOMActionMove : public HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
    void Finish() override;
    void Tick(float dt) override;

    math::Vec2 start;
    math::Vec2 target;

private:
    bool moving = false;
};

// GLOW_ITEM (4 s), DEMO_GLOW (1 s): keeps the item selected; Var1 whole seconds when above 0.
class HOMActionGlow : public HOMAction {
public:
    HOMActionGlow(HOMRoom* room, const ActionInfo* row, HOMItem* item, float seconds);
    void Execute() override;
    void Finish() override;
    bool AffectsGlow() const override { return true; }
    bool IsBusy() const override { return false; }
};

// SET_ACTIVE, SET_VISIBLE, KILL_ITEM, ENABLE_HINTING, ENABLE_SPARKLING, ENABLE_GLOWING.
class HOMActionItemFlag : public HOMAction {
public:
    enum Mode { kActive = 0, kVisible, kKill, kHinting, kSparkling, kGlowing };
    HOMActionItemFlag(HOMRoom* room, const ActionInfo* row, HOMItem* item, int mode);
    void Execute() override;

    int mode;
};

// SET_ANIMATION (restores the previous animation at its end), CHANGE_ANIMATION (does not).
class HOMActionAnimation : public HOMAction {
public:
    HOMActionAnimation(HOMRoom* room, const ActionInfo* row, HOMItem* item, bool restore);
    ~HOMActionAnimation() override;
    void Execute() override;
    void Finish() override;
    void Tick(float dt) override;
    bool IsBusy() const override { return false; }

    // How long a video item may play before the action gives up waiting for its end.
    static constexpr float kVideoDuration = 30.0f;
    std::string previous;
    bool restore;

private:
    void ReleaseBiped();
    void ReleaseCharacter();
    void ReleaseVideo();
    bool waitsOnBiped = false;
    bool waitsOnCharacter = false;
    // The video told to report its end to this action; checked against the item's, never dereferenced
    // once the item shows another.
    const void* watchedVideo = nullptr;
};

// START_SCROLL, STOP_SCROLL, RESET_SCROLL.
class HOMActionScroll : public HOMAction {
public:
    HOMActionScroll(HOMRoom* room, const ActionInfo* row, HOMItem* item, int mode);
    void Execute() override;

    int mode;
};

class HOMActionPlaceItem : public HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
    bool IsBusy() const override { return false; }
};

class HOMActionHintItem : public HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
    bool IsBusy() const override { return false; }
};

class HOMActionShowHint : public HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};

class HOMActionSetState : public HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};

class HOMActionSetCursor : public HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
    bool IsBusy() const override { return false; }
};

class HOMActionCreateEffect : public HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};

class HOMActionStartCutscene : public HOMAction {
public:
    using HOMAction::HOMAction;
    void Execute() override;
};

} // namespace hom
