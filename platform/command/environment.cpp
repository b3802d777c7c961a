// The DOS environment (SET, PATH). Each process keeps its own copy, as each
// DOS program gets one: it starts from the copy its parent handed over in the
// host environment variable below and hands its own on to the programs it
// starts, so a PATH set in the permanent shell reaches the desktop's own
// command lines. A secondary shell puts its parent's copy back when it ends.

#include "platform/command/shell.h"
#include "platform/command/testing.h"

#include <algorithm>
#include <cstdlib>

namespace command {
namespace {

// Entries "NAME=value" one a line; DOS values never hold a line end.
constexpr const char* kEnvironmentVariable = "KARVEL_DOS_ENV";

struct Environment {
    bool loaded = false;
    Variables variables;
};

Environment& TheEnvironment() {
    static Environment environment;
    if (!environment.loaded) {
        environment.loaded = true;
        std::string_view text =
            std::getenv(kEnvironmentVariable) ? std::getenv(kEnvironmentVariable) : "";
        while (!text.empty()) {
            size_t end = std::min(text.find('\n'), text.size());
            std::string_view entry = text.substr(0, end);
            size_t equals = entry.find('=');
            if (equals != std::string_view::npos && equals > 0)
                environment.variables.emplace_back(std::string(entry.substr(0, equals)),
                                                   std::string(entry.substr(equals + 1)));
            text.remove_prefix(std::min(end + 1, text.size()));
        }
    }
    return environment;
}

void Publish() {
    std::string text;
    for (const auto& [name, value] : TheEnvironment().variables)
        text += name + "=" + value + "\n";
    if (text.empty())
        ::unsetenv(kEnvironmentVariable);
    else
        ::setenv(kEnvironmentVariable, text.c_str(), 1);
}

} // namespace

std::optional<std::string> GetVariable(std::string_view name) {
    std::string upper = UpperCase(name);
    for (const auto& [n, value] : TheEnvironment().variables)
        if (n == upper)
            return value;
    return std::nullopt;
}

void SetVariable(std::string_view name, std::string_view value) {
    std::string upper = UpperCase(name);
    Variables& variables = TheEnvironment().variables;
    auto it = std::find_if(variables.begin(), variables.end(),
                           [&](const auto& entry) { return entry.first == upper; });
    std::string clean(value);
    std::replace(clean.begin(), clean.end(), '\n', ' ');
    if (it != variables.end() && clean.empty())
        variables.erase(it);
    else if (it != variables.end())
        it->second = clean;
    else if (!clean.empty())
        variables.emplace_back(upper, clean);
    Publish();
}

Variables AllVariables() {
    return TheEnvironment().variables;
}

void ReplaceVariables(const Variables& variables) {
    TheEnvironment().variables = variables;
    Publish();
}

void ResetEnvironment() {
    ReplaceVariables({});
}

} // namespace command
