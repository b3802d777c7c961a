#pragma once
// The host's window (SDL2): shows the machine's display and turns the
// keyboard and the mouse into its input, in real time.

#include "host/options.h"
#include "platform/machine/script.h"

#include <vector>

namespace host {

// Runs the session in a window until it is closed, the start command ends
// (EndWindowSession) or the script, when there is one, has run. Returns the
// script's status (0 without a script), 2 when no window can be opened.
int RunWindow(const HostOptions& options, const std::vector<machine::ScriptLine>* script);

// Ends RunWindow's loop; callable from any thread.
void EndWindowSession();

} // namespace host
