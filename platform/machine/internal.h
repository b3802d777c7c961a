#pragma once
// What the files of the machine share among themselves; not for clients.

#include "platform/machine/session.h"
#include "platform/machine/state.h"

#include <cstdint>

namespace machine {

// ---- Shared memory and participants (shared.cpp) -----------------------------------

// The scheduler lock of the attached machine, held for the guard's scope. The
// lock is robust: a program that died holding it does not stop the machine.
struct LockGuard {
    explicit LockGuard(State& state);
    ~LockGuard();
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
    void Unlock();
    void Lock();
    State& s;
    bool held = false;
};

int64_t MonotonicNs();
// A new session's state in `memory` (room for a State), from its options.
State& FreshState(void* memory, const Options& options);
int64_t NowMs(const State& s);
// The slot of the calling thread: one it joined, else its process's.
Slot& MySlot(State& s);
int MySlotIndex(State& s);
int FindFreeSlot(State& s); // -1 when all are taken; lock held
// Frees a slot; a parent blocked on it runs again (true). Lock held.
bool ReleaseSlot(State& s, Slot& slot);
// Whether a waiting slot's wait is over at `now`: its deadline, delivered
// input, or (an observer's) a change of the display or the session.
bool Ready(const State& s, const Slot& slot, int64_t now);
// Makes the slot running and wakes its process.
void Wake(Slot& slot);
// Wakes the waiting slots (observers or not) whose wait is over; true if any.
bool WakeReady(State& s, int64_t now, bool observers);
// The descriptor of the shared memory, inherited by child processes.
int StateDescriptor();

// ---- Input (input.cpp) ------------------------------------------------------------------

// Puts the mouse where the host pointer is over the picture (seamless mode);
// false, changing nothing, when it is not over it. Lock held.
bool PlaceMouseAtHostPointer(State& s);

// ---- Scheduler (scheduler.cpp) --------------------------------------------------------

void FutexWake(uint32_t* word);
// Sleeps while *word == seen, at most timeout_ns (negative: no limit).
void FutexWait(uint32_t* word, uint32_t seen, int64_t timeout_ns);

// Whether a participant runs; natively it also frees the slots of programs
// that died without leaving. Lock held. Each scheduler has its own.
bool AnyRunning(State& s);
// Lets machine time pass while every running participant waits; lock held.
void Advance(State& s);
// Blocks the calling participant until machine time reaches wake_at_ms, or
// (with on_input) until input is delivered.
void WaitFor(int64_t wake_at_ms, bool on_input);
// A participant waiting for a child process neither runs nor wants waking.
void SetBlocked(bool blocked);
// Blocks the caller on its child `pid` while the child holds a slot: once
// the child has left machine time (it ended or was killed), the caller runs.
void BlockOnChild(int pid);
// Wakes every participant waiting for input; lock held, real time only.
void WakeInputWaiters(State& s);

// A poll that saw nothing new; after a few in a row the caller waits for
// the next input or tick.
void IdlePoll();
// Keeps the distance of a newly set machine clock (milliseconds since 1970)
// from the host's local time in the clock file, when there is one.
void KeepClockOffset(int64_t machine_ms);
void ResetIdle();
// An observer's slot (the script runner's) set to wait until `until_ms`, or
// with on_change until the display or the session changes; lock held.
void WaitToObserve(const State& s, Slot& me, int64_t until_ms, bool on_change);
// Why that wait ended.
Observed WhatWasObserved(const State& s, const Slot& me, int64_t until_ms);
// The polls of one participant since it last waited.
struct PollCount {
    int idle = 0;        // in a row that saw nothing new
    int busy = 0;        // that followed work through the DOS services
    bool worked = false; // the DOS services worked since the last poll
};
// Counts a poll that saw nothing new: true when the caller should now wait
// for the next input or tick. A program counts as waiting after a few such
// polls in a row; one that works through the DOS services between them is
// busy, and still waits once in many polls, so that it cannot stop virtual
// time for good.
bool PollEndsInWait(PollCount& count);
// The machine time of the next BIOS tick after `now_ms`.
int64_t NextTickMs(const State& s, int64_t now_ms);

// ---- Input (input.cpp) ----------------------------------------------------------------

// Delivers every queued event whose time has come; lock held. Keys wait in
// the queue while the key buffer is full.
void DeliverDue(State& s, int64_t now_ms);
// Applies one event to the machine now; lock held.
void DeliverEvent(State& s, const InputEvent& e);
// The time of the first queued event later than now_ms, or kNever.
int64_t NextEventMs(const State& s, int64_t now_ms);
// Takes the lock and delivers what is due, when anything is queued.
void Pump();

// ---- Display -----------------------------------------------------------------------------
// Something the host shows changed (pixels, mode, console, pointer).
void DisplayChanged();

} // namespace machine
