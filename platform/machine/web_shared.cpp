// The machine state in the web edition: one record in the page's memory,
// shared by every participant because they all are fibers of one process.
// The lock guards nothing, since fibers only change hands where they wait.

#include "platform/machine/internal.h"
#include "platform/machine/session.h"
#include "platform/machine/web_fibers.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <sys/stat.h>

namespace machine {
namespace web {

int current_slot = -1;
int64_t slot_start_ms[kSlotCount] = {};

int32_t NewPid() {
    static int32_t next = 100;
    return ++next;
}

} // namespace web

namespace {

State* state = nullptr;

State& Fresh(const Options& options) {
    // The runtime starts with a mask that takes every bit away, so that new
    // files could not be read back: the owner keeps read and write.
    umask(022);
    if (!state)
        state = static_cast<State*>(::operator new(sizeof(State)));
    State& s = FreshState(state, options);
    web::current_slot = -1;
    return s;
}

} // namespace

LockGuard::LockGuard(State& state) : s(state) {
    Lock();
}
LockGuard::~LockGuard() {
    if (held)
        Unlock();
}
void LockGuard::Lock() {
    held = true;
}
void LockGuard::Unlock() {
    held = false;
}

int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t NowMs(const State& s) {
    if (s.virtual_time)
        return s.clock.now_ms;
    return (MonotonicNs() - s.clock.real_start_ns) / 1000000;
}

int FindFreeSlot(State& s) {
    for (int i = 0; i < kSlotCount; ++i)
        if (s.scheduler.slots[i].mode == SlotMode::Free)
            return i;
    return -1;
}

int MySlotIndex(State&) {
    if (web::current_slot < 0) {
        std::fprintf(stderr, "machine: a program's call outside every program\n");
        std::abort();
    }
    return web::current_slot;
}

Slot& MySlot(State& s) {
    return s.scheduler.slots[MySlotIndex(s)];
}

int StateDescriptor() {
    return -1;
}

State& Current() {
    if (!state) [[unlikely]]
        StartInProcess();
    return *state;
}

uint64_t ProcessMilliseconds() {
    static int64_t last_ms = -1;
    State& s = Current();
    int64_t ms = NowMs(s) - web::slot_start_ms[MySlotIndex(s)];
    if (ms == last_ms)
        IdlePoll(); // a program waiting on the clock polls it
    last_ms = ms;
    return static_cast<uint64_t>(ms);
}

void StartInProcess(const Options& options) {
    State& s = Fresh(options);
    Slot& me = s.scheduler.slots[0];
    me.pid = web::NewPid();
    me.mode = SlotMode::Running;
    me.self_registered = 1;
    web::current_slot = 0;
}

void StartSession(const Options& options) {
    Fresh(options);
}

int ReserveParticipant() {
    State& s = Current();
    int i = FindFreeSlot(s);
    if (i >= 0) {
        s.scheduler.slots[i] = Slot{};
        s.scheduler.slots[i].pid = web::NewPid();
        s.scheduler.slots[i].mode = SlotMode::Running;
        s.scheduler.slots[i].self_registered = 1;
        web::slot_start_ms[i] = NowMs(s);
    }
    return i;
}

void JoinAsParticipant(int slot) {
    web::current_slot = slot;
}

void LeaveParticipant() {
    State& s = Current();
    if (web::current_slot < 0)
        return;
    ReleaseSlot(s, s.scheduler.slots[web::current_slot]);
}

void JoinAsObserver() {
    State& s = Current();
    int i = web::current_slot >= 0 ? web::current_slot : ReserveParticipant();
    s.scheduler.slots[i].observer = 1;
    web::current_slot = i;
}

} // namespace machine
