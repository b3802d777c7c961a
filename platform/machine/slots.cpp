// The slot rules that native processes and the web edition's fibers share:
// when a waiting slot is due, how it is woken, what freeing a slot wakes,
// how machine time moves on while everyone waits, when a poll ends in a
// wait, and where the next BIOS tick falls.

#include "platform/machine/internal.h"

#include <algorithm>

namespace machine {

bool Ready(const State& s, const Slot& slot, int64_t now) {
    if (slot.wake_at_ms <= now)
        return true;
    if (slot.wake_on_input && slot.input_seen != s.scheduler.input_seq)
        return true;
    return slot.observer && slot.wake_on_change &&
           (slot.video_seen != s.video.generation || slot.status_seen != s.scheduler.status_seq);
}

void Wake(Slot& slot) {
    slot.mode = SlotMode::Running;
    FutexWake(&slot.futex);
}

bool WakeReady(State& s, int64_t now, bool observers) {
    bool woke = false;
    for (Slot& slot : s.scheduler.slots)
        if (slot.mode == SlotMode::Waiting && (slot.observer != 0) == observers &&
            Ready(s, slot, now)) {
            Wake(slot);
            woke = true;
        }
    return woke;
}

bool ReleaseSlot(State& s, Slot& slot) {
    int parent = slot.parent_slot;
    int parent_pid = slot.parent_pid;
    slot = Slot{};
    if (parent < 0 || parent >= kSlotCount)
        return false;
    Slot& waiting = s.scheduler.slots[parent];
    if (waiting.mode != SlotMode::Blocked || waiting.pid != parent_pid)
        return false;
    Wake(waiting);
    return true;
}

void WaitToObserve(const State& s, Slot& me, int64_t until_ms, bool on_change) {
    me.observer = 1;
    me.mode = SlotMode::Waiting;
    me.wake_at_ms = until_ms;
    me.wake_on_input = 0;
    me.wake_on_change = on_change ? 1 : 0;
    me.video_seen = s.video.generation;
    me.status_seen = s.scheduler.status_seq;
    me.stalled = 0;
}

Observed WhatWasObserved(const State& s, const Slot& me, int64_t until_ms) {
    if (me.stalled)
        return Observed::Stalled;
    return NowMs(s) >= until_ms ? Observed::Reached : Observed::Changed;
}

bool PollEndsInWait(PollCount& count) {
    constexpr int kIdlePollsBeforeWait = 8;
    constexpr int kBusyPollsBeforeWait = 256;
    if (count.worked) {
        count.worked = false;
        count.idle = 0;
        if (++count.busy < kBusyPollsBeforeWait)
            return false;
    } else if (++count.idle < kIdlePollsBeforeWait) {
        return false;
    }
    count.idle = count.busy = 0;
    return true;
}

namespace {

// Nothing will ever wake the waiters: the observer is told so it can end the
// session; without one, the waiting programs are.
void Stall(State& s) {
    bool observer = false;
    for (Slot& slot : s.scheduler.slots)
        if (slot.mode == SlotMode::Waiting && slot.observer) {
            slot.stalled = 1;
            Wake(slot);
            observer = true;
        }
    if (observer)
        return;
    for (Slot& slot : s.scheduler.slots)
        if (slot.mode == SlotMode::Waiting) {
            slot.stalled = 1;
            Wake(slot);
        }
}

} // namespace

void Advance(State& s) {
    for (;;) {
        if (AnyRunning(s))
            return;
        int64_t now = s.clock.now_ms;
        DeliverDue(s, now);
        if (WakeReady(s, now, false) || WakeReady(s, now, true))
            return;
        int64_t next = NextEventMs(s, now);
        bool waiting = false;
        for (const Slot& slot : s.scheduler.slots)
            if (slot.mode == SlotMode::Waiting) {
                waiting = true;
                next = std::min(next, slot.wake_at_ms);
            }
        if (!waiting)
            return;
        if (next == kNever) {
            Stall(s);
            return;
        }
        __atomic_store_n(&s.clock.now_ms, next, __ATOMIC_RELEASE);
    }
}

int64_t NextTickMs(const State& s, int64_t now_ms) {
    constexpr int64_t kDayMs = 86'400'000;
    int64_t day_ms = ((s.clock.epoch_ms + now_ms) % kDayMs + kDayMs) % kDayMs;
    int64_t next_tick = day_ms * 1193180 / 65'536'000 + 1;
    int64_t at = std::min((next_tick * 65'536'000 + 1193180 - 1) / 1193180, kDayMs);
    return now_ms + (at - day_ms);
}

} // namespace machine
