// libFuzzer target for the run-time colour scheme reader (.CLR): any bytes
// give a scheme or a refusal, never a read past the input.
//
//   scripts/fuzz --only toolkit_scheme_fuzz

#include "platform/machine/testing.h"
#include "toolkit/scheme.h"
#include "toolkit/state.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static machine::TestMachine machine;
    machine.WriteFile("F.CLR", std::string(reinterpret_cast<const char*>(data), size));
    toolkit::SchemeLoad("F.CLR");
    toolkit::ToolkitReset();
    return 0;
}
