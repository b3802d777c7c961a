#pragma once
// The answer of every reader and compiler of the data files: a value, or the
// message that says where the input is wrong ("file:line: what is wrong").

#include <optional>
#include <string>
#include <utility>

namespace formats {

template <class T>
struct Result {
    std::optional<T> value;
    std::string error;

    static Result Ok(T v) { return Result{std::move(v), {}}; }
    static Result Fail(std::string message) { return Result{std::nullopt, std::move(message)}; }
    explicit operator bool() const { return value.has_value(); }
};

} // namespace formats
