#include "host/close_request.h"

#include "platform/machine/screen.h"
#include "platform/machine/session.h"

#include <cstdio>

namespace host {
namespace {

bool Finished() {
    return machine::CloseAnswered() || machine::StartCommandEnded();
}

// An MS-DOS program has nothing to save and no way to be asked: a close
// stops it at once, and the batch file goes on to what answers the close.
void StopOutsideProgram() {
    if (!machine::OutsideProgram().empty())
        machine::StopRunningProgram();
}

} // namespace

void BeginClose(CloseProgress& close, int64_t now_ms) {
    close.asked = true;
    close.deadline_ms = now_ms + kCloseGraceMs;
    machine::RequestClose();
    StopOutsideProgram();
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
    StopOutsideProgram();
    int64_t until = machine::MachineMilliseconds() + limit_ms;
    bool ended = Finished();
    while (!ended) {
        machine::Observed seen = machine::Observe(until, true);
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
