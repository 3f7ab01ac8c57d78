#include "game/plain_game_app.h"

#include "app/boot_loader.h"
#include "app/window_cursor.h"
#include "audio/audio_manager.h"
#include "foundation/abstract_camera.h"
#include "foundation/console.h"
#include "foundation/file_io.h"
#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "game/morv_game_rms.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "gameflow/ui_state.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "hom/actions/hom_audio.h"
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

void MenuButton(void*, int, ui::UIWidget* widget) {
    ELOG(MSG_COMMENT) << "Menu button " << (widget ? widget->name : std::string())
                      << " has no settings menu yet";
}
} // namespace

void PlainGameApp::SetUpMainMenu() {
    GameApp::SetUpMainMenu();
    // The ready-made boxes that the application and the save store ask their questions with.
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    popups.AddPopup("ui/prompt.ui", "btn_ok");
    popups.AddPopup("ui/yesno.ui", "btn_ok");
    popups.SetDimPanel("ui/fade_panel.ui");
    auto* menu = new PlainMenuState(GetCamera(), "ui/main_menu.ui", "", "");
    if (!gameflow::GameFlowManager::Instance().AddState("MainMenu", menu))
        return;
    menu->BindPopupButton("HIGHSCORE", "createprofile", nullptr, nullptr);
    for (const char* name : {"SETTINGS", "CHANGE_USER", "QUIT_GAME"})
        menu->SetWidgetCallback(name, this, &MenuButton, ui::kEventLmbRelease);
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
    if (splashPages.empty())
        return;
    TaskLoaderSplash splash(this, splashPages);
    splash.Run();
}

void PlainGameApp::InitScripts() {
    console::Console::Instance().BindKey(27, "QuitGame()");
    console::Console::Instance().BindKey(114, "CaptureAutoScreenshot()");
}

void PlainGameApp::LoadContent() {
    audio::AudioManager::Instance().Init(new hom::HOMSoundMap, true);
    SetUpMainMenu();
    // A black first screen that fades over into the menu.
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    if (flow.AddState("loading", new gameflow::UIState(GetCamera(), "", "", ""))) {
        flow.GoToState("loading", 0.0f);
        flow.ChangeStateWithTransition("fade", "MainMenu", "", nullptr, nullptr);
    } else {
        flow.GoToState("MainMenu", 0.0f);
    }
    ELOG(MSG_INIT) << "Content loaded: " << loadingDone << " of " << loadingTotal << " loading units";
}

std::string PlainGameApp::GetSaveFileName() {
    return "morv_" + saveFileName + "_completion_test.rms";
}

void PlainGameApp::MountArchives() {
    if (util::FileIO::Exists("BrindleCross.arc"))
        ELOG(MSG_WARNING) << "BrindleCross.arc found; the plain game reads loose files only";
}

GameRMS* PlainGameApp::CreateRMS() {
    return new MORVGameRMS(windowHandler ? windowHandler->saveFolder : std::string(), GetSaveFileName());
}
