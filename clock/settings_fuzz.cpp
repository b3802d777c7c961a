// libFuzzer target for the screen saver's settings reader (drifter.ini): any
// bytes give settings or the ones before, never a read past the input, and
// what was read writes back.
//
//   scripts/fuzz --only clock_settings_fuzz

#include "clock/drifter.h"
#include "platform/machine/testing.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static machine::TestMachine machine;
    machine.WriteFile("DRIFTER.INI", std::string(reinterpret_cast<const char*>(data), size));
    drifter::ClockReset();
    drifter::ClockSettingsLoad();
    if (drifter::ClockSettingsSave() != 0)
        __builtin_trap();
    return 0;
}
