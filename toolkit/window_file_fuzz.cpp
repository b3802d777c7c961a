// libFuzzer target for the window file reader: any bytes give a file or a
// refusal, never a read past the input.
//
//   cmake -DKARVEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ ... && ./toolkit_window_file_fuzz

#include "toolkit/internal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<toolkit::WindowFile> file = toolkit::ParseWindowFile({data, size});
    if (file && file->controls.size() > static_cast<size_t>(toolkit::kMaxControls))
        __builtin_trap();
    return 0;
}
