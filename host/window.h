#pragma once
// The host's window (SDL2): shows the machine's display and turns the
// keyboard and the mouse into its input, in real time.

#include "host/options.h"
#include "platform/machine/script.h"

#include <functional>
#include <vector>

namespace host {

// Runs the session in a window until it is closed, the start command ends
// (EndWindowSession) or the script, when there is one, has run. Returns the
// script's status (0 without a script), 2 when no window can be opened.
// `ready` runs once the window's system is initialised and before any input
// is read: the place to start the programs, so that no child is spawned
// while the window's libraries are still setting up their own helpers.
int RunWindow(const HostOptions& options, const std::vector<machine::ScriptLine>* script,
              const std::function<void()>& ready);

// Ends RunWindow's loop; callable from any thread.
void EndWindowSession();

} // namespace host
