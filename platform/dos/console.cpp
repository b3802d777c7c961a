// Standard output, memory and the end of a program. Standard output is the
// console unless the command line that started the program redirected it;
// a redirection is handed to the programs started meanwhile through the
// host environment variable below, as DOS hands a child its open handles.

#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"

#include <cstdlib>
#include <vector>

namespace dos {
namespace {

struct Output {
    File* file = nullptr;  // nullptr: the console
    std::string host_path; // what a child appends to; empty for the console
};

// The outputs in force, innermost last; the first is where this program's
// standard output went when it started.
struct StandardOutput {
    std::vector<Output> stack;
};

StandardOutput& TheOutput() {
    static StandardOutput output = [] {
        StandardOutput o;
        Output inherited;
        if (const char* path = std::getenv(kStandardOutputVariable); path && *path) {
            inherited.file = OpenHostForAppending(path);
            if (inherited.file)
                inherited.host_path = path;
        }
        o.stack.push_back(inherited);
        return o;
    }();
    return output;
}

void PublishToChildren(const Output& output) {
    if (output.host_path.empty())
        ::unsetenv(kStandardOutputVariable);
    else
        ::setenv(kStandardOutputVariable, output.host_path.c_str(), 1);
}

std::string WithLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

void StandardOutputWrite(std::string_view bytes) {
    machine::ProgramWorked();
    Output& out = TheOutput().stack.back();
    if (!out.file) {
        machine::ConsoleWrite(bytes);
        return;
    }
    fwrite(bytes.data(), 1, bytes.size(), out.file);
    fflush(out.file); // at once: a program started next appends to the same file
}

bool StandardOutputIsConsole() {
    return TheOutput().stack.back().file == nullptr;
}

std::string StandardOutputHostPath() {
    return TheOutput().stack.back().host_path;
}

int RedirectStandardOutput(std::string_view path, bool append) {
    std::optional<DosPath> parsed = ParsePath(path);
    if (!parsed)
        return -1;
    DeviceKind device = DeviceOf(*parsed);
    Output output;
    if (device == DeviceKind::Null) {
        output.host_path = "/dev/null";
    } else if (device == DeviceKind::Printer) {
        output.host_path = machine::PrinterSpoolPath();
    } else if (device == DeviceKind::None) {
        std::optional<std::string> host = ResolveForWriting(*parsed);
        if (!host)
            return -1;
        output.host_path = *host;
    } else if (device == DeviceKind::Other) {
        return -1;
    }
    if (device != DeviceKind::Console) {
        // Always appended to, since the programs started meanwhile append too.
        if (!append && fclose(fopen(path, "wb")) != 0)
            return -1;
        output.file = fopen(path, "ab");
        if (!output.file)
            return -1;
    }
    StandardOutput& s = TheOutput();
    s.stack.push_back(output);
    PublishToChildren(output);
    return static_cast<int>(s.stack.size() - 1);
}

void RestoreStandardOutput(int token) {
    StandardOutput& s = TheOutput();
    if (token < 1)
        return;
    while (static_cast<int>(s.stack.size()) > token) {
        if (s.stack.back().file)
            fclose(s.stack.back().file);
        s.stack.pop_back();
    }
    PublishToChildren(s.stack.back());
}

int printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatText(format, args);
    va_end(args);
    StandardOutputWrite(WithLineEnds(text));
    return static_cast<int>(text.size());
}

int puts(std::string_view text) {
    StandardOutputWrite(WithLineEnds(std::string(text) + "\n"));
    return 0;
}

uint32_t farcoreleft() {
    return machine::FreeMemory();
}

void exit(int code) {
    CloseAllFiles();
    std::exit(code);
}

} // namespace dos
