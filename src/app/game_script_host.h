#pragma once
// The application's side of the language set-up: what GameScript reaches of the save store, the window
// handler, the popups and the UI manager.
#include <memory>

#include "graphics/game_script.h"

class GameApp;

std::unique_ptr<GameScript::Host> MakeGameScriptHost(GameApp& application);
