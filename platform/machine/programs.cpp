// Child programs: a host executable started with the machine inherited, its
// output pumped onto the text console, its end reported as DOS would see it.

#include "platform/base/text.h"
#include "platform/machine/internal.h"
#include "platform/machine/session.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace machine {
namespace {

struct Pipe {
    int read = -1, write = -1;
    bool Open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void Close() {
        for (int* fd : {&read, &write})
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
    }
};

// Every descriptor from 3 up is closed at exec, whoever opened it and
// however: a pipe that a library of the host reads (a bus helper's, say)
// would otherwise never see its end while a program runs.
void CloseOnExecFrom3() {
    if (syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    long limit = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (limit > 0 && limit < 65536 ? limit : 65536); ++fd)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// After fork, in the child: only calls that are safe there until exec. The
// program gets standard input from /dev/null, output and errors into the
// pipe, and the machine; nothing else.
[[noreturn]] void StartChild(const char* path, char* const* argv, const char* directory, int output,
                             int standard_output, int report, int machine_fd, pid_t parent) {
    int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0)
        dup2(null, 0);
    dup2(standard_output >= 0 ? standard_output : output, 1);
    dup2(output, 2);
    CloseOnExecFrom3();
    fcntl(machine_fd, F_SETFD, 0);    // the machine is inherited across exec
    prctl(PR_SET_PDEATHSIG, SIGKILL); // and ends with the session
    // A process group of its own: the session's end takes down whatever the
    // program started by itself, and a terminal's Ctrl+C reaches only the
    // host, which closes in order.
    setpgid(0, 0);
    if (getppid() != parent)
        _exit(127);
    int error = 0;
    if (chdir(directory) != 0)
        error = errno;
    else
        execv(path, argv);
    if (error == 0)
        error = errno;
    ssize_t ignored = write(report, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

// Registers the child as a running participant whose output is pumped. The
// child may have attached and taken its own slot already: then that slot is
// the one, for a second would stay running for ever.
void RegisterChild(State& s, pid_t pid, int parent_slot) {
    LockGuard lock(s);
    for (Slot& slot : s.scheduler.slots)
        if (slot.mode != SlotMode::Free && slot.pid == pid) {
            slot.pumped = 1;
            slot.parent_slot = static_cast<int8_t>(parent_slot);
            slot.parent_pid = getpid();
            return;
        }
    int i = FindFreeSlot(s);
    if (i < 0)
        return; // more programs than slots: the child runs outside machine time
    Slot& slot = s.scheduler.slots[i];
    slot = Slot{};
    slot.pid = pid;
    slot.mode = SlotMode::Running;
    slot.pumped = 1;
    slot.parent_slot = static_cast<int8_t>(parent_slot);
    slot.parent_pid = getpid();
}

// Frees every slot of a child that has ended (its own ones too, for a killed
// child never left them). Called before the child is reaped, so that its pid
// cannot belong to another process yet.
void ForgetChild(State& s, pid_t pid) {
    LockGuard lock(s);
    for (Slot& slot : s.scheduler.slots)
        if (slot.mode != SlotMode::Free && slot.pid == pid)
            slot = Slot{};
}

// Output of a host program: its line ends are LF alone; the console wants
// CR LF, as a DOS program's text-mode output would be.
void ConsoleFromProgram(const char* bytes, size_t size) {
    std::string text;
    text.reserve(size + 16);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            text += '\r';
        text += bytes[i];
    }
    ConsoleWrite(text);
}

// Copies the child's output to the console until it ends. While output is
// being put on the console the caller counts as running, so no script looks
// at the console halfway.
bool Exited(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

void PumpUntilExit(int output, pid_t pid) {
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    char buffer[4096];
    bool open = true;
    for (;;) {
        pollfd fds[2] = {{open ? output : -1, POLLIN, 0}, {pidfd, POLLIN, 0}};
        // Without a process descriptor the end is looked for now and then.
        int n = poll(fds, 2, pidfd >= 0 ? -1 : 50);
        if (n < 0 && errno == EINTR)
            continue;
        if (open && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            SetBlocked(false);
            ssize_t got = read(output, buffer, sizeof buffer);
            if (got > 0)
                ConsoleFromProgram(buffer, static_cast<size_t>(got));
            else if (got == 0 || errno != EINTR)
                open = false;
            BlockOnChild(pid);
            continue;
        }
        if (pidfd >= 0 ? (fds[1].revents & POLLIN) != 0 : Exited(pid))
            break;
    }
    if (pidfd >= 0)
        close(pidfd);
    // What is left in the pipe after the end (a grandchild may hold it open).
    fcntl(output, F_SETFL, O_NONBLOCK);
    for (ssize_t got; (got = read(output, buffer, sizeof buffer)) > 0;)
        ConsoleFromProgram(buffer, static_cast<size_t>(got));
}

// A program that crashed or was stopped leaves the machine as it was then;
// the console comes back, with the reason, so that it can be read.
void ReportEnd(State& s, const std::string& host_path, int signal_number, bool stopped) {
    s.video.graphics = 0;
    s.video.bios_mode = kBiosModeText;
    s.mouse.show_counter = -1;
    std::string name = host_path.substr(host_path.find_last_of('/') + 1);
    ConsoleWrite(
        "\r\n" +
        (stopped ? StoppedMessage(name) : name + " ended abnormally: " + strsignal(signal_number)) +
        "\r\n");
}

// The programs the stop key leaves alone: they end through their own Exit.
bool EndsOnItsOwn(pid_t pid) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/exe", pid);
    char target[4096];
    ssize_t size = readlink(link, target, sizeof target - 1);
    if (size <= 0)
        return false;
    std::string name(target, static_cast<size_t>(size));
    name = base::UpperCase(name.substr(name.find_last_of('/') + 1));
    return name == "KARVEL2.EXE" || name == "INSTALL.EXE" || name.rfind("KARVEL-SHELL", 0) == 0;
}

} // namespace

std::string StoppedMessage(const std::string& name) {
    return name + " was stopped (Ctrl+Break); the batch file goes on.";
}

bool StopRunningProgram() {
    State& s = Current();
    LockGuard lock(s);
    HostState& h = s.host;
    int outside = __atomic_load_n(&h.outside_pid, __ATOMIC_ACQUIRE);
    if (outside > 0) {
        h.stopped_pid = outside;
        kill(outside, SIGKILL);
        return true;
    }
    // The innermost program: a participant no other one waits on.
    for (Slot& slot : s.scheduler.slots) {
        if (slot.mode == SlotMode::Free || slot.observer || slot.pid <= 0 || slot.pid == getpid())
            continue;
        bool parent = false;
        for (const Slot& other : s.scheduler.slots)
            parent = parent || (other.mode != SlotMode::Free && other.parent_pid == slot.pid);
        if (parent || EndsOnItsOwn(slot.pid))
            continue;
        h.stopped_pid = slot.pid;
        kill(-slot.pid, SIGKILL); // what it started by itself goes too
        kill(slot.pid, SIGKILL);
        // Its wait is over: time must not run on as if it still waited, and
        // the parent that waits on it runs now.
        ReleaseSlot(s, slot);
        return true;
    }
    return false;
}

bool TakeStopped(int pid) {
    State& s = Current();
    LockGuard lock(s);
    if (pid <= 0 || s.host.stopped_pid != pid)
        return false;
    s.host.stopped_pid = 0;
    return true;
}

int RunProgram(const std::string& host_path, const std::vector<std::string>& args,
               const std::string& host_working_directory, int standard_output) {
    State& s = Current();
    int machine_fd = StateDescriptor();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(host_path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Pipe output, report;
    if (!output.Open() || !report.Open()) {
        output.Close();
        return -1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0)
        StartChild(host_path.c_str(), argv.data(), host_working_directory.c_str(), output.write,
                   standard_output, report.write, machine_fd, parent);
    close(output.write);
    close(report.write);
    output.write = report.write = -1;
    if (pid < 0) {
        output.Close();
        report.Close();
        return -1;
    }
    RegisterChild(s, pid, MySlotIndex(s));
    int exec_error = 0;
    ssize_t got;
    while ((got = read(report.read, &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
    }
    report.Close();
    int status = 0;
    if (got > 0) { // it never became the program
        ForgetChild(s, pid);
        waitpid(pid, &status, 0);
        output.Close();
        return -1;
    }
    BlockOnChild(pid);
    PumpUntilExit(output.read, pid);
    // Running again before the child's slot goes: a parent still marked as
    // blocked with no child left to wake it let machine time run on while
    // this very code ran (seen under load: the next program started after
    // the script's input had all been given).
    SetBlocked(false);
    output.Close();
    ForgetChild(s, pid);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        ReportEnd(s, host_path, WTERMSIG(status), TakeStopped(pid));
        return 255;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

} // namespace machine
