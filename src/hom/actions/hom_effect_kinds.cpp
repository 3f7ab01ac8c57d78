/*
 * Builds and runs the named visual effects: a factory function picks the class and its flags,
 * Start loads the resource and sets the timer, Tick moves it on and sets finished, and Render
 * draws it. Start has to run before Tick: it acquires the resource, and where it gives up it sets
 * finished, which makes Tick return at once. The part and edge_part kinds stop emitting one
 * longest particle lifespan before their timer runs out, so the last particles can die in view.
 * Particle systems and videos are borrowed from caches and handed back in the destructors.
 */
#include "hom/actions/hom_effect_kinds.h"

#include <algorithm>
#include <cmath>

#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_item.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "scene/vfx_simpletext.h"

namespace hom {

namespace {

// Serves the kinds whose constructor takes the record alone. A creator receives no flags, so the
// functions below bind them for the part and edge kinds.
template <typename Kind> HOMEffect* Make(const EffectInfo* record) {
    return new Kind(record);
}
HOMEffect* MakePart(const EffectInfo* record) {
    return new HOMEffectPart(record, false, false);
}
HOMEffect* MakePartTrigger(const EffectInfo* record) {
    return new HOMEffectPart(record, true, false);
}
HOMEffect* MakePartPoint(const EffectInfo* record) {
    return new HOMEffectPart(record, false, true);
}
HOMEffect* MakeEdgeTrigger(const EffectInfo* record) {
    return new HOMEffectEdge(record, true);
}
HOMEffect* MakeEdgePart(const EffectInfo* record) {
    return new HOMEffectEdge(record, false);
}

part2d::ParticleSystem* AcquireSystem(const std::string& file) {
    part2d::ParticleSystem* system = part2d::Part2DCache::Instance().Acquire(file, 0);
    if (!system)
        ELOG(MSG_WARNING) << "Unable to load part2d effect " << file << " !!!";
    return system;
}

// The largest lifespan.y among the groups, or 0 without groups. Tick and End take it as the time
// the last particle may still need.
float LongestLifespan(const part2d::ParticleSystem& system) {
    float longest = 0.0f;
    for (int i = 0; i < system.GetGroupCount(); ++i)
        if (const part2d::ParticleGroup* group = system.GetGroup(i))
            longest = std::max(longest, group->lifespan.y);
    return longest;
}

// Takes the pointer by reference and nulls it, so one Acquire is matched by one Release and a
// second call does nothing.
void ReleaseSystem(part2d::ParticleSystem*& system) {
    if (system)
        part2d::Part2DCache::Instance().Release(system);
    system = nullptr;
}

} // namespace

// These names are matched against the record's Type in CreateEffect. The part names share one
// class, as do the edge names, and differ by flags.
void RegisterEffectKinds(HOMEffectFactory& factory) {
    factory.Register("part", &MakePart);
    factory.Register("part_trigger", &MakePartTrigger);
    factory.Register("part_point", &MakePartPoint);
    factory.Register("hint", &Make<HOMEffectHint>);
    factory.Register("sprite", &Make<HOMEffectSprite>);
    factory.Register("video", &Make<HOMEffectVideo>);
    factory.Register("edge_trigger", &MakeEdgeTrigger);
    factory.Register("edge_part", &MakeEdgePart);
    factory.Register("text", &Make<HOMEffectText>);
}

// --- particles ---

HOMEffectPart::HOMEffectPart(const EffectInfo* record, bool trigger, bool point)
    : HOMEffect(record), trigger(trigger), point(point) {}

HOMEffectPart::~HOMEffectPart() {
    ReleaseSystem(system);
}

void HOMEffectPart::Start() {
    if (!record) {
        finished = true;
        return;
    }
    system = AcquireSystem(record->File);
    // A failed load returns before HOMEffect::Start, so no activation sound plays for an effect
    // that shows nothing.
    if (!system) {
        finished = true;
        return;
    }
    // Items replace the images of the first groups, one for one: with 3 Items and 2 groups the
    // third Item is ignored.
    const int images = std::min(int(record->Items.size()), system->GetGroupCount());
    for (int i = 0; i < images; ++i)
        system->GetGroup(i)->SetImage(record->Items[size_t(i)]);
    // A trigger spawns maxC particles per group at once, at random points of the rectangle, and
    // then lasts as long as they do; it needs neither the timer nor longestLifespan.
    if (trigger) {
        util::Random& random = util::Random::Instance();
        for (int g = 0; g < system->GetGroupCount(); ++g) {
            part2d::ParticleGroup* group = system->GetGroup(g);
            for (int i = 0; i < group->maxC; ++i)
                group->Spawn(random.Vec2InBox(pos, pos + size));
        }
    } else {
        // A Duration of 0 leaves the timer at its initial one second; a negative one makes the
        // effect untimed.
        if (record->Duration > 0.0f)
            timer.duration = timer.remaining = record->Duration;
        longestLifespan = LongestLifespan(*system);
    }
    HOMEffect::Start();
}

// Stops emission in HOMEffectPart::Tick and caps the time left: with 8 s to go and a longest
// lifespan of 2 s, 2 s remain. An untimed effect does not count its timer, so there the ending
// flag and the live count finish it.
void HOMEffectPart::End() {
    ending = true;
    timer.remaining = std::min(timer.remaining, longestLifespan);
}

// Resets the groups before ending, so that Tick need not wait for their particles to live out
// their time.
void HOMEffectPart::EndNow() {
    if (system)
        for (int g = 0; g < system->GetGroupCount(); ++g)
            system->GetGroup(g)->Reset();
    End();
}

bool HOMEffectPart::IsUntimed() const {
    return trigger || !record || record->Duration < 0.0f;
}

// With a Duration of 5 s and a longest lifespan of 2 s, particles are born for about 3 s and the
// rest lets them die out.
void HOMEffectPart::Tick(float dt) {
    if (!TickTimer(dt) || !system)
        return;
    // Emission stops once the particles still to be born could outlive the effect.
    if (!trigger && !ending && (IsUntimed() || timer.remaining > longestLifespan)) {
        if (point)
            system->EmitInRect(dt, pos + size * 0.5f, {0.0f, 0.0f});
        else
            system->EmitInRect(dt, pos, size);
    }
    system->Update(dt);
    // A live count of zero ends just a trigger or an effect told to end. Otherwise more particles
    // may still be emitted, so an empty moment must not finish it.
    if ((ending || trigger) && system->GetLiveCount() == 0) {
        Stop();
        finished = true;
    }
}

void HOMEffectPart::Render(const math::Vec2& offset, float zoom) {
    if (system)
        system->Render(offset + recordOffset, zoom, {0.0f, 0.0f}, {1.0f, 1.0f});
}

// --- hint ring ---

void HOMEffectHint::Start() {
    HOMEffectPart::Start();
    // The ring fits the shorter side: 0.3 by 0.2 gives 0.12, while 0.2 by 0.1 would give 0.06 and
    // is raised to 0.09.
    targetRadius = std::max(0.6f * std::min(size.x, size.y), 0.09f);
}

// Replaces the base Tick instead of extending it: the emitters keep working while the ring ends,
// and a timed hint finishes when TickTimer runs out.
void HOMEffectHint::Tick(float dt) {
    if (!TickTimer(dt) || !system)
        return;
    system->Update(dt);
    // Ending begins one longest lifespan before the time is up and turns the closing ring into an
    // opening one.
    if (!ending && timer.remaining < longestLifespan)
        End();
    if (ending) {
        radius += dt;
    } else if (radius > targetRadius) {
        // The radius changes by 1 per second, so closing from 1.0 to 0.09 takes about 0.91 s.
        // Arrival slows the spin from 4 to 2.5 radians per second.
        radius -= dt;
        if (radius <= targetRadius) {
            radius = targetRadius;
            fast = false;
        }
    } else if (radius < targetRadius) {
        radius = std::min(radius + dt, targetRadius);
    }
    angle += dt * (fast ? 4.0f : 2.5f);
    wobble += dt * 3.0f;
    math::Vec2 d = math::Vec2(std::sin(angle), std::cos(angle)) * (radius + 0.01f * std::sin(wobble));
    // Six steps of 60 degrees complete the circle, which keeps the emitters evenly spaced.
    for (int i = 0; i < 6; ++i) {
        system->EmitInRect(0.5f * dt, pos + d + size * 0.5f, {0.0f, 0.0f});
        d.Rotate(60.0f);
    }
}

// --- sprite sequence ---

void HOMEffectSprite::Show(const std::string& name) {
    sprite.Setup(name, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
}

void HOMEffectSprite::Start() {
    if (!record) {
        finished = true;
        return;
    }
    Show(record->File);
    if (!sprite.HasImage()) {
        finished = true;
        return;
    }
    // A timed sequence repeats for its Duration, not for the timer's initial second.
    if (!IsUntimed())
        timer.duration = timer.remaining = record->Duration;
    HOMEffect::Start();
}

// Zero counts as untimed here, unlike in HOMEffectPart: such a sprite plays through once, while a
// timed one repeats.
bool HOMEffectSprite::IsUntimed() const {
    return !record || record->Duration < 1e-6f;
}

void HOMEffectSprite::Tick(float dt) {
    if (!TickTimer(dt))
        return;
    // A true result means the current image is still playing, so the sequence moves on only after
    // false.
    if (sprite.Update(dt))
        return;
    if (!record->Items.empty()) {
        // With two Items the order is File, 0, 1. The index then reaches 2: an untimed effect
        // finishes, a timed one shows File again and returns to -1, so that 0 comes next.
        ++sequenceIndex;
        if (sequenceIndex < int(record->Items.size())) {
            Show(record->Items[size_t(sequenceIndex)]);
            return;
        }
        if (IsUntimed()) {
            finished = true;
        } else {
            Show(record->File);
            sequenceIndex = -1;
        }
        return;
    }
    if (IsUntimed())
        finished = true;
}

// Centres the image on the rectangle at its natural size, whatever the rectangle's own size. With
// centre 0.5, offset 0.1, zoom 2 and a natural width of 0.2, the width is 0.4 and the left edge
// 0.8 - 0.2 = 0.6.
void HOMEffectSprite::Render(const math::Vec2& offset, float zoom) {
    const math::Vec2 centre = pos + recordOffset + size * 0.5f;
    math::Vec2 natural;
    sprite.GetSize(natural, 1.0f);
    sprite.size = natural * zoom;
    sprite.pos = (centre - offset) * zoom - sprite.size * 0.5f;
    sprite.Render();
}

// --- video ---

HOMEffectVideo::~HOMEffectVideo() {
    if (video)
        cutscene::VideoCache::Instance().Release(video);
}

void HOMEffectVideo::Start() {
    if (!record) {
        finished = true;
        return;
    }
    video = cutscene::VideoCache::Instance().Acquire(record->File);
    HOMEffect::Start();
}

// A video has no countdown to reset, so the playback itself starts over.
void HOMEffectVideo::ResetTimer() {
    if (video)
        video->Rewind();
}

// The length comes from the video, not from the timer: reaching the last frame finishes the
// effect, and a null video does so on the first call.
void HOMEffectVideo::Tick(float dt) {
    if (finished)
        return;
    if (!video) {
        finished = true;
        return;
    }
    video->Tick(dt);
    if (video->GetFrame() >= video->GetLastFrame())
        finished = true;
}

void HOMEffectVideo::Render(const math::Vec2& offset, float zoom) {
    if (video)
        video->Render(offset, zoom);
}

// --- along an item's outline ---

HOMEffectEdge::Args HOMEffectEdge::ParseArgs(const std::string& text) {
    // Starts from the defaults, so a key left out keeps its value: "Granularity[2];offset[0.5]"
    // still interpolates and uses the line type. The interpolate value is read as a number,
    // nonzero meaning on.
    Args args;
    for (const std::string& item : util::Split(text, ",;|", true)) {
        std::string key, value;
        util::SplitEnclosed(item, key, value, '[', ']');
        if (key.empty() || value.empty())
            continue;
        const std::string name = util::ToLower(key);
        if (name == "granularity")
            args.granularity = std::strtof(value.c_str(), nullptr);
        else if (name == "offset")
            args.offset = std::strtof(value.c_str(), nullptr);
        else if (name == "interpolate")
            args.interpolate = std::strtol(value.c_str(), nullptr, 10) != 0;
        else if (name == "type")
            args.type = HOMEdgeShape::TypeFromName(value);
    }
    return args;
}

HOMEffectEdge::HOMEffectEdge(const EffectInfo* record, bool trigger) : HOMEffect(record), trigger(trigger) {}

HOMEffectEdge::~HOMEffectEdge() {
    ReleaseSystem(system);
}

void HOMEffectEdge::Start() {
    if (!record) {
        finished = true;
        return;
    }
    // The owner is an untyped pointer, so it serves as an item only if the registry knows it;
    // otherwise the outline is that of the effect's own rectangle.
    auto* item = static_cast<HOMItem*>(owner);
    const bool live = item && HOMItemRegistry::Instance().IsRegistered(item);
    // Without arguments the granularity is 4 for an item and 2 for a rectangle; arguments that do
    // not name it give 4 for both.
    if (!arguments.empty()) {
        const Args args = ParseArgs(arguments);
        if (live)
            shape.BuildForItem(item, args.granularity, args.offset, args.interpolate, args.type);
        else
            shape.BuildForRect(pos, size, args.granularity, args.offset, args.interpolate, args.type);
    } else if (live) {
        shape.BuildForItem(item, 4.0f, 0.0f, true, HOMEdgeShape::kLine);
    } else {
        shape.BuildForRect(pos, size, 2.0f, 0.0f, true, HOMEdgeShape::kLine);
    }
    system = AcquireSystem(record->File);
    if (!system) {
        finished = true;
        return;
    }
    if (trigger) {
        for (int g = 0; g < system->GetGroupCount(); ++g) {
            part2d::ParticleGroup* group = system->GetGroup(g);
            for (int i = 0; i < group->maxC; ++i)
                group->Spawn(pos + shape.RandomPoint());
        }
    } else {
        if (record->Duration > 0.0f)
            timer.duration = timer.remaining = record->Duration;
        longestLifespan = LongestLifespan(*system);
    }
    HOMEffect::Start();
}

void HOMEffectEdge::End() {
    ending = true;
    timer.remaining = std::min(timer.remaining, longestLifespan);
}

void HOMEffectEdge::Tick(float dt) {
    if (!TickTimer(dt) || !system)
        return;
    system->Update(dt);
    // A trigger or an ended effect waits for its last particle. Otherwise TickTimer ends it, and
    // emission stops one longest lifespan earlier.
    if (trigger || ending) {
        if (system->GetLiveCount() == 0) {
            Stop();
            finished = true;
        }
    } else if (timer.remaining > longestLifespan) {
        // One random point takes the whole emission of this call, so the outline fills up over
        // many frames.
        system->EmitInRect(dt, pos + shape.RandomPoint(), {0.0f, 0.0f});
    }
}

void HOMEffectEdge::Render(const math::Vec2& offset, float zoom) {
    if (system)
        system->Render(offset + recordOffset, zoom, {0.0f, 0.0f}, {1.0f, 1.0f});
}

// --- floating text ---

HOMEffectText::HOMEffectText(const EffectInfo* record) : HOMEffect(record) {}

// Defined here because the header only declares SimpleTextSFX, and unique_ptr needs the full type
// to delete it.
HOMEffectText::~HOMEffectText() = default;

void HOMEffectText::Start() {
    if (!record) {
        finished = true;
        return;
    }
    if (record->File.empty()) {
        ELOG(MSG_WARNING) << "Effect " << record->Name << " needs to have valid font!!";
        finished = true;
        return;
    }
    if (arguments.empty()) {
        ELOG(MSG_WARNING) << "Effect " << record->Name << " does not have any text to show!!";
        finished = true;
        return;
    }
    // The timer and the text get the same life, one second if the record gives no positive
    // Duration.
    const float life = record->Duration > 0.0f ? record->Duration : 1.0f;
    timer.duration = timer.remaining = life;
    // Reads color and rising now, so a caller who wants other values must create the effect
    // unstarted, set them and then call Start.
    text = std::make_unique<vfx::SimpleTextSFX>(0u, record->File, life, int(arguments.size()) + 1, rising);
    text->AddText(arguments, pos + size * 0.5f, color);
    HOMEffect::Start();
}

void HOMEffectText::Tick(float dt) {
    if (TickTimer(dt) && text)
        text->Tick(dt);
}

void HOMEffectText::Render(const math::Vec2& offset, float zoom) {
    if (text)
        text->Render(offset, zoom);
}

} // namespace hom
