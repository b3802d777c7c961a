#pragma once
// Text helpers every layer shares. Case is ASCII only, as DOS knows it: bytes
// from 128 up are characters of the code page and keep their case.

#include <algorithm>
#include <string>
#include <string_view>

namespace base {

constexpr char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = UpperChar(c);
    return upper;
}

// Two names that differ only in the case of their letters, as DOS compares
// file names and commands.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return UpperChar(x) == UpperChar(y);
           });
}

} // namespace base
