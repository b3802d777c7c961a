#pragma once
// What the interpreter tests share: a machine with drive C:, batch files
// written with DOS line ends, and stand-in programs. A stand-in is a file
// with execute permission that begins "#!stand-in"; instead of starting a
// process the fixture reads its lines and does what they say:
//   say TEXT    print TEXT and a line end      args   print "args:" a|b|c
//   cwd         print "cwd:" and the DOS directory
//   env         print the environment handed to children
//   cd PATH     change directory                exit N  end with status N
// A test may also give a program by name a C++ body of its own. The host
// PATH leads nowhere, so that no MS-DOS program of a test reaches DOSBox: the
// runs through DOSBox are the whole-session tests'.

#include "platform/command/command.h"
#include "platform/command/testing.h"
#include "platform/dos/dos.h"
#include "platform/machine/drives.h"
#include "platform/machine/testing.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace command_test {

inline std::string DosLines(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The text screen as lines, blanks at the ends of lines and empty lines at
// the bottom left out.
inline std::string Screen() {
    std::vector<std::string> lines;
    for (const auto& row : machine::VideoMemory().text) {
        std::string line;
        for (const machine::TextCell& cell : row)
            line += static_cast<char>(cell.ch);
        lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

struct Fixture {
    using Body = std::function<int(const std::vector<std::string>& arguments)>;

    machine::TestMachine machine;
    std::map<std::string, Body> bodies; // by host file name
    std::vector<std::string> runs;      // "NAME.EXE in C:\\DIR"

    std::string host_path = std::getenv("PATH") ? std::getenv("PATH") : "";

    Fixture() {
        ::setenv("PATH", "/nonexistent-karvel-test", 1);
        command::ResetEnvironment();
        command::SetProgramRunner(
            [this](const std::string& host, const std::vector<std::string>& a,
                   const std::string& host_directory) { return Run(host, a, host_directory); });
    }
    ~Fixture() {
        ::setenv("PATH", host_path.c_str(), 1);
        command::SetProgramRunner({});
        command::ResetEnvironment();
    }

    void File(std::string_view path, std::string_view text) const {
        machine.WriteFile(path, DosLines(text));
    }
    void Program(std::string_view path, std::string_view script) const {
        machine.WriteFile(path, "#!stand-in\n" + std::string(script));
        std::filesystem::permissions(machine.HostPath(path), std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
    }

    int Run(const std::string& host, const std::vector<std::string>& arguments,
            const std::string& host_directory) {
        std::string name = std::filesystem::path(host).filename().string();
        runs.push_back(name + " in " + dos::getcwd());
        EXPECT_EQ(host_directory, dos::HostPath(dos::getcwd()).value_or("?"));
        if (auto body = bodies.find(name); body != bodies.end())
            return body->second(arguments);
        std::istringstream script(machine.ReadFile(host.substr(machine.c_root.size() + 1)));
        std::string line;
        std::getline(script, line);
        while (std::getline(script, line)) {
            std::string verb = line.substr(0, line.find(' '));
            std::string rest = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
            if (verb == "say")
                dos::printf("%s\n", rest.c_str());
            else if (verb == "cwd")
                dos::printf("cwd:%s\n", dos::getcwd().c_str());
            else if (verb == "cd")
                dos::chdir(rest);
            else if (verb == "exit")
                return std::atoi(rest.c_str());
            else if (verb == "env")
                dos::printf("env:%s\n",
                            std::getenv("KARVEL_DOS_ENV") ? std::getenv("KARVEL_DOS_ENV") : "");
            else if (verb == "args") {
                std::string joined;
                for (const std::string& a : arguments)
                    joined += (joined.empty() ? "" : "|") + a;
                dos::printf("args:%s\n", joined.c_str());
            }
        }
        return 0;
    }
};

} // namespace command_test
