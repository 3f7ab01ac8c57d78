#include "game/plain_game_app.h"

#include <unordered_set>
#include <utility>

#include "app/boot_loader.h"
#include "app/window_cursor.h"
#include "audio/audio_manager.h"
#include "foundation/abstract_camera.h"
#include "foundation/console.h"
#include "foundation/file_io.h"
#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "game/morv_game_rms.h"
#include "game/plain_game_state.h"
#include "game/showcase_state.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "gameflow/ui_state.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "hom/actions/hom_audio.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/rooms/hom_sys_opt.h"
#include "scene/bg_scene.h"
#include "scene/biped_library.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_screen_border.h"
#include "ui/ui_widget.h"

namespace {
// The main menu over a soft vertical gradient, so that the first screen shows something before the
// widgets draw their own pictures.
class PlainMenuState : public gameflow::UIState {
public:
    using UIState::UIState;
    bool RenderUnderUI() override {
        Graphics* graphics = Graphics::Instance();
        if (!graphics)
            return true;
        gfx::Vertex quad[6];
        const int count =
            gfx::BuildGradientQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(0.0f, 0.0f),
                                   math::Vec2(1.0f, 1.0f), kTop, kTop, kBottom, kBottom, quad);
        graphics->SetTexture(0, nullptr);
        graphics->DrawPrimitive(quad, uint32_t(count), gfx::kTriangleList);
        return true;
    }

private:
    static constexpr uint32_t kTop = 0xFF2E4A62u;
    static constexpr uint32_t kBottom = 0xFF7FA7B5u;
};

// The loading units of sprite-set files: one per sprite the loader makes with its picture, as it steps
// the bar once for each. It skips entries without frames, a name or a picture, names it already holds,
// and (while pictures load late) pictures that are not forced.
int CountSpriteUnits(const std::vector<std::string>& files) {
    ui::SpriteSet& set = ui::SpriteSet::Instance();
    std::unordered_set<std::string> names;
    int count = 0;
    for (const std::string& file : files) {
        script::StateHolder holder;
        if (!holder.LoadScript(file))
            continue;
        script::LuaObject sprites;
        holder.GetObject(sprites, "Sprites");
        if (!sprites.IsTable())
            continue;
        const int entries = sprites.GetCount();
        for (int i = 1; i <= entries; ++i) {
            const script::LuaObject entry = sprites.GetByIndex(i);
            if (!entry.IsTable())
                continue;
            std::string name, image;
            script::GetString(name, entry, "Name", "");
            script::GetString(image, entry, "ImageFile", "");
            if (script::GetInt(entry, "SpriteC", 0) == 0 || name.empty() || image.empty())
                continue;
            if (set.deferredLoading && !script::GetBool(entry, "Force", false))
                continue;
            const std::string key = ui::SpriteInstance::CutText(name);
            if (set.Find(key) || !names.insert(key).second)
                continue;
            ++count;
        }
    }
    return count;
}
} // namespace

void PlainGameApp::SetUpMainMenu() {
    // The game settings register the menus' popups and the ready-made prompt and yes/no boxes.
    GameApp::SetUpMainMenu();
    gameflow::UIPopupManager::Instance().SetDimPanel("ui/fade_panel.ui");
    auto* menu = new PlainMenuState(GetCamera(), "ui/main_menu.ui", "", "");
    if (gameflow::GameFlowManager::Instance().AddState("MainMenu", menu)) {
        BindMainMenu(menu);
        PlainGameState::BindStartButton(menu);
    }
    AddCreditsState();
    // The play screen needs the framework's hooks object, which the entry point makes.
    if (hom::HOMSysOpt::Instance())
        gameflow::GameFlowManager::Instance().AddState(PlainGameState::kStateName,
                                                       new PlainGameState(GetCamera()));
}

bool PlainGameApp::Tick() {
    const bool running = GameApp::Tick();
    WindowCursor::Instance().Update();
    audio::AudioManager::Instance().Update(util::FrameTimer::Instance().GetDt());
    return running;
}

void PlainGameApp::LoadFonts() {
    FontManager& fonts = FontManager::Instance();
    fonts.Init("times new roman", 6, 12);
    for (const char* name :
         {"bigfont", "bigfont2", "mediumfont", "mediumfont2", "storytext", "storytext2", "smallfont"})
        fonts.AddBitmapFont(name, std::string("fonts/") + name + ".lua");
    ELOG(MSG_INIT) << "Font manager initialized";
}

void PlainGameApp::ShowSplash() {
    if (hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance())
        hooks->LoadAssets();
    if (splashPages.empty())
        return;
    TaskLoaderSplash splash(this, splashPages);
    splash.Run();
}

void PlainGameApp::InitScripts() {
    console::Console::Instance().BindKey(27, "QuitGame()");
    console::Console::Instance().BindKey(114, "CaptureAutoScreenshot()");
    HOMGameRMS::RegisterConsoleCommands(console::Console::Instance().GetState());
    hom::RegisterDataConsoleCommands(console::Console::Instance().GetState());
    PlainGameState::RegisterConsoleCommands(console::Console::Instance().GetState());
}

void PlainGameApp::LoadContent() {
    if (IsQuitting())
        return;
    // The hooks object's sound map, when it made one, is the music source already.
    if (!audio::AudioManager::Instance().GetSource())
        audio::AudioManager::Instance().Init(new hom::HOMSoundMap, true);
    // The UI's sprites and skins load on a worker while the loading bar fills; their pictures are made
    // there, where the drawing context is meanwhile. The bar counts the units that step it: the
    // sprites' pictures and the biped library's steps.
    const std::vector<std::string> spriteSets = {"ui_img/sprites.lua", "ui_img/bordersprites.lua",
                                                 "icons/sprites.lua"};
    ResetLoadingProgress(CountSpriteUnits(spriteSets) + bones::BipedLibrary::CountLoadingSteps());
    // The scene editor's key works in cheat mode only.
    background::BGScene::cheatModeQuery = [] {
        GameApp* app = GameApp::Instance();
        return app && app->IsCheatMode();
    };
    TaskLoaderAssets assets(this, spriteSets, {"ui/skins.skin"}, true, false);
    assets.Run();
    if (IsQuitting())
        return;
    screenBorder = std::make_unique<ui::UIScreenBorder>("border_left", "border_right", "", "");
    if (Graphics* graphics = Graphics::Instance())
        graphics->screenBorder = screenBorder.get();
    if (hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance())
        hooks->RegisterTypes();
    // The menus' panels are made after the bar is full: they would step it past its total.
    ui::UIManager& uiManager = ui::UIManager::Instance();
    const auto progress = std::exchange(uiManager.loadingCallback, {});
    SetUpMainMenu();
    // The developer showcase; the configuration may ask to start there instead of the menu.
    const char* firstState = showcase::AddShowcaseState(GetCamera(), config) ? "showcase" : "MainMenu";
    // The loading screen is the first state; it fades over into the menu.
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    if (flow.AddState("loading", new gameflow::UIState(GetCamera(), "ui/loading.ui", "", ""))) {
        flow.GoToState("loading", 0.0f);
        flow.ChangeStateWithTransition("fade", firstState, "", nullptr, nullptr);
    } else {
        flow.GoToState(firstState, 0.0f);
    }
    uiManager.loadingCallback = progress;
    ELOG(MSG_INIT) << "Content loaded: " << loadingDone << " of " << loadingTotal << " loading units";
}

std::string PlainGameApp::GetSaveFileName() {
    return "morv_" + saveFileName + "_completion_test.rms";
}

void PlainGameApp::MountArchives() {
    if (util::FileIO::Exists("BrindleCross.arc"))
        ELOG(MSG_WARNING) << "BrindleCross.arc found; the plain game reads loose files only";
}

bool PlainGameApp::Shutdown() {
    if (Graphics* graphics = Graphics::Instance(); graphics && graphics->screenBorder == screenBorder.get())
        graphics->screenBorder = nullptr;
    screenBorder.reset();
    return GameApp::Shutdown();
}

GameRMS* PlainGameApp::CreateRMS() {
    // The record kinds come first: the store reads its file at once, and without them the mini-game
    // block's magic, which the tutorial block shares, would be taken for the tutorial's.
    hom::HOMMinigameSaveData::Instance().RegisterKinds();
    hom::JournalEnabled = true;
    return new MORVGameRMS(windowHandler ? windowHandler->saveFolder : std::string(), GetSaveFileName());
}
