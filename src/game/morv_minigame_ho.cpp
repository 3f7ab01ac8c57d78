#include "game/morv_minigame_ho.h"

#include <cmath>
#include <type_traits>

#include "audio/audio_manager.h"
#include "foundation/mouse.h"
#include "foundation/state_holder.h"
#include "game/morv_minigame_reverse_ho.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"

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

void MORVPenaltyParticlesRelease::operator()(part2d::ParticleSystem* system) const {
    part2d::Part2DCache::Instance().Release(system);
}

void MORVMisclickPenalty::LoadParticles() {
    // The file is read once a process: each scene takes a copy from the particle store. A missing file
    // gives none: the penalty then runs without particles.
    particles.reset(part2d::Part2DCache::Instance().Acquire(kFailParticles, 0));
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

// The penalty's hooks, shared by the hidden-object and the pair game.

template <typename Base> void MORVPenalisedHO<Base>::Load(const MinigameInfo* data) {
    Base::Load(data);
    penalty.LoadParticles();
}

template <typename Base> void MORVPenalisedHO<Base>::Tick(float dt) {
    Base::Tick(dt);
    penalty.Tick(dt);
}

template <typename Base> void MORVPenalisedHO<Base>::RenderFront(const math::Vec2& offset, float zoom) {
    hom::HOMMinigameBase::RenderFront(offset, zoom);
    penalty.Render();
}

template <typename Base> int MORVPenalisedHO<Base>::ClickItem(hom::HOMMinigameItem& gameItem) {
    // The cursor is not the player's meanwhile: the click is taken and nothing is found.
    if (penalty.IsActive()) {
        return hom::HOMMinigameBase::kRetry;
    }
    return Base::ClickItem(gameItem);
}

template <typename Base> void MORVPenalisedHO<Base>::OnClickEmpty() {
    if (penalty.IsActive()) {
        return;
    }
    if constexpr (std::is_base_of_v<hom::HOMMinigameHOPair, Base>) {
        // Drops a half-made pair when the game resets on wrong clicks.
        Base::OnClickEmpty();
    }
    hom::HOMMinigameBase::OnWrongItem(nullptr);
    ++penalty.count;
}

template <typename Base> void MORVPenalisedHO<Base>::OnCorrectItem(hom::HOMItem* item, bool /*playSound*/) {
    if (penalty.IsActive()) {
        return;
    }
    hom::HOMMinigameBase::OnCorrectItem(item, true);
    penalty.count = 0;
}

template <typename Base> void MORVPenalisedHO<Base>::OnWrongItem(hom::HOMItem* item) {
    if (penalty.IsActive()) {
        return;
    }
    hom::HOMMinigameBase::OnWrongItem(item);
    ++penalty.count;
}

template class MORVPenalisedHO<hom::HOMMinigameHO>;
template class MORVPenalisedHO<hom::HOMMinigameHOPair>;

MORVMinigameHO::MORVMinigameHO(hom::HOMRoom* room) : MORVPenalisedHO<hom::HOMMinigameHO>(room) {}

MORVMinigameHO::~MORVMinigameHO() = default;

MORVMinigameHOPair::MORVMinigameHOPair(hom::HOMRoom* room) : MORVPenalisedHO<hom::HOMMinigameHOPair>(room) {}

MORVMinigameHOPair::~MORVMinigameHOPair() = default;

MORVMinigameHOCollection::~MORVMinigameHOCollection() = default;

void RegisterMORVHOKinds(hom::HOMMinigameFactory& factory) {
    factory.Register("ho_normal", &MakeKind<MORVMinigameHO>, true);
    factory.Register("ho_pair", &MakeKind<MORVMinigameHOPair>, true);
    factory.Register("ho_collection", &MakeKind<MORVMinigameHOCollection>, true);
    factory.Register("reverse_ho", &MakeKind<MORVMinigameReverseHO>, false);
}
