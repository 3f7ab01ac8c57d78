// The game window's frame on the X display: a window made borderless and sized to the screen covers the
// screen, also when it went full screen before it was first shown and nothing carries that state out (no
// window manager), as at a start-up whose screen-mode change failed.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/window/window_frame.h"

#ifdef ENGINE_TEST_X11
#include <X11/Xlib.h>
#endif

namespace {

#ifdef ENGINE_TEST_X11
TEST(WindowFrame, ABorderlessWindowCoversTheScreenEvenFromTheFullScreenState) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    for (const Uint32 state : {Uint32(0), Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP)}) {
        SCOPED_TRACE(state);
        SDL_Window* window = SDL_CreateWindow("frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                                              480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // As the renderer's device does on creation, before the window is placed and shown.
        SDL_SetWindowFullscreen(window, state);
        window::MakeBorderless(window, desktop.w, desktop.h);
        window::ShowWindow(window);
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            SDL_Delay(5);
        }
        // What the display shows, not what the window library believes.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        XWindowAttributes shown{};
        ASSERT_NE(XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &shown), 0);
        Window child = 0;
        int x = -1, y = -1;
        XTranslateCoordinates(info.info.x11.display, info.info.x11.window,
                              DefaultRootWindow(info.info.x11.display), 0, 0, &x, &y, &child);
        EXPECT_EQ(shown.width, desktop.w);
        EXPECT_EQ(shown.height, desktop.h);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
#endif

} // namespace
