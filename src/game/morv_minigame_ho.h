#pragma once
// The game's hidden-object kinds. "ho_normal" and "ho_pair" take the framework's place and add the
// misclick penalty: after too many wrong clicks in a row the cursor is taken from the player for a few
// seconds and circles on its own while fail particles stream from it. "ho_collection" is the framework's
// plain game under a name of its own.
#include <memory>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ho_pair.h"

namespace part2d {
class ParticleSystem;
}

// Hands the penalty's particles back to the process's store of particle systems.
struct MORVPenaltyParticlesRelease {
    void operator()(part2d::ParticleSystem* system) const;
};

// The penalty state both penalised kinds carry.
struct MORVMisclickPenalty {
    MORVMisclickPenalty();
    ~MORVMisclickPenalty();
    MORVMisclickPenalty(const MORVMisclickPenalty&) = delete;
    MORVMisclickPenalty& operator=(const MORVMisclickPenalty&) = delete;

    bool IsActive() const { return timer.remaining >= 0.0f; }
    void LoadParticles();
    // Starts the penalty when the count has reached the limit, then runs its frame and the particles.
    void Tick(float dt);
    // One frame of the circling cursor.
    void Update(float dt);
    void Render();

    int count = 0;
    // Read once; 0 or less switches the penalty off.
    int limit = 5;
    // Screen fractions.
    float radius = 0.0f;
    float targetRadius = 0.0f;
    // Stopped (remaining -1) while no penalty runs.
    math::Counter timer;
    math::Vec2 centre{0.0f, 0.0f};
    std::unique_ptr<part2d::ParticleSystem, MORVPenaltyParticlesRelease> particles;
};

// The penalty's hooks on a hidden-object base: while it runs no click is counted and nothing is found;
// a find resets the count, a wrong item or a click on nothing adds one.
template <typename Base> class MORVPenalisedHO : public Base {
public:
    explicit MORVPenalisedHO(hom::HOMRoom* room) : Base(room) {}

    void Load(const MinigameInfo* data) override;
    using Base::Load;
    void Tick(float dt) override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    int ClickItem(hom::HOMMinigameItem& gameItem) override;
    void OnClickEmpty() override;
    void OnCorrectItem(hom::HOMItem* item, bool playSound) override;
    void OnWrongItem(hom::HOMItem* item) override;

    void UpdatePenalty(float dt) { penalty.Update(dt); }
    bool IsPenaltyActive() const { return penalty.IsActive(); }

    MORVMisclickPenalty penalty;
};

extern template class MORVPenalisedHO<hom::HOMMinigameHO>;
extern template class MORVPenalisedHO<hom::HOMMinigameHOPair>;

class MORVMinigameHO : public MORVPenalisedHO<hom::HOMMinigameHO> {
public:
    explicit MORVMinigameHO(hom::HOMRoom* room = nullptr);
    ~MORVMinigameHO() override;
};

class MORVMinigameHOPair : public MORVPenalisedHO<hom::HOMMinigameHOPair> {
public:
    explicit MORVMinigameHOPair(hom::HOMRoom* room = nullptr);
    ~MORVMinigameHOPair() override;
};

class MORVMinigameHOCollection : public hom::HOMMinigameHO {
public:
    explicit MORVMinigameHOCollection(hom::HOMRoom* room = nullptr) : hom::HOMMinigameHO(room) {}
    ~MORVMinigameHOCollection() override;
};

namespace hom {
class HOMMinigameFactory;
}
// Adds the kinds above (the first two in the framework's place).
void RegisterMORVHOKinds(hom::HOMMinigameFactory& factory);
