// The orderly close: one flag the host raises and one a program raises back,
// in the shared state so that it reaches whichever program runs.

#include "platform/machine/internal.h"
#include "platform/machine/machine.h"
#include "platform/machine/session.h"

namespace machine {

void RequestClose() {
    State& s = Current();
    LockGuard lock(s);
    s.host.close_requested = 1;
    // A program asleep until the next key or click looks again now.
    ++s.scheduler.input_seq;
    if (!s.virtual_time)
        WakeInputWaiters(s);
}

bool CloseRequested() {
    State& s = Current();
    return __atomic_load_n(&s.host.close_requested, __ATOMIC_ACQUIRE) != 0;
}

void AnswerClose() {
    State& s = Current();
    LockGuard lock(s);
    if (!s.host.close_requested)
        return;
    s.host.close_answered = 1;
    ++s.scheduler.status_seq;
    if (!s.virtual_time)
        WakeInputWaiters(s);
}

bool CloseAnswered() {
    State& s = Current();
    return __atomic_load_n(&s.host.close_answered, __ATOMIC_ACQUIRE) != 0;
}

} // namespace machine
