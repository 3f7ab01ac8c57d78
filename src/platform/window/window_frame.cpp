#include "platform/window/window_frame.h"

#include <SDL2/SDL.h>

namespace window {

void MakeBorderless(SDL_Window* window, int width, int height) {
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, 0, 0);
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
