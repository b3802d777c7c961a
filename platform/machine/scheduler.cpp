// Machine time across the processes of a session.
//
// Virtual time stands still while any participant runs. When the last one
// stops running (it waits, blocks on a child, or leaves) it advances the
// clock itself, under the lock:
//
//   nobody running  -> deliver the input that is due
//                   -> wake the programs whose wait is over (deadline, input)
//                   -> none: wake the observer when its wait is over
//                   -> none: jump to the earliest deadline or queued input, repeat
//                   -> nothing will ever come: the waiters are told they stalled
//
// Real time needs no such bookkeeping: a waiter sleeps on its futex until its
// deadline, the next queued input, or the host's input wakes it.

#include "platform/machine/internal.h"
#include "platform/machine/session.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <linux/futex.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace machine {
namespace {

// How often a real-time observer looks at the display for wait-for.
constexpr int64_t kObserverLookNs = 20'000'000;

thread_local PollCount polls;

// How often a participant asleep in virtual time looks for slots whose
// process died (killed, so it never left them), which would stop time.
constexpr int64_t kDeadLookNs = 100'000'000;

// A process that has ended, reaped or not: a zombie's pid still answers to
// kill(), but its process descriptor reads as ended.
bool Ended(int pid) {
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH || (errno == ENOSYS && kill(pid, 0) != 0 && errno == ESRCH);
    pollfd p{fd, POLLIN, 0};
    bool ended = poll(&p, 1, 0) == 1;
    close(fd);
    return ended;
}

// Frees the slots of processes that died without leaving them (kill -9, or
// the end of a parent that had registered them); lock held.
void ReleaseDead(State& s) {
    int self = getpid();
    for (Slot& slot : s.scheduler.slots)
        if (slot.mode != SlotMode::Free && slot.pid > 0 && slot.pid != self && Ended(slot.pid))
            ReleaseSlot(s, slot);
}

} // namespace

bool AnyRunning(State& s) {
    for (Slot& slot : s.scheduler.slots) {
        if (slot.mode != SlotMode::Running)
            continue;
        // A program that died without leaving.
        if (slot.pid > 0 && slot.pid != getpid() && Ended(slot.pid)) {
            if (ReleaseSlot(s, slot))
                return true; // the parent blocked on it runs now
            continue;
        }
        return true;
    }
    return false;
}

namespace {

// A program that keeps running and never waits (a batch file that loops, an
// MS-DOS program in DOSBox) would stop virtual time for good. Once virtual
// time has stood still this long in real time, the observer moves it on by
// the real time that passed, and on with real time until the programs wait
// again. Far longer than any stretch of real work between two waits, even
// under sanitizers on a loaded machine (2 s was seen to be reached there), so
// that a session whose programs do wait repeats exactly.
constexpr int64_t kBusyGraceNs = 10'000'000'000;

struct BusyWatch {
    int64_t still_since_ns = MonotonicNs(); // when virtual time last moved by itself
    int64_t moved_ns = still_since_ns;      // when this watch last moved it
    int64_t seen_ms = -1;
};

// The observer's look while it sleeps; lock held.
void FollowRealTimeWhileBusy(State& s, BusyWatch& watch) {
    int64_t now_ns = MonotonicNs();
    if (watch.seen_ms != s.clock.now_ms) {
        watch.still_since_ns = watch.moved_ns = now_ns;
        watch.seen_ms = s.clock.now_ms;
        return;
    }
    // DOSBox keeps its own time, in real time: while it runs, so does ours.
    bool outside = __atomic_load_n(&s.host.outside_pid, __ATOMIC_ACQUIRE) > 0;
    if (!outside && now_ns - watch.still_since_ns < kBusyGraceNs)
        return;
    int64_t step_ms = (now_ns - watch.moved_ns) / 1'000'000;
    if (step_ms <= 0)
        return;
    watch.moved_ns += step_ms * 1'000'000;
    int64_t now = s.clock.now_ms + step_ms;
    __atomic_store_n(&s.clock.now_ms, now, __ATOMIC_RELEASE);
    watch.seen_ms = now;
    DeliverDue(s, now);
    WakeReady(s, now, false);
    WakeReady(s, now, true);
}

// Asleep until woken; now and then it looks for dead participants, which
// nobody else would notice once every live one sleeps.
void SleepUntilRunning(LockGuard& lock, State& s, Slot& me) {
    BusyWatch watch;
    watch.seen_ms = s.clock.now_ms;
    while (me.mode != SlotMode::Running) {
        uint32_t seen = __atomic_load_n(&me.futex, __ATOMIC_ACQUIRE);
        lock.Unlock();
        FutexWait(&me.futex, seen, kDeadLookNs);
        lock.Lock();
        if (me.mode != SlotMode::Running) {
            ReleaseDead(s);
            Advance(s);
        }
        if (me.mode != SlotMode::Running && me.observer)
            FollowRealTimeWhileBusy(s, watch);
    }
}

void WaitReal(LockGuard& lock, State& s, Slot& me) {
    for (;;) {
        int64_t now = NowMs(s);
        DeliverDue(s, now);
        if (Ready(s, me, now))
            break;
        int64_t until = std::min(me.wake_at_ms, NextEventMs(s, now));
        int64_t timeout_ns =
            until == kNever ? -1 : s.clock.real_start_ns + until * 1000000 - MonotonicNs();
        if (me.observer && me.wake_on_change && (timeout_ns < 0 || timeout_ns > kObserverLookNs))
            timeout_ns = kObserverLookNs;
        uint32_t seen = __atomic_load_n(&me.futex, __ATOMIC_ACQUIRE);
        lock.Unlock();
        FutexWait(&me.futex, seen, timeout_ns);
        lock.Lock();
    }
    me.mode = SlotMode::Running;
}

// A program's output waits in the pipe to its parent until the parent has put
// it on the console; the program counts as running until then, so that a
// script never looks at the console between the two.
void DrainOutput(State& s, int index) {
    std::fflush(stdout);
    std::fflush(stderr);
    Slot& me = s.scheduler.slots[index];
    struct stat info {};
    if (!me.pumped || fstat(1, &info) != 0 || !S_ISFIFO(info.st_mode))
        return;
    for (int i = 0; i < 5000; ++i) {
        int unread = 0;
        if (ioctl(1, FIONREAD, &unread) != 0 || unread <= 0)
            return;
        FutexWait(&me.futex, __atomic_load_n(&me.futex, __ATOMIC_ACQUIRE), 200'000);
    }
}

void Sleep(LockGuard& lock, State& s, Slot& me) {
    if (s.virtual_time) {
        Advance(s);
        SleepUntilRunning(lock, s, me);
    } else {
        WaitReal(lock, s, me);
    }
}

} // namespace

void FutexWake(uint32_t* word) {
    __atomic_add_fetch(word, 1, __ATOMIC_SEQ_CST);
    syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void FutexWait(uint32_t* word, uint32_t seen, int64_t timeout_ns) {
    if (timeout_ns == 0)
        return;
    timespec t{};
    t.tv_sec = timeout_ns / 1000000000;
    t.tv_nsec = timeout_ns % 1000000000;
    syscall(SYS_futex, word, FUTEX_WAIT, seen, timeout_ns < 0 ? nullptr : &t, nullptr, 0);
}

void WaitFor(int64_t wake_at_ms, bool on_input) {
    State& s = Current();
    int index = MySlotIndex(s);
    DrainOutput(s, index);
    LockGuard lock(s);
    Slot& me = s.scheduler.slots[index];
    me.mode = SlotMode::Waiting;
    me.wake_at_ms = wake_at_ms;
    me.wake_on_input = on_input ? 1 : 0;
    me.input_seen = s.scheduler.input_seq;
    me.stalled = 0;
    Sleep(lock, s, me);
    if (me.stalled && !me.observer) {
        std::fprintf(stderr, "machine: every program waits for input and none will come\n");
        std::abort();
    }
}

void BlockOnChild(int pid) {
    State& s = Current();
    int index = MySlotIndex(s);
    LockGuard lock(s);
    bool child_takes_part = false;
    for (const Slot& slot : s.scheduler.slots)
        child_takes_part = child_takes_part || (slot.mode != SlotMode::Free && slot.pid == pid);
    if (!child_takes_part)
        return; // it has ended: the caller is about to go on
    s.scheduler.slots[index].mode = SlotMode::Blocked;
    if (s.virtual_time)
        Advance(s);
}

void SetBlocked(bool blocked) {
    State& s = Current();
    int index = MySlotIndex(s);
    LockGuard lock(s);
    s.scheduler.slots[index].mode = blocked ? SlotMode::Blocked : SlotMode::Running;
    if (blocked && s.virtual_time)
        Advance(s);
}

void WakeInputWaiters(State& s) {
    for (Slot& slot : s.scheduler.slots)
        if (slot.mode == SlotMode::Waiting && (slot.wake_on_input || slot.observer))
            FutexWake(&slot.futex);
}

void IdlePoll() {
    if (!PollEndsInWait(polls))
        return;
    State& s = Current();
    WaitFor(NextTickMs(s, NowMs(s)), true);
}

void ResetIdle() {
    polls.idle = 0;
}

void ProgramWorked() {
    polls.worked = true;
}

Observed Observe(int64_t until_ms, bool on_change) {
    State& s = Current();
    int index = MySlotIndex(s);
    LockGuard lock(s);
    Slot& me = s.scheduler.slots[index];
    WaitToObserve(s, me, until_ms, on_change);
    Sleep(lock, s, me);
    return WhatWasObserved(s, me, until_ms);
}

int64_t MachineMilliseconds() {
    return NowMs(Current());
}

void SetStartCommandEnded(int status) {
    State& s = Current();
    LockGuard lock(s);
    s.host.command_ended = 1;
    s.host.command_status = status;
    ++s.scheduler.status_seq;
    if (!s.virtual_time)
        WakeInputWaiters(s);
}

bool StartCommandEnded(int* status) {
    State& s = Current();
    LockGuard lock(s);
    if (status)
        *status = s.host.command_status;
    return s.host.command_ended != 0;
}

void KillPrograms() {
    State& s = Current();
    LockGuard lock(s);
    for (const Slot& slot : s.scheduler.slots)
        if (slot.mode != SlotMode::Free && slot.pid > 0 && slot.pid != getpid()) {
            kill(-slot.pid, SIGKILL); // its process group: what it started by itself
            kill(slot.pid, SIGKILL);
        }
}

uint32_t WaitDisplayChange(uint32_t seen, int timeout_ms) {
    State& s = Current();
    HostState& h = s.host;
    __atomic_store_n(&h.display_waiting, 1, __ATOMIC_SEQ_CST);
    uint32_t word = __atomic_load_n(&h.display_futex, __ATOMIC_SEQ_CST);
    uint32_t now = __atomic_load_n(&s.video.generation, __ATOMIC_SEQ_CST);
    if (now == seen)
        FutexWait(&h.display_futex, word, int64_t{timeout_ms} * 1000000);
    __atomic_store_n(&h.display_waiting, 0, __ATOMIC_SEQ_CST);
    return __atomic_load_n(&s.video.generation, __ATOMIC_SEQ_CST);
}

void DisplayChanged() {
    State& s = Current();
    __atomic_add_fetch(&s.video.generation, 1, __ATOMIC_SEQ_CST);
    if (__atomic_load_n(&s.host.display_waiting, __ATOMIC_SEQ_CST) &&
        __atomic_exchange_n(&s.host.display_waiting, 0, __ATOMIC_SEQ_CST))
        FutexWake(&s.host.display_futex);
}

} // namespace machine
