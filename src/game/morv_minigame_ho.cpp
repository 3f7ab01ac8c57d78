#include "game/morv_minigame_ho.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "foundation/mouse.h"
#include "foundation/state_holder.h"
#include "game/morv_minigame_reverse_ho.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "scene/part2d.h"

namespace {

constexpr const char* kFailParticles = "effects/ufx_fail_001.p2d";
constexpr const char* kPenaltySound = "ho_penalty";
// The circle widens to a tenth of the screen and shrinks back faster than it grew.
constexpr float kPenaltyRadius = 0.1f;
constexpr float kGrowSpeed = 0.1f;
constexpr float kShrinkSpeed = 0.2f;
constexpr float kTurnSpeed = 7.5f;
constexpr float kShrinkFrom = 0.75f;

template <typename T> hom::HOMMinigameBase* MakeKind(hom::HOMRoom* room) {
    return new T(room);
}

} // namespace

MORVMisclickPenalty::MORVMisclickPenalty()
    : limit(static_cast<int>(script::GetConstant("HO_MAX_MISCLICK_COUNT", 5.0f))),
      timer(script::GetConstant("HO_PENALTY_TIMER", 5.0f), -1.0f) {}

MORVMisclickPenalty::~MORVMisclickPenalty() = default;

void MORVMisclickPenalty::LoadParticles() {
    // A missing file leaves the system empty: the penalty then runs without particles.
    particles = std::make_unique<part2d::ParticleSystem>();
    particles->Load(kFailParticles);
}

void MORVMisclickPenalty::Tick(float dt) {
    // A limit of 0 or less would hold on every frame and restart the penalty without end: no penalty.
    if (limit > 0 && count >= limit) {
        count = 0;
        timer.remaining = timer.duration;
        targetRadius = kPenaltyRadius;
        centre = input::Mouse::Instance().GetPosition();
        audio::AudioManager::Instance().PlaySound(kPenaltySound, false);
    }
    Update(dt);
    if (particles) {
        particles->Update(dt);
    }
}

void MORVMisclickPenalty::Update(float dt) {
    timer.Advance(dt);
    if (timer.remaining < 0.0f) {
        return;
    }
    if (radius < targetRadius) {
        radius = std::min(radius + kGrowSpeed * dt, targetRadius);
    }
    if (radius > targetRadius) {
        radius -= kShrinkSpeed * dt;
        if (radius < targetRadius) {
            // Shrunk away: the penalty ends early, but this frame still moves the cursor.
            radius = targetRadius;
            timer.remaining = -1.0f;
        }
    }
    const float angle = timer.remaining * kTurnSpeed;
    const math::Vec2 point(centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius);
    if (timer.duration > 0.0f) {
        const float progress = 1.0f - timer.remaining / timer.duration;
        if (progress >= 0.0f && progress > kShrinkFrom) {
            targetRadius = 0.0f;
        }
    }
    // The mouse moves the system cursor only while the window has the focus.
    input::Mouse::Instance().SetCursorPosition(point);
    hom::HOMCursorManager::Instance().RequestCursor(0, false, false);
    if (particles) {
        particles->EmitInRect(dt, point, math::Vec2(0.0f, 0.0f));
    }
}

void MORVMisclickPenalty::Render() {
    if (particles) {
        particles->Render(math::Vec2(0.0f, 0.0f), 1.0f, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    }
}

// The hidden-object game with the penalty.

MORVMinigameHO::MORVMinigameHO(hom::HOMRoom* room) : hom::HOMMinigameHO(room) {}

MORVMinigameHO::~MORVMinigameHO() = default;

void MORVMinigameHO::Load(const MinigameInfo* data) {
    hom::HOMMinigameHO::Load(data);
    penalty.LoadParticles();
}

void MORVMinigameHO::Tick(float dt) {
    hom::HOMMinigameHO::Tick(dt);
    penalty.Tick(dt);
}

void MORVMinigameHO::RenderFront(const math::Vec2& offset, float zoom) {
    hom::HOMMinigameBase::RenderFront(offset, zoom);
    penalty.Render();
}

int MORVMinigameHO::ClickItem(hom::HOMMinigameItem& gameItem) {
    // The cursor is not the player's meanwhile: the click is taken and nothing is found.
    if (penalty.IsActive()) {
        return kRetry;
    }
    return hom::HOMMinigameHO::ClickItem(gameItem);
}

void MORVMinigameHO::OnClickEmpty() {
    if (penalty.IsActive()) {
        return;
    }
    hom::HOMMinigameBase::OnWrongItem(nullptr);
    ++penalty.count;
}

void MORVMinigameHO::OnCorrectItem(hom::HOMItem* item, bool /*playSound*/) {
    if (penalty.IsActive()) {
        return;
    }
    hom::HOMMinigameBase::OnCorrectItem(item, true);
    penalty.count = 0;
}

void MORVMinigameHO::OnWrongItem(hom::HOMItem* item) {
    if (penalty.IsActive()) {
        return;
    }
    hom::HOMMinigameBase::OnWrongItem(item);
    ++penalty.count;
}

// The pair game with the penalty.

MORVMinigameHOPair::MORVMinigameHOPair(hom::HOMRoom* room) : hom::HOMMinigameHOPair(room) {}

MORVMinigameHOPair::~MORVMinigameHOPair() = default;

void MORVMinigameHOPair::Load(const MinigameInfo* data) {
    hom::HOMMinigameHOPair::Load(data);
    penalty.LoadParticles();
}

void MORVMinigameHOPair::Tick(float dt) {
    hom::HOMMinigameHOPair::Tick(dt);
    penalty.Tick(dt);
}

void MORVMinigameHOPair::RenderFront(const math::Vec2& offset, float zoom) {
    hom::HOMMinigameBase::RenderFront(offset, zoom);
    penalty.Render();
}

int MORVMinigameHOPair::ClickItem(hom::HOMMinigameItem& gameItem) {
    if (penalty.IsActive()) {
        return kRetry;
    }
    return hom::HOMMinigameHOPair::ClickItem(gameItem);
}

void MORVMinigameHOPair::OnClickEmpty() {
    if (penalty.IsActive()) {
        return;
    }
    // Drops a half-made pair when the game resets on wrong clicks.
    hom::HOMMinigameHOPair::OnClickEmpty();
    hom::HOMMinigameBase::OnWrongItem(nullptr);
    ++penalty.count;
}

void MORVMinigameHOPair::OnCorrectItem(hom::HOMItem* item, bool /*playSound*/) {
    if (penalty.IsActive()) {
        return;
    }
    hom::HOMMinigameBase::OnCorrectItem(item, true);
    penalty.count = 0;
}

void MORVMinigameHOPair::OnWrongItem(hom::HOMItem* item) {
    if (penalty.IsActive()) {
        return;
    }
    hom::HOMMinigameBase::OnWrongItem(item);
    ++penalty.count;
}

MORVMinigameHOCollection::~MORVMinigameHOCollection() = default;

void RegisterMORVHOKinds(hom::HOMMinigameFactory& factory) {
    factory.Register("ho_normal", &MakeKind<MORVMinigameHO>, true);
    factory.Register("ho_pair", &MakeKind<MORVMinigameHOPair>, true);
    factory.Register("ho_collection", &MakeKind<MORVMinigameHOCollection>, true);
    factory.Register("reverse_ho", &MakeKind<MORVMinigameReverseHO>, false);
}
