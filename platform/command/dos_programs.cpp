// Running an MS-DOS program through DOSBox. A configuration file of ours is
// written into the data folder for the run; the user's own
// $XDG_CONFIG_HOME/karvel/dosbox.conf is read after it, so that cycles, sound
// or a keyboard layout can be set there. DOSBox is started by its path with
// an argument vector (never through a host shell), with only the standard
// descriptors open, and the shell waits for it: the batch file goes on when
// the program ends. While it runs, the host's window gives DOSBox the screen.

#include "platform/command/dos_programs.h"

#include "platform/command/confinement.h"
#include "platform/command/dos_screen.h"
#include "platform/command/host_folders.h"
#include "platform/dos/dos.h"
#include "platform/machine/drives.h"
#include "platform/machine/session.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace command {
namespace {
namespace fs = std::filesystem;

// A value on a start-up line: DOSBox reads those lines as a batch file, so a
// "%" is doubled to stay itself, and a control character (a line end among
// them) could start a line of its own, so none is kept.
std::string StartUpText(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            continue;
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

bool Nameable(const std::string& host_directory) {
    for (char c : host_directory)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return !host_directory.empty();
}

std::string WindowSection(const machine::HostWindow& window) {
    // OpenGL output scales DOSBox's picture to the size of our window; where
    // there is no OpenGL, DOSBox falls back to plain output, which the
    // doubling scaler and the aspect correction bring to 640 x 480.
    int scale = std::max(1, window.scale);
    std::string text = "[sdl]\nfullscreen=" + std::string(window.fullscreen ? "true" : "false") +
                       "\nfullresolution=desktop\nwindowresolution=" + std::to_string(640 * scale) +
                       "x" + std::to_string(480 * scale) +
                       "\noutput=opengl\n"
                       "# The mouse is captured when the DOSBox window is clicked.\n"
                       "autolock=true\n\n[render]\naspect=true\nscaler=normal2x\n\n";
    if (!window.shown)
        text += "[mixer]\nnosound=true\n\n[midi]\nmpu401=none\nmididevice=none\n\n"
                "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n\n";
    return text;
}

std::string UserConfiguration() {
    return (fs::path(ConfigFolder()) / "dosbox.conf").string();
}

// DOSBox along the host's PATH (not the machine's).
std::string FindDosBox() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        size_t end = std::min(rest.find(':'), rest.size());
        std::string directory(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (directory.empty())
            continue; // an empty entry would mean the current folder
        std::string candidate = directory + "/dosbox";
        if (::access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate))
            return candidate;
    }
    return {};
}

DosRun MachineRun(const std::string& dos_path, std::string_view arguments) {
    DosRun run;
    for (int drive = 0; drive < machine::kDriveCount; ++drive) {
        std::string root = machine::DriveRoot(drive);
        if (!root.empty())
            run.drives.push_back({static_cast<char>('A' + drive), root,
                                  machine::CurrentDirectory(drive),
                                  machine::DriveWriteProtected(drive)});
    }
    run.confined = Confined();
    run.current_drive = static_cast<char>('A' + machine::CurrentDrive());
    run.program = dos_path;
    run.arguments = std::string(arguments);
    run.variables = AllVariables();
    run.window = machine::HostWindowPlace();
    return run;
}

// The host environment of DOSBox: ours, with SDL told where to open its
// window, or, headless, to open none and play nothing.
std::vector<std::string> DosBoxEnvironment(const machine::HostWindow& window) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry = *e;
        if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0 ||
            entry.rfind("SDL_VIDEO_WINDOW_POS=", 0) == 0)
            continue;
        env.emplace_back(entry);
    }
    if (!window.shown) {
        env.emplace_back("SDL_VIDEODRIVER=dummy");
        env.emplace_back("SDL_AUDIODRIVER=dummy");
    } else if (!window.fullscreen) {
        env.push_back("SDL_VIDEO_WINDOW_POS=" + std::to_string(window.x) + "," +
                      std::to_string(window.y));
    }
    return env;
}

// The descriptor DOSBox reads its settings from.
constexpr int kSettingsFd = 3;

bool WriteWhole(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& w : words)
        pointers.push_back(w.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts DOSBox and waits for it; its exit status, or -1 when it could not be
// started. Its own messages go to the log, not onto the machine's console.
int RunDosBox(std::vector<std::string> argv, std::vector<std::string> env,
              const std::string& folder, const std::string& log, int settings,
              const std::string& name, bool* stopped) {
    std::vector<char*> args = Pointers(argv), envp = Pointers(env);
    int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) // a full or read-only data folder: the run goes on without its log
        output = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (output < 0 || input < 0) {
        for (int fd : {output, input})
            if (fd >= 0)
                ::close(fd);
        return -1;
    }
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls that are safe after fork, until exec.
        ::dup2(input, 0);
        ::dup2(output, 1);
        ::dup2(output, 2);
        if (settings == kSettingsFd) // dup2 onto itself would keep close-on-exec
            ::fcntl(settings, F_SETFD, 0);
        else
            ::dup2(settings, kSettingsFd);
        ::syscall(SYS_close_range, kSettingsFd + 1U, ~0U,
                  0U);                      // nothing of the machine's goes along
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // it ends with the session
        if (::getppid() != parent || (::chdir(folder.c_str()) != 0 && ::chdir("/") != 0))
            ::_exit(127);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::close(output);
    ::close(input);
    if (pid < 0)
        return -1;
    machine::SetOutsideProgram(name, pid);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    machine::SetOutsideProgram("", 0);
    *stopped = machine::TakeStopped(pid);
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

} // namespace

bool IsDosProgram(std::string_view name, std::string_view header) {
    std::string upper = UpperCase(name);
    size_t dot = upper.rfind('.');
    std::string ext = dot == std::string::npos ? "" : upper.substr(dot);
    if (header.substr(0, 4) == "\x7f"
                               "ELF" ||
        header.substr(0, 2) == "#!")
        return false; // a host program without execute permission: no DOS program either
    if (ext == ".COM")
        return true; // a .COM has no header: any that is not ours is DOS's
    return ext == ".EXE" && (header.substr(0, 2) == "MZ" || header.substr(0, 2) == "ZM");
}

std::string DosBoxConfiguration(const DosRun& run, std::string* skipped) {
    std::string text = "# Written for one run of " + StartUpText(run.program) +
                       " and read before the user's own dosbox.conf.\n\n";
    text += WindowSection(run.window);
    text += "[autoexec]\n@echo off\n";
    std::string cd_lines;
    for (const DosRun::Drive& drive : run.drives) {
        // Z: is DOSBox's own drive. DOSBox cannot write-protect a folder it
        // mounts, so a write-protected drive goes along only where the kernel
        // holds DOSBox to reading it.
        if (drive.letter == 'Z' || !Nameable(drive.host_directory) ||
            (drive.write_protected && !run.confined)) {
            if (skipped)
                *skipped += std::string(skipped->empty() ? "" : " ") + drive.letter + ":";
            continue;
        }
        text += std::string("mount ") + drive.letter + " \"" + drive.host_directory + "\"\n";
        if (!drive.current_directory.empty())
            cd_lines += std::string(1, drive.letter) + ":\ncd \\" +
                        StartUpText(drive.current_directory) + "\n";
    }
    if (run.keeper_letter && Nameable(run.keeper_folder))
        text += std::string("mount ") + run.keeper_letter + " \"" + run.keeper_folder + "\"\n";
    // From here on no MOUNT, IMGMOUNT, BOOT or settings writer: the program
    // sees the drives above and nothing else.
    text += "config -securemode > nul\n";
    for (const auto& [name, value] : run.variables)
        text += "set " + StartUpText(name) + "=" + StartUpText(value) + "\n";
    text += cd_lines + run.current_drive + ":\n";
    std::string_view tail = Trim(run.arguments);
    // DOSBox's greeting and mount lines are not the program's to leave behind.
    if (run.keeper_letter && Nameable(run.keeper_folder))
        text += "cls\n";
    text += StartUpText(run.program) + (tail.empty() ? "" : " " + StartUpText(tail)) + "\n";
    if (run.keeper_letter && Nameable(run.keeper_folder))
        text += std::string(1, run.keeper_letter) + ":\nKEEPSCR\n";
    text += "exit\n";
    return text;
}

bool RunDosProgram(Shell& shell, const std::string& dos_path, const std::string& name,
                   std::string_view arguments) {
    std::string dosbox = FindDosBox();
    if (dosbox.empty()) {
        Say(name + " needs DOSBox: install the Debian package dosbox");
        return false;
    }
    DosRun run = MachineRun(dos_path, arguments);
    std::error_code ec;
    std::string folder = DataFolder();
    fs::create_directories(folder, ec);
    std::string used;
    for (const DosRun::Drive& drive : run.drives)
        used += drive.letter;
    ScreenKeeper keeper = PrepareScreenKeeper(folder, used);
    run.keeper_letter = keeper.letter;
    run.keeper_folder = keeper.folder;
    std::string skipped;
    std::string configuration = DosBoxConfiguration(run, &skipped);
    if (!skipped.empty())
        Say("DOSBox cannot mount " + skipped +
            " (DOSBox's own, a folder name it cannot read, or a write-protected drive that this "
            "kernel cannot keep DOSBox from changing).");
    // The settings live in memory, named to DOSBox by the descriptor it
    // inherits, so that no file of them outlives a run that was killed.
    int settings = static_cast<int>(::memfd_create("dosbox.conf", MFD_CLOEXEC));
    if (settings < 0 || !WriteWhole(settings, configuration)) {
        if (settings >= 0)
            ::close(settings);
        CarryScreenBack(keeper);
        Say("Cannot hand DOSBox its settings for " + name + "; " + name + " was not started.");
        return false;
    }
    std::vector<std::string> argv = {dosbox, "-conf",
                                     "/proc/self/fd/" + std::to_string(kSettingsFd)};
    if (std::string user = UserConfiguration(); fs::is_regular_file(user, ec)) {
        argv.push_back("-conf");
        argv.push_back(user);
    }
    bool lend = run.window.shown;
    if (lend)
        machine::LendScreen(true);
    bool stopped = false;
    int status = RunDosBox(std::move(argv), DosBoxEnvironment(run.window), folder,
                           (fs::path(folder) / "dosbox.log").string(), settings, name, &stopped);
    ::close(settings);
    if (lend)
        machine::LendScreen(false);
    bool ended = CarryScreenBack(keeper);
    if (stopped)
        Say(machine::StoppedMessage(name));
    else if (status == 0 && !ended)
        Say(name + " was stopped: its DOSBox window was closed before it ended.");
    else if (status < 0)
        Say("Cannot start DOSBox (" + dosbox + ") for " + name + ".");
    else if (status != 0)
        Say("DOSBox ended with an error running " + name + "; its messages are in " +
            (fs::path(folder) / "dosbox.log").string() + ".");
    shell.errorlevel = 0;
    return status >= 0;
}

} // namespace command
