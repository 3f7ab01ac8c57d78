/*
 * Drives the character code from Lua text to pixels on the screen. The tests write small character
 * files into a scratch folder, ask the database or SetSource for a name, and then compare the data
 * that was read, or tick, click, render and hit-test a Character that plays it. Files and archives
 * are put in place before the first lookup, so that the database can find them. Playback tests
 * gather end and click events in a list the fixture owns, and the pixel test renders before it
 * hit-tests, so the sprite stands where it was drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_writer.h"
#include "cutscene/actor.h"
#include "cutscene/character.h"
#include "cutscene/character_test_support.h"
#include "graphics/debug_draw.h"

namespace {

using cutscene::Character;
using cutscene::CharacterAnim;
using cutscene::CharacterDatabase;
using cutscene_test::CharacterFiles;

// --- reading the files ---

struct BadFileCase {
    const char* label;
    const char* text;
    // Whether Find must return data at all; when false, the two counts below are not compared.
    bool present;
    const char* logged; // "" for silence
    int animations;
    int layers; // of animation "a", -1 when absent
};

// Every row writes the same file, character/c.lua, so the rows rely on the base fixture for a
// fresh database each time; otherwise a row could see what an earlier one had loaded.
class CharacterBadFiles : public CharacterFiles, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(CharacterBadFiles, AreSkippedOrReadWithDefaults) {
    const BadFileCase& c = GetParam();
    WriteCharacter("c", c.text);
    CharacterDatabase& db = Database();
    const cutscene::CharacterData* data = db.Find("c");
    ASSERT_EQ(data != nullptr, c.present);
    // Silence means no error line here; a warning would still pass.
    if (*c.logged)
        EXPECT_TRUE(log.Contains(c.logged)) << c.label;
    else
        EXPECT_FALSE(log.Contains("[MSG_ERROR]")) << c.label;
    if (!data)
        return;
    EXPECT_EQ(data->animations.Count(), c.animations);
    const CharacterAnim* a = data->animations.Find("a");
    // An absent animation gives -1 and one without layers gives 0, so a row can tell the two
    // apart.
    EXPECT_EQ(a ? int(a->layers.size()) : -1, c.layers);
}

// The first three rows leave no character behind, but only a file that fails to run is logged. In
// the mistyped frames row the string 'no layer' is dropped while the three tables stay as layers
// even without usable frames, hence 3. In the last row 'a' and 'A' are one name, and the count of
// 1 layer shows that the first table was kept, since the second has none.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterBadFiles,
    ::testing::Values(
        BadFileCase{"does not run", "Character = {", false, "Unable to load character data character/c.lua!",
                    0, -1},
        BadFileCase{"no Character table", "Other = {}", false, "", 0, -1},
        BadFileCase{"Character not a table", "Character = 5", false, "", 0, -1},
        BadFileCase{"animation global missing or not a table",
                    "Character = { Animations = { 'a', 'b', 7 } } b = 'text'", true, "", 0, -1},
        BadFileCase{"frames mistyped or empty",
                    "Character = { Animations = { 'a' } } a = { Layers = { { Frames = 3 }, 'no layer', "
                    "{ Frames = {} }, { Frames = 'one' } } }",
                    true, "No valid animation frames in animation a", 1, 3},
        BadFileCase{"repeated animation name keeps the first",
                    "Character = { Animations = { 'a', 'A' } } a = { Layers = { { Frames = 'x' } } } "
                    "A = { Layers = {} }",
                    true, "", 1, 1}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so the other
        // characters of the label become underscores. The cast matters because isalnum is
        // undefined for a negative char.
        std::string name;
        for (const char* p = info.param.label; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(CharacterFiles, MistypedKeysGiveTheirDefaultsAndPixelsBecomeScreenFractions) {
    WriteCharacter("mixed", R"(
Character = { IsBiped = 'yes', Pos = { 512, 192 }, Idle = 'a', FadeIn = 'soon', Animations = { 'a' } }
a = { BasePos = { 256, 384 }, BipedAnim = 'walk', NextAnim = 7,
      Layers = { { Offset = { 102.4, 76.8 }, WrapAnim = 0, Sort = 2,
                   Frames = { 'x', 5, { Anim = 'y', Duration = 0.5, Event = 'e', SFX = 's' } } } } }
)");
    const cutscene::CharacterData* data = Database().Find("MIXED");
    ASSERT_NE(data, nullptr) << "names are matched in any letter case";
    EXPECT_FALSE(data->IsBiped);
    EXPECT_TRUE(data->Idle.empty()) << "Idle must be an array";
    EXPECT_FLOAT_EQ(data->FadeIn, -1.0f);
    EXPECT_FLOAT_EQ(data->Pos.x, 0.5f);
    EXPECT_FLOAT_EQ(data->Pos.y, 0.25f);
    const CharacterAnim* a = data->animations.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->BasePos.x, 0.25f);
    EXPECT_FLOAT_EQ(a->BasePos.y, 0.5f);
    // A lone string is taken as a list of one here, while the same form is dropped for Idle above.
    EXPECT_EQ(a->BipedAnim, std::vector<std::string>{"walk"});
    // The number 7 is not turned into the text "7"; a mistyped name counts as no name.
    EXPECT_EQ(a->NextAnim, "");
    ASSERT_EQ(a->layers.size(), 1u);
    const cutscene::CharacterLayer& layer = *a->layers[0];
    EXPECT_FLOAT_EQ(layer.Offset.x, 0.1f);
    EXPECT_FLOAT_EQ(layer.Offset.y, 0.1f);
    // Lua itself treats 0 as true, so this conversion differs from what a script's own test of the
    // value would give.
    EXPECT_FALSE(layer.WrapAnim) << "numbers count as booleans";
    EXPECT_FLOAT_EQ(layer.Sort, 2.0f);
    // The stray 5 keeps its place as a frame, so the frames after it are not shifted.
    ASSERT_EQ(layer.frameCount, 3);
    EXPECT_EQ(layer.frames[0].Anim, "x");
    EXPECT_FLOAT_EQ(layer.frames[0].Duration, -1.0f);
    EXPECT_EQ(layer.frames[1].Anim, "") << "neither string nor table: an empty frame";
    EXPECT_EQ(layer.frames[2].Anim, "y");
    EXPECT_FLOAT_EQ(layer.frames[2].Duration, 0.5f);
    EXPECT_EQ(layer.frames[2].Event, "e");
    EXPECT_EQ(layer.frames[2].SFX, "s");
}

TEST_F(CharacterFiles, TheSpriteSetAndASecondFileOfTheSameNameAreNotRead) {
    const char* text = "Character = { Idle = { 'first' } }";
    WriteCharacter("sprites", text);
    WriteCharacter("ivy", text);
    dir.Write("extra/ivy.lua", "Character = { Idle = { 'second' } }");
    CharacterDatabase& db = Database();
    db.LoadFile("extra/ivy.lua");
    EXPECT_EQ(db.Find("sprites"), nullptr);
    ASSERT_NE(db.Find("ivy"), nullptr);
    EXPECT_EQ(db.Find("ivy")->Idle, std::vector<std::string>{"first"});
    // One entry in all: neither sprites nor a second ivy was added beside the first.
    EXPECT_EQ(db.Count(), 1);
}

// The disk holds only pip and the archive only ivy, plus an empty sprites.lua, so whichever name
// is found tells which source was read.
TEST_F(CharacterFiles, TheArchivesCharactersWinOverTheDiskOnes) {
    WriteCharacter("pip", "Character = {}");
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string ivy = "Character = { Idle = { 'packed' } }";
    ASSERT_TRUE(arcpack::BuildArchive(
        {{"character/ivy.lua", std::vector<uint8_t>(ivy.begin(), ivy.end())}, {"character/sprites.lua", {}}},
        arcpack::Packing::kAuto, bytes, error))
        << error;
    dir.WriteBytes("data.arc", bytes);
    // Mounted before the first lookup, so the archive is already there when the database looks for
    // characters.
    ASSERT_NE(vfs::VFS::Instance().Mount("data.arc"), nullptr);
    CharacterDatabase& db = Database();
    ASSERT_NE(db.Find("ivy"), nullptr);
    EXPECT_EQ(db.Find("ivy")->Idle, std::vector<std::string>{"packed"});
    EXPECT_EQ(db.Find("pip"), nullptr) << "the disk is not consulted once the archives list characters";
}

// --- playing animations ---

class CharacterPlay : public CharacterFiles {
protected:
    // The base SetUp runs first because it resets the file system and the database; the files are
    // written after that. The two characters differ in what follows an ended animation: walker has
    // idle to return to, while stiff has neither Idle nor NextAnim.
    void SetUp() override {
        CharacterFiles::SetUp();
        // Frame names that are neither sprite-set entries nor files: the sprites stay empty and report
        // no advance, as plain pictures do.
        WriteCharacter("walker", R"(
Character = { Idle = { 'idle' }, Animations = { 'idle', 'wave', 'empty' } }
idle = { OnClickAnim = 'wave', Layers = { { Frames = { 'i1', 'i2', 'i3' } }, { Frames = 'body' } } }
wave = { NextAnim = 'idle', Layers = { { Frames = { 'w1', 'w2' }, WrapAnim = false } } }
empty = { }
)");
        WriteCharacter("stiff", R"(
Character = { Animations = { 'once' } }
once = { OnClickAnim = 'once', Layers = { { Frames = { 'o1', 'o2' }, WrapAnim = false } } }
)");
    }
    // Records every animation end and click.
    void Listen(Character& c) {
        // The callbacks are lambdas without captures, so the address of the event list travels as
        // the integer argument. The list belongs to the fixture and outlives the characters, which
        // are locals of the test bodies.
        c.GetEventCallbacks(Character::kAnimationEnded)
            .Add(
                1, [](const CharacterAnim* a, int64_t, intptr_t v) { Note(v, "end", a); },
                reinterpret_cast<intptr_t>(&events));
        c.GetEventCallbacks(Character::kClicked)
            .Add(
                1, [](const CharacterAnim* a, int64_t, intptr_t v) { Note(v, "click", a); },
                reinterpret_cast<intptr_t>(&events));
    }
    // The animation may be null, as when a character without data is clicked; that is noted as
    // "none".
    static void Note(intptr_t to, const char* what, const CharacterAnim* a) {
        reinterpret_cast<std::vector<std::string>*>(to)->push_back(std::string(what) + ":" +
                                                                   (a ? a->name : "none"));
    }
    static std::string Current(const Character& c) { return c.GetAnimation() ? c.GetAnimation()->name : ""; }
    // Follows the first layer only; -1 stands for no animation or one without layers.
    static int Frame(const Character& c) {
        return c.GetAnimation() && !c.GetAnimation()->layers.empty()
                   ? c.GetAnimation()->layers[0]->currentFrame
                   : -1;
    }

    std::vector<std::string> events;
};

TEST_F(CharacterPlay, LayersStepFrameByFrameAndEndedAnimationsChainOrFallBackToIdle) {
    Character c;
    Listen(c);
    ASSERT_TRUE(c.SetSource("walker"));
    EXPECT_EQ(Current(c), "") << "nothing starts before the first tick";
    struct Row {
        const char* start; // animation started before the tick, or null
        const char* anim;
        int frame;
        int animationFrame;
        // Running total of the events since the start, not the number in this tick.
        size_t ends;
    };
    // An animation picked inside a tick shows frame 0 after it, but one started before the tick
    // has already stepped once: wave stands at frame 1 after tick 5. Its two frames are then used
    // up, so tick 6 ends it and idle is back at frame 0.
    const Row rows[] = {
        {nullptr, "idle", 0, 0, 0}, // the first tick picks an idle animation
        {nullptr, "idle", 1, 1, 0}, // the single-frame body layer is done, the eyes are not
        {nullptr, "idle", 2, 1, 0},
        {nullptr, "idle", 0, 0, 1}, // every layer done: ended, and idle again in the same tick
        {"wave", "wave", 1, 1, 1},
        {nullptr, "idle", 0, 0, 2}, // the non-wrapping layer ends; NextAnim starts idle
        {"empty", "idle", 0, 0, 3}, // no layers: ended on its first tick
    };
    int tick = 0;
    for (const Row& row : rows) {
        ++tick;
        if (row.start)
            c.SetAnimation(row.start);
        c.Tick(0.03f);
        EXPECT_EQ(Current(c), row.anim) << "tick " << tick;
        EXPECT_EQ(Frame(c), row.frame) << "tick " << tick;
        EXPECT_EQ(c.animationFrame, row.animationFrame) << "tick " << tick;
        EXPECT_EQ(events.size(), row.ends) << "tick " << tick;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"end:idle", "end:wave", "end:empty"}));
}

// The first tick steps from o1 to o2 and the second ends the animation. The three ticks left over
// check that the end is told once and that nothing restarts.
TEST_F(CharacterPlay, WithoutIdleNamesAnEndedCharacterStaysWithoutAnimationOnItsLastFrame) {
    Character c;
    Listen(c);
    ASSERT_TRUE(c.SetSource("stiff"));
    c.SetAnimation("once");
    // Kept from before the ticks, because GetAnimation returns null once the animation has ended
    // while its layers can still be inspected.
    const CharacterAnim* once = c.GetAnimation();
    ASSERT_NE(once, nullptr);
    for (int i = 0; i < 5; ++i)
        c.Tick(0.03f);
    EXPECT_EQ(c.GetAnimation(), nullptr);
    EXPECT_EQ(once->layers[0]->currentFrame, 1) << "stays on the last frame";
    EXPECT_TRUE(once->layers[0]->done);
    EXPECT_EQ(events, std::vector<std::string>{"end:once"});
    c.SetAnimation("no such animation");
    EXPECT_EQ(c.GetAnimation(), nullptr);
}

TEST_F(CharacterPlay, ClicksTellTheListenersAndStartTheClickAnimation) {
    Character c;
    Listen(c);
    c.OnClick({0.5f, 0.5f});
    EXPECT_EQ(events, std::vector<std::string>{"click:none"}) << "a character without data still tells";
    events.clear();
    ASSERT_TRUE(c.SetSource("walker"));
    // Without this tick no animation would be playing, and the click would be told as "none"
    // again.
    c.Tick(0.03f);
    c.OnClick({0.5f, 0.5f});
    // The event carries the animation that was clicked, although wave has replaced it by the time
    // OnClick returns.
    EXPECT_EQ(events, std::vector<std::string>{"click:idle"});
    EXPECT_EQ(Current(c), "wave");
    // Event numbers outside the known ones share the list of the ended event, so a caller always
    // gets a usable list. The last check shows that clicks still have a list of their own.
    EXPECT_EQ(&c.GetEventCallbacks(2), &c.GetEventCallbacks(Character::kAnimationEnded));
    EXPECT_EQ(&c.GetEventCallbacks(-1), &c.GetEventCallbacks(Character::kAnimationEnded));
    EXPECT_NE(&c.GetEventCallbacks(Character::kClicked), &c.GetEventCallbacks(Character::kAnimationEnded));
}

// After a failed SetSource the calls must still be harmless: nothing plays, nothing is hit and the
// extent stays zero.
TEST_F(CharacterPlay, AnUnknownCharacterIsInert) {
    Character c;
    EXPECT_FALSE(c.SetSource("nobody"));
    c.SetAnimation("idle");
    c.Tick(0.03f);
    c.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(c.GetAnimation(), nullptr);
    EXPECT_FALSE(c.HitTest({0.0f, 0.0f}));
    EXPECT_EQ(c.extent, math::Vec2());
}

TEST_F(CharacterFiles, TheFactoryMakesItsKindsAndEveryNewActorSortsAfterTheEarlierOnes) {
    cutscene::ActorFactory& factory = cutscene::ActorFactory::Instance();
    auto character = factory.Create("Character", nullptr);
    auto biped = factory.Create("biped", nullptr);
    auto decal = factory.Create("DECAL", nullptr);
    EXPECT_NE(dynamic_cast<cutscene::Character*>(character.get()), nullptr);
    EXPECT_NE(dynamic_cast<cutscene::BipedActor*>(biped.get()), nullptr);
    EXPECT_NE(dynamic_cast<cutscene::DecalActor*>(decal.get()), nullptr);
    EXPECT_EQ(factory.Create("roomitem", nullptr), nullptr) << "registered by the program at start";
    EXPECT_EQ(factory.Create("nobody", nullptr), nullptr);
    EXPECT_LT(character->sortKey, biped->sortKey);
    EXPECT_LT(biped->sortKey, decal->sortKey);
    cutscene::Character direct;
    EXPECT_LT(decal->sortKey, direct.sortKey) << "actors made outside the factory count too";
    // An actor's key is the number constructed before it, so with a count of 4 the newest has key
    // 3.
    EXPECT_EQ(direct.sortKey, float(cutscene::Actor::ConstructedCount() - 1));
}

// --- drawing and hit tests ---

TEST_F(CharacterFiles, AFlippedCharacterMirrorsEachLayerWithinTheWidestLayerSoFar) {
    ui_test::AddEntry("wide", 100, 50);
    ui_test::AddEntry("narrow", 20, 10);
    WriteCharacter("two", R"(
Character = { Pos = { 0, 0 }, Animations = { 'a' } }
a = { Layers = { { Frames = 'wide' }, { Frames = 'narrow', Offset = { 10, 5 } } } }
)");
    Character c;
    ASSERT_TRUE(c.SetSource("two"));
    c.SetAnimation("a");
    const auto& layers = c.GetAnimation()->layers;
    const float W = 1024.0f, H = 768.0f;
    const math::Vec2 at(0.25f, 0.5f);
    c.SetPosition(at);
    c.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(layers[1]->sprite.pos.x, at.x + 10.0f / W);
    EXPECT_FLOAT_EQ(layers[1]->sprite.pos.y, at.y + 5.0f / H);
    EXPECT_LT(layers[1]->sprite.uv1.x, layers[1]->sprite.uv2.x);
    // The narrow layer ends at 10 + 20 = 30 by 5 + 10 = 15 pixels, inside the wide one, so the
    // extent is that of the wide layer.
    EXPECT_FLOAT_EQ(c.extent.x, 100.0f / W);
    EXPECT_FLOAT_EQ(c.extent.y, 50.0f / H);

    c.SetFlipped(true);
    c.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(layers[0]->sprite.pos.x, at.x) << "a single widest layer mirrors in place";
    // The 10 pixel gap on the left becomes a gap on the right: the layer starts at 100 - 20 - 10 =
    // 70 and ends at 90 of 100. The picture itself is turned by swapping its u coordinates,
    // checked next.
    EXPECT_FLOAT_EQ(layers[1]->sprite.pos.x, at.x + (100.0f - 20.0f - 10.0f) / W);
    EXPECT_GT(layers[1]->sprite.uv1.x, layers[1]->sprite.uv2.x);
}

// Tests that need real picture data. The renderer is made after the base has reset the UI and
// dropped before the base clears it, the reverse of the set-up order.
class CharacterPixels : public CharacterFiles {
protected:
    void SetUp() override {
        CharacterFiles::SetUp();
        graphics = renderer.Make();
    }
    void TearDown() override {
        renderer.Drop();
        CharacterFiles::TearDown();
    }
    ui_test::OwnRenderer renderer;
    Dx8Graphics* graphics = nullptr;
};

TEST_F(CharacterPixels, ClicksArePixelExactThroughAMaskBuiltOnTheFirstTestInside) {
    UI_REQUIRE_GL(graphics);
    // 40 x 40: the left half opaque, the right half clear.
    std::vector<uint32_t> pixels(40 * 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            pixels[size_t(y * 40 + x)] = x < 20 ? 0xFF3366CCu : 0x00000000u;
    dir.WriteBytes("half.tga", ui_test::MakeTga(40, 40, pixels));
    WriteCharacter("half",
                   "Character = { Animations = { 'a' } } a = { Layers = { { Frames = 'half.tga' } } }");
    Character c;
    ASSERT_TRUE(c.SetSource("half"));
    c.SetAnimation("a");
    const ui::UISprite& sprite = c.GetAnimation()->layers[0]->sprite;
    ASSERT_TRUE(sprite.HasImage());
    const math::Vec2 at(0.5f, 0.5f);
    // The position is set and then rendered, as Render is what places the sprites; the flip below
    // is followed by a Render for the same reason.
    c.SetPosition(at);
    c.Render({0.0f, 0.0f}, 1.0f);
    // Turns pixels counted from the character's upper left corner into a screen position: px(8,
    // 10) gives x = 0.5 + 8 / 1024.
    const auto px = [&](float x, float y) { return at + math::Vec2(x / 1024.0f, y / 768.0f); };

    EXPECT_FALSE(c.HitTest(px(-5, 10)));
    EXPECT_FALSE(sprite.HasHitMask()) << "outside the bounds no mask is needed";
    const int boxes = dd::DebugDraw::Instance().BoxCount();
    EXPECT_TRUE(c.HitTest(px(8, 10)));
    EXPECT_EQ(dd::DebugDraw::Instance().BoxCount(), boxes)
        << "no outline of the layer hit outside developer mode";
    EXPECT_TRUE(sprite.HasHitMask());
    EXPECT_FALSE(c.HitTest(px(28, 10))) << "inside the box, on a clear pixel";

    c.SetFlipped(true);
    c.Render({0.0f, 0.0f}, 1.0f);
    // Column 8 now shows column 39 - 8 = 31 of the picture, which is clear, and column 28 shows
    // column 11, which is opaque.
    EXPECT_FALSE(c.HitTest(px(8, 10))) << "the picture is mirrored, and so is the test";
    EXPECT_TRUE(c.HitTest(px(28, 10)));
    // A second flipped draw must start from the same state as the first; a flip that altered the
    // stored size would build up from draw to draw.
    c.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(sprite.size.x, 40.0f / 1024.0f) << "drawn flipped twice, the size stays";
    EXPECT_TRUE(c.HitTest(px(28, 10)));
}

} // namespace
