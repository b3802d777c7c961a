// A small program for the machine's tests, run as a child process. Each
// argument is one step: print:TEXT, key (read one key and print it), delay:MS,
// ticks (print the tick count), cd:DIR (set C:'s current directory), pixel
// (set pixel 0,0 of page 0 to 7), crash (abort), exit:N, poll:N (idle-poll N times),
// cwd (print the host working directory), run:STEPS (run this program again as
// a child with the comma-separated STEPS, and print its status), spin:N (N
// rounds of busy work outside any wait), helper:S (start `sleep S`, a process
// that knows nothing of the machine, and leave it running).

#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "platform/machine/state.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int RunAgain(const std::string& steps) {
    std::vector<std::string> args;
    for (size_t start = 0; start <= steps.size();) {
        size_t comma = steps.find(',', start);
        if (comma == std::string::npos)
            comma = steps.size();
        args.push_back(steps.substr(start, comma - start));
        start = comma + 1;
    }
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = 0;
    char here[4096];
    return machine::RunProgram(self, args, getcwd(here, sizeof here) ? here : ".");
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string step = argv[i];
        std::string arg = step.substr(step.find(':') + 1);
        if (step.rfind("print:", 0) == 0) {
            std::printf("%s\n", arg.c_str());
        } else if (step == "key") {
            int c = machine::getch();
            std::printf("key %d", c);
            if (c == 0)
                std::printf(" %d", machine::getch());
            std::printf("\n");
        } else if (step.rfind("delay:", 0) == 0) {
            machine::delay(static_cast<unsigned>(std::atoi(arg.c_str())));
        } else if (step == "ticks") {
            std::printf("ticks %u\n", machine::BiosTicks());
        } else if (step.rfind("cd:", 0) == 0) {
            machine::SetCurrentDirectory(2, arg);
        } else if (step == "pixel") {
            machine::VideoMemory().pixels[0][0] = 7;
            machine::VideoChanged();
        } else if (step == "crash") {
            std::fflush(stdout);
            std::abort();
        } else if (step.rfind("exit:", 0) == 0) {
            return std::atoi(arg.c_str());
        } else if (step == "cwd") {
            char here[4096];
            std::printf("%s\n", getcwd(here, sizeof here) ? here : "?");
        } else if (step.rfind("run:", 0) == 0) {
            std::printf("child %d\n", RunAgain(arg));
        } else if (step.rfind("spin:", 0) == 0) {
            volatile unsigned sum = 0;
            for (long n = std::atol(arg.c_str()) * 1000; n > 0; --n)
                sum = sum + static_cast<unsigned>(n);
        } else if (step.rfind("helper:", 0) == 0) {
            // A helper process that knows nothing of the machine, left running.
            if (fork() == 0) {
                execlp("sleep", "sleep", arg.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
        } else if (step.rfind("poll:", 0) == 0) {
            for (int n = std::atoi(arg.c_str()); n > 0; --n)
                machine::MouseRead();
        }
    }
    return 0;
}
