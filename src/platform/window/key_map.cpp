/*
 * Translates SDL keys to Windows virtual-key codes and answers whether such a key is held. Letters
 * and digits follow the keyboard layout through the keycode, while the other keys go by their
 * physical position through the scancode. The held-key test reads modifiers from SDL's modifier
 * state and finds other keys by running the same translation over the keys now down, so both
 * functions agree on the codes.
 */
#include "platform/window/key_map.h"

#include <SDL2/SDL.h>

namespace window {

int VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode) {
    // On a French layout the key in the US Q position gives 'A', because the keycode names the
    // letter it types.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    // SDL numbers F1 to F12 in one run and F13 to F24 in another, hence two ranges; F3 gives 114
    // and F13 gives 124.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return 112 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return 124 + (scancode - SDL_SCANCODE_F13);
    // SDL places keypad 0 after keypad 9, so it has its own case below. Keypad 5 gives 101.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return 97 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    // Left and right are merged here; the codes 160 to 165 that tell them apart are known only to
    // IsVirtualKeyDown.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return 16;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 17;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return 18;
    case SDL_SCANCODE_PAUSE: return 19;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_PRINTSCREEN: return 44;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_APPLICATION: return 93;
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_KP_PERIOD: return 110;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
    case SDL_SCANCODE_SCROLLLOCK: return 145;
    // The punctuation codes are tied to the key's place on a US keyboard, whatever character the
    // layout puts there.
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    default: return 0;
    }
}

bool IsVirtualKeyDown(int virtualKey) {
    const SDL_Keymod mods = SDL_GetModState();
    switch (virtualKey) {
    case 16: return (mods & KMOD_SHIFT) != 0;
    case 17: return (mods & KMOD_CTRL) != 0;
    case 18: return (mods & KMOD_ALT) != 0;
    case 160: return (mods & KMOD_LSHIFT) != 0;
    case 161: return (mods & KMOD_RSHIFT) != 0;
    case 162: return (mods & KMOD_LCTRL) != 0;
    case 163: return (mods & KMOD_RCTRL) != 0;
    case 164: return (mods & KMOD_LALT) != 0;
    case 165: return (mods & KMOD_RALT) != 0;
    default: break;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // Several keys can share a code, as Return and keypad Enter share 13, so the scan goes on
    // until one that is held matches.
    for (int sc = 0; sc < count; ++sc) {
        if (state[sc] && VirtualKeyOf(SDL_GetKeyFromScancode(SDL_Scancode(sc)), SDL_Scancode(sc)) == virtualKey)
            return true;
    }
    return false;
}

} // namespace window
