/*
 * Draws the page turn of an on-screen book from two snapshots, cut along a moving fold line. Setup
 * borrows both render targets and has to come first; RenderTo then fills one of them from a
 * VFXBookObj. StartTurn loads the counter, Tick runs it down, and during Render, DrawTurn has
 * ComputeFold turn the counter's progress into polygons that DrawFan draws with the snapshots as
 * textures. Positions and sizes stay fractions of the screen until ScreenVertex makes pixels of
 * them. VFXBookUIObj supplies content from a UI panel or one child of it.
 */
#include "scene/vfx_book.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace vfx {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kClearWhite = 0x00FFFFFFu;

float Length(const math::Vec2& v) {
    return v.Length();
}

// Draws a fan around points[0] as a triangle list; uvOf gives each point's texture coordinate.
template <typename UvOf> void DrawFan(ImageCache* target, const std::vector<math::Vec2>& points, UvOf uvOf) {
    Graphics* g = Graphics::Instance();
    if (!g || points.size() < 3)
        return;
    gfx::Vertex* v = gfx::ScratchVertices();
    int n = 0;
    const auto put = [&](size_t i) {
        v[n++] = ScreenVertex(points[i], kWhite, target->MapTexCoord(uvOf(i)));
    };
    // Each step joins points[0] to two neighbours, so five points give three triangles and nine
    // vertices. The points have to run in order round an outline that points[0] can see all of.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        put(0);
        put(i);
        put(i + 1);
    }
    target->Bind(0);
    g->DrawPrimitive(v, uint32_t(n), gfx::kTriangleList);
}

} // namespace

VFXBook::VFXBook() = default;

VFXBook::~VFXBook() {
    ReleaseTarget(frontPage);
    ReleaseTarget(backPage);
}

void VFXBook::Setup(const math::Vec2& pos, const math::Vec2& newSize) {
    ReleaseTarget(frontPage);
    ReleaseTarget(backPage);
    position = pos;
    size = newSize;
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    // Zeroed before the early return, so a failed setup does not keep the share of an earlier
    // page.
    texScale = math::Vec2(0.0f, 0.0f);
    const int tw = NextPowerOfTwo(int(size.x * W));
    const int th = NextPowerOfTwo(int(size.y * H));
    // An empty page, or one too large for any target, gets no targets and so draws nothing.
    if (!(size.x > 0.0f && size.y > 0.0f) || tw <= 0 || th <= 0) {
        ELOG(MSG_WARNING) << "Unable to set up a page turn of size " << FloatText(size.x) << " x "
                          << FloatText(size.y);
        return;
    }
    // The share of the texture that the page covers: 0.6 of a 1024 pixel screen is 614.4 pixels,
    // which takes a 1024 pixel target and gives 0.6.
    texScale = math::Vec2(size.x * W / float(tw), size.y * H / float(th));
    frontPage = Graphics::AcquireRenderTarget(tw, th, 32, "vfx_book", "vfx::VFXBook::Setup", 114);
    backPage = Graphics::AcquireRenderTarget(tw, th, 32, "vfx_book", "vfx::VFXBook::Setup", 115);
    if (frontPage)
        frontPage->Clear(kClearWhite);
    if (backPage)
        backPage->Clear(kClearWhite);
}

void VFXBook::SetupFromObject(VFXBookObj& pageObj) {
    Setup(pageObj.GetPos(), pageObj.GetSize());
}

void VFXBook::RenderTo(ImageCache* target, VFXBookObj& pageObj) {
    // The target passed in is one of the two members, so this test also covers a null target. One
    // missing page stops both snapshots.
    if (!frontPage || !backPage || !target->Begin())
        return;
    target->Clear(kClearWhite);
    // The book's top-left corner lands on the target's origin.
    pageObj.Draw(position);
    target->End();
}

void VFXBook::RenderToFrontPage(VFXBookObj& pageObj) {
    RenderTo(frontPage, pageObj);
}

void VFXBook::RenderToBackPage(VFXBookObj& pageObj) {
    RenderTo(backPage, pageObj);
}

void VFXBook::DrawFrontPage(const std::string& panelName, const std::string& childName) {
    VFXBookUIObj page(panelName, childName);
    RenderToFrontPage(page);
}

void VFXBook::DrawBackPage(const std::string& panelName, const std::string& childName) {
    VFXBookUIObj page(panelName, childName);
    RenderToBackPage(page);
}

// Takes direction 0 or 1, which decides the side of the free edge in ComputeFold. Clearing hurried
// lets Hurry work once in each turn.
void VFXBook::StartTurn(float duration, int newDirection) {
    counter.duration = duration;
    counter.remaining = duration;
    turning = true;
    direction = uint8_t(newDirection);
    hurried = false;
}

void VFXBook::Tick(float dt) {
    if (!turning)
        return;
    counter.Advance(dt);
    // A remaining time of exactly zero still counts as turning.
    if (counter.remaining < 0.0f)
        turning = false;
}

void VFXBook::Hurry() {
    if (hurried)
        return;
    // Shortens the rest of the turn to a fifth without moving the page: at progress 0.25 of 2
    // seconds, the duration becomes 0.4 and the remaining time 0.3, which is still three quarters.
    // A second call would shrink it again, hence the flag.
    const float p = std::clamp(counter.GetProgress(), 0.0f, 1.0f);
    const float old = counter.duration;
    counter.duration = old * 0.2f;
    counter.remaining = old * (1.0f - p) * 0.2f;
    hurried = true;
}

void VFXBook::Stop() {
    // Only the counter is ended here; turning stays set until Tick finds the time below zero.
    counter.remaining = -1.0f;
}

void VFXBook::Render(const math::Vec2& offset, float scale) {
    // A snapshot lost with the device (or never taken) has nothing to show: the owner's page shows
    // until the next snapshots.
    if (!frontPage || !backPage || !frontPage->IsValid() || !backPage->IsValid())
        return;
    // DrawTurn and ComputeFold read the page's place from the members, so the view's offset and
    // scale are put into them for this one draw and taken out again after it.
    const math::Vec2 keptPos = position;
    const math::Vec2 keptSize = size;
    position = (position - offset) * scale;
    size = size * scale;
    DrawTurn(direction);
    position = keptPos;
    size = keptSize;
}

VFXBook::Fold VFXBook::ComputeFold(int dir) const {
    Fold fold;
    const float W = size.x;
    const float H = size.y;
    const float x0 = position.x;
    const float x1 = x0 + W;
    const float y0 = position.y;
    const float y1 = y0 + H;
    const float xs = x0 + W / 2.0f;
    // S0 and S1 are the top and bottom of the spine; O0 and O1 are the corners of the leaf's free
    // edge, at the right for direction 0 and at the left for direction 1.
    const math::Vec2 S0(xs, y0), S1(xs, y1);
    const math::Vec2 O0 = dir == 0 ? math::Vec2(x1, y0) : math::Vec2(x0, y0);
    const math::Vec2 O1 = dir == 0 ? math::Vec2(x1, y1) : math::Vec2(x0, y1);

    float t = std::clamp(counter.GetProgress(), 0.0f, 1.0f);
    if (dir == 1)
        t = 1.0f - t;

    math::Vec2 K;
    K.x = std::clamp(x0 + t * W, x0, x1);
    // The corner dips by up to 0.1 of the screen height in mid-turn but stays at least
    // inverseHeight below the top edge, so the fold line starts inside the page. The max keeps the
    // clamp's bounds in order for a page lower than that.
    const float top = y0 + screen::values.inverseHeight;
    K.y = std::clamp(y0 + 0.1f * std::sin(3.14f * t), top, std::max(y1, top));
    // Paper does not stretch, so the corner may be no farther from the spine's top than the leaf
    // is wide. This acts at both ends of the turn, where the corner is half the page to the side
    // and also slightly down.
    const float fromSpine = Length(K - S0);
    if (fromSpine > W / 2.0f)
        K = S0 + (K - S0) * ((W / 2.0f) / fromSpine);
    fold.corner = K;

    const math::Vec2 E = O0 - K;
    float eLength = Length(E);
    if (eLength == 0.0f)
        eLength = 1.0f;
    // The fold is the perpendicular bisector of the line from the corner's resting place O0 to
    // where it is now, K. N runs along it and is flipped for direction 1, so that it points up the
    // screen in both directions.
    const math::Vec2 M = K + E / 2.0f;
    math::Vec2 N(E.y / eLength, -E.x / eLength);
    if (dir == 1)
        N = -N;
    const float pageW = W == 0.0f ? 1.0f : W;
    const float pageH = H == 0.0f ? 1.0f : H;

    fold.flat.push_back(S0);
    fold.flap.push_back(K);
    fold.flapCoords.push_back({0.0f, 0.0f});
    math::Vec2 X;
    if (math::SegmentIntersection(S0, O0, M, M + N * 2.0f, X)) {
        fold.flat.push_back(X);
        fold.flap.push_back(X);
        // Distance from the free edge as a share of the page: with O0.x 0.7, X.x 0.55 and a width
        // of 0.6 this is 0.25. For direction 1 it is zero or negative, which DrawTurn makes up for
        // by adding U.
        fold.flapCoords.push_back({(O0.x - X.x) / pageW, 0.0f});
    } else {
        fold.flap.push_back(S0);
        fold.flapCoords.push_back({(O0.x - S0.x) / pageW, 0.0f});
    }
    // A fold that leaves through the free edge makes the flap a triangle, and O1 stays on the flat
    // part.
    if (math::SegmentIntersection(O0, O1, M, M - N * 2.0f, X)) {
        fold.flat.push_back(X);
        fold.flat.push_back(O1);
        fold.flap.push_back(X);
        // X lies on the bisector and so is as far from K as from O0, which makes this its depth
        // down the free edge.
        fold.flapCoords.push_back({0.0f, Length(K - X) / pageH});
    }
    // A fold that leaves through the bottom edge lifts O1 too. The flap gets a fourth point, set
    // back from X along the line from O0 to K by the length of edge that was folded over.
    if (math::SegmentIntersection(S1, O1, M, M - N * 2.0f, X)) {
        fold.flat.push_back(X);
        fold.flap.push_back(X);
        fold.flapCoords.push_back({(O0.x - X.x) / pageW, 1.0f});
        fold.flap.push_back(X - (E / eLength) * Length(X - O1));
        fold.flapCoords.push_back({0.0f, 1.0f});
    }
    fold.flat.push_back(S1);
    return fold;
}

void VFXBook::DrawTurn(int dir) {
    Graphics* g = Graphics::Instance();
    if (!g || !frontPage || !backPage)
        return;
    const float W = size.x;
    const float H = size.y;
    const float x0 = position.x;
    const float y0 = position.y;
    const float U = texScale.x;
    const float V = texScale.y;

    // The half of the spread that does not move.
    gfx::Vertex* v = gfx::ScratchVertices();
    // Drawn first, so that the leaf paints over it. U / 2 is the spine in the texture, as U is
    // only the used share of its width.
    if (dir == 0) {
        BuildExactQuad({x0 + W / 2.0f, y0}, {W / 2.0f, H}, backPage->MapTexCoord({U / 2.0f, 0.0f}),
                       backPage->MapTexCoord({U, V}), kWhite, v);
        backPage->Bind(0);
    } else {
        BuildExactQuad({x0, y0}, {W / 2.0f, H}, frontPage->MapTexCoord({0.0f, 0.0f}),
                       frontPage->MapTexCoord({U / 2.0f, V}), kWhite, v);
        frontPage->Bind(0);
    }
    g->DrawPrimitive(v, 6, gfx::kTriangleList);

    const Fold fold = ComputeFold(dir);
    const float pageW = W == 0.0f ? 1.0f : W;
    const float pageH = H == 0.0f ? 1.0f : H;

    // The flat rest of the leaf shows its page in place.
    ImageCache* flatPage = frontPage;
    if (dir == 1) {
        // With the free edge at the left the same point lists run round the other way on screen,
        // so the cull state is changed for both fans and set back at the end.
        g->SetRenderState(gfx::kRsCull, 0);
        flatPage = backPage;
    }
    DrawFan(flatPage, fold.flat, [&](size_t i) {
        const math::Vec2& p = fold.flat[i];
        return math::Vec2((p.x - x0) / pageW * U, (p.y - y0) / pageH * V);
    });

    // The flap shows the other page's half, mirrored about the fold.
    ImageCache* flapPage = dir == 0 ? backPage : frontPage;
    DrawFan(flapPage, fold.flap, [&](size_t i) {
        const math::Vec2& c = fold.flapCoords[i];
        // Direction 0 reads the left half of the back page, from 0 to U / 2; direction 1 reads the
        // right half of the front page, from U / 2 to U.
        return dir == 0 ? math::Vec2(c.x * U, c.y * V) : math::Vec2(c.x * U + U, c.y * V);
    });
    if (dir == 1)
        g->SetRenderState(gfx::kRsCull, 1);
}

} // namespace vfx

VFXBookUIObj::VFXBookUIObj(const std::string& panelName, const std::string& childName) {
    panel = ui::UIManager::Instance().FindPanel(panelName);
    if (panel && !childName.empty())
        child = panel->FindChild(childName);
}

math::Vec2 VFXBookUIObj::GetPos() {
    if (child)
        return child->GetPos();
    if (panel)
        return panel->GetPos();
    return {0.0f, 0.0f};
}

math::Vec2 VFXBookUIObj::GetSize() {
    if (child)
        return child->GetSize();
    if (panel)
        return panel->GetSize();
    return {1.0f, 1.0f};
}

void VFXBookUIObj::Draw(const math::Vec2& offset) {
    if (!panel)
        return;
    // The panel is moved even when only the child is drawn, and is put back at once, so the
    // snapshot leaves the live layout as it was.
    const math::Vec2 kept = panel->GetPos();
    panel->SetScreenPos(kept - offset);
    (child ? child : panel)->Render(true);
    panel->SetScreenPos(kept);
}
