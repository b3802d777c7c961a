/*
 * Runs a table of expressions through Evaluate and Format and compares the text, not the doubles,
 * so that 0.1+0.2 can be expected as exactly 0.3.
 */
#include "samples/calc_eval.h"

#include <gtest/gtest.h>

namespace calc {
namespace {

TEST(Calculator, EvaluatesWithPrecedenceAndRefusesWhatItCannot) {
    struct Case {
        const char* expression;
        const char* shown; // nullptr: refused
    } cases[] = {
        {"1+2*3", "7"},     {"(1+2)*3", "9"}, {"-4--2", "-2"},         {"10/4", "2.5"},
        {"0.1+0.2", "0.3"}, {" 7 ", "7"},     {"2/3", "0.6666666667"}, {"1/0", nullptr},
        {"1+", nullptr},    {"(1", nullptr},  {"1.2.3", nullptr},      {"", nullptr},
        {"5x", nullptr},    {".", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<double> value = Evaluate(c.expression);
        if (!c.shown) {
            EXPECT_FALSE(value) << c.expression;
            continue;
        }
        // ASSERT leaves the test here, because the next line dereferences the value.
        ASSERT_TRUE(value) << c.expression;
        EXPECT_EQ(Format(*value), c.shown) << c.expression;
    }
    EXPECT_EQ(Format(1e12), "Error");
    // An exponent of -4 is the smallest that %.10g still prints in fixed notation.
    EXPECT_EQ(Format(0.000123), "0.000123");
}

} // namespace
} // namespace calc
