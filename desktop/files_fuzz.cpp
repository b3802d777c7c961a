// libFuzzer target for the desktop's readers of outside files: the settings
// file, the menu file and program items. Any bytes give records within the
// data model's limits, never a read past the input.
//
//   cmake -DKARVEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ ... && ./desktop_files_fuzz

#include "desktop/groups.h"
#include "desktop/launch.h"
#include "desktop/menu_bar.h"
#include "desktop/settings.h"
#include "platform/dos/dos.h"
#include "platform/machine/testing.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static machine::TestMachine machine;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"F.INI", "F.MNU", "F.PGM"})
        machine.WriteFile(name, bytes);

    desktop::Settings settings;
    std::vector<desktop::Association> associations;
    desktop::GroupPath path;
    if (dos::File* file = dos::fopen("F.INI", "rt")) {
        desktop::SettingsParse(file, settings, associations, path);
        dos::fclose(file);
    }
    Check(settings.Title.size() <= desktop::kTextLimit);
    Check(settings.ColorScheme.size() <= desktop::kSchemeNameLimit);
    Check(associations.size() <= static_cast<size_t>(desktop::kMaxAssociations));
    for (const desktop::Association& a : associations)
        Check(a.extension.size() == desktop::kExtensionLength &&
              a.program.size() <= desktop::kTextLimit);
    Check(path.GroupLevel >= 0 && path.GroupLevel < desktop::kMaxGroupLevels);

    desktop::MenuBar bar;
    desktop::MenuFileRead("F.MNU", bar);
    Check(bar.menuCount <= desktop::kMaxMenus);
    for (int i = 0; i < bar.menuCount; ++i)
        Check(bar.itemCount[i] <= desktop::kMaxItems && bar.titles[i].size() <= 127);

    desktop::ProgramItem item;
    desktop::ProgramItemRead("F.PGM", item);
    Check(item.command.size() <= desktop::kCommandLimit &&
          item.title.size() <= desktop::kTextLimit);
    return 0;
}
