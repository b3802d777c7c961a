// libFuzzer target for the icon editor's reader of icon files: any bytes are
// refused or give exactly the image block that putimage reads for 32 x 32.
//
//   scripts/fuzz --only accessories_icon_files_fuzz

#include "accessories/icon_editor.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/testing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static machine::TestMachine machine;
    machine.WriteFile("F.ICN", std::string(reinterpret_cast<const char*>(data), size));
    std::vector<uint8_t> block;
    if (accessories::IconFileRead("F.ICN", block) == 1 &&
        (block.size() != gfx::imagesize(0, 0, 31, 31) || block[0] != 31 || block[1] != 0 ||
         block[2] != 31 || block[3] != 0))
        __builtin_trap();
    return 0;
}
