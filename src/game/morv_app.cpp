#include "game/morv_app.h"

#include <filesystem>
#include <lua.hpp>

#include "app/boot_loader.h"
#include "app/game_settings.h"
#include "app/window_cursor.h"
#include "app/window_handler_win32.h"
#include "audio/audio_manager.h"
#include "cutscene/dialog_data.h"
#include "cutscene/dialog_player.h"
#include "editor/bg_editor.h"
#include "foundation/abstract_camera.h"
#include "foundation/console.h"
#include "foundation/file_io.h"
#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/vfs.h"
#include "game/morv_cheat_panels.h"
#include "game/morv_credit_state.h"
#include "game/morv_game_rms.h"
#include "game/morv_game_settings.h"
#include "game/morv_game_state.h"
#include "game/morv_item_glow.h"
#include "game/morv_main_menu_state.h"
#include "game/morv_pause_panel.h"
#include "game/morv_win_fx.h"
#include "game/showcase_state.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "gameflow/ui_state.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "hom/actions/hom_audio.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_sys_opt.h"
#include "scene/bg_scene.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {
constexpr int kEscapeKey = 27;
constexpr int kF3Key = 114;
constexpr int kUnitsTotal = 1000;

// Escape asks this: the quit question, unless the game screen is current, where Escape is the pause
// menu's.
int NativeAskQuit(lua_State*) {
    GameApp* app = GameApp::Instance();
    if (GameSettings* settings = app ? app->GetGameSettings() : nullptr)
        settings->AskQuit();
    else if (app)
        app->Quit();
    return 0;
}

int NativeCurrentState(lua_State* lua) {
    const std::string name = gameflow::GameFlowManager::Instance().GetCurrentStateName();
    lua_pushstring(lua, name.c_str());
    return 1;
}

void RegisterGameNatives(lua_State* lua) {
    if (!lua)
        return;
    static const luaL_Reg natives[] = {
        {"AskQuit", NativeAskQuit}, {"CurrentState", NativeCurrentState}, {nullptr, nullptr}};
    luaL_register(lua, "Engine", natives);
    lua_pop(lua, 1);
}
} // namespace

MORVApp::MORVApp(WindowHandlerWin32* handler, const std::string& script, const std::string& logPath)
    : GameApp(handler, logPath), scriptPath(script) {
    cheatProfileName = kCheatProfile;
}

MORVApp::~MORVApp() = default;

const std::vector<std::string>& MORVApp::SpriteSetFiles() {
    // The sample keeps the inventory icons in a set of their own, after the game's, and the rooms' pictures
    // that carry words in one that names them as the rooms do, so that each language has its own.
    static const std::vector<std::string> files = {
        "character/sprites.lua", "ce_closeups/sprites.lua", "ce_guide/sprites.lua",
        "closeups/sprites.lua",  "combination/sprites.lua", "decals/sprites.lua",
        "effects/sprites.lua",   "img/sprites.lua",         "jigsaw/sprites.lua",
        "simonsays/sprites.lua", "storyboard/sprites.lua",  "swap/sprites.lua",
        "ui_img/sprites.lua",    "icons/sprites.lua",       "lettering/sprites.lua"};
    return files;
}

bool MORVApp::Tick() {
    const bool running = GameApp::Tick();
    if (contentLoaded) {
        const float step = util::FrameTimer::Instance().GetDt();
        if (windowHandler && (windowHandler->mouseInside || windowHandler->fullscreen))
            WindowCursor::Instance().Update();
        audio::AudioManager::Instance().Update(step);
    }
    return running;
}

void MORVApp::LoadFonts() {
    FontManager& fonts = FontManager::Instance();
    fonts.Init("times new roman", 6, 12);
    Font* small = nullptr;
    for (const char* name :
         {"bigfont", "bigfont2", "mediumfont", "mediumfont2", "storytext", "storytext2", "smallfont"}) {
        const std::string file = std::string("fonts/") + name + ".lua";
        Font* font = fonts.AddBitmapFont(name, file);
        if (std::string(name) == "smallfont" && util::FileIO::Exists(file))
            small = font;
    }
    if (small)
        fonts.SetDefaultFont(small);
    ELOG(MSG_INIT) << "Font manager initialized";
}

void MORVApp::ShowSplash() {
    console::Console::Instance().echo = false;
    if (hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance())
        hooks->LoadAssets();
    // The hooks object's sound map, when it made one, is the music source already.
    if (!audio::AudioManager::Instance().GetSource())
        audio::AudioManager::Instance().Init(new hom::HOMSoundMap, true);
    if (splashPages.empty())
        return;
    TaskLoaderSplash splash(this, splashPages);
    splash.Run();
}

void MORVApp::InitScripts() {
    console::Console& console = console::Console::Instance();
    // Runs a second time: the start-up ran it just before, and the scripts expect both runs.
    console.Execute("ReloadGame()");
    console.BindKey(kEscapeKey, "QuitGame()");
    console.BindKey(kF3Key, "CaptureAutoScreenshot()");
    RegisterGameNatives(console.GetState());
    HOMGameRMS::RegisterConsoleCommands(console.GetState());
    hom::RegisterDataConsoleCommands(console.GetState());
    MORVGameState::RegisterConsoleCommands(console.GetState());
    // Locked, the console neither opens nor draws; its key bindings still run.
    console.SetLocked(true);
}

void MORVApp::LoadContent() {
    if (IsQuitting())
        return;
    loadingDone = loadingTotal > 0 ? loadingDone * kUnitsTotal / loadingTotal : 0;
    loadingTotal = kUnitsTotal;
    // Pictures load on their first lookup, on the main thread: the worker makes no textures.
    ui::SpriteSet::Instance().deferredLoading = true;
    // The scene editor's key works in cheat mode only.
    background::BGScene::cheatModeQuery = [] {
        GameApp* app = GameApp::Instance();
        return app && app->IsCheatMode();
    };
    background::BGEditor::Install();
    {
        TaskLoaderAssets assets(this, SpriteSetFiles(), {"ui/skins.skin"}, true, false);
        assets.Run();
    }
    if (IsQuitting())
        return;
    ui::SpriteSet::Instance().Load("ui_img/bordersprites.lua", true);
    screenBorder = std::make_unique<ui::UIScreenBorder>("border_left", "border_right", "", "");
    if (Graphics* graphics = Graphics::Instance())
        graphics->screenBorder = screenBorder.get();
    if (hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance())
        hooks->RegisterTypes();
    // The game's item glows and win effect.
    MORVRegisterItemGlows();
    MORVRegisterWinFX();
    hom::HOMCursorManager::Instance().BuildCursorTable();
    // Both dialog files are read before the first dialog.
    dialog::DialogDatabase::Instance();
    dialog::SlotAnimationFactory::Instance();
    ELOG(MSG_COMMENT) << "Loading units : " << loadingDone << ", total units " << loadingTotal;
    loadingDone = loadingTotal - 1;
    screen::values.pixelSnap = true;

    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    flow.AddState("loading", new gameflow::UIState(GetCamera(), "ui/loading.ui", "", ""));
    flow.AddState(MORVMainMenuState::kStateName, new MORVMainMenuState(GetCamera()));
    // The play screen needs the framework's hooks object, which the entry point makes.
    if (hom::HOMSysOpt::Instance())
        flow.AddState(MORVGameState::kStateName, new MORVGameState(GetCamera()));
    flow.AddState("credits", new MORVCreditState(GetCamera()));

    SetUpMainMenu();
    ShowBuildVersion(kBuildMajor, kBuildMinor);
    console::Console::Instance().SetLocked(false);
    contentLoaded = true;
    // The developer showcase; the configuration may ask to start there instead of the menu.
    const char* firstState = showcase::AddShowcaseState(GetCamera(), config) ? "showcase" : "MainMenu";
    flow.GoToState("loading", 0.0f);
    flow.ChangeStateWithTransition("fade", firstState, "", nullptr, nullptr);
    loadingPanel = ui::UIManager::Instance().LoadPanel("ui/loading.ui");
    progressWidget = loadingPanel ? loadingPanel->FindProgress("LoadingProgress") : nullptr;
    loadingDone = (loadingTotal * kUnitsTotal - kUnitsTotal) / loadingTotal;
    loadingTotal = kUnitsTotal;
    // No further loading frames are drawn.
    ui::UIManager::Instance().loadingCallback = {};
}

void MORVApp::SetUpMainMenu() {
    // The game settings register the menus' popups and the ready-made prompt and yes/no boxes.
    GameApp::SetUpMainMenu();
    // Made now, not on first use: their panels are then loaded with the rest, before play starts.
    MORVPromptIcon::Instance();
    MORVPausePanel::Instance();
    MORVLevelCheat::Instance();
    hom::HOMHelpUI::Instance();
    if (ui::UIWidget* dialogPanel = ui::UIManager::Instance().LoadPanel("ui/dialog.ui"))
        dialogPanel->SetVisible(false);
    gameflow::UIPopupManager::Instance().SetDimPanel("ui/fade_panel.ui");
    if (auto* menu = dynamic_cast<gameflow::UIState*>(gameflow::GameFlowManager::Instance().Find("MainMenu")))
        BindMainMenu(menu);
}

std::string MORVApp::GetSaveFileName() {
    return "morv_" + saveFileName + "_completion_test.rms";
}

void MORVApp::MountArchives() {
    // The sample ships loose files; without the archive every file is read from the folder tree.
    std::error_code error;
    if (std::filesystem::is_regular_file(kDataArchive, error))
        vfs::VFS::Instance().Mount(kDataArchive);
}

std::vector<std::string> MORVApp::FindDamagedContent() {
    std::vector<std::string> damaged;
    // Loaded here as on their first use; the store's load reads the inventory through the item table.
    for (const char* table : {"items", "room", "actions"}) {
        const hom::DataTableEntry* entry = hom::FindDataTable(table);
        hom::DataTableInfo& info = entry->instance();
        if (!info.IsLoaded())
            damaged.push_back(info.GetFileName());
    }
    for (const char* panel : {MORVMainMenuState::kPanelFile, "ui/game_screen.ui"})
        if (!PanelFileLoads(panel))
            damaged.emplace_back(panel);
    return damaged;
}

GameRMS* MORVApp::CreateRMS() {
    // The record kinds come first: the store reads its file at once, and without them the mini-game
    // block's magic, which the tutorial block shares, would be taken for the tutorial's.
    hom::HOMMinigameSaveData::Instance().RegisterKinds();
    // The game's colour dropper keeps its colours as the framework's does.
    hom::HOMMinigameSaveData::Instance().Register("morv_colordrop",
                                                  &hom::HOMMinigameSaveRecordColorDrop::Create,
                                                  &hom::HOMMinigameSaveRecordColorDrop::ReadPayload,
                                                  &hom::HOMMinigameSaveRecordColorDrop::WritePayload, false);
    hom::JournalEnabled = true;
    return new MORVGameRMS(windowHandler ? windowHandler->saveFolder : std::string(), GetSaveFileName());
}

GameSettings* MORVApp::CreateGameSettings() {
    return new MORVGameSettings();
}

bool MORVApp::Shutdown() {
    if (Graphics* graphics = Graphics::Instance(); graphics && graphics->screenBorder == screenBorder.get())
        graphics->screenBorder = nullptr;
    screenBorder.reset();
    contentLoaded = false;
    // Process-wide switches the content loading turned on.
    ui::SpriteSet::Instance().deferredLoading = false;
    screen::values.pixelSnap = false;
    return GameApp::Shutdown();
}
