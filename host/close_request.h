#pragma once
// The orderly close of a session: the window closed, or a script's close line.
// The programs are asked through the machine (machine::RequestClose); the
// desktop answers once it has written what its Exit writes. A session whose
// programs neither answer nor end in time has them stopped, and says so.

#include <cstdint>

namespace host {

// How long a windowed close waits, in real milliseconds.
inline constexpr int64_t kCloseGraceMs = 5000;

enum class CloseStep { Waiting, Done, TimedOut };

struct CloseProgress {
    bool asked = false;
    int64_t deadline_ms = 0;
};

// Asks the programs to end; `now_ms` on any steady clock.
void BeginClose(CloseProgress& close, int64_t now_ms);
// Done once a program answered or the start command ended; TimedOut when the
// grace has passed without either.
CloseStep PollClose(const CloseProgress& close, int64_t now_ms);

// The message for programs that were stopped.
const char* CloseTimedOutMessage();

// A script's close line: asks, then waits as the observer up to `limit_ms`
// of machine time. True when the programs ended by themselves; false when
// they had to be stopped (reported on stderr). Either way the programs are
// gone afterwards.
bool CloseAsObserver(int limit_ms);

} // namespace host
