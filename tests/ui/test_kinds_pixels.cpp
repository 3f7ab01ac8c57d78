// The widget kinds on the OpenGL renderer: the movie widget's clip on screen, and the sample game's
// widget gallery against its golden picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/frame_timer.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "gameflow/storyboard.h"
#include "graphics/avi.h"
#include "graphics/avi_test_files.h"
#include "graphics/strman.h"
#include "kinds_test_support.h"
#include "scene/bg_scene.h"
#include "scene/biped_library.h"
#include "scene/part2d.h"
#include "ui/sprite_set.h"
#include "scene/ui_bipedwidget.h"
#include "ui/ui_calendar.h"
#include "ui/ui_graph.h"
#include "ui/ui_listwidget.h"
#include "cutscene/ui_movie.h"
#include "scene/ui_part2dwidget.h"
#include "ui/ui_skin_set.h"

using namespace ui_test;
namespace fs = std::filesystem;

namespace {

uint64_t Fnv(const std::vector<uint32_t>& px) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : px) {
        for (int i = 0; i < 4; ++i) {
            h ^= (p >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}

class KindsPixelTest : public KindsTest {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        g = PrepareGraphics();
        ui::UISkinSet::ResetForTests();
        ui::SpriteSet::Instance().deferredLoading = false;
        util::FrameTimer::ResetForTests();
        screen::values.pixelSnap = true;
    }
    void TearDown() override {
        KindsTest::TearDown();
        ui::UISkinSet::ResetForTests();
        util::FrameTimer::ResetForTests();
        screen::ResetScreenValues();
        if (g)
            res::ResMan::ResetForTests();
    }
    std::vector<uint32_t> Picture() {
        return DrawFrame(g, [] { ui::UIManager::Instance().Render(); });
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
        return px[size_t(y) * 1024 + size_t(x)];
    }
    // Compares the frame with its golden checksum; UPDATE_GOLDEN=1 writes a new one. A mismatch leaves
    // the picture beside the test for a look.
    void ExpectGolden(const std::string& name, const std::vector<uint32_t>& px) {
        const fs::path golden = fs::path(ENGINE_SOURCE_DIR) / "tests/ui/golden" / (name + ".txt");
        char hex[32];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv(px)));
        if (std::getenv("UPDATE_GOLDEN")) {
            std::ofstream(golden) << hex << "\n";
            return;
        }
        std::ifstream in(golden);
        std::string expected;
        in >> expected;
        if (expected != hex) {
            const fs::path actual = fs::path(ENGINE_BINARY_DIR) / "tests" / (name + ".actual.tga");
            const auto tga = MakeTga(1024, 768, px);
            std::ofstream(actual, std::ios::binary)
                .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
            ADD_FAILURE() << "picture " << name << " differs from its golden checksum (" << expected
                          << " != " << hex << "); written to " << actual;
        }
    }
    Dx8Graphics* g = nullptr;
};

TEST_F(KindsPixelTest, TheMovieShowsItsClipAndASecondLoadOfTheSameClipRewindsIt) {
    UI_REQUIRE_GL(g);
    // Ten frames of 32 x 16 pixels; frame i is a grey of 20 * i.
    avitest::Options o;
    o.frames = 10;
    o.rate = 10;
    std::string error;
    const std::string file = (dir.root / "clip.avi").string();
    ASSERT_TRUE(avitest::WriteAvi(
        file, o, [](int i, int, int) { return uint32_t(20 * i) * 0x010101u; }, error))
        << error;
    ui::UIWidget* panel =
        Panel("{ Name = 'movie', Type = 'movie', Pos = { 0.25, 0.25 }, Size = { 0.25, 0.25 }, Clip = '" +
              file + "', Looping = false }");
    auto* movie = Child<ui::UIMovieWidget>(panel, "movie");
    ASSERT_NE(movie, nullptr);
    auto* clip = dynamic_cast<AVI*>(movie->GetClip());
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->IsLooping());
    auto px = Picture();
    EXPECT_EQ(At(px, 256 + 128, 192 + 96), 0xFF000000u); // frame 0 is black
    EXPECT_EQ(At(px, 200, 150), 0xFF000000u);            // outside stays clear
    util::FrameTimer::Instance().dt = 0.35f;
    Frame(0.35f);
    px = Picture();
    const uint32_t later = At(px, 256 + 128, 192 + 96);
    EXPECT_NEAR(double(later & 0xFF), 60.0, 3.0); // frame 3
    // The same clip again: a warning and a rewind, not a second file.
    movie->SetClip(file);
    EXPECT_EQ(movie->GetClip(), clip);
    EXPECT_EQ(clip->GetFrameIndex(), 0);
    EXPECT_EQ(log.Count("Trying to re-set the file. Reset instead?"), 1);
    const std::string saved = SaveExtra(movie);
    EXPECT_NE(saved.find("Looping = 0"), std::string::npos) << saved;
    // An empty name gives the clip back.
    movie->SetClip("");
    EXPECT_EQ(movie->GetClip(), nullptr);
}

TEST_F(KindsPixelTest, TheWidgetGalleryMatchesItsGoldenPicture) {
    UI_REQUIRE_GL(g);
    const fs::path content = fs::path(ENGINE_BINARY_DIR) / "content";
    if (!fs::exists(content / "gallery/icon_key.png") || !fs::exists(content / "ui/gallery.ui")) {
        if (std::getenv("CI"))
            FAIL() << "the sample content was not made";
        GTEST_SKIP() << "no generated sample content";
    }
    const fs::path previous = fs::current_path();
    fs::current_path(content);
    {
        // Text in blocks of fixed size, so the picture does not depend on a font rasteriser.
        FontScope title("title"), text("text"), button("button");
        for (FontScope* f : {&title, &text, &button, &font})
            f->font->paint = true;
        FontManager::Instance().SetDefaultFont(font.font);
        ui::UISkinSet::Instance().Load("ui/skins.skin");
        ui::SpriteSet::Instance().Load("effects/sprites.lua", true);
        bones::BipedLibrary::ResetForTests();
        ASSERT_TRUE(lang::StrMan::Instance().Load("localization/english.bin"));
        ui::UIWidget* gallery = ui().LoadPanel("ui/gallery.ui");
        ASSERT_NE(gallery, nullptr);
        // What changes with the clock (today's date, the clip's time) is left out of the picture.
        gallery->FindChild("gallery_calendar")->SetVisible(false);
        gallery->FindChild("gallery_movie")->SetVisible(false);
        auto* table = dynamic_cast<ui::UIListWidget*>(gallery->FindChild("gallery_table"));
        auto* grid = dynamic_cast<ui::UIListWidget*>(gallery->FindChild("gallery_grid"));
        ASSERT_NE(table, nullptr);
        ASSERT_NE(grid, nullptr);
        const char* const rows[][3] = {
            {"whistle", "hall", "1"}, {"key", "platform", "2"}, {"cup", "tea room", "3"}};
        for (const auto& r : rows) {
            const int at = table->AddRow(r[0], -1);
            table->SetCellText(r[1], at, 1);
            table->SetCellText(r[2], at, 2);
        }
        for (const char* icon : {"key", "whistle", "cup", "lamp"})
            grid->AddRowW(util::ToWide(icon), std::string("gallery/icon_") + icon + ".png", {0.0f, 0.0f}, 99);
        table->SetRowSelected(1, 0, true);
        static_cast<ui::UIGraph*>(gallery->FindChild("gallery_graph"))->StartRise();
        for (int i = 0; i < 50; ++i)
            Frame(0.05f);
        const auto px = Picture();
        // The sorted table's first row is "cup"; the icons and the poly-line are on screen.
        EXPECT_EQ(table->GetRows()[1]->first.text, L"cup");
        EXPECT_GT(ui().widgetsDrawn, 15);
        // The demo character stands fitted in its box; the twinkles are born in theirs but, without a
        // camera, stay off the picture.
        auto* biped = dynamic_cast<ui::UIBipedWidget*>(gallery->FindChild("gallery_biped"));
        ASSERT_NE(biped, nullptr);
        ASSERT_NE(biped->GetBiped().GetAnimation(), nullptr);
        EXPECT_GT(biped->GetBiped().scale, 0.0f);
        EXPECT_NEAR(biped->GetBiped().position.y, biped->GetPos().y + biped->GetSize().y, 1e-5f);
        auto* particles = dynamic_cast<ui::UIPart2DWidget*>(gallery->FindChild("gallery_particles"));
        ASSERT_NE(particles, nullptr);
        ASSERT_NE(particles->GetParticleSystem(), nullptr);
        EXPECT_GT(particles->GetParticleSystem()->GetLiveCount(), 0);
        ExpectGolden("gallery", px);
        ui().Clear();
        lang::StrMan::Instance().Clear();
        bones::BipedLibrary::ResetForTests();
    }
    fs::current_path(previous);
}

TEST_F(KindsPixelTest, TheStorySlideshowsPagesMatchTheirGoldenPictures) {
    UI_REQUIRE_GL(g);
    const fs::path content = fs::path(ENGINE_BINARY_DIR) / "content";
    if (!fs::exists(content / "story/moor_0.jpg") || !fs::exists(content / "infos/cutscene.lua")) {
        if (std::getenv("CI"))
            FAIL() << "the sample content was not made";
        GTEST_SKIP() << "no generated sample content";
    }
    const fs::path previous = fs::current_path();
    fs::current_path(content);
    {
        FontScope title("title"), text("text"), button("button");
        for (FontScope* f : {&title, &text, &button, &font})
            f->font->paint = true;
        FontManager::Instance().SetDefaultFont(font.font);
        ui::UISkinSet::Instance().Load("ui/skins.skin");
        // The company's letter is lettered in each language: its picture is a sprite of the lettering's set.
        ui::SpriteSet::Instance().Load("lettering/sprites.lua", true);
        ASSERT_TRUE(lang::StrMan::Instance().Load("localization/english.bin"));
        gameflow::Storyboard::SetPlayerNameQuery([] { return std::string("Wren"); });
        auto frame = [&](gameflow::Storyboard& story) {
            return DrawFrame(g, [&] {
                story.Render();
                ui().Render();
            });
        };
        {
            // As the story player plays it.
            gameflow::Storyboard story;
            story.naturalSizeImages = true;
            story.Start();
            story.Load("infos/cutscene.lua");
            ASSERT_TRUE(story.GoToPage("slide_scene_001"));
            story.Update(0.0f); // the page comes in
            story.Update(0.0f); // and its zoom takes over from the storyboard's first one
            EXPECT_EQ(story.GetZoom(), 1.0f);
            ASSERT_NE(story.textWidget, nullptr);
            EXPECT_EQ(story.textWidget->GetDisplayText().rfind("Dear Wren,", 0), 0u);
            ExpectGolden("story_letter", frame(story));
            // Through the fade out and in, to the moor two seconds into its pan.
            story.NextPage();
            story.Update(0.41f);
            story.Update(0.0f);
            EXPECT_EQ(story.GetCurrentPage()->name, "slide_scene_001_moor");
            story.Update(0.41f);
            story.Update(1.59f);
            EXPECT_FALSE(story.IsBusy());
            EXPECT_NEAR(story.GetScene().GetCamera().x, 0.5f * 2.0f / 8.0f, 1e-4f);
            ExpectGolden("story_moor", frame(story));
        }
        gameflow::Storyboard::SetPlayerNameQuery(nullptr);
        ui().Clear();
        lang::StrMan::Instance().Clear();
    }
    fs::current_path(previous);
}

} // namespace
