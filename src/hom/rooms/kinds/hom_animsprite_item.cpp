/*
 * Builds a flock from a Lua table and moves it between the waypoints of a layout. SetImage reads
 * the definition, loads the layout and places objects on separate waypoints; each frame the item
 * passes Update and Render on to them. An object rests until its timer runs out, asks the item's
 * PickTarget for a goal, travels there in Update and rests again. The sprite and biped classes add
 * the picture, its clock and the hit box. Objects hold plain pointers to the item and its info, so
 * they must be cleared before info is replaced.
 */
#include "hom/rooms/kinds/hom_animsprite_item.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/state_cache.h"
#include "hom/rooms/hom_layout.h"

namespace hom {

namespace {

// The bob's degrees-to-radians factor, a little short of pi / 180.
constexpr float kBobRadians = 0.01745f;
constexpr float kNearZero = 0.000001f;

// Seconds of a rest: between a tenth of the longest rest and the longest; none without rests.
float RandomRest(float idleTime) {
    return idleTime > 0.0f ? util::Random::Instance().Float(0.1f * idleTime, idleTime) : 0.0f;
}

// An opacity in [0, 1] as the top byte of a colour; anything not a number draws nothing.
uint32_t AlphaByte(float opacity) {
    const float byte = opacity * 255.0f;
    // Written as a negation so that NaN ends here too and never reaches the integer cast. An
    // opacity of 0.1 gives 25.5, cut to 25.
    if (!(byte > 0.0f))
        return 0;
    return byte >= 255.0f ? 255u : uint32_t(byte);
}

// Accepts a Lua boolean or a number, where 0 is false; a missing key or another type gives the
// default.
bool ReadFlag(const script::LuaObject& table, const char* key, bool def) {
    const script::LuaObject value = table.GetByName(key);
    if (value.IsBoolean())
        return value.GetBoolean();
    if (value.IsNumber())
        return value.GetNumber() != 0.0;
    return def;
}

} // namespace

bool HOMAnimInfo::IsBiped() const {
    if (type.size() != 5)
        return false;
    std::string lower = type;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "biped";
}

std::vector<std::string> SplitAnimImages(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The bound includes size(), where substr still yields an empty piece; after the last piece
    // start lies beyond it and the loop ends. "a, b;;c" gives a, b and c.
    while (start <= text.size()) {
        size_t end = text.find_first_of(",;/|", start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        const size_t first = piece.find_first_not_of(" \t");
        const size_t last = piece.find_last_not_of(" \t");
        if (first != std::string::npos)
            out.push_back(piece.substr(first, last - first + 1));
        start = end + 1;
    }
    return out;
}

// --- objects ---

HOMAnimObject::HOMAnimObject(HOMAnimSpriteItem* owner, const HOMAnimInfo* definition)
    : item(owner), info(definition) {
    rotation.Init(180.0f, 0.0f);
    if (!info)
        return;
    idleTimer = RandomRest(info->idleTime);
    if (info->rotateSpeed > 0.0f)
        rotation.speed = info->rotateSpeed;
    // The behaviour receives this while only the base part is built, so its constructor must not
    // count on the overrides of the sprite or biped class.
    if (!info->behaviour.empty())
        behaviour = HOMAnimBehaviourFactory::Instance().Create(info->behaviour, this);
}

HOMAnimObject::~HOMAnimObject() = default;

void HOMAnimObject::ChooseImage() {
    if (!info || info->images.empty())
        return;
    imageName = info->images[size_t(util::Rand()) % info->images.size()];
    PlayAnim(false);
}

void HOMAnimObject::AppendTrail() {
    HOMAnimTrail trail;
    trail.position = position;
    trail.life = math::Counter(info->trailDuration);
    trail.animTime = GetAnimTime();
    trail.mirrored = facingLeft;
    trails.push_back(trail);
}

// Runs a frame in a fixed order: travel, turn, bob, age the trails, perhaps leave a new one, then
// the rest timer. A target chosen at the end is approached from the next frame on, and a new trail
// is not aged before it is first drawn.
void HOMAnimObject::Update(float dt) {
    if (!info)
        return;
    bool moved = false;
    const math::Vec2 delta = target - position;
    const float lengthSq = delta.x * delta.x + delta.y * delta.y;
    if (lengthSq > 0.0f) {
        const float length = std::sqrt(lengthSq);
        // moveSpeed is in pixels per second, turned into screen units by the inverse width; the
        // step is delta cut to that length.
        const float distance = dt * info->moveSpeed * screen::values.inverseWidth;
        const math::Vec2 step = delta * (distance / length);
        // Squares are compared to spare a root. With 0.05 left and a step of 0.08, 0.0025 is less
        // than 0.0064, so the object lands on the target instead of passing it, and a new rest
        // starts.
        if (lengthSq < step.x * step.x + step.y * step.y) {
            position = target;
            idleTimer = RandomRest(info->idleTime);
            PlayAnim(false);
        } else {
            position += step;
            moved = true;
        }
    }
    if (info->canRotate)
        rotation.Update(dt);
    // bobPhase is in degrees: from 0, a bobSpeed of 90 reaches the peak of the sine after one
    // second, an offset of bobAmplitude pixels as a share of the height.
    if (info->bobSpeed > 0.0f) {
        // fmod changes nothing below a whole turn, where the phase is nearly always.
        const float phase = bobPhase + dt * info->bobSpeed;
        bobPhase = std::fabs(phase) < 360.0f ? phase : std::fmod(phase, 360.0f);
        bobOffset = std::sin(bobPhase * kBobRadians) * info->bobAmplitude * screen::values.inverseHeight;
    }
    // Walked from the back, so that erasing an entry leaves the indices still to visit unchanged.
    for (size_t i = trails.size(); i-- > 0;) {
        trails[i].life.Advance(dt);
        if (trails[i].life.remaining < 0.0f)
            trails.erase(trails.begin() + std::ptrdiff_t(i));
    }
    const int trailLimit = std::min(info->trailCount, HOMAnimSpriteItem::kMaxTrailCount);
    // The timer runs only while the object moves and has room for another trail. A trailDuration
    // above 0 also keeps Render from dividing by zero.
    if (moved && info->trailTime > 0.0f && info->trailDuration > 0.0f && int(trails.size()) < trailLimit) {
        trailTimer.Advance(dt);
        if (trailTimer.remaining < 0.0f) {
            AppendTrail();
            trailTimer.remaining = trailTimer.duration;
        }
    }
    UpdateIdle(dt);
}

// Counts the rest down and, when it drops below zero, sends the object off once. After that the
// timer is no longer positive, so the countdown stands still until arrival or a behaviour sets it
// again.
void HOMAnimObject::UpdateIdle(float dt) {
    // A behaviour that returns true replaces the countdown for this frame; it gets the timer by
    // reference, so when it returns false its change still counts below.
    if (behaviour && behaviour->Tick(dt, idleTimer))
        return;
    if (!(idleTimer > 0.0f))
        return;
    idleTimer -= dt;
    if (idleTimer >= 0.0f)
        return;
    target = item ? item->PickTarget(*this) : position;
    facingLeft = target.x < position.x;
    if (info && info->canRotate)
        rotation.SetTarget(math::AngleTo(position, target));
    PlayAnim(true);
}

void HOMAnimObject::Render(const math::Vec2& offset, float zoom) {
    if (!info)
        return;
    if (!trails.empty()) {
        // Trails are drawn with the object's own sprite or biped, so its clock is set to each
        // trail's moment and put back before the object itself is drawn.
        const float now = GetAnimTime();
        for (const HOMAnimTrail& trail : trails) {
            const math::Vec2 p = (trail.position - offset) * zoom;
            SetAnimTime(trail.animTime);
            // Progress runs from 0 to 1 over the trail's life. With 0.5 of 2 seconds left it is
            // 0.75, and a trailTransparency of 0.1 then gives an opacity of 0.025, alpha byte 6.
            const float progress = std::clamp(1.0f - trail.life.remaining / trail.life.duration, 0.0f, 1.0f);
            const uint32_t alpha = AlphaByte((1.0f - progress) * info->trailTransparency);
            Draw(p, zoom, trail.mirrored != info->reverseFlip, true, (alpha << 24) | 0xFFFFFFu);
        }
        SetAnimTime(now);
    }
    const math::Vec2 p = (position + math::Vec2(0.0f, bobOffset) - offset) * zoom;
    // A rotating object shows its direction by its angle, so it is not mirrored. Otherwise it is
    // mirrored when facing left, or when facing right if reverseFlip is set.
    const bool mirrored = info->canRotate ? false : info->reverseFlip != facingLeft;
    Draw(p, zoom, mirrored, info->additive, 0xFFFFFFFFu);
}

HOMAnimSpriteObject::HOMAnimSpriteObject(HOMAnimSpriteItem* owner, const HOMAnimInfo* definition)
    : HOMAnimObject(owner, definition) {}

void HOMAnimSpriteObject::Place(const math::Vec2& pos) {
    ChooseImage();
    if (info && info->canRotate) {
        // Current and target angle are made equal, so the object does not start by turning.
        const float angle = util::Random::Instance().Float(0.0f, 360.0f);
        rotation.Set(angle);
        rotation.SetTarget(angle);
    }
    target = position = pos;
    sprite.GetSize(size, 1.0f);
    if (info)
        trailTimer = math::Counter(info->trailTime);
}

void HOMAnimSpriteObject::Update(float dt) {
    // Only a sprite-set entry has a clock to advance.
    if (sprite.GetEntry())
        sprite.Update(dt);
    HOMAnimObject::Update(dt);
}

bool HOMAnimSpriteObject::HitTest(const math::Vec2& point) const {
    // The box ignores the bob and the rotation, so a turned sprite is hit as if it stood upright.
    const math::Vec2 low = position - size * 0.5f;
    const math::Vec2 high = position + size * 0.5f;
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

float HOMAnimSpriteObject::GetAnimTime() const {
    return sprite.GetTime();
}

void HOMAnimSpriteObject::SetAnimTime(float t) {
    sprite.time = t;
    sprite.Update(0.0f);
}

void HOMAnimSpriteObject::Draw(const math::Vec2& pos, float zoom, bool mirrored, bool additive,
                               uint32_t colour) {
    sprite.size = size * zoom;
    sprite.rotation = rotation.current;
    sprite.color = colour;
    sprite.additive = additive;
    // The ends are sorted first because the last draw may have left them swapped; the result then
    // does not depend on earlier calls.
    const float low = std::min(sprite.uv1.x, sprite.uv2.x);
    const float high = std::max(sprite.uv1.x, sprite.uv2.x);
    sprite.uv1.x = mirrored ? high : low;
    sprite.uv2.x = mirrored ? low : high;
    // RenderRotated is given the centre and Render the top left corner, so half the size is taken
    // off in the plain case.
    if (rotation.current < -kNearZero || rotation.current > kNearZero) {
        sprite.pos = pos;
        sprite.RenderRotated();
    } else {
        sprite.pos = pos - sprite.size * 0.5f;
        sprite.Render();
    }
}

void HOMAnimSpriteObject::PlayAnim(bool travelling) {
    if (!info)
        return;
    const std::string animation = imageName + (travelling ? info->idleSuffix : info->moveSuffix);
    sprite.Setup(animation, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

HOMAnimBipedObject::HOMAnimBipedObject(HOMAnimSpriteItem* owner, const HOMAnimInfo* definition)
    : HOMAnimObject(owner, definition) {
    imagesPending = true;
}

void HOMAnimBipedObject::Place(const math::Vec2& pos) {
    ChooseImage();
    target = position = pos;
    math::Vec2 low;
    math::Vec2 high;
    if (biped.GetAnimationBounds(low, high))
        size = high - low;
    if (info) {
        trailTimer = math::Counter(info->trailTime);
        idleTimer = RandomRest(info->idleTime);
    }
}

void HOMAnimBipedObject::Update(float dt) {
    biped.Tick(dt);
    HOMAnimObject::Update(dt);
}

bool HOMAnimBipedObject::HitTest(const math::Vec2& point) const {
    // position is at the feet: the box reaches half a width to each side and a whole height up, as
    // y grows downward.
    return point.x >= position.x - size.x * 0.5f && point.x <= position.x + size.x * 0.5f &&
           point.y >= position.y - size.y && point.y <= position.y;
}

float HOMAnimBipedObject::GetAnimTime() const {
    return biped.GetTime();
}

void HOMAnimBipedObject::SetAnimTime(float t) {
    biped.SetTime(t);
}

void HOMAnimBipedObject::Draw(const math::Vec2& pos, float zoom, bool mirrored, bool additive,
                              uint32_t colour) {
    biped.position = pos;
    biped.scale = zoom;
    biped.color = colour;
    biped.additive = additive;
    biped.SetFlipped(mirrored);
    // Render has already applied the offset and zoom to pos, so a zero offset is passed here.
    biped.Render(math::Vec2(0.0f, 0.0f));
}

void HOMAnimBipedObject::PlayAnim(bool travelling) {
    if (!info)
        return;
    const std::string animation = imageName + (travelling ? info->idleSuffix : info->moveSuffix);
    // Images are loaded once, with the first animation; later calls only switch the animation.
    const bool pending = imagesPending;
    biped.SetAnimation(animation, pending);
    if (pending)
        biped.LoadImages();
    imagesPending = false;
}

// --- item ---

HOMAnimSpriteItem::HOMAnimSpriteItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMAnimSpriteItem::~HOMAnimSpriteItem() {
    ClearObjects();
}

void HOMAnimSpriteItem::Init(const std::string& itemName, const std::string& imageName, int x, int y,
                             int width, int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    // The first filled one of extra, image and name gives the definition, and SetImage then stores
    // it in image.
    if (!extra.empty())
        SetImage(extra);
    else if (!image.empty())
        SetImage(image);
    else
        SetImage(name);
}

void HOMAnimSpriteItem::Update(float dt) {
    HOMItem::Update(dt);
    for (const auto& object : objects)
        object->Update(dt);
}

void HOMAnimSpriteItem::RenderImage(const math::Vec2&, const math::Vec2& offset, float zoom) {
    for (const auto& object : objects)
        object->Render(offset, zoom);
}

bool HOMAnimSpriteItem::HitTest(const math::Vec2& point) {
    if (info.clickThrough || !active || !IsVisible())
        return false;
    for (const auto& object : objects)
        if (object->HitTest(point))
            return true;
    return false;
}

// The cached spots are measured from the layout's waypoints; if they outlived it, PickTarget would
// send objects of the same size to places of the former layout.
void HOMAnimSpriteItem::ClearObjects() {
    objects.clear();
    layout.reset();
    spots.clear();
}

void HOMAnimSpriteItem::SetImage(const std::string& imageName) {
    image = imageName;
    ClearObjects();
    info = HOMAnimInfo();
    if (!ReadDefinition(imageName) || info.layout.empty())
        return;
    layout = std::make_unique<HOMLayout>(room, false);
    std::vector<HOMLayoutWaypoint*> free;
    if (layout->Load("layouts/" + info.layout + ".lua"))
        layout->GetWaypoints(free, -1);
    if (free.empty()) {
        LogWarning("Animated sprites " + imageName + ": layout " + info.layout + " has no waypoints");
        layout.reset();
        return;
    }
    const bool biped = info.IsBiped();
    // Each used waypoint leaves the list, so no two objects start on the same one: an ObjectCount
    // of 10 with 4 waypoints makes 4 objects.
    for (int made = 0; made < info.objectCount && !free.empty(); ++made) {
        std::unique_ptr<HOMAnimObject> object;
        if (biped)
            object = std::make_unique<HOMAnimBipedObject>(this, &info);
        else
            object = std::make_unique<HOMAnimSpriteObject>(this, &info);
        const size_t index = size_t(util::Rand()) % free.size();
        object->Place(free[index]->Pos);
        objects.push_back(std::move(object));
        free.erase(free.begin() + std::ptrdiff_t(index));
    }
}

// Fills info from the global table named like the file. False means the script or its table could
// not be had; the warnings at the end do not make it fail.
bool HOMAnimSpriteItem::ReadDefinition(const std::string& fileName) {
    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState("anim/" + fileName + ".lua");
    if (!state)
        return false;
    bool read = false;
    {
        // The handles must be gone before the state goes back to the cache.
        script::LuaObject table;
        script::GetGlobal(table, state, fileName);
        if (table.IsTable()) {
            HOMAnimInfo& d = info;
            script::GetString(d.layout, table, "Layout", "");
            script::GetString(d.idleSuffix, table, "IdlePostcat", "");
            script::GetString(d.moveSuffix, table, "MovePostcat", "");
            script::GetString(d.type, table, "Type", "sprite");
            script::GetString(d.behaviour, table, "Behaviour", "");
            d.moveSpeed = script::GetFloat(table, "MoveSpeed", 5.0f);
            d.bobSpeed = script::GetFloat(table, "BobSpeed", 0.0f);
            d.bobAmplitude = script::GetFloat(table, "BobAmplitude", 0.0f);
            d.rotateSpeed = script::GetFloat(table, "RotateSpeed", 360.0f);
            d.idleTime = script::GetFloat(table, "IdleTime", 1.0f);
            d.trailTime = script::GetFloat(table, "TrailTime", 0.0f);
            d.trailDuration = script::GetFloat(table, "TrailDuration", 0.0f);
            d.trailTransparency = script::GetFloat(table, "TrailTransparency", 0.1f);
            d.trailCount = script::GetInt(table, "TrailCount", 0);
            d.objectCount = script::GetInt(table, "ObjectCount", 0);
            d.additive = ReadFlag(table, "IsAdditive", false);
            d.reverseFlip = ReadFlag(table, "ReverseFlip", false);
            d.clickThrough = ReadFlag(table, "ClickThru", false);
            d.canRotate = ReadFlag(table, "CanRotate", false);
            std::string images;
            script::GetString(images, table, "Image", "");
            d.images = SplitAnimImages(images);
            read = true;
        }
    }
    cache.ReleaseState(state);
    if (!read)
        return false;
    if (info.trailCount > kMaxTrailCount)
        LogWarning("Animated sprites " + fileName + ": TrailCount " + std::to_string(info.trailCount) +
                   " is more than " + std::to_string(kMaxTrailCount) + "; at most that many trails are kept");
    if (info.objectCount < 1)
        LogWarning("Animated sprites " + fileName + " make no objects (ObjectCount " +
                   std::to_string(info.objectCount) + ")");
    else if (info.images.empty())
        LogWarning("Animated sprites " + fileName + " name no Image: the objects draw nothing");
    return true;
}

math::Vec2 HOMAnimSpriteItem::PickTarget(const HOMAnimObject& object) const {
    if (!layout)
        return object.position;
    const math::Vec2 size = object.size;
    const math::Vec2 from = object.position;
    // Spots within the shorter side of the object count as too near. For a size of 0.1 by 0.2 the
    // limit is 0.01: a spot 0.05 away fails with 0.0025, one 0.15 away passes with 0.0225.
    const float limit = std::min(size.x * size.x, size.y * size.y);
    if (spots.empty() || size != spotSize) {
        spots.clear();
        for (const auto& waypoint : layout->GetWaypointList())
            spots.push_back(waypoint->GetTopLeft(size));
        spotSize = size;
    }
    auto far = [&](const math::Vec2& spot) {
        const math::Vec2 d = spot - from;
        return d.x * d.x + d.y * d.y > limit;
    };
    // The far spots are counted, then the chosen one sought, rather than gathered into a list.
    const size_t count = size_t(std::count_if(spots.begin(), spots.end(), far));
    if (count == 0)
        return object.position;
    // k counts only far spots, because && skips the decrement for near ones. With k at 1 and the
    // far spots B, D and E, D is returned.
    size_t k = size_t(util::Rand()) % count;
    for (const math::Vec2& spot : spots)
        if (far(spot) && k-- == 0)
            return spot;
    return object.position;
}

} // namespace hom
