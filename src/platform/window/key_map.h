#pragma once
// SDL keys to the Windows virtual-key codes the engine uses (letters as upper-case ASCII, F1 = 112, the
// generic Shift, Ctrl and Alt as 16, 17 and 18).
#include <SDL2/SDL_keyboard.h>

namespace window {

// 0 for a key without a code.
int VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode);
// The live state of a virtual key, including the left and right modifier codes 160 to 165.
bool IsVirtualKeyDown(int virtualKey);

} // namespace window
