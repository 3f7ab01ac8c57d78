/*
 * Gives a screen its default life: entering stamps the time and marks it active, leaving plays a
 * sound and clears the mark, updating only counts. An override that skips the base call leaves
 * those fields as they were.
 */
#include "gameflow/game_state.h"

#include "audio/bass_audio.h"
#include "foundation/log.h"
#include "platform/os/clock.h"

namespace gameflow {

GameState::GameState() = default;
GameState::~GameState() = default;

bool GameState::Enter() {
    ELOG(MSG_COMMENT) << "Entering game state " << name;
    activationTime = static_cast<float>(os::NowSeconds());
    active = true;
    return true;
}

bool GameState::Exit() {
    ELOG(MSG_COMMENT) << "Exiting game state " << name;
    audio::BassAudio::Instance().PlaySound("screen_transition", 1.0f);
    active = false;
    return true;
}

bool GameState::Update(float) {
    ++updateCount;
    return true;
}

bool GameState::UpdateDuringTransition(float) { return true; }

void GameState::Navigate(int, int, bool) {}

} // namespace gameflow
