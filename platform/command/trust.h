#pragma once
// Which native (host) programs the machine runs. No host shell and no
// interpreter script ever runs ("#!" files are refused), and an ELF program
// runs only when its content is one of the machine's own (the manifest of the
// distribution disk, so installed copies qualify) or one the host's
// configuration names as trusted (--trust). The host hands the set on to
// every program of the session in KARVEL_NATIVE_SUMS.

#include <string>

namespace command {

inline constexpr const char* kNativeSumsVariable = "KARVEL_NATIVE_SUMS";

// True when the host executable may run; otherwise false with the message
// that says why (`name` is the program as DOS found it).
bool MayRunNative(const std::string& host_path, const std::string& name, std::string* refusal);

} // namespace command
