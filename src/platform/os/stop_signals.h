#pragma once
// Requests from outside to end the program (SIGTERM, SIGINT). The first one is only noted: the game
// reads it where it services its window and at its start-up steps, and ends the way a closed window
// ends it, saving on the way out. A second request ends the process at once, for a program stuck where
// nothing reads the first.

#include <spawn.h>
#include <sys/types.h>

namespace os {

// Installs the handlers (once; later calls do nothing until they are removed again).
void InstallStopSignals();
// Puts back the handlers that were there before, and forgets any request.
void RemoveStopSignals();
// The signal of the first request since the handlers were installed, or 0.
int StopRequested();

// Spawn attributes for a helper process (a dialog) that must end with the game: a process group of its
// own, so that it can be ended with what it starts, and the stop signals with their default answer and
// none of them blocked. False when the attributes cannot be made; destroy them after the spawn.
bool InitHelperSpawnAttributes(posix_spawnattr_t& attributes);
// Ends such a helper and waits for it: asked first, by force when it does not go at once; its process
// group takes whatever it started.
void EndHelperProcess(pid_t child);

} // namespace os
