/*
 * Turns keyframes into motion and pictures. VideoTimeline holds the sorted keyframes of one object
 * and builds a curve for each animated value; Evaluate puts the colour, position, rotation and
 * scale of a given time into the VideoObject. The VideoVis classes, made by name through a
 * factory, read those fields back when they tick and draw, and several of them write the object's
 * bounds for others to use. A change to a keyframe's values or frame shows in the curves only
 * after Rebuild, and a visual needs SetImage before it has anything to draw.
 */
#include "cutscene/video_vis.h"

#include <algorithm>
#include <cmath>

#include "cutscene/video.h"
#include "cutscene/vidobj_base.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "graphics/graphics.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "scene/sfx_softbody.h"
#include "scene/vfx_common.h"

namespace cutscene {

// Cuts off the fraction: 29.9 frames gives 29, and -0.5 gives 0. The first test is a negation so
// that NaN, which fails every comparison, takes the low limit and does not reach the cast.
int TruncatedFrame(float seconds) {
    const float frames = seconds * kVideoFrameScale;
    // Checked as floats, so that no value outside the int range is converted.
    if (!(frames > -1.0e9f))
        return -1000000000;
    if (frames > 1.0e9f)
        return 1000000000;
    return static_cast<int>(frames);
}

// ---------------------------------------------------------------------------------------------------
// Timeline

VideoTimeline::VideoTimeline(Video* owner) : video(owner) {}

VideoTimeline::~VideoTimeline() = default;

void VideoTimeline::Read(const script::LuaObject& table) {
    keyframes.clear();
    // Makes the next Evaluate report a keyframe even if the time has not crossed into a new one.
    entryPending = true;
    const script::LuaObject list = table.GetByName("Timeline");
    if (list.IsTable()) {
        const int count = list.GetCount();
        // Lua lists count from 1, so the last index is count itself.
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = list.GetByIndex(i);
            auto key = std::make_unique<VideoKeyframe>();
            // Getters on a value that is not a table give their defaults: such an entry is a keyframe of
            // defaults.
            key->Frame = script::GetInt(entry, "Frame", 0);
            script::GetVec2(key->Pos, entry, "Pos", math::Vec2(0.0f, 0.0f));
            key->Scale = script::GetFloat(entry, "Scale", 1.0f);
            key->Rotation = script::GetFloat(entry, "Rotation", 0.0f);
            key->IsVisible = script::GetBool(entry, "IsVisible", true);
            key->IsAdditive = script::GetBool(entry, "IsAdditive", false);
            key->IsFlipped = script::GetBool(entry, "IsFlipped", false);
            script::GetColor(key->Color, entry, "Color", math::Color(1.0f, 1.0f, 1.0f, 1.0f));
            script::GetString(key->TriggerEvent, entry, "TriggerEvent", "");
            script::GetString(key->TriggerSound, entry, "TriggerSound", "");
            script::GetString(key->Image, entry, "Image", "");
            key->Sort = script::GetInt(entry, "Sort", 0);
            keyframes.push_back(std::move(key));
        }
    }
    Rebuild();
}

// The names written here must match those in Read, or a saved value comes back as its default.
void VideoTimeline::Write(script::WriteLua& writer) const {
    writer.BeginTable("Timeline");
    for (const auto& key : keyframes) {
        writer.BeginTable("");
        writer.WriteInt("Frame", key->Frame);
        writer.WriteVec2("Pos", key->Pos);
        writer.WriteFloat("Scale", key->Scale);
        writer.WriteFloat("Rotation", key->Rotation);
        writer.WriteColor("Color", key->Color);
        writer.WriteInt("IsVisible", key->IsVisible ? 1 : 0);
        writer.WriteInt("IsAdditive", key->IsAdditive ? 1 : 0);
        writer.WriteInt("IsFlipped", key->IsFlipped ? 1 : 0);
        writer.WriteString("TriggerEvent", key->TriggerEvent);
        writer.WriteString("TriggerSound", key->TriggerSound);
        writer.WriteString("Image", key->Image);
        writer.WriteInt("Sort", key->Sort);
        writer.EndTable(true);
    }
    writer.EndTable(true);
}

// An empty timeline counts as in range, and both limits are allowed.
bool VideoTimeline::FramesInRange() const {
    return std::all_of(keyframes.begin(), keyframes.end(),
                       [](const auto& key) { return key->Frame >= 0 && key->Frame <= kVideoMaxFrame; });
}

void VideoTimeline::Rebuild() {
    // A stable sort keeps keyframes on the same frame in the order they were added, so the one
    // added last is the one that KeyframeAtOrBefore finds. The lookups below stop early and depend
    // on this order.
    std::stable_sort(keyframes.begin(), keyframes.end(),
                     [](const auto& a, const auto& b) { return a->Frame < b->Frame; });
    if (keyframes.empty()) {
        duration = 1.0f;
        return;
    }
    for (math::CurveTable* curve : {&x, &y, &red, &green, &blue, &alpha, &rotation, &scale})
        curve->Clear();
    // All eight curves get their points at the same u, so one u from CurveTime can read them all.
    auto addPoints = [this](const VideoKeyframe& key, float u) {
        x.AddPoint(key.Pos.x, u);
        y.AddPoint(key.Pos.y, u);
        scale.AddPoint(key.Scale, u);
        rotation.AddPoint(key.Rotation, u);
        red.AddPoint(key.Color.r, u);
        green.AddPoint(key.Color.g, u);
        blue.AddPoint(key.Color.b, u);
        alpha.AddPoint(key.Color.a, u);
    };
    const float first = float(keyframes.front()->Frame) * kVideoSecondsPerFrame;
    const float last = float(keyframes.back()->Frame) * kVideoSecondsPerFrame;
    if (keyframes.size() == 1 || !(last > first)) {
        // One keyframe, or several on one frame: no span to interpolate over, so the values are
        // constant (those of the keyframe in effect after that frame) instead of 0/0.
        if (keyframes.size() > 1) {
            start = first;
            end = last;
        }
        duration = 1.0f;
        addPoints(*keyframes.back(), 0.0f);
    } else {
        start = first;
        end = last;
        duration = end - start;
        // Maps the time span onto 0 to 1: keyframes at frames 30, 60 and 90 get u of 0, 0.5 and 1.
        // The branch above has ruled out a duration of zero.
        for (const auto& key : keyframes)
            addPoints(*key, (float(key->Frame) * kVideoSecondsPerFrame - start) / duration);
    }
    for (math::CurveTable* curve : {&x, &y, &red, &green, &blue, &alpha, &rotation, &scale})
        curve->Build();
}

// Alpha goes into the top byte, then red, green and blue; VideoVisP2D::Tick unpacks them in the
// same order. The video's own colour is multiplied in here, which is how a storyboard fade darkens
// the objects. Without a video the tint is white and changes nothing.
uint32_t VideoTimeline::PackAt(float u) const {
    const math::Color tint = video ? video->GetColor() : math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    // No clamping: a channel above 1 wraps round to a small value, as videos always packed their colour.
    return math::PackChannel(alpha.Evaluate(u) * tint.a) << 24 |
           math::PackChannel(red.Evaluate(u) * tint.r) << 16 |
           math::PackChannel(green.Evaluate(u) * tint.g) << 8 | math::PackChannel(blue.Evaluate(u) * tint.b);
}

uint32_t VideoTimeline::EvaluateColor(float time) const {
    return PackAt(CurveTime(time));
}

math::Vec2 VideoTimeline::EvaluatePos(float time) const {
    const float u = CurveTime(time);
    return math::Vec2(x.Evaluate(u), y.Evaluate(u));
}

// Writes the curve values into the object, if one is given, and returns the keyframe entered since
// previousTime, or null if it is still the same one. A step over several keyframes reports only
// the last: with keyframes at 10, 20 and 30, a step from frame 5 to 35 returns the one at 30.
VideoKeyframe* VideoTimeline::Evaluate(float previousTime, float time, VideoObject* object) {
    if (keyframes.empty())
        return nullptr;
    if (object) {
        const float u = CurveTime(time);
        object->color = PackAt(u);
        object->Pos = EvaluatePos(time);
        object->rotation = rotation.Evaluate(u);
        object->scale = scale.Evaluate(u);
    }
    VideoKeyframe* entered = KeyframeInEffect(TruncatedFrame(time));
    // Before and just after the first keyframe's frame, both lookups give that same keyframe, so
    // comparing them would not report it. The first call after Read therefore returns the keyframe
    // in effect without comparing.
    if (entryPending) {
        entryPending = false;
        return entered;
    }
    return entered != KeyframeInEffect(TruncatedFrame(previousTime)) ? entered : nullptr;
}

// A keyframe other than the first takes effect one frame after its own: with keyframes at 0, 10
// and 20, frame 10 still gives the one at 0, and frame 11 gives the one at 10. Frames before the
// first keyframe give the first.
VideoKeyframe* VideoTimeline::KeyframeInEffect(int frame) const {
    if (keyframes.empty())
        return nullptr;
    if (frame <= keyframes.front()->Frame)
        return keyframes.front().get();
    for (size_t i = 0; i + 1 < keyframes.size(); ++i) {
        if (keyframes[i + 1]->Frame >= frame)
            return keyframes[i].get();
    }
    return keyframes.back().get();
}

// Unlike KeyframeInEffect, this counts a keyframe from its own frame on: with keyframes at 5 and
// 10, frame 10 gives the one at 10, and frame 4 gives null.
VideoKeyframe* VideoTimeline::KeyframeAtOrBefore(int frame) const {
    VideoKeyframe* found = nullptr;
    for (const auto& key : keyframes) {
        if (key->Frame > frame)
            break;
        found = key.get();
    }
    return found;
}

// Looks strictly after the given frame. When nothing follows, the result is null and index is left
// unwritten.
VideoKeyframe* VideoTimeline::NextKeyframe(int frame, int* index) const {
    for (size_t i = 0; i < keyframes.size(); ++i) {
        if (keyframes[i]->Frame > frame) {
            if (index)
                *index = int(i);
            return keyframes[i].get();
        }
    }
    return nullptr;
}

// Takes ownership and sorts again, so the positions of other keyframes in the list may change,
// while pointers to them stay valid.
void VideoTimeline::AddKeyframe(std::unique_ptr<VideoKeyframe> keyframe) {
    if (!keyframe)
        return;
    keyframes.push_back(std::move(keyframe));
    Rebuild();
}

bool VideoTimeline::RemoveKeyframe(VideoKeyframe* keyframe) {
    auto it =
        std::find_if(keyframes.begin(), keyframes.end(), [&](const auto& k) { return k.get() == keyframe; });
    if (it == keyframes.end())
        return false;
    // The keyframe is deleted with its entry, so the caller's pointer must not be used after a
    // true result.
    keyframes.erase(it);
    Rebuild();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Visuals

namespace {

template <typename T> VideoVis* Make(VideoObject* object) {
    return new T(object);
}

void DrawTargetQuad(ImageCache* target, const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1,
                    const math::Vec2& uv2, uint32_t color) {
    Graphics* graphics = Graphics::Instance();
    if (!graphics || !target)
        return;
    gfx::Vertex* vertices = gfx::ScratchVertices();
    gfx::BuildQuad(pos, size, target->MapTexCoord(uv1), target->MapTexCoord(uv2), color, vertices);
    target->Bind(0);
    graphics->DrawPrimitive(vertices, 6, gfx::kTriangleList);
    // Unbinds the target so that it is not still set as a texture when something is next drawn
    // into it.
    graphics->SetTexture(0, nullptr);
}

} // namespace

VideoVis::Factory& VideoVis::GetFactory() {
    // Filled once, on the first call, so the kinds are registered before any lookup whatever the
    // order of static initialisation.
    static Factory factory = [] {
        Factory made;
        made.Register("sprite", &Make<VideoVisSprite>);
        made.Register("biped", &Make<VideoVisBiped>);
        made.Register("p2d", &Make<VideoVisP2D>);
        made.Register("alpha_biped", &Make<VideoVisAlphaBiped>);
        made.Register("softbody", &Make<VideoVisSoftbody>);
        return made;
    }();
    return factory;
}

std::unique_ptr<VideoVis> VideoVis::Create(const std::string& kind, VideoObject* object) {
    std::unique_ptr<VideoVis> visual = GetFactory().Create(kind, object);
    if (!visual) {
        ELOG(MSG_ERROR) << "unable to create visual object " << kind;
        return nullptr;
    }
    // Set after construction, so a visual's constructor cannot rely on kind.
    visual->kind = kind;
    return visual;
}

// Tests an unrotated box centred on Pos, edges included, without view offset or zoom. Size 100 by
// 40 at scale 2 and Pos (200, 100) covers x from 100 to 300 and y from 60 to 140.
bool VideoVis::BoxHitTest(const math::Vec2& point) const {
    const math::Vec2 h = object->Size * object->scale * 0.5f;
    return object->Pos.x - h.x <= point.x && point.x <= object->Pos.x + h.x &&
           object->Pos.y - h.y <= point.y && point.y <= object->Pos.y + h.y;
}

// Sprite

void VideoVisSprite::Render(const math::Vec2& viewOffset, float zoom) {
    if (!sprite.HasImage())
        return;
    sprite.size = object->Size * zoom * object->scale;
    // The offset is taken off before zooming: Pos.x 300 with an offset of 100 and zoom 2 lands at
    // 400.
    sprite.pos = (object->Pos - viewOffset) * zoom;
    sprite.color = object->color;
    sprite.rotation = object->rotation;
    sprite.additive = object->additive;
    // The flip swaps the left and right texture edges for this draw only. The sprite keeps its
    // coordinates between frames, so without the swap back it would face the other way on every
    // second draw.
    if (object->flipped)
        std::swap(sprite.uv1.x, sprite.uv2.x);
    sprite.RenderRotated();
    if (object->flipped)
        std::swap(sprite.uv1.x, sprite.uv2.x);
    // These bounds ignore the rotation: they are the box of the sprite as if it were not turned.
    object->boundsMin = sprite.pos - sprite.size * 0.5f;
    object->boundsMax = sprite.pos + sprite.size * 0.5f;
}

void VideoVisSprite::RenderDebug(const math::Vec2&, float) {
    if (!Mask)
        return;
    // Draws again with the size, position and rotation that the last Render left in the sprite, so
    // it has to come after Render, which puts the object's colour back next time.
    sprite.color = 0xA0FF0000u;
    sprite.RenderRotated();
}

bool VideoVisSprite::Tick(float dt) {
    if (object->editorEnabled && object->visible)
        sprite.Update(dt);
    return true;
}

bool VideoVisSprite::SetImage(const std::string& name) {
    imageName = name;
    sprite.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    // A missing image leaves the object's Size as it was, and the result is still true.
    if (sprite.HasImage())
        sprite.GetSize(object->Size, 1.0f);
    return true;
}

void VideoVisSprite::ReleaseResources() {
    sprite.UnloadImage();
}

bool VideoVisSprite::HitTest(const math::Vec2& point) {
    return sprite.HitTestBounds(point, true);
}

// Biped

void VideoVisBiped::Place(const math::Vec2& viewOffset, float zoom, uint32_t color) {
    biped.position = (object->Pos - viewOffset) * zoom;
    // Has to be on before the biped is drawn, because Render reads the bounds straight afterwards.
    biped.trackBounds = true;
    biped.scale = zoom * object->scale;
    biped.color = color;
    biped.SetFlipped(object->flipped);
    biped.additive = object->additive;
}

void VideoVisBiped::Render(const math::Vec2& viewOffset, float zoom) {
    // Bipeds are not turned: the object's rotation does not apply.
    Place(viewOffset, zoom, object->color);
    // Place has already worked the view offset into the position, so zero is passed here.
    biped.Render(math::Vec2(0.0f, 0.0f));
    lastMin = biped.boundsMin;
    lastMax = biped.boundsMax;
    object->boundsMin = lastMin;
    object->boundsMax = lastMax;
}

void VideoVisBiped::RenderDebug(const math::Vec2& viewOffset, float zoom) {
    if (!Mask)
        return;
    Place(viewOffset, zoom, 0x96FF0000u);
    biped.Render(math::Vec2(0.0f, 0.0f));
}

bool VideoVisBiped::Tick(float dt) {
    if (object->editorEnabled && object->visible)
        biped.Tick(dt);
    return true;
}

bool VideoVisBiped::SetImage(const std::string& name) {
    imageName = name;
    biped.Clear();
    biped.SetAnimation(name, false);
    biped.LoadImages();
    math::Vec2 min, max;
    // Size is taken from the new animation's bounds; without bounds the object keeps its old Size.
    if (biped.GetBounds(min, max))
        object->Size = max - min;
    return true;
}

void VideoVisBiped::Rewind() {
    biped.RestartTime();
}

bool VideoVisBiped::HitTest(const math::Vec2& point) {
    return biped.HitTest(point, 0.0f) != nullptr;
}

// Alpha biped

VideoVisAlphaBiped::VideoVisAlphaBiped(VideoObject* owner) : VideoVisBiped(owner) {
    Renew();
}

VideoVisAlphaBiped::~VideoVisAlphaBiped() {
    Stop();
}

void VideoVisAlphaBiped::Renew() {
    // A target already held is kept, so repeated calls do not acquire a second one.
    if (target)
        return;
    // Both sides are rounded up to a power of two: a 1280 by 720 screen gets a 2048 by 1024
    // target, of which Render uses only the screen's share.
    target = Graphics::AcquireRenderTarget(vfx::NextPowerOfTwo(int(screen::values.width)),
                                           vfx::NextPowerOfTwo(int(screen::values.height)), 32, "video_vis",
                                           "cutscene::VideoVisAlphaBiped::Renew", __LINE__);
}

// Without a target, PostTick and Render do nothing until Renew gets a new one.
void VideoVisAlphaBiped::Stop() {
    if (target)
        Graphics::ReleaseRenderTarget(target);
    target = nullptr;
}

// Draws the biped into its own transparent layer ahead of Render, so that the object's alpha is
// applied once to the finished figure and overlapping parts do not show through each other. After
// a successful Begin, control has to reach End.
bool VideoVisAlphaBiped::PostTick(float) {
    if (!target || !target->Begin())
        return true;
    target->Clear(0x00000000u);
    // No view is passed in here, so the offset and zoom come from the video, with 0 and 1 when
    // there is none.
    Video* video = object->GetVideo();
    const math::Vec2 viewOffset = video ? video->GetViewOffset() : math::Vec2(0.0f, 0.0f);
    const float zoom = video ? video->GetZoom() : 1.0f;
    biped.position = (object->Pos - viewOffset) * zoom;
    biped.trackBounds = true;
    biped.scale = zoom * object->scale;
    biped.SetFlipped(object->flipped);
    // The biped keeps its own colour here; the object's colour tints the whole layer when it is drawn.
    biped.Render(math::Vec2(0.0f, 0.0f));
    lastMin = biped.boundsMin;
    lastMax = biped.boundsMax;
    object->boundsMin = lastMin;
    object->boundsMax = lastMax;
    target->End();
    return true;
}

void VideoVisAlphaBiped::Render(const math::Vec2&, float) {
    Graphics* graphics = Graphics::Instance();
    if (!target || !graphics || target->GetWidth() <= 0 || target->GetHeight() <= 0)
        return;
    // Bounds are fractions of the screen, while texture coordinates are fractions of the larger
    // target. With a 1280 wide screen and a 2048 wide target sx is 0.625, so x = 0.5 reads the
    // texture at 0.3125, which is pixel 640.
    const float sx = screen::values.Width() / float(target->GetWidth());
    const float sy = screen::values.Height() / float(target->GetHeight());
    if (object->additive)
        graphics->SetAdditiveBlend(true);
    DrawTargetQuad(target, lastMin, lastMax - lastMin, math::Vec2(lastMin.x * sx, lastMin.y * sy),
                   math::Vec2(lastMax.x * sx, lastMax.y * sy), object->color);
    if (object->additive)
        graphics->SetAdditiveBlend(false);
}

bool VideoVisAlphaBiped::SetImage(const std::string& name) {
    imageName = name;
    biped.Clear();
    biped.SetAnimation(name, false);
    biped.LoadImages();
    return true;
}

// Particles

VideoVisP2D::~VideoVisP2D() {
    ReturnSystem();
}

void VideoVisP2D::ReturnSystem() {
    if (system)
        part2d::Part2DCache::Instance().Release(system);
    system = nullptr;
}

bool VideoVisP2D::SetImage(const std::string& name) {
    imageName = name;
    // The old system goes back to the cache first. An empty name then leaves none, and the result
    // is false.
    ReturnSystem();
    if (!name.empty())
        system = part2d::Part2DCache::Instance().Acquire(name, 0);
    return system != nullptr;
}

bool VideoVisP2D::Tick(float dt) {
    if (!system)
        return true;
    // Splits the packed colour into floats: 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128
    // / 255, about 0.5.
    const uint32_t c = object->color;
    system->SetColor(math::Color(float(c >> 16 & 0xFF) / 255.0f, float(c >> 8 & 0xFF) / 255.0f,
                                 float(c & 0xFF) / 255.0f, float(c >> 24 & 0xFF) / 255.0f));
    system->Update(dt);
    const math::Vec2 origin = object->Pos - object->Size * 0.5f;
    const math::Vec2 extent = object->Size * object->scale;
    // A hidden object stops emitting, but Update above still runs, so particles already in the air
    // live out their time.
    if (object->visible) {
        system->EmitInRect(dt, origin, extent);
        object->boundsMin = origin;
        object->boundsMax = origin + extent;
    }
    // False while particles are alive, even for a hidden object; the Tick methods of the other
    // visuals here return true in every case.
    return system->GetLiveCount() == 0;
}

void VideoVisP2D::Render(const math::Vec2& viewOffset, float zoom) {
    if (system)
        system->Render(viewOffset, zoom, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
}

void VideoVisP2D::Renew() {
    if (system)
        system->Reset();
}

// Soft body

VideoVisSoftbody::VideoVisSoftbody(VideoObject* owner) : VideoVis(owner) {}

VideoVisSoftbody::~VideoVisSoftbody() = default;

bool VideoVisSoftbody::SetImage(const std::string& name) {
    imageName = name;
    // The new body replaces the old one even if Load then fails; the result tells the caller.
    softbody = std::make_unique<vfx::SFXSoftbody>(true);
    return softbody->Load(name);
}

void VideoVisSoftbody::Render(const math::Vec2& viewOffset, float zoom) {
    if (!softbody)
        return;
    softbody->color = object->color;
    softbody->additive = object->additive;
    softbody->flipped = object->flipped;
    // Pos goes in unchanged because the soft body's own Render is given the view offset and zoom.
    // The object's rotation is not passed on.
    softbody->origin = object->Pos;
    softbody->renderScale = object->scale;
    softbody->Render(viewOffset, zoom);
}

bool VideoVisSoftbody::Tick(float dt) {
    // A hidden object's soft body stands still and goes on from the same state when it is shown
    // again.
    if (softbody && object->editorEnabled && object->visible)
        softbody->Tick(dt);
    return true;
}

} // namespace cutscene
