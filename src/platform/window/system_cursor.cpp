#include "platform/window/system_cursor.h"

#include <SDL2/SDL.h>

namespace window {

namespace {
// The help and up-arrow cursors have no system counterpart here; they show the arrow.
SDL_SystemCursor FromWin32(int id) {
    switch (id) {
    case 32645: // IDC_SIZENS
        return SDL_SYSTEM_CURSOR_SIZENS;
    case 32644: // IDC_SIZEWE
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32649: // IDC_HAND
        return SDL_SYSTEM_CURSOR_HAND;
    default: // IDC_ARROW, IDC_UPARROW, IDC_HELP and the rest
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Cursors made in the current video session. SDL frees every cursor when its video stops, so a cache
// from an earlier session (told by its default cursor) is forgotten, not freed.
struct SystemCursors {
    SDL_Cursor* cursors[SDL_NUM_SYSTEM_CURSORS] = {};
    SDL_Cursor* session = nullptr;
};
SystemCursors made;
} // namespace

bool ShowSystemCursor(int win32Id) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    if (made.session != SDL_GetDefaultCursor()) {
        made = SystemCursors();
        made.session = SDL_GetDefaultCursor();
    }
    const SDL_SystemCursor which = FromWin32(win32Id);
    SDL_Cursor*& cursor = made.cursors[which];
    if (!cursor)
        cursor = SDL_CreateSystemCursor(which);
    if (!cursor)
        return false;
    SDL_SetCursor(cursor);
    return true;
}

} // namespace window
