// Machine time in the web edition. The rules are those of the native
// scheduler (time stands still while a participant runs and jumps, when all
// wait, to the earliest moment one of them wants), but the participants are
// fibers of the page's one thread: a participant that waits hands control
// back to the main context, which runs the next one that is due, lets
// virtual time jump, or in real time lets the tab sleep until a deadline or
// the page's input.

#include "platform/machine/internal.h"
#include "platform/machine/session.h"
#include "platform/machine/web.h"
#include "platform/machine/web_fibers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <emscripten/fiber.h>
#include <memory>
#include <vector>

namespace machine {
namespace {

// Each fiber's C stack and the room its call stack takes while it waits.
constexpr size_t kStackBytes = 2 << 20;
constexpr size_t kAsyncifyBytes = 1 << 20;
// In virtual time the tab still gets its turn now and then (real ms).
constexpr double kYieldEveryMs = 200;

PollCount polls;

struct Fiber {
    emscripten_fiber_t fiber{};
    std::vector<char> stack = std::vector<char>(kStackBytes);
    std::vector<char> asyncify = std::vector<char>(kAsyncifyBytes);
    std::function<void()> body;
    bool ended = false;
};

emscripten_fiber_t main_context{};
std::vector<char> main_asyncify(kAsyncifyBytes);
std::unique_ptr<Fiber> fibers[kSlotCount];
bool stop_requested = false;

} // namespace

bool AnyRunning(State& s) {
    for (Slot& slot : s.scheduler.slots)
        if (slot.mode == SlotMode::Running)
            return true;
    return false;
}

namespace {

void FiberEntry(void* argument) {
    Fiber* f = static_cast<Fiber*>(argument);
    f->body();
    LeaveParticipant();
    web::EndFiber();
}

// The waits of the page: until the deadline, or sooner when input arrives.
EM_JS(void, karvel_web_sleep, (double ms), {
    Asyncify.handleSleep(function(wakeUp) {
        var done = false;
        var finish = function() {
            if (done)
                return;
            done = true;
            clearTimeout(timer);
            Module.karvelWake = null;
            wakeUp();
        };
        var timer = setTimeout(finish, Math.max(0, ms));
        // Input arrives inside a call into the machine: the sleeper goes
        // on once that call has returned.
        Module.karvelWake = function() {
            Module.karvelWake = null;
            queueMicrotask(finish);
        };
    });
});

// The first slot that runs and has a fiber, after `after`, round the table.
int NextRunnable(State& s, int after) {
    for (int k = 1; k <= kSlotCount; ++k) {
        int i = (after + k) % kSlotCount;
        if (s.scheduler.slots[i].mode == SlotMode::Running && fibers[i] && !fibers[i]->ended)
            return i;
    }
    return -1;
}

bool AnyParticipant(State& s) {
    for (int i = 0; i < kSlotCount; ++i)
        if (s.scheduler.slots[i].mode != SlotMode::Free && fibers[i] && !fibers[i]->ended)
            return true;
    return false;
}

void FreeEnded() {
    for (std::unique_ptr<Fiber>& f : fibers)
        if (f && f->ended)
            f.reset();
}

// Real time: wakes those whose wait is over; the milliseconds until the
// next one is due (kNever: only input will do).
int64_t WakeDueInRealTime(State& s) {
    int64_t now = NowMs(s);
    DeliverDue(s, now);
    int64_t next = NextEventMs(s, now);
    for (Slot& slot : s.scheduler.slots) {
        if (slot.mode != SlotMode::Waiting)
            continue;
        if (Ready(s, slot, now))
            Wake(slot);
        else
            next = std::min(next, slot.wake_at_ms);
    }
    return next == kNever ? kNever : std::max<int64_t>(0, next - now);
}

} // namespace

namespace web {

void Yield() {
    int me = current_slot;
    emscripten_fiber_swap(&fibers[me]->fiber, &main_context);
    current_slot = me;
}

void EndFiber() {
    int me = current_slot;
    fibers[me]->ended = true;
    emscripten_fiber_t* from = &fibers[me]->fiber;
    current_slot = -1;
    emscripten_fiber_swap(from, &main_context);
    std::abort(); // never resumed
}

void Spawn(std::function<void()> body, bool observer) {
    int slot = ReserveParticipant();
    if (slot < 0) {
        std::fprintf(stderr, "machine: too many programs at once\n");
        std::abort();
    }
    Current().scheduler.slots[slot].observer = observer ? 1 : 0;
    StartFiber(slot, std::move(body));
}

void StartFiber(int slot, std::function<void()> body) {
    auto f = std::make_unique<Fiber>();
    f->body = std::move(body);
    emscripten_fiber_init(&f->fiber, FiberEntry, f.get(), f->stack.data(), f->stack.size(),
                          f->asyncify.data(), f->asyncify.size());
    fibers[slot] = std::move(f);
}

void RunMachine(const std::function<int()>& idle) {
    emscripten_fiber_init_from_current_context(&main_context, main_asyncify.data(),
                                               main_asyncify.size());
    int last = -1;
    double yielded_at = emscripten_get_now();
    while (!stop_requested) {
        State& s = Current();
        FreeEnded();
        if (!s.virtual_time)
            WakeDueInRealTime(s);
        int next = NextRunnable(s, last);
        if (next >= 0) {
            last = next;
            current_slot = next;
            emscripten_fiber_swap(&main_context, &fibers[next]->fiber);
            current_slot = -1;
            if (s.virtual_time && emscripten_get_now() - yielded_at > kYieldEveryMs) {
                emscripten_sleep(0);
                yielded_at = emscripten_get_now();
            }
            continue;
        }
        if (!AnyParticipant(s))
            break;
        if (s.virtual_time) {
            Advance(s);
            if (NextRunnable(s, last) < 0)
                break; // nothing waits for anything that can come
            continue;
        }
        int look_ms = idle();
        int64_t wait_ms = WakeDueInRealTime(s);
        if (NextRunnable(s, last) >= 0)
            continue;
        if (look_ms >= 0)
            wait_ms = std::min<int64_t>(wait_ms, look_ms);
        karvel_web_sleep(wait_ms == kNever ? 60000.0 : static_cast<double>(wait_ms));
    }
    idle();
}

void StopMachine() {
    stop_requested = true;
}

void WakeForInput() {
    EM_ASM({
        if (Module.karvelWake)
            Module.karvelWake();
    });
}

} // namespace web

void FutexWake(uint32_t*) {}
void FutexWait(uint32_t*, uint32_t, int64_t) {}

namespace {

void Sleep(State& s, Slot& me) {
    int index = static_cast<int>(&me - s.scheduler.slots);
    while (s.scheduler.slots[index].mode != SlotMode::Running)
        web::Yield();
}

} // namespace

void WaitFor(int64_t wake_at_ms, bool on_input) {
    State& s = Current();
    int index = MySlotIndex(s);
    std::fflush(stdout);
    Slot& me = s.scheduler.slots[index];
    me.mode = SlotMode::Waiting;
    me.wake_at_ms = wake_at_ms;
    me.wake_on_input = on_input ? 1 : 0;
    me.input_seen = s.scheduler.input_seq;
    me.stalled = 0;
    Sleep(s, me);
    if (me.stalled && !me.observer) {
        std::fprintf(stderr, "machine: every program waits for input and none will come\n");
        std::exit(255);
    }
}

void BlockOnChild(int pid) {
    State& s = Current();
    int index = MySlotIndex(s);
    bool child_takes_part = false;
    for (const Slot& slot : s.scheduler.slots)
        child_takes_part = child_takes_part || (slot.mode != SlotMode::Free && slot.pid == pid);
    if (!child_takes_part)
        return;
    s.scheduler.slots[index].mode = SlotMode::Blocked;
    Sleep(s, s.scheduler.slots[index]);
}

void SetBlocked(bool blocked) {
    State& s = Current();
    int index = MySlotIndex(s);
    s.scheduler.slots[index].mode = blocked ? SlotMode::Blocked : SlotMode::Running;
}

void WakeInputWaiters(State&) {
    web::WakeForInput();
}

// In real time a wake of the tab costs far more than a tick's poll does in
// a process: a program that polls and finds the picture as it was at its
// last wait sleeps up to half a second, never past the machine clock's next
// second (when a clock on the screen changes), rather than one tick. Input
// still wakes it at once, and the BIOS ticks it reads stay right; only a
// wait that counts ticks without drawing ends up to that much later.
constexpr int64_t kQuietWaitMs = 500;
bool QuietSinceLastIdleWait(State& s) {
    static uint32_t seen_generation = 0;
    bool quiet = s.video.generation == seen_generation;
    seen_generation = s.video.generation;
    return quiet;
}

void IdlePoll() {
    if (!PollEndsInWait(polls))
        return;
    State& s = Current();
    int64_t now = NowMs(s);
    int64_t wake = NextTickMs(s, now);
    if (!s.virtual_time && QuietSinceLastIdleWait(s)) {
        int64_t into_second = ((s.clock.epoch_ms + now) % 1000 + 1000) % 1000;
        wake = std::max(wake, now + std::min<int64_t>(kQuietWaitMs, 1000 - into_second));
    }
    WaitFor(wake, true);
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
    Slot& me = s.scheduler.slots[index];
    WaitToObserve(s, me, until_ms, on_change);
    Sleep(s, me);
    return WhatWasObserved(s, me, until_ms);
}

int64_t MachineMilliseconds() {
    return NowMs(Current());
}

void SetStartCommandEnded(int status) {
    State& s = Current();
    s.host.command_ended = 1;
    s.host.command_status = status;
    ++s.scheduler.status_seq;
}

bool StartCommandEnded(int* status) {
    State& s = Current();
    if (status)
        *status = s.host.command_status;
    return s.host.command_ended != 0;
}

// One process: nothing outside the page to end.
void KillPrograms() {}

uint32_t WaitDisplayChange(uint32_t, int) {
    return Current().video.generation;
}

void DisplayChanged() {
    ++Current().video.generation;
}

} // namespace machine
