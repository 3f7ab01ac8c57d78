#pragma once
// The renderer's changes to the game window's frame when it sets up a screen mode. Every call takes
// the window the host made (never null).
#include <string>

struct SDL_Window;

namespace window {

// Without a frame, of that size, at the screen's corner: full screen over the desktop mode.
void MakeBorderless(SDL_Window* window, int width, int height);
// The frame's sizes around the client area; 0 where the window system gives none.
void GetBorderSizes(SDL_Window* window, int& top, int& left, int& bottom, int& right);
// Out of full screen, framed, not resizable, with a client area of that size; false, with the window
// system's reason, when leaving full screen failed (the rest is done anyway).
bool MakeFramed(SDL_Window* window, int width, int height, std::string& error);
void MoveWindow(SDL_Window* window, int x, int y);
void ShowWindow(SDL_Window* window);

} // namespace window
