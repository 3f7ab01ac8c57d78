#include "platform/window/window_frame.h"

#include <SDL2/SDL.h>

namespace window {

void MakeBorderless(SDL_Window* window, int width, int height) {
    // A window in the full-screen state keeps its size whatever is asked, and where no window manager
    // carries out that state it covers nothing: it is left, the window sized over the screen, and taken
    // again.
    const Uint32 fullscreen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (fullscreen)
        SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, 0, 0);
    if (fullscreen)
        SDL_SetWindowFullscreen(window, fullscreen);
}

void GetBorderSizes(SDL_Window* window, int& top, int& left, int& bottom, int& right) {
    top = left = bottom = right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
}

bool MakeFramed(SDL_Window* window, int width, int height, std::string& error) {
    const bool left = SDL_SetWindowFullscreen(window, 0) == 0;
    if (!left)
        error = SDL_GetError();
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowResizable(window, SDL_FALSE);
    SDL_SetWindowSize(window, width, height);
    return left;
}

void MoveWindow(SDL_Window* window, int x, int y) {
    SDL_SetWindowPosition(window, x, y);
}

void ShowWindow(SDL_Window* window) {
    SDL_ShowWindow(window);
}

} // namespace window
