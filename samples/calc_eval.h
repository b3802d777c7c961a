#pragma once
// The calculator's arithmetic: an expression of decimal numbers with + - * /,
// parentheses and unary minus, evaluated with the usual precedence.

#include <optional>
#include <string>
#include <string_view>

namespace calc {

// The value, or nothing for a malformed expression or a division by zero.
std::optional<double> Evaluate(std::string_view expression);
// A value as the display shows it: at most ten significant digits, no
// trailing zeros, "Error" past what the display can show.
std::string Format(double value);

} // namespace calc
