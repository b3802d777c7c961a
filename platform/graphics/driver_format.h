#pragma once
// The driver file EGAVGA.BGI, a format of our own: the modes the driver
// offers, the adapter's default 16-colour palette and DAC, and the 8 x 8
// bitmap font. Written at build time by make_driver, read by initgraph and
// registerbgidriver.
//
// Layout (integers little-endian):
//   0   24  signature kDriverSignature (readable when the file is typed)
//   24   2  format version, 1
//   26   4  payload size in bytes
//   30   4  FNV-1a checksum of the payload
//   34      payload: mode count (2), then per mode: driver (1), mode (1),
//           width (2), height (2), pages (1), BIOS mode (1), x aspect (2),
//           y aspect (2); then 16 palette bytes, 64 DAC entries of red, green,
//           blue (0 to 63), and 256 x 8 font bytes (most significant bit left).

#include "platform/machine/video.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

inline constexpr char kDriverSignature[] = "KARVEL EGA/VGA DRIVER\r\n\x1a";
inline constexpr size_t kDriverSignatureSize = 24;
inline constexpr size_t kDriverHeaderSize = 34;

struct DriverMode {
    int driver = 0; // 3 EGA, 9 VGA
    int mode = 0;
    int width = 640, height = 480;
    int pages = 1;
    int bios_mode = 0x12;
    int x_aspect = 10000, y_aspect = 10000;
};

struct DriverData {
    std::vector<DriverMode> modes;
    std::array<uint8_t, 16> palette{};
    std::array<machine::Rgb6, 64> dac{};
    std::array<std::array<uint8_t, 8>, 256> font{};
};

std::vector<uint8_t> EncodeDriver(const DriverData& driver);
// The payload size a header announces, or 0 when `header` (at least
// kDriverHeaderSize bytes) does not start like a driver file.
size_t DriverFileSize(const uint8_t* header);
// Decodes a whole driver file; nullopt with `problem` saying what is wrong.
std::optional<DriverData> DecodeDriver(const uint8_t* bytes, size_t size, std::string* problem);

// FNV-1a, 32 bits: the checksum of driver and font files.
uint32_t Checksum(const uint8_t* bytes, size_t size);

} // namespace gfx
