// karvel: the host of a machine session. It owns the display and the input,
// runs the start command in the permanent shell, and in headless runs plays a
// script against the machine in virtual time.

#include "host/config_file.h"
#include "host/options.h"
#include "host/recording.h"
#include "host/script_runner.h"
#include "host/start.h"
#include "host/window.h"
#include "platform/machine/screen.h"
#include "platform/machine/session.h"
#include "platform/machine/state.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// How long the host waits at its end for a process of the session that the
// kill did not reach before it stops that one too (real milliseconds).
constexpr int kReapLimitMs = 1000;

bool ReadScript(const std::string& path, std::vector<machine::ScriptLine>* lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "karvel: cannot read the script %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!machine::ParseScript(text.str(), lines, &error)) {
        std::fprintf(stderr, "karvel: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The permanent shell in a child process, on a thread that takes part in
// machine time from now on. A windowed session ends when the shell does: after
// EXIT at its prompt. A replay's shell begins after the machine time its
// recording gives.
std::thread StartShell(const std::vector<std::string>& arguments, bool windowed,
                       int64_t after_ms = 0) {
    int slot = machine::ReserveParticipant();
    std::string here = std::filesystem::current_path().string();
    return std::thread([slot, arguments, here, windowed, after_ms] {
        machine::JoinAsParticipant(slot);
        if (after_ms > 0)
            machine::delay(static_cast<unsigned>(after_ms));
        int status = machine::RunProgram(host::ShellProgram(), arguments, here);
        if (status < 0)
            std::fprintf(stderr, "karvel: cannot start %s\n", host::ShellProgram().c_str());
        machine::SetStartCommandEnded(status);
        machine::LeaveParticipant();
        if (windowed)
            host::EndWindowSession();
    });
}

int RunHeadless(const std::vector<machine::ScriptLine>* script, const std::string& shot_dir) {
    if (script)
        return host::RunScript(*script, shot_dir);
    machine::JoinAsObserver();
    while (!machine::StartCommandEnded())
        if (machine::Observe(machine::kNever, true) == machine::Observed::Stalled) {
            std::fprintf(stderr, "karvel: every program waits for input, and there is no script\n");
            return host::kScriptError;
        }
    return host::kScriptPassed;
}

// A session that outlives its real-time limit (a program that loops, an
// MS-DOS program waiting for input nobody gives) is ended with status 2.
void WatchTimeLimit(int limit_s) {
    std::thread([limit_s] {
        std::this_thread::sleep_for(std::chrono::seconds(limit_s));
        std::string dos = machine::OutsideProgram();
        std::fprintf(stderr,
                     "karvel: the session ran past its time limit of %d s and was ended%s\n",
                     limit_s,
                     dos.empty() ? ""
                                 : ("; the MS-DOS program " + dos +
                                    " was still running (waiting for input, or in a loop) and "
                                    "was stopped")
                                       .c_str());
        machine::KillPrograms();
        machine::ReapChildren(kReapLimitMs);
        std::_Exit(host::kScriptError);
    }).detach();
}

// A replay's options: the start its recording holds (clock, adapter, start
// command) under the command line, which wins, over the configuration file.
bool ReadReplayOptions(const std::vector<std::string>& args, host::HostOptions* options,
                       host::ReplayStart* start, std::string* error) {
    if (!host::ReadRecordingHeader(options->replay, start, error))
        return false;
    std::vector<std::string> words = start->options;
    words.insert(words.end(), args.begin(), args.end());
    if (!host::ReadHostOptions(words, host::ConfigFilePath(), options, error))
        return false;
    if (options->command.empty())
        options->command = start->command;
    options->script = options->replay;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!host::ReadHostOptions(args, host::ConfigFilePath(), &options, &error)) {
        bool config = error.find(host::ConfigFilePath()) != std::string::npos;
        std::fprintf(stderr, "karvel: %s\n%s", error.c_str(), config ? "" : host::kUsage);
        return host::kScriptError;
    }
    if (options.help || options.version) {
        std::fputs(options.help ? host::kUsage : "karvel " KARVEL_VERSION "\n", stdout);
        return 0;
    }
    host::ReplayStart replay;
    if (!options.replay.empty() && !ReadReplayOptions(args, &options, &replay, &error)) {
        std::fprintf(stderr, "karvel: %s\n", error.c_str());
        return host::kScriptError;
    }
    std::vector<machine::ScriptLine> script;
    if (!options.script.empty() && !ReadScript(options.script, &script))
        return host::kScriptError;
    if (access(host::ShellProgram().c_str(), X_OK) != 0) {
        std::fprintf(stderr, "karvel: %s is missing\n", host::ShellProgram().c_str());
        return host::kScriptError;
    }
    // Whatever a program of the session leaves when it ends or is stopped
    // is the host's to wait for.
    machine::AdoptOrphans();
    if (!host::SetUpSession(options, &error)) {
        std::fprintf(stderr, "karvel: %s\n", error.c_str());
        return host::kScriptError;
    }
    if (options.time_limit_s > 0)
        WatchTimeLimit(options.time_limit_s);
    const std::vector<machine::ScriptLine>* lines = options.script.empty() ? nullptr : &script;
    bool windowed = !options.headless && !lines;
    // A replay runs the start as the recorded window did: the prompt follows.
    bool prompt = windowed || !options.replay.empty();
    std::thread shell;
    auto start_shell = [&] {
        shell =
            StartShell(host::ShellArguments(options, prompt), windowed, replay.start_command_ms);
    };
    int status = 0;
    if (options.headless) {
        start_shell();
        status = RunHeadless(lines, options.shot_dir);
    } else {
        status = host::RunWindow(options, lines, start_shell); // the shell after the window
    }
    machine::KillPrograms();
    if (shell.joinable())
        shell.join();
    machine::ReapChildren(kReapLimitMs);
    return status;
}
