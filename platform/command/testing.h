#pragma once
// Test support for the command interpreter.

#include <functional>
#include <string>
#include <vector>

namespace command {

// What runs a host executable: machine::RunProgram unless a test stands in
// for the programs (an empty function restores it).
using ProgramRunner =
    std::function<int(const std::string& host_path, const std::vector<std::string>& arguments,
                      const std::string& host_working_directory)>;
void SetProgramRunner(ProgramRunner runner);

// Empties this process's DOS environment.
void ResetEnvironment();

// Adds the content of a host program to the native programs this process
// and its children may run, as the host's --trust does for a session.
void TrustNativeProgram(const std::string& host_path);

} // namespace command
