// libFuzzer target for every reader and compiler of the data formats: the
// first byte picks the format, the rest is the input of both directions.
//
//   cmake -DKARVEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ ... && ./formats_fuzz

#include "tools/formats/formats.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto all = formats::AllFormats();
    if (size == 0) {
        return 0;
    }
    const formats::Format& f = all[data[0] % all.size()];
    std::span<const uint8_t> bytes(data + 1, size - 1);
    auto text = f.decompile(bytes, "fuzz");
    if (text) {
        // A file the reader accepts gives a source the compiler must digest.
        (void)f.compile(*text.value, "fuzz.txt");
    }
    (void)f.compile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    "fuzz.txt");
    return 0;
}
