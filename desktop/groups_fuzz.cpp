// libFuzzer target for the desktop's group loader and its run-time icon
// reader: the input is loaded as a group (F.GRP) and as an icon (F.ICN), with
// graphics open as the desktop has them. Any bytes give at most the entry
// limit of entries, each with an icon, and never a read past the input.
//
//   scripts/fuzz --only desktop_groups_fuzz

#include "desktop/desktop.h"
#include "desktop/groups.h"
#include "desktop/icons.h"
#include "platform/dos/dos.h"
#include "platform/machine/testing.h"
#include "toolkit/screen.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

machine::TestMachine& Machine() {
    static machine::TestMachine machine;
    static bool ready = [] {
        dos::mkdir("C:\\KARVEL");
        dos::chdir("C:\\KARVEL");
        Check(machine.CopyFromDisk({"EGAVGA.BGI", "LITT.CHR", "DEFAULT.ICN"}, "KARVEL"));
        toolkit::ToolkitReset();
        toolkit::GraphicsOpen(0, 0, 1);
        desktop::Desk().field.FieldTop = 1;
        return true;
    }();
    (void)ready;
    return machine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    machine::TestMachine& machine = Machine();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    machine.WriteFile("KARVEL/F.GRP", bytes);
    machine.WriteFile("KARVEL/F.ICN", bytes);
    desktop::GroupLoad("F.GRP");
    const desktop::Group& group = desktop::Desk().group;
    Check(group.EntryCount() <= desktop::kMaxEntries);
    for (const desktop::GroupEntry& e : group.entries)
        Check(e.icon != nullptr && e.fileName.size() <= desktop::kFileNameLimit);
    desktop::GroupClear();
    std::unique_ptr<desktop::DesktopIcon> icon = desktop::IconCreate("F.ICN", "Fuzz", 100, 100);
    Check(icon != nullptr);
    desktop::IconFree(icon);
    return 0;
}
