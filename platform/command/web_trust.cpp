// Native programs in the web edition: a program file on a drive is only a
// stub naming one of the functions linked into the page, and nothing else
// can run (platform/machine/web_programs.cpp), so there is no manifest to
// check.

#include "platform/command/testing.h"
#include "platform/command/trust.h"

namespace command {

bool MayRunNative(const std::string&, const std::string&, std::string*) {
    return true;
}

void TrustNativeProgram(const std::string&) {}

} // namespace command
