/*
 * Covers the screen with an effect, changes the game state behind it and uncovers the screen with
 * the same effect reversed. Start creates both halves; the manager's Update runs the out half to
 * its end, asks GameFlowManager for the target state and then runs the in half. Each half draws
 * itself from how far its counter has got, while a second counter holds back the finish script and
 * callback. The manager owns the halves and keeps one pair at most. A bound button reaches Start
 * through a callback that finds its binding by widget.
 */
#include "gameflow/transition.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/console.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/graphics.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace gameflow {

namespace {

// Each instance is a plain function, so its address can serve as a Creator.
template <typename Kind> GameTransition* Make(const std::string& name) {
    return new Kind(name);
}

// Takes the pointer by reference so that the owner's slot becomes null and a second drop does
// nothing.
void Destroy(GameTransition*& transition) {
    std::default_delete<GameTransition>()(transition);
    transition = nullptr;
}

void BoundButtonThunk(void* object, int, ui::UIWidget* widget) {
    if (object)
        static_cast<TransitionManager*>(object)->OnBoundButton(widget);
}

// Draws the vertices of the shared buffer as a triangle list with no texture.
void DrawUntextured(Graphics& graphics, const gfx::Vertex* vertices, int count) {
    graphics.SetTexture(0, nullptr);
    graphics.DrawPrimitive(vertices, uint32_t(count), gfx::kTriangleList);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// One transition

GameTransition::GameTransition(const std::string& transitionName) : name(transitionName) {}

GameTransition::~GameTransition() = default;

// The main counter runs out first, then the hold. The test at the top keeps later calls from
// running the finish script and callback again.
bool GameTransition::Update(float dt) {
    if (hold.IsDone())
        return true;
    const float step = dt * speed;
    counter.Advance(step);
    if (!counter.IsDone())
        return true;
    hold.Advance(step);
    if (!hold.IsDone())
        return true;
    if (!finishScript.empty())
        console::Console::Instance().Execute(finishScript);
    // The callback may start another pair, which deletes this transition, so no member may be
    // touched after it.
    if (finishFunction)
        finishFunction(finishObject, this);
    return true;
}

float GameTransition::Elapsed() const {
    // Without a positive duration the effect counts as complete, which also avoids the division.
    // With a duration of 2 and 0.5 remaining the result is 0.75.
    if (counter.duration <= 0.0f)
        return 1.0f;
    return std::clamp(1.0f - counter.remaining / counter.duration, 0.0f, 1.0f);
}

float GameTransition::Progress() const {
    const float t = Elapsed();
    // The in half runs backwards: at 0.75 elapsed its progress is 0.25, so it starts covered and
    // ends clear.
    return reversed ? 1.0f - t : t;
}

uint32_t GameTransition::Argb(uint32_t alpha) const {
    // Only the low byte of alpha is kept, so 256 would turn into 0. Alpha 128 with red 255 and no
    // green or blue gives 0x80FF0000.
    return (alpha & 0xFFu) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

// A diagonal front moves away from cell (0, 0). At 0.25 elapsed n is 25: going out, cell (10, 15)
// is covered and (10, 16) is not; reversed, (10, 15) is still covered and (10, 14) is clear.
// Elapsed is used because the comparison itself does the reversing.
bool GameTransitionGrid::IsCellCovered(int column, int row) const {
    const int n = int(Elapsed() * 100.0f);
    return reversed ? column + row >= n : column + row <= n;
}

bool GameTransitionGrid::Render() {
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return false;
    gfx::Vertex* buffer = gfx::ScratchVertices();
    const uint32_t color = Argb();
    // One pixel more in each direction, so that neighbouring cells leave no seam.
    const math::Vec2 cell(1.0f / float(kColumns) + screen::values.inverseWidth,
                          1.0f / float(kRows) + screen::values.inverseHeight);
    int count = 0;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            if (!IsCellCovered(column, row))
                continue;
            count +=
                gfx::BuildQuad(math::Vec2(float(column) / float(kColumns), float(row) / float(kRows)), cell,
                               math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), color, buffer + count);
            // Drawing in batches keeps the shared buffer from overrunning: kFlushAt must leave
            // room for one more quad.
            if (count >= kFlushAt) {
                DrawUntextured(*graphics, buffer, count);
                count = 0;
            }
        }
    }
    if (count >= 4)
        DrawUntextured(*graphics, buffer, count);
    return true;
}

bool GameTransitionXWipe::IsCellCovered(int column, int row) const {
    // The rows fall into ten bands. Even bands fill from the right edge and odd ones from the
    // left, so halfway through they cover opposite halves.
    const float v = (row * 10 / kRows) % 2 == 0 ? float(kColumns - column) : float(column);
    const float sweep = Elapsed() * float(kColumns);
    return reversed ? sweep <= v : sweep >= v;
}

// The disc is centred on column 30, row 20. At 0.5 elapsed the radius is about 18.03: cell (15,
// 12) at distance 17 is covered, cell (14, 10) at about 18.87 is not. Reversed, the cells outside
// the radius are covered, so the screen opens from the centre.
bool GameTransitionCircle::IsCellCovered(int column, int row) const {
    const float dx = 30.0f - float(column);
    const float dy = 20.0f - float(row);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The distance from the centre cell to the corner cell, so that the end covers the corners too.
    static const float kCornerDistance = std::sqrt(1300.0f);
    const float radius = Elapsed() * kCornerDistance;
    return reversed ? distance >= radius : distance <= radius;
}

bool GameTransitionRoll::Render() {
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return false;
    const float t = Elapsed();
    gfx::Vertex quad[6];
    // The edge moves from left to right in both halves. At t 0.25 the out half covers the left
    // quarter, while the in half starts at 0.25 and covers the rest, its excess width lying beyond
    // the right edge.
    const int count = reversed ? gfx::BuildQuad(math::Vec2(t, 0.0f), math::Vec2(1.0f, 1.0f),
                                                math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), Argb(), quad)
                               : gfx::BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(t, 1.0f),
                                                math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), Argb(), quad);
    DrawUntextured(*graphics, quad, count);
    return true;
}

bool GameTransitionIris::Render() {
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return false;
    // The covered area is a ring closing inwards: at progress 0.75 the hole has a quarter of the
    // outer radius, at 1 it is gone.
    const float inner = (1.0f - Progress()) * kOuterRadius;
    const auto point = [](float angle, float radius) {
        // Radius 1 touches the middle of the screen's edges: angle 0 gives (1, 0.5). The corners
        // lie at about 1.41, so the outer radius must exceed that to cover them.
        return math::Vec2(std::cos(angle) * radius * 0.5f + 0.5f, std::sin(angle) * radius * 0.5f + 0.5f);
    };
    const uint32_t color = Argb();
    const uint32_t colors[4] = {color, color, color, color};
    gfx::Vertex* buffer = gfx::ScratchVertices();
    int count = 0;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = float(i) * kSegmentAngle;
        // Computed just as the next segment's a0 will be, so neighbouring segments share their
        // edge exactly.
        const float a1 = float(i + 1) * kSegmentAngle;
        const math::Vec2 corners[4] = {point(a1, kOuterRadius), point(a0, kOuterRadius), point(a1, inner),
                                       point(a0, inner)};
        count += gfx::BuildCornerQuad(buffer + count, corners, nullptr, colors);
    }
    DrawUntextured(*graphics, buffer, count);
    return true;
}

bool GameTransitionFade::Render() {
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return false;
    gfx::Vertex quad[6];
    // Progress 0.5 gives an alpha of 127.
    const int count = gfx::BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(0.0f, 0.0f),
                                     math::Vec2(1.0f, 1.0f), Argb(uint32_t(Progress() * 255.0f)), quad);
    DrawUntextured(*graphics, quad, count);
    return true;
}

GameTransitionFadeWhite::GameTransitionFadeWhite(const std::string& transitionName)
    : GameTransitionFade(transitionName) {
    counter = math::Counter(kShortDuration);
}

// ---------------------------------------------------------------------------------------------
// The manager

TransitionManager::TransitionManager() {
    // These are the kind names that Start accepts. Register refuses a name already taken, so a
    // later registration cannot replace one of these.
    Register("xwipe", &Make<GameTransitionXWipe>);
    Register("circle", &Make<GameTransitionCircle>);
    Register("grid", &Make<GameTransitionGrid>);
    Register("roll", &Make<GameTransitionRoll>);
    Register("iris", &Make<GameTransitionIris>);
    Register("fade", &Make<GameTransitionFade>);
    Register("fadewhite", &Make<GameTransitionFadeWhite>);
}

TransitionManager::~TransitionManager() {
    DropPair();
}

// The other manager's half pointers are set to null, otherwise both destructors would delete the
// same pair.
TransitionManager::TransitionManager(TransitionManager&& other) noexcept
    : red(other.red), green(other.green), blue(other.blue), creators(std::move(other.creators)),
      outTransition(std::exchange(other.outTransition, nullptr)),
      inTransition(std::exchange(other.inTransition, nullptr)), targetState(std::move(other.targetState)),
      bindings(std::move(other.bindings)) {}

TransitionManager& TransitionManager::operator=(TransitionManager&& other) noexcept {
    // Moving onto itself would make DropPair delete the very pair that is to be kept.
    if (this == &other)
        return *this;
    DropPair();
    red = other.red;
    green = other.green;
    blue = other.blue;
    creators = std::move(other.creators);
    outTransition = std::exchange(other.outTransition, nullptr);
    inTransition = std::exchange(other.inTransition, nullptr);
    targetState = std::move(other.targetState);
    bindings = std::move(other.bindings);
    return *this;
}

// The halves go without running their finish script or callback and without changing the state.
void TransitionManager::DropPair() {
    Destroy(outTransition);
    Destroy(inTransition);
}

bool TransitionManager::Register(const std::string& name, Creator creator) {
    if (creators.Find(name)) {
        ELOG(MSG_WARNING) << "already created a transition " << name;
        return false;
    }
    creators.Add(name, new TransitionCreator{name, creator});
    return true;
}

bool TransitionManager::CreatePair(const std::string& name, GameTransition*& out, GameTransition*& in) {
    TransitionCreator* creator = nullptr;
    // An empty name picks a kind at random: with seven kinds, a random number of 15 gives index 1.
    // The count is tested first because the remainder by zero is undefined.
    if (!name.empty())
        creator = creators.Find(name);
    else if (creators.Count() > 0)
        creator = creators.GetAt(util::Rand() % creators.Count());
    if (!creator || !creator->create) {
        ELOG(MSG_WARNING) << "Couldn't find transition " << name;
        return false;
    }
    out = creator->create(name);
    in = creator->create(name);
    in->reversed = true;
    // The manager's colours replace whatever the constructors set.
    for (GameTransition* half : {out, in}) {
        half->owner = this;
        half->red = red;
        half->green = green;
        half->blue = blue;
    }
    return true;
}

bool TransitionManager::Start(const std::string& kind, const std::string& target, const std::string& script,
                              void* object, Callback finish) {
    // A pair still running is abandoned here, so its finish callback may never run.
    DropPair();
    targetState = target;
    // When no pair can be made, the target is stored but never entered through Update, so the
    // caller has to act on false.
    if (!CreatePair(kind, outTransition, inTransition))
        return false;
    // Only the out half carries the script and callback, so they run once, while the screen is
    // covered and before the target state is requested.
    outTransition->finishScript = script;
    outTransition->finishObject = object;
    outTransition->finishFunction = finish;
    return true;
}

void TransitionManager::Update(float dt) {
    ui::UIManager& ui = ui::UIManager::Instance();
    if (outTransition) {
        // Clicks are blocked while the old screen is being covered, since it is about to be left.
        ui.SetInputEnabled(false);
        outTransition->Update(dt);
        // The finish callback may have started another pair; only a finished half is dropped.
        if (outTransition && outTransition->IsFinished()) {
            // The finished half is freed before the state change is requested, so a pair started
            // from there would find an empty slot.
            Destroy(outTransition);
            if (!targetState.empty())
                GameFlowManager::Instance().GoToState(targetState, 0.0f);
        }
        // The in half waits for the next call, even when the out half has just ended.
        return;
    }
    if (inTransition) {
        // The new screen is drawn as it is uncovered: its buttons take the clicks made on them meanwhile.
        ui.SetInputEnabled(true);
        inTransition->Update(dt);
        if (inTransition && inTransition->IsFinished()) {
            Destroy(inTransition);
            ui.SetInputEnabled(true);
        }
    }
}

void TransitionManager::Render() {
    GameTransition* running = GetRunning();
    if (!running)
        return;
    // The screen drawn before may have left its own render states, which would alter the effect.
    if (Graphics* graphics = Graphics::Instance())
        graphics->SetDefaultRenderStates();
    running->Render();
}

bool TransitionManager::BindButton(ui::UIWidget* widget, const std::string& target, const std::string& kind,
                                   void* object, Callback click, Callback finish) {
    if (!widget)
        return false;
    // OnBoundButton looks bindings up by widget alone, so a second one for the same widget could
    // never be reached.
    for (const ButtonBinding& binding : bindings) {
        if (binding.widget == widget) {
            ELOG(MSG_ERROR) << "There's already a transition state registered for " << widget->name;
            return false;
        }
    }
    bindings.push_back({target, kind, widget, object, click, finish});
    // This replaces the widget's own release callback; the click function passed in is called from
    // OnBoundButton instead. The widget keeps the manager's plain address, so the manager must
    // outlive the binding.
    widget->callbacks[ui::kEventLmbRelease].object = this;
    widget->callbacks[ui::kEventLmbRelease].function = &BoundButtonThunk;
    return true;
}

void TransitionManager::OnBoundButton(ui::UIWidget* widget) {
    const auto found = std::find_if(bindings.begin(), bindings.end(),
                                    [&](const ButtonBinding& b) { return b.widget == widget; });
    if (found == bindings.end())
        return;
    // Copied: the click callback may bind or unbind buttons.
    const ButtonBinding binding = *found;
    // The click callback runs before the transition starts and gets null, as no transition belongs
    // to it. A pair it starts itself is dropped by the Start below.
    if (binding.click)
        binding.click(binding.object, nullptr);
    Start(binding.kind, binding.targetState, std::string(), binding.object, binding.finish);
}

} // namespace gameflow
