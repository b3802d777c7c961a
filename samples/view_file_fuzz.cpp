// libFuzzer target for VIEW.EXE's reading of a text file: any bytes give
// lines no wider than the screen, holding no tab, carriage return or line
// feed, with every other character before the end of the text (Ctrl-Z) kept
// in order, at least one line a line feed; never a read past the input.
//
//   scripts/fuzz --only view_file_fuzz

#include "platform/machine/testing.h"
#include "samples/view_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

// The text without what the viewer turns into the layout (and blanks, which
// tabs become).
std::string Shown(std::string text) {
    text.erase(
        std::remove_if(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }),
        text.end());
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static machine::TestMachine machine;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    machine.WriteFile("F.TXT", bytes);
    std::vector<std::string> lines;
    Check(samples::ViewLoad("F.TXT", lines));
    std::string text = bytes.substr(0, bytes.find('\x1a'));
    std::string joined;
    for (const std::string& line : lines) {
        Check(line.size() <= samples::kViewColumns);
        Check(line.find_first_of("\t\r\n") == std::string::npos);
        joined += line;
    }
    Check(Shown(joined) == Shown(text));
    Check(lines.size() >= static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    return 0;
}
