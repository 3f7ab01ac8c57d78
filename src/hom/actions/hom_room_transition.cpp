/*
 * Plays a room change as two linked halves created together, an out-half for the old room and an
 * in-half for the new one. Deleting the out-half is the signal: its destructor calls
 * OnFromCompleted on the in-half, which draws the still loaded old room into a render target. From
 * then on RenderUnderUI shows that picture fading, sliding or being wiped away, timed by the base
 * transition's Progress. The factory picks the kind by the record's CustomTransitionName and sets
 * the links that the signal travels through.
 */
#include "hom/actions/hom_room_transition.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "foundation/screen_values.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_room.h"
#include "scene/vfx_common.h"

namespace hom {

namespace {

// The alpha must already lie between 0 and 255, and its fraction is dropped: 127.5 becomes 127,
// which gives 0x7FFFFFFF.
uint32_t White(float alpha) {
    return uint32_t(alpha) << 24 | 0x00FFFFFFu;
}

// Draws a target as one quad with the texture rectangle (0, 0) to uv.
void DrawTarget(ImageCache* target, const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv,
                uint32_t color) {
    Graphics* g = Graphics::Instance();
    if (!g || !target)
        return;
    vfx::PixelSnapScope snap(false);
    gfx::Vertex v[6];
    gfx::BuildQuad(pos, size, target->MapTexCoord({0.0f, 0.0f}), target->MapTexCoord(uv), color, v);
    target->Bind(0);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    // Unbinds the target, because it may be drawn into again: the pan recaptures newRoom on later
    // ticks.
    g->SetTexture(0, nullptr);
}

// The part of a power-of-two target the screen covers.
math::Vec2 ScreenPart(const ImageCache* target) {
    // Without a usable size the whole texture is taken, which also avoids a division by zero.
    if (!target || target->GetWidth() <= 0 || target->GetHeight() <= 0)
        return {1.0f, 1.0f};
    // An 800 x 600 screen gets a 1024 x 1024 target, so the covered part is 0.78125 by 0.5859375.
    return {screen::values.Width() / float(target->GetWidth()),
            screen::values.Height() / float(target->GetHeight())};
}

ImageCache* AcquireScreenTarget(const char* function, int line) {
    return Graphics::AcquireRenderTarget(RoomTargetSide(screen::values.width),
                                         RoomTargetSide(screen::values.height), 32, "hom_room_transition",
                                         function, line);
}

void PlayAtFullVolume(const TransitionInfo* record) {
    if (record && !record->Sound.empty())
        HOMAudioManager::Instance().PlaySoundAtVolume(record->Sound, 1.0f);
}

// Gives the constructor the signature that Creator asks for, so the factory can hold plain
// function pointers.
template <typename Kind>
GameTransitionRoom* Make(const TransitionInfo* record, const std::string& roomName, HOMGameState* state) {
    return new Kind(record, roomName, state);
}

// The offset is fixed at compile time because a plain function pointer cannot carry it. X and Y
// count whole screens with y growing downward, so <0, -1> moves the old room up by one screen.
template <int X, int Y>
GameTransitionRoom* MakePan(const TransitionInfo* record, const std::string& roomName, HOMGameState* state) {
    return new GameTransitionPan(record, roomName, state, math::Vec2(float(X), float(Y)));
}

template <bool Leftward>
GameTransitionRoom* MakeSweep(const TransitionInfo* record, const std::string& roomName,
                              HOMGameState* state) {
    return new GameTransitionSweep(record, roomName, state, Leftward);
}

} // namespace

// The search starts at 2, so sizes 0 and 1 also give 2; 800 gives 1024, and 1024 stays 1024.
int RoomTargetSide(unsigned size) {
    for (int i = 1; i < 32; ++i)
        if ((1u << i) >= size)
            return int(1u << i);
    return 0;
}

// Without a room the target is left untouched. When Begin fails, the method returns after the
// clear but before the capture flag is set, so the flag is not left on.
void CaptureRoom(HOMGameState* state, ImageCache* target) {
    HOMRoom* room = state ? state->GetRoom() : nullptr;
    if (!room || !target)
        return;
    target->Clear(0xFF000000u);
    if (!target->Begin())
        return;
    room->preserveAlpha = true;
    room->Render(state->GetViewOffset(), state->GetViewScale());
    room->preserveAlpha = false;
    target->End();
}

// ---------------------------------------------------------------------------------------------

GameTransitionRoom::GameTransitionRoom(const TransitionInfo* info, const std::string& room,
                                       HOMGameState* state)
    : GameTransition(info ? info->CustomTransitionName : std::string()), ownerState(state), roomName(room),
      record(info) {
    // Neither half takes clicks at first. Create switches the out-half on and ForgetFromPartner
    // the in-half, both only for a positive SpeedUp.
    input::MouseListener::enabled = false;
    // A missing record or a Duration of 0 or less leaves the counter as the base class set it.
    if (record && record->Duration > 0.0f)
        counter.duration = counter.remaining = record->Duration;
}

// The derived part of this half is already destroyed here, so the partner's OnFromCompleted may
// test fromPartner for null but must not use it as its full kind.
GameTransitionRoom::~GameTransitionRoom() {
    // The in-half must not reach back into a deleted out-half.
    if (fromPartner && fromPartner->toPartner == this)
        fromPartner->toPartner = nullptr;
    if (toPartner) {
        // The link is cleared before the call, so nothing the call reaches can signal the partner
        // a second time through this half.
        GameTransitionRoom* partner = toPartner;
        toPartner = nullptr;
        partner->OnFromCompleted();
    }
}

// Without a record the result is -1, which fails both the test above 0 for taking clicks and the
// test above 1 for speeding up.
float GameTransitionRoom::GetSpeedUp() const {
    return record ? record->SpeedUp : -1.0f;
}

// The OnFromCompleted versions here all end with this call. It drops the pointer to the half being
// deleted, which would otherwise dangle, and lets the in-half take its own click.
void GameTransitionRoom::ForgetFromPartner() {
    fromPartner = nullptr;
    if (GetSpeedUp() > 0.0f)
        input::MouseListener::enabled = true;
}

void GameTransitionRoom::OnFromCompleted() {
    ForgetFromPartner();
}

// A SpeedUp above 0 but no higher than 1 still uses up the click and leaves the speed alone, while
// 3 sets the speed to 3.
void GameTransitionRoom::OnRelease(const input::MouseButton&, const math::Vec2&) {
    if (GetSpeedUp() > 1.0f)
        speed = GetSpeedUp();
    input::MouseListener::enabled = false;
}

// ---------------------------------------------------------------------------------------------

GameTransitionCrossfade::GameTransitionCrossfade(const TransitionInfo* info, const std::string& room,
                                                 HOMGameState* state)
    : GameTransitionRoom(info, room, state) {
    // Replaces the duration the base constructor took from the record, in both halves; the in-half
    // moves on to kInTime when it captures.
    counter.duration = counter.remaining = kOutTime;
}

GameTransitionCrossfade::~GameTransitionCrossfade() {
    if (target)
        Graphics::ReleaseRenderTarget(target);
}

// Only an in-half passes the test, having a fromPartner and no toPartner. The captured flag keeps
// a second call from acquiring another target over the first.
void GameTransitionCrossfade::OnFromCompleted() {
    if (fromPartner && !toPartner && !captured) {
        target = Graphics::AcquireRenderTarget(kTargetSize, kTargetSize, 32, "hom_room_transition",
                                               "GameTransitionCrossfade::OnFromCompleted", __LINE__);
        if (target) {
            target->Clear(0xFF000000u);
            if (ownerState && target->Begin()) {
                ownerState->RenderSceneForTransition();
                target->End();
            }
        }
        if (record && !record->IntermediateSprite.empty()) {
            picture = std::make_unique<ui::UISprite>();
            picture->Setup(record->IntermediateSprite, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
            picture->size = math::Vec2(1.0f, 1.0f);
            if (!picture->HasImage())
                picture.reset();
        }
        if (record && !record->Sound.empty())
            audio::AudioManager::Instance().PlaySound(record->Sound, false);
        // The clock starts afresh here, so time spent waiting for the out-half does not shorten
        // the fade.
        counter.duration = counter.remaining = kInTime;
        captured = true;
    }
    ForgetFromPartner();
}

void GameTransitionCrossfade::RenderUnderUI() {
    if (!reversed || !captured || !target)
        return;
    const float p = Progress();
    // The size is in screen fractions, so the target's pixels are drawn one to one: on a screen
    // 800 wide, 1024 pixels span 1.28 and run past the right edge.
    DrawTarget(target, {0.0f, 0.0f},
               {float(kTargetSize) / screen::values.Width(), float(kTargetSize) / screen::values.Height()},
               {1.0f, 1.0f}, White(p * 255.0f));
    if (picture) {
        picture->pos = math::Vec2(0.0f, 0.0f);
        // The picture's alpha rises and falls like a tent: 0 at p = 0, 63 at 0.25, its peak of 127
        // at 0.5, and 0 again at 1.
        picture->color = White((0.5f - std::fabs(p - 0.5f)) * 255.0f);
        picture->Render();
    }
}

// ---------------------------------------------------------------------------------------------

GameTransitionPan::GameTransitionPan(const TransitionInfo* info, const std::string& room, HOMGameState* state,
                                     const math::Vec2& to)
    : GameTransitionRoom(info, room, state), toOffset(to) {}

GameTransitionPan::~GameTransitionPan() {
    if (oldRoom)
        Graphics::ReleaseRenderTarget(oldRoom);
    if (newRoom)
        Graphics::ReleaseRenderTarget(newRoom);
}

void GameTransitionPan::OnFromCompleted() {
    if (ownerState && ownerState->GetRoom()) {
        // CaptureRoom accepts a null target, so a failed acquire is harmless here; RenderUnderUI
        // then draws nothing.
        if (!oldRoom)
            oldRoom = AcquireScreenTarget("GameTransitionPan::OnFromCompleted", __LINE__);
        CaptureRoom(ownerState, oldRoom);
        PlayAtFullVolume(record);
    }
    if (record && !record->IntermediateSprite.empty()) {
        picture.Setup(record->IntermediateSprite, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
        if (picture.HasImage()) {
            if (toOffset.x != 0.0f) {
                // Enlarges the picture until it fills the screen across the direction of travel.
                // In a sideways pan 0.25 x 0.5 is doubled to 0.5 x 1, and the new width of 0.5
                // becomes the gap.
                if (picture.size.y > 0.0f && picture.size.y < 1.0f)
                    picture.size = picture.size * (1.0f / picture.size.y);
                gap = math::Vec2(picture.size.x, 0.0f);
            } else {
                if (picture.size.x > 0.0f && picture.size.x < 1.0f)
                    picture.size = picture.size * (1.0f / picture.size.x);
                gap = math::Vec2(0.0f, picture.size.y);
            }
        } else {
            gap = math::Vec2(0.0f, 0.0f);
        }
    }
    ForgetFromPartner();
}

// The in-half captures the room again on its ticks until the clock runs out, so the sliding
// picture follows the live room.
bool GameTransitionPan::Update(float dt) {
    GameTransition::Update(dt);
    if (counter.IsDone() && hold.IsDone())
        return true;
    if (!reversed) {
        // Negative remaining times end the out-half on its first tick, so that its deletion can
        // start the in-half's capture.
        counter.remaining = hold.remaining = -1.0f;
        return true;
    }
    if (!ownerState || !ownerState->GetRoom())
        return true;
    // The first tick with a room only acquires the target, and drawing into it begins on the next.
    // A failed acquire is tried again.
    if (!newRoom)
        newRoom = AcquireScreenTarget("GameTransitionPan::Tick", __LINE__);
    else
        CaptureRoom(ownerState, newRoom);
    return true;
}

// As Progress falls from 1 to 0, s rises from 0 to 1. With toOffset (1, 0) and a gap of 0.5, the x
// of old room, picture and new room goes from 0, -0.5, -1.5 to 1.5, 1, 0.
GameTransitionPan::Places GameTransitionPan::GetPlaces() const {
    const float s = 1.0f - Progress();
    const math::Vec2 d = toOffset - fromOffset;
    const bool forward = d.x > 0.0f || d.y > 0.0f;
    // The gap is stored as a positive size, so it is turned round for a move to the left or up:
    // toOffset -1 with a gap of 0.5 carries the old room to -1.5.
    const math::Vec2 g = forward ? gap : gap * -1.0f;
    const math::Vec2 p = fromOffset + (toOffset + g - fromOffset) * s;
    // The picture fills the gap between the rooms: before the old room's near edge when the rooms move
    // toward the right or down, past its far edge when they move the other way.
    return {p, forward ? p - g : p - d, p - d - g};
}

void GameTransitionPan::RenderUnderUI() {
    if (!oldRoom)
        return;
    const Places places = GetPlaces();
    DrawTarget(oldRoom, places.oldRoom, {1.0f, 1.0f}, ScreenPart(oldRoom), 0xFFFFFFFFu);
    if (picture.HasImage()) {
        picture.pos = places.picture;
        picture.Render();
    }
    if (newRoom)
        DrawTarget(newRoom, places.newRoom, {1.0f, 1.0f}, ScreenPart(newRoom), 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------------------------

GameTransitionSweep::GameTransitionSweep(const TransitionInfo* info, const std::string& room,
                                         HOMGameState* state, bool towardLeft)
    : GameTransitionRoom(info, room, state), leftward(towardLeft) {}

GameTransitionSweep::~GameTransitionSweep() {
    if (target)
        Graphics::ReleaseRenderTarget(target);
}

// The out-half is ended at once. The in-half needs only the base clock, since the new room shows
// through as the ordinary scene and is not captured.
bool GameTransitionSweep::Update(float dt) {
    GameTransition::Update(dt);
    if (!(counter.IsDone() && hold.IsDone()) && !reversed)
        counter.remaining = hold.remaining = -1.0f;
    return true;
}

void GameTransitionSweep::OnFromCompleted() {
    if (ownerState && ownerState->GetRoom()) {
        if (!target)
            target = AcquireScreenTarget("GameTransitionSweep::OnFromCompleted", __LINE__);
        CaptureRoom(ownerState, target);
        PlayAtFullVolume(record);
    }
    ForgetFromPartner();
}

// Lays the old room over the scene as two quads that share a middle column at k. Alpha is
// interpolated between the columns, which makes the edge soft.
void GameTransitionSweep::RenderUnderUI() {
    Graphics* g = Graphics::Instance();
    if (!target || !g)
        return;
    const float p = 1.0f - Progress();
    // The column travels from right to left for a leftward sweep and from left to right otherwise.
    // At p = 0.25 on a screen 1024 wide it stands at 768 or 256.
    const float k = leftward ? 1.0f - p : p;
    const float w = screen::values.Width();
    const float h = screen::values.Height();
    const math::Vec2 part = ScreenPart(target);
    const int xs[3] = {0, int(w * k), int(w)};
    const float cs[3] = {0.0f, k, 1.0f};
    // The side already wiped is clear and the side still to go is opaque, while the middle column
    // fades with time, 191 at p = 0.25. At p = 1 the opaque side has no width left, so the old
    // room is gone.
    const uint32_t alphas[3] = {leftward ? 255u : 0u, uint32_t((1.0f - p) * 255.0f), leftward ? 0u : 255u};
    gfx::Vertex v[6];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            const math::Vec2 uv = target->MapTexCoord({cs[c] * part.x, float(r) * part.y});
            gfx::SetScreenVertex(v[r * 3 + c], alphas[c] << 24 | 0x00FFFFFFu, xs[c], r == 0 ? 0 : int(h),
                                 uv.x, uv.y);
        }
    // Vertices 0 to 2 are the top row and 3 to 5 the bottom row; the first two triangles form the
    // left quad, the last two the right one.
    static const uint16_t kIndices[12] = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
    target->Bind(0);
    g->DrawIndexedPrimitive(v, 6, kIndices, 12, gfx::kTriangleList);
    g->SetTexture(0, nullptr);
}

// ---------------------------------------------------------------------------------------------

HOMRoomTransitionFactory& HOMRoomTransitionFactory::Instance() {
    static HOMRoomTransitionFactory factory;
    return factory;
}

// These names are matched against the record's CustomTransitionName, so a new kind needs a row
// here and a function that fits Creator.
HOMRoomTransitionFactory::HOMRoomTransitionFactory() {
    const Kind made[] = {
        {"crossfade", &Make<GameTransitionCrossfade>},
        {"pan_left", &MakePan<-1, 0>},
        {"pan_right", &MakePan<1, 0>},
        {"pan_up", &MakePan<0, -1>},
        {"pan_down", &MakePan<0, 1>},
        {"sweep_left", &MakeSweep<true>},
        {"sweep_right", &MakeSweep<false>},
    };
    for (const Kind& kind : made)
        kinds.Add(kind.name, new Kind(kind));
}

// On false nothing has been created and neither output is written. On true the caller receives two
// bare pointers, which the factory itself does not keep.
bool HOMRoomTransitionFactory::Create(const TransitionInfo* record, const std::string& fromRoom,
                                      const std::string& toRoom, HOMGameState* ownerState,
                                      gameflow::GameTransition*& outTransition,
                                      gameflow::GameTransition*& inTransition) {
    if (!record)
        return false;
    const Kind* kind = kinds.Find(record->CustomTransitionName);
    if (!kind || !kind->create)
        return false;
    GameTransitionRoom* out = kind->create(record, fromRoom, ownerState);
    GameTransitionRoom* in = kind->create(record, toRoom, ownerState);
    for (GameTransitionRoom* half : {out, in}) {
        half->owner = &gameflow::GameFlowManager::Instance().transitions;
        half->red = half->green = half->blue = 0;
    }
    out->reversed = false;
    // Only the out-half listens at this point, so a click during it does not speed up the in-half
    // as well.
    if (out->GetSpeedUp() > 0.0f)
        out->input::MouseListener::enabled = true;
    in->reversed = true;
    // Both links are needed: toPartner lets the out-half's destructor give the signal, and
    // fromPartner tells a crossfade that it is the in-half.
    in->fromPartner = out;
    out->toPartner = in;
    outTransition = out;
    inTransition = in;
    return true;
}

} // namespace hom
