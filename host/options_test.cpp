/*
 * Checks option parsing and the start clock through the public functions, and compares the usage
 * text with the written documentation. The parsing tests need nothing from outside, while the last
 * test reads two files below the directory named by KARVEL_SOURCE_DIR.
 */
#include "host/options.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace host {
namespace {

TEST(HostOptions, EveryOptionAndTheCommandAfterThem) {
    HostOptions o;
    std::string error;
    // Mixes both ways to give a value, a separate word and '=', and a lower-case drive letter.
    // "/S" and "x" must end up in the command.
    ASSERT_TRUE(ParseOptions({"--drive", "c=/tmp", "--drive=D=/srv", "--adapter", "ega", "--scale",
                              "3", "--fullscreen", "--headless", "--clock", "2001-02-28 23:59:59",
                              "--script", "s.txt", "--shot-dir=/tmp/shots", "KARVEL", "/S", "x"},
                             &o, &error))
        << error;
    ASSERT_EQ(o.drives.size(), 2u);
    EXPECT_EQ(o.drives[0].drive, 2);
    EXPECT_EQ(o.drives[0].directory, "/tmp");
    EXPECT_EQ(o.drives[1].drive, 3);
    EXPECT_EQ(o.adapter, machine::Adapter::Ega);
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.fullscreen && o.headless);
    EXPECT_EQ(o.clock, "2001-02-28 23:59:59");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.shot_dir, "/tmp/shots");
    EXPECT_EQ(o.command, "KARVEL /S x");
    EXPECT_EQ(StartClock(o), "2001-02-28 23:59:59");
}

TEST(HostOptions, HeadlessRunsStartAtAFixedClock) {
    HostOptions o;
    o.headless = true;
    EXPECT_EQ(StartClock(o), StartClock(o));
    EXPECT_EQ(StartClock(o), "1994-06-15 09:30:00");
}

TEST(HostOptions, BadOptionsAreRefusedWithAMessage) {
    // Covers malformed values, range limits just missed, a missing value, a value given to a flag,
    // an unknown name, and pairs that exclude each other.
    const std::vector<std::vector<std::string>> bad = {
        {"--drive", "C:/tmp"},
        {"--drive", "1=/tmp"},
        {"--drive"},
        {"--adapter", "cga"},
        {"--scale", "0"},
        {"--scale", "2x"},
        {"--clock", "1979-12-31 10:00:00"},
        {"--clock", "1995-02-29 10:00:00"},
        {"--clock", "1995-01-01 24:00:00"},
        {"--clock", "soon"},
        {"--headless=yes"},
        {"--window"},
        {"--script"},
        {"--record", "r.txt", "--headless"},
        {"--record", "r.txt", "--script", "s.txt"},
        {"--replay", "r.txt", "--script", "s.txt"},
    };
    for (const auto& args : bad) {
        HostOptions o;
        // Fresh for each case: a message left from the case before would make the check for a
        // non-empty error pass by itself.
        std::string error;
        EXPECT_FALSE(ParseOptions(args, &o, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// The user's guide's table and the manual page are written by hand from the
// usage text: an option missing from either is found here, not by a user.
TEST(HostOptions, TheGuideAndTheManualPageNameEveryOption) {
    auto read = [](const std::string& relative) {
        // The variable must be set, as a std::string cannot be built from a null pointer. A file
        // that does not open gives an empty text, which the assertions below catch.
        std::ifstream in(std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/" + relative);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string guide = read("docs/USING.md"), manual = read("packaging/karvel.1");
    ASSERT_FALSE(guide.empty());
    ASSERT_FALSE(manual.empty());
    std::string usage = kUsage;
    for (size_t at = 0; (at = usage.find("--", at)) != std::string::npos;) {
        size_t end = usage.find_first_of(" \n", at);
        std::string option = usage.substr(at, end - at);
        // Continuing behind the word keeps the search from finding the inner part of the same
        // option again.
        at = end;
        SCOPED_TRACE(option);
        // Only the opening backtick is part of the search, so an entry that goes on with its
        // argument inside the quotes matches as well.
        EXPECT_NE(guide.find("`" + option), std::string::npos) << "docs/USING.md";
        std::string escaped; // the manual writes each '-' as "\\-"
        for (char c : option)
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(escaped), std::string::npos) << "manual page";
    }
}

} // namespace
} // namespace host
