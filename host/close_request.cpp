/*
 * Ends a session's programs on request, in one of two ways. A caller with its own loop calls
 * BeginClose once and then PollClose until it no longer returns Waiting. CloseAsObserver does the
 * whole wait itself and finishes by killing the programs.
 */
#include "host/close_request.h"

#include "platform/machine/session.h"

#include <cstdio>

namespace host {
namespace {

bool Finished() {
    return machine::CloseAnswered() || machine::StartCommandEnded();
}

} // namespace

void BeginClose(CloseProgress& close, int64_t now_ms) {
    close.asked = true;
    close.deadline_ms = now_ms + kCloseGraceMs;
    machine::RequestClose();
}

CloseStep PollClose(const CloseProgress& close, int64_t now_ms) {
    if (Finished())
        return CloseStep::Done;
    return now_ms >= close.deadline_ms ? CloseStep::TimedOut : CloseStep::Waiting;
}

const char* CloseTimedOutMessage() {
    return "the running program did not end when asked, so it was stopped";
}

bool CloseAsObserver(int limit_ms) {
    machine::RequestClose();
    int64_t until = machine::MachineMilliseconds() + limit_ms;
    bool ended = Finished();
    while (!ended) {
        machine::Observed seen = machine::Observe(until, true);
        // Finished is read again before `seen` is judged, so programs that end just at the limit
        // still count as ended.
        ended = Finished();
        if (seen != machine::Observed::Changed)
            break;
    }
    if (!ended)
        std::fprintf(stderr, "karvel: %s\n", CloseTimedOutMessage());
    machine::KillPrograms();
    return ended;
}

} // namespace host
