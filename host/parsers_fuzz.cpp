// libFuzzer target for the host's script and option parsers: the input as a
// script, as a recording's header, and its lines as command-line words. Any
// bytes give lines or an error, options or an error, never a crash.
//
//   scripts/fuzz --only host_parsers_fuzz

#include "host/options.h"
#include "host/recording.h"
#include "platform/machine/script.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<machine::ScriptLine> lines;
    std::string error;
    if (!machine::ParseScript(text, &lines, &error) && error.empty())
        __builtin_trap(); // a refusal always says why
    host::ReplayStart start;
    error.clear();
    if (!host::ParseRecordingHeader(text, "input", &start, &error) && error.empty())
        __builtin_trap();
    std::vector<std::string> words;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    host::HostOptions options;
    error.clear();
    if (!host::ParseOptions(words, &options, &error) && error.empty())
        __builtin_trap();
    return 0;
}
