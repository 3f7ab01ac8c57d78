#pragma once
// The editors' shared frame, for the scene and mini-game code that opens editors over itself.
#include "editor/editor_main.h"
