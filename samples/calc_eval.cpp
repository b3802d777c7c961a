/*
 * Recursive descent over one string: Sum calls Product, Product calls Factor, and Factor calls
 * Number or, inside parentheses, Sum again, so the call depth gives the precedence. They advance
 * one shared position and report trouble through a flag, since the 0 returned on failure is also a
 * valid result. Evaluate reads that flag once the outermost Sum is back, and Format turns the
 * number into display text.
 */
#include "samples/calc_eval.h"

#include <cmath>
#include <cstdio>

namespace calc {

namespace {

struct Parser {
    std::string_view text;
    size_t at = 0;
    bool failed = false;

    char Peek() {
        while (at < text.size() && text[at] == ' ')
            ++at;
        return at < text.size() ? text[at] : '\0';
    }
    double Fail() {
        failed = true;
        return 0;
    }
    double Number() {
        size_t start = at;
        bool dot = false;
        while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) {
            if (text[at] == '.') {
                if (dot)
                    return Fail();
                dot = true;
            }
            ++at;
        }
        // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
        std::string digits(text.substr(start, at - start));
        if (digits.empty() || digits == ".")
            return Fail();
        return std::strtod(digits.c_str(), nullptr);
    }
    double Factor() {
        char c = Peek();
        // A sign applies to the next factor alone, so -4--2 reads as (-4)-(-2) and gives -2.
        if (c == '-') {
            ++at;
            return -Factor();
        }
        if (c == '+') {
            ++at;
            return Factor();
        }
        if (c == '(') {
            ++at;
            double value = Sum();
            if (Peek() != ')')
                return Fail();
            ++at;
            return value;
        }
        return Number();
    }
    double Product() {
        double value = Factor();
        // Looping rather than recursing groups from the left: 8/4/2 is (8/4)/2 = 1.
        for (char c = Peek(); !failed && (c == '*' || c == '/'); c = Peek()) {
            ++at;
            double right = Factor();
            if (c == '/' && right == 0)
                return Fail();
            value = c == '*' ? value * right : value / right;
        }
        return value;
    }
    double Sum() {
        double value = Product();
        for (char c = Peek(); !failed && (c == '+' || c == '-'); c = Peek()) {
            ++at;
            double right = Product();
            value = c == '+' ? value + right : value - right;
        }
        return value;
    }
};

} // namespace

std::optional<double> Evaluate(std::string_view expression) {
    Parser parser{expression};
    double value = parser.Sum();
    // Text left over, such as the x of 5x, refuses the whole expression.
    if (parser.failed || parser.Peek() != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Format(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e10)
        return "Error";
    // These would print as 0.0000000000 below and be stripped to "0."; a negative zero also loses
    // its sign here.
    if (std::fabs(value) < 5e-11)
        value = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    std::string shown = text;
    // 0.00001234 first prints as 1.234e-05, then as 0.0000123400, and is stripped to 0.00001234.
    if (shown.find('e') != std::string::npos) {
        // Very small values: fixed notation with the digits the display holds.
        std::snprintf(text, sizeof text, "%.10f", value);
        shown = text;
        while (!shown.empty() && shown.back() == '0')
            shown.pop_back();
    }
    return shown;
}

} // namespace calc
