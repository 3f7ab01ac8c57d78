/*
 * Drives the hint button: a meter charges while no hint is being shown, a hint sends a trail of
 * particles to its target, and a ring then circles the spot until its time is up. Tick moves the
 * state from kIdle to kFlying to kArrived and back, while ShowHint starts or stops a hint and
 * EndHint cuts it off. Init has to come first, since it loads the particle systems and ties the
 * controller to the button. A helper widget inside the button calls Render; the two hold raw
 * pointers to each other, and each clears the other's on destruction.
 */
#include "game/morv_hint_controller.h"

#include <cmath>

#include "app/game_application.h"
#include "audio/audio_manager.h"
#include "foundation/state_holder.h"
#include "game/morv_game_settings.h"
#include "hom/rooms/hom_item.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "ui/ui_progress.h"

namespace {
constexpr const char* kTrailFile = "effects/vfx_hint_fly.p2d";
constexpr const char* kRingFile = "effects/vfx_hint_circle.p2d";
constexpr const char* kRefillFile = "effects/vfx_hint_refill.p2d";
constexpr float kRingStartRadius = 0.002f;
constexpr float kRingRadius = 0.09f;
constexpr float kRingGrowth = 0.4f;
constexpr float kRingSpin = 3.0f;
constexpr float kRingWobble = 0.01f;
constexpr int kRefillBursts = 5;
constexpr float kPercentSlack = 0.001f;

bool CheatMode() {
    GameApp* app = GameApp::Instance();
    return app && app->IsCheatMode();
}

MORVCachedSystem Acquire(const char* file) {
    return MORVCachedSystem(part2d::Part2DCache::Instance().Acquire(file, 0));
}
} // namespace

void MORVCachedSystemDeleter::operator()(part2d::ParticleSystem* system) const {
    if (system)
        part2d::Part2DCache::Instance().Release(system);
}

void MORVHintCircle::Tick(float dt, part2d::ParticleSystem* system) {
    if (counter.remaining < 0.0f)
        return;
    counter.remaining -= dt;
    // At 0.4 a second the ring grows from 0.002 to 0.09 in 0.22 seconds; the max and min stop it
    // exactly on the target.
    const float step = kRingGrowth * dt;
    if (radius > targetRadius)
        radius = std::max(targetRadius, radius - step);
    else if (radius < targetRadius)
        radius = std::min(targetRadius, radius + step);
    angle += kRingSpin * dt;
    wobble += kRingSpin * dt;
    math::Vec2 v = math::Vec2(std::sin(angle), std::cos(angle)) * (radius + kRingWobble * std::sin(wobble));
    if (!system)
        return;
    const float c = 0.5f;                   // cos 60 degrees
    const float s = std::sqrt(3.0f) / 2.0f; // sin 60 degrees
    // Turning v by 60 degrees after each emission gives six evenly spaced points from one sine and
    // cosine; the sixth turn brings it back to the start.
    for (int k = 0; k < 6; ++k) {
        system->EmitInRect(0.5f * dt, centre + v, math::Vec2(0.0f, 0.0f));
        v = math::Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
    }
}

UIHintHelper::UIHintHelper(ui::UIWidget* parent) : ui::UIWidget(parent, kName) {}

UIHintHelper::~UIHintHelper() {
    // The button's panel can go before the game screen UI that owns the controller.
    if (controller)
        controller->ForgetButton();
}

bool UIHintHelper::Render(bool force) {
    if (!ui::UIWidget::Render(force))
        return false;
    if (controller)
        controller->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    return true;
}

// The helper belongs to the button and can outlive the controller, so its pointer back is cleared
// here; otherwise its next Render would call a destroyed object.
MORVHintController::~MORVHintController() {
    if (helper)
        helper->controller = nullptr;
}

// The three pointers lead into the button's panel, so they are dropped together. Tick then goes on
// without a meter, and ButtonCentre gives (0, 0).
void MORVHintController::ForgetButton() {
    button = nullptr;
    progress = nullptr;
    helper = nullptr;
}

void MORVHintController::Init(ui::UIWidget* hintButton) {
    trail = Acquire(kTrailFile);
    ring = Acquire(kRingFile);
    ringEmitter = Acquire(kRingFile);
    refill = Acquire(kRefillFile);
    if (helper)
        helper->controller = nullptr;
    helper = nullptr;
    button = hintButton;
    progress = nullptr;
    if (button) {
        // A second Init on the same button finds the helper made by the first one, so the
        // particles are not drawn twice.
        helper = dynamic_cast<UIHintHelper*>(button->FindChild(UIHintHelper::kName));
        if (!helper) {
            std::unique_ptr<ui::UIWidget> made = std::make_unique<UIHintHelper>(button);
            UIHintHelper* raw = static_cast<UIHintHelper*>(made.get());
            if (button->AddChild(made))
                helper = raw;
        }
        if (helper)
            helper->controller = this;
        progress = button->FindProgress("hint_progress");
        if (progress)
            progress->SetProgress(float(MORVGetProfileInt(kProfileHintPercent)) * 0.01f);
    }
    Reset();
}

math::Vec2 MORVHintController::ButtonCentre() const {
    return button ? button->GetPos() + button->GetSize() * 0.5f : math::Vec2(0.0f, 0.0f);
}

void MORVHintController::Reset() {
    state = kIdle;
    flightPos = ButtonCentre();
    circle.counter = math::Counter(kRingSeconds, -1.0f);
    circle.radius = 0.0f;
    circle.targetRadius = 0.0f;
    circle.angle = 0.0f;
    circle.wobble = 0.0f;
    // The first time Tick finds the meter full and uncharged after this, it only sets the flag;
    // the sound and burst wait for the next refill.
    announce = false;
    target.reset();
}

void MORVHintController::SyncFromProfile() {
    if (!progress)
        return;
    if (MORVGetProfileInt(kProfileGamesStarted) == 1)
        MORVSetProfileInt(kProfileHintPercent, 100);
    progress->SetProgress(float(MORVGetProfileInt(kProfileHintPercent)) * 0.01f);
}

void MORVHintController::Tick(float dt) {
    if (!enabled)
        return;
    if (progress) {
        // The meter stands still during a flight or a ring. With a reload time of 15, a tick of
        // 0.3 seconds adds 0.02.
        if (state == kIdle) {
            if (CheatMode())
                progress->SetProgress(1.0f);
            const float reload = script::GetConstant("HINT_RELOAD_TIME", 15.0f);
            // A reload time of zero or less refills at once rather than dividing by it.
            progress->SetProgress(reload > 0.0f ? progress->GetProgress() + dt / reload : 1.0f);
            if (progress->GetProgress() >= 1.0f && !charged) {
                if (announce) {
                    audio::AudioManager::Instance().PlaySound("hint_available", false);
                    if (refill) {
                        const math::Vec2 centre = progress->GetPos() + progress->GetSize() * 0.5f;
                        for (int i = 0; i < kRefillBursts; ++i)
                            refill->EmitInRect(1.0f, centre, math::Vec2(0.0f, 0.0f));
                    }
                } else {
                    announce = true;
                }
                // Holds until Spend or SetCharged clears it, so a meter that stays full is
                // announced once and not on every tick.
                charged = true;
            }
            // Truncated, but 0.4 read back from 40 must store 40 again, not 39.
            MORVSetProfileInt(kProfileHintPercent, int(progress->GetProgress() * 100.0f + kPercentSlack));
        }
        if (progress->GetProgress() >= 1.0f) {
            progress->SetVisible(false);
            if (button) {
                button->SetActive(true);
                button->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
            }
        } else {
            if (button) {
                // Greyed, but a press still reaches the game screen, which says the meter is filling.
                button->SetColor(0.5f, 0.5f, 0.5f, 1.0f);
                button->SetActive(true);
                button->state = 0;
            }
            progress->SetVisible(true);
        }
    }
    for (part2d::ParticleSystem* system : {trail.get(), ring.get(), ringEmitter.get(), refill.get()})
        if (system)
            system->Update(dt);
    // Runs before the flight and the ring so that both use the spot's place of this tick.
    FollowTarget();
    if (state == kFlying && trail)
        trail->EmitInRect(dt, flightPos, math::Vec2(0.0f, 0.0f));
    circle.Tick(dt, ringEmitter.get());
    // The ring has run out or nothing was started. An arrived hint passes through kFlying with no
    // target, which the code below turns into kIdle in the same tick. A target handed over while
    // the meter was not full is dropped here too.
    if (state != kFlying && !circle.IsRunning()) {
        nothingToHint = false;
        target.reset();
        if (state > kIdle)
            state = kFlying;
    }
    if (state == kIdle) {
        flightPos = ButtonCentre();
        return;
    }
    if (state != kFlying)
        return;
    math::Vec2 destination = ButtonCentre();
    if (target)
        destination = target->position;
    else
        state = kIdle;
    const math::Vec2 d = destination - flightPos;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // A tick of 0.1 covers 0.2 of the screen; with 0.5 left, flightPos moves by 0.2 / 0.5 = 0.4 of
    // d.
    const float step = kFlightSpeed * dt;
    if (step <= distance) {
        flightPos = flightPos + d * (step / distance);
        return;
    }
    flightPos = destination;
    if (!target)
        return;
    // State and ring are set before the callback, so a handler that calls StartCircle with its own
    // position has the last word.
    state = kArrived;
    StartCircle(flightPos);
    if (target->arrived)
        target->arrived(*target);
}

void MORVHintController::FollowTarget() {
    if (!target || !target->locate)
        return;
    const math::Vec2 now = target->locate(*target);
    // Only the movement is added, so a distance between position and anchor is kept: anchor 0.4,
    // position 0.45 and a new place of 0.3 give position 0.35. The anchor has to be the place
    // locate gave when position was set.
    const math::Vec2 moved = now - target->anchor;
    if (moved.x == 0.0f && moved.y == 0.0f)
        return;
    target->anchor = now;
    target->position = target->position + moved;
    if (state == kArrived) {
        flightPos = flightPos + moved;
        if (circle.IsRunning())
            circle.centre = circle.centre + moved;
    }
}

void MORVHintController::ShowHint(std::unique_ptr<MORVHintTarget> newTarget) {
    nothingToHint = false;
    // While the ring runs, a call only stops it: the new target is destroyed on return, and the
    // next Tick goes back to kIdle.
    if (circle.IsRunning()) {
        circle.counter.remaining = -1.0f;
        circle.targetRadius = 0.0f;
        return;
    }
    target = std::move(newTarget);
    if (target) {
        // The charge is checked here but not spent, so Spend must come after ShowHint or the
        // flight does not start.
        if (progress && progress->GetProgress() >= 1.0f)
            state = kFlying;
    } else if (state > kIdle) {
        state = kFlying;
    }
}

void MORVHintController::EndHint() {
    target.reset();
    nothingToHint = false;
    circle.counter.remaining = -1.0f;
    circle.targetRadius = 0.0f;
    circle.radius = 0.0f;
    state = kIdle;
    flightPos = ButtonCentre();
    // Sparks already out stand where the old room had the thing; the next room has nothing there.
    for (part2d::ParticleSystem* system : {trail.get(), ring.get(), ringEmitter.get()})
        if (system)
            system->Reset();
}

bool MORVHintController::PointsInto(const hom::HOMRoom* room) const {
    return target && target->item && room && target->item->room == room;
}

// Clearing both lets the next refill be announced; the profile gets the new percent from the next
// idle Tick.
void MORVHintController::Spend() {
    if (progress)
        progress->SetProgress(0.0f);
    charged = false;
}

void MORVHintController::StartCircle(const math::Vec2& position) {
    // The room's arrival handler starts the ring again at the item; one ring, one sound.
    const bool wasRunning = circle.IsRunning();
    circle.counter.remaining = circle.counter.duration;
    circle.centre = position;
    circle.radius = kRingStartRadius;
    circle.targetRadius = kRingRadius;
    circle.angle = 0.0f;
    if (!wasRunning)
        audio::AudioManager::Instance().PlaySound("hint_appear", false);
}

void MORVHintController::Render(const math::Vec2& offset, float zoom) {
    if (!enabled)
        return;
    for (part2d::ParticleSystem* system : {trail.get(), ring.get(), ringEmitter.get(), refill.get()})
        if (system)
            system->Render(offset, zoom, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
}
