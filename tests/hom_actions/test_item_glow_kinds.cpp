// The glow kinds: made by key with their arguments, their front-pass tint, and what they draw of the item.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "foundation/screen_values.h"
#include "glow_test_support.h"
#include "scene/part2d_cache.h"

namespace glow_test {
namespace {

// Glow objects are built here from text specs through the factory, put into a chosen state, and
// judged by their fields, their colour or the draws a DrawProbe item records. A level or phase is
// mostly written straight into the glow, so a drawing can be checked at an exact moment; where
// timing matters, Start, Tick and Stop drive it instead. A new glow is off until Start. Drawing
// also goes through shared state, namely the frame timer, the screen values and the particle
// cache, so tests that touch these must set, compare or reset them.
class GlowKindsTest : public GlowFixture {
protected:
    // The raw pointer goes into the room's item list and is never deleted by a test. A glow keeps
    // this pointer in its item field, so the item has to outlive the glows made for it.
    DrawProbe* Probe() {
        auto* item = new DrawProbe(room.get());
        item->Init("probe", "", 100, 100, 100, 100, 0, "");
        room->items.Add(item);
        return item;
    }
};

// A dynamic_cast also accepts subclasses, so this tells that a glow is at least a T, not that it
// is exactly a T.
template <typename T> bool Is(const hom::HOMItemGlow* glow) {
    return dynamic_cast<const T*>(glow) != nullptr;
}

struct KindCase {
    const char* spec;
    std::function<bool(const hom::HOMItemGlow*)> isKind;
    int code; // colour code of the cycle, colorize and spectral kinds, else -1
};

// Besides the class, the loop checks that the key is kept as kindName, that the item is linked and
// that the glow starts off.
TEST_F(GlowKindsTest, EveryKeyMakesItsKindAndUnknownKeysTheDefaultUnlogged) {
    using namespace hom;
    const KindCase cases[] = {
        {"default", Is<HOMItemGlowPulse>, -1},       {"glow", Is<HOMItemGlowPulse>, -1},
        {"spec_glow", Is<HOMItemGlowCycle>, 0},      {"spec_glow_r", Is<HOMItemGlowCycle>, 1},
        {"spec_glow_g", Is<HOMItemGlowCycle>, 2},    {"spec_glow_b", Is<HOMItemGlowCycle>, 3},
        {"spec_glow_c", Is<HOMItemGlowCycle>, 4},    {"spec_glow_m", Is<HOMItemGlowCycle>, 5},
        {"spec_glow_y", Is<HOMItemGlowCycle>, 6},    {"highlight_s", Is<HOMItemGlowHighlight>, -1},
        {"highlight", Is<HOMItemGlowHighlight>, -1}, {"highlight_f", Is<HOMItemGlowHighlight>, -1},
        {"colorize_r", Is<HOMItemGlowColorize>, 1},  {"colorize_g", Is<HOMItemGlowColorize>, 2},
        {"colorize_b", Is<HOMItemGlowColorize>, 3},  {"colorize_r2", Is<HOMItemGlowColorize>, 4},
        {"colorize_g2", Is<HOMItemGlowColorize>, 5}, {"spectral", Is<HOMItemGlowSpectral>, 0},
        {"spectral_r", Is<HOMItemGlowSpectral>, 1},  {"spectral_g", Is<HOMItemGlowSpectral>, 2},
        {"spectral_b", Is<HOMItemGlowSpectral>, 3},  {"float", Is<HOMItemGlowFloat>, -1},
        {"sprite", Is<HOMItemGlowSprite>, -1},       {"animate", Is<HOMItemGlowAnimate>, -1},
        {"throb", Is<HOMItemGlowThrob>, -1},         {"partfx", Is<HOMItemGlowParticles>, -1},
        {"partfx_in", Is<HOMItemGlowParticles>, -1}, {"outline", Is<HOMItemGlowOutline>, -1},
        {"button", Is<HOMItemGlowButton>, -1},       {"bobbing", Is<HOMItemGlowBobbing>, -1},
        {"video", Is<HOMItemGlowVideo>, -1},
    };
    // Must exist before the first Create, or a complaint about a key would go unheard. The count
    // of 0 further down covers the known keys as well as the unknown one.
    rooms_test::LogCapture log;
    DrawProbe* item = Probe();
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.spec);
        const std::unique_ptr<HOMItemGlow> glow = HOMItemGlowFactory::Create(c.spec, item);
        ASSERT_NE(glow, nullptr);
        EXPECT_TRUE(c.isKind(glow.get()));
        EXPECT_EQ(glow->kindName, c.spec);
        EXPECT_EQ(glow->item, item);
        EXPECT_FALSE(glow->IsOn());
        // The cast picks out the glows that carry a colour code. For a glow that is neither a
        // cycle nor a colorize the code column is not compared.
        if (const auto* cycle = dynamic_cast<const HOMItemGlowCycle*>(glow.get())) {
            EXPECT_EQ(cycle->code, c.code);
        }
        if (const auto* tint = dynamic_cast<const HOMItemGlowColorize*>(glow.get())) {
            EXPECT_EQ(tint->code, c.code);
        }
    }
    // The highlight keys share one class, so the speed is what tells them apart: 2 for the slow
    // key, 20 for the fast one. The upper-case spec shows that the key is matched without regard
    // to case.
    const auto highlightS = HOMItemGlowFactory::Create("highlight_s", item);
    const auto highlightF = HOMItemGlowFactory::Create("HIGHLIGHT_F", item);
    EXPECT_FLOAT_EQ(static_cast<HOMItemGlowHighlight*>(highlightS.get())->speed, 2.0f);
    EXPECT_FLOAT_EQ(static_cast<HOMItemGlowHighlight*>(highlightF.get())->speed, 20.0f);

    // An unknown key loses its arguments too. The 0.3 does not become the maximum alpha, which
    // stays at 1, and args ends up empty.
    const auto unknown = HOMItemGlowFactory::Create("shimmer[0.3]", item);
    EXPECT_TRUE(Is<HOMItemGlowPulse>(unknown.get()));
    EXPECT_EQ(unknown->kindName, "default");
    EXPECT_EQ(unknown->args, "");
    EXPECT_FLOAT_EQ(static_cast<HOMItemGlowPulse*>(unknown.get())->maxAlpha, 1.0f);
    EXPECT_EQ(actions_test::Complaints(log), 0);

    // The text between the brackets is kept in args and already parsed by Create: the maximum
    // alpha is 0.5 although Start was never called.
    const auto half = HOMItemGlowFactory::Create("glow[0.5]", item);
    EXPECT_EQ(half->args, "0.5");
    EXPECT_FLOAT_EQ(static_cast<HOMItemGlowPulse*>(half.get())->maxAlpha, 0.5f);
}

// The level reaches highlight and cycle glows, subclasses included. For other kinds it is not
// applied, so their expected colour must not depend on it.
struct TintCase {
    const char* spec;
    float level;
    math::Color itemColor;
    math::Color expected;
};

TEST_F(GlowKindsTest, TheFrontPassTintIsTheGlowsColourTimesTheItems) {
    const math::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const math::Color dim{0.5f, 1.0f, 0.8f, 0.6f};
    // In the colorize_g2 row the glow's colour is (0.4, 0.9, 0.07, 0.7). Times dim that gives 0.2,
    // 0.9, 0.056 and alpha 0.42, and the level of 0.5 halves the alpha to 0.21. The level thus
    // scales alpha and leaves red, green and blue alone. The throb row is dim times dim, for
    // example 0.6 * 0.6 = 0.36 for alpha.
    const TintCase cases[] = {
        {"highlight", 0.5f, dim, {0.5f, 1.0f, 0.8f, 0.3f}},
        {"colorize_r", 1.0f, dim, {0.5f, 0.0f, 0.0f, 0.6f}},
        {"colorize_r2", 1.0f, white, {0.98f, 0.22f, 0.35f, 0.4f}},
        {"colorize_g2", 0.5f, dim, {0.2f, 0.9f, 0.056f, 0.21f}},
        {"spectral_b", 0.25f, white, {0.0f, 0.0f, 1.0f, 0.25f}},
        {"spec_glow_m", 0.4f, dim, {0.5f, 0.0f, 0.8f, 0.24f}},
        {"spec_glow_c", 0.9f, white, {0.0f, 1.0f, 1.0f, 0.9f}},
        {"float", 1.0f, dim, dim},
        {"outline", 0.0f, dim, dim},
        {"throb", 0.5f, dim, {0.25f, 1.0f, 0.64f, 0.36f}},
    };
    DrawProbe* item = Probe();
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.spec);
        // The item gets the colour as well as GlowTint, because the throb row expects the item's
        // colour to count twice.
        item->color = c.itemColor;
        const auto glow = hom::HOMItemGlowFactory::Create(c.spec, item);
        if (auto* h = dynamic_cast<hom::HOMItemGlowHighlight*>(glow.get()))
            h->level = c.level;
        if (auto* cycle = dynamic_cast<hom::HOMItemGlowCycle*>(glow.get()))
            cycle->level = c.level;
        const math::Color tint = hom::GlowTint(glow.get(), c.itemColor);
        // One step of an 8-bit channel. An alpha of 0.3 falls between 76 and 77 out of 255, so an
        // exact comparison would fail on rounding alone.
        const float step = 1.0f / 255.0f;
        EXPECT_NEAR(tint.r, c.expected.r, step);
        EXPECT_NEAR(tint.g, c.expected.g, step);
        EXPECT_NEAR(tint.b, c.expected.b, step);
        EXPECT_NEAR(tint.a, c.expected.a, step);
    }
    // Without a glow the item's own colour comes through, here checked by its alpha of 0.6.
    const math::Color none = hom::GlowTint(nullptr, dim);
    EXPECT_FLOAT_EQ(none.a, dim.a);
}

// The alpha is the maximum times 1 + sin(3t) / 4, with that factor held to at most 1. At t = pi/2
// the sine is -1, so the factor is 0.75 and the alpha 0.5 * 0.75 = 0.375. At pi/6 the factor would
// be 1.25 and is cut to 1.
TEST_F(GlowKindsTest, ThePulseBreathesByAQuarterUpToItsMaximumAlpha) {
    DrawProbe* item = Probe();
    const auto glow = hom::HOMItemGlowFactory::Create("glow[0.5]", item);
    auto* pulse = static_cast<hom::HOMItemGlowPulse*>(glow.get());
    pulse->level = 1.0f;
    const float pi = 3.14159265f;
    // time -> alpha: sin(3t) at 0, +1 (clamped to 1) and -1.
    const std::pair<float, float> cases[] = {{0.0f, 0.5f}, {pi / 6.0f, 0.5f}, {pi / 2.0f, 0.375f}};
    for (const auto& [time, alpha] : cases) {
        // The pulse takes its phase from the shared frame timer, not from Tick, so writing the
        // total time is enough to choose a point of the breath.
        util::FrameTimer::Instance().totalTime = time;
        // Alpha sits in the top byte of the packed colour. The lower 24 bits stay full, so the
        // pulse is white and varies in alpha alone.
        const uint32_t packed = uint32_t(pulse->GetColor());
        EXPECT_NEAR(float(packed >> 24) / 255.0f, alpha, 1.0f / 255.0f) << time;
        EXPECT_EQ(packed & 0xFFFFFFu, 0xFFFFFFu);
    }
    // Taken as it is, a level of 3 would give 3 * 0.375 = 1.125 here; capped at 1 it gives 0.375
    // as before.
    pulse->level = 3.0f;
    util::FrameTimer::Instance().totalTime = pi / 2.0f;
    EXPECT_NEAR(float(uint32_t(pulse->GetColor()) >> 24) / 255.0f, 0.375f, 1.0f / 255.0f)
        << "the level counts at most 1";
}

TEST_F(GlowKindsTest, TheCycleSwingsBetweenATenthAndNineTenths) {
    DrawProbe* item = Probe();
    const auto glow = hom::HOMItemGlowFactory::Create("spec_glow_r", item);
    auto* cycle = static_cast<hom::HOMItemGlowCycle*>(glow.get());
    // The starting values lie outside the swing at the opposite ends, so the first level seen
    // replaces both.
    float low = 1.0f;
    float high = 0.0f;
    // Ten seconds in steps of 0.05 are enough to reach both turning points. The limits are then
    // met exactly, so a step that would overshoot is held at the limit. Start is not called: the
    // level moves on Tick alone.
    for (int i = 0; i < 200; ++i) {
        cycle->Tick(0.05f);
        low = std::min(low, cycle->level);
        high = std::max(high, cycle->level);
    }
    EXPECT_FLOAT_EQ(low, 0.1f);
    EXPECT_FLOAT_EQ(high, 0.9f);
}

// An empty expected list means that the glow handles the pass but draws nothing.
struct DrawCase {
    const char* spec;
    float level;
    bool itemPass; // RenderItem (else RenderFront)
    std::vector<Draw> expected;
};

TEST_F(GlowKindsTest, TheDrawingKindsDrawTheItemWithTheirOwnLook) {
    // Positions and sizes are fractions of the screen, so px and py turn a distance in pixels into
    // those units.
    const float px = screen::values.inverseWidth;
    const float py = screen::values.inverseHeight;
    const math::Vec2 at(0.3f, 0.4f);
    const math::Color own{0.5f, 0.5f, 1.0f, 1.0f};
    const math::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    DrawProbe* item = Probe();
    // The outline is the item enlarged by 8 pixels per axis, using the larger of the two ratios so
    // that the scale stays uniform. An item of 100 by 50 pixels gives 1.08 and 1.16, hence 1.16.
    const float outlineScale =
        std::max((8.0f * px + item->size.x) / item->size.x, (8.0f * py + item->size.y) / item->size.y);
    // The float's shadow follows the level: at 0.5 its alpha is 0.75 * 0.5 = 0.375 and its scale 1
    // + 0.05 * 0.5 = 1.025. The cycle kinds draw the item at 1 - level, so 0.3 leaves 0.7 and a
    // spectral at 1 leaves nothing to draw. The bobbing row uses the level column as its phase: a
    // quarter cycle is the full 4 pixels.
    const DrawCase cases[] = {
        {"float", 1.0f, true, {{"image", at, black, 0.75f, 1.05f}}},
        {"float", 0.5f, true, {{"image", at, black, 0.375f, 1.025f}}},
        {"float", 1.0f, false, {{"front", at + math::Vec2(-5.0f * px, -5.0f * py), own, 1.0f, 1.05f}}},
        {"spec_glow", 0.3f, true, {{"image", at, own, 0.7f, 1.0f}}},
        {"spectral", 0.4f, true, {{"image", at, own, 0.6f, 1.0f}}},
        {"spectral", 1.0f, true, {}},
        {"throb", 0.5f, true, {{"image", at, own, 1.0f, 1.05f}}},
        {"outline", 0.0f, true, {{"image", at, black, 1.0f, outlineScale}}},
        {"outline", 0.0f, false, {{"image", at, own, 1.0f, 1.0f}}},
        {"bobbing[4]", 0.25f, true, {{"image", at + math::Vec2(0.0f, 4.0f * py), own, 1.0f, 1.0f}}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " level " + std::to_string(c.level));
        item->color = own;
        auto glow = hom::HOMItemGlowFactory::Create(c.spec, item);
        // Start comes before the level is written, because a throb's Start puts its level back to
        // 0 and would wipe out the value from the row.
        glow->Start();
        if (auto* f = dynamic_cast<hom::HOMItemGlowFloat*>(glow.get()))
            f->level = c.level;
        if (auto* cycle = dynamic_cast<hom::HOMItemGlowCycle*>(glow.get()))
            cycle->level = c.level;
        if (auto* h = dynamic_cast<hom::HOMItemGlowHighlight*>(glow.get()))
            h->level = c.level;
        if (auto* t = dynamic_cast<hom::HOMItemGlowThrob*>(glow.get()))
            t->level = c.level;
        if (auto* b = dynamic_cast<hom::HOMItemGlowBobbing*>(glow.get()))
            b->phase = c.level;
        // The probe is shared by the rows, so draws from the row before would be counted again
        // without this.
        item->draws.clear();
        const bool drew =
            c.itemPass ? glow->RenderItem(at, math::Vec2(), 1.0f) : glow->RenderFront(at, math::Vec2(), 1.0f);
        // True even for the spectral row that draws nothing: the answer says that the glow took
        // care of the pass, not that something was drawn.
        EXPECT_TRUE(drew);
        // An ASSERT, since the loop below indexes both lists by the expected size.
        ASSERT_EQ(item->draws.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const Draw& got = item->draws[i];
            const Draw& want = c.expected[i];
            EXPECT_EQ(got.pass, want.pass);
            EXPECT_NEAR(got.position.x, want.position.x, 1e-6f);
            EXPECT_NEAR(got.position.y, want.position.y, 1e-6f);
            EXPECT_FLOAT_EQ(got.color.r, want.color.r);
            EXPECT_FLOAT_EQ(got.color.b, want.color.b);
            EXPECT_NEAR(got.alpha, want.alpha, 1e-5f);
            EXPECT_NEAR(got.scale, want.scale, 1e-5f);
        }
        // A glow changes the item's scale, alpha and colour while drawing. If they were left
        // changed, the next row would start from a wrong look, such as a scale of 1.05.
        EXPECT_FLOAT_EQ(item->scale, 1.0f) << "the item's look is put back";
        EXPECT_FLOAT_EQ(item->alpha, 1.0f);
        EXPECT_FLOAT_EQ(item->color.r, own.r);
    }
}

TEST_F(GlowKindsTest, TheThrobSnapsToPixelsOnlyAtRest) {
    DrawProbe* item = Probe();
    auto glow = hom::HOMItemGlowFactory::Create("throb", item);
    auto* throb = static_cast<hom::HOMItemGlowThrob*>(glow.get());
    // The snap flag is global, so a throb that left it changed would affect whatever is drawn
    // next.
    const bool before = screen::values.pixelSnap;
    for (const bool atRest : {true, false}) {
        throb->level = atRest ? 0.0f : 0.5f;
        item->draws.clear();
        glow->RenderItem(math::Vec2(), math::Vec2(), 1.0f);
        ASSERT_EQ(item->draws.size(), 1u);
        // The probe notes the flag as it stands during the draw: on at level 0, off at 0.5.
        EXPECT_EQ(item->draws[0].pixelSnap, atRest);
        EXPECT_EQ(screen::values.pixelSnap, before) << "put back";
    }
    // It swells to its maximum and back, reversing at each end.
    throb->Start();
    // Start has put the level back to 0. At 3 per second, 0.25 s gives 0.75, the next 0.25 s would
    // give 1.5 and is held at 1, and 0.1 s on the way back takes off 0.3.
    glow->Tick(0.25f);
    EXPECT_FLOAT_EQ(throb->level, 0.75f);
    glow->Tick(0.25f);
    EXPECT_FLOAT_EQ(throb->level, 1.0f);
    glow->Tick(0.1f);
    EXPECT_NEAR(throb->level, 0.7f, 1e-5f);
}

TEST_F(GlowKindsTest, TheFloatDrawsWhiteWhenSelectedAndReportsItsOffsetOnlyWhileOn) {
    DrawProbe* item = Probe();
    auto glow = hom::HOMItemGlowFactory::Create("float", item);
    auto* lift = static_cast<hom::HOMItemGlowFloat*>(glow.get());
    math::Vec2 offset;
    EXPECT_FALSE(glow->GetOffset(offset));
    glow->Start();
    // The float rises at 4 per second, so 0.125 s brings it to 0.5. Its full offset is 5 pixels up
    // and to the left, of which half is 2.5.
    glow->Tick(0.125f);
    EXPECT_FLOAT_EQ(lift->level, 0.5f);
    ASSERT_TRUE(glow->GetOffset(offset));
    EXPECT_FLOAT_EQ(offset.x, -2.5f * screen::values.inverseWidth);
    EXPECT_FLOAT_EQ(offset.y, -2.5f * screen::values.inverseHeight);
    // A dark item colour, so that the white of a selected float cannot be mistaken for the item's
    // own.
    item->color = math::Color{0.2f, 0.2f, 0.2f, 1.0f};
    item->SetRegistrySelected(true);
    glow->RenderFront(math::Vec2(), math::Vec2(), 1.0f);
    ASSERT_EQ(item->draws.size(), 1u);
    EXPECT_FLOAT_EQ(item->draws[0].color.r, 1.0f);
    // Sinking is twice as fast as rising; it stays on until it has sunk.
    glow->Stop();
    // At 8 per second, 0.05 s takes 0.4 off the level and leaves 0.1. The second step would pass
    // 0, and with that the glow goes off.
    glow->Tick(0.05f);
    EXPECT_TRUE(glow->IsOn());
    EXPECT_FLOAT_EQ(lift->level, 0.1f);
    glow->Tick(0.05f);
    EXPECT_FALSE(glow->IsOn());
}

// The glow that keeps its sparks inside the item hands its system back to the cache; the next user of the
// same effect used to call the glow's callback after the glow was gone.
TEST_F(GlowKindsTest, AParticleGlowGivesItsSystemBackWithoutItsCallback) {
    // The cache is shared by the whole process. It is emptied first so that the copy acquired
    // below can only be the one this glow gave back, and again at the end so that nothing stays
    // for later tests.
    part2d::Part2DCache::ResetForTests();
    std::filesystem::create_directories("effects");
    Write("effects/sparks.p2d", "Part2D = { { Image = 'dot', MaxC = 20 } }");
    DrawProbe* item = Probe();
    // Declared outside the block because it is compared after the glow's destructor has returned
    // the system to the cache.
    part2d::ParticleSystem* held = nullptr;
    {
        auto glow = hom::HOMItemGlowFactory::Create("partfx_in[sparks]", item);
        ASSERT_NE(glow, nullptr);
        glow->Start();
        glow->Tick(0.1f);
        held = static_cast<hom::HOMItemGlowParticles*>(glow.get())->system;
        ASSERT_NE(held, nullptr);
        // Shows that the callback was really set; without this the null checks below would prove
        // nothing.
        ASSERT_NE(held->GetGroup(0)->spawnCallback, nullptr);
    }
    part2d::ParticleSystem* next = part2d::Part2DCache::Instance().Acquire("effects/sparks.p2d", 0);
    // A fresh copy would have no callback anyway, so the checks that follow count only if this is
    // the same system.
    ASSERT_EQ(next, held) << "the same copy comes back";
    EXPECT_EQ(next->GetGroup(0)->spawnCallback, nullptr);
    EXPECT_EQ(next->GetGroup(0)->spawnUser, nullptr);
    // A spawn far outside the old item lives: nothing of the glow runs any more.
    ASSERT_NE(next->GetGroup(0)->Spawn(math::Vec2(5.0f, 5.0f)), nullptr);
    next->Update(0.01f);
    // Exactly one also shows that the system came back without particles left over from the glow.
    EXPECT_EQ(next->GetLiveCount(), 1);
    part2d::Part2DCache::Instance().Release(next);
    part2d::Part2DCache::ResetForTests();
}

TEST_F(GlowKindsTest, KindsWithoutTheirPictureClipOrSystemDrawNothingOfTheirOwn) {
    rooms_test::LogCapture log;
    DrawProbe* item = Probe();
    // Gives the item a known picture, so that a glow that swapped it would be noticed.
    item->image = "still";
    const char* specs[] = {"sprite[no_such.png]", "button[none.png, none_down.png]",
                           "partfx[no_such]",     "partfx_in",
                           "animate[walk]",       "video[clip.avi]"};
    for (const char* spec : specs) {
        SCOPED_TRACE(spec);
        auto glow = hom::HOMItemGlowFactory::Create(spec, item);
        glow->Start();
        // Missing files or arguments do not keep a glow from starting or stopping; they just leave
        // it with nothing to draw.
        EXPECT_TRUE(glow->IsOn());
        glow->Tick(0.1f);
        item->draws.clear();
        glow->RenderItem(math::Vec2(), math::Vec2(), 1.0f);
        glow->RenderFront(math::Vec2(), math::Vec2(), 1.0f);
        EXPECT_TRUE(item->draws.empty());
        EXPECT_EQ(item->GetImage(), "still") << "only biped and video items change their picture";
        glow->Stop();
        glow->Tick(0.1f);
        EXPECT_FALSE(glow->IsOn());
    }
}

} // namespace
} // namespace glow_test
