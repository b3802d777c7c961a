// libFuzzer target for the readers of the driver and font files: any bytes
// give a decoded file or a problem, never a crash. Each input is also tried
// with its checksum made to match, so that the tables behind it get fuzzed.

#include "platform/graphics/chr_format.h"
#include "platform/graphics/driver_format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    gfx::DecodeDriver(data, size, &problem);
    gfx::DecodeFont(data, size, &problem);
    std::vector<uint8_t> fixed(data, data + size);
    if (size >= gfx::kDriverHeaderSize) {
        gfx::DriverFileSize(data);
        Put32(&fixed[30],
              gfx::Checksum(fixed.data() + gfx::kDriverHeaderSize, size - gfx::kDriverHeaderSize));
        Put32(&fixed[26], static_cast<uint32_t>(size - gfx::kDriverHeaderSize));
        gfx::DecodeDriver(fixed.data(), size, &problem);
    }
    if (size >= gfx::kFontHeaderSize) {
        fixed.assign(data, data + size);
        Put32(&fixed[34],
              gfx::Checksum(fixed.data() + gfx::kFontHeaderSize, size - gfx::kFontHeaderSize));
        Put32(&fixed[30], static_cast<uint32_t>(size - gfx::kFontHeaderSize));
        gfx::DecodeFont(fixed.data(), size, &problem);
    }
    return 0;
}
