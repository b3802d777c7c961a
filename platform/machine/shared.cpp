// The machine state in shared memory: created by the host (or a test) as an
// anonymous memory file whose descriptor number travels in the environment,
// mapped again by every program the session starts.

#include "platform/machine/internal.h"
#include "platform/machine/session.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace machine {
namespace {

constexpr const char* kDescriptorVariable = "KARVEL_MACHINE_FD";

struct Attachment {
    State* state = nullptr;
    int fd = -1;
    bool created = false;  // this process made the state (and may start it anew)
    int process_slot = -1; // the slot of the process's main participant
    bool exit_hook = false;
    int64_t attach_ms = 0; // machine time when this process attached
};

Attachment attachment;
thread_local int thread_slot = -1;

void InitLock(pthread_mutex_t* lock) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(lock, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

State* Map(int fd) {
    void* p = mmap(nullptr, sizeof(State), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<State*>(p);
}

// Frees the slots this process registered for itself, so that machine time
// does not wait for a program that has ended.
void LeaveAtExit() {
    State* s = attachment.state;
    if (!s)
        return;
    LockGuard lock(*s);
    bool freed = false;
    for (Slot& slot : s->scheduler.slots)
        if (slot.mode != SlotMode::Free && slot.pid == getpid() &&
            (slot.self_registered || slot.parent_slot >= 0)) {
            ReleaseSlot(*s, slot);
            freed = true;
        }
    if (freed && s->virtual_time)
        Advance(*s);
}

void HookExit() {
    if (!attachment.exit_hook) {
        attachment.exit_hook = true;
        std::atexit(LeaveAtExit);
    }
}

// A slot for this process: the one its parent reserved for it, or a new one.
void TakeProcessSlot(State& s) {
    LockGuard lock(s);
    for (int i = 0; i < kSlotCount; ++i)
        if (s.scheduler.slots[i].mode != SlotMode::Free && s.scheduler.slots[i].pid == getpid()) {
            // A process that attaches is running, whatever the slot said: a
            // slot left by an ended process whose number this one got again
            // may say it waits, and time would run on while this one starts.
            s.scheduler.slots[i].mode = SlotMode::Running;
            attachment.process_slot = i;
            return;
        }
    int i = FindFreeSlot(s);
    if (i < 0) {
        std::fprintf(stderr, "machine: too many programs at once\n");
        std::abort();
    }
    s.scheduler.slots[i] = Slot{};
    s.scheduler.slots[i].pid = getpid();
    s.scheduler.slots[i].mode = SlotMode::Running;
    s.scheduler.slots[i].self_registered = 1;
    attachment.process_slot = i;
    HookExit();
}

// What the machine creates (files, folders, its programs' files and those of
// the programs they start, which inherit the mask) stays readable and
// writable by its owner, and folders searchable: a umask narrows only the
// group's and others' bits. The moment of 077 between the two calls still
// lets the owner into a file another thread creates then.
void KeepOwnerAccess() {
    mode_t mask = umask(077);
    umask(mask & 077);
}

bool AttachInherited() {
    const char* text = std::getenv(kDescriptorVariable);
    if (!text)
        return false;
    int fd = std::atoi(text);
    struct stat info {};
    State* s = nullptr;
    if (fstat(fd, &info) == 0 && info.st_size == static_cast<off_t>(sizeof(State)))
        s = Map(fd);
    if (!s || s->magic != kStateMagic || s->version != kStateVersion || s->size != sizeof(State)) {
        std::fprintf(stderr, "machine: the inherited machine does not fit this program; "
                             "running on a machine of its own\n");
        if (s)
            munmap(s, sizeof(State));
        return false;
    }
    KeepOwnerAccess();
    attachment.state = s;
    attachment.fd = fd;
    attachment.created = false;
    attachment.attach_ms = NowMs(*s);
    TakeProcessSlot(*s);
    return true;
}

void AttachOrStart() {
    if (!AttachInherited())
        StartInProcess();
}

// The machine's memory is a file, so a file-size limit below its size would
// end the process with SIGXFSZ and no word; say what is wrong instead. A
// write beyond the limit elsewhere fails as on a full disk (the ignored
// signal is inherited by every program of the session).
void CheckFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= sizeof(State))
        return;
    std::fprintf(stderr,
                 "machine: the file-size limit (ulimit -f) of %llu bytes is below the %zu bytes "
                 "of the machine's memory; raise it to start a machine\n",
                 static_cast<unsigned long long>(limit.rlim_cur), sizeof(State));
    std::exit(2);
}

// A new machine state, or the one this process made before, set to the options.
State& Fresh(const Options& options) {
    KeepOwnerAccess();
    if (!attachment.created) {
        CheckFileSizeLimit();
        int fd = memfd_create("karvel-machine", MFD_CLOEXEC);
        State* s = fd >= 0 && ftruncate(fd, sizeof(State)) == 0 ? Map(fd) : nullptr;
        if (!s) {
            std::perror("machine: shared memory");
            std::abort();
        }
        attachment.state = s;
        attachment.fd = fd;
        attachment.created = true;
        setenv(kDescriptorVariable, std::to_string(fd).c_str(), 1);
        HookExit();
    }
    State& s = FreshState(attachment.state, options);
    InitLock(&s.scheduler.lock);
    thread_slot = -1;
    attachment.process_slot = -1;
    attachment.attach_ms = 0;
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
    if (pthread_mutex_lock(&s.scheduler.lock) == EOWNERDEAD)
        pthread_mutex_consistent(&s.scheduler.lock);
    held = true;
}
void LockGuard::Unlock() {
    held = false;
    pthread_mutex_unlock(&s.scheduler.lock);
}

int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t NowMs(const State& s) {
    if (s.virtual_time)
        return __atomic_load_n(&s.clock.now_ms, __ATOMIC_ACQUIRE);
    return (MonotonicNs() - s.clock.real_start_ns) / 1000000;
}

int FindFreeSlot(State& s) {
    for (int i = 0; i < kSlotCount; ++i)
        if (s.scheduler.slots[i].mode == SlotMode::Free)
            return i;
    return -1;
}

int MySlotIndex(State& s) {
    if (thread_slot >= 0)
        return thread_slot;
    if (attachment.process_slot < 0)
        TakeProcessSlot(s);
    return attachment.process_slot;
}

Slot& MySlot(State& s) {
    return s.scheduler.slots[MySlotIndex(s)];
}

int StateDescriptor() {
    Current();
    return attachment.fd;
}

State& Current() {
    if (!attachment.state) [[unlikely]]
        AttachOrStart();
    return *attachment.state;
}

uint64_t ProcessMilliseconds() {
    static int64_t last_ms = -1;
    int64_t ms = NowMs(Current()) - attachment.attach_ms;
    if (ms == last_ms)
        IdlePoll(); // a program waiting on the clock polls it
    last_ms = ms;
    return static_cast<uint64_t>(ms);
}

void StartInProcess(const Options& options) {
    State& s = Fresh(options);
    Slot& me = s.scheduler.slots[0];
    me.pid = getpid();
    me.mode = SlotMode::Running;
    me.self_registered = 1;
    attachment.process_slot = 0;
}

void StartSession(const Options& options) {
    Fresh(options);
}

int ReserveParticipant() {
    State& s = Current();
    LockGuard lock(s);
    int i = FindFreeSlot(s);
    if (i >= 0) {
        s.scheduler.slots[i] = Slot{};
        s.scheduler.slots[i].pid = getpid();
        s.scheduler.slots[i].mode = SlotMode::Running;
        s.scheduler.slots[i].self_registered = 1;
    }
    return i;
}

void JoinAsParticipant(int slot) {
    thread_slot = slot;
}

void LeaveParticipant() {
    State& s = Current();
    if (thread_slot < 0)
        return;
    LockGuard lock(s);
    s.scheduler.slots[thread_slot] = Slot{};
    thread_slot = -1;
    if (s.virtual_time)
        Advance(s);
}

void JoinAsObserver() {
    State& s = Current();
    int i = thread_slot >= 0 ? thread_slot : ReserveParticipant();
    LockGuard lock(s);
    s.scheduler.slots[i].observer = 1;
    thread_slot = i;
}

} // namespace machine
