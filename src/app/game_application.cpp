/*
 * Runs the game from start-up to shutdown. The constructor registers the one application object;
 * Init checks the content, reads the configuration, sets up display, console and camera, then
 * loads the game's content; Tick runs one frame and tells whether to go on; Shutdown takes the
 * parts down in an order that lets each still use what it needs. Callbacks that carry no pointer
 * find the application through GameApp::Instance and must allow for null. While content loads,
 * UpdateLoadingProgress draws frames of its own, on the main thread or on a loading task's worker.
 */
#include "app/game_application.h"

#include <ctime>
#include <cwchar>
#include <lua.hpp>

#include "app/boot_loader.h"
#include "app/bound_widgets.h"
#include "app/credit_state.h"
#include "app/game_rms.h"
#include "app/game_script_host.h"
#include "app/game_settings.h"
#include "app/window_handler_win32.h"
#include "audio/audio_manager.h"
#include "audio/audio_set.h"
#include "audio/bass_audio.h"
#include "foundation/abstract_camera.h"
#include "foundation/console.h"
#include "foundation/file_io.h"
#include "foundation/frame_timer.h"
#include "foundation/input_host.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/random.h"
#include "foundation/resman.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "foundation/system_error.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/storyboard.h"
#include "gameflow/ui_popup.h"
#include "gameflow/ui_state.h"
#include "graphics/debug_draw.h"
#include "graphics/font.h"
#include "graphics/font_manager.h"
#include "graphics/game_script.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "graphics/strman.h"
#include "graphics/surface.h"
#include "graphics/swear.h"
#include "platform/gpu/gfxdev.h"
#include "platform/window/message_box.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress.h"
#include "ui/ui_widget.h"

// Pixels between the window's edge and the centred design area, set by SetUpDisplay and copied to
// the graphics margins. Both must change together.
int g_letterboxX = 0;
int g_letterboxY = 0;

namespace {
// Does not own the application. The constructor sets it; the destructor clears it only while it
// still points at the object being destroyed.
GameApp* g_application = nullptr;

const char* const kDeviceFailureText =
    "We had a problem initializing the window. It looks like we won't be able to start the game. ";
const char* const kDeviceFailureCaption = "Unable to init DX8";

// The camera draws through whatever graphics object is current.
class GraphicsSceneDevice : public camera::SceneDevice {
public:
    // The graphics object is looked up on each call, not stored: this device is made in the
    // application's constructor, before OnStartUp sets up the graphics, and Shutdown destroys the
    // graphics first.
    bool BeginScene() override { return Graphics::Instance() && Graphics::Instance()->BeginScene(); }
    void EndScene() override {
        if (Graphics::Instance())
            Graphics::Instance()->EndScene();
    }
    void Clear(uint32_t color, float depth, uint32_t stencil, bool target, bool clearDepth,
               bool clearStencil) override {
        if (Graphics::Instance())
            Graphics::Instance()->Clear(color, depth, stencil, target, clearDepth, clearStencil);
    }
    bool Present() override { return Graphics::Instance() && Graphics::Instance()->Present(); }
    void SetTransform(uint32_t kind, const math::Matrix4& matrix) override {
        if (Graphics::Instance())
            Graphics::Instance()->SetTransform(kind, matrix);
    }
};

// What the game flow reads of the application.
class FlowLink : public gameflow::FlowApplication {
public:
    // Keeps a reference, so the application must outlive the link; Shutdown takes the link away
    // from the flow manager.
    explicit FlowLink(GameApp& app) : app(app) {}
    // Without a window handler this and the next two queries answer false, while DrawOverlay
    // answers true.
    bool IsWindowSuspended() const override { return app.windowHandler && app.windowHandler->suspended; }
    bool IsWindowActive() const override { return app.windowHandler && app.windowHandler->active; }
    bool IsFullscreen() const override { return app.windowHandler && app.windowHandler->fullscreen; }
    bool ResetDevice() override { return app.ResetDevice(); }
    bool IsAltDown() const override { return input::IsAltDown(); }
    bool DrawOverlay() override { return !app.windowHandler || app.windowHandler->DrawOverlay(false); }

private:
    GameApp& app;
};

// Takes the text from the string lookup when one is installed and knows the key; otherwise the
// built-in English text serves, so a start-up box is never blank for want of a translation.
std::string StartUpText(const char* key, const char* fallback) {
    const util::StringLookup lookup = util::GetStringLookup();
    const std::wstring text = lookup ? lookup(key) : std::wstring();
    return text.empty() ? std::string(fallback) : util::ToNarrow(text);
}

std::string DamagedContentCaption() {
    return StartUpText("CONTENT_DAMAGED_HEADER", "Game Files Damaged");
}

std::string DamagedContentMessage(const std::string& files) {
    std::string text = StartUpText(
        "CONTENT_DAMAGED_MSG", "The game cannot start: a file it needs is missing or damaged:\n%PARAM%\n"
                               "Your saved games have not been changed. Reinstalling the game repairs it.");
    // Only the first placeholder is filled, and 7 is its length. A translation without it is shown
    // as it stands, without the file names.
    const size_t at = text.find("%PARAM%");
    if (at != std::string::npos)
        text.replace(at, 7, files);
    return text;
}

// The widget or one of its children, at any depth, carries the name.
bool PanelHolds(const script::LuaObject& widget, std::string_view name) {
    // The search goes depth first and stops at the first match. A widget without a Children table
    // ends its branch.
    const script::LuaObject own = widget.GetByName("Name");
    if (own.IsString() && bound_widgets::SameName(own.GetString(), name))
        return true;
    const script::LuaObject children = widget.GetByName("Children");
    if (!children.IsTable())
        return false;
    for (int i = 1, count = children.GetCount(); i <= count; ++i) {
        const script::LuaObject child = children.GetByIndex(i);
        if (child.IsTable() && PanelHolds(child, name))
            return true;
    }
    return false;
}

// Engine operations the console's script functions call.
int NativeQuit(lua_State*) {
    if (GameApp* app = GameApp::Instance())
        app->Quit();
    return 0;
}

// "SetupLanguage(name)" of the console file: the game-script object does the set-up (string table, fonts
// file, rules, localized pictures); without one the UI only learns the name. The name reaches this point
// as a string argument, never as script text.
int NativeSetupLanguage(lua_State* state) {
    // lua_tostring gives null for anything but a string or a number, so a call without a usable
    // argument ends in the refusal below.
    const char* name = lua_tostring(state, 1);
    GameApp* app = GameApp::Instance();
    if (!name || !app || !GameApp::IsPlainName(name)) {
        ELOG(MSG_ERROR) << "Refused language name " << (name ? name : "(none)");
        return 0;
    }
    std::string language = name;
    if (GameScript* script = GameScript::Instance()) {
        script->SetupLanguage(language);
        // A language it cannot load falls back to the default one.
        language = GameScript::GetCurrentLanguage();
    } else {
        ui::UIManager::Instance().language = language;
        // Any other name clears the flag, so changing from one of these four languages to another
        // one takes effect.
        ui::UIManager::eastAsianText = language == "taiwanese" || language == "japanese" ||
                                       language == "chinese" || language == "korean";
    }
    ELOG(MSG_INIT) << "Language set up: " << language;
    return 0;
}

int NativeCaptureScreenshot(lua_State*) {
    GameApp* app = GameApp::Instance();
    Graphics* graphics = Graphics::Instance();
    if (!app || !graphics || !app->windowHandler)
        return 0;
    // The count goes up before it is used: from 0 the first name is screenshot001. Past 999 the
    // number simply grows longer.
    graphics->RequestScreenshot(
        app->windowHandler->saveFolder + util::Format("screenshot%03d", ++app->screenshotCount), false);
    return 0;
}

int NativeGoToState(lua_State* state) {
    const char* name = lua_tostring(state, 1);
    // The second argument may be left out and then counts as 0; a value that is no number raises a
    // Lua error.
    if (name)
        gameflow::GameFlowManager::Instance().GoToState(name, float(luaL_optnumber(state, 2, 0.0)));
    return 0;
}

void RegisterConsoleNatives(lua_State* state) {
    if (!state)
        return;
    // The null pair ends the list for luaL_register, which leaves the library table on the stack;
    // the pop below removes it.
    static const luaL_Reg natives[] = {{"Quit", NativeQuit},
                                       {"SetupLanguage", NativeSetupLanguage},
                                       {"CaptureScreenshot", NativeCaptureScreenshot},
                                       {"GoToState", NativeGoToState},
                                       {nullptr, nullptr}};
    luaL_register(state, "Engine", natives);
    lua_pop(state, 1);
}

// The main menu's buttons reach the game settings through the application, which may have none.
template <void (GameSettings::*Method)()> void MenuCallback(void* application, int, ui::UIWidget*) {
    if (GameSettings* settings = static_cast<GameApp*>(application)->GetGameSettings())
        (settings->*Method)();
}

// The menu's new-player button opens the name box offering a name, as every other way to it does.
void FillNewProfileBox(void*, void*) {
    // Bound with a null argument in BindMainMenu, so the application comes from Instance and not
    // from the parameters.
    GameApp* application = GameApp::Instance();
    GameSettings* settings = application ? application->GetGameSettings() : nullptr;
    if (settings)
        settings->SetUpCreateProfileMenu(gameflow::UIPopupManager::Instance().FindPopup("createprofile"),
                                         false);
}

// Back from the credits: the settings popup opens over the menu again.
void ReopenSettings(void* application, void*) {
    // The popup opens even when there are no game settings; it is then just not filled in.
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().ShowPopup("Settings");
    GameSettings* settings = static_cast<GameApp*>(application)->GetGameSettings();
    if (popup && settings)
        settings->SetUpSettingsMenu(popup, false);
}
} // namespace

GameApp* GameApp::Instance() {
    return g_application;
}
void GameApp::ClearInstance() {
    g_application = nullptr;
}

GameApp::GameApp(WindowHandlerWin32* handler, const std::string& logPath) : windowHandler(handler) {
    g_application = this;
    sceneDevice = std::make_unique<GraphicsSceneDevice>();
    flowLink = std::make_unique<FlowLink>(*this);
    // Loads a first table from the system's language, since LoadConfig picks the player's own only
    // later. The false keeps to this class's path: a derived class's override cannot be reached
    // while this constructor runs.
    if (windowHandler)
        ChooseStringTable(windowHandler->GetSystemLanguage(), false);
    util::Log& log = util::Log::Instance();
    log.Open(logPath);
    log.decorated = true;
    log.flushEachEntry = true;
    ELOG(MSG_INIT) << "Logfile created";
}

GameApp::~GameApp() {
    // The handler passed to the constructor is owned from then on and must not be deleted
    // elsewhere.
    delete windowHandler;
    windowHandler = nullptr;
    // If ClearInstance was called or another application has registered since, the shared game
    // script is left alone.
    if (g_application == this) {
        GameScript::SetInstance(nullptr);
        g_application = nullptr;
    }
}

bool GameApp::IsPlainName(const std::string& name) {
    return util::IsPlainName(name);
}

// Turns text into a single-quoted Lua literal, so that it can stand inside script text as one
// string: it's becomes 'it\'s'.
std::string GameApp::LuaQuote(const std::string& text) {
    std::string out = "'";
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            // Three digits keep a following digit apart: byte 1 and then "2" gives \0012, which
            // Lua reads as byte 1 and the character 2. Bytes are taken unsigned, so those from 128
            // up pass unchanged.
            if (c < 32 || c == 127)
                out += util::Format("\\%03d", c);
            else
                out += char(c);
        }
    }
    return out + "'";
}

void GameApp::ChooseStringTable(const std::string& languageName, bool useOwnPath) {
    // The qualified call pins this class's path, while the unqualified one lets a derived game's
    // override answer.
    const std::string path =
        useOwnPath ? GetLocalizationPath(languageName) : GameApp::GetLocalizationPath(languageName);
    const std::string english =
        useOwnPath ? GetLocalizationPath("english") : GameApp::GetLocalizationPath("english");
    // A language without a table gets the English one: "german" loads localization/german.bin only
    // if that file exists.
    stringTablePath = util::FileIO::Exists(path) ? path : english;
    lang::StrMan::Instance().Load(stringTablePath);
}

std::string GameApp::GetLocalizationPath(const std::string& languageName) {
    return "localization/" + languageName + ".bin";
}

bool GameApp::IsCheatMode() {
    if (!rms)
        return false;
    const GameRMS::ProfileRecord* profile = rms->GetCurrentProfile();
    return profile && profile->cheat != 0;
}

// Without a window handler the answer is true: Tick then reports the end, and OnStartUp stops
// right after the configuration is read.
bool GameApp::IsQuitting() {
    // Also between start-up steps that do not service the window.
    return !windowHandler || windowHandler->TakeStopRequest();
}

bool GameApp::Quit() {
    if (windowHandler)
        windowHandler->Quit();
    return true;
}

bool GameApp::ResetDevice() {
    return windowHandler && windowHandler->ResetDevice();
}

void GameApp::StepLoadingProgress() {
    ui::UIManager::Instance().StepLoadingProgress();
}

// The numbers are kept because the main menu's panel may not exist yet; RefreshBuildVersion can
// write them again later.
void GameApp::ShowBuildVersion(int major, int minor) {
    buildMajor = major;
    buildMinor = minor;
    RefreshBuildVersion();
}

void GameApp::RefreshBuildVersion() {
    // A negative number means there is no version to show, and the panel keeps its text.
    if (buildMajor < 0 || buildMinor < 0)
        return;
    ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("main_menu");
    ui::UIWidget* version = panel ? panel->FindChild("Version") : nullptr;
    if (!version)
        return;
    // The words are the table's, the numbers ours: the table's text is never a format.
    const std::wstring words = lang::StrMan::Instance().GetText("BUILD_VERSION_TXT");
    if (words.empty()) {
        ui::UIWidget::SetTextF(version, "Build version %i.%i", buildMajor, buildMinor);
        return;
    }
    // Two non-negative 32-bit numbers need at most 10 digits each, so with space, point and end
    // mark 23 characters suffice. Words "Build" with 1 and 4 show "Build 1.4".
    wchar_t number[32];
    std::swprintf(number, sizeof(number) / sizeof(number[0]), L" %i.%i", buildMajor, buildMinor);
    version->SetTextW(words + number);
}

void GameApp::CreateGameScript() {
    // Ownership goes to the GameScript class; the application's destructor releases the object by
    // setting a null instance.
    GameScript::SetInstance(std::make_unique<GameScript>(MakeGameScriptHost(*this)));
}

GameRMS* GameApp::CreateRMS() {
    // The caller owns the result. LoadConfig settles the save file name before it calls this,
    // because the name is fixed here.
    return new GameRMS(windowHandler ? windowHandler->saveFolder : std::string(), GetSaveFileName());
}

GameSettings* GameApp::CreateGameSettings() {
    return new GameSettings();
}

bool GameApp::Init() {
    // The game script comes first and the archives are mounted before OnStartUp, which reads the
    // first game files. A false from OnStartUp ends Init before any content is loaded.
    CreateGameScript();
    MountArchives();
    if (!OnStartUp())
        return false;
    if (AllowHotReload()) {
        res::AutoReload::FontReloader() = [] {
            for (const auto& entry : FontManager::Instance())
                if (entry.second)
                    entry.second->Reload();
        };
        res::AutoReload::Instance(); // listens to the keyboard from now on
    }
    // A given seed makes the random numbers repeatable; otherwise the clock supplies one. The C
    // library's generator and the util one both start from it.
    const uint32_t seed = randomSeed.value_or(static_cast<uint32_t>(std::time(nullptr)));
    std::srand(seed);
    util::SeedRand(seed);
    console::Console::Instance().Execute("ReloadGame()");
    InitScripts();
    // From here on loading steps redraw the loading screen. The callback carries this object's
    // address, so Shutdown must clear it; the audio hook has no argument and looks the application
    // up.
    ui::UIManager::Instance().loadingCallback = {&GameApp::UpdateLoadingProgress, this};
    audio::SetLoadingStepHook([] {
        if (GameApp* app = GameApp::Instance())
            GameApp::UpdateLoadingProgress(app);
    });
    LoadContent();
    if (loadingPanel)
        loadingPanel->visible = false;
    return true;
}

// Works in a fixed order: the save file name decides which store is opened, and the store's saved
// language must be loaded before the language can be chosen.
void GameApp::LoadConfig(const std::string& file) {
    // A script that never returns would hold the game before its window opens.
    config.LoadScript(file, script::kScriptInstructionBudget);
    std::string saveSetting;
    config.GetObjectString("corvane", saveSetting, "Config", "SaveFile");
    // A name that is not plain falls back to the same default as a setting that is absent, so the
    // store always gets a plain name from here.
    if (IsPlainName(saveSetting)) {
        saveFileName = saveSetting;
    } else {
        ELOG(MSG_WARNING) << "Refused save file name " << saveSetting << ", using corvane";
        saveFileName = "corvane";
    }
    // A game may give its own default before Init; the setting overrides it.
    const std::string defaultCheatProfile = cheatProfileName;
    config.GetObjectString(defaultCheatProfile, cheatProfileName, "Config", "CheatProfile");
    frameCap = config.GetObjectBool(frameCap, "Config", "FrameCap");
    if (!frameCap)
        ELOG(MSG_INIT) << "Frame rate not capped";

    rms.reset(CreateRMS());
    GameRMS::SetInstance(rms.get());
    rms->SetCheatProfileName(GetCheatProfileName());
    rms->Load();

    std::string setting;
    config.GetObjectString("auto", setting, "Config", "Language");
    const bool force = config.GetObjectBool(false, "Config", "ForceLang");
    std::string saved = rms->GetLanguage();
    if (!saved.empty() && !IsPlainName(saved)) {
        ELOG(MSG_WARNING) << "Refused saved language name";
        saved.clear();
    }
    // The player's saved language wins over the setting unless ForceLang is set: with "german" in
    // the configuration and "french" saved, French is chosen, and German when forced.
    std::string chosen = (force || saved.empty()) ? setting : saved;
    if (util::ToLower(chosen) == "auto")
        chosen = windowHandler ? windowHandler->GetSystemLanguage() : GetDefaultLanguage();
    // Checked once more, because the name may by now come from the configuration or the system; it
    // goes into the path of the string table.
    if (!IsPlainName(chosen)) {
        ELOG(MSG_WARNING) << "Refused language name " << chosen << ", using " << GetDefaultLanguage();
        chosen = GetDefaultLanguage();
    }
    language = chosen;
    // Stored so that OnStartUp can read it back for the console's SetupLanguage call; once saved,
    // it also takes precedence at the next start.
    rms->SetLanguage(language);
    ChooseStringTable(language, true);
    ELOG(MSG_INIT) << "Configuration read: save file " << saveFileName << ", language " << language;
}

// Needs a window handler and an existing Graphics object, as neither is tested here; OnStartUp
// runs InitGraphics first. The checks go from weakest to strongest, so a later one overrules an
// earlier one.
bool GameApp::SetUpDisplay() {
    WindowHandlerWin32& handler = *windowHandler;
    Graphics* graphics = Graphics::Instance();
    if (ForceFullscreen())
        fullscreen = true;
    int desktopW = 0, desktopH = 0, depth = 0;
    handler.GetDesktopMode(desktopW, desktopH, depth);
    if (!fullscreen) {
        int frameW = 0, frameH = 0;
        handler.GetFrameSize(frameW, frameH);
        // The window's frame counts too: a 1024 x 768 picture with a frame of 16 x 39 needs 1040 x
        // 807, which is too tall for a 1280 x 800 desktop.
        if (unsigned(handler.width + frameW) > unsigned(desktopW) ||
            unsigned(handler.height + frameH) > unsigned(desktopH)) {
            ELOG(MSG_WARNING)
                << "Computer unable to support windowed mode, resolution too low! Changing to fullscreen";
            fullscreen = true;
            // Tick shows the prompt later. Where fullscreen is not allowed the game goes back to a
            // window just below, and the prompt would be untrue.
            resolutionPromptPending = AllowFullscreen();
        }
    }
    if (!AllowFullscreen())
        fullscreen = false;
    // A desktop taller than wide forces a window over everything decided above, even
    // ForceFullscreen, and replaces the resolution prompt with its own.
    if (desktopH > desktopW) {
        portraitPromptPending = true;
        resolutionPromptPending = false;
        fullscreen = false;
    }
    if (fullscreen) {
        // The search starts from the window's size and may change it through w and h. When neither
        // case applies, the size goes on unchanged to FitToDesktop.
        uint32_t w = uint32_t(handler.width), h = uint32_t(handler.height);
        if (handler.desktopWidescreen)
            graphics->FindWidescreenMode(w, h, false);
        else if (handler.wideDesign)
            graphics->Find4x3Mode(w, h, false);
        handler.width = int(w);
        handler.height = int(h);
        handler.FitToDesktop(handler.width, handler.height);
    }
    // The spare pixels are split evenly: a width of 1366 with a design width of 1024 gives (1366 -
    // 1024) / 2 = 171 on each side. This must follow the last change of size above.
    g_letterboxX = (handler.width - handler.GetDesignWidth()) / 2;
    g_letterboxY = (handler.height - handler.GetDesignHeight()) / 2;
    graphics->marginX = g_letterboxX;
    graphics->marginY = g_letterboxY;
    ELOG(MSG_INIT) << "Creating the graphics device " << handler.width << " x " << handler.height
                   << (fullscreen ? " fullscreen" : " windowed");
    if (!graphics->CreateDevice(handler.width, handler.height, fullscreen, false)) {
        // A failed window has nothing left to fall back on and ends the start-up. A failed
        // fullscreen device gets one more try as a window.
        if (!fullscreen) {
            window::ShowMessageBox(kDeviceFailureCaption, kDeviceFailureText);
            return false;
        }
        ELOG(MSG_ERROR) << "**** UNABLE TO START FULLSCREEN ****";
        ELOG(MSG_ERROR) << "**** Forcing windowed mode ****";
        fullscreen = false;
        // The desktop must have its own mode back before a window is opened on it.
        if (handler.desktopChanged)
            handler.RestoreDesktopMode();
        // The second try uses exactly the design size, so there is no margin left to centre.
        g_letterboxX = g_letterboxY = 0;
        graphics->marginX = graphics->marginY = 0;
        handler.width = handler.GetDesignWidth();
        handler.height = handler.GetDesignHeight();
        if (!graphics->CreateDevice(handler.width, handler.height, false, false)) {
            window::ShowMessageBox(kDeviceFailureCaption, kDeviceFailureText);
            return false;
        }
    }
    graphics->RegisterImageTypes();
    graphics->SetLinearFiltering(graphics->hardwareLevel >= 1);
    // Set only once a device exists, so the handler holds the mode really in use, which may differ
    // from the player's setting.
    handler.fullscreen = fullscreen;
    return true;
}

// Runs the panel file in a Lua state of its own, which ends with this call. The file passes when
// it defines a Panel table holding each widget the game binds by name.
bool GameApp::PanelFileLoads(const std::string& path) {
    script::StateHolder holder;
    if (!holder.LoadScript(path))
        return false;
    script::LuaObject panel;
    holder.GetObject(panel, "Panel");
    if (!panel.IsTable())
        return false;
    bool whole = true;
    for (std::string_view widget : bound_widgets::In(path)) {
        if (!PanelHolds(panel, widget)) {
            ELOG(MSG_ERROR) << "The panel " << path << " has no widget " << std::string(widget)
                            << ", which the game binds";
            // The loop goes on after a failure, so the log names every absent widget at once.
            whole = false;
        }
    }
    return whole;
}

// The steps depend on each other: content is checked before anything is read from the store, the
// store supplies the display mode, and the device must exist before splash, fonts and panels.
// False means that the game must not go on.
bool GameApp::OnStartUp() {
    // A request to end the program stops the files' scripts too: that is no damage, and the start-up ends
    // its own way below.
    if (const std::vector<std::string> damaged = FindDamagedContent(); !damaged.empty() && !IsQuitting()) {
        std::string files;
        for (const std::string& file : damaged)
            files += (files.empty() ? "" : ", ") + file;
        ELOG(MSG_ERROR) << "Game files missing or damaged: " << files
                        << "; the game stops, the saves untouched";
        window::ShowMessageBox(DamagedContentCaption(), DamagedContentMessage(files));
        return false;
    }
    LoadConfig("config.ini");
    if (IsQuitting())
        return false;
    // Before the splash, whose start-up starts the audio manager: the player's volumes hold from the first
    // sound on.
    audio::AudioManager::SetSavedVolumesQuery([](float& music, float& sound) {
        GameRMS* store = GameRMS::Instance();
        if (!store)
            return false;
        music = store->header.musicVolume;
        sound = store->header.soundVolume;
        return true;
    });
    // The player's wish is only the starting point; SetUpDisplay may overrule it.
    if (rms)
        fullscreen = rms->IsFullscreen();
    // If a graphics object already exists, window and device set-up are skipped. Otherwise
    // InitGraphics has to succeed before SetUpDisplay runs.
    if (!Graphics::Instance()) {
        if (!windowHandler || !windowHandler->InitGraphics() || !SetUpDisplay())
            return false;
    }
    util::SystemError::Instance().RetryPending();
    ELOG(MSG_INIT) << "Input initializes";
    ShowSplash();
    if (IsQuitting())
        return false;
    LoadFonts();
    console::Console& console = console::Console::Instance();
    console.imageLoader = [](const std::string& file) {
        return Graphics::Instance() ? Graphics::Instance()->LoadImage(file) : nullptr;
    };
    console.imageRelease = [](Image* image) { delete image; };
    console.painter = &GameApp::DrawConsole;
    console.Init("scripts/console.lua");
    RegisterConsoleNatives(console.GetState());
    ELOG(MSG_INIT) << "Console initialized";
    // The start-up calls need the console's state, which exists only from here on.
    if (rms) {
        // A language that is empty or not plain is replaced by English here too. The name becomes
        // part of script text, hence LuaQuote: the console runs SetupLanguage('english');
        std::string startLanguage = rms->GetLanguage();
        if (startLanguage.empty() || !IsPlainName(startLanguage))
            startLanguage = "english";
        console.Execute("OnStartUp()");
        console.Execute("SetupLanguage(" + LuaQuote(startLanguage) + ");");
    }
    lang::SwearFilter::Instance().Load("scripts/swear.lua");
    // Panels snap to the part of the screen the window shows.
    ui::UIManager::Instance().viewportQuery = [](float& x0, float& y0, float& x1, float& y1) {
        GameApp* app = GameApp::Instance();
        if (!app || !app->windowHandler)
            return false;
        app->windowHandler->GetViewportRect(x0, y0, x1, y1, false);
        return true;
    };
    ui::SpriteSet::Instance().Load("ui_img/loadingsprites.lua", 1);
    // The UI manager keeps the panel; these are borrowed pointers, and either may be null, which
    // the loading frame allows for.
    loadingPanel = ui::UIManager::Instance().LoadPanel("ui/loading.ui");
    if (loadingPanel)
        progressWidget = loadingPanel->FindProgress("LoadingProgress");

    // The camera draws through sceneDevice, so that object has to live longer than the camera.
    camera = std::make_unique<camera::FbCamera>(*sceneDevice, math::Vec3(0.0f, 0.0f, 0.0f),
                                                math::Vec3(0.0f, 0.0f, 1.0f), math::Vec3(0.0f, 1.0f, 0.0f),
                                                1.0f, 5000.0f, 60.0f, 1.0f);
    camera->SetClearColor(0xFF000000u);
    camera->LookAt(math::Vec3(0.0f, 20.0f, -20.0f), math::Vec3(0.0f, 0.0f, 0.0f),
                   math::Vec3(0.0f, 1.0f, 0.0f));
    camera->SetProjection(5.0f, 4000.0f, 30.0f, 1.3333334f);
    if (Graphics* graphics = Graphics::Instance())
        graphics->Clear(camera->GetClearColor(), 1.0f, 0, true, true, true);

    // Only lent: Shutdown sets this pointer back to null once the flow has shut down.
    gameflow::GameFlowManager::Instance().application = flowLink.get();
    audio::AudioManager::SetWindowActiveQuery([] {
        GameApp* app = GameApp::Instance();
        // A window that is closing no longer counts as active, even if it still has the focus.
        return app && app->windowHandler && app->windowHandler->active && !app->windowHandler->quit;
    });
    // Story pages greet the player by the current profile's name.
    gameflow::Storyboard::SetPlayerNameQuery([] {
        GameRMS* store = GameRMS::Instance();
        return store ? store->GetProfileName() : std::string();
    });
    return true;
}

bool GameApp::Tick() {
    // The timer is updated only further down, so the messages get the time step of the frame
    // before. A window handler is required here.
    windowHandler->PumpMessages(util::FrameTimer::Instance().GetDt());
    // Set anew for each frame, because loading frames switch the wait off.
    const bool retraceWait = WaitForRetrace(frameCap);
    // The messages just handled may have asked to quit; no further game frame is run then.
    if (!windowHandler->quit) {
        util::Profiler::Instance().BeginFrame();
        util::FrameTimer::Instance().Update();
        gameflow::GameFlowManager::Instance().GameLoop();
        gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
        // Prompts wait for the first running frame, as SetUpDisplay finds the problem before there
        // is a UI to show it. At most one opens per frame.
        if (resolutionPromptPending) {
            popups.ShowPrompt("", "RESOLUTION_TOO_SMALL_TXT", "OK_TXT", nullptr, false, true);
            // With fullscreen stored, the next start skips the window size check and so does not
            // prompt again.
            if (rms)
                rms->SetFullscreen(true);
            resolutionPromptPending = false;
        } else if (portraitPromptPending) {
            popups.ShowPrompt("", "PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT", "OK_TXT", nullptr, false, true);
            if (rms)
                rms->SetFullscreen(false);
            portraitPromptPending = false;
        }
        util::Profiler::Instance().EndFrame();
    }
    windowHandler->Idle();
    // Sleeping is needed only if the cap is on and the device does not wait by itself; doing both
    // would slow the frames twice.
    if (frameCap && !retraceWait)
        windowHandler->PaceFrame();
    return !IsQuitting();
}

// Answers false when there is no device, so that a capped Tick falls back to PaceFrame.
bool GameApp::WaitForRetrace(bool wait) {
    Graphics* graphics = Graphics::Instance();
    gfxdev::Device* device = graphics ? graphics->GetDevice() : nullptr;
    return device && device->SetPresentWait(wait);
}

void GameApp::UpdateLoadingProgress(void* application) {
    auto* app = static_cast<GameApp*>(application);
    // A step whose frame cannot begin returns here and is not counted, so the bar stands still
    // while the window is inactive.
    if (!app || !app->BeginLoadingFrame())
        return;
    {
        // On a loading task's worker, window events on the main thread read the panels meanwhile.
        std::unique_lock<std::mutex> events;
        // On the main thread the lock stays empty. The enclosing block releases it before the
        // frame is presented, so window events are not held up by that.
        if (TaskLoader* task = TaskLoader::WorkerTask())
            events = task->LockEvents();
        ++app->loadingDone;
        // 30 steps of 120 give 0.25. Nothing here limits the value, so more steps than the total
        // would take it past 1.
        if (app->progressWidget)
            app->progressWidget->SetProgress(float(app->loadingDone) / float(app->loadingTotal));
        if (app->loadingPanel) {
            app->loadingPanel->visible = false;
            app->loadingPanel->Render(true);
        }
    }
    app->RenderLoadingFrame();
}

// True means that a scene is open, and RenderLoadingFrame must then follow to close it. After a
// false it must not be called.
bool GameApp::BeginLoadingFrame() {
    // On a loading task's worker the window belongs to the main thread; its state comes through the task.
    const TaskLoader* task = TaskLoader::WorkerTask();
    if (task ? !task->IsWindowActive() : (!windowHandler || !windowHandler->active))
        return false;
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return false;
    // A loading frame is drawn for every unit loaded: a wait for the retrace would hold the loading.
    WaitForRetrace(false);
    graphics->SetLinearFiltering(true);
    graphics->SetDefaultRenderStates();
    graphics->Clear(0xFFFFFFFFu, 1.0f, 0, true, true, true);
    return graphics->BeginScene();
}

bool GameApp::RenderLoadingFrame() {
    Graphics* graphics = Graphics::Instance();
    // Text and debug shapes are queued, so they have to be flushed while the scene is still open.
    FontManager::Instance().Flush();
    dd::DebugDraw::Instance().Flush();
    // The main loop does not run during loading, so the audio is moved on from here with a fixed
    // step of 0.1.
    audio::BassAudio::Instance().Update(0.1f);
    if (graphics) {
        graphics->EndScene();
        graphics->Present();
        graphics->SetLinearFiltering(true);
    }
    // A worker leaves the window to the main thread: it idles through its task and reads the quit
    // request there.
    if (const TaskLoader* task = TaskLoader::WorkerTask()) {
        task->WorkerIdle();
        return !task->IsQuitRequested();
    }
    // BeginLoadingFrame has already made sure of the window handler on this path. The messages are
    // pumped so that the window still answers during a long load.
    windowHandler->Idle();
    windowHandler->PumpMessages(0.1f);
    return !windowHandler->quit;
}

void GameApp::DrawConsole(console::Console& console) {
    if (console.locked || !console.visible)
        return;
    FontManager& fonts = FontManager::Instance();
    Font* font = fonts.GetDefaultFont();
    if (!font)
        return;
    Graphics* graphics = Graphics::Instance();
    if (console.background && graphics) {
        console.background->Update();
        console.background->Bind(0);
        // Six vertices make the two triangles of the background. Positions are fractions of the
        // screen: full width, from the top down to backgroundHeight.
        gfx::Vertex quad[6];
        const int count = gfx::BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, console.backgroundHeight),
                                         math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0xFFFFFFFFu, quad);
        graphics->SetRenderState(gfx::kRsSrcBlend, 7);
        graphics->SetRenderState(gfx::kRsDestBlend, 8);
        graphics->DrawPrimitive(quad, uint32_t(count), gfx::kTriangleList);
    }
    const float lineHeight = font->GetLineHeight();
    // Newest line at the bottom, older ones upward while there is room; neighbours overlap by 5 pixels.
    const std::vector<std::string> lines = console.GetLines();
    float y = console.textHeight;
    // The test comes before the step up, so the last line may begin above the screen. With a text
    // height of 0.05 and steps of 0.02 the lines start at 0.03, 0.01 and -0.01.
    for (auto line = lines.rbegin(); line != lines.rend() && y > 0.0f; ++line) {
        math::Vec2 position(0.0f, 0.0f);
        math::Vec2 size(0.0f, 0.0f);
        font->MeasureText(*line, math::Vec2(1.0f, 1.0f), position, size, Font::kMeasureFlags);
        y -= size.y - 5.0f * screen::values.inverseHeight;
        font->DrawText(*line, math::Vec2(0.02f, y), math::Vec2(1.0f, 1.0f), Font::kMeasureFlags, 0xFFFFFFFFu);
    }
    // The command line is passed as an argument to "%s", so a percent sign typed by the user is
    // shown and not read as a format.
    fonts.PrintWithFont(font, math::Vec2(0.01f, console.backgroundHeight - lineHeight), "%s",
                        console.commandLine.c_str());
    fonts.Flush();
}

void GameApp::ResetLoadingProgress(int total) {
    loadingDone = 0;
    // A total of zero or less keeps the former one, so this call cannot bring a zero into the
    // division in UpdateLoadingProgress.
    if (total > 0)
        loadingTotal = total;
}

void GameApp::SetUpMainMenu() {
    // The settings come before the menu, whose buttons ask for them when pressed. A derived game
    // may create none, so each use tests for null.
    gameSettings.reset(CreateGameSettings());
    if (gameSettings)
        gameSettings->LoadMenus();
    // A game with its own main menu stops here and gets no credits state either, unless it calls
    // AddCreditsState itself.
    if (!UseDefaultMainMenu())
        return;
    auto* menu = new gameflow::UIState(camera.get(), "ui/main_menu.ui", "", "");
    // Buttons are bound only on a state the manager accepted; after a refusal the pointer is not
    // touched again.
    if (gameflow::GameFlowManager::Instance().AddState("MainMenu", menu))
        BindMainMenu(menu);
    AddCreditsState();
}

void GameApp::BindMainMenu(gameflow::UIState* menu) {
    if (!menu)
        return;
    // HIGHSCORE is the button that opens the name box. The three below carry this object's
    // address, so the application must outlive the menu.
    menu->BindPopupButton("HIGHSCORE", "createprofile", &FillNewProfileBox, nullptr);
    menu->SetWidgetCallback("SETTINGS", this, &MenuCallback<&GameSettings::ShowSettings>,
                            ui::kEventLmbRelease);
    menu->SetWidgetCallback("CHANGE_USER", this, &MenuCallback<&GameSettings::ShowProfileMenu>,
                            ui::kEventLmbRelease);
    menu->SetWidgetCallback("QUIT_GAME", this, &MenuCallback<&GameSettings::AskQuit>, ui::kEventLmbRelease);
}

void GameApp::AddCreditsState() {
    auto* credits = new CreditState(camera.get());
    // ReturnWidget leads back to MainMenu, and ReopenSettings receives this object as its first
    // argument.
    if (gameflow::GameFlowManager::Instance().AddState("credits", credits))
        credits->BindTransitionButton("ReturnWidget", "MainMenu", "", this, &ReopenSettings, nullptr);
}

bool GameApp::Shutdown() {
    if (windowHandler)
        windowHandler->OnShutdown();
    audio::BassAudio::Instance().Stop();
    ELOG(MSG_INIT) << "Server connection shutdown";
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    // The flow shuts down while it still has its link to the application; the link is taken away
    // only afterwards.
    flow.Shutdown();
    flow.application = nullptr;
    ELOG(MSG_INIT) << "Gameflow manager shutdown";
    FontManager::Instance().Shutdown();
    ELOG(MSG_INIT) << "Font manager shutdown";
    console::Console& console = console::Console::Instance();
    // The image hooks stay until the console has shut down, since it may still have a picture to
    // release through them.
    console.Shutdown();
    console.painter = nullptr;
    console.imageLoader = nullptr;
    console.imageRelease = nullptr;
    ELOG(MSG_INIT) << "Console shutdown";
    // The UI may hold this camera's address; it is cleared before the camera is freed, but a
    // camera set by someone else is left in place.
    if (ui::UIManager::Instance().camera == camera.get())
        ui::UIManager::Instance().camera = nullptr;
    camera.reset();
    // The popups' panels go with the UI.
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().Clear();
    // The panels went with the UI manager's Clear, so both pointers would dangle.
    loadingPanel = nullptr;
    progressWidget = nullptr;
    // These hooks reach back into the application or its parts and must not be called once those
    // are gone.
    ui::UIManager::Instance().loadingCallback = {};
    ui::UIManager::Instance().viewportQuery = nullptr;
    gameflow::Storyboard::SetPlayerNameQuery(nullptr);
    audio::SetLoadingStepHook(nullptr);
    ELOG(MSG_INIT) << "UI shutdown";
    if (Graphics* graphics = Graphics::Instance()) {
        // Pictures lose their textures with the device, the pinned ones too; a later device makes them
        // again when they are drawn.
        res::ResMan::Instance().Resources().ForEach([](res::ResourceFile* resource) {
            // Only surfaces are unloaded; other resources stay as they are. This has to happen
            // before the graphics shut down.
            if (auto* surface = dynamic_cast<Surface*>(resource)) {
                const bool pinned = surface->IsPinned();
                // The pin is lifted just for the unloading and then restored, so a pinned picture
                // is still pinned when a later device loads it again.
                surface->SetPinned(false);
                surface->Unload();
                surface->SetPinned(pinned);
            }
        });
        graphics->Shutdown();
        Graphics::DestroyInstance();
        ELOG(MSG_INIT) << "Graphics shutdown";
    }
    // A store that was never loaded is not written, as it would replace the player's save with an
    // empty one. After a stop for damaged content there is no store at all.
    if (rms && rms->IsLoaded() && SaveOnShutdown())
        rms->Save();
    // The shared pointer does not own the store, so it is cleared before the store is freed, and
    // only if it still points at this one.
    if (GameRMS::Instance() == rms.get())
        GameRMS::SetInstance(nullptr);
    rms.reset();
    return true;
}
