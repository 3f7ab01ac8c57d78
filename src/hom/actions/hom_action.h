#pragma once
// A scripted action of a room or an item, and the factory that makes the actions of an action-list
// entry: a group of rows of "infos/actions.lua", or one inline action KEYWORD[Var1|Var2|Var3].
// Runners (the rooms' and items' action lists) start due actions, tick them, call Finish once on those
// found finished and delete them; an action finished by its first Start is deleted without Finish.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/named_set.h"
#include "foundation/vec2.h"

struct ActionInfo;

namespace hom {

class HOMRoom;
class HOMItem;

class HOMAction {
public:
    static constexpr float kDefaultDuration = 4.0f;

    HOMAction(HOMRoom* room, const ActionInfo* row, HOMItem* item);
    virtual ~HOMAction();
    HOMAction(const HOMAction&) = delete;
    HOMAction& operator=(const HOMAction&) = delete;

    // Marks the action fired and runs it.
    virtual void Start();
    virtual void Execute() {}
    // Applies the kind's end state.
    virtual void Finish() {}
    // The start delay counts down while its remaining time is 0 or more, then the running time.
    virtual void Tick(float dt);
    virtual bool AffectsAlpha() const { return false; }
    virtual float GetAlpha() const { return alphaFactor; }
    virtual float GetGlow() const { return glowFactor; }
    virtual bool AffectsScale() const { return false; }
    virtual float GetScale() const { return scaleFactor; }
    virtual bool AffectsGlow() const { return false; }
    // A busy action keeps its item from clicks, finds and hints.
    virtual bool IsBusy() const { return true; }
    virtual math::Vec2 GetOffset() const { return math::Vec2(0.0f, 0.0f); }
    virtual bool IsFinished() const { return finished || duration.remaining < 0.0f; }

    // Neither fired nor finished, and no start delay pending.
    bool IsDue() const { return !fired && !finished && delay.remaining < 0.0f; }
    // 0 at the start of the running time, 1 at its end.
    float GetProgress() const;
    // Var1..Var3 of the row (index 1..3); empty without a row.
    const std::string& Var(int index) const;
    const std::string& GetItemID() const;

    HOMItem* item = nullptr;
    HOMRoom* room = nullptr;
    float alphaFactor = 1.0f;
    float scaleFactor = 1.0f;
    float glowFactor = 0.0f;
    math::Counter duration{kDefaultDuration, kDefaultDuration};
    math::Counter delay{0.0f, -1.0f};
    std::string name;
    uint32_t nameHash = 0;
    bool finished = false;
    bool fired = false;
    const ActionInfo* row = nullptr;
    bool ownsRow = false;
};

// Numbers in action parameters: the decimal value of the text's leading part, the default when the text
// is empty, 0 when it has no number. Never infinite or NaN.
int ActionInt(const std::string& text, int fallback);
float ActionFloat(const std::string& text, float fallback);

class HOMActionFactory {
public:
    using Creator = HOMAction* (*)(HOMItem* item, const ActionInfo* row, HOMRoom* room);

    struct Entry {
        std::string keyword;
        Creator creator = nullptr;
    };

    static HOMActionFactory& Instance();
    // Tests: installs a factory of their own; null puts the built-in one back (built again on next use).
    static void SetInstance(std::unique_ptr<HOMActionFactory> factory);

    // Registers the framework's keywords.
    HOMActionFactory();
    virtual ~HOMActionFactory() = default;
    HOMActionFactory(const HOMActionFactory&) = delete;
    HOMActionFactory& operator=(const HOMActionFactory&) = delete;

    // The first registration of a name wins unless replace is asked.
    void Register(const std::string& keyword, Creator creator, bool replace);
    void Unregister(const std::string& keyword);
    bool IsRegistered(const std::string& keyword) const { return entries.Find(keyword) != nullptr; }

    // Appends the actions of the named group, or the one inline action, for the room and item; the
    // caller owns them.
    virtual void CreateActions(std::vector<HOMAction*>& out, const std::string& name, HOMRoom* room,
                               HOMItem* item);
    // A new row from an inline action text; the caller owns it.
    static std::unique_ptr<ActionInfo> ParseInlineAction(const std::string& text);

private:
    num::NamedSet<Entry> entries{true, true};
};

} // namespace hom
