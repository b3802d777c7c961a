// Programs in the web edition. The page is one process, so the disk's
// programs are functions linked into it: a program file on a drive is a
// small stub that names its function, RunProgram runs that function on a
// fiber of its own while the caller waits, and an exit anywhere in it ends
// that fiber and hands its status back, as a child process's end does.

#include "platform/machine/internal.h"
#include "platform/machine/session.h"
#include "platform/machine/web.h"
#include "platform/machine/web_fibers.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <unistd.h>

extern "C" [[noreturn]] void __real_exit(int code);

namespace machine {
namespace {

// The stub's first line: "#! karvel-web NAME".
constexpr const char* kStubMark = "#! karvel-web ";

std::map<std::string, web::ProgramMain>& Registry() {
    static std::map<std::string, web::ProgramMain> registry;
    return registry;
}
std::function<void()>& BeforeEach() {
    static std::function<void()> before;
    return before;
}
std::map<int32_t, int> statuses;     // of programs that ended, by pid
bool program_fiber[kSlotCount] = {}; // the slot runs a program started here
int standard_output = -1;

std::string StubName(const std::string& host_path) {
    std::ifstream in(host_path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    std::string mark = kStubMark;
    if (line.compare(0, mark.size(), mark) != 0)
        return {};
    std::string name = line.substr(mark.size());
    while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
        name.pop_back();
    return name;
}

// The end of the program in the calling fiber, by return or by exit.
[[noreturn]] void EndProgram(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    State& s = Current();
    int me = web::current_slot;
    statuses[s.scheduler.slots[me].pid] = code & 0xFF;
    program_fiber[me] = false;
    LeaveParticipant();
    web::EndFiber();
}

} // namespace

namespace web {

void RegisterProgram(const std::string& name, ProgramMain main) {
    Registry()[name] = main;
}

void SetBeforeEachProgram(std::function<void()> before) {
    BeforeEach() = std::move(before);
}

bool InProgram() {
    return current_slot >= 0 && program_fiber[current_slot];
}

int StandardOutput() {
    return standard_output;
}

} // namespace web

int RunProgram(const std::string& host_path, const std::vector<std::string>& args,
               const std::string& host_working_directory, int output) {
    auto found = Registry().find(StubName(host_path));
    if (found == Registry().end())
        return -1;
    State& s = Current();
    int me = MySlotIndex(s);
    int child = FindFreeSlot(s);
    if (child < 0)
        return -1;
    Slot& slot = s.scheduler.slots[child];
    slot = Slot{};
    slot.pid = web::NewPid();
    slot.mode = SlotMode::Running;
    slot.parent_slot = static_cast<int8_t>(me);
    slot.parent_pid = s.scheduler.slots[me].pid;
    web::slot_start_ms[child] = NowMs(s);
    program_fiber[child] = true;
    int32_t pid = slot.pid;
    std::vector<std::string> words{host_path};
    words.insert(words.end(), args.begin(), args.end());
    web::ProgramMain main = found->second;
    char here[1024] = {};
    if (!getcwd(here, sizeof here))
        here[0] = 0;
    int saved_output = standard_output;
    std::fflush(stdout);
    web::StartFiber(child, [main, words, host_working_directory, output] {
        if (chdir(host_working_directory.c_str()) != 0) {
            // A missing folder leaves the program where its caller is.
        }
        standard_output = output;
        if (BeforeEach())
            BeforeEach()();
        std::vector<char*> argv;
        for (const std::string& w : words)
            argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        EndProgram(main(static_cast<int>(words.size()), argv.data()));
    });
    BlockOnChild(pid);
    SetBlocked(false);
    standard_output = saved_output;
    if (here[0] && chdir(here) != 0) {
        // The caller's folder is gone: it stays where the program left it.
    }
    auto status = statuses.find(pid);
    int code = status == statuses.end() ? 255 : status->second;
    statuses.erase(pid);
    return code;
}

std::string StoppedMessage(const std::string& name) {
    return name + " was stopped (Ctrl+Break); the batch file goes on.";
}

// A program that loops cannot be stopped from outside in one thread.
bool StopRunningProgram() {
    return false;
}

bool TakeStopped(int) {
    return false;
}

void AdoptOrphans() {}
void ReapChildren(int) {}

} // namespace machine

// exit() inside a program ends that program, not the page: the linker sends
// every call of exit here (--wrap=exit).
extern "C" [[noreturn]] void __wrap_exit(int code) {
    int me = machine::web::current_slot;
    if (me >= 0 && machine::program_fiber[me])
        machine::EndProgram(code);
    __real_exit(code);
}
