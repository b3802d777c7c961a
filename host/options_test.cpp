#include "host/options.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(HostOptions, EveryOptionAndTheCommandAfterThem) {
    HostOptions o;
    std::string error;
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
    };
    for (const auto& args : bad) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(ParseOptions(args, &o, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

} // namespace
} // namespace host
