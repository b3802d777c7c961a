// libFuzzer target for the batch interpreter, on a throw-away drive C: of
// its own: the input is run as a batch file. No host program ever runs (a
// stand-in answers for every one), and keys wait in the buffer for the
// questions of DEL. What reads the keyboard without end (an interactive
// COMMAND, PAUSE in a loop, copying from CON, the launch file PROGRAM.BAT
// holding each command it cannot start until a key) would stop the machine
// for want of input, and one that names itself (by its name or %0) chains to
// itself for ever, as in DOS; neither is a fault, so such inputs are passed
// over.
//
//   scripts/fuzz --only command_batch_fuzz

#include "platform/base/text.h"
#include "platform/command/command.h"
#include "platform/command/testing.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/machine/testing.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string& Keys() {
    static std::string keys = [] {
        std::string text;
        for (int i = 0; i < 64; ++i)
            text += "key ENTER\n";
        return text;
    }();
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static machine::TestMachine machine;
    static bool ready = [] {
        command::SetProgramRunner([](const std::string&, const std::vector<std::string>&,
                                     const std::string&) { return 0; });
        return true;
    }();
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string upper = base::UpperCase(text);
    for (const char* endless : {"COMMAND", "PAUSE", "CON", "PROGRAM", "ZQXFUZZ", "%0"})
        if (upper.find(endless) != std::string::npos)
            return -1; // not added to the corpus
    dos::setdisk(2);
    dos::chdir("C:\\");
    // Each input on an empty drive: what an earlier one left (a batch file
    // that loops, say) would make a run depend on its history.
    std::error_code ec;
    std::vector<std::filesystem::path> left;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(machine.c_root, ec))
        left.push_back(entry.path());
    for (const std::filesystem::path& path : left)
        std::filesystem::remove_all(path, ec);
    machine.WriteFile("ZQXFUZZ.BAT", text); // a name the inputs are kept from holding
    while (machine::kbhit())
        machine::getch();
    machine::Script(Keys());
    command::ResetEnvironment();
    command::RunLine("CALL ZQXFUZZ.BAT");
    return 0;
}
